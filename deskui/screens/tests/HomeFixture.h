// Fixture of the home-screen tests: the main window with the real home
// screen, feature-menu model, call handler, phone, status-bar, system,
// display, ringer, general-settings, presence, BLF key table and directory
// models, and typed fakes of the call screen and the menu view.
#pragma once

#include "BlfSubscription.h"
#include "CallLogs.h"
#include "Contact.h"
#include "DisplayControl.h"
#include "GeneralCnfg.h"
#include "HomeScreen.h"
#include "Presence.h"
#include "MainWindowFixture.h"
#include "RingerControl.h"

#include <QMap>

namespace homestandin {

using standin::Journal;

class CallScreen : public standin::CallScreen {
    Q_OBJECT
public:
    explicit CallScreen(QWidget *parent) : standin::CallScreen(parent) {}
public slots:
    int makeCallFeature(int featureId) override
    {
        Journal() << QStringLiteral("makeCallFeature %1").arg(featureId);
        return 1;
    }
    void makeCall(QString name, QString number) override { Journal() << "makeCall " + name + "/" + number; }
};

class MenuView : public standin::MenuView {
    Q_OBJECT
public:
    explicit MenuView(QWidget *parent) : standin::MenuView(parent) {}
public slots:
    bool openGroupView(int groupId) override
    {
        Journal() << QStringLiteral("openGroupView %1").arg(groupId);
        return true;
    }
};

void Install();

}  // namespace homestandin

class HomeTest : public WindowTest {
protected:
    void SetUp() override;
    // The window at UI state 34, the home screen in front.
    void buildHome();
    // Back-light levels and key-tone states the real display and ringer
    // models send from here on, into the journal ("backlight 6",
    // "keyTone 1").
    void journalSignals();
    HomeScreen *hs() const { return qobject_cast<HomeScreen *>(window->homeScreenWidget()); }
    BlfSubscription *blf() const;
    // The BLF status of one monitored number (an extension or a trunk's
    // dial string) as the daemon reports it; status 0 idle, 2 ringing.
    void daemonBlfStatus(const char *number, const char *calledParty, quint32 status);
    // The daemon's answer to a subscription (0 accepted, 1 refused, 2 failed).
    void daemonBlfResponse(quint32 code);
    DisplayControl *display() const;
    RingerControl *ringer() const;
    GeneralCnfg *general() const;
    // The general settings as the daemon writes them (the user password
    // encoded), read by the real model: keypad lock, voice-mail and
    // message-wait counts, user password.
    void setGeneral(bool locked, int vms = 0, int waiting = 0, const char *password = "2580");
    Presence *presence() const;
    // The PBX's presence texts and the chosen status, read by the real
    // model from its file as after the daemon's update.
    void presenceFile(const QStringList &texts, int selected = 0);
    Contact *contact() const;
    MissedCallLog *missedLog() const;
    // The real missed-call log with n calls missed since it was last viewed.
    void missCalls(int n);
    // Only the feature frames the call handler queued since the last call:
    // the BLF key call's record (the key's feature byte and the 96-byte
    // call info) as hex.
    QStringList blfCallRecords();
};

// The 97-byte record of a BLF key call: feature, number, name, calling
// number, channel, trunk port (twice), contact index; as hex.
QString BlfRecord(int feature, const QString &number, const QString &calling, int channel, int portType,
                  int contactIndex);
