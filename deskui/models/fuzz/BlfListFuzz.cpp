// Arbitrary bytes as blflist.xml: the key table loads them, keeps every
// programmed key at the position of its key index, and what it writes back
// loads to the same table.
#include "BlfSubscription.h"
#include "FuzzSetup.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Setup {
    Setup()
    {
        fuzzsetup::QuietInOwnRoot("blflist_fuzz");
    }
};

bool SameKey(const BlfCnfg_t &a, const BlfCnfg_t &b)
{
    return a.keyIndex == b.keyIndex && a.blfType == b.blfType && std::strcmp(a.number, b.number) == 0 &&
           a.trunkPort == b.trunkPort && a.qrbTrunkPort == b.qrbTrunkPort && a.channelNumber == b.channelNumber &&
           a.contactIndex == b.contactIndex && std::strcmp(a.name, b.name) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Setup *setup = new Setup;
    (void)setup;
    if (size > 65536)
        return 0;
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, BLF_LIST_XML_FILE, 0);
    CnfgWriteImage(path, CNFG_NO_VERSION, data, size);
    BlfSubscription loaded;
    BlfSubscription again;
    for (int p = 0; p < BLF_KEY_MAX; ++p) {
        const BlfCnfg_t &k = loaded.key(p);
        if (k.keyIndex != BLF_KEY_INDEX_NONE && k.keyIndex != p)
            abort();
        if (k.number[sizeof k.number - 1] != '\0' || k.name[sizeof k.name - 1] != '\0')
            abort();
        if (!SameKey(k, again.key(p)))
            abort();
    }
    return 0;
}
