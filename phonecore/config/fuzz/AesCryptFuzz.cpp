// Feeds any bytes to the AES Crypt reader. The corpus holds valid files of
// every version under the password below, so mutations reach the data path.

#include "config/AesCrypt.h"
#include "phonesys/SysLog.h"

#include <stdint.h>
#include <stdio.h>

#include <vector>

static void NoLog(const char *) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const unsigned char passwd[] = "fuzz";
    SysSetLogHook(NoLog);
    std::vector<uint8_t> buf(data, data + size);
    FILE *in = fmemopen(buf.empty() ? nullptr : buf.data(), buf.size(), "rb");
    FILE *out = tmpfile();
    if (in && out)
        decrypt_stream(in, out, passwd, 4);
    if (in)
        fclose(in);
    if (out)
        fclose(out);
    return 0;
}
