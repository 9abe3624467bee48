/*
 * Gives each test a controller with real handlers on a real System V message queue and translates
 * between queue frames and comparable values. Going out, sent() drains the daemon's messages and
 * reduces each to hex that DigitRecord() can predict. Coming in, pump() lets the controller take
 * queued frames, while callFromDaemon() enters at the controller's slot and skips the queue.
 */
#include "GuiLink.h"

#include "CallBytes.h"

#include "common/CnfgFiles.h"
#include "common/UiFeature.h"
#include "common/UiMsg.h"

#include <QCoreApplication>

#include <sys/msg.h>

namespace {

void EnsureApp()
{
    // QCoreApplication keeps references to these, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "deskcall_link_tests";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv);
}

}  // namespace

std::string DigitRecord(int index, const std::string &digits)
{
    // Index 255 becomes ff here. The text is padded with zeros to its fixed field.
    QByteArray b(4, '\0');
    b[2] = char(index);
    QByteArray text(digits.data(), int(digits.size()));
    text.resize(DIGIT_TEXT_FIELD, '\0');
    return "0400ff" + (b + text + QByteArray::fromHex("060000")).toHex().toStdString();
}

void GuiLink::SetUp()
{
    EnsureApp();
    root.writeFile(std::string(CNFG_DIR) + ".keep", "");
    // Factories must be in place before the controller exists, because its constructor creates the
    // handlers.
    AppModel::clearFactories();
    AppController::clearFactories();
    AppController::setObjectFactory("CallHandler", [] { return new CallHandler; });
    AppController::setObjectFactory("DigitMsgHandler", [] { return new DigitMsgHandler; });
    model = new AppModel;
    ctl = new AppController(nullptr, model);
    call = qobject_cast<CallHandler *>(ctl->callHandler());
    digits = qobject_cast<DigitMsgHandler *>(ctl->digitMsgHandler());
    ASSERT_NE(call, nullptr);
    ASSERT_NE(digits, nullptr);
    ctl->registerCommMgr();
    ASSERT_TRUE(ctl->commMgr()->isVoipApplReady());
}

void GuiLink::TearDown()
{
    // A System V queue outlives the process, so it is removed while ctl can still name it.
    if (ctl->commMgr()->queueId() >= 0)
        msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    delete ctl;
    delete model;
    AppController::clearFactories();
    AppModel::clearFactories();
}

std::vector<std::string> GuiLink::sent()
{
    struct {
        long mtype;
        char mtext[UI_MSG_MAX_TEXT];
    } m;
    std::vector<std::string> out;
    ssize_t n;
    while ((n = msgrcv(ctl->commMgr()->queueId(), &m, sizeof(m.mtext), MSTR_SEND_MSG, IPC_NOWAIT)) >= 0) {
        const QByteArray text(m.mtext, int(n));
        // [count][type][length 3][IE count][IE][sub-IE][length 2][data]
        if (text.size() < 1 + UI_MSG_MIN_LEN) {
            ADD_FAILURE() << "short frame " << text.toHex().toStdString();
            continue;
        }
        // Drops the count and length bytes; offsets 1, 6 and 10 hold for one message with one IE.
        out.push_back((text.mid(1, 1) + text.mid(6, 2) + text.mid(10)).toHex().toStdString());
    }
    return out;
}

void GuiLink::callFromDaemon(const QByteArray &ie)
{
    ctl->updateCallData(0, UI_IE_NO_SUB, ie.constData(), quint16(ie.size()));
    call->updateCallView();
}

void GuiLink::setCalls(const std::vector<std::pair<quint8, quint32>> &calls)
{
    for (const auto &c : calls)
        callFromDaemon(IeHeader(0x2, 0, c.first) + Le32(c.second));
}

int GuiLink::pump()
{
    int n = 0;
    while (ctl->commMgr()->msgHandler())
        ++n;
    return n;
}
