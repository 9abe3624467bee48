// Frames from the daemon: the walk and the UI state record must stay inside
// the bytes received, whatever they hold.
#include "CommMgr.h"
#include "UiStateInfo.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static bool init = (qInstallMessageHandler(Quiet), true);
    (void)init;
    if (size > 1024)
        return 0;
    CommMgr link;
    UiStateInfo state;
    QObject::connect(&link, &CommMgr::sigUpdateSysInfoData, &state, &UiStateInfo::update);
    link.processFrame(data, size);
    return 0;
}
