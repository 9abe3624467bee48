// The PBX stand-in's alarm and reminder calls on the whole phone: an alarm
// and a reminder set on the phone's own window ring it at their minute (the
// stand-in's clock stepped by the test), though its ringer is switched off,
// and the call screen tells which is which; the PBX gives up on the one not
// answered and hangs up the answered one; neither rings again, and both
// leave the phone's lists. An alarm that meets a call rings once the call
// ended, and the next one at its own minute; a declined one is done with;
// one set before the stand-in's disk filled rings once there is room; a
// daily one rings on two days; a caller's own alarm text rings as an
// ordinary call, silent with the ringer off.
#include <sys/mount.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <regex>

#include "StandInCall.h"

namespace e2e {
namespace {

const char kCfg[] = "/kolven/config/BoundSipPhone/";
// How long the stand-in lets an alarm call ring, and lasts it answered.
const int kRingSeconds = 15, kTalkSeconds = 3;
// The red button (Reject) on the facility bar of a ringing call.
const int kRejectX = 240, kRejectY = 246;

// A minute of the stand-in's clock, "YYYY-MM-DD HH:MM" (UTC), moved by
// minutes.
std::string Minute(int year, int month, int day, int hour, int minute, int moved = 0)
{
    struct tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute + moved;
    const time_t t = timegm(&tm);
    gmtime_r(&t, &tm);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
    return text;
}

int Field(const std::string &posted, const std::string &tag)
{
    std::smatch m;
    return std::regex_search(posted, m, std::regex("<" + tag + ">([0-9]+)</" + tag + ">")) ? std::stoi(m[1]) : -1;
}

// A caller through kamailio whose INVITE carries the PBX's alarm text
// beside its SDP; it cancels the call after 6 s of ringing.
const char kCallerAlarmText[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<scenario name="a caller's own alarm text">
  <send retrans="500">
    <![CDATA[
      INVITE sip:[service]@[remote_ip]:[remote_port] SIP/2.0
      Via: SIP/2.0/[transport] [local_ip]:[local_port];branch=[branch]
      From: "Mallory" <sip:9999@[local_ip]:[local_port]>;tag=[pid]SIPpTag00[call_number]
      To: <sip:[service]@[remote_ip]:[remote_port]>
      Call-ID: [call_id]
      CSeq: 1 INVITE
      Contact: <sip:9999@[local_ip]:[local_port];transport=[transport]>
      Max-Forwards: 70
      Content-Type: multipart/mixed;boundary=b1
      Content-Length: [len]

      --b1
      Content-Type: application/sdp

      v=0
      o=- 1 1 IN IP4 [local_ip]
      s=-
      c=IN IP4 [local_ip]
      t=0 0
      m=audio [media_port] RTP/AVP 0
      a=rtpmap:0 PCMU/8000

      --b1
      Content-Type: text/plain
      Content-Disposition: signal;handling=optional

      [MSG_CALL][LF][CALL_ID]55[LF][CALL_STATE][STATE_RINGING][LF][ANSWER_MODE][ANSWER_RING][LF][RING_CADENCE][CADENCE_ALARM][LF][CALL_TYPE][CALL_TYPE_ALARM][LF][CALLING_NAME][ALARM_NAME] 07:30[LF]
      --b1--
    ]]>
  </send>
  <recv response="100" optional="true"/>
  <recv response="180"/>
  <pause milliseconds="6000"/>
  <send>
    <![CDATA[
      CANCEL sip:[service]@[remote_ip]:[remote_port] SIP/2.0
      [last_Via:]
      From: "Mallory" <sip:9999@[local_ip]:[local_port]>;tag=[pid]SIPpTag00[call_number]
      To: <sip:[service]@[remote_ip]:[remote_port]>
      Call-ID: [call_id]
      CSeq: 1 CANCEL
      Max-Forwards: 70
      Content-Length: 0

    ]]>
  </send>
  <recv response="200" optional="true" next="cancelled"/>
  <recv response="487">
    <action>
      <ereg regexp=".*" search_in="hdr" header="To:" assign_to="to"/>
    </action>
  </recv>
  <recv response="200" next="ack"/>
  <label id="cancelled"/>
  <recv response="487">
    <action>
      <ereg regexp=".*" search_in="hdr" header="To:" assign_to="to"/>
    </action>
  </recv>
  <label id="ack"/>
  <send>
    <![CDATA[
      ACK sip:[service]@[remote_ip]:[remote_port] SIP/2.0
      [last_Via:]
      From: "Mallory" <sip:9999@[local_ip]:[local_port]>;tag=[pid]SIPpTag00[call_number]
      To:[$to]
      Call-ID: [call_id]
      CSeq: 1 ACK
      Max-Forwards: 70
      Content-Length: 0

    ]]>
  </send>
  <Reference variables="to"/>
</scenario>
)";

// The same text as a caller's whole body, with no SDP: refused (its final
// answer and the ACK).
const char kCallerTextAlone[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<scenario name="a caller's alarm text alone">
  <send retrans="500">
    <![CDATA[
      INVITE sip:[service]@[remote_ip]:[remote_port] SIP/2.0
      Via: SIP/2.0/[transport] [local_ip]:[local_port];branch=[branch]
      From: "Mallory" <sip:9999@[local_ip]:[local_port]>;tag=[pid]SIPpTag00[call_number]
      To: <sip:[service]@[remote_ip]:[remote_port]>
      Call-ID: [call_id]
      CSeq: 1 INVITE
      Contact: <sip:9999@[local_ip]:[local_port];transport=[transport]>
      Max-Forwards: 70
      Content-Type: text/plain
      Content-Length: [len]

      [MSG_CALL][LF][CALL_ID]56[LF][CALL_STATE][STATE_RINGING][LF][ANSWER_MODE][ANSWER_RING][LF][RING_CADENCE][CADENCE_ALARM][LF][CALL_TYPE][CALL_TYPE_ALARM][LF][CALLING_NAME][ALARM_NAME] 07:30[LF]
    ]]>
  </send>
  <recv response="100" optional="true"/>
  <recv response="415">
    <action>
      <log message="refused 415"/>
    </action>
  </recv>
  <send>
    <![CDATA[
      ACK sip:[service]@[remote_ip]:[remote_port] SIP/2.0
      [last_Via:]
      From: "Mallory" <sip:9999@[local_ip]:[local_port]>;tag=[pid]SIPpTag00[call_number]
      [last_To:]
      Call-ID: [call_id]
      CSeq: 1 ACK
      Max-Forwards: 70
      Content-Length: 0

    ]]>
  </send>
</scenario>
)";

// The first entry of a list file of the phone (alarm.cnfg, reminder.cnfg):
// its category, 3 when the list is empty.
uint32_t FirstCategory(const std::string &table)
{
    if (table.size() < 12)
        return 0;
    return uint32_t((unsigned char)table[8]) | uint32_t((unsigned char)table[9]) << 8 |
           uint32_t((unsigned char)table[10]) << 16 | uint32_t((unsigned char)table[11]) << 24;
}

class AlarmCall : public StandInCallTest {
protected:
    // The ringer switched off (ringer mode 2: an ordinary call rings
    // silently), as the ringer settings keep it.
    void PrepareRoot() override
    {
        StandInCallTest::PrepareRoot();
        std::string rec(49, '\0');
        rec[0] = 2;
        const uint32_t tunes[] = { 0, 1, 2, 3, 4, 5, 0 };
        for (int i = 0; i < 7; i++)
            rec[1 + 4 * i] = char(tunes[i]);
        rec[1 + 28] = 1;   // notification tune played
        rec[1 + 36] = 3;   // ringer volume
        rec[1 + 37] = 3;   // notification volume
        rec[1 + 40] = 2;   // ringer mode: no ring
        rec[1 + 44] = 10;  // ring delay
        root_.writeFile(std::string(kCfg) + "ringer.cnfg", rec);
    }
    void PbxOptions(peers::Pbx::Options &o) override
    {
        o.clock = root_.path("/pbx-clock");
        o.alarmRing = kRingSeconds;
        o.alarmTalk = kTalkSeconds;
    }
    size_t Rings() const { return Count(Log(), "to [CALLFSM_STATE_RINGING]"); }
    // A caller through kamailio playing the scenario (its errors in
    // name.err), the stand-in's texts by name.
    pid_t Caller(const char *scenario, const std::string &name)
    {
        root_.writeFile("/" + name + ".xml", scenario);
        std::vector<std::string> args = { "/usr/bin/sipp", "-sf", root_.path("/" + name + ".xml"), "-i", "127.0.0.1",
                                          "-p", std::to_string(peers::FreeUdpTcpPort()), "-mp",
                                          std::to_string(peers::FreeUdpPortRun(4)), "-m", "1", "-nostdin",
                                          "-trace_err", "-error_file", root_.path("/" + name + ".err"), "-s", "201" };
        const std::vector<std::string> texts = peers::PbxSippKeys();
        args.insert(args.end(), texts.begin(), texts.end());
        args.push_back("127.0.0.1:" + std::to_string(pbx_->sipPort()));
        return Start(args, name);
    }
    // Rings of the PBX's alarm or reminder calls (their cadence).
    size_t AlarmRings() const
    {
        return Count(Log(), peers::PbxText({ "RING_CADENCE", "CADENCE_ALARM", "LF" }));
    }
    // The phone's list (alarm.cnfg, reminder.cnfg) holds no entry.
    bool PhoneListEmpty(const char *file)
    {
        return WaitFor([&] { return FirstCategory(root_.readFile(std::string(kCfg) + file)) == 3; }, 20);
    }
    // The minute (UTC) of the alarm a posted request sets on the day of
    // the phone's date (year, month, day), moved by days.
    static std::string AlarmMinute(const std::string &posted, int year, int month, int day, int days = 0)
    {
        return Minute(year, month, day + days, Field(posted, "HOUR"), Field(posted, "MINUTE"));
    }
    size_t Idles() const { return Count(Log(), "to [CALLFSM_STATE_IDLE]"); }
    // The PBX's alarm list: once-only alarms at these minutes past 7,
    // put in place whole.
    void SetPbxAlarms(std::initializer_list<int> minutes)
    {
        std::string xml = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<ALARM_CNFG>\n";
        for (int minute : minutes)
            xml += "<ID><TIME><HOUR>7</HOUR><MINUTE>" + std::to_string(minute) +
                   "</MINUTE></TIME><TYPE>1</TYPE><CATEGORY>2</CATEGORY></ID>\n";
        root_.writeFile("/pbx/www/AlarmCnfg.xml.new", xml + "</ALARM_CNFG>\n");
        std::rename(root_.path("/pbx/www/AlarmCnfg.xml.new").c_str(), root_.path("/pbx/www/AlarmCnfg.xml").c_str());
    }
    // The window's add pane saved with the time (and date) it shows: the
    // posted request of element (ALARM, REMINDER).
    std::string Add(const std::string &element)
    {
        const size_t before = pbx_->Posted(element).size();
        AddAlarm();
        if (!WaitFor([&] { return pbx_->Posted(element).size() > before; }))
            return std::string();
        return pbx_->Posted(element).back();
    }
    // The call rings the phone with the stand-in's text of its kind, and
    // the loudspeaker plays its ring though the ringer is off: the screen
    // kept as shot.
    void RingsAs(size_t rings, const char *type, const std::string &name, const std::string &shot)
    {
        ASSERT_TRUE(WaitFor([&] { return Rings() > rings; }, 20)) << pbx_->AlarmCalls() << Log();
        EXPECT_TRUE(Has(Log(), peers::PbxText({ "RING_CADENCE", "CADENCE_ALARM", "LF", "CALL_TYPE", type, "LF" })))
            << Log();
        EXPECT_TRUE(Has(Log(), peers::PbxText({ "CALLING_NAME" }) + name + "\n")) << name << "\n" << Log();
        const std::string speaker = Audio("speaker.wav");
        const double before = Seconds(speaker);
        EXPECT_TRUE(WaitFor([&] { return Seconds(speaker) > before + 1.5; }, 10)) << "the ring plays";
        EXPECT_TRUE(Screenshot(deskui_, root_, shot));
    }
};

TEST_F(AlarmCall, AlarmAndReminderRingAtTheirMinuteAndShowTheirKind)
{
    // Set on the window: an alarm (once only) and a reminder (today), each
    // at the time the pane shows.
    ASSERT_NO_FATAL_FAILURE(OpenAlarms());
    const std::string alarm = Add("ALARM");
    ASSERT_FALSE(alarm.empty()) << pbx_->Requests() << GuiLog();
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Alarm data with entry [ 0 ]"); })) << GuiLog();
    ASSERT_TRUE(TapFor(34, 215, "AlarmAndReminder::setCurrentTab 1")) << GuiLog();
    const std::string reminder = Add("REMINDER");
    ASSERT_FALSE(reminder.empty()) << pbx_->Requests() << GuiLog();
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Reminder data with entry [ 0 ]"); })) << GuiLog();
    const int day = Field(reminder, "DAY"), month = Field(reminder, "MONTH"), year = Field(reminder, "YEAR");
    const std::string alarmAt = Minute(year, month, day, Field(alarm, "HOUR"), Field(alarm, "MINUTE"));
    const std::string reminderAt = Minute(year, month, day, Field(reminder, "HOUR"), Field(reminder, "MINUTE"));
    const std::string alarmTime = alarmAt.substr(11), reminderTime = reminderAt.substr(11);

    // A minute before: no call.
    int calls = -1;
    ASSERT_TRUE(pbx_->SetClock(Minute(year, month, day, Field(alarm, "HOUR"), Field(alarm, "MINUTE"), -1), &calls));
    EXPECT_EQ(calls, 0) << pbx_->AlarmCalls();
    Pause(1000);
    EXPECT_EQ(Rings(), 0u) << Log();

    // The alarm's minute (the reminder's too, unless the clock moved on
    // between the two): the alarm calls first.
    size_t rings = Rings(), idles = Idles();
    ASSERT_TRUE(pbx_->SetClock(alarmAt, &calls));
    EXPECT_EQ(calls, alarmAt == reminderAt ? 2 : 1) << pbx_->AlarmCalls();
    ASSERT_NO_FATAL_FAILURE(RingsAs(rings, "CALL_TYPE_ALARM", "Alarm " + alarmTime, "e2e_alarm_call"));
    // Not answered: the PBX gives up after its ring time.
    ASSERT_TRUE(WaitFor([&] { return Idles() > idles; }, kRingSeconds + 20)) << Log();
    ASSERT_TRUE(WaitFor([&] { return Has(pbx_->AlarmCalls(), "\"kind\": \"alarm\""); }, 10));
    EXPECT_TRUE(Has(pbx_->AlarmCalls(), "\"time\": \"" + alarmTime + "\", \"end\": \"not answered\""))
        << pbx_->AlarmCalls();

    rings = Rings();
    idles = Idles();
    if (reminderAt != alarmAt) {
        ASSERT_TRUE(pbx_->SetClock(reminderAt, &calls));
        EXPECT_EQ(calls, 1) << pbx_->AlarmCalls();
    }
    ASSERT_NO_FATAL_FAILURE(RingsAs(rings, "CALL_TYPE_REMINDER", "Reminder " + reminderTime, "e2e_reminder_call"));
    // The call-type line says which kind rings.
    EXPECT_GT(Differing(ShotFile("e2e_alarm_call"), ShotFile("e2e_reminder_call"), 0, 50, 480, 24), 50)
        << "the call-type lines of the alarm and the reminder";
    // Answered: the PBX hangs up after its talk time.
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_MATURE]"); })) << Log();
    ASSERT_TRUE(WaitFor([&] { return Idles() > idles; }, kTalkSeconds + 20)) << Log();
    EXPECT_EQ(Board("hook down"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(pbx_->AlarmCalls(), "\"kind\": \"reminder\""); }, 10));
    EXPECT_TRUE(
        Has(pbx_->AlarmCalls(), "\"time\": \"" + reminderTime + "\", \"end\": \"answered, the PBX hung up\""))
        << pbx_->AlarmCalls();

    // Called once: both gone from the PBX's lists and the phone's, and
    // the next day's minute brings no call.
    EXPECT_FALSE(Has(peers::Pbx::Read(root_.root() + "/pbx/www/AlarmCnfg.xml"), "<ID")) << "the once-only alarm";
    EXPECT_FALSE(Has(peers::Pbx::Read(root_.root() + "/pbx/www/ReminderCnfg.xml"), "<ID")) << "the reminder";
    EXPECT_TRUE(PhoneListEmpty("alarm.cnfg")) << pbx_->Requests() << GuiLog();
    EXPECT_TRUE(PhoneListEmpty("reminder.cnfg")) << pbx_->Requests() << GuiLog();
    ASSERT_TRUE(pbx_->SetClock(Minute(year, month, day + 1, Field(alarm, "HOUR"), Field(alarm, "MINUTE")), &calls));
    EXPECT_EQ(calls, 0) << pbx_->AlarmCalls();
}

// An alarm whose minute comes during a call: the phone refuses the PBX's
// call (busy, 487), the entry stays, and the call is placed again once
// the phone is free, within a minute; rung out, it leaves both lists.
TEST_F(AlarmCall, AlarmDuringACallRingsOnceTheCallEnds)
{
    ASSERT_NO_FATAL_FAILURE(OpenAlarms());
    const std::string alarm = Add("ALARM");
    ASSERT_FALSE(alarm.empty()) << pbx_->Requests() << GuiLog();
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Alarm data with entry [ 0 ]"); })) << GuiLog();
    auto peer = StartBaresip(SipUri(), 300);
    ASSERT_TRUE(CallState("1", "STATE_RINGING")) << GuiLog() << peer->out();
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(CallState("1", "STATE_CONNECTED")) << GuiLog() << pbx_->KamailioLog();
    size_t rings = Rings();
    int calls = -1;
    ASSERT_TRUE(pbx_->SetClock(AlarmMinute(alarm, 2027, 3, 1), &calls));
    EXPECT_EQ(calls, 1) << pbx_->AlarmCalls();
    ASSERT_TRUE(WaitFor([&] { return Has(pbx_->AlarmCalls(), "busy (refused with 487); placed again in 30 s"); }, 20))
        << pbx_->AlarmCalls() << Log();
    EXPECT_TRUE(Has(peers::Pbx::Read(root_.root() + "/pbx/www/AlarmCnfg.xml"), "<ID")) << "kept while busy";
    EXPECT_EQ(Rings(), rings) << Log();

    // The call ends: the alarm rings within a minute (the PBX tries every
    // 30 s), and rings out.
    EXPECT_EQ(Board("hook down"), "ok");
    ASSERT_TRUE(BackHome()) << Log() << GuiLog();
    rings = Rings();
    ASSERT_TRUE(WaitFor([&] { return Rings() > rings; }, 60)) << pbx_->AlarmCalls() << Log();
    EXPECT_TRUE(Has(Log(), peers::PbxText({ "CALL_TYPE", "CALL_TYPE_ALARM", "LF" }))) << Log();
    ASSERT_TRUE(WaitFor([&] { return Has(pbx_->AlarmCalls(), "\"end\": \"not answered\""); }, kRingSeconds + 20))
        << pbx_->AlarmCalls();
    EXPECT_FALSE(Has(peers::Pbx::Read(root_.root() + "/pbx/www/AlarmCnfg.xml"), "<ID"));
    EXPECT_TRUE(PhoneListEmpty("alarm.cnfg")) << pbx_->Requests() << GuiLog();
}

// Two once-only alarms a minute apart in the PBX's list, the first refused
// as the phone is in a call (to be placed again 30 s later): the call
// ended, the second rings at its own minute, before the first's next try.
TEST_F(AlarmCall, SecondAlarmRingsAtItsMinuteThoughTheFirstWasRefused)
{
    SetPbxAlarms({ 30, 31 });
    auto peer = StartBaresip(SipUri(), 300);
    ASSERT_TRUE(CallState("1", "STATE_RINGING")) << GuiLog() << peer->out();
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(CallState("1", "STATE_CONNECTED")) << GuiLog() << pbx_->KamailioLog();
    int calls = -1;
    ASSERT_TRUE(pbx_->SetClock("2027-03-01 07:30", &calls));
    EXPECT_EQ(calls, 1) << pbx_->AlarmCalls();
    ASSERT_TRUE(WaitFor([&] { return Has(pbx_->AlarmCalls(), "busy (refused with 487); placed again in 30 s"); }, 20))
        << pbx_->AlarmCalls() << Log();
    EXPECT_EQ(Board("hook down"), "ok");

    const std::string name = peers::PbxText({ "CALLING_NAME" });
    const size_t rings = Rings();
    ASSERT_TRUE(pbx_->SetClock("2027-03-01 07:31", &calls));
    EXPECT_EQ(calls, 1) << pbx_->AlarmCalls();
    // (the first one's next try comes 30 s after its refusal)
    ASSERT_TRUE(WaitFor([&] { return Rings() > rings; }, 15)) << pbx_->AlarmCalls() << Log();
    EXPECT_TRUE(Has(Log(), name + "Alarm 07:31\n")) << Log();
    EXPECT_FALSE(Has(Log(), name + "Alarm 07:30\n")) << Log();
}

// The real time in seconds.
double RealNow()
{
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

void SleepUntil(double when)
{
    const double left = when - RealNow();
    if (left > 0)
        usleep(useconds_t(left * 1e6));
}

// The call-log row of an alarm call that comes as the phone's minute
// begins, before the GUI clock's next tick (the GUI held meanwhile), is at
// that minute: the phone's clock set to 07:30:58 by the PBX's date and
// time text, the GUI stopped at 07:30:59, the call placed at 07:31:01.
TEST_F(AlarmCall, CallLogRowIsAtTheMinuteTheAlarmRang)
{
    SetPbxAlarms({ 31 });
    // Sent just after a second of the host's clock began, and taken within
    // it (else sent again): the phone's seconds (whole ones from that set)
    // begin with the host's.
    const std::string setLine = "Time: set UTC 2027-03-01 07:30:58";
    double second = 0;
    for (int tries = 0; tries < 10 && second == 0; tries++) {
        const double begun = std::floor(RealNow()) + 1;
        SleepUntil(begun + 0.05);
        const size_t before = Count(GuiLog(), setLine);
        const std::string said = pbx_->Rpc({ "tm.t_uac_start", "INFO",
                                             "sip:201@127.0.0.1:" + std::to_string(pbx_->sipPort()), ".", ".",
                                             "From: <sip:pbx@127.0.0.1>;tag=datetime" + std::to_string(tries) +
                                                 "\r\nTo: <sip:201@127.0.0.1>\r\nContent-Type: text/plain\r\n",
                                             "105\n04258300701022027\n" });
        ASSERT_TRUE(WaitFor([&] { return Count(GuiLog(), setLine) > before; }, 5)) << said << GuiLog();
        if (RealNow() < begun + 1)
            second = begun;
    }
    ASSERT_NE(second, 0) << "no set taken within its second";
    SleepUntil(second + 1.5);
    ASSERT_EQ(kill(deskui_, SIGSTOP), 0);
    SleepUntil(second + 3.2);
    const size_t rings = Rings();
    int calls = -1;
    const bool placed = pbx_->SetClock("2027-03-01 07:31", &calls);
    const bool rang = placed && WaitFor([&] { return Rings() > rings; }, 20);
    kill(deskui_, SIGCONT);
    ASSERT_TRUE(rang) << pbx_->AlarmCalls() << Log();
    EXPECT_EQ(calls, 1);

    // Rung out: the missed call's row (the name at byte 1 of its 104).
    const std::string name = "Alarm 07:31";
    ASSERT_TRUE(WaitFor([&] { return Has(root_.readFile(std::string(kCfg) + "missedcallLog.cnfg"), name); },
                        kRingSeconds + 20))
        << GuiLog();
    const std::string table = root_.readFile(std::string(kCfg) + "missedcallLog.cnfg");
    const size_t entry = table.find(name) - 1;
    ASSERT_LT(entry + 58, table.size());
    EXPECT_EQ(int((unsigned char)table[entry + 56]), 7);
    EXPECT_EQ(int((unsigned char)table[entry + 57]), 31) << "second " << int((unsigned char)table[entry + 58]);
}

// An alarm the owner declines with the call screen's red button (486): done
// with as an answered one is, so not placed again, and gone from both
// lists.
TEST_F(AlarmCall, DeclinedAlarmIsNotPlacedAgain)
{
    ASSERT_NO_FATAL_FAILURE(OpenAlarms());
    const std::string alarm = Add("ALARM");
    ASSERT_FALSE(alarm.empty()) << pbx_->Requests() << GuiLog();
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Alarm data with entry [ 0 ]"); })) << GuiLog();
    const size_t rings = Rings();
    int calls = -1;
    ASSERT_TRUE(pbx_->SetClock(AlarmMinute(alarm, 2027, 3, 1), &calls));
    EXPECT_EQ(calls, 1) << pbx_->AlarmCalls();
    ASSERT_TRUE(WaitFor([&] { return Rings() > rings; }, 20)) << pbx_->AlarmCalls() << Log();
    ASSERT_TRUE(TapFor(kRejectX, kRejectY, "process reject facility")) << GuiLog();
    ASSERT_TRUE(WaitFor([&] { return Has(pbx_->AlarmCalls(), "\"kind\": \"alarm\""); }, 10)) << pbx_->AlarmCalls();
    EXPECT_TRUE(Has(pbx_->AlarmCalls(), "\"end\": \"declined (refused with 486)\"}")) << pbx_->AlarmCalls();
    EXPECT_EQ(Count(pbx_->AlarmCalls(), "\n"), 1u) << pbx_->AlarmCalls();
    EXPECT_FALSE(Has(peers::Pbx::Read(root_.root() + "/pbx/www/AlarmCnfg.xml"), "<ID"));
    EXPECT_TRUE(PhoneListEmpty("alarm.cnfg")) << pbx_->Requests() << GuiLog();
}

// The stand-in's folder (pbx/) on a small tmpfs of a mount namespace of
// the test's own, made before the stand-in starts.
class AlarmCallOnASmallDisk : public AlarmCall {
protected:
    void PrepareRoot() override
    {
        AlarmCall::PrepareRoot();
        pbxDir_ = root_.root() + "/pbx";
        mkdir(pbxDir_.c_str(), 0700);
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", pbxDir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8m,mode=0700") != 0)
            lack_ = std::string("no tmpfs in a mount namespace of its own: ") + strerror(errno);
        else
            mounted_ = true;
    }
    void TearDown() override
    {
        AlarmCall::TearDown();
        if (mounted_)
            umount2(pbxDir_.c_str(), MNT_DETACH);
    }
    // Fills the tmpfs (a file of its own), true once it is full.
    bool Fill()
    {
        FILE *f = fopen((pbxDir_ + "/fill").c_str(), "w");
        if (f == nullptr)
            return false;
        static const char block[65536] = {};
        while (fwrite(block, 1, sizeof block, f) == sizeof block && fflush(f) == 0) {
        }
        const bool full = errno == ENOSPC;
        fclose(f);
        return full;
    }
    // The stand-in's clock set to minute while its folder is full (no
    // clock.seen to tell it was looked at): its warning lines so far, once
    // a new one came or 5 s passed.
    size_t StepWhileFull(const std::string &minute)
    {
        const std::string clock = root_.path("/pbx-clock");
        std::ofstream(clock + ".tmp") << minute << "\n";
        std::rename((clock + ".tmp").c_str(), clock.c_str());
        const size_t before = Warnings();
        WaitFor([&] { return Warnings() > before; }, 5);
        return Warnings();
    }
    size_t Warnings() const
    {
        return Count(peers::Pbx::Read(root_.root() + "/pbx.out"),
                     "Warning: the file system of " + pbxDir_ + " is full");
    }
    std::string pbxDir_, lack_;
    bool mounted_ = false;
};

// Its folder filled while the phone runs: the stand-in says so once, its
// minutes still come, and once there is room the alarm set before the fill
// rings at its minute; no traceback.
TEST_F(AlarmCallOnASmallDisk, AlarmSetBeforeAFillRingsOnceThereIsRoom)
{
    if (!lack_.empty())
        GTEST_SKIP() << lack_;
    ASSERT_NO_FATAL_FAILURE(OpenAlarms());
    const std::string alarm = Add("ALARM");
    ASSERT_FALSE(alarm.empty()) << pbx_->Requests() << GuiLog();
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Alarm data with entry [ 0 ]"); })) << GuiLog();
    ASSERT_TRUE(Fill());
    EXPECT_EQ(StepWhileFull(Minute(2027, 3, 1, Field(alarm, "HOUR"), Field(alarm, "MINUTE"), -2)), 1u)
        << peers::Pbx::Read(root_.root() + "/pbx.out");
    EXPECT_EQ(StepWhileFull(Minute(2027, 3, 1, Field(alarm, "HOUR"), Field(alarm, "MINUTE"), -1)), 1u)
        << peers::Pbx::Read(root_.root() + "/pbx.out");

    ASSERT_EQ(unlink((pbxDir_ + "/fill").c_str()), 0);
    const size_t rings = Rings();
    int calls = -1;
    ASSERT_TRUE(pbx_->SetClock(AlarmMinute(alarm, 2027, 3, 1), &calls)) << peers::Pbx::Read(root_.root() + "/pbx.out");
    EXPECT_EQ(calls, 1) << pbx_->AlarmCalls();
    ASSERT_TRUE(WaitFor([&] { return Rings() > rings; }, 20)) << pbx_->AlarmCalls() << Log();
    EXPECT_TRUE(Has(Log(), peers::PbxText({ "CALL_TYPE", "CALL_TYPE_ALARM", "LF" }))) << Log();
    ASSERT_TRUE(WaitFor([&] { return Has(pbx_->AlarmCalls(), "\"end\": \"not answered\""); }, kRingSeconds + 20))
        << pbx_->AlarmCalls();
    EXPECT_FALSE(Has(peers::Pbx::Read(root_.root() + "/pbx.out"), "Traceback"))
        << peers::Pbx::Read(root_.root() + "/pbx.out");
}

// A daily alarm chosen on the add pane (the PBX provisions repeating
// alarms) rings on its minute of two days, and stays in the lists.
TEST_F(AlarmCall, DailyAlarmSetOnTheScreenRingsOnTwoDays)
{
    ASSERT_NO_FATAL_FAILURE(OpenAlarms());
    ASSERT_TRUE(Has(GuiLog(), "AlarmAndReminder::onSigRepeatAlarmEnableFlagChanged true")) << GuiLog();
    const size_t before = pbx_->Posted("ALARM").size();
    ASSERT_TRUE(TapFor(450, 23, "AlarmAndReminder::slotAddButtonOnSigClicked")) << GuiLog();
    ASSERT_EQ(Board("tap 290 229"), "ok");  // Daily
    ASSERT_EQ(Board("tap 435 23"), "ok");
    ASSERT_TRUE(WaitFor([&] { return pbx_->Posted("ALARM").size() > before; })) << pbx_->Requests() << GuiLog();
    const std::string alarm = pbx_->Posted("ALARM").back();
    EXPECT_EQ(Field(alarm, "TYPE"), 2) << alarm;
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Alarm data with entry [ 0 ]"); })) << GuiLog();

    for (int day = 0; day < 2; day++) {
        SCOPED_TRACE(day);
        const size_t rings = Rings(), idles = Idles();
        int calls = -1;
        ASSERT_TRUE(pbx_->SetClock(AlarmMinute(alarm, 2027, 3, 1, day), &calls));
        EXPECT_EQ(calls, 1) << pbx_->AlarmCalls();
        ASSERT_TRUE(WaitFor([&] { return Rings() > rings; }, 20)) << pbx_->AlarmCalls() << Log();
        ASSERT_TRUE(WaitFor([&] { return Idles() > idles; }, kRingSeconds + 20)) << Log();
        ASSERT_TRUE(WaitFor([&] { return Count(pbx_->AlarmCalls(), "\"end\": \"not answered\"") > size_t(day); }, 10))
            << pbx_->AlarmCalls();
    }
    EXPECT_TRUE(Has(peers::Pbx::Read(root_.root() + "/pbx/www/AlarmCnfg.xml"), "<TYPE>2</TYPE>"));
    EXPECT_EQ(FirstCategory(root_.readFile(std::string(kCfg) + "alarm.cnfg")), 2u);
}

// A caller's INVITE through kamailio with the PBX's alarm text of its own:
// kamailio takes the text off, so the phone rings with the ordinary call
// text (the caller's name), silently as its ringer is set.
TEST_F(AlarmCall, CallersOwnAlarmTextRingsAsAnOrdinaryCall)
{
    const size_t rings = Rings();
    Caller(kCallerAlarmText, "caller");
    ASSERT_TRUE(WaitFor([&] { return Rings() > rings; }, 20)) << Log() << pbx_->KamailioLog();
    EXPECT_TRUE(Has(pbx_->KamailioLog(), "pbx: the text part of sip:9999@")) << pbx_->KamailioLog();
    EXPECT_EQ(AlarmRings(), 0u) << Log();
    EXPECT_FALSE(Has(Log(), peers::PbxText({ "CALL_TYPE", "CALL_TYPE_ALARM", "LF" }))) << Log();
    EXPECT_TRUE(Has(Log(), peers::PbxText({ "CALL_TYPE", "CALL_TYPE_PLAIN", "LF" }))) << Log();
    EXPECT_TRUE(Has(Log(), peers::PbxText({ "CALLING_NAME" }) + "Mallory\n")) << Log();
    // Ringer mode "no ring" kept: the loudspeaker plays nothing.
    const std::string speaker = Audio("speaker.wav");
    const double before = Seconds(speaker);
    Pause(3000);
    EXPECT_LT(Seconds(speaker), before + 0.5) << "no ring played";
    ASSERT_TRUE(WaitFor([&] { return Idles() > 0; }, 20)) << Log();

    // The text alone, with no SDP: refused by kamailio, no ring.
    const pid_t alone = Caller(kCallerTextAlone, "alone");
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(alone, &status, WNOHANG) == alone; }, 20));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers::Pbx::Read(root_.path("/alone.err"));
    EXPECT_TRUE(Has(pbx_->KamailioLog(), "pbx: sip:9999@")) << pbx_->KamailioLog();
    Pause(1000);
    EXPECT_EQ(Rings(), rings + 1) << Log();
}

}  // namespace
}  // namespace e2e
