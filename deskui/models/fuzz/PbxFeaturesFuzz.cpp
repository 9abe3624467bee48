// Arbitrary bytes as a Wi-Fi scan-result message or as localConfig.xml:
// the first byte picks which, the rest is the message or the file read by
// the local configuration model at its start.
#include "FuzzSetup.h"
#include "LocalConfig.h"
#include "ScanNwList.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool Setup()
{
    fuzzsetup::QuietInOwnRoot("pbx_features_fuzz");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool ready = Setup();
    (void)ready;
    if (size < 1 || size > 16384)
        return 0;
    const std::uint8_t *bytes = data + 1;
    const std::size_t n = size - 1;
    if (data[0] % 2 == 0) {
        ScanNwList list;
        list.IEUpdateScanNwList(bytes, quint16(n));
        list.removeCurrentSSIdIndication();
        for (int r = 0; r < list.rowCount(); ++r)
            (void)list.data(list.index(r), 33);
        list.clearList();
        return 0;
    }
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, LOCAL_CONFIG_XML_FILE, 0);
    CnfgWriteImage(path, CNFG_NO_VERSION, bytes, n);
    LocalConfig local;
    (void)local.ringMuteFlag();
    return 0;
}
