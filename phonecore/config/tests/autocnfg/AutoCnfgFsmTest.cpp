// The provisioning state machine without transfers: the event ring, the
// request flags, start refusals, the Idle event service and the skip chain
// of a full run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../autocnfg/AutoCnfgFiles.h"
#include "AcTestKit.h"
#include "common/CnfgFiles.h"
#include "common/ContactCnfg.h"
#include "config/AutoCnfg.h"
#include "core/DebugLog.h"
#include "core/SysTimer.h"
#include "phonetest/PhoneRoot.h"

namespace {

// The state machine lives in process-wide globals that outlast a test, so SetUp puts each of them
// back to an idle machine with a configured primary server, an empty event ring and no requested
// files.
class AutoCnfgFsmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDebug();
        actest::links.Reset();
        memset(&autoCnfg, 0, sizeof autoCnfg);
        memset(&autoCnfgFallBackServerInfo, 0, sizeof autoCnfgFallBackServerInfo);
        // After the memset the index would be 0 and point at the first preferred server, which is
        // empty; this value selects the primary entry filled in below.
        autoCnfgFallBackServerInfo.usedServerIndex = AUTO_CNFG_PRIMARY_INDEX;
        strcpy(autoCnfgFallBackServerInfo.primaryAddr, "10.1.2.3");
        autoCnfgFallBackServerInfo.primaryPort = 8080;
        autoCnfgFallBackServerInfo.primaryType = AUTO_CNFG_SERVER_CONFIGURED;
        // Assigned directly, because ChangeAutoCnfgState would run the Idle entry work, which can
        // queue requested files.
        autoCnfgState = AUTO_CNFG_IDLE;
        autoCnfgPrevState = AUTO_CNFG_IDLE;
        ClearAutoCnfgEvQ();
        ClearAutoCnfgUpdateInfo();
    }

    std::string Log() const { return root.readFile(DEBUG_LOG_FILE); }

    // Builds the event that asks for one file: the number goes into the first four data bytes in
    // host byte order, and the rest stays zero.
    static AutoCnfgEv_t FileEv(uint32_t file)
    {
        AutoCnfgEv_t ev;
        memset(&ev, 0, sizeof ev);
        ev.type = AUTO_CNFG_EV_FILE_REQ;
        memcpy(ev.data, &file, 4);
        return ev;
    }

    phonetest::TempPhoneRoot root;
    actest::UiQueue ui;
};

TEST_F(AutoCnfgFsmTest, RingHoldsFifteenEventsInOrderAndWraps)
{
    for (uint32_t i = 0; i < 15; i++) {
        AutoCnfgEv_t ev = FileEv(i);
        ASSERT_EQ(PutAutoCnfgEvQ(&ev), 1) << i;
    }
    AutoCnfgEv_t extra = FileEv(99);
    EXPECT_EQ(PutAutoCnfgEvQ(&extra), 0) << "the 16th event is refused";
    // Take and put alternately so both indices wrap several times.
    uint32_t expect = 0, next = 15;
    AutoCnfgEv_t out;
    for (int round = 0; round < 40; round++) {
        ASSERT_EQ(GetAutoCnfgEvQ(&out), 1);
        EXPECT_EQ(actest::U32(std::vector<uint8_t>(out.data, out.data + 4)), expect++);
        AutoCnfgEv_t ev = FileEv(next++);
        ASSERT_EQ(PutAutoCnfgEvQ(&ev), 1);
        // Putting one event back fills the ring again, so the extra one must be refused in every
        // round, wherever the indices stand.
        EXPECT_EQ(PutAutoCnfgEvQ(&extra), 0);
    }
    for (int i = 0; i < 15; i++)
        ASSERT_EQ(GetAutoCnfgEvQ(&out), 1);
    EXPECT_EQ(actest::U32(std::vector<uint8_t>(out.data, out.data + 4)), next - 1);
    EXPECT_EQ(GetAutoCnfgEvQ(&out), 0) << "empty";
}

TEST_F(AutoCnfgFsmTest, EventsAreRefusedUnlessThePhoneRuns)
{
    // State 8 is refused, while 13, the value links starts with, is accepted.
    actest::links.phoneState = 8;
    AutoCnfgEv_t ev = FileEv(5);
    EXPECT_EQ(PostEvAutoCnfg(&ev), 0);
    EXPECT_EQ(ev.type, 0u) << "the refused event is cleared";
    EXPECT_EQ(ev.data[0], 0);
    AutoCnfgEv_t out;
    // The refused event must not have reached the ring either.
    EXPECT_EQ(GetAutoCnfgEvQ(&out), 0);

    actest::links.phoneState = 13;
    // Built anew because the refused post cleared the event.
    ev = FileEv(5);
    EXPECT_EQ(PostEvAutoCnfg(&ev), 1);
}

TEST_F(AutoCnfgFsmTest, RequestFlagsAreServedInScanOrder)
{
    // A full copy is compared, so a write to a neighbouring flag by an invalid number would show
    // up too.
    const AutoCnfgUpdateInfo_t before = autoCnfgUpdateInfo;
    for (uint32_t bad : { 1u, 25u, 27u, 300u })
        SetFileRequestFlag(bad);
    EXPECT_EQ(memcmp(&before, &autoCnfgUpdateInfo, sizeof before), 0) << "1, 25 and above 26 change nothing";
    EXPECT_NE(Log().find("ACFsmErr: Invali FileName 25 in SetFileRequestFlagFn"), std::string::npos);
    EXPECT_EQ(GetNextRequestedCnfgFile(), (uint32_t)CNFG_FILE_NONE);

    // Covers the whole range; 1 and 25 are ignored, which leaves 25 flags to be served.
    for (uint32_t f = 0; f <= 26; f++)
        SetFileRequestFlag(f);
    std::vector<uint32_t> order;
    // GetNextRequestedCnfgFile does not clear the flag it finds, so the loop has to; otherwise it
    // would return the same file for ever.
    for (uint32_t f; (f = GetNextRequestedCnfgFile()) != CNFG_FILE_NONE;) {
        order.push_back(f);
        *GetAutoCnfgFileFlag(&autoCnfgUpdateInfo, f) = 0;
    }
    // The scan is not in numeric order: 18 comes before 12, 21 follows 17, and 22 sits between 19
    // and 20.
    const std::vector<uint32_t> expected = { 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 12,
                                             13, 14, 15, 16, 17, 21, 19, 22, 20, 23, 24, 26 };
    EXPECT_EQ(order, expected);
}

TEST_F(AutoCnfgFsmTest, StartIsRefusedWithEmptyTextsOrWhenNotIdle)
{
    struct Case {
        const char *name;
        void (*spoil)(AutoCnfg_t &);
    } cases[] = {
        { "type", [](AutoCnfg_t &r) { r.type[0] = 0; } },
        { "sysVer", [](AutoCnfg_t &r) { r.sysVer[0] = 0; } },
        { "mac", [](AutoCnfg_t &r) { r.mac[0] = 0; } },
        { "langVer", [](AutoCnfg_t &r) { r.langVer[0] = 0; } },
        { "serMac", [](AutoCnfg_t &r) { r.serMac[0] = 0; } },
    };
    for (const Case &c : cases) {
        // A fresh valid request for each case, so exactly one text is empty and each check is
        // tested by itself.
        AutoCnfg_t req = actest::StartRequest();
        c.spoil(req);
        EXPECT_EQ(StartAutoCnfg(&req), 0) << c.name;
        EXPECT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_IDLE);
    }
    EXPECT_NE(Log().find("ACFsmErr: Cannot start AutoCnfg, Invalid Parameters"), std::string::npos);
    // A refused start must not send anything to the GUI.
    EXPECT_TRUE(ui.Take().empty());

    AutoCnfg_t req = actest::StartRequest();
    ASSERT_EQ(StartAutoCnfg(&req), 1);
    EXPECT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_MSTR_RESP_WAIT);
    // The system password is the prefix followed by the MAC address of the request, so it differs
    // from phone to phone.
    EXPECT_EQ(std::string(GetSystemPassword()), std::string(GetAutoCnfgPasswordPrefix()) + "0011223344ab");
    // The server text joins address and port, while serverAddr keeps the address alone.
    EXPECT_STREQ(autoCnfg.server, "10.1.2.3:8080");
    EXPECT_STREQ(autoCnfg.serverAddr, "10.1.2.3");
    EXPECT_EQ(autoCnfg.serverType, AUTO_CNFG_SERVER_CONFIGURED);
    EXPECT_STREQ(autoCnfgUpdateInfo.serverMac, "0");

    auto calls = ui.Take();
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0].size(), 2u) << "server text and server type in one message";
    EXPECT_EQ(calls[0][0].ie, 38);
    EXPECT_EQ(calls[0][0].subIe, 10);
    // Kind 3 and the 41-byte server text; kind 4 and the type, as long, zero-filled.
    std::vector<uint8_t> server(42, 0), type(42, 0);
    server[0] = 3;
    memcpy(&server[1], "10.1.2.3:8080", 13);
    type[0] = 4;
    type[1] = AUTO_CNFG_SERVER_CONFIGURED;
    EXPECT_EQ(calls[0][0].data, server);
    EXPECT_EQ(calls[0][1].ie, 38);
    EXPECT_EQ(calls[0][1].subIe, 10);
    EXPECT_EQ(calls[0][1].data, type);
    // Although both calls are searched, only the second contributes: the items of the first carry
    // IE 38 and are skipped.
    EXPECT_EQ(actest::StatusCodes(calls), std::vector<uint32_t>{ 3 });

    // The request is valid again, so only the state can be the reason for the refusal.
    req = actest::StartRequest();
    EXPECT_EQ(StartAutoCnfg(&req), 0);
    EXPECT_NE(Log().find("ACFsmErr: Cannot start AutoCnfg, Not Idle"), std::string::npos);
    AbortAutoCnfg();
    EXPECT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_IDLE);
    // The abort also raises the flag in the daemon's parameters, besides returning the machine to
    // Idle.
    EXPECT_EQ(AutoCnfgFlagGet(&autoCnfgDaemonPara.abortFlag), 1);
}

// With no file requested, entering a wait state does not skip it; the next ProcAutoCnfgFsm pass
// moves on by one state. The 16 expected states therefore take 15 passes, and the limit of 40 ends
// the loop if the chain never reaches Idle.
TEST_F(AutoCnfgFsmTest, SkippedFilesWalkTheChainOnePassEachWithoutMessages)
{
    ChangeAutoCnfgState(AUTO_CNFG_LANG_FILE_WAIT);
    std::vector<uint32_t> chain = { GetAutoCnfgState() };
    for (int pass = 0; pass < 40 && GetAutoCnfgState() != AUTO_CNFG_IDLE; pass++) {
        ProcAutoCnfgFsm();
        chain.push_back(GetAutoCnfgState());
    }
    // The chain does not follow the state numbers: 30 and 31 come after 6, and 28, 29 and 27 after
    // 10.
    const std::vector<uint32_t> expected = { 4, 5, 6, 30, 31, 7, 8, 9, 10, 28, 29, 27, 11, 12, 13, 0 };
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(autoCnfg.provisioned, 1) << "reaching the feature file completes the run";
    EXPECT_TRUE(actest::StatusCodes(ui.Take()).empty());
    EXPECT_NE(Log().find("ACFsmInfo: AutoConfig Completed Successfully"), std::string::npos);
    EXPECT_NE(Log().find("ACFsmInfo: [AutoCnfg TrunkNameCnfg File Wait -> AutoCnfg SipCnfg File Wait]"),
              std::string::npos);
}

TEST_F(AutoCnfgFsmTest, IdleQueuesOneRequestedFilePerEntry)
{
    // Idle takes events from the ring only when the run is marked as completed.
    autoCnfg.provisioned = 1;
    SetFileRequestFlag(CNFG_FILE_DND);
    SetFileRequestFlag(CNFG_FILE_ALARM);
    actest::links.phoneState = 8;
    // Changing to Idle while already in Idle still runs the entry work, which picks the next
    // requested file and posts its event. The alarm file is scanned before the DND file, although
    // it was requested second.
    ChangeAutoCnfgState(AUTO_CNFG_IDLE);
    EXPECT_EQ(autoCnfgUpdateInfo.alarmFile, 1) << "a refused post leaves the flag for the next entry";

    actest::links.phoneState = 13;
    ChangeAutoCnfgState(AUTO_CNFG_IDLE);
    EXPECT_EQ(autoCnfgUpdateInfo.alarmFile, 0);
    EXPECT_EQ(autoCnfgUpdateInfo.dndFile, 1) << "only one file per Idle entry";
    // Entering Idle only queued the event; this pass takes it from the ring and starts the
    // download.
    ProcAutoCnfgFsm();
    EXPECT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_ALARM_FILE_WAIT);
    EXPECT_NE(Log().find("ACFsmInfo: Sending Alarm File GET Req"), std::string::npos);
    EXPECT_NE(std::string(autoCnfgDaemonPara.url).find("AlarmCnfg.xml"), std::string::npos);
    EXPECT_TRUE(actest::StatusCodes(ui.Take()).empty()) << "no status messages while provisioned";
}

TEST_F(AutoCnfgFsmTest, IdleIgnoresUnknownEventsAndFiles)
{
    AutoCnfgEv_t other;
    memset(&other, 0, sizeof other);
    other.type = 7;
    // The ring accepts events whatever their type or file number; it is the Idle service that
    // drops them.
    AutoCnfgEv_t events[] = { FileEv(25), FileEv(1), FileEv(27), other };
    autoCnfg.provisioned = 0;
    AutoCnfgEv_t ev = FileEv(CNFG_FILE_DND);
    ASSERT_EQ(PostEvAutoCnfg(&ev), 1);
    ProcAutoCnfgFsm();
    EXPECT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_IDLE) << "the ring waits until the run completed";

    autoCnfg.provisioned = 1;
    // Removes the DND event still waiting in the ring, which would otherwise be served first and
    // start a download.
    ClearAutoCnfgEvQ();
    for (AutoCnfgEv_t &e : events) {
        ASSERT_EQ(PostEvAutoCnfg(&e), 1);
        ProcAutoCnfgFsm();
        EXPECT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_IDLE);
        EXPECT_EQ(autoCnfgPrevState, (uint32_t)AUTO_CNFG_IDLE) << "Idle re-entered";
    }
}

TEST_F(AutoCnfgFsmTest, InvalidStatesAreLoggedOnly)
{
    // A change to an invalid state is refused and leaves the current one alone.
    ChangeAutoCnfgState(33);
    EXPECT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_IDLE);
    // Set directly, because ChangeAutoCnfgState would refuse it. The pass must log the state and
    // leave it as it is.
    autoCnfgState = 40;
    ProcAutoCnfgFsm();
    EXPECT_EQ(GetAutoCnfgState(), 40u);
    EXPECT_NE(Log().find("ACFsmErr: Invalid AutoConfig State 33"), std::string::npos);
    EXPECT_NE(Log().find("ACFsmErr: Invalid AutoConfig State 40"), std::string::npos);
    autoCnfgState = AUTO_CNFG_IDLE;
}

TEST_F(AutoCnfgFsmTest, ChangeTooBigToPostIsRefusedWithoutARequest)
{
    autoCnfg.provisioned = 1;
    // One byte above the limit, the smallest size that must be refused.
    root.writeFile(AUTO_CNFG_POST_XML_FILE, std::string(AUTO_CNFG_POST_MAX + 1, 'x'));
    // Selects the IE under which the error is reported to the GUI, checked below. SetUp does not
    // reset it, so a test that relies on it has to set it itself.
    postIeCnfg = 16;
    const uint32_t seq = autoCnfgDaemonPara.reqSeq;
    ChangeAutoCnfgState(AUTO_CNFG_MENU_CNFG_FILE_WAIT);
    EXPECT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_IDLE);
    EXPECT_EQ(autoCnfgDaemonPara.reqSeq, seq) << "nothing raised";
    auto calls = ui.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][0].ie, 16);
    EXPECT_EQ(calls[0][0].subIe, 5);
}

TEST_F(AutoCnfgFsmTest, RetryWaitWithoutAFreeTimerStaysUntilAborted)
{
    // Takes timers until StartTimer fails, so none is free when the retry wait begins. The ids are
    // kept because the timer table is shared and they have to be given back.
    std::vector<uint32_t> taken;
    TimerConf_t conf{ 1000, 0, TIMER_ONE_SHOT, nullptr };
    for (uint32_t id; StartTimer(conf, &id);)
        taken.push_back(id);
    ChangeAutoCnfgState(AUTO_CNFG_SIP_CNFG_FILE_WAIT);
    ChangeAutoCnfgState(AUTO_CNFG_RETRY_WAIT);
    EXPECT_EQ(autoCnfgRetryWaitTmrId, (uint32_t)TIMER_INDEX_NONE);
    EXPECT_NE(Log().find("ACFsmErr: Failed to start AutoCnfgRetryWaitTmr"), std::string::npos);
    // With no timer behind it, nothing ends the wait, so the state must be the same after 400
    // steps.
    for (int i = 0; i < 400; i++)
        StepSysTimerTable();
    for (uint32_t id : taken)
        StopTimer(id);
    EXPECT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_RETRY_WAIT);
    EXPECT_EQ(actest::StatusCodes(ui.Take()), (std::vector<uint32_t>{ 43 })) << "sent at once even with no timer";
    AbortAutoCnfg();
}

// A retry of an aborted run must not fire into what the machine does later:
// here a provisioned download served after the abort.
TEST_F(AutoCnfgFsmTest, AbortStopsThePendingRetry)
{
    // Needed for the second half: after the abort the ring is served only in a provisioned
    // machine.
    autoCnfg.provisioned = 1;
    ChangeAutoCnfgState(AUTO_CNFG_SIP_CNFG_FILE_WAIT);
    ChangeAutoCnfgState(AUTO_CNFG_RETRY_WAIT);
    // Makes sure a timer really was pending; without this the check after the abort could pass
    // with nothing to stop.
    ASSERT_NE(autoCnfgRetryWaitTmrId, (uint32_t)TIMER_INDEX_NONE);
    AbortAutoCnfg();
    EXPECT_EQ(autoCnfgRetryWaitTmrId, (uint32_t)TIMER_INDEX_NONE);

    AutoCnfgEv_t ev = FileEv(CNFG_FILE_DND);
    ASSERT_EQ(PostEvAutoCnfg(&ev), 1);
    ProcAutoCnfgFsm();
    ASSERT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_DND_CNFG_FILE_WAIT);
    // Steps the timers far enough for a surviving retry to show itself by moving the machine out
    // of the DND wait.
    for (int i = 0; i < 400; i++)
        StepSysTimerTable();
    EXPECT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_DND_CNFG_FILE_WAIT) << "the download is still awaited";
    AbortAutoCnfg();
}

// The same error code 8 is passed both times. Under IE 30 it arrives as four data bytes, lowest
// byte first; under IE 11 the item has no data at all.
TEST_F(AutoCnfgFsmTest, LocalErrorCarriesTheChildIeOnlyForTheGeneralRecord)
{
    SendAutoCnfgLocalErrToUI(30, 8);
    SendAutoCnfgLocalErrToUI(11, 8);
    auto calls = ui.Take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0][0].msgType, 0);
    EXPECT_EQ(calls[0][0].ie, 30);
    EXPECT_EQ(calls[0][0].subIe, 5);
    EXPECT_EQ(calls[0][0].data, (std::vector<uint8_t>{ 8, 0, 0, 0 }));
    EXPECT_EQ(calls[1][0].ie, 11);
    EXPECT_EQ(calls[1][0].subIe, 5);
    EXPECT_TRUE(calls[1][0].data.empty());
}

// Which directory files a global contact download writes: parts 2 and 3
// only when the first file has them, always (empty when absent) for the
// third file. An untouched file keeps its old first entry.
TEST_F(AutoCnfgFsmTest, GlobalContactFilesWriteTheirDirectoryParts)
{
    const std::string kPart1 = "<PART_1><ID id=\"0\"><NAME>First</NAME><NUMBER>1</NUMBER></ID></PART_1>";
    const std::string kPart2 = "<PART_2><ID id=\"0\"><NAME>Second</NAME><NUMBER>2</NUMBER></ID></PART_2>";
    const std::string kPart3 = "<PART_3><ID id=\"0\"><NAME>Third</NAME><NUMBER>3</NUMBER></ID></PART_3>";
    // Each case gives the state that stands for the received file, the parts in it, and the first
    // names then expected in the second and third directory files. "Old" means the file was left
    // alone, an empty name that it was overwritten with blank entries.
    struct Case {
        const char *name;
        uint32_t state;
        std::string parts;
        const char *part1File;
        size_t part1Entries;
        const char *part2Name; /* first entry of globalContact2.cnfg afterwards */
        const char *part3Name;
    } cases[] = {
        { "file 1 alone", AUTO_CNFG_GLOBAL_CONTACT_FILE_WAIT, kPart1, GLOBAL_CONTACT1_CNFG_FILE,
          GLOBAL_CONTACT1_CNFG_MAX, "Old", "Old" },
        { "file 1 with part 2", AUTO_CNFG_GLOBAL_CONTACT_FILE_WAIT, kPart1 + kPart2, GLOBAL_CONTACT1_CNFG_FILE,
          GLOBAL_CONTACT1_CNFG_MAX, "Second", "Old" },
        { "file 2 ignores parts 2 and 3", AUTO_CNFG_GLOBAL_CONTACT2_FILE_WAIT, kPart1 + kPart2 + kPart3,
          GLOBAL_CONTACT1_2_CNFG_FILE, GLOBAL_CONTACT1_2_CNFG_MAX, "Old", "Old" },
        { "file 3 alone empties parts 2 and 3", AUTO_CNFG_GLOBAL_CONTACT3_FILE_WAIT, kPart1,
          GLOBAL_CONTACT1_3_CNFG_FILE, GLOBAL_CONTACT1_3_CNFG_MAX, "", "" },
        { "file 3 with part 3", AUTO_CNFG_GLOBAL_CONTACT3_FILE_WAIT, kPart1 + kPart3, GLOBAL_CONTACT1_3_CNFG_FILE,
          GLOBAL_CONTACT1_3_CNFG_MAX, "", "Third" },
    };
    const std::string dir = CNFG_DIR;
    // Converting through c_str stops at the first zero byte, which gives the name at the start of
    // the first entry. A missing or empty file gives "(none)", so it cannot be mistaken for a
    // blank entry.
    auto firstName = [&](const char *file) {
        std::string image = root.readFile(dir + file);
        return image.empty() ? std::string("(none)") : std::string(image.c_str());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both old files are written again for each case, because an earlier case may have
        // replaced them.
        GlobalContactCnfg_t old[GLOBAL_CONTACT2_CNFG_MAX];
        memset(old, 0, sizeof old);
        strcpy(old[0].name, "Old");
        // The directory file is the plain memory image of the entry array, so the test can build
        // it by copying the bytes.
        const std::string oldImage((const char *)old, sizeof old);
        root.writeFile(dir + GLOBAL_CONTACT2_CNFG_FILE, oldImage);
        root.writeFile(dir + GLOBAL_CONTACT3_CNFG_FILE, oldImage);
        root.writeFile(AUTO_CNFG_OUTPUT_FILE, "<?xml version='1.0' ?>\n<GLOBAL_CONTACT_CNFG>" + c.parts +
                                                  "</GLOBAL_CONTACT_CNFG>\n");
        ASSERT_EQ(ProcAutoCnfgRcvdFile(c.state, 0), AC_FILE_DONE);
        // The file has its full number of entries even though only one contact was received.
        EXPECT_EQ(root.readFile(dir + c.part1File).size(), c.part1Entries * sizeof(GlobalContactCnfg_t));
        EXPECT_EQ(firstName(c.part1File), "First");
        EXPECT_EQ(firstName(GLOBAL_CONTACT2_CNFG_FILE), c.part2Name);
        EXPECT_EQ(firstName(GLOBAL_CONTACT3_CNFG_FILE), c.part3Name);
        // The size must be the same whether the file was left alone, blanked or rewritten.
        EXPECT_EQ(root.readFile(dir + GLOBAL_CONTACT2_CNFG_FILE).size(), oldImage.size());
        EXPECT_EQ(root.readFile(dir + GLOBAL_CONTACT3_CNFG_FILE).size(), oldImage.size());
    }
}

}  // namespace
