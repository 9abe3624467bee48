/*
 * Builds the GUI's model, controller and main window over a real System V message queue and lets a
 * test play the user, the daemon and the PBX around them. SetUp refills the process-wide
 * factories, start() makes the objects and drops the start-up noise, and TearDown deletes them in
 * reverse. Helpers that use window or ctl need start() first, as both are null before it. Traffic
 * enters through pbx() or daemonSends() and leaves through sent(), which empties the queue, so a
 * call reports only what came since the previous one.
 */
#include "FeatureWindowFixture.h"

#include "AlertNotification.h"
#include "AppMenu.h"
#include "CallScreen.h"
#include "CallSetup.h"
#include "DaemonCalls.h"
#include "FunctionKeys.h"
#include "GrantFeatures.h"
#include "ModelSetup.h"
#include "KeyboardHost.h"
#include "QwertyPureNumeric.h"
#include "ScreenSetup.h"
#include "TextLabel.h"
#include "ToastNotification.h"
#include "UiConstants.h"

#include "common/CnfgFiles.h"
#include "common/PhoneCnfg.h"
#include "common/UiMsg.h"
#include "GeneralCnfg.h"
#include "KeyDelivery.h"
#include "CallHandler.h"
#include "Phone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <sys/msg.h>

void FeatureWindowTest::SetUp()
{
    GuiApp();
    root.writeFile(std::string(CNFG_DIR) + ".keep", "");
    AppModel::clearFactories();
    AppController::clearFactories();
    MainWindow::clearScreenFactories();
    MenuScreen::clearWindowFactories();
    ResetFunctionKeys();
    InstallDeskModels();
    InstallCallHandlers();
    InstallScreens();
    fidOfRedirectedContact = 200;
    typeFilterInContact = 2;
    passContactToFeature.clear();
}

void FeatureWindowTest::TearDown()
{
    delete finger;
    finger = nullptr;
    delete window;
    window = nullptr;
    // A System V queue outlives the process, so it is removed explicitly, and before ctl goes
    // because its id is read from there. A negative id means there is none.
    if (ctl != nullptr && ctl->commMgr()->queueId() >= 0)
        msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    delete ctl;
    ctl = nullptr;
    delete model;
    model = nullptr;
    MenuScreen::clearWindowFactories();
    MainWindow::clearScreenFactories();
    AppController::clearFactories();
    AppModel::clearFactories();
    ResetFunctionKeys();
    fidOfRedirectedContact = 200;
    typeFilterInContact = 2;
    passContactToFeature.clear();
}

void FeatureWindowTest::start(std::initializer_list<int> granted)
{
    model = new AppModel;
    ctl = new AppController(nullptr, model);
    ctl->registerCommMgr();
    ctl->uiStateInfo()->setState(34);
    window = new MainWindow(model);
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    finger = new Finger(window);
    grant(granted);
    if (ToastNotification *toast = qobject_cast<ToastNotification *>(gToastNotification))
        QObject::connect(toast->label(), &TextLabel::sigTextChanged, [this](QString text) {
            if (!text.isEmpty())
                toastLog << text;
        });
    // Requests, toasts and alerts caused by starting up are thrown away, so a test's first check
    // sees only what the test did.
    sent();
    toastLog.clear();
    clearAlert();
}

// Replaces the whole list: an id granted earlier and not repeated here is gone, as unused entries
// become 200.
void FeatureWindowTest::grant(std::initializer_list<int> granted)
{
    GrantFeatures(granted);
}

// Changes the record in memory only. No file is written and no signal is sent from here, so code
// sees the lock when it next reads the record.
void FeatureWindowTest::lockKeypad(bool locked)
{
    static_cast<GenCnfg_t *>(gGeneralCnfgDb->getDbPtr())->keypadLock = locked ? 1 : 0;
}

void FeatureWindowTest::setServerType(int type)
{
    static_cast<PhoneCnfg_t *>(gPhoneDb->getDbPtr())->serverType = type;
}

MenuScreen *FeatureWindowTest::host() const
{
    return qobject_cast<MenuScreen *>(window->menuScreenWidget());
}

CallScreen *FeatureWindowTest::callScreen() const
{
    return qobject_cast<CallScreen *>(window->callScreenWidget());
}

bool FeatureWindowTest::callScreenInFront() const
{
    return window->getCurrentScreenState() == ScreenCall && callScreen()->isVisible();
}

// Each frame byte is two hex digits, so the type stands at 2, IE and sub-IE at 12 and the data
// from 20. The frame 01000a000001100a010002 comes out as 00100a02.
std::vector<std::string> FeatureWindowTest::sent()
{
    struct {
        long mtype;
        char mtext[UI_MSG_MAX_TEXT];
    } m;
    std::vector<std::string> out;
    ssize_t n;
    // IPC_NOWAIT makes an empty queue return -1 and end the loop instead of blocking, and the type
    // filter leaves other messages queued.
    while ((n = msgrcv(ctl->commMgr()->queueId(), &m, sizeof(m.mtext), MSTR_SEND_MSG, IPC_NOWAIT)) >= 0) {
        // [count][type][length 3][IE count][IE][sub-IE][length 2][data]
        const std::string hex = QByteArray(m.mtext, int(n)).toHex().toStdString();
        // Signals (LEDs, back-light) are not requests.
        if (hex.size() >= 20 && hex.substr(2, 2) != "08")
            out.push_back(hex.substr(2, 2) + hex.substr(12, 4) + hex.substr(20));
    }
    return out;
}

QStringList FeatureWindowTest::toasts()
{
    const QStringList t = toastLog;
    toastLog.clear();
    return t;
}

QString FeatureWindowTest::alert() const
{
    AlertNotification *a = qobject_cast<AlertNotification *>(gAlertNotification);
    return a != nullptr ? a->lastMessage() : QString();
}

void FeatureWindowTest::clearAlert()
{
    if (AlertNotification *a = qobject_cast<AlertNotification *>(gAlertNotification)) {
        a->alertMessage(QString());
        a->removeNotification();
    }
}

bool FeatureWindowTest::daemonSends(const QStringList &commands, const std::function<bool()> &done)
{
    QProcess peer;
    peer.start("/usr/bin/python3", QStringList{QStringLiteral(UIQUEUE_PEER), "--role", "daemon"} + commands);
    if (!peer.waitForStarted(10000))
        return false;
    QElapsedTimer waited;
    waited.start();
    // The handler and a 10 ms wait on the peer alternate, so the GUI side keeps reading while the
    // peer still writes. The 20 s limit ends the wait for a condition that stays false.
    while (!done() && waited.elapsed() < 20000) {
        ctl->msgHandler();
        peer.waitForFinished(10);
    }
    // Destroying a QProcess that still runs kills it, so the peer first gets time to finish.
    if (peer.state() != QProcess::NotRunning)
        peer.waitForFinished(10000);
    return done();
}

void FeatureWindowTest::pbx(const QStringList &texts)
{
    SendPbxTexts(ctl, texts);
}

QString FeatureWindowTest::callRecord(int id, int state)
{
    return PbxCallRecord(id, state);
}

void FeatureWindowTest::keypadDone(const QString &text)
{
    ASSERT_EQ(window->getCurrentQwertytype(), 2);
    gPureNumQwertyComp->setFieldValue(text);
    gPureNumQwertyComp->setCurPos(int(text.size()));
    host()->slotClosingQwerty(gPureNumQwertyComp->getFeatureId());
}

std::string FeatureRequest(int feature, const std::string &dataHex)
{
    char head[8];
    std::snprintf(head, sizeof head, "07%02x01", feature);
    return head + dataHex;
}

// Pads but does not cut: the text 12 with n 4 gives 31320000, while text longer than n comes out
// whole.
std::string TextHex(const std::string &text, size_t n)
{
    std::string out = QByteArray::fromStdString(text).toHex().toStdString();
    while (out.size() < 2 * n)
        out += "00";
    return out;
}

void FeatureWindowTest::keypad(char key)
{
    const int code = key >= '0' && key <= '9' ? Qt::Key_0 + (key - '0') : (key == '*' ? Qt::Key_Asterisk : Qt::Key_NumberSign);
    ASSERT_TRUE(DeliverKey(QEvent::KeyPress, code, QString(QChar(key))));
    DeliverKey(QEvent::KeyRelease, code, QString(QChar(key)));
}

void FeatureWindowTest::endCallThenDial()
{
    ASSERT_TRUE(callScreenInFront());
    AnswerCallRequest(ctl, callResponseSuccess);
    pbx({callRecord(1, 3), callRecord(1, 4), callRecord(1, 0)});
    EXPECT_EQ(window->getCurrentScreenState(), ScreenHome);
    EXPECT_EQ(host()->openedFeature, 200) << "the window that placed the call is still the open one";
    // Drops what ending the call sent, so the last check sees only the digit.
    sent();
    keypad('2');
    EXPECT_EQ(window->getCurrentScreenState(), ScreenCall);
    EXPECT_EQ(DigitRecords(sent()), QStringList({"0:2"})) << "the keypad's 2 dialled nothing";
}
