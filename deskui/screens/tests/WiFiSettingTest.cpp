// The Wi-Fi settings window as deskui builds it, with its scan and manual
// entry sub-windows: the python peer plays the daemon's Wi-Fi states, scan
// results and time-outs on the real queue; the window's requests are read
// as the bytes the daemon gets.
#include "FeatureWindowFixture.h"

#include "Button.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "ConfirmationDialog.h"
#include "EditBox.h"
#include "FieldComboIndicator.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "KeyboardHost.h"
#include "LineEdit.h"
#include "ManuallyAddNw.h"
#include "QwertyAlphaNumeric.h"
#include "RowElementType7.h"
#include "ScanNw.h"
#include "ScanNwDelegate.h"
#include "ScanNwList.h"
#include "ScrollBar.h"
#include "Switch.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "UiStateInfo.h"
#include "WiFiSetting.h"

#include "LogCapture.h"

#include "common/NwCnfg.h"
#include "common/UiMsg.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>

#include <cstring>
#include <numeric>
#include <sys/msg.h>

namespace {

// Feature number that open() passes to host()->openWindow; win<> finds the same window through
// W_WIFI_SETTING instead.
const int kWifi = 196;

// One request to the daemon: "TT II SS" (type, IE, sub-IE) and its data.
struct Request {
    // Type, IE and sub-IE in two-digit hex. The daemon commands further down are written in
    // decimal, so the scan request reads "08 08 0d" here while its answer is sent as "send 8 8
    // 13".
    std::string head;
    QByteArray data;
};

// The terminating zero is part of the bytes sent: "Home" becomes 486f6d6500.
std::string NameHex(const char *name)
{
    return QByteArray(name).append('\0').toHex().toStdString();
}

// One scan result entry.
QByteArray Network(const char *name, int auth, int strength, bool current = false)
{
    // The entry is zeroed first and the copy stops one byte short of the field, so a name that is
    // too long is cut but still zero-terminated, and unused bytes are the same on every run.
    WiFiScanResultInfo_t e;
    std::memset(&e, 0, sizeof e);
    std::strncpy(e.ssId, name, sizeof e.ssId - 1);
    e.authMode = uint32_t(auth);
    e.signalStrength = uint8_t(strength);
    e.isCurrentSSID = current ? 1 : 0;
    return QByteArray(reinterpret_cast<const char *>(&e), sizeof e);
}

// Fixture for the window and its two sub-windows. A test acts through the finger or the host,
// plays the daemon with wifiState, sysInfo and scanResults, then reads what was sent with
// requests() or heads(). Both readers empty the queue, so a test calls them before a step to drop
// older requests and once after it to check the new ones.
class WiFiTest : public FeatureWindowTest {
protected:
    // The status and name are globals that outlive a window, so they are set back before start()
    // builds the screens. The state counter is connected after start(), and the closing requests()
    // drops whatever start-up queued, so a test begins with an empty queue.
    void SetUp() override
    {
        FeatureWindowTest::SetUp();
        connectionStatus = 9;
        ssId.clear();
        start({});
        QObject::connect(gUiStateInfoDb, &UiStateInfo::sigStateChanged, [this] { ++states; });
        requests();
    }
    void TearDown() override
    {
        // Reset here and not in the test that sets it, because a failed ASSERT leaves the test
        // body early and would keep debug output on for the tests that follow.
        gPrintFuncDebug = 0;
        FeatureWindowTest::TearDown();
        connectionStatus = 9;
        ssId.clear();
    }

    WiFiSetting *wifi() const { return win<WiFiSetting>(W_WIFI_SETTING); }
    ScanNw *scan() const { return wifi()->scanWindow(); }
    ManuallyAddNw *manual() const { return wifi()->manualWindow(); }
    ConfirmationDialog *single() const { return qobject_cast<ConfirmationDialog *>(gSingleButtonConfirmDialog); }
    ConfirmationDialog *confirm() const { return qobject_cast<ConfirmationDialog *>(gConfirmationDialog); }

    // Taps the centre of the widget in window coordinates, so the press goes through the window's
    // normal hit testing. A widget that is covered or scrolled out of view does not get the tap.
    void tapOn(QWidget *w) { finger->tap(w->mapTo(window, w->rect().center())); }

    // Wi-Fi requests since the last call: Config IE 36 and Signal IE 8.
    std::vector<Request> requests()
    {
        // System V message layout: the leading long is the message type, and the size given to
        // msgrcv counts only mtext.
        struct {
            long mtype;
            char mtext[UI_MSG_MAX_TEXT];
        } m;
        std::vector<Request> out;
        ssize_t n;
        // IPC_NOWAIT makes the call return -1 once no message of this type is left, which ends the
        // loop. A removed queue gives -1 as well, so the result is then simply empty.
        while ((n = msgrcv(ctl->commMgr()->queueId(), &m, sizeof(m.mtext), MSTR_SEND_MSG, IPC_NOWAIT)) >= 0) {
            // [count][type][length 3][IE count][IE][sub-IE][length 2][data]
            const QByteArray f(m.mtext, int(n));
            // The header takes ten bytes, so this check keeps the fixed indexes below in range. A
            // shorter message has already left the queue and is dropped, as are messages with
            // another type or IE.
            if (f.size() < 10)
                continue;
            const int type = quint8(f[1]), ie = quint8(f[6]);
            if (!((type == 0 && ie == 36) || (type == 8 && ie == 8)))
                continue;
            char head[12];
            std::snprintf(head, sizeof head, "%02x %02x %02x", type, ie, quint8(f[7]));
            // The length is little endian: 297 arrives as 29 01, which is 0x29 + (0x01 << 8) = 41
            // + 256. The quint8 casts stop bytes above 127 from turning negative before the shift.
            const int len = quint8(f[8]) | quint8(f[9]) << 8;
            out.push_back({head, f.mid(10, len)});
        }
        return out;
    }
    // Takes the messages off the queue just as requests() does and throws the data away, so a test
    // that also needs the data must call requests() instead.
    std::vector<std::string> heads()
    {
        std::vector<std::string> out;
        for (const Request &r : requests())
            out.push_back(r.head);
        return out;
    }

    // The daemon's Wi-Fi state (SysInfo IE 1, the event in the sub-IE).
    void wifiState(int sub, const char *name = nullptr)
    {
        // The count is taken before sending, and the wait ends only when sigStateChanged has fired
        // again. The checks after the call thus see the new state, even when the same state is
        // sent twice in a row. Without a name the command carries no data.
        const int before = states;
        const QString hex = name != nullptr ? QString::fromStdString(NameHex(name)) : QString();
        ASSERT_TRUE(daemonSends({QStringLiteral("send 2 1 %1 %2").arg(sub).arg(hex)},
                                [&] { return states > before; }));
    }
    void sysInfo(int ie)
    {
        // Same wait as in wifiState, for a SysInfo IE other than the Wi-Fi one, with four zero
        // bytes as its data.
        const int before = states;
        ASSERT_TRUE(daemonSends({QStringLiteral("send 2 %1 0 00000000").arg(ie)}, [&] { return states > before; }));
    }
    // Scan results (Signal IE 8, sub-IE 13), each message one command.
    void scanResults(const QList<QByteArray> &messages)
    {
        QStringList commands;
        for (const QByteArray &m : messages)
            commands << QStringLiteral("send 8 8 13 ") + QString::fromLatin1(m.toHex());
        // Number of entries in all messages together, at 44 bytes an entry: four networks in one
        // message are 176 bytes, so the wait ends at four rows. An empty message adds nothing to
        // wait for, which is why the "none found" case sends its command itself.
        const int want = int(std::accumulate(messages.begin(), messages.end(), qsizetype(0),
                                             [](qsizetype n, const QByteArray &m) { return n + m.size(); }) /
                             44);
        ASSERT_TRUE(daemonSends(commands, [&] { return listRows() >= want; }));
    }
    // The list model may not exist yet, which counts as no rows.
    int listRows() const { return gScaNwListDb != nullptr ? gScaNwListDb->rowCount() : 0; }

    void open()
    {
        host()->openWindow(kWifi);
        ASSERT_TRUE(wifi()->isVisible());
    }
    // The tap toggles the switch, so this works only from the off state a fresh window has. It
    // leaves a configuration request in the queue that the caller has to drain.
    void switchOn()
    {
        tapOn(wifi()->switchRow()->onOffSwitch());
        ASSERT_TRUE(wifi()->getWifiConnectivityFlag());
    }
    // Opens the scan view through the confirmation and delivers the results.
    void openScan(const QList<QByteArray> &messages)
    {
        // After power-on the scan question comes first.
        const bool asked = window->getPowerOnCompleted();
        // Whether the question is expected was read before this tap, so the helper works both
        // before and after power-on has completed.
        tapOn(wifi()->scanRow());
        EXPECT_EQ(confirm()->isVisible(), asked);
        if (asked) {
            EXPECT_EQ(wifi()->wifiDialogType, WiFiSetting::SCAN_CONFIRM);
            confirm()->slotSigYesClicked();
        }
        ASSERT_TRUE(scan()->isVisible());
        // This also empties the queue, so the caller starts clean. With no messages given the
        // helper stops here and leaves the view searching.
        EXPECT_EQ(heads(), std::vector<std::string>{"08 08 0d"});
        if (messages.isEmpty())
            return;
        scanResults(messages);
        // Fires the 20 ms timer that shows the list after the last result, without really waiting
        // for it.
        ExpireTimers(scan(), 20);
    }
    // Middle of a 50-pixel row: row 2 gives y = 2 * 50 + 25 = 125. The sum leaves out scrolling,
    // so it holds only while the list is at its top.
    QPoint rowPoint(int row) const { return scan()->list()->mapTo(window, QPoint(240, row * 50 + 25)); }
    // A double tap on the row's box opens the keyboard; Done with text.
    void typeOnKeyboard(FieldValue *row, const QString &text)
    {
        // The text is put into the keyboard component directly instead of key by key, with the
        // cursor at its end. Closing with the keyboard's own feature id then hands the text back
        // to the row that opened it.
        finger->doubleTap(row->valueBox()->mapTo(window, row->valueBox()->rect().center()));
        ASSERT_EQ(window->getCurrentQwertytype(), 1);
        gAlphaNumQwertyComp->setFieldValueText(text);
        gAlphaNumQwertyComp->setInputFieldCurPos(int(text.size()));
        host()->slotClosingQwerty(gAlphaNumQwertyComp->getFeatureId());
    }
    QString statusLine() const { return wifi()->statusRow()->getValueText(); }
    QString title() const { return gMenuTitleBar->titleLine()->getText(); }

    // Number of sigStateChanged signals so far; wifiState() and sysInfo() compare it with an
    // earlier value to know that their message was handled.
    int states = 0;
};

TEST_F(WiFiTest, SwitchSendsTheFlagAndFollowsTheModel)
{
    open();
    // The status value 9 set in SetUp shows as "---", meaning that no state has come from the
    // daemon yet.
    EXPECT_EQ(statusLine(), "---");
    EXPECT_TRUE(wifi()->scanRow()->getEnable());
    EXPECT_FALSE(wifi()->manualRow()->getEnable());
    switchOn();
    std::vector<Request> r = requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].head, "00 24 0a");
    // The whole configuration record: one leading byte, 188 bytes of settings and a 108-byte
    // network entry, 1 + 188 + 108 = 297. The leading byte is 0 for the switch and 1 when a
    // network is saved or removed; byte 2 carries the switch flag.
    ASSERT_EQ(r[0].data.size(), 297);
    EXPECT_EQ(int(r[0].data[0]), 0);
    EXPECT_EQ(int(r[0].data[2]), 1);
    EXPECT_TRUE(wifi()->manualRow()->getEnable());

    // Off: rows 3 and 4 at once; the line waits for the next state.
    tapOn(wifi()->switchRow()->onOffSwitch());
    r = requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(int(r[0].data[2]), 0);
    EXPECT_FALSE(wifi()->scanRow()->getEnable());
    EXPECT_FALSE(wifi()->manualRow()->getEnable());
    EXPECT_EQ(statusLine(), "---");
    sysInfo(4);
    // The text changes only now, on the daemon's message: switching off sent the request but left
    // the line at "---".
    EXPECT_EQ(statusLine(), "Wi-Fi is disabled");
    EXPECT_EQ(connectionStatus, 0);

    // A refused request: toast, the switch stays where the finger put it.
    msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    // Reading the toasts also clears them, so the check below sees only the one caused by the tap.
    // With the queue removed the request cannot be sent.
    toasts();
    tapOn(wifi()->switchRow()->onOffSwitch());
    EXPECT_EQ(toasts(), QStringList{uiMsgCantServe});
    EXPECT_TRUE(wifi()->switchRow()->getSwitchOnState());
}

TEST_F(WiFiTest, DaemonStatesSetTheStatusLine)
{
    open();
    switchOn();
    requests();
    struct Row {
        int sub;
        const char *name;
        int status;
        const char *text;
        bool scanEnabled;
    };
    // The order of the rows matters. Sub-IE 4 comes without a name and must still show "Office"
    // from the row before. Sub-IE 0 maps to status 8 because status 0 already means disabled. The
    // missing adapter is sent twice to show that a repeat over the settings list raises no toast
    // either.
    const Row rows[] = {
        {0, nullptr, 8, "Detecting Wi-Fi adapter...", true},
        {1, nullptr, 1, "Wi-Fi adapter not found", false},
        {1, nullptr, 1, "Wi-Fi adapter not found", false},
        {2, nullptr, 2, "Not Configured", true},
        {3, "Office", 3, "Connecting with Office", true},
        {4, nullptr, 4, "Not Connected - Office", true},
        {5, "Office", 5, "Disconnecting - Office", true},
        {6, "Home", 6, "Not Connected - Home", true},
        {7, "Home", 7, "Connected with Home", true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.sub);
        wifiState(r.sub, r.name);
        EXPECT_EQ(connectionStatus, r.status);
        EXPECT_EQ(statusLine(), r.text);
        EXPECT_EQ(wifi()->scanRow()->getEnable(), r.scanEnabled);
        EXPECT_TRUE(toasts().isEmpty());
    }
    // A state that is not Wi-Fi leaves the line.
    sysInfo(6);
    EXPECT_EQ(statusLine(), "Connected with Home");
    // Showing a state is passive: none of the messages above may make the window send something to
    // the daemon.
    EXPECT_TRUE(requests().empty());

    // The window need not be shown: Phone Info reads the same status.
    host()->closeWindow(true);
    wifiState(6, "Home");
    // The status follows the daemon even with the window closed, so the handler must not depend on
    // visibility.
    EXPECT_EQ(connectionStatus, 6);
}

TEST_F(WiFiTest, OptionsSendWhatTheUserSaw)
{
    open();
    switchOn();
    // The options offered depend on the state, so a known name and "not connected" are set before
    // the first tap on the line.
    wifiState(6, "Home");
    requests();
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);

    // Not connected: Connect, Remove.
    tapOn(wifi()->statusRow());
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(wifi()->options()->getData(0), "Connect");
    EXPECT_EQ(wifi()->options()->getData(1), "Remove");
    host()->setSlectedOptionIndex(0);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(wifi()->activeSubWindow, -1);
    EXPECT_EQ(heads(), std::vector<std::string>{"08 08 10"});

    // The status flips to connected under the open list: "Connect" sends nothing.
    tapOn(wifi()->statusRow());
    wifiState(7, "Home");
    host()->setSlectedOptionIndex(0);
    // Index 0 was "Connect" when the list opened, but means "Disconnect" in the new state. Acting
    // on the index alone would drop the connection the user had just asked for.
    EXPECT_TRUE(requests().empty());

    tapOn(wifi()->statusRow());
    EXPECT_EQ(wifi()->options()->getData(0), "Disconnect");
    host()->setSlectedOptionIndex(0);
    EXPECT_EQ(heads(), std::vector<std::string>{"08 08 0f"});

    tapOn(wifi()->statusRow());
    host()->setSlectedOptionIndex(1);
    // Remove is sent as a configuration record with leading byte 1 and the network entry, the 108
    // bytes from offset 189 to the end, all zero.
    std::vector<Request> r = requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].head, "00 24 0a");
    EXPECT_EQ(int(r[0].data[0]), 1);
    EXPECT_EQ(r[0].data.mid(1 + 188), QByteArray(108, '\0'));

    // Back with the list open closes only the list.
    tapOn(wifi()->statusRow());
    // The return value 1 says that the window used the Back press itself, so the window stays
    // open.
    EXPECT_EQ(wifi()->procBackClicked(), 1);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(wifi()->isVisible());

    // Other states: a tap opens nothing.
    wifiState(2);
    tapOn(wifi()->statusRow());
    EXPECT_FALSE(list->isVisible());
}

TEST_F(WiFiTest, DragOverTheListCancelsTheTap)
{
    open();
    switchOn();
    // The limit is five pixels: a drag of six is a scroll and opens nothing, while a drag of five
    // still counts as a tap.
    const QPoint at = wifi()->manualRow()->mapTo(window, QPoint(240, 25));
    finger->press(at);
    finger->drag(at, at + QPoint(0, 6), 6);
    finger->release();
    // The tap's action may still be a posted event; without delivering it the check that nothing
    // opened would pass too early.
    DeliverPosted();
    EXPECT_FALSE(manual()->isVisible());
    // The drag may have moved the list, so it is put back to the top; otherwise the same point
    // could lie on another row.
    wifi()->scroller()->verticalScrollBar()->setValue(0);

    finger->press(at);
    finger->drag(at, at + QPoint(0, 5), 5);
    finger->release();
    DeliverPosted();
    EXPECT_TRUE(manual()->isVisible());
    EXPECT_EQ(wifi()->activeSubWindow, 1);
    EXPECT_FALSE(wifi()->listBody()->isVisible());
}

TEST_F(WiFiTest, ScanListsJoinsAndReturnsOnConnect)
{
    open();
    switchOn();
    wifiState(2);
    requests();
    openScan({});
    EXPECT_EQ(title(), "Scan for Networks");
    EXPECT_EQ(gMenuTitleBar->width(), 390);
    EXPECT_EQ(scan()->statusText(), "Searching for available Wi-Fi Networks...");
    EXPECT_FALSE(scan()->button()->isEnabled() && scan()->getScanState() != ScanNw::SEARCHING);
    GrabToPng(window, "wifi_scan_searching");

    // The entries are already strongest first, so the rows keep this order: Office 0, Cafe 1, Home
    // 2, Lab 3. Home carries the current-network mark.
    scanResults({Network("Office", 3, 120) + Network("Cafe", 0, 50) + Network("Home", 2, 30, true) +
                 Network("Lab", 1, 10)});
    // Nothing for 20 ms, then the list.
    EXPECT_FALSE(scan()->list()->isVisible());
    EXPECT_EQ(ExpireTimers(scan(), 20), 1);
    EXPECT_TRUE(scan()->list()->isVisible());
    // Four rows of 50 pixels fit below the limit of 226, so the list takes exactly 200 and needs
    // no scroll indicator.
    EXPECT_EQ(scan()->list()->height(), 200);
    EXPECT_FALSE(scan()->indicator()->isVisible());
    EXPECT_EQ(scan()->getScanState(), ScanNw::RESULTS);
    GrabToPng(window, "wifi_scan_results");

    // The current network cannot be picked.
    finger->tap(rowPoint(2));
    DeliverPosted();
    EXPECT_FALSE(scan()->passwordPage()->isVisible());

    // WPA2: password window titled with the name, then Join.
    finger->tap(rowPoint(0));
    DeliverPosted();
    ASSERT_TRUE(scan()->passwordPage()->isVisible());
    EXPECT_EQ(title(), "Office");
    EXPECT_EQ(scan()->button()->captionLabel()->getText(), "Join");
    typeOnKeyboard(scan()->password(), "correct horse");
    // One star for each of the 13 characters; the row never shows the key itself.
    EXPECT_EQ(scan()->password()->valueBox()->lineEdit->text(), QString(13, '*'));
    GrabToPng(window, "wifi_scan_password");
    tapOn(scan()->button());
    std::vector<Request> r = requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].head, "08 08 0e");
    // A join carries just the 108-byte network entry: name from byte 0, security mode from byte
    // 36, key from byte 40. The lengths 7 and 14 compared below are one more than the texts, so
    // the terminating zeros are checked too.
    ASSERT_EQ(r[0].data.size(), 108);
    EXPECT_EQ(r[0].data.left(7), QByteArray("Office", 7));
    EXPECT_EQ(int(r[0].data[36]), 3);
    EXPECT_EQ(r[0].data.mid(40, 14), QByteArray("correct horse", 14));
    EXPECT_TRUE(single()->isVisible());
    EXPECT_EQ(single()->getMessageText(), "Connecting with Office");
    EXPECT_EQ(wifi()->wifiDialogType, WiFiSetting::CONNECTING);
    EXPECT_FALSE(scan()->passwordPage()->isVisible());
    EXPECT_EQ(title(), "Scan for Networks");
    GrabToPng(window, "wifi_dialog_connecting");

    // Connecting keeps the dialog; connected closes it and shows the list.
    wifiState(3, "Office");
    // State 3 only reports progress. State 7 ends the join, and it has to close the dialog and the
    // scan view together to get back to the list.
    EXPECT_TRUE(single()->isVisible());
    wifiState(7, "Office");
    EXPECT_FALSE(single()->isVisible());
    EXPECT_FALSE(scan()->isVisible());
    EXPECT_TRUE(wifi()->listBody()->isVisible());
    EXPECT_EQ(wifi()->wifiDialogType, WiFiSetting::NO_DIALOG);
    EXPECT_EQ(statusLine(), "Connected with Office");
    EXPECT_EQ(gMenuTitleBar->width(), 480);
    GrabToPng(window, "wifi_list_connected");
}

TEST_F(WiFiTest, OpenNetworkJoinsOnTapAndHoldPicksOnce)
{
    open();
    switchOn();
    wifiState(2);
    requests();
    openScan({Network("Cafe", 0, 50) + Network("Office", 3, 40)});

    // Open: joined at once with an empty key, the list stays.
    finger->tap(rowPoint(0));
    DeliverPosted();
    std::vector<Request> r = requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].head, "08 08 0e");
    // All 64 key bytes must be zero, so that nothing left from an earlier prompt goes out with an
    // open network.
    EXPECT_EQ(r[0].data.mid(40, 64), QByteArray(64, '\0'));
    EXPECT_TRUE(scan()->list()->isVisible());

    // Cancel on the connecting dialog: the pending join's kind (1).
    single()->slotSigNoClicked();
    r = requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].head, "08 08 11");
    // The kind is a four-byte little-endian number, and the explicit length keeps its zero bytes
    // in the comparison.
    EXPECT_EQ(r[0].data, QByteArray("\x01\0\0\0", 4));
    EXPECT_EQ(wifi()->wifiDialogType, WiFiSetting::NO_DIALOG);

    // A hold picks the row; the release that follows picks nothing more.
    const QPoint p = rowPoint(0);
    finger->press(p);
    // Exactly one hold timer is running while the row is pressed. Firing it sends the join, and
    // the single request found after the release shows that the tap did not send a second one.
    EXPECT_EQ(ExpireHoldTimers(scan()), 1);
    finger->release();
    DeliverPosted();
    EXPECT_EQ(heads(), std::vector<std::string>{"08 08 0e"});
    single()->slotSigNoClicked();
    requests();

    // A press that leaves its row neither picks nor holds.
    finger->press(p);
    // The press is at y 25 of row 0, and 30 pixels further down is y 55, inside row 1. Leaving the
    // row has to stop the hold timer, hence 0 timers fired.
    finger->drag(p, p + QPoint(0, 30), 30);
    EXPECT_EQ(ExpireHoldTimers(scan()), 0);
    finger->release();
    DeliverPosted();
    EXPECT_TRUE(requests().empty());

    // A press whose row a new result took away picks nothing.
    finger->press(rowPoint(1));
    // The list is emptied while the finger is down. The hold timer still fires, so both the hold
    // and the release must cope with a row that no longer exists.
    gScaNwListDb->clearList();
    EXPECT_EQ(ExpireHoldTimers(scan()), 1);
    finger->release();
    DeliverPosted();
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(scan()->passwordPage()->isVisible());
}

TEST_F(WiFiTest, ScanGeometryNoneAndTimeout)
{
    open();
    switchOn();
    wifiState(2);
    requests();
    QByteArray all;
    for (int i = 0; i < 5; ++i)
        all += Network(QByteArray("Net").append(char('A' + i)).constData(), 2, 200 - i);
    openScan({all});
    // Five rows need 250 pixels but the list stops at 226. The indicator's range is the hidden
    // part, 250 - 226 = 24, and its ratio is the visible share, 226 / 250.
    EXPECT_EQ(scan()->list()->height(), 226);
    EXPECT_TRUE(scan()->indicator()->isVisible());
    EXPECT_FLOAT_EQ(scan()->indicator()->getRange(), 24.0f);
    EXPECT_FLOAT_EQ(scan()->indicator()->getRatio(), 226.0f / 250.0f);

    // Rescan: 6 networks, then 7 more in a second message.
    tapOn(scan()->button());
    EXPECT_EQ(heads(), std::vector<std::string>{"08 08 0d"});
    QByteArray first, second;
    for (int i = 0; i < 13; ++i)
        (i < 6 ? first : second) += Network(QByteArray("Wlan").append(char('A' + i)).constData(), 3, 250 - i);
    scanResults({first});
    ExpireTimers(scan(), 20);
    EXPECT_EQ(scan()->list()->height(), 226);
    // Six rows: 6 * 50 - 226 = 74.
    EXPECT_FLOAT_EQ(scan()->indicator()->getRange(), 74.0f);
    // The first six networks are sent again together with the seven new ones. The count must come
    // to 13 and not 19, so repeated networks may not add rows.
    scanResults({first, second});
    EXPECT_EQ(listRows(), 13);
    EXPECT_FLOAT_EQ(scan()->indicator()->getRange(), 13 * 50 - 226.0f);
    EXPECT_FLOAT_EQ(scan()->indicator()->getRatio(), 226.0f / 650.0f);

    // None found, then a time-out.
    tapOn(scan()->button());
    requests();
    // An empty result adds no row to wait for, so the condition itself fires the 20 ms timer. It
    // stays false until the message has arrived and started that timer, or until the view has left
    // SEARCHING.
    ASSERT_TRUE(daemonSends({"send 8 8 13"}, [&] { return scan()->getScanState() != ScanNw::SEARCHING ||
                                                           ExpireTimers(scan(), 20) > 0; }));
    ExpireTimers(scan(), 20);
    EXPECT_EQ(scan()->statusText(), "No Wi-Fi Network found");
    EXPECT_TRUE(scan()->button()->isEnabled());
    GrabToPng(window, "wifi_scan_none");
    tapOn(scan()->button());
    ASSERT_TRUE(daemonSends({"send 8 8 19"}, [&] { return scan()->getScanState() == ScanNw::TIMED_OUT; }));
    EXPECT_EQ(scan()->statusText(), "Request timed out");
    GrabToPng(window, "wifi_scan_timed_out");

    // Back from the list cancels the scan and returns to the settings list.
    requests();
    host()->closeFeature(false);
    EXPECT_FALSE(scan()->isVisible());
    EXPECT_TRUE(wifi()->isVisible());
    EXPECT_EQ(heads(), std::vector<std::string>{"08 08 11"});
}

TEST_F(WiFiTest, SignalPicturesByStrength)
{
    open();
    switchOn();
    wifiState(2);
    requests();
    // Values on both sides of each limit: 0 is level 1, 1 to 23 level 2, 24 to 99 level 3, and 100
    // level 4.
    const int strengths[] = {0, 1, 23, 24, 99, 100};
    QByteArray all;
    for (int i = 0; i < 6; ++i)
        all += Network(QByteArray("S").append(char('0' + i)).constData(), 2, strengths[i]);
    openScan({all});
    // Rows are sorted strongest first: 100, 99, 24, 23, 1, 0.
    const int levels[] = {4, 3, 3, 2, 2, 1};
    // Only four rows are checked because the 226-pixel list shows just those in full. The
    // strengths were given weakest first, so row 0 belongs to strengths[5], which is 100.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(ScanNwDelegate::signalLevel(strengths[5 - row]), levels[row]);
        const QImage shot = scan()->list()->viewport()->grab().toImage();
        const QImage icon = QIcon(imagePathPrefix + QStringLiteral("Signal_Strength_%1.png").arg(levels[row]))
                                .pixmap(32, 32)
                                .toImage();
        // The icon's lit pixels sit in the row's 39 x 50 cell at x 441.
        int lit = 0, match = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Only clearly opaque icon pixels are compared, which leaves out the soft edges
                // where the row's background shows through.
                if (qAlpha(icon.pixel(x, y)) < 200)
                    continue;
                ++lit;
                // The 32-pixel icon is centred in the 50-pixel row, (50 - 32) / 2 = 9. At least
                // four fifths of its lit pixels have to be bright on the screen, which leaves room
                // for small drawing differences.
                const QRgb s = shot.pixel(441 + x, row * 50 + 9 + y);
                match += qGray(s) > 200 ? 1 : 0;
            }
        EXPECT_GT(lit, 0);
        EXPECT_GT(match, lit * 8 / 10) << "row " << row;
    }
}

TEST_F(WiFiTest, KeyRulesInBothWindows)
{
    open();
    switchOn();
    wifiState(2);
    requests();
    // The two WEP texts differ only in the space after "0-9,". That lets the table tell a wrong
    // length from a wrong digit: "abcdef" has 6 characters and gets the first, "012345678g" has
    // the right 10 but no hex digit at the end and gets the second.
    const QString wepLength = "Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters";
    const QString wepHex = "Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters";
    const QString wpa = "Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long";
    // Still 64 characters, now with digits and both letter cases mixed, so the hex check must
    // accept upper and lower case.
    const QString hex64 = QString(64, 'a').replace(10, 6, "0F9e3B");
    struct Row {
        int auth;
        QString key;
        QString alert;  // empty: sent
    };
    // For WEP, 5 or 13 characters may be anything, while 10 or 26 must be hex. For both WPA modes,
    // 8 to 63 characters may be anything and 64 must be hex, so 63 times "z" passes and 63 times
    // "a" plus "g" does not. The open network needs no key.
    const std::vector<Row> rows = {
        {0, "", ""},
        {1, "", wepLength},          {1, "abcde", ""},        {1, "abcdef", wepLength},
        {1, "0123456789", ""},       {1, "012345678g", wepHex}, {1, "abcdefghijklm", ""},
        {1, QString(26, 'F'), ""},   {1, QString(25, 'F') + "x", wepHex}, {1, "abcdefghijk", wepLength},
        {2, "1234567", wpa},         {2, "12345678", ""},       {3, QString(63, 'z'), ""},
        {3, hex64, ""},              {3, QString(63, 'a') + "g", wpa}, {2, QString(65, 'a'), wpa},
        {3, "", wpa},
    };
    // The scan window's password prompt.
    QByteArray nets;
    // Strength falls as the mode rises, so sorting leaves each network in the row with its mode's
    // number and rowPoint(r.auth) finds it.
    for (int a = 0; a < 4; ++a)
        nets += Network(QByteArray("Auth").append(char('0' + a)).constData(), a, 200 - a);
    openScan({nets});
    for (const Row &r : rows) {
        SCOPED_TRACE(QString("scan %1 '%2'").arg(r.auth).arg(r.key).toStdString());
        clearAlert();
        finger->tap(rowPoint(r.auth));
        DeliverPosted();
        // An open network is joined by the tap itself, so there is no prompt to fill in.
        if (r.auth != 0) {
            ASSERT_TRUE(scan()->passwordPage()->isVisible());
            scan()->password()->setAlphaNumPwd(r.key);
            tapOn(scan()->button());
        }
        const std::vector<Request> sent = requests();
        EXPECT_EQ(alert(), r.alert);
        if (r.alert.isEmpty()) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].head, "08 08 0e");
            // 65 bytes cover the longest key, 64 hex digits, and its terminating zero; the
            // conversion stops at the first zero.
            EXPECT_EQ(QString::fromLatin1(sent[0].data.mid(40, 65).constData()), r.key);
            // The connecting dialog must be gone before the next row is tapped. Closing it sends a
            // cancel, which is drained so the next pass does not count it.
            single()->slotSigNoClicked();
            requests();
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(scan()->passwordPage()->isVisible());
            // A refused key leaves the prompt open, and one Back closes only the prompt, leaving
            // the list ready for the next row.
            EXPECT_EQ(scan()->procBackClicked(), 1);
        }
    }
    host()->closeFeature(false);
    // Leaving the scan view sends a cancel as well, which would be counted in the first manual
    // row.
    requests();

    // The manual entry, with Join.
    tapOn(wifi()->manualRow());
    ASSERT_TRUE(manual()->isVisible());
    for (const Row &r : rows) {
        SCOPED_TRACE(QString("manual %1 '%2'").arg(r.auth).arg(r.key).toStdString());
        // Cleared on each pass, because an accepted key is expected to give an empty alert and one
        // left from the row before would fail it.
        clearAlert();
        manual()->ssidRow()->changevalueText("Typed");
        manual()->setAuthMode(r.auth);
        manual()->passwordRow()->setAlphaNumPwd(r.key);
        tapOn(manual()->joinButton());
        const std::vector<Request> sent = requests();
        EXPECT_EQ(alert(), r.alert);
        if (r.alert.isEmpty()) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].head, "08 08 0e");
            EXPECT_EQ(int(sent[0].data[36]), r.auth);
            EXPECT_EQ(QString::fromLatin1(sent[0].data.mid(40, 65).constData()), r.key);
            single()->slotSigNoClicked();
            requests();
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST_F(WiFiTest, ManualEntryJoinSaveAndFailures)
{
    open();
    switchOn();
    wifiState(2);
    requests();
    tapOn(wifi()->manualRow());
    ASSERT_TRUE(manual()->isVisible());
    EXPECT_EQ(title(), "Manually Add Network");
    EXPECT_EQ(gMenuTitleBar->width(), 300);
    EXPECT_EQ(manual()->securityRow()->getValueText(), "Open");
    // The form starts with "Open", which takes no key, so the password row stays disabled until
    // another mode is chosen.
    EXPECT_FALSE(manual()->passwordRow()->getEnable());

    // Empty SSID.
    tapOn(manual()->joinButton());
    EXPECT_EQ(alert(), "Invalid SSID");
    EXPECT_TRUE(requests().empty());

    // SSID by keyboard, mode by the shared list.
    typeOnKeyboard(manual()->ssidRow(), "Guest");
    EXPECT_EQ(manual()->ssidRow()->getValueText(), "Guest");
    tapOn(manual()->securityRow());
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->m_titleLabel->getText(), "Security Mode");
    EXPECT_EQ(list->m_selectedOptionIndex, 0);
    GrabToPng(window, "wifi_manual_list");
    // Positions in the list equal the security mode numbers, so index 3 is "WPA2 PSK", the same 3
    // that a join carries in byte 36.
    host()->setSlectedOptionIndex(3);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(manual()->isVisible());
    EXPECT_EQ(manual()->securityRow()->getValueText(), "WPA2 PSK");
    EXPECT_TRUE(manual()->passwordRow()->getEnable());
    typeOnKeyboard(manual()->passwordRow(), "guestpass");
    GrabToPng(window, "wifi_manual_entry");

    // Join, a failed attempt keeps the window with its values.
    tapOn(manual()->joinButton());
    EXPECT_EQ(heads(), std::vector<std::string>{"08 08 0e"});
    wifiState(4);
    // Over the manual entry the toast asks to verify the configuration, since the values were
    // typed; the scan view shows the shorter text. The state came without a name, so "Guest" in
    // the line is the name of the attempted join.
    EXPECT_EQ(toasts(), QStringList{"Can't connect with Wi-Fi Network. Please verify configuration."});
    EXPECT_TRUE(manual()->isVisible());
    EXPECT_FALSE(single()->isVisible());
    EXPECT_EQ(statusLine(), "Not Connected - Guest");

    // Adapter gone: a toast over the manual entry.
    wifiState(1);
    EXPECT_EQ(toasts(), QStringList{uiMsgWifiAdapterMissing});

    // Join then connected: back to the list.
    tapOn(manual()->joinButton());
    // The second Join needs no new input because the failed one kept the name, mode and key in the
    // form.
    requests();
    wifiState(7, "Guest");
    EXPECT_FALSE(manual()->isVisible());
    EXPECT_TRUE(wifi()->listBody()->isVisible());
    EXPECT_EQ(statusLine(), "Connected with Guest");

    // Save: the record with byte 1, then the list.
    tapOn(wifi()->manualRow());
    manual()->ssidRow()->changevalueText("Later");
    manual()->setAuthMode(2);
    manual()->passwordRow()->setAlphaNumPwd("laterpass");
    tapOn(manual()->saveButton());
    std::vector<Request> r = requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].head, "00 24 0a");
    EXPECT_EQ(int(r[0].data[0]), 1);
    // The network entry starts at byte 189, after the leading byte and the 188 bytes of settings,
    // and the name is its first field.
    EXPECT_EQ(r[0].data.mid(1 + 188, 6), QByteArray("Later", 6));
    EXPECT_FALSE(manual()->isVisible());
    EXPECT_TRUE(wifi()->listBody()->isVisible());

    // Reopened: cleared, "Open".
    tapOn(wifi()->manualRow());
    EXPECT_TRUE(manual()->ssidRow()->getValueText().isEmpty());
    EXPECT_EQ(manual()->securityRow()->getValueText(), "Open");
    EXPECT_FALSE(manual()->passwordRow()->getEnable());

    // The daemon link gone: toasts, the connecting dialog hidden again.
    msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    toasts();
    manual()->ssidRow()->changevalueText("Down");
    tapOn(manual()->joinButton());
    EXPECT_EQ(toasts(), QStringList{uiMsgCantServe});
    EXPECT_FALSE(single()->isVisible());
    // The failed send must also reset the dialog type; otherwise a later state or Back would act
    // on a dialog that is not shown.
    EXPECT_EQ(wifi()->wifiDialogType, WiFiSetting::NO_DIALOG);
    tapOn(manual()->saveButton());
    EXPECT_EQ(toasts(), QStringList{uiMsgCantServe});
    EXPECT_TRUE(manual()->isVisible());
    // Save closes the window only when its request could be sent, so the typed values are still
    // there for another try.
    EXPECT_EQ(manual()->ssidRow()->getValueText(), "Down");
}

TEST_F(WiFiTest, DialogsAdapterNoticeFailureAndTimeout)
{
    open();
    switchOn();
    wifiState(2);
    requests();
    openScan({Network("Office", 3, 120)});

    // Adapter missing over the scan view: the notice, again when repeated.
    wifiState(1);
    EXPECT_TRUE(single()->isVisible());
    // The notice has its own spacing or line breaks, so simplified() reduces them to single blanks
    // before the comparison with the plain message.
    EXPECT_EQ(single()->getMessageText().simplified(), uiMsgWifiAdapterMissing);
    EXPECT_EQ(wifi()->wifiDialogType, WiFiSetting::ADAPTER_NOTICE);
    GrabToPng(window, "wifi_dialog_adapter");
    // Hiding the dialog directly, without its OK, leaves the scan view open; the repeated state
    // then has to bring the notice back.
    single()->hide();
    wifiState(1);
    EXPECT_TRUE(single()->isVisible());
    // Back acts as its OK: notice and scan view closed, list shown.
    EXPECT_EQ(wifi()->procBackClicked(), 1);
    EXPECT_FALSE(single()->isVisible());
    EXPECT_FALSE(scan()->isVisible());
    EXPECT_TRUE(wifi()->listBody()->isVisible());
    EXPECT_EQ(wifi()->wifiDialogType, WiFiSetting::NO_DIALOG);
    EXPECT_TRUE(wifi()->isVisible());

    // Failure from the scan view.
    wifiState(2);
    // The missing adapter had disabled the scan row, so state 2 is sent first to enable it.
    // Security mode 0 makes the tap join without a prompt.
    openScan({Network("Office", 0, 120)});
    finger->tap(rowPoint(0));
    DeliverPosted();
    requests();
    wifiState(4);
    EXPECT_EQ(toasts(), QStringList{"Can't connect with Wi-Fi Network"});
    EXPECT_FALSE(single()->isVisible());
    EXPECT_EQ(statusLine(), "Not Connected - Office");

    // The daemon's join time-out.
    finger->tap(rowPoint(0));
    DeliverPosted();
    requests();
    ASSERT_TRUE(single()->isVisible());
    // The same message that ends a search also ends a join. Here it closes the connecting dialog
    // and shows a toast instead of a text in the scan view.
    ASSERT_TRUE(daemonSends({"send 8 8 19"}, [&] { return !single()->isVisible(); }));
    EXPECT_EQ(toasts(), QStringList{"Request timed out"});
    EXPECT_EQ(wifi()->wifiDialogType, WiFiSetting::NO_DIALOG);

    // Back with the connecting dialog up cancels and leaves the scan view.
    finger->tap(rowPoint(0));
    DeliverPosted();
    requests();
    EXPECT_EQ(wifi()->procBackClicked(), 1);
    // One cancel only, although Back closes both the connecting dialog and the scan view.
    EXPECT_EQ(heads(), std::vector<std::string>{"08 08 11"});
    EXPECT_FALSE(single()->isVisible());
    EXPECT_FALSE(scan()->isVisible());
    EXPECT_EQ(wifi()->wifiDialogType, WiFiSetting::NO_DIALOG);

    // After power-on the scan question: No only closes it.
    sysInfo(6);
    // Checked before the tap because without a completed power-on the scan starts at once, as
    // openScan() allows for, and there would be no question to answer.
    ASSERT_TRUE(window->getPowerOnCompleted());
    tapOn(wifi()->scanRow());
    ASSERT_TRUE(confirm()->isVisible());
    GrabToPng(window, "wifi_dialog_scan_question");
    confirm()->slotSigNoClicked();
    EXPECT_FALSE(confirm()->isVisible());
    EXPECT_FALSE(scan()->isVisible());
    EXPECT_EQ(wifi()->wifiDialogType, WiFiSetting::NO_DIALOG);
    EXPECT_TRUE(requests().empty());

    // The daemon link gone: the scan and cancel requests toast.
    msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    toasts();
    tapOn(wifi()->scanRow());
    confirm()->slotSigYesClicked();
    EXPECT_EQ(toasts(), QStringList{uiMsgCantServe});
    EXPECT_EQ(scan()->getScanState(), ScanNw::SEARCHING);
}

TEST_F(WiFiTest, KeysReachNoLogLine)
{
    // Debug output is switched on before the window opens, and the capture starts before any key
    // is typed, so lines from the whole path are collected.
    gPrintFuncDebug = 1;
    LogCapture log;
    open();
    switchOn();
    wifiState(2);
    requests();
    openScan({Network("Office", 3, 120)});
    finger->tap(rowPoint(0));
    DeliverPosted();
    typeOnKeyboard(scan()->password(), "SecretScanKey");
    tapOn(scan()->button());
    single()->slotSigNoClicked();
    host()->closeFeature(false);
    tapOn(wifi()->manualRow());
    manual()->ssidRow()->changevalueText("Typed");
    manual()->setAuthMode(3);
    typeOnKeyboard(manual()->passwordRow(), "SecretSavedKey");
    tapOn(manual()->saveButton());
    const std::vector<Request> sent = requests();
    // Needed before back(), which must not be called on an empty vector. The join and its cancel
    // are in the vector too, so the saved record is the last entry.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().head, "00 24 0a");
    // Offset 1 + 188 + 40 = 229 is the key field inside the saved record. This shows that the key
    // really went through the window, so its absence from the log means something.
    EXPECT_EQ(sent.back().data.mid(1 + 188 + 40, 15), QByteArray("SecretSavedKey", 15));
    // With nothing captured the loop below would pass without checking a single line.
    ASSERT_FALSE(log.texts().empty());
    for (const std::string &line : log.texts()) {
        EXPECT_EQ(line.find("SecretScanKey"), std::string::npos) << line;
        EXPECT_EQ(line.find("SecretSavedKey"), std::string::npos) << line;
    }
}

TEST_F(WiFiTest, ScreenshotsPerStatus)
{
    open();
    GrabToPng(window, "wifi_list_off");
    switchOn();
    const struct {
        int sub;
        const char *name;
        const char *shot;
    } rows[] = {{0, nullptr, "wifi_list_detecting"}, {2, nullptr, "wifi_list_not_configured"},
                {3, "Office", "wifi_list_connecting"}, {6, "Office", "wifi_list_not_connected"}};
    for (const auto &r : rows) {
        wifiState(r.sub, r.name);
        GrabToPng(window, r.shot);
    }
    // Reopened after leaving it inside a sub-window: the list, at the top.
    tapOn(wifi()->manualRow());
    // Closes the whole window from inside the manual entry, so the next open() has to reset the
    // sub-window, the title and the scroll position.
    host()->closeWindow(true);
    open();
    EXPECT_TRUE(wifi()->listBody()->isVisible());
    EXPECT_FALSE(manual()->isVisible());
    EXPECT_EQ(wifi()->activeSubWindow, -1);
    EXPECT_EQ(title(), "Wi-Fi Settings");
    EXPECT_EQ(wifi()->scroller()->verticalScrollBar()->value(), 0);
}

}  // namespace
