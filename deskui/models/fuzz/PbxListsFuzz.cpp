// Arbitrary bytes as the trunk-name, paging-zone, call pick-up and
// message-wait files: the first byte picks the file, the rest is its
// content, read through the models' read and update paths.
#include "CallPickUp.h"
#include "FuzzSetup.h"
#include "MessageWait.h"
#include "PageZone.h"
#include "TrunkName.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Turns each input into a configuration file and makes the model that owns the file process it
// through its handlers. The four models are built once and live for the whole process, so what one
// input leaves in them is still there when the next arrives.
struct Models {
    Models()
    {
        fuzzsetup::QuietInOwnRoot("pbx_lists_fuzz");
    }
    TrunkName trunkName;
    PageZone pageZone;
    CallPickUp callPickUp;
    MessageWait messageWait;
};

void Put(const char *file, bool staging, const std::uint8_t *data, std::size_t size)
{
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, file, staging ? 1 : 0);
    CnfgWriteImage(path, CNFG_NO_VERSION, data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Models *m = new Models;
    // The first byte is needed as the selector; an input of just that byte is accepted and writes
    // an empty file.
    if (size < 1 || size > 16384)
        return 0;
    const std::uint8_t *bytes = data + 1;
    const std::size_t n = size - 1;
    // Every byte value selects a model, for example 6 % 4 = 2 runs the call pick-up case.
    switch (data[0] % 4) {
    case 0:
        Put(TRUNK_NAME_CNFG_FILE, false, bytes, n);
        // Both copies get the same bytes; the staging one is for the update handler, which the
        // next two cases run with only that copy written.
        Put(TRUNK_NAME_CNFG_FILE, true, bytes, n);
        m->trunkName.iEReadFileHandler();
        m->trunkName.iEUpdateFileHandler(nullptr);
        break;
    case 1:
        Put(PAGE_ZONE_CNFG_FILE, true, bytes, n);
        m->pageZone.iEUpdateFileHandler(nullptr);
        break;
    case 2:
        Put(CALL_PICKUP_CNFG_FILE, true, bytes, n);
        m->callPickUp.iEUpdateFileHandler(nullptr);
        break;
    default:
        Put(MESSAGE_WAIT_CNFG_FILE, false, bytes, n);
        Put(MESSAGE_WAIT_CNFG_FILE, true, bytes, n);
        m->messageWait.iEReadFileHandler();
        m->messageWait.iEUpdateFileHandler(nullptr);
        break;
    }
    return 0;
}
