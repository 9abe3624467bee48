// The PBX stand-in's alarm and reminder calls on the whole phone: an alarm
// and a reminder set on the phone's own window ring it at their minute (the
// stand-in's clock stepped by the test), though its ringer is switched off,
// and the call screen tells which is which; the PBX gives up on the one not
// answered and hangs up the answered one; neither rings again.
#include <regex>

#include "StandInCall.h"

namespace e2e {
namespace {

const char kCfg[] = "/kolven/config/BoundSipPhone/";
// How long the stand-in lets an alarm call ring, and lasts it answered.
const int kRingSeconds = 15, kTalkSeconds = 3;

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
    size_t Idles() const { return Count(Log(), "to [CALLFSM_STATE_IDLE]"); }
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

    // Called once: both gone from the PBX's lists, and the next day's
    // minute brings no call.
    EXPECT_FALSE(Has(peers::Pbx::Read(root_.root() + "/pbx/www/AlarmCnfg.xml"), "<ID")) << "the once-only alarm";
    EXPECT_FALSE(Has(peers::Pbx::Read(root_.root() + "/pbx/www/ReminderCnfg.xml"), "<ID")) << "the reminder";
    ASSERT_TRUE(pbx_->SetClock(Minute(year, month, day + 1, Field(alarm, "HOUR"), Field(alarm, "MINUTE")), &calls));
    EXPECT_EQ(calls, 0) << pbx_->AlarmCalls();
}

}  // namespace
}  // namespace e2e
