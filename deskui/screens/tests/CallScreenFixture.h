// Fixture of the call-screen tests: the real call screen in the real main
// window over the real controller, call handler and digit handler on the
// message queue, the real ringer and one-touch transfer models; the other
// screens are the main-window tests' stand-ins.
// Call records come from PBX texts packed by the daemon's own code.
#pragma once

#include "MainWindowFixture.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class ActiveCallBox;
class CallEditBox;
class CallScreen;
class FacilityBar;

class CallScreenTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CallScreen *screen() const;
    ActiveCallBox *box() const;
    CallEditBox *dial() const;
    FacilityBar *bar() const;

    // PBX texts ("\n" between lines) packed and queued by the daemon's code,
    // then read by the GUI.
    void pbx(const QStringList &texts);
    // The daemon's answer to the last call request (Call IE 1).
    void respond(quint16 code);
    // A call record: id, state and further PBX lines.
    static QString call(int id, int state, const QString &more = QString());
    // Frames to the daemon since the last call, as type + IE + sub-IE +
    // data in hex.
    std::vector<std::string> sent();
    // Journal entries since the last call.
    QStringList journal();
    // A touch on the window at a point.
    void tap(QPoint at);
    // A keypad key as the board's reader delivers it: to the focused
    // widget, else the window.
    void key(QChar k);

    Finger *finger = nullptr;
};

// Frame of a Feature request with sub-feature 0: feature, then data bytes.
std::string FeatureFrame(int feature, const std::string &dataHex = std::string());
