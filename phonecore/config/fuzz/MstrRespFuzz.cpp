// Master response and server list parsers over one input. Input and the
// server MAC file the parser may write live in a private PHONE_ROOT.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "config/AutoCnfg.h"
#include "phonesys/Path.h"
#include "phonesys/SysLog.h"

namespace {
const char kInput[] = "/kolven/ramdisk/auto_config/curl_output";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static char root[] = "/tmp/mstrrespfuzzXXXXXX";
    if (mkdtemp(root) == nullptr)
        abort();
    setenv("PHONE_ROOT", root, 1);
    atexit([] { std::filesystem::remove_all(root); });
    SysMakeDirs(AUTO_CNFG_DIR);
    SysSetLogHook([](const char *) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        std::ofstream out(SysPath(kInput), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
        if (!out)
            return 0;
    }
    AutoCnfgUpdateInfo_t info;
    memset(&info, 0, sizeof info);
    strcpy(info.serverMac, "0");
    AutoCnfgServerList_t list;
    memset(&list, 0, sizeof list);
    XmlParse_AutoCnfgMstrResp(kInput, &info, &list);
    memset(&list, 0, sizeof list);
    XmlParse_ServerListCnfg(kInput, &list);
    return 0;
}
