/*
 * Runs the desk program's real window, model and controller inside a gtest fixture and joins them
 * to a child process that works the far end of their message queue. SetUp pins the clock and
 * refills the factories, start() then builds the model, the controller on it and the window, and
 * TearDown undoes this in reverse. A tap makes the GUI queue a request, which recv() fetches
 * through the peer; send() queues an answer and runs the GUI's message handler before it returns.
 * The pinned time is static because the clock hook is a plain function with no fixture at hand.
 */
#include "PersonalFeatureFixture.h"

#include "AlertNotification.h"
#include "AppMenu.h"
#include "BaseConfig.h"
#include "CallSetup.h"
#include "Clock.h"
#include "FunctionKeys.h"
#include "GrantFeatures.h"
#include "ModelSetup.h"
#include "ScreenSetup.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "ToastNotification.h"
#include "UiConstants.h"

#include "common/CnfgFiles.h"
#include "common/PhoneCnfg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>
#include <sys/msg.h>

time_t FeatureWindows::clockNow = 0;

namespace {

int ReadClock(time_t *now)
{
    *now = FeatureWindows::clockNow;
    return 1;
}

// Returns 0 for whatever time it is given and stores nothing, so under test the time moves through
// setClock() alone.
int SetClockRefused(time_t)
{
    return 0;
}

}  // namespace

std::string Hex(const QByteArray &bytes)
{
    return bytes.toHex().toStdString();
}

QString TextAt(const QString &hex, int offset)
{
    // The offset counts bytes, not hex digits: in "0032303100" offset 1 leaves 32 30 31 00, which
    // reads "201".
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1()).mid(offset);
    return QString::fromLatin1(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')));
}

DaemonPeer::DaemonPeer(AppController *ctl) : ctl(ctl)
{
    peer.start("/usr/bin/python3", {QStringLiteral(UIQUEUE_PEER), "--role", "daemon", "--stdin"});
    EXPECT_TRUE(peer.waitForStarted(10000));
    // The peer's first line is its greeting. It has to be read here, or the first recv() would
    // take it for its own reply.
    EXPECT_TRUE(line().contains("attached"));
}

DaemonPeer::~DaemonPeer()
{
    // End of input is the peer's cue to leave. After 5 s it is killed, and the second wait
    // collects the process.
    peer.closeWriteChannel();
    if (!peer.waitForFinished(5000))
        peer.kill();
    peer.waitForFinished(2000);
}

QJsonObject DaemonPeer::line()
{
    QElapsedTimer waited;
    waited.start();
    while (!peer.canReadLine() && waited.elapsed() < 15000)
        peer.waitForReadyRead(20);
    // After 15 s without a full line this parses empty input and gives an empty object, so callers
    // find keys absent and do not hang.
    return QJsonDocument::fromJson(peer.readLine()).object();
}

QJsonObject DaemonPeer::recv()
{
    // The GUI sends from inside the touch, so what it sent already waits.
    for (;;) {
        peer.write("recv 0.3\n");
        // One command brings one reply line; reading exactly one keeps commands and replies in
        // step.
        const QJsonObject frame = line();
        const QJsonArray messages = frame.value("messages").toArray();
        if (messages.isEmpty())
            return {};
        const QJsonObject msg = messages.first().toObject();
        const int type = msg.value("type").toInt();
        // Requests only: configuration, calls and features.
        if (type != 0 && type != 6 && type != 7)
            continue;
        // The type belongs to the message and not to its IE, so it is copied in for tests to check
        // both on one object.
        QJsonObject ie = msg.value("ies").toArray().first().toObject();
        ie.insert("type", type);
        return ie;
    }
}

void DaemonPeer::send(int type, int ie, int sub, const QString &hex)
{
    peer.write(QStringLiteral("send %1 %2 %3 %4\n").arg(type).arg(ie).arg(sub).arg(hex).toLatin1());
    // The peer confirms before the handler runs, so the message is on the queue by then.
    EXPECT_TRUE(line().contains("sent"));
    // The GUI reads what waits for it.
    ctl->msgHandler();
}

bool DaemonPeer::pollUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000) {
        ctl->msgHandler();
        QCoreApplication::processEvents();
    }
    return done();
}

void FeatureWindows::setClock(int year, int month, int day, int hour, int minute)
{
    // struct tm counts years from 1900 and months from 0, so 2026-03-05 becomes 126, 2, 5. Seconds
    // stay 0.
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // timegm reads the fields as UTC, so the machine's own time zone does not shift the result.
    clockNow = timegm(&t);
    if (gTimeDb != nullptr)
        gTimeDb->UpdateTime(true);
}

void FeatureWindows::SetUp()
{
    GuiApp();
    root.writeFile(std::string(CNFG_DIR) + ".keep", "");
    setClock(2026, 3, 5, 13, 20);
    TimeSetClockHooks(ReadClock, SetClockRefused);
    AppModel::clearFactories();
    AppController::clearFactories();
    MainWindow::clearScreenFactories();
    MenuScreen::clearWindowFactories();
    ResetFunctionKeys();
    InstallDeskModels();
    InstallCallHandlers();
    InstallScreens();
}

void FeatureWindows::TearDown()
{
    // The finger and the peer use the window and the controller, so they go first. The model goes
    // last, as the others were built on it.
    delete finger;
    delete daemon;
    delete window;
    // A System V queue outlives its process, so it is removed while the controller can still tell
    // its id.
    if (ctl != nullptr && ctl->commMgr()->queueId() >= 0)
        msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    delete ctl;
    delete model;
    MainWindow::clearScreenFactories();
    MenuScreen::clearWindowFactories();
    AppController::clearFactories();
    AppModel::clearFactories();
    ResetFunctionKeys();
    TimeSetClockHooks(nullptr, nullptr);
    fidOfRedirectedContact = 200;
    typeFilterInContact = 2;
    passContactToFeature.clear();
    gPrintFuncDebug = 0;
}

void FeatureWindows::writeConfig(const std::string &file, const std::string &bytes)
{
    root.writeFile(std::string(CNFG_DIR) + file, bytes);
}

void FeatureWindows::start(std::initializer_list<int> granted)
{
    model = new AppModel;
    ctl = new AppController(nullptr, model);
    ctl->registerCommMgr();
    window = new MainWindow(model);
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ctl->uiStateInfo()->setState(34);
    if (gTimeDb != nullptr)
        gTimeDb->ConfigTimeZone({0, 0});
    if (gTimeDb != nullptr)
        gTimeDb->UpdateTime(true);
    grant(granted);
    finger = new Finger(window);
    QObject::connect(qobject_cast<AlertNotification *>(gAlertNotification)->label(), &TextLabel::sigTextChanged,
                     [this](QString text) {
                         // Clearing the label also signals a change; empty texts are dropped so
                         // that alerts() lists shown messages.
                         if (!text.isEmpty())
                             alertTexts << text;
                     });
    QObject::connect(qobject_cast<ToastNotification *>(gToastNotification)->label(), &TextLabel::sigTextChanged,
                     [this](QString text) {
                         if (!text.isEmpty())
                             toastTexts << text;
                     });
    daemon = new DaemonPeer(ctl);
    // What the start-up put on the queue is not the tests' business.
    struct {
        long mtype;
        char mtext[1024];
    } m;
    // Takes messages of type 1 without waiting and stops at the first call that returns none.
    while (msgrcv(ctl->commMgr()->queueId(), &m, sizeof(m.mtext), 1, IPC_NOWAIT) >= 0) {
    }
}

void FeatureWindows::grant(std::initializer_list<int> granted)
{
    GrantFeatures(granted);
}

MenuScreen *FeatureWindows::host() const
{
    return qobject_cast<MenuScreen *>(window->menuScreenWidget());
}

QObject *FeatureWindows::listOf(const char *name) const
{
    BaseConfig *config = qobject_cast<BaseConfig *>(db(name));
    return config != nullptr ? config->getListModel() : nullptr;
}

QStringList FeatureWindows::alerts()
{
    QStringList out;
    // The swap empties the store, so the next call reports later texts alone.
    out.swap(alertTexts);
    return out;
}

QStringList FeatureWindows::toasts()
{
    QStringList out;
    out.swap(toastTexts);
    return out;
}

void FeatureWindows::lockKeypad(bool locked)
{
    static_cast<GenCnfg_t *>(qobject_cast<BaseConfig *>(db("GeneralCnfg"))->getDbPtr())->keypadLock = locked ? 1 : 0;
}

QString FeatureWindows::title() const
{
    return gMenuTitleBar->titleLine()->getText();
}

int FeatureWindows::titleWidth() const
{
    return gMenuTitleBar->width();
}

void FeatureWindows::tap(QPoint at)
{
    finger->tap(at);
    DeliverPosted();
}

QString FeatureWindows::shot(const QString &name)
{
    return GrabToPng(window, name);
}
