/*
 * Sets up the main window with the real call screen for each test and gives the tests both
 * directions of daemon traffic. pbx() and respond() feed the controller, while sent() shortens the
 * frames the GUI queued to comparable hex strings. sent() and journal() hand over what has
 * gathered since their last call, so a test drains them before the step it measures.
 */
#include "CallScreenFixture.h"

#include "ActiveCallBox.h"
#include "CallEditBox.h"
#include "CallScreen.h"
#include "DaemonCalls.h"
#include "FacilityBar.h"
#include "KeyDelivery.h"
#include "OneTouchTransfer.h"
#include "RingerControl.h"

#include <QApplication>

#include <cstdio>

void CallScreenTest::SetUp()
{
    WindowTest::SetUp();
    // The factories must be registered before remakeModels() and build() run.
    MainWindow::setScreenFactory("CallScreen", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new CallScreen(parent);
    });
    AppModel::setModelFactory("RingerControl", [] { return new RingerControl; });
    AppModel::setModelFactory("OneTouchTransfer", [] { return new OneTouchTransfer; });
    remakeModels();
    setUiState(34);
    build();
    window->show();
    // Focus expectations need an active window, as a Qt widget has the focus only in one.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    finger = new Finger(window);
    sent();
    journal();
}

void CallScreenTest::TearDown()
{
    delete finger;
    // Cleared because a test may run TearDown() and SetUp() again for each of its rows.
    finger = nullptr;
    WindowTest::TearDown();
}

CallScreen *CallScreenTest::screen() const
{
    return CallScreen::instance();
}

ActiveCallBox *CallScreenTest::box() const
{
    return screen()->getActiveCallBox();
}

CallEditBox *CallScreenTest::dial() const
{
    return box()->callEditBox();
}

FacilityBar *CallScreenTest::bar() const
{
    return screen()->getFacilityBar();
}

QString CallScreenTest::call(int id, int state, const QString &more)
{
    return PbxCallRecord(id, state, more);
}

void CallScreenTest::pbx(const QStringList &texts)
{
    SendPbxTexts(ctl, texts);
}

void CallScreenTest::respond(quint16 code)
{
    AnswerCallRequest(ctl, code);
}

std::vector<std::string> CallScreenTest::sent()
{
    std::vector<std::string> out;
    for (const std::string &f : frames()) {
        // [count][type][length 3][IE count][IE][sub-IE][length 2][data]
        const std::string hex = f;
        // Shorter frames lack the full header, and substr() would throw on them.
        if (hex.size() < 20)
            continue;
        // The main window restarts the inactivity time-out when the screen goes.
        if (hex.substr(2, 2) == "08" && hex.substr(12, 4) == "141d")
            continue;
        out.push_back(hex.substr(2, 2) + hex.substr(12, 4) + hex.substr(20));
    }
    return out;
}

QStringList CallScreenTest::journal()
{
    // Copied before the shared journal is cleared.
    const QStringList j = standin::Journal();
    standin::Journal().clear();
    return j;
}

void CallScreenTest::tap(QPoint at)
{
    finger->tap(at);
}

void CallScreenTest::key(QChar k)
{
    DeliverKey(QEvent::KeyPress, KeypadKeyCode(k), QString(k));
    DeliverKey(QEvent::KeyRelease, KeypadKeyCode(k), QString(k));
}

std::string FeatureFrame(int feature, const std::string &dataHex)
{
    char head[8];
    // The feature number takes the IE place: 91 with data "04" gives "075b0004", the form sent()
    // returns.
    std::snprintf(head, sizeof head, "07%02x00", feature);
    return head + dataHex;
}
