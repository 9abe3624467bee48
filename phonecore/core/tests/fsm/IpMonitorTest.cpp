// IP-conflict monitor: the probe before provisioning (stand-in arping), the
// watcher's report while running (stand-in ipwatchd and SIGIO), and the
// bounded parsers of both.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "FsmFakes.h"
#include "core/IpMonitor.h"
#include "core/Led.h"
#include "core/PhoneFsm.h"

namespace {

// Seventeen characters plus the terminator fill exactly the 18 data bytes that ConflictMac expects
// of a report.
const char kOtherMac[] = "02:00:5e:10:00:01";

// Compares whole call lines, arguments included, and ignores their order; a probe on ra0 never
// passes for one on esw0.
bool Has(const std::vector<std::string> &v, const std::string &s)
{
    for (const auto &x : v)
        if (x == s)
            return true;
    return false;
}

// Polls cond every 10 ms for at most 5 s (the stand-in tools run apart).
template <class F> bool WaitFor(F cond)
{
    // The steady clock keeps the 5 s limit unaffected by changes of the wall clock. The condition
    // is tested before the limit, so one that already holds returns without sleeping.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string ConflictMac(const std::vector<UiCall> &sent)
{
    const UiItem *item = FindItem(sent, MSG_TYPE_SYSINFO, IE_SYSINFO_IP_CONFLICT);
    if (!item)
        return "<none>";
    EXPECT_EQ(item->data.size(), 18u);
    return std::string((const char *)item->data.data());
}

}  // namespace

TEST_F(FsmTest, TakenAddressIsProbedEvery4sUntilFree)
{
    // Once the address is free the machine goes on to provisioning, and without a server address
    // that ends in Error.
    snprintf(nwCnfg.httpSecServerAddr, sizeof nwCnfg.httpSecServerAddr, "127.0.0.1");
    root.writeFile("/.standin/arping-taken", std::string("127.0.0.1 ") + kOtherMac + "\n");
    ProcPhStateChange(PH_STATE_IP_CONFLICT);
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_IP_CONFLICT);
    EXPECT_EQ(ConflictMac(Sent()), kOtherMac);
    EXPECT_TRUE(Has(root.toolCalls(), "arping -c 1 -D 127.0.0.1 -I esw0"));

    // No new probe until the 4 s re-check timer.
    Pass(5);
    // 39 steps are 3.9 s, just short of the re-check; the single step further down makes it 4.0 s
    // and the next pass probes again.
    Step(39);
    Pass();
    EXPECT_EQ(root.toolCalls().size(), 1u);
    Step(1);
    Pass();
    EXPECT_EQ(root.toolCalls().size(), 2u);
    EXPECT_EQ(ConflictMac(Sent()), kOtherMac);

    // Free again: provisioning and the watcher start.
    root.writeFile("/.standin/arping-taken", "");
    // A whole period has to run again: the emptied file is noticed by the next probe, not when it
    // is written.
    Step(40);
    Pass();
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_AUTO_CNFG);
    EXPECT_TRUE(IsIpMonitorRunning());
    // The watcher tool runs apart from the test, so its call may be recorded some time after the
    // state has changed.
    EXPECT_TRUE(WaitFor([&] { return Has(root.toolCalls(), "ipwatchd -c /kolven/appl/script/ipwatchd.conf"); }));
    // 8 s are two full re-check periods; a timer still running could start provisioning a second
    // time.
    Step(80);
    EXPECT_EQ(fsmFakes.startRequests.size(), 1u) << "the re-check timer was stopped";
}

TEST_F(FsmTest, WiFiPhoneProbesOnRa0)
{
    // The interface follows the Wi-Fi settings: the same probe that uses esw0 on a wired phone
    // must name ra0 here.
    wifiPortCnfg.wifiEnableFlag = 1;
    wifiPortInfo.adapterPresent = 1;
    wifiPortInfo.connected = 1;
    ProcPhStateChange(PH_STATE_IP_CONFLICT);
    Pass();
    EXPECT_TRUE(Has(root.toolCalls(), "arping -c 1 -D 127.0.0.1 -I ra0"));
}

TEST_F(FsmTest, WatcherReportWhileRunningStopsEverythingThenReports)
{
    // Installed before the watcher starts, since an unhandled SIGIO ends the process by default.
    signal(SIGIO, IpConflictEventHandler);
    StartIpMonitor();
    ASSERT_TRUE(IsIpMonitorRunning());
    Put(PH_STATE_RUNNING);
    fsmFakes.trunkActive = 1;
    // Put skips the entry actions, so the LED is lit by hand to give the later check for OFF
    // something to detect.
    ledInfo[0].cadence = LED_CADENCE_STEADY;
    // The report comes while the watcher runs, not before it started.
    ASSERT_TRUE(WaitFor([&] { return Has(root.toolCalls(), "ipwatchd -c /kolven/appl/script/ipwatchd.conf"); }));
    root.writeFile("/.standin/ipwatchd-conflict", std::string("IP=127.0.0.1\nMAC=") + kOtherMac + "\n");
    // Each poll runs one pass, and polling ends with the pass that changes the state. No further
    // pass has run by then, so the cleared check flag can still be seen below.
    ASSERT_TRUE(WaitFor([this] {
        Pass();
        return GetPhoneState() == PH_STATE_IP_CONFLICT;
    }));
    ASSERT_EQ(GetPhoneState(), (uint32_t)PH_STATE_IP_CONFLICT);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{ "SoftDisConnectCall", "Unregister" }));
    EXPECT_EQ(ledInfo[0].cadence, LED_CADENCE_OFF) << "LEDs off before the report";
    EXPECT_EQ(ConflictMac(Sent()), kOtherMac);
    EXPECT_FALSE(IsIpMonitorRunning());
    // The report clears the check flag: the probe runs on the next pass.
    EXPECT_EQ(phoneInfo[PH_INFO_IP_CHECK_DONE], 0);
    Pass();
    EXPECT_TRUE(Has(root.toolCalls(), "arping -c 1 -D 127.0.0.1 -I esw0"));
    signal(SIGIO, SIG_DFL);
}

TEST_F(FsmTest, ReportWithoutKeyValueLinesGivesAnEmptyMac)
{
    // Neither line has the form key=value. The conflict must still be reported and the state
    // changed, only with an empty MAC.
    root.writeFile(IP_MONITOR_REPORT, "conflict detected\nMAC\n");
    Put(PH_STATE_AUTO_CNFG);
    ProcIpMonitorSignal();
    EXPECT_EQ(ConflictMac(Sent()), "");
    // In provisioning there is no call or registration to drop, so the abort is the sole call,
    // unlike in Running above.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{ "AbortAutoCnfg" }));
    EXPECT_EQ(GetPhoneState(), (uint32_t)PH_STATE_IP_CONFLICT);
}

TEST(IpMonitorParse, ReportAndProbeLinesAreReadBounded)
{
    struct Case {
        const char *name;
        bool report;  // watcher report, else probe output
        std::string text;
        const char *mac;
    };
    const std::string longLine(5000, 'A');
    // Keys match exactly and by case, so MACX and mac give nothing. Only the first five lines
    // count: a to e use them up and the MAC on the sixth is ignored. Longer values are cut to 17
    // characters, leaving room for the terminator.
    const Case cases[] = {
        { "report MAC", true, "IP=1.2.3.4\nMAC=aa:bb:cc:dd:ee:ff\n", "aa:bb:cc:dd:ee:ff" },
        { "report value cut to 17", true, "MAC=aa:bb:cc:dd:ee:ff:00:11\n", "aa:bb:cc:dd:ee:ff" },
        { "report long line", true, "MAC=" + longLine + "\n", "AAAAAAAAAAAAAAAAA" },
        { "report key other than MAC", true, "MACX=11\nmac=22\n", "" },
        { "report empty value", true, "MAC=\n", "" },
        { "report after 5 lines", true, "a\nb\nc\nd\ne\nMAC=11:22\n", "" },
        { "probe reply", false,
          "ARPING 1.2.3.4 from 0.0.0.0 esw0\nUnicast reply from 1.2.3.4 [00:11:22:33:44:55]  0.6ms\n",
          "00:11:22:33:44:55" },
        { "probe without from", false, "Unicast reply to 1.2.3.4 [00:11:22:33:44:55]\n", "" },
        { "probe without bracket", false, "ARPING 1.2.3.4 from 0.0.0.0 esw0\nReceived 0 response(s)\n", "" },
        { "probe long bracket", false, "reply from [" + longLine + "]\n", "AAAAAAAAAAAAAAAAA" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Zeroed for each case, so an expected "" also holds for a parser that finds nothing and
        // leaves the buffer alone.
        char mac[IP_CONFLICT_MAC_LEN] = {};
        if (c.report)
            ParseIpMonitorReport(c.text.data(), c.text.size(), mac);
        else
            ParseArpingReply(c.text.data(), c.text.size(), mac);
        EXPECT_STREQ(mac, c.mac);
    }
}
