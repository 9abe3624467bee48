// Digit IEs from the daemon: the handler must stay inside the IE's bytes
// and keep its buffer and sent index consistent, whatever they hold.
#include "DigitMsgHandler.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

}  // namespace

// First byte: IE number; the rest: the IE's data, fed in one exact-size copy.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static bool init = (qInstallMessageHandler(Quiet), true);
    (void)init;
    if (size < 1 || size > 1024)
        return 0;
    DigitMsgHandler handler;
    QObject::connect(&handler, &DigitMsgHandler::sigSubmitDigitData,
                     [](IeDigit_e, void *, quint16, quint8 *flag) { *flag = 1; });
    handler.setDigitBuffer(QStringLiteral("12345"));
    const std::vector<std::uint8_t> ie(data + 1, data + size);
    handler.update(data[0] % 4, 0xFF, ie.empty() ? nullptr : ie.data(), quint16(ie.size()));
    handler.update(data[0] % 3, 0xFF, ie.empty() ? nullptr : ie.data(), quint16(ie.size()));
    if (handler.digitBuffer().size() > DigitMsgHandler::bufferMax)
        std::abort();
    return 0;
}
