// Fixture of the feature-window tests: the program's own models, call
// handler, screens and feature windows (as deskui installs them) over a
// fresh PHONE_ROOT and the real message queue; the daemon's side is played
// by the python queue peer or by the daemon's own call-record packer.
#pragma once

#include "AppController.h"
#include "AppModel.h"
#include "GuiTestKit.h"
#include "MainWindow.h"
#include "MenuScreen.h"

#include "phonetest/PhoneRoot.h"

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CallScreen;

class FeatureWindowTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The phone powered on, the class of service granting these ids.
    void start(std::initializer_list<int> granted);
    void grant(std::initializer_list<int> granted);
    void lockKeypad(bool locked);
    void setServerType(int type);

    MenuScreen *host() const;
    template <class W>
    W *win(int w) const
    {
        return qobject_cast<W *>(host()->window(w));
    }
    CallScreen *callScreen() const;
    bool callScreenInFront() const;

    // Requests to the daemon since the last call (no Signal IEs): type, IE and sub-IE as
    // two hex digits each, then the data in hex.
    std::vector<std::string> sent();
    // Toasts and alerts since the last call.
    QStringList toasts();
    QString alert() const;
    void clearAlert();

    // The python peer as the daemon: the commands, then the GUI's loop
    // until done holds.
    bool daemonSends(const QStringList &commands, const std::function<bool()> &done);
    // Call records (PBX texts) packed and queued by the daemon's own code.
    void pbx(const QStringList &texts);
    static QString callRecord(int id, int state);

    // Typed on the numeric keypad, then its Done.
    void keypadDone(const QString &text);
    // A key of the phone's keypad, delivered as the keypad reader does.
    void keypad(char key);
    // The call the GUI placed from a window, answered and ended by the
    // daemon; then the keypad's 2: the home screen is back with no window
    // open, and the digit leaves as the first of a new call.
    void endCallThenDial();

    phonetest::TempPhoneRoot root;
    AppModel *model = nullptr;
    AppController *ctl = nullptr;
    MainWindow *window = nullptr;
    Finger *finger = nullptr;
    QStringList toastLog;
};

// A Feature request frame as sent() gives it: feature, sub-IE 1, data.
std::string FeatureRequest(int feature, const std::string &dataHex);
// Text as hex, zero-padded to n bytes.
std::string TextHex(const std::string &text, size_t n);
