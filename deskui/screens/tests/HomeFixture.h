// Fixture of the home-screen tests: the main window with the real home
// screen, feature-menu model, call handler, phone, status-bar, system,
// display, ringer and general-settings models, and stand-ins with the exact signatures of the
// models and screens the home screen reaches by name.
#pragma once

#include "CallLogs.h"
#include "DisplayControl.h"
#include "GeneralCnfg.h"
#include "HomeScreen.h"
#include "Presence.h"
#include "MainWindowFixture.h"
#include "RingerControl.h"

#include <QMap>

namespace homestandin {

using standin::Journal;
using standin::TestModel;

// One programmed key of the BLF table.
struct BlfKey {
    QString number;
    QString name;
    quint32 contactIndex = 0;
    QString port;
    quint8 channel = 255;
    quint16 portType = 5;
};

class BlfSubscription : public TestModel {
    Q_OBJECT
public:
    BlfSubscription() : TestModel(IE_CNFG_BLF) { registerDbObj(true); }
    QMap<int, BlfKey> keys;
    QMap<QString, QString> calledParty;
public slots:
    QString getNumber(quint8 keyIndex) { return keys.value(keyIndex).number; }
    QString getName(quint8 keyIndex) { return keys.value(keyIndex).name; }
    quint32 getContactIndex(quint8 keyIndex) { return keys.value(keyIndex).contactIndex; }
    QString getPortNumber(quint8 keyIndex) { return keys.value(keyIndex).port; }
    quint8 getChannelNumber(quint8 keyIndex) { return keys.value(keyIndex).channel; }
    quint16 getPortTypeByNumber(quint8 keyIndex) { return keys.value(keyIndex).portType; }
    QString getCalledPartyNumber(QString number) { return calledParty.value(number); }
    void removeBlfSubscription(quint8 keyIndex) { Journal() << QStringLiteral("removeBlf %1").arg(keyIndex); }
signals:
    void sigUpdateSoftKeyHomescreen(quint8 keyIndex, QString name, quint8 blfType);
    void sigEnableAllsoftDssKey();
    void sigReceiveResponseCode(quint8 reponseCode);
};

class Contact : public TestModel {
    Q_OBJECT
public:
    Contact() : TestModel(IE_CNFG_CONTACT) { registerDbObj(true); }
public slots:
    void submitFileGetRequest() { Journal() << "contactsSync"; }
signals:
    void sigUpdateBlfInHomescreen(quint8 keyIndex, QString name, quint8 status, QString message, quint8 blfType);
};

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
    homestandin::BlfSubscription *blf() const;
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
    homestandin::Contact *contact() const;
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
