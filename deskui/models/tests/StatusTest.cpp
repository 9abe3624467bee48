// Status bar and system information records as the daemon sends them, and
// how the models reach the controller and the views.
#include "AppController.h"
#include "AppModel.h"
#include "DeskModels.h"
#include "ModelFixture.h"
#include "Phone.h"
#include "StatusBar.h"
#include "SystemInfo.h"

#include "common/UiSignal.h"
#include "config/PhoneCnfgStore.h"

#include <QJSValue>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

// Stand-in of the feature-menu model: records the class of service it gets.
class MenuProbe : public QObject, public MenuLink {
    Q_OBJECT
public:
    // Only the first element of the array is recorded, so "featureCOSChanged 77" tells which row
    // of the class-of-service table was handed over, not the rest of its contents.
    void featureCOSChanged(Feature_e *cos) override { TestCall("featureCOSChanged " + std::to_string(int(cos[0]))); }
    void setSetEnableFlag(quint8, bool) override {}
    void setUpCount(quint8, quint8) override {}
    void updateAllLedIndication() override {}
    void localErrorReceived() override {}
    Connections connectRequests(QObject *, const LedRequest &) override { return {}; }
};

namespace {

QByteArray Bytes(const void *p, size_t n)
{
    return QByteArray(static_cast<const char *>(p), int(n));
}

// SetUp() writes phone.cnfg with server type 9 but builds no model, so a test that needs another
// type can write the file again before it calls build().
class StatusTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        RegisterDeskModels();
        writePhone(9);
    }
    // phone.cnfg as the daemon writes it.
    static void writePhone(int32_t serverType)
    {
        // PreparePhoneCnfg() fills the record first, and the three assignments after it then
        // override single fields. In the other order they could be lost.
        PhoneCnfg_t rec;
        PreparePhoneCnfg(&rec);
        rec.serverType = serverType;
        rec.timeZone = 50;
        // Row 2 belongs to working status 2: WiringTest sends that status and expects this 77 at
        // the menu.
        rec.menuCos[2][0] = 77;
        // ASSERT_EQ needs a function returning void and leaves only writePhone(). The caller runs
        // on, although the test is already marked as failed.
        ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1);
    }
    // The two plain pointers belong to the AppModel and are valid only until model is reset.
    void build()
    {
        model.reset(new AppModel);
        statusBar = model->model<StatusBar>();
        systemInfo = model->model<SystemInfo>();
        ASSERT_NE(statusBar, nullptr);
        ASSERT_NE(systemInfo, nullptr);
    }
    // A smaller len presents a cut-off record while the buffer behind it stays whole, so the test
    // itself never points past its data.
    void status(const StatusBarCnfg_t &rec, quint16 len = sizeof(StatusBarCnfg_t))
    {
        model->UpdateConfigData(IE_CNFG_STATUS_BAR, SUB_IE_CNFG_SET, &rec, len);
    }
    // A message is one kind byte followed by the bytes of that part. With len at -1 the whole
    // message is announced; an explicit len counts the kind byte too.
    void part(quint8 kind, const QByteArray &data, int len = -1)
    {
        const QByteArray msg = QByteArray(1, char(kind)) + data;
        model->UpdateConfigData(IE_CNFG_SYSTEM_INFO, SUB_IE_CNFG_SET, msg.constData(),
                                quint16(len < 0 ? msg.size() : len));
    }
    // The mask tells which fields count: 2 the user id, 4 the name, 8 the working status. The
    // copies are unchecked, so id and name must fit their fields with the terminator.
    static StatusBarCnfg_t Record(quint32 mask, const char *id, const char *name, int32_t workingStatus)
    {
        StatusBarCnfg_t rec;
        std::memset(&rec, 0, sizeof(rec));
        std::strcpy(rec.userId, id);
        std::strcpy(rec.name, name);
        rec.userWorkingStatus = workingStatus;
        rec.updateMask = mask;
        return rec;
    }

    std::unique_ptr<AppModel> model;
    StatusBar *statusBar = nullptr;
    SystemInfo *systemInfo = nullptr;
};

TEST_F(StatusTest, StatusRecords)
{
    build();
    QSignalSpy info(statusBar, &StatusBar::sigUserInfoChanged);
    QSignalSpy working(statusBar, &StatusBar::sigWorkingStatusChanged);
    QSignalSpy cos(statusBar, &StatusBar::sigMenuCosChanged);

    // 6 is 2 + 4, so id and name are both taken, and both equal what a fresh model holds. The
    // signal reports a change, not an arrival.
    status(Record(6, "Default", "Default", 0));  // nothing new
    EXPECT_EQ(info.count(), 0);
    status(Record(4, "201", "Alice", 0));
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "Alice");
    EXPECT_EQ(info.at(0).at(1).toString(), "Default");  // id not in the mask
    // "Bob" is in the record, but mask 2 takes the id only, so the signal repeats the earlier
    // "Alice".
    status(Record(2, "201", "Bob", 0));
    ASSERT_EQ(info.count(), 2);
    EXPECT_EQ(info.at(1).at(0).toString(), "Alice");
    EXPECT_EQ(info.at(1).at(1).toString(), "201");

    status(Record(8, "", "", 1));  // server type 9 keeps break hours
    EXPECT_EQ(statusBar->userWorkingStatus(), 1);
    EXPECT_EQ(working.count(), 1);
    // A new working status also brings one class-of-service signal, because the status chooses the
    // row of the menu table.
    EXPECT_EQ(cos.count(), 1);
    status(Record(8, "", "", 1));
    EXPECT_EQ(working.count(), 1);
    // Valid statuses are 0 to 2; 3 would index past the last row, so the old status stays.
    status(Record(8, "", "", 3));  // refused: it indexes three rows
    EXPECT_EQ(statusBar->userWorkingStatus(), 1);
    // Status 2 and mask 8 would be accepted in a full record. Only the length of 59 makes this one
    // fail.
    status(Record(8, "", "", 2), 59);  // short record dropped whole
    EXPECT_EQ(statusBar->userWorkingStatus(), 1);
    EXPECT_EQ(working.count(), 1);
}

TEST_F(StatusTest, DayNightServerTakesBreakAsNonWorking)
{
    // This replaces the type 9 file from SetUp() and has to come before build().
    writePhone(3);
    build();
    QSignalSpy working(statusBar, &StatusBar::sigWorkingStatusChanged);
    // With server type 3 a status of 1 is stored as 2.
    status(Record(8, "", "", 1));
    EXPECT_EQ(statusBar->userWorkingStatus(), 2);
    // Both records amount to the stored 2, the first after conversion and the second as it is, so
    // the count of one signal does not move.
    status(Record(8, "", "", 1));
    status(Record(8, "", "", 2));
    EXPECT_EQ(working.count(), 1);
}

TEST_F(StatusTest, SystemInformationParts)
{
    build();
    EXPECT_EQ(systemInfo->ipAddr(), "");
    EXPECT_EQ(systemInfo->activeServerType(), "");
    EXPECT_EQ(systemInfo->serverPort(), 0u);

    // One complete record is filled, then cut at fixed byte offsets and sent part by part. This
    // ties the test to the layout of SystemInfoCnfg_t: a moved field breaks the offsets 224, 230,
    // 300 and 341.
    SystemInfoCnfg_t rec;
    std::memset(&rec, 0, sizeof(rec));
    std::strcpy(rec.productMacAddr, "00:11:22:aa:bb:cc");
    std::strcpy(rec.macAddr, "00:11:22:aa:bb:cd");
    std::strcpy(rec.ipAddr, "127.0.0.2");
    std::strcpy(rec.serverAddr, "prov.example");
    rec.serverPort = 8080;
    rec.firmwareVersion = 3;
    rec.kernelYear = 2024;
    std::strcpy(rec.sipId, "201");
    rec.registrarServerPort = 5060;
    rec.registrationTime = 3600;
    std::strcpy(rec.activeServerAddr, "prov.example:8080");
    rec.activeServerType = 1;
    const char *base = reinterpret_cast<const char *>(&rec);

    part(NW_INFO, QByteArray(base, SYSINFO_NW_INFO_LEN));
    EXPECT_EQ(systemInfo->ipAddr(), "127.0.0.2");
    // The WLAN address is the same value as macAddr, not a field of its own in the message.
    EXPECT_EQ(systemInfo->wlanMacAddr(), systemInfo->macAddr());
    EXPECT_EQ(systemInfo->serverPort(), 8080u);
    part(FIRMWARE_INFO, QByteArray(base + 224, SYSINFO_FIRMWARE_INFO_LEN));
    EXPECT_EQ(systemInfo->firmwareVersion(), 3);
    EXPECT_EQ(systemInfo->kernalDateYear(), 2024);
    part(SIP_INFO, QByteArray(base + 230, SYSINFO_SIP_INFO_LEN));
    EXPECT_EQ(systemInfo->sipId(), "201");
    EXPECT_EQ(systemInfo->registrationTime(), 3600);
    part(ACTIVE_SERVER_ADDRESS, QByteArray(base + 300, SYSINFO_ACTIVE_ADDR_LEN));
    EXPECT_EQ(systemInfo->activeServerAddr(), "prov.example:8080");
    // The rest of the record from byte 341 on is padded with NULs up to 41 bytes, so that the part
    // is not refused for its length. Type 1 reads as "(DHCP)".
    part(ACTIVE_SERVER_TYPE, QByteArray(base + 341, int(sizeof(rec) - 341)).leftJustified(41, '\0'));
    EXPECT_EQ(systemInfo->activeServerType(), "(DHCP)");
    // A part overwrites its own range only: the zeroed address now reads as empty, while the
    // server type from the earlier part is kept.
    part(NW_INFO, QByteArray(SYSINFO_NW_INFO_LEN, '\0'));  // other parts stay
    EXPECT_EQ(systemInfo->activeServerType(), "(DHCP)");
    EXPECT_EQ(systemInfo->ipAddr(), "");

    // A part shorter than its kind is dropped whole; an unknown kind too.
    part(SIP_INFO, QByteArray(SYSINFO_SIP_INFO_LEN, 'z'), SYSINFO_SIP_INFO_LEN);
    // The announced length includes the kind byte, so the data is one byte short. Had it been
    // copied, the id would begin with 'z'.
    EXPECT_EQ(systemInfo->sipId(), "201");
    part(9, QByteArray(40, 'z'));
    // The data sent with kind 9 is all 'z' (7a), so a copy to the start of the record would show
    // here in place of 00.
    EXPECT_EQ(Bytes(systemInfo->getDbPtr(), 1).toHex(), "00");

    QSignalSpy strength(systemInfo, &SystemInfo::sigSignalStrengthChanged);
    // The value is signed: the same byte read as unsigned would give 196 instead of -60.
    const qint8 weak = -60;
    systemInfo->setSignalStrength(&weak);
    systemInfo->setSignalStrength(&weak);
    EXPECT_EQ(strength.count(), 1);
    EXPECT_EQ(systemInfo->property("signalStrength").toInt(), -60);
}

TEST_F(StatusTest, RandomNumber)
{
    build();
    quint32 drawn = 0;
    // The source is static and the lambda refers to a local variable, so it must be taken out
    // again before the test returns.
    SystemInfo::setRandomSource([&] { return drawn; });
    SystemInfoCnfg_t rec;
    std::memset(&rec, 0, sizeof(rec));
    std::strcpy(rec.productMacAddr, "00:00:00:00:00:00");
    part(NW_INFO, QByteArray(reinterpret_cast<const char *>(&rec), SYSINFO_NW_INFO_LEN));
    // Six pairs of '0' digits fold to 0, which leaves the drawn value alone to decide the next two
    // numbers.
    EXPECT_EQ(systemInfo->foldProductMac(), 0u);
    drawn = 123456789;
    // 123456789 keeps its last eight digits, 23456789, and these are turned round.
    EXPECT_EQ(systemInfo->getRandomNumber(), "98765432");  // last eight, reversed
    drawn = 42;
    EXPECT_EQ(systemInfo->getRandomNumber(), "24000000");  // zero-padded

    std::strcpy(rec.productMacAddr, "00:00:00:00:00:01");  // digit at byte 16 saturates
    part(NW_INFO, QByteArray(reinterpret_cast<const char *>(&rec), SYSINFO_NW_INFO_LEN));
    EXPECT_EQ(systemInfo->foldProductMac(), 4294967295u);
    drawn = 0;
    // With 0 drawn the fold alone counts: 4294967295 keeps 94967295, which reversed is 59276949.
    EXPECT_EQ(systemInfo->getRandomNumber(), "59276949");
    part(NW_INFO, QByteArray(SYSINFO_NW_INFO_LEN, '\0'));  // NULs give 8s
    // An address of NULs is not the same as one of '0' digits: that one folded to 0, this one to
    // the largest 32-bit value.
    EXPECT_EQ(systemInfo->foldProductMac(), 4294967295u);
    // This drops the lambda while drawn still exists. Without a source of its own the model must
    // still give eight characters.
    SystemInfo::setRandomSource(nullptr);
    EXPECT_EQ(systemInfo->getRandomNumber().size(), 8);
}

// Adds a controller and a view to the models, with MenuProbe in the place of the menu, so that
// calls crossing from model to view can be counted.
class WiringTest : public StatusTest {
protected:
    void SetUp() override
    {
        StatusTest::SetUp();
        AppController::clearFactories();
        // The factories are static, so the list is emptied first and the probe registered before
        // the controller is constructed.
        AppController::setObjectFactory("AppMenu", [] { return static_cast<QObject *>(new MenuProbe); });
        view = new AppView;
        build();
        ctl = new AppController(view, model.get());
        // Calls recorded while the objects were being built are dropped, so the tests count from
        // zero.
        TestCalls().clear();
    }
    void TearDown() override
    {
        // The controller was given plain pointers to the view and the model, so it goes before
        // both of them.
        delete ctl;
        model.reset();
        delete view;
        AppController::clearFactories();
        StatusTest::TearDown();
    }
    AppView *view = nullptr;
    AppController *ctl = nullptr;
};

TEST_F(WiringTest, MenuCosFromBothModelsAndServerTypeOnTheView)
{
    // The message carries no data: the phone model takes its values from the file that SetUp()
    // wrote.
    model->UpdateConfigData(IE_CNFG_PHONE, SUB_IE_CNFG_READ_FILE, nullptr, 0);
    ASSERT_EQ(TestCalls().size(), 1u);
    EXPECT_EQ(TestCalls()[0], "featureCOSChanged 200");
    // Status 2 picks row 2 of menuCos, whose first entry writePhone() set to 77.
    status(Record(8, "", "", 2));
    ASSERT_EQ(TestCalls().size(), 2u);
    EXPECT_EQ(TestCalls()[1], "featureCOSChanged 77");

    QQmlExpression expr(view->rootContext(), nullptr, QStringLiteral("PhoneDb.serverType()"));
    // A name not known to the context would evaluate to an invalid value and give 0, so 9 shows
    // that PhoneDb is bound and holds the type from the file.
    EXPECT_EQ(expr.evaluate().toInt(), 9);
    QQmlExpression ip(view->rootContext(), nullptr, QStringLiteral("SystemInfoDb.activeServerType()"));
    EXPECT_EQ(ip.evaluate().toString(), "");
}

}  // namespace

#include "StatusTest.moc"
