// Fixture of the feature-window tests: the program's own main window, host,
// call screen, models and call handlers (as deskui installs them), on the
// real queue with the python daemon peer at its other end, a fixed clock
// and a finger on the window.
#pragma once

#include "AppController.h"
#include "AppModel.h"
#include "GuiTestKit.h"
#include "MainWindow.h"
#include "MenuScreen.h"

#include "phonetest/PhoneRoot.h"

#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <ctime>
#include <functional>
#include <string>

// The python daemon peer on the GUI's queue, fed one command at a time.
class DaemonPeer {
public:
    explicit DaemonPeer(AppController *ctl);
    ~DaemonPeer();
    // The next frame the GUI sends: its first IE as
    // {type, ie, sub, len, data}; empty after 5 s without one.
    QJsonObject recv();
    // One message to the GUI, handled before this returns.
    void send(int type, int ie, int sub, const QString &hex = QString());
    // Polls the GUI's queue until done holds (at most 10 s).
    bool pollUntil(const std::function<bool()> &done);

private:
    QJsonObject line();
    AppController *ctl;
    QProcess peer;
};

class FeatureWindows : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The phone powered on with the class of service granting these ids.
    void start(std::initializer_list<int> granted);
    void grant(std::initializer_list<int> granted);
    // Files under PHONE_ROOT before start (models read them when built).
    void writeConfig(const std::string &file, const std::string &bytes);
    static void setClock(int year, int month, int day, int hour, int minute);

    MenuScreen *host() const;
    template <class W>
    W *win(int w) const
    {
        return qobject_cast<W *>(host()->window(w));
    }
    QObject *db(const char *name) const { return model->object(name); }
    QObject *listOf(const char *name) const;
    // The alert and toast texts shown since the last call.
    QStringList alerts();
    QStringList toasts();
    void lockKeypad(bool locked);
    QString title() const;
    int titleWidth() const;
    // A tap at a point of the main window (its coordinates).
    void tap(QPoint at);
    QString shot(const QString &name);

    phonetest::TempPhoneRoot root;
    AppModel *model = nullptr;
    AppController *ctl = nullptr;
    MainWindow *window = nullptr;
    DaemonPeer *daemon = nullptr;
    Finger *finger = nullptr;
    QStringList alertTexts;
    QStringList toastTexts;
    static time_t clockNow;
};

// Hex of a byte string.
std::string Hex(const QByteArray &bytes);
// Text at an offset of a record given as hex (up to its first zero byte).
QString TextAt(const QString &hex, int offset);
