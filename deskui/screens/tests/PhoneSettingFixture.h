// Fixture of the phone-settings tests: the main window, the real host with
// the phone-settings window registered, the real configuration models on
// a fresh PHONE_ROOT and the real queue; a home-screen stand-in records
// the back-light interval, the real directory answers a number pick.
#pragma once

#include "Contacts.h"
#include "MainWindowFixture.h"

#include <QProcess>
#include <QStringList>

#include <functional>
#include <initializer_list>

class MenuScreen;
class PhoneSetting;
class TitleBar;

namespace settingsstandin {

class HomeScreen : public standin::HomeScreen {
    Q_OBJECT
public:
    using standin::HomeScreen::HomeScreen;
    void setIntervalTime(int seconds) override { standin::Journal() << QStringLiteral("interval %1").arg(seconds); }
};

// The real directory in pick mode, opened by the host; pick() hands a
// number back as a tapped row does.
class Contacts : public ::Contacts {
    Q_OBJECT
public:
    using ::Contacts::Contacts;
    void pick(const QString &number);
};

}  // namespace settingsstandin

class PhoneSettingTest : public WindowTest {
public:
    void SetUp() override;
    void TearDown() override;

    // Powers the phone on (feature 194 allowed) with the files the test put
    // in place and opens Phone Settings from the menu host.
    void start();
    void open();
    MenuScreen *menuHost() const;
    PhoneSetting *settings() const;
    // Centre of a widget in the window's coordinates.
    QPoint at(const QWidget *w) const;
    void tap(const QWidget *w);
    // Back as the title bar gives it; Save of the open child.
    void back();
    void save();
    // The IEs the GUI sent since the last call: "Config 40/10 03000000..."
    // (type, IE/sub-IE, data as hex).
    QStringList sent();
    // The daemon peer sends these commands; the GUI's loop then runs until
    // done() holds.
    bool daemonSends(const QStringList &commands, const std::function<bool()> &done);
    QStringList toasts() const;
    QString alert() const;
    std::string file(const char *name) const;
    void removeQueue();
    // Config files gone: the models start on their defaults.
    void removeFiles(std::initializer_list<const char *> names);

    QProcess peer;
};
