// The phone model against the python daemon peer on the real queue: a
// re-read of phone.cnfg, a language request and its accepted answer.
#include "LanguageString.h"
#include "LogCapture.h"
#include "ModelFixture.h"
#include "PeerHarness.h"
#include "Phone.h"
#include "StatusBar.h"
#include "SystemInfo.h"

#include "common/CnfgFiles.h"
#include "config/PhoneCnfgStore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using PhonePeerTest = ModelTest;

TEST_F(PhonePeerTest, ReReadAndLanguageRoundTrip)
{
    PhoneCnfg_t rec;
    PreparePhoneCnfg(&rec);
    rec.timeZone = 50;
    ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1);
    // phone.cnfg has to be on disk before the harness builds the application model, because a
    // Phone reads the file when it is constructed.
    PeerHarness h;
    ASSERT_TRUE(h.ctl.commMgr()->isVoipApplReady());
    Phone *phone = h.get<Phone>("Phone");
    ASSERT_NE(phone, nullptr);

    // The daemon rewrites phone.cnfg and announces it.
    rec.serverType = 7;
    // The Phone already holds the first record here, so the 7 can reach it only through an
    // announcement that makes it read the file again. The peer starts after this write, so the
    // announcement can't find the old record.
    ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1);
    LogCapture log;
    h.start({"send 0 9 1", "serve-config 1 30"});
    ASSERT_TRUE(h.pollUntil([&] { return phone->serverType() == 7; }));

    QSignalSpy language(phone, &Phone::sigLanguageChanged);
    ASSERT_TRUE(phone->submitSelectedLanguage(LANGUAGE_FRENCH));
    // A successful submit only means that the request was sent. The language switches when
    // msgHandler, called by pollUntil, handles the answer.
    ASSERT_TRUE(h.pollUntil([&] { return phone->currentLanguage() == LANGUAGE_FRENCH; }));
    EXPECT_EQ(language.count(), 1);
    EXPECT_EQ(languageStringObj.language(), LANGUAGE_FRENCH);
    EXPECT_EQ(QCoreApplication::translate("QObject", "Jan"), QString::fromUtf8("janv."));
    const std::string file = root.readFile(std::string(CNFG_DIR) + PHONE_CNFG_FILE);
    ASSERT_EQ(file.size(), sizeof(PhoneCnfg_t));
    // The language is stored at the start of the record, low byte first, so the 1 for French sits
    // in byte 0.
    EXPECT_EQ(file[0], char(LANGUAGE_FRENCH));

    const QByteArray out = h.finish();
    QJsonObject request;
    for (const QByteArray &line : out.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // Lines that are not JSON parse to an empty object and are skipped. If no line holds
        // messages, request stays empty and the checks below fail.
        if (o.contains("messages"))
            request = o["messages"].toArray()[0].toObject()["ies"].toArray()[0].toObject();
    }
    EXPECT_EQ(request["ie"].toInt(), 9);
    EXPECT_EQ(request["sub"].toInt(), 10);
    EXPECT_EQ(request["data"].toString(), "01000000");
}

TEST_F(PhonePeerTest, RefusedLanguageRequestsReleaseTheSettings)
{
    PhoneCnfg_t rec;
    PreparePhoneCnfg(&rec);
    rec.timeZone = 50;
    ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1);
    // Both answers release the settings, but only the reject also raises sigLangChangeRejected,
    // hence 1 and 0.
    const struct {
        int sub;
        int rejected;
    } cases[] = {{SUB_IE_CNFG_REJECT_RESP, 1}, {SUB_IE_CNFG_LOCAL_ERROR_RESP, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sub);
        // Each case has its own harness: the destructor stops the peer and removes the queue, so
        // no message is left for the next case.
        PeerHarness h;
        Phone *phone = h.get<Phone>("Phone");
        ASSERT_NE(phone, nullptr);
        QSignalSpy rejected(phone, &Phone::sigLangChangeRejected);
        QSignalSpy enable(phone, &BaseConfig::sigEnableFlagChanged);
        h.start({QStringLiteral("serve-config 1 30 %1").arg(c.sub)});
        ASSERT_TRUE(phone->submitSelectedLanguage(LANGUAGE_SPANISH));
        // Waits on sigEnableFlagChanged because it follows both answers; waiting for the rejection
        // would time out on the local error.
        ASSERT_TRUE(h.pollUntil([&] { return enable.count() > 0; }));
        EXPECT_EQ(rejected.count(), c.rejected);
        ASSERT_EQ(enable.count(), 1);
        EXPECT_EQ(enable.at(0).at(0).toInt(), FEATURE_ID_PHONE_SETTINGS);
        EXPECT_FALSE(enable.at(0).at(1).toBool());
        EXPECT_EQ(phone->currentLanguage(), LANGUAGE_ENGLISH);
        h.finish();
        // Answered: the next request may go.
        EXPECT_TRUE(phone->submitSelectedLanguage(LANGUAGE_SPANISH));
    }
}

TEST_F(PhonePeerTest, StatusAndSystemInformationFromTheDaemon)
{
    PeerHarness h;
    StatusBar *statusBar = h.get<StatusBar>("StatusBar");
    SystemInfo *systemInfo = h.get<SystemInfo>("SystemInfo");
    ASSERT_NE(statusBar, nullptr);
    ASSERT_NE(systemInfo, nullptr);

    StatusBarCnfg_t user;
    // The records are sent as raw bytes, so fields that are not set below must not hold stray
    // stack contents.
    std::memset(&user, 0, sizeof(user));
    std::strcpy(user.userId, "201");
    std::strcpy(user.name, "Alice");
    user.updateMask = STATUS_BAR_MASK_USER_ID | STATUS_BAR_MASK_NAME;
    StatusBarCnfg_t working = user;
    working.userWorkingStatus = USER_WORKING_STATUS_NON_WORKING_HOURS;
    working.updateMask = STATUS_BAR_MASK_WORKING_STATUS;
    StatusBarCnfg_t shortBreak = working;  // sent one byte short: dropped
    shortBreak.userWorkingStatus = USER_WORKING_STATUS_BREAK_HOURS;
    const QByteArray kind4 = QByteArray::fromHex("04") + QByteArray(41, '\x02');
    const auto hex = [](const void *p, int n) { return QByteArray(static_cast<const char *>(p), n).toHex(); };
    h.start({"send 0 20 10 " + hex(&user, sizeof(user)), "send 0 20 10 " + hex(&working, sizeof(working)),
             "send 0 20 10 " + hex(&shortBreak, 59), "send 0 38 10 " + kind4.toHex()});
    // The system information is sent last, so once it shows, the three status bar messages before
    // it have been handled. The working status checked below then proves that the 59-byte record
    // changed nothing.
    ASSERT_TRUE(h.pollUntil([&] { return !systemInfo->activeServerType().isEmpty(); }));
    EXPECT_EQ(systemInfo->activeServerType(), "(S)");
    EXPECT_EQ(statusBar->name(), "Alice");
    EXPECT_EQ(statusBar->userId(), "201");
    EXPECT_EQ(statusBar->userWorkingStatus(), USER_WORKING_STATUS_NON_WORKING_HOURS);
    h.finish();
}

}  // namespace
