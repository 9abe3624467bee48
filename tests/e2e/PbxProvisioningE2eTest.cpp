// What the local PBX stand-in provisions and answers, as a person meets it
// in ./run: forwarding saved to a number comes back as that number, the
// speaker key of the provisioned key map answers and ends a call, a
// contact added on the phone is listed, Dynamic Lock offers its real
// levels, an alarm set on the phone comes back at the next provisioning,
// and ./run itself prints how to use the phone.
#include <fcntl.h>

#include <algorithm>

#include "StandInCall.h"

namespace {

using namespace e2e;

const char kCfg[] = "/kolven/config/BoundSipPhone/";

uint32_t Le32(const std::string &rec, size_t at)
{
    return rec.size() < at + 4 ? 0xffffffffu
                               : uint32_t(uint8_t(rec[at])) | uint32_t(uint8_t(rec[at + 1])) << 8 |
                                     uint32_t(uint8_t(rec[at + 2])) << 16 | uint32_t(uint8_t(rec[at + 3])) << 24;
}

// The forwarding window's number pane shown; a touch on its set row
// switching forwarding off.
const char kDetailShown[] = "CallForward::callFwdChangeVisibility >> true";
const char kSwitchedOff[] = "CallForward::procCallFwdType >> isSet :true ";

class PbxProvisioning : public StandInCallTest {
protected:
    void OpenForwardAlways()
    {
        ASSERT_EQ(Board("tap 424 248"), "ok");
        ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "currentViewChanged :VIEW_MAIN_MENU"); }, 10)) << GuiLog();
        ASSERT_EQ(Board("tap 241 100"), "ok");
        ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "openWindow for featureId 12 "); }, 10)) << GuiLog();
        ASSERT_TRUE(TapFor(300, 68, kDetailShown)) << GuiLog();
    }
};

// Forward always to 4711: the phone posts it as a number not yet
// classified (3); the PBX answers with the type it assigns to an outside
// number (2) and keeps it; the phone stores that number and type. A touch
// on the set row switches forwarding off (the PBX keeps the number); the
// next opens the window again with the number as it was typed, not
// voicemail.
TEST_F(PbxProvisioning, ForwardAlwaysToANumberIsStoredWithItsTypeAndShownOnReopening)
{
    OpenForwardAlways();
    Keys("4711");
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_prov_forward_typed"));
    ASSERT_EQ(Board("tap 435 23"), "ok");
    const std::string file = std::string(kCfg) + "callFwd.cnfg";
    ASSERT_TRUE(WaitFor([&] { return Has(root_.readFile(file), "4711"); }, 20)) << pbx_->Requests() << GuiLog();
    std::vector<std::string> posted = pbx_->Posted("CALL_FWD");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(Has(posted[0], "<DESTINATION_TYPE>3</DESTINATION_TYPE>")) << posted[0];
    std::string rec = root_.readFile(file);
    EXPECT_EQ(rec[0], 1) << "forwarding on";
    EXPECT_EQ(Le32(rec, 12), 2u) << "the destination type the PBX assigned";
    EXPECT_EQ(rec.substr(16, 5), std::string("4711\0", 5));
    const std::string kept = PbxFeatures();
    EXPECT_TRUE(Has(kept, "<CALL_FWD>\n<STATUS>1</STATUS>") &&
                Has(kept, "<DESTINATION_TYPE>2</DESTINATION_TYPE>\n<DEST_NUM>4711</DEST_NUM>"))
        << kept;

    // The set row: a touch switches it off, with the number kept.
    ASSERT_TRUE(TapFor(300, 68, kSwitchedOff)) << GuiLog();
    ASSERT_TRUE(WaitFor([&] { return pbx_->Posted("CALL_FWD").size() == 2u && root_.readFile(file)[0] == 0; }, 20))
        << pbx_->Requests() << GuiLog();
    rec = root_.readFile(file);
    EXPECT_EQ(Le32(rec, 12), 2u);
    EXPECT_EQ(rec.substr(16, 5), std::string("4711\0", 5));
    // The next touch opens the window again: the number, as typed.
    ASSERT_TRUE(TapFor(300, 68, kDetailShown)) << GuiLog();
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_prov_forward_reopened"));
    EXPECT_LT(Differing(ShotFile("e2e_prov_forward_typed"), ShotFile("e2e_prov_forward_reopened"), 0, 46, 480, 176),
              400)
        << "the reopened window shows the number saved";
}

// baresip calls; DSS19, the speaker key of the provisioned key map,
// answers on the loudspeaker; the same key ends the call at baresip too.
TEST_F(PbxProvisioning, SpeakerKeyAnswersACallAndTheSameKeyHangsUp)
{
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_prov_speaker_idle"));
    auto peer = StartBaresip(SipUri());
    ASSERT_TRUE(CallState("1 3")) << GuiLog() << Log() << peer->out();
    const std::string speaker = Audio("speaker.wav");
    const double before = Seconds(speaker);
    ASSERT_EQ(Board("key 0x113"), "ok");
    ASSERT_TRUE(CallState("1 4")) << GuiLog() << Log();
    ASSERT_TRUE(WaitFor([&] { return Has(peer->out(), "Call established"); })) << peer->out();
    // The loudspeaker plays baresip's 440 Hz.
    ASSERT_TRUE(WaitFor([&] { return Seconds(speaker) > before + 3.0; }, 10)) << "the speaker plays the call";
    EXPECT_NEAR(Dominant(speaker, Seconds(speaker) - 2.0, 1.5), 440, 10);
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_prov_speaker_connected"));
    EXPECT_GT(Differing(ShotFile("e2e_prov_speaker_idle"), ShotFile("e2e_prov_speaker_connected"), 0, 46, 480, 176),
              500)
        << "the call screen shows the caller";

    ASSERT_EQ(Board("key 0x113"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(peer->out(), "terminated"); })) << peer->out() << Log();
    ASSERT_TRUE(BackHome()) << Log() << GuiLog();
}

// A contact added on the directory window with the PBX's own answer: it
// is stored under the index the PBX gave it (the next free one, 101), kept
// in the PBX's directory, and listed: its row calls it with that index.
TEST_F(PbxProvisioning, ContactAddedOnThePhoneIsStoredAndListed)
{
    const std::string directory = std::string(kCfg) + "globalContact1.cnfg";
    OpenContacts();
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_prov_contacts_before"));
    FillNewContact("568", "4712");
    const std::string listed = "dbObject : \"ContactDb\" ------------------------------ End";
    const size_t lists = Count(GuiLog(), listed);
    ASSERT_EQ(Board("tap 435 23"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(root_.readFile(directory), "JMT"); }, 20)) << pbx_->Requests() << GuiLog();
    EXPECT_TRUE(Has(peers::Pbx::Read(root_.root() + "/pbx/www/GlobalContactCnfg.xml"),
                    "<NAME>JMT</NAME><NUMBER>4712</NUMBER><INDEX_NUMBER>101</INDEX_NUMBER>"));
    // The GUI reads the directory again with the PBX's answer.
    ASSERT_TRUE(WaitFor([&] { return Count(GuiLog(), listed) > lists; }, 10)) << GuiLog();
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_prov_contacts_after"));
    EXPECT_GT(Differing(ShotFile("e2e_prov_contacts_before"), ShotFile("e2e_prov_contacts_after"), 0, 46, 480, 176),
              200)
        << "a new row";
    ASSERT_EQ(Board("tap 200 96"), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), ":call from contact:  JMT 4712 101 "); }, 10)) << GuiLog();
}

// Dynamic Lock, behind the user password: its level list holds the call
// classes the PBX provisions for lock level 0 (now: all calls) and lock
// levels 1 to 3 (national, local, no calls), four different rows.
TEST_F(PbxProvisioning, DynamicLockListsItsRealLevels)
{
    ASSERT_EQ(Board("tap 424 248"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "currentViewChanged :VIEW_MAIN_MENU"); }, 10)) << GuiLog();
    ASSERT_TRUE(TapFor(241, 186, "openWindow for featureId 15 ")) << GuiLog();
    Keys(PbxPassword(root_.root(), "user"));
    // The password taken, the window's level row opens the list.
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "DynamicLockScreen::changeVisibility true"); }, 10)) << GuiLog();
    ASSERT_TRUE(TapFor(300, 70, "slotComboBoxListVisibility-->visible  true")) << GuiLog();
    ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_prov_dynamic_lock_levels"));
    // The rows' texts (50 pixels apart; the first is the chosen one).
    const std::string shot = "e2e_prov_dynamic_lock_levels";
    for (int row = 0; row < 3; row++)
        for (int other = row + 1; other < 4; other++)
            EXPECT_GT(Differing(ShotFile(shot), ShotFile(shot), 110, 62 + 50 * row, 220, 40, 50 * (other - row)), 100)
                << "rows " << row << " and " << other << " show the same level";
    const std::string rec = root_.readFile(std::string(kCfg) + "dynamicLock.cnfg");
    ASSERT_GE(rec.size(), 24u);
    EXPECT_EQ(Le32(rec, 0), 5u);
    EXPECT_EQ(Le32(rec, 12), 3u);
    EXPECT_EQ(Le32(rec, 16), 1u);
    EXPECT_EQ(Le32(rec, 20), 0u);
}

// An alarm set on the phone: the stand-in answers it, keeps it in the
// site's alarm list, and the next provisioning (the daemon started again,
// as ./run does on the phone's reboot) brings it back into the phone's
// alarm table.
TEST_F(PbxProvisioning, AlarmSetOnThePhoneIsKeptAndComesBackAtTheNextProvisioning)
{
    ASSERT_NO_FATAL_FAILURE(OpenAlarms());
    ASSERT_NO_FATAL_FAILURE(AddAlarm());
    ASSERT_TRUE(WaitFor([&] { return !pbx_->Posts("ALARM").empty(); })) << pbx_->Requests() << GuiLog();
    const auto [posted, answered] = pbx_->Posts("ALARM").front();
    std::smatch h, m;
    ASSERT_TRUE(std::regex_search(posted, h, std::regex("<HOUR>([0-9]+)</HOUR>")) &&
                std::regex_search(posted, m, std::regex("<MINUTE>([0-9]+)</MINUTE>")))
        << posted;
    const int hour = std::stoi(h[1]), minute = std::stoi(m[1]);
    EXPECT_TRUE(Has(answered, "<RESPONSE><ALARM><STATUS>1</STATUS>")) << "the record holds the answer\n"
                                                                      << pbx_->Requests();
    const std::string row = "Alarm data with entry [ 0 ] time " + h.str(1) + " : " + m.str(1) + " Type 1";
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), row); })) << row << "\n" << GuiLog();
    const std::string kept = "<HOUR>" + h.str(1) + "</HOUR><MINUTE>" + m.str(1) + "</MINUTE></TIME><TYPE>1</TYPE>"
                             "<CATEGORY>2</CATEGORY>";
    EXPECT_TRUE(Has(peers::Pbx::Read(root_.root() + "/pbx/www/AlarmCnfg.xml"), kept))
        << peers::Pbx::Read(root_.root() + "/pbx/www/AlarmCnfg.xml");

    // The next provisioning: the daemon fetches the alarm list again and
    // writes the phone's table from it.
    const auto fetches = [&] {
        const std::vector<std::string> names = pbx_->AuthorizedRequests();
        return std::count(names.begin(), names.end(), "AlarmCnfg.xml");
    };
    const auto before = fetches();
    peers::Stop(phonecore_);
    phonecore_ = peers::Spawn({ PHONECORE_PROGRAM }, root_.root(), "phonecore");
    // (The list fetched again, the log is the new daemon's.)
    ASSERT_TRUE(
        WaitFor([&] { return fetches() > before && Has(Log(), "PhState changed Registering to Running"); }, 60))
        << Startup() << pbx_->Requests();
    const std::string table = root_.readFile(std::string(kCfg) + "alarm.cnfg");
    ASSERT_EQ(table.size(), 999u * 12);
    EXPECT_EQ(uint8_t(table[0]), hour);
    EXPECT_EQ(uint8_t(table[1]), minute);
    EXPECT_EQ(Le32(table, 4), 1u) << "once only";
    EXPECT_EQ(Le32(table, 8), 2u) << "set at the phone";
}

// ./run as a person starts it (fresh folder, no display): once the phone
// has registered it prints the person's lines and the user password, and
// none of the programs' debug lines; the fresh start logs no error about
// the run-mode file. It stops on SIGTERM as on Ctrl-C.
TEST(RunScript, PrintsThePersonsLinesAndThePasswordOnceRegisteredAndNoRunModeError)
{
    phonetest::TempPhoneRoot tmp;
    const std::string root = tmp.root() + "/run-root";
    const pid_t run = peers::Spawn({ "/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                                     "RUN_ROOT=" + root, std::string("RUN_BUILD=") + getenv("PHONE_BINARY_DIR"),
                                     "RUN_ADDRESS=" + peers::OwnLoopbackAddress(),
                                     Src("run") },
                                   tmp.root(), "run");
    const auto out = [&] { return peers::Pbx::Read(tmp.root() + "/run.out"); };
    bool printed = WaitFor([&] { return Has(out(), "two_calls.sh"); }, 120);
    // Two refused calls (a number no one has): the second's error line
    // comes after all of the first's trace lines.
    const auto board = [&](const std::string &cmd) {
        return peers::RunCapture({ "/usr/bin/env", "PHONE_ROOT=" + root, Src("platform/board/simboardctl"), cmd });
    };
    const std::string refused = "phonecore: SIP_ERR: trunkIndex[0]- respCode[";
    for (size_t call = 1; printed && call <= 2; call++) {
        EXPECT_TRUE(WaitFor([&] { return Count(peers::Pbx::Read(root + "/logs/phonecore.log"),
                                               "to [CALLFSM_STATE_IDLE]") + 1 >= call; }, 20));
        EXPECT_TRUE(Has(board("key 9"), "ok"));
        EXPECT_TRUE(WaitFor([&] { return Count(out(), refused) >= call; }, 30)) << out();
    }
    const std::string password = PbxPassword(root, "user");
    const std::string text = out();
    const std::string logs = peers::Pbx::Read(root + "/logs/bootsplash.log") +
                             peers::Pbx::Read(root + "/logs/phonecore.log") +
                             peers::Pbx::Read(root + "/logs/deskui.log");
    kill(run, SIGTERM);
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(run, &status, WNOHANG) == run; }, 30);
    if (!ended)
        peers::Stop(run);
    ASSERT_TRUE(printed) << text;
    EXPECT_EQ(password.size(), 4u);
    EXPECT_TRUE(Has(text, "run: the user password (Keypad Lock, Dynamic Lock): " + password + "\n")) << text;
    for (const std::string &line : { std::string("is registered at the PBX stand-in"), std::string("simboardctl hook up"),
                                     std::string("simboardctl key 0x113"), std::string("baresip -f " + root + "/baresip"),
                                     std::string("screenshots/deskui.png") })
        EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
    // The logs stay in their files: the daemon's state lines are there, not here.
    EXPECT_TRUE(Has(logs, "PhState changed Registering to Running"));
    EXPECT_FALSE(Has(text, "PhState changed")) << text;
    EXPECT_FALSE(Has(text, "CALL_INFO")) << text;
    // Before the person's lines only ./run's own: the start's warnings and
    // errors are counted, not shown.
    const std::string before = text.substr(0, text.find("is registered at the PBX stand-in"));
    for (const std::string &line : Lines(before))
        EXPECT_TRUE(line.empty() || line.rfind("run: ", 0) == 0) << line << "\n" << text;
    EXPECT_TRUE(Has(before, " warning and error lines while the phone started: " + root + "/logs/warnings.txt"))
        << text;
    EXPECT_FALSE(Has(logs + text, "Firmware.cnfg")) << logs;
    EXPECT_TRUE(ended) << "./run ends on Ctrl-C";
    EXPECT_TRUE(Has(out(), "run: stopped")) << out();
}
}  // namespace
