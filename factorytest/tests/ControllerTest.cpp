// The test station's controller against the simulated board.
#include "StationKit.h"

#include "KernelDate.h"

#include <QSignalSpy>
#include <QTimer>

#include <ctime>

using namespace stationtest;

namespace {

// Tail of the echo command that sends a code to the LED driver.
const QString kLed = QStringLiteral(" > /proc/led/write");

// Builds the command texts expected in the log from bare codes, in the given order.
QStringList LedTexts(std::initializer_list<const char *> codes)
{
    QStringList out;
    for (const char *c : codes)
        out << QString::fromLatin1(c) + kLed;
    return out;
}

}  // namespace

// Checks what the controller's constructor sends to the board, in order, and the state it leaves
// behind.
TEST_F(Station, StartsWithEveryLedDarkFullBacklightAndTheDspLoaded)
{
    QStringList echoes = Echoes(takeLog());
    // 31 commands: one for the backlight, 29 LED codes and a last "19". ASSERT, because the checks
    // below rely on that length.
    ASSERT_EQ(echoes.size(), 31);
    EXPECT_EQ(echoes.first(), QStringLiteral("0 > /proc/dac/writedac"));
    // The first two digits of the codes run through the blue and then the red LED numbers of the
    // glow test below, in the same order: 17 + 12 = 29.
    EXPECT_EQ(echoes.mid(1, 29),
              LedTexts({ "250", "270", "290", "310", "010", "030", "050", "070", "090", "110", "130", "150", "160",
                         "200", "210", "230", "221", "240", "260", "280", "300", "000", "020", "040", "060", "080",
                         "100", "120", "140" }));
    EXPECT_EQ(echoes.last(), QStringLiteral("19") + kLed);
    EXPECT_EQ(litLeds(), std::set<int>());
    // rfind with position 0 looks only at the start of the text, so this is a prefix test; what
    // the board prints after it does not matter.
    EXPECT_EQ(board.command("backlight").rfind("ok code 0 on 1", 0), 0u) << board.command("backlight");
    EXPECT_NE(board.command("log").find("programDownload Sucess"), std::string::npos) << "the DSP image went down";
    ASSERT_NE(controller->mediaTimer(), nullptr);
    EXPECT_TRUE(controller->mediaTimer()->isActive());
    EXPECT_EQ(controller->getSoftwareVersion(), QStringLiteral("V01R10"));
    // The 23 items of the report start as 0, which the report prints as "Not Tested".
    for (quint8 k = 0; k < 23; k++)
        EXPECT_EQ(controller->reportItem(k), 0) << int(k);
}

// Builds the whole expected sequence first, one set of lit LEDs for each timer tick, then steps
// the timer and compares after each step.
TEST_F(Station, GlowLightsEachLedInTurnThenSignalsCompletionWithAllDark)
{
    QSignalSpy completed(controller.get(), &AppController::sigLEDGlowCompleted);
    QSignalSpy stopped(controller.get(), &AppController::sigStopLEDGlow);
    // LED numbers in glow order, not sorted. There are 17 blue and 12 red, so only the first 12
    // blue ones have a red partner.
    static const int blue[] = { 25, 27, 29, 31, 1, 3, 5, 7, 9, 11, 13, 15, 16, 20, 21, 23, 22 };
    static const int red[] = { 24, 26, 28, 30, 0, 2, 4, 6, 8, 10, 12, 14 };
    std::vector<std::set<int>> expected;
    for (int b : blue)
        expected.push_back({ b });
    expected.push_back({});
    for (int r : red)
        expected.push_back({ r });
    // Four dark ticks separate the red run from the pairs.
    for (int i = 0; i < 4; i++)
        expected.push_back({});
    // Blue and red together, position by position: the first pair is 25 and 24.
    for (int i = 0; i < 12; i++)
        expected.push_back({ blue[i], red[i] });
    expected.push_back({});
    // 17 blue + 1 dark + 12 red + 4 dark + 12 pairs + 1 dark = 47 ticks.
    ASSERT_EQ(expected.size(), 47u);

    controller->startLEDGlow();
    QTimer *timer = controller->findChild<QTimer *>(QStringLiteral("ledGlowTimer"));
    ASSERT_NE(timer, nullptr);
    // At 500 ms a tick, a full run of 47 ticks takes 23.5 seconds.
    EXPECT_EQ(timer->interval(), 500);
    for (size_t tick = 0; tick < expected.size(); tick++) {
        Fire(timer);
        EXPECT_EQ(litLeds(), expected[tick]) << "tick " << tick + 1;
        // The completion signal must come exactly once, with the last tick and not earlier.
        EXPECT_EQ(completed.count(), tick + 1 == expected.size() ? 1 : 0) << "tick " << tick + 1;
    }
    EXPECT_FALSE(timer->isActive());
    controller->stopLEDGlow();
    EXPECT_EQ(stopped.count(), 0) << "a finished glow stops nothing";

    // Stopped mid-run: dark again, and a new start begins with blue.
    controller->startLEDGlow();
    // Ticks 1 to 17 are blue, 18 is dark, 19 lights red 24 and 20 lights red 26.
    for (int i = 0; i < 20; i++)
        Fire(timer);
    EXPECT_EQ(litLeds(), std::set<int>({ 26 }));
    controller->stopLEDGlow();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(litLeds(), std::set<int>());
    EXPECT_FALSE(timer->isActive());
    controller->startLEDGlow();
    Fire(timer);
    EXPECT_EQ(litLeds(), std::set<int>({ 25 }));
    // Still the one from the full run: a stopped glow does not report completion.
    EXPECT_EQ(completed.count(), 1);
}

TEST_F(Station, IdleStopDoesNothing)
{
    // Drops the start-up commands, so that the last check sees only what stopLEDGlow sends.
    takeLog();
    QSignalSpy stopped(controller.get(), &AppController::sigStopLEDGlow);
    controller->stopLEDGlow();
    EXPECT_EQ(stopped.count(), 0);
    EXPECT_TRUE(Echoes(takeLog()).isEmpty());
}

TEST_F(Station, BacklightLevelsAndFixedLedCommandsReachTheBoard)
{
    // Each level with the value written to the DAC and the start of the board's answer. Levels 1
    // to 4 count down from 3 to 0, level 0 writes 8 and turns the light off, and 9 acts like 4.
    const struct {
        quint8 level;
        const char *dac, *board;
    } levels[] = { { 0, "8", "ok code 0 on 0" }, { 1, "3", "ok code 3 on 1" }, { 2, "2", "ok code 2 on 1" },
                   { 3, "1", "ok code 1 on 1" }, { 4, "0", "ok code 0 on 1" }, { 9, "0", "ok code 0 on 1" } };
    for (const auto &l : levels) {
        // Empties the log for each row, so that exactly one command is compared.
        takeLog();
        controller->setBackLightLevel(l.level);
        EXPECT_EQ(Echoes(takeLog()), QStringList(QString::fromLatin1(l.dac) + QStringLiteral(" > /proc/dac/writedac")));
        EXPECT_EQ(board.command("backlight").rfind(l.board, 0), 0u)
            << int(l.level) << ": " << board.command("backlight");
    }

    // USB power is still off here; the first isUsbDetected call below switches it on, even though
    // it finds no drive.
    EXPECT_EQ(board.command("usb"), "ok off");
    controller->startKeyTest();
    // Once the key test has started, the twelve pins 33 to 44 must read 0.
    for (int pin = 33; pin <= 44; pin++)
        EXPECT_EQ(board.command("gpio " + std::to_string(pin)).rfind("ok 0 ", 0), 0u) << pin;
    controller->stopKeyTest();
    EXPECT_EQ(litLeds(), std::set<int>());
    takeLog();
    EXPECT_FALSE(controller->isUsbDetected());
    EXPECT_EQ(Echoes(takeLog()), QStringList(QStringLiteral("330") + kLed));
    EXPECT_EQ(board.command("usb"), "ok on");
}

TEST_F(Station, SettersKeepOnlyKnownKeysAndVerdicts)
{
    // 33 is one past the last key, as 17 is for the LEDs and 10 for the other rows. These calls
    // have no status to read back; the valid neighbours 32, 16 and 9 show where the ranges end.
    controller->setKeyReportData(33, 3);
    controller->setKeyReportData(32, 3);
    controller->setKeyReportData(0, 1);
    controller->setLEDReportData(0, 1);
    controller->setLEDReportData(16, 3);
    controller->setLEDReportData(17, 3);
    controller->setOtherReportData(9, 3);
    controller->setOtherReportData(10, 3);
    controller->setOtherReportData(0, 0);
    controller->setReportData(30, 3);
    EXPECT_EQ(controller->keyStatus(32), 3);
    // A verdict of 1 is refused for keys and LEDs, so the starting value 2 stays.
    EXPECT_EQ(controller->keyStatus(0), 2);
    EXPECT_EQ(controller->ledStatus(0), 2);
    EXPECT_EQ(controller->ledStatus(16), 3);
    EXPECT_EQ(controller->otherStatus(9), 3);
    EXPECT_EQ(controller->otherStatus(0), 0);
    // Report items have no such upper limit: 30 is stored, and left out only when the report is
    // written.
    EXPECT_EQ(controller->reportItem(30), 3);
}

TEST(KernelDate, VersionLines)
{
    // The rows cover a day padded with two blanks, a month in lower case, an unknown month that
    // gives 12, and lines too short to parse.
    const struct {
        const char *line;
        int ok, day, month, year;
    } rows[] = {
        { "#1 Tue Aug 29 11:02:45 IST 2017", 1, 29, 8, 2017 },
        { "#1 Sat Dec  2 09:15:00 UTC 2023", 1, 2, 12, 2023 },
        { "#1 Mon jan 15 09:15:00 UTC 2024", 1, 15, 1, 2024 },
        { "#1 Tue Xyz 29 11:02:45 IST 2017", 1, 29, 12, 2017 },
        { "#1 Tue Aug 29", 0, 1, 1, 2013 },
        { "", 0, 1, 1, 2013 },
    };
    for (const auto &r : rows) {
        // Set afresh for each row. The two failing rows expect exactly these values back, which
        // shows that nothing was written.
        int day = 1, month = 1, year = 2013;
        EXPECT_EQ(ParseKernelBuildDate(r.line, day, month, year), r.ok) << r.line;
        EXPECT_EQ(day, r.day) << r.line;
        EXPECT_EQ(month, r.month) << r.line;
        EXPECT_EQ(year, r.year) << r.line;
    }
}

class StationLater : public Station {
protected:
    // Keeps the fixture from starting the controller, so that a test can first arrange what the
    // constructor reads.
    StationLater() { startController_ = false; }
};

TEST_F(StationLater, KernelDateAndMacFromTheBoardAndTheNetwork)
{
    // Must exist before startController. The upper-case letters and the newline show that the
    // address is put in lower case and trimmed.
    root.writeFile("/.standin/net/esw0/mac", "02:1A:2B:3C:4D:5E\n");
    startController();
    EXPECT_EQ(controller->getMACAddress(), QStringLiteral("02:1a:2b:3c:4d:5e"));
    int fd = -1;
    (void)fd;
    int day = 0, month = 0, year = 0;
    // The expected date comes from the same reader, so the test holds for whatever date the board
    // reports.
    ASSERT_EQ(GetKernelBuildDate(day, month, year), 1);
    EXPECT_EQ(controller->getKernalDate(), QDate(year, month, day).toString(QStringLiteral("MMM d, yyyy")));
    EXPECT_FALSE(controller->getKernalDate().isEmpty());
}

TEST_F(StationLater, NoKernelVersionAndNoEsw0GiveTheDefaults)
{
    // Both sources are taken away before the controller starts: the board with its version line,
    // and the simulated network.
    board.stop();
    setenv("PHONE_NETIF", "kernel", 1);
    startController();
    // The environment belongs to the whole process; left set, it would reach the tests that
    // follow.
    unsetenv("PHONE_NETIF");
    EXPECT_EQ(controller->getKernalDate(), QStringLiteral("Jan 1, 2013"));
    EXPECT_EQ(controller->getMACAddress(), QStringLiteral("default"));
}

// --- USB ---

TEST_F(Station, UsbDriveRows)
{
    // No drive yet: no status file.
    EXPECT_FALSE(controller->isUsbDetected());
    EXPECT_FALSE(controller->writeUSBFile());
    EXPECT_EQ(controller->readUSBFileStatus(), 0);
    EXPECT_FALSE(root.exists("/kolven/usb/usbTestFile")) << "nothing opened without a drive";

    // Differs from a real drive message only by the blank before the newline, which is enough for
    // it not to count.
    root.writeFile("/var/log/usb_status", "MSD Device ADD \n");
    EXPECT_FALSE(controller->isUsbDetected()) << "a trailing blank is no drive";

    EXPECT_EQ(board.command("usb insert"), "ok on drive inserted mounted");
    EXPECT_TRUE(controller->isUsbDetected());
    EXPECT_TRUE(controller->writeUSBFile());
    EXPECT_EQ(root.readFile("/.standin/usb-drive/usbTestFile"), "It is performing USB test");
    // readUSBFileStatus gives 2 when the file holds the test text, 1 when it holds something else
    // and 0 when there is none to read.
    EXPECT_EQ(controller->readUSBFileStatus(), 2);
    root.writeFile("/.standin/usb-drive/usbTestFile", "something else\n");
    EXPECT_EQ(controller->readUSBFileStatus(), 1);

    EXPECT_EQ(board.command("usb remove"), "ok on");
    EXPECT_FALSE(controller->isUsbDetected());
    EXPECT_EQ(controller->readUSBFileStatus(), 0);
}

TEST_F(Station, ReadOnlyDriveRefusesTheTestFileEvenToRoot)
{
    controller->isUsbDetected();  // USB power on
    // Written behind the drive's back before it is inserted, as if left over from an earlier test.
    root.writeFile("/.standin/usb-drive/usbTestFile", "It is performing USB test");
    EXPECT_EQ(board.command("usb insert readonly"), "ok on drive readonly mounted");
    EXPECT_FALSE(controller->writeUSBFile());
    EXPECT_EQ(controller->readUSBFileStatus(), 2) << "the stale file still reads";
    EXPECT_EQ(root.readFile("/.standin/usb-drive/usbTestFile"), "It is performing USB test");

    board.command("usb remove");
    board.command("usb insert readonly");
    EXPECT_TRUE(controller->isUsbDetected());
    // With the file gone, the second half tests creating a file rather than overwriting one. A
    // read-only drive still counts as detected.
    std::remove(root.path("/.standin/usb-drive/usbTestFile").c_str());
    board.command("usb remove");
    board.command("usb insert readonly");
    EXPECT_FALSE(controller->writeUSBFile()) << "no new file on a read-only drive";
    EXPECT_EQ(controller->readUSBFileStatus(), 0);
}

// --- Network ---

// The monotonic clock of the code linked into this binary (the tool seam's
// time-outs), held still in one thread while a test asks: a tool started
// then is never late, however slowly the host starts it.
namespace {
// Thread-local, so other threads keep seeing the real time while the test's thread holds its
// clock.
thread_local bool clockHeld = false;
thread_local timespec heldAt{};
}  // namespace

extern "C" int __real_clock_gettime(clockid_t id, timespec *ts);
// Works through the linker's wrap option for clock_gettime: calls to it land here, and the __real_
// name reaches the library's function. Without that option at link time the __real_ name is
// undefined.
extern "C" int __wrap_clock_gettime(clockid_t id, timespec *ts)
{
    // Only the monotonic clock is held; wall-clock reads pass through.
    if (clockHeld && id == CLOCK_MONOTONIC) {
        *ts = heldAt;
        return 0;
    }
    return __real_clock_gettime(id, ts);
}

class Ping : public Station {
protected:
    // Runs performPing (its tools on a held clock) and waits for its result.
    std::pair<QString, bool> ping(const QString &address, const QString &target, const QString &gateway,
                                  const QString &mask)
    {
        // Created before the call, so that the result signal cannot slip past it.
        QSignalSpy result(controller.get(), &AppController::sigPingMessageChanged);
        // The time to hold must be stored before the flag goes up, or the clock would show a zero
        // or stale time.
        __real_clock_gettime(CLOCK_MONOTONIC, &heldAt);
        clockHeld = true;
        controller->performPing(address, target, gateway, mask);
        clockHeld = false;
        // The limit of 15 s lies above the ping's own 10 s deadline (-w 10), so a failing ping
        // still gets to report.
        if (!result.wait(15000))
            return { QStringLiteral("no result"), false };
        EXPECT_EQ(result.count(), 1);
        return { result.at(0).at(0).toString(), result.at(0).at(1).toBool() };
    }
    // Picks the network commands out of the tool log and keeps their order; calls to other tools
    // are ignored.
    std::vector<std::string> netCalls()
    {
        std::vector<std::string> out;
        for (const auto &c : root.toolCalls())
            if (c.rfind("ifconfig", 0) == 0 || c.rfind("route", 0) == 0 || c.rfind("ping", 0) == 0)
                out.push_back(c);
        return out;
    }
};

TEST_F(Ping, ToolCallsAndResults)
{
    using Calls = std::vector<std::string>;
    // A gateway that is empty or all zeros adds no route command. Blanks inside an address are
    // dropped: " 10.0.0. 5" is used as 10.0.0.5. The last three rows hold an invalid address or
    // gateway, which must fail before any tool runs, hence the empty call lists.
    const struct {
        const char *address, *target, *gateway, *mask;
        Calls calls;
        bool success;
    } rows[] = {
        { "192.168.1.16", "192.168.1.1", "", "255.255.255.0",
          { "ifconfig esw0 192.168.1.16", "ifconfig esw0 netmask 255.255.255.0", "ping 192.168.1.1 -c 5 -w 10" },
          true },
        { "192.168.1.16", "192.168.1.1", "000.000.000.000", "255.255.255.0",
          { "ifconfig esw0 192.168.1.16", "ifconfig esw0 netmask 255.255.255.0", "ping 192.168.1.1 -c 5 -w 10" },
          true },
        { " 10.0.0. 5", "10.0.0.9 ", "10.0. 0.1", "255.0.0.0",
          { "ifconfig esw0 10.0.0.5", "ifconfig esw0 netmask 255.0.0.0", "route add default gw 10.0.0.1",
            "ping 10.0.0.9 -c 5 -w 10" },
          true },
        { "192.168.1.16", "192.168.2.1", "", "255.255.255.0",
          { "ifconfig esw0 192.168.1.16", "ifconfig esw0 netmask 255.255.255.0", "ping 192.168.2.1 -c 5 -w 10" },
          false },
        { "1.2.3.4;reboot", "1.2.3.5", "", "255.0.0.0", {}, false },
        { "a.b.c.d", "1.2.3.5", "", "255.0.0.0", {}, false },
        { "1.2.3.4", "1.2.3.5", "1.2.3.1 -x", "255.0.0.0", {}, false },
    };
    for (const auto &r : rows) {
        // Starts a fresh log for each row, since calls from earlier rows would otherwise be
        // compared as well.
        std::remove(root.path("/.standin/tools.log").c_str());
        auto result = ping(r.address, r.target, r.gateway, r.mask);
        EXPECT_EQ(netCalls(), r.calls) << r.address;
        EXPECT_EQ(result.first, r.success ? QStringLiteral("Ping success") : QStringLiteral("Ping Failed")) << r.address;
        EXPECT_EQ(result.second, r.success) << r.address;
    }
    EXPECT_EQ(controller->networkStep(), 3);
}

TEST_F(Ping, LinkDownOrNoPingProgramFails)
{
    // With the link down, even the address that answered in the test above must fail.
    root.writeFile("/.standin/net/esw0/link", "0\n");
    EXPECT_EQ(ping("192.168.1.16", "192.168.1.1", "", "255.255.255.0"), std::make_pair(QStringLiteral("Ping Failed"), false));
    // Copied into a string, because the setenv below may invalidate the pointer from getenv. The
    // variable has to be set already: a null pointer cannot make a string.
    const std::string saved = getenv("PHONE_TOOLS_DIR");
    // Points the tool search at a folder without a ping program; the old value is put back before
    // the result is checked.
    setenv("PHONE_TOOLS_DIR", root.root().c_str(), 1);
    auto result = ping("192.168.1.16", "192.168.1.1", "", "255.255.255.0");
    setenv("PHONE_TOOLS_DIR", saved.c_str(), 1);
    EXPECT_EQ(result, std::make_pair(QStringLiteral("Ping Failed"), false)) << "a ping that cannot start fails";
}
