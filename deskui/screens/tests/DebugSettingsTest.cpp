// The debug settings window and its Debug Levels page in the real host over
// the real debug model: validation, the keypad hand-back, the page's rows
// and cached flags, and Save with the python queue peer as the daemon.
#include "FeatureWindowFixture.h"

#include "BaseConfig.h"
#include "Button.h"
#include "DebugCnfg.h"
#include "DebugLevel.h"
#include "DebugSettings.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "KeyboardHost.h"
#include "QwertyButton.h"
#include "QwertyPureNumeric.h"
#include "RowElementType7.h"
#include "RowParts.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include "common/CnfgFiles.h"
#include "phonesys/Path.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>

#include <fstream>
#include <iterator>

namespace {

const char kCantServe[] = "Can't serve the request. Wait and try again, or restart the phone";

// Screen order of the page's rows.
enum { System, UserInterface, UiAdvance, Network, Call, Sip, Vopp, Media, Dbus, RowCount };

// Drives the window by touches and reads its state back as strings of nine characters, one per row
// in screen order with 1 for on. rows() is what the switches show and cached() what the page's
// getters return, so the two can be compared directly.
class DebugWindow : public FeatureWindowTest {
protected:
    void SetUp() override
    {
        // The base sets up first, since the window and its page can be fetched only from a started
        // program. Both pointers belong to the program and are fetched anew for each test.
        FeatureWindowTest::SetUp();
        start({});
        screen = win<debug>(W_DEBUG);
        ASSERT_NE(screen, nullptr);
        levels = screen->levels();
    }
    void TearDown() override
    {
        // This flag is global and outlives the window, so a test that switched the trace on would
        // pass it to the next one.
        gPrintFuncDebug = false;
        FeatureWindowTest::TearDown();
    }
    void openDebug()
    {
        host()->openWindow(197);
        ASSERT_TRUE(screen->isVisible());
    }
    void type(const QString &address, const QString &port)
    {
        screen->addressField()->changevalueText(address);
        screen->portField()->changevalueText(port);
    }
    void save()
    {
        clearAlert();
        // Taps the middle of the 90 by 46 button. The same button is "Save" on the main window and
        // "OK" on the Debug Levels page, so saving a changed level takes two calls of this helper.
        finger->tap(screen->saveButton()->mapTo(window, QPoint(45, 23)));
    }
    void openLevels() { finger->tap(screen->levelsRow()->mapTo(window, QPoint(240, 25))); }
    FieldSwitch *row(int screenRow) const { return levels->row(screenRow); }
    QString rows() const
    {
        QString out;
        for (int r = 0; r < RowCount; ++r)
            out += row(r)->getSwitchOnState() ? '1' : '0';
        return out;
    }
    QString cached() const
    {
        // The getters are listed in the order of the row enum, with the function flag third, so
        // that position r means the same row here and in rows().
        const bool flags[] = {levels->getsysstemFlag(), levels->getuiFlag(),   levels->getFuncFlag(),
                              levels->getnwFlag(),      levels->getcallFlag(), levels->getsipFlag(),
                              levels->getvoppFlag(),    levels->getmediaFlag(), levels->getdBusFlag()};
        QString out;
        for (bool f : flags)
            out += f ? '1' : '0';
        return out;
    }
    void setRows(const QString &bits)
    {
        // "User Interface" first, so that "UI Advance" takes its position.
        row(UserInterface)->changeSwitchOnState(true);
        // Going from the last row to the first sets "User Interface" after "UI Advance". The other
        // way round, switching it off would grey the row before its own position was set.
        for (int r = RowCount - 1; r >= 0; --r)
            row(r)->changeSwitchOnState(bits[r] == '1');
    }
    BaseConfig *debugModel() const { return gDebugCnfgDb; }
    DebugCnfg *debugCnfg() const { return gDebugCnfgDb; }
    // The queue peer as the daemon: its decoded frames.
    QJsonArray peer(const QStringList &commands)
    {
        QProcess p;
        p.start("/usr/bin/python3", QStringList{QStringLiteral(UIQUEUE_PEER), "--role", "daemon"} + commands);
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns one.
        EXPECT_TRUE(p.waitForFinished(20000));
        QJsonArray out;
        // The peer prints one JSON object per line. Blank lines, such as the one after the last
        // line break, are left out.
        for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
        return out;
    }
    std::string fileHex() const
    {
        std::ifstream in(SysPath(std::string(CNFG_DIR) + DEBUG_CNFG_FILE), std::ios::binary);
        // Reads the raw bytes with no regard to whitespace. If the file can't be opened the result
        // is an empty string, which fails the comparison.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return QByteArray::fromStdString(bytes).toHex().toStdString();
    }
    static std::string Record(int enable, const std::string &address, int port, int flags)
    {
        char tail[16];
        // Port and flags are 16 bits each with the low byte first: 1514 is 0x05ea and gives
        // "ea05", the flags 0xff give "ff00". With one byte for the enable switch and 17 for the
        // address the record is 22 bytes long.
        std::snprintf(tail, sizeof tail, "%02x%02x%02x%02x", port & 0xff, port >> 8, flags & 0xff, flags >> 8);
        char head[4];
        std::snprintf(head, sizeof head, "%02x", enable);
        return head + TextHex(address, 17) + tail;
    }

    debug *screen = nullptr;
    DebugLevel *levels = nullptr;
};

TEST_F(DebugWindow, OpensWithTheStoredValues)
{
    openDebug();
    EXPECT_EQ(screen->objectName(), "Debug");
    EXPECT_EQ(gMenuTitleBar->width(), 390);
    EXPECT_EQ(screen->saveButton()->geometry(), QRect(390, 0, 90, 46));
    EXPECT_EQ(screen->contentPanel()->geometry(), QRect(0, 46, 480, 226));
    EXPECT_EQ(screen->levelsRow()->y(), 150);
    EXPECT_FALSE(screen->enableSwitch()->getSwitchOnState());
    EXPECT_EQ(screen->addressField()->getValueText(), "");
    EXPECT_EQ(screen->portField()->getValueText(), "514");
    EXPECT_FALSE(levels->isVisible());
    // Defaults 0xDF: VoPP and UI Advance off.
    EXPECT_EQ(rows(), "110111011");
    // Opening the window fills the page's cached flags along with its switches, even though the
    // page itself has not been shown.
    EXPECT_EQ(cached(), "110111011");
    GrabToPng(window, "debug_main");
    host()->closeWindow(false);
    EXPECT_FALSE(screen->isVisible());
    // The title bar gets back the 90 pixels it had given to the Save button, or the next window
    // would start with a short title.
    EXPECT_EQ(gMenuTitleBar->width(), 480);
}

TEST_F(DebugWindow, AddressAndPortChecks)
{
    // The port has to be 514 or lie from 1024 to 65535, and both edges are tried from either side.
    // An empty address is accepted, while a given one needs four parts. In the two cases with port
    // 1 both fields are wrong and the alert names the address, so the address is checked first.
    const struct {
        const char *address, *port, *alert;  // "" alert: saved
    } cases[] = {
        {"", "514", ""},
        {"1.2.3.4", "1023", "Invalid Syslog Server Port"},
        {"1.2.3.4", "1024", ""},
        {"1.2.3.4", "65535", ""},
        {"1.2.3.4", "65536", "Invalid Syslog Server Port"},
        {"1.2.3.4", "99999", "Invalid Syslog Server Port"},
        {"1.2.3.4", "", "Invalid Syslog Server Port"},
        {"255.255.255.255", "1", "Invalid Syslog Server Address"},
        {"0.1.2.3", "1", "Invalid Syslog Server Address"},
        {"1.2.3", "514", "Invalid Syslog Server Address"},
        {"1.2.3.4.5", "514", "Invalid Syslog Server Address"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.address) + ":" + c.port);
        openDebug();
        type(c.address, c.port);
        save();
        EXPECT_EQ(alert(), c.alert);
        // A save that succeeds closes the window and puts the values into the model, so there is
        // nothing to go back from and the case ends here.
        if (*c.alert == '\0') {
            EXPECT_FALSE(screen->isVisible());
            EXPECT_EQ(qobject_cast<DebugCnfg *>(debugModel())->serverIp(), c.address);
            EXPECT_EQ(int(qobject_cast<DebugCnfg *>(debugModel())->serverPort()), QString(c.port).toInt());
            continue;
        }
        EXPECT_TRUE(screen->isVisible());
        const bool address = QString(c.alert).contains("Address");
        // The focus goes to the field the alert names and leaves the other one. What was typed
        // stays, so that it can be corrected.
        EXPECT_EQ(screen->addressField()->valueFocus, address);
        EXPECT_EQ(screen->portField()->valueFocus, !address);
        EXPECT_EQ(screen->addressField()->getValueText(), c.address);
        if (address)
            GrabToPng(window, "debug_alert");
        host()->closeWindow(false);
    }
}

TEST_F(DebugWindow, SaveReachesTheDaemonAndTheFile)
{
    // Takes the frames that starting the program left in the queue, so the count at the end covers
    // this save alone.
    peer({"drain"});
    openDebug();
    type("10.0.0.9", "1514");
    // Levels: VoPP on through the page and OK.
    openLevels();
    // openSubwindow gives 0 for the levels page and -1 when no page is open. The first save below
    // is the page's OK, which only goes back to the main window; the second one stores.
    ASSERT_EQ(screen->openSubwindow(), 0);
    row(Vopp)->changeSwitchOnState(true);
    save();
    EXPECT_EQ(screen->openSubwindow(), -1);
    EXPECT_TRUE(screen->isVisible());
    save();
    EXPECT_FALSE(screen->isVisible());
    // The default 0xdf lacks the bit 0x20 of VoPP, and with it the flags are 0xff. "UI Advance" is
    // still off, so it has no bit in this byte.
    const std::string record = Record(0, "10.0.0.9", 1514, 0xff);
    // The file is the record sent to the daemon with one more byte, 02, before it.
    EXPECT_EQ(fileHex(), "02" + record);

    const QJsonArray frames = peer({"drain"});
    int found = 0;
    // A frame holds messages and a message holds information elements. The save has to show up as
    // exactly one element 35 of a Config message; its length of 22 is 1 + 17 + 2 + 2 bytes.
    for (const QJsonValue &f : frames)
        for (const QJsonValue &m : f.toObject()["messages"].toArray())
            for (const QJsonValue &ie : m.toObject()["ies"].toArray())
                if (m.toObject()["name"] == "Config" && ie.toObject()["ie"] == 35) {
                    ++found;
                    EXPECT_EQ(ie.toObject()["sub"].toInt(), 10);
                    EXPECT_EQ(ie.toObject()["len"].toInt(), 22);
                    EXPECT_EQ(ie.toObject()["data"].toString().toStdString(), record);
                }
    EXPECT_EQ(found, 1);

    // Back drops what is typed; reopening shows the stored values.
    openDebug();
    type("9.9.9.9", "2000");
    host()->closeWindow(false);
    openDebug();
    EXPECT_EQ(screen->addressField()->getValueText(), "10.0.0.9");
    EXPECT_EQ(screen->portField()->getValueText(), "1514");

    // Queue removed: the toast, the window closes, the file holds the values.
    peer({"remove"});
    // The window is still open from the check above. The levels are not touched, so the flags in
    // the expected file stay 0xff; 2000 is 0x07d0 and is stored as "d007".
    screen->enableSwitch()->changeSwitchOnState(true);
    type("10.0.0.10", "2000");
    toasts();
    save();
    EXPECT_EQ(toasts(), QStringList{kCantServe});
    EXPECT_FALSE(screen->isVisible());
    // The file is written although the message could not be sent, so the values last even when the
    // user sees the toast.
    EXPECT_EQ(fileHex(), "02" + Record(1, "10.0.0.10", 2000, 0xff));
    openDebug();
    EXPECT_TRUE(screen->enableSwitch()->getSwitchOnState());
    EXPECT_EQ(screen->portField()->getValueText(), "2000");
}

TEST_F(DebugWindow, KeypadHandBack)
{
    openDebug();
    // pos is the focused field at the time the keypad closes, 1 for the address and 2 for the
    // port. With 0 no field has the focus and the text is dropped, so both stay as they were.
    const struct {
        int pos;
        const char *address, *port;
    } cases[] = {{1, "192.168.1.2", "514"}, {2, "", "1500"}, {0, "", "514"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pos);
        // The window stays open through all cases, so the text handed back in one has to be
        // cleared for the next.
        type("", "514");
        FieldValue *field = c.pos == 2 ? screen->portField() : screen->addressField();
        if (c.pos == 2)
            screen->slotServerPortCompOnSigOpenQwerty();
        else
            screen->slotServerIpCompOnSigOpenQwerty();
        ASSERT_EQ(window->getCurrentQwertytype(), 2);
        EXPECT_EQ(gPureNumQwertyComp->getFeatureId(), 197);
        EXPECT_EQ(gPureNumQwertyComp->getEditMode(), field->getEditmode());
        bool dot = false;
        // The keypad is one shared object, so the dot key has to be set at every opening: an
        // address needs it, a port must not have it. Case 2 follows an address case and would show
        // a key left enabled.
        for (QwertyButton *key : gPureNumQwertyComp->findChildren<QwertyButton *>())
            if (key->label()->getText() == ".")
                dot = key->isEnabled();
        EXPECT_EQ(dot, c.pos != 2);
        if (c.pos == 1)
            GrabToPng(window, "debug_keypad");
        // Set after the keypad has opened, to replace whatever focus the opening chose. The host
        // looks at it when the text comes back.
        host()->focusedFieldIndex = c.pos;
        keypadDone(c.pos == 2 ? "1500" : "192.168.1.2");
        EXPECT_TRUE(screen->isVisible());
        EXPECT_EQ(screen->addressField()->getValueText(), c.address);
        EXPECT_EQ(screen->portField()->getValueText(), c.port);
        if (c.pos != 0) {
            // The cursor ends up behind the last character, so further typing continues the text.
            EXPECT_EQ(field->getCurPos(), field->getValueText().size());
        }
    }
}

TEST_F(DebugWindow, LevelsPageRowsAndCache)
{
    openDebug();
    openLevels();
    EXPECT_TRUE(levels->isVisible());
    EXPECT_FALSE(screen->contentPanel()->isVisible());
    EXPECT_EQ(levels->geometry(), QRect(0, 46, 480, 226));
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Debug Levels");
    EXPECT_EQ(screen->saveButton()->captionLabel()->getText(), "OK");
    GrabToPng(window, "debug_levels_top");
    // Nine rows of 50 are 450 pixels in a view of 226, so 224 is the lowest position.
    levels->scrollArea()->verticalScrollBar()->setValue(224);
    GrabToPng(window, "debug_levels_scrolled");

    // "User Interface" off greys "UI Advance" and keeps its position.
    row(UiAdvance)->changeSwitchOnState(true);
    // The order matters: "UI Advance" is switched on while its row is still enabled, and greyed
    // only then.
    row(UserInterface)->changeSwitchOnState(false);
    EXPECT_FALSE(row(UiAdvance)->isEnabled());
    EXPECT_FLOAT_EQ(row(UiAdvance)->content().opacity(), 0.2f);
    EXPECT_TRUE(row(UiAdvance)->getSwitchOnState());
    // Getters keep the cached flags until OK.
    EXPECT_EQ(cached(), "110111011");
    // A language change keeps the page's caption and title.
    screen->slotOnLanguageChanged();
    EXPECT_EQ(screen->saveButton()->captionLabel()->getText(), "OK");
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Debug Levels");

    // Back drops the rows; the page opens again at its top with the cache.
    host()->closeWindow(false);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->openSubwindow(), -1);
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Debug");
    openLevels();
    // The page was left scrolled to 224, so a position kept from the last time would show here.
    EXPECT_EQ(levels->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(rows(), "110111011");
    EXPECT_TRUE(row(UiAdvance)->isEnabled());

    // OK caches every row, the disabled one too.
    row(UiAdvance)->changeSwitchOnState(true);
    row(UserInterface)->changeSwitchOnState(false);
    row(Sip)->changeSwitchOnState(false);
    save();
    // From 110111011, position 1 goes off, position 2 on and position 5 off, which gives
    // 101110011. "UI Advance" is cached as on even though its row is greyed.
    EXPECT_EQ(cached(), "101110011");
    EXPECT_EQ(screen->saveButton()->captionLabel()->getText(), "Save");
}

TEST_F(DebugWindow, EveryLoadShowsTheValueInEveryRow)
{
    // The model: user interface off, function print on.
    ASSERT_TRUE(debugCnfg()->submitViewData(0, QString(), 514, true, false, true, true, true, false, true, true, true));
    openDebug();
    // The model takes the function print flag as its last argument, while the page shows it as the
    // third row. It reads as on here although the row is greyed, because "User Interface" is off.
    EXPECT_EQ(rows(), "101111011");
    EXPECT_FALSE(row(UiAdvance)->isEnabled());
    host()->closeWindow(false);

    // Function print off in the model while the row is greyed.
    ASSERT_TRUE(debugCnfg()->submitViewData(0, QString(), 514, true, false, true, true, true, false, true, true, false));
    openDebug();
    // A disabled row has to follow the model as well. If loading passed it over, the 1 from the
    // opening before would still stand at position 2.
    EXPECT_EQ(rows(), "100111011");
    EXPECT_EQ(cached(), "100111011");

    // Reopening the page after Back shows the cache, not the greyed row's
    // last position.
    openLevels();
    // The only way to move the greyed row: enable it through "User Interface", switch it on, then
    // grey it again. It now differs from the cache, and Back has to drop that.
    row(UserInterface)->changeSwitchOnState(true);
    row(UiAdvance)->changeSwitchOnState(true);
    row(UserInterface)->changeSwitchOnState(false);
    host()->closeWindow(false);
    openLevels();
    EXPECT_EQ(rows(), "100111011");
    EXPECT_FALSE(row(UiAdvance)->isEnabled());
}

TEST_F(DebugWindow, FunctionTraceAfterSave)
{
    // The three low bits run through all eight combinations of the main switch, "User Interface"
    // and "UI Advance".
    for (int bits = 0; bits < 8; ++bits) {
        const bool enable = bits & 1, ui = bits & 2, func = bits & 4;
        SCOPED_TRACE(bits);
        openDebug();
        screen->enableSwitch()->changeSwitchOnState(enable);
        openLevels();
        setRows(QString("1%1%2111011").arg(ui ? '1' : '0').arg(func ? '1' : '0'));
        save();
        // The save before this one is the page's OK and only caches the levels. This one stores
        // them and closes the window.
        save();
        ASSERT_FALSE(screen->isVisible());
        // The trace needs all three switches, so it is on just for bits equal to 7. Since that is
        // the last round, the earlier ones show that none of the partial combinations turns it on.
        EXPECT_EQ(gPrintFuncDebug, enable && ui && func);
    }
}

}  // namespace
