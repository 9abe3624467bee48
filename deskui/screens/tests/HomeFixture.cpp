/*
 * Wires the home screen to real models and to call and menu fakes that write to a journal, then
 * feeds those models as the daemon would. State arrives in two ways: a record file is written and
 * the model told to read it, or a packed record is handed to the controller's updateSignalData.
 * Install() has to run before the models are remade, because they are made from the factories it
 * registers. Output is read back from the shared journal and from the queued frames, and SetUp
 * clears the journal last.
 */
#include "HomeFixture.h"

#include "CnfgKit.h"
#include "DeskModels.h"
#include "KeypadLockScreen.h"
#include "Phone.h"
#include "StatusBar.h"
#include "SystemInfo.h"

#include "common/CnfgFiles.h"
#include "common/UiFeature.h"
#include "common/UiMsg.h"
#include "common/UiSignal.h"
#include "config/PhoneCnfgStore.h"

#include <cstdio>
#include <cstring>

namespace homestandin {

// Unqualified CallScreen and MenuView mean the journalling fakes of this namespace, while the
// names with a leading :: are the real model classes.
void Install()
{
    // Adapts a maker that takes only the parent to the factory signature and drops the argument
    // list. The maker is captured by value, so it stays valid after Install() returns.
    const auto screen = [](auto make) {
        return [make](QWidget *parent, const QVariantList &) -> QWidget * { return make(parent); };
    };
    MainWindow::setScreenFactory("HomeScreen", [](QWidget *parent, const QVariantList &a) -> QWidget * {
        return new HomeScreen(parent, a.value(0).toBool());
    });
    MainWindow::setScreenFactory("KeypadLockScreen", [](QWidget *parent, const QVariantList &) -> QWidget * {
        return new KeypadLockScreen(parent);
    });
    MainWindow::setScreenFactory("CallScreen", screen([](QWidget *p) { return new CallScreen(p); }));
    MainWindow::setScreenFactory("MenuView", screen([](QWidget *p) { return new MenuView(p); }));
    AppModel::setLinksFactory(MakeDeskModelLinks);
    AppModel::setModelFactory("DisplayControl", [] { return new ::DisplayControl; });
    AppModel::setModelFactory("RingerControl", [] { return new ::RingerControl; });
    AppModel::setModelFactory("GeneralCnfg", [] { return new ::GeneralCnfg; });
    AppModel::setModelFactory("Presence", [] { return new ::Presence; });
    AppModel::setModelFactory("BlfSubscription", [] { return new ::BlfSubscription; });
    AppModel::setModelFactory("Contact", [] { return new ::Contact; });
    AppModel::setObjectFactory("MissedCallLog", [] { return new ::MissedCallLog; });
    AppModel::setModelFactory("Phone", [] { return new Phone; });
    AppModel::setModelFactory("StatusBar", [] { return new StatusBar; });
    AppModel::setModelFactory("SystemInfo", [] { return new SystemInfo; });
}

}  // namespace homestandin

void HomeTest::SetUp()
{
    WindowTest::SetUp();
    homestandin::Install();
    // The models are made here so that ringer() has a record to start from, and again below so
    // that they read the two files written in between.
    remakeModels();
    // Level 4, dark after 30 s; key tones on.
    DisplayCnfg_t display;
    std::memset(&display, 0, sizeof display);
    display.backLightLev = 4;
    display.backLightOffTimer = 30;
    display.inactivityTimer = 3;
    CnfgKit::WriteGuiFile(DISPLAY_CNFG_FILE, DisplayControl::kVersion, &display, sizeof display);
    RingerCnfg_t ringerRecord = ringer()->cnfg();
    ringerRecord.playKeyToneFlag = 1;
    CnfgKit::WriteGuiFile(RINGER_CNFG_FILE, RingerControl::kVersion, &ringerRecord, sizeof ringerRecord);
    remakeModels();
    // Comes after the second remake because it makes the current general-settings model read its
    // file.
    setGeneral(false);
    standin::Journal().clear();
}

void HomeTest::buildHome()
{
    setUiState(34);
    build();
    window->show();
    // Connected last, so signals sent while the window is built and shown stay out of the journal.
    journalSignals();
}

void HomeTest::journalSignals()
{
    // Makes a slot that lets one signal kind through and notes its first data byte, so a
    // back-light level byte of 4 becomes "backlight 4". Empty data is skipped because there is no
    // byte to read.
    const auto record = [](const char *what, IeSignal_e wanted, subIeSignal_e wantedSub) {
        return [what, wanted, wantedSub](IeSignal_e ie, subIeSignal_e sub, void *data, quint16 size, quint8 *) {
            if (ie == wanted && sub == wantedSub && size > 0)
                standin::Journal() << QStringLiteral("%1 %2").arg(what).arg(*static_cast<const quint8 *>(data));
        };
    };
    // The window is the context object, so the connection ends with it. It is tied to the display
    // model that exists at this moment.
    QObject::connect(display(), &BaseConfig::sigSubmitSignalData, window,
                     record("backlight", IE_SIGNAL_TYPE_BACKLIGHT, SUB_IE_SIGNAL_TYPE_BACKLIGHT_LEVEL));
    QObject::connect(ringer(), &BaseConfig::sigSubmitSignalData, window,
                     record("keyTone", IE_SIGNAL_TYPE_KEY_TONE, SUB_IE_SIGNAL_TYPE_DIGIT_KEY_TONE));
}

BlfSubscription *HomeTest::blf() const
{
    return qobject_cast<BlfSubscription *>(modelObject("BlfSubscription"));
}

void HomeTest::daemonBlfStatus(const char *number, const char *calledParty, quint32 status)
{
    BlfStatusInfo_t rec;
    std::memset(&rec, 0, sizeof rec);
    // Copying one byte less than the field into a zeroed record keeps the text terminated; a
    // longer number is cut.
    std::strncpy(rec.number, number, sizeof rec.number - 1);
    std::strncpy(rec.calledpartyNumber, calledParty, sizeof rec.calledpartyNumber - 1);
    rec.status = status;
    ctl->updateSignalData(IE_SIGNAL_TYPE_BLF_STATUS, 0, &rec, sizeof rec);
}

void HomeTest::daemonBlfResponse(quint32 code)
{
    std::uint8_t data[4];
    UiMsgPutU32(data, code);
    ctl->updateSignalData(IE_SIGNAL_TYPE_BLF_RESPONSE, 0, data, sizeof data);
}

DisplayControl *HomeTest::display() const
{
    return qobject_cast<DisplayControl *>(modelObject("DisplayControl"));
}

RingerControl *HomeTest::ringer() const
{
    return qobject_cast<RingerControl *>(modelObject("RingerControl"));
}

GeneralCnfg *HomeTest::general() const
{
    return qobject_cast<GeneralCnfg *>(modelObject("GeneralCnfg"));
}

// Writes a complete new record, so arguments left out fall back to their defaults:
// setGeneral(true) after counts of 2 and 1 sets both to 0. The file has to be written before the
// model's read handler runs.
void HomeTest::setGeneral(bool locked, int vms, int waiting, const char *password)
{
    GenCnfg_t rec;
    std::memset(&rec, 0, sizeof rec);
    std::strcpy(rec.ftpPassword, "Sys#pw7");
    std::strncpy(rec.userPassword, password, sizeof rec.userPassword - 1);
    rec.keypadLock = locked ? 1 : 0;
    rec.vmsCount = quint8(vms);
    rec.msgWaitCount = quint8(waiting);
    ValidateWriteGenCnfg(&rec, 0);
    general()->iEReadFileHandler();
}

Presence *HomeTest::presence() const
{
    return qobject_cast<Presence *>(modelObject("Presence"));
}

void HomeTest::presenceFile(const QStringList &texts, int selected)
{
    PresenceCnfg_t rec;
    std::memset(&rec, 0, sizeof rec);
    rec.selectedIndex = quint8(selected);
    // Texts keep their index, so an empty one leaves a gap and the third text sits in slot 2.
    // Texts beyond FEATURE_MSG_MAX are dropped.
    for (int i = 0; i < texts.size() && i < FEATURE_MSG_MAX; ++i)
        std::strncpy(rec.presenceStr[i], texts[i].toUtf8().constData(), sizeof rec.presenceStr[i] - 1);
    root.writeFile(std::string(CNFG_DIR) + PRESENCE_CNFG_FILE,
                   std::string(reinterpret_cast<const char *>(&rec), sizeof rec));
    presence()->iEReadFileHandler();
}

Contact *HomeTest::contact() const
{
    return qobject_cast<Contact *>(modelObject("Contact"));
}

MissedCallLog *HomeTest::missedLog() const
{
    return qobject_cast<MissedCallLog *>(modelObject("MissedCallLog"));
}

void HomeTest::missCalls(int n)
{
    // Ends the previous count first, so n is the total afterwards and not an addition. The entries
    // get the numbers 400, 401 and so on, one minute apart.
    missedLog()->procViewClose();
    for (int i = 0; i < n; ++i) {
        CallLogCnfg_t e;
        std::memset(&e, 0, sizeof e);
        std::snprintf(e.number, sizeof e.number, "40%d", i);
        e.year = 2026;
        e.month = 6;
        e.day = 5;
        e.hour = 9;
        e.minute = quint8(i);
        missedLog()->addEntry(e);
    }
}

// Picks frames by length alone and cuts the record off the end, so the frame header does not
// matter. Shorter frames are consumed as well and do not appear in the result.
QStringList HomeTest::blfCallRecords()
{
    const int recordHex = 2 * BLF_CALL_MSG_LEN;
    QStringList out;
    for (const std::string &f : frames()) {
        const QString hex = QString::fromStdString(f);
        if (hex.size() >= recordHex)
            out << hex.right(recordHex);
    }
    return out;
}

QString BlfRecord(int feature, const QString &number, const QString &calling, int channel, int portType,
                  int contactIndex)
{
    BlfCallInfo_t info;
    // Zeroing also covers the name, which is not filled in, and any padding, so equal arguments
    // give equal hex.
    std::memset(&info, 0, sizeof(info));
    std::strncpy(info.number, number.toLatin1().constData(), sizeof(info.number) - 1);
    std::strncpy(info.callingNumber, calling.toLatin1().constData(), sizeof(info.callingNumber) - 1);
    info.channelNumber = quint8(channel);
    info.trunkPort = quint32(portType);
    info.qrbTrunkPort = quint32(portType);
    info.contactIndex = quint32(contactIndex);
    // The feature byte comes first, then the 96 bytes of the structure as they lie in memory,
    // which makes 97 bytes or 194 hex digits.
    QByteArray record(1, char(feature));
    record.append(reinterpret_cast<const char *>(&info), sizeof(info));
    return QString::fromLatin1(record.toHex());
}
