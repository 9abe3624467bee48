// The trunk key window in the real host: port types per server type, the
// port and channel checks, the dial string the key table sends (the same a
// later power-on sends), the link down, and the trunk-name page under the
// finger.
#include "BlfFixture.h"
#include "BlfSubscription.h"
#include "ComboBoxList.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "Button.h"
#include "Image.h"
#include "KeyboardHost.h"
#include "QwertyPureNumeric.h"
#include "UiConstants.h"
#include "ScrollBar.h"

#include "common/BlfPresence.h"
#include "common/ListCnfg.h"
#include "common/PhoneCnfg.h"
#include "common/UiMsg.h"
#include "config/ListCnfgStore.h"
#include "Phone.h"

#include <QListView>
#include <QScrollBar>

#include <cstring>
#include <set>
#include <vector>

namespace {

// Port type codes the tests expect. kSip and kQrbSip both show as "SIP Trunk" in the list, but the
// first belongs to server types such as 0 and 3, the second to type 9.
enum { kCo = 3, kBri = 4, kT1E1 = 5, kEnm = 6, kMobile = 25, kSip = 26, kLd = 35, kQrbSip = 15 };

// Drives the trunk window through the same slots and host routing a user's touch would reach, and
// reads back what was put on the queue. An ASSERT in one of these helpers leaves only the helper;
// the calling test runs on.
class BlfTrunkWindow : public BlfWindows {
protected:
    void openTrunk(int key)
    {
        open(104, key);
        ASSERT_TRUE(trunk->isVisible());
    }
    // The port type through the shared list and the host's choice routing.
    void choosePortType(int code)
    {
        // The list has to be open before the index is handed to the host, because the host passes
        // the choice on to whichever list is showing.
        trunk->slotCompClicked();
        ASSERT_EQ(trunk->subwindow, 1);
        const int index = trunk->getPortindex(code);
        // Stops here if the current server type does not offer the code, instead of sending the
        // host a row that does not exist.
        ASSERT_LT(index, trunk->portTypes()->rowCount()) << code;
        host->setSlectedOptionIndex(index);
        EXPECT_EQ(trunk->subwindow, -1);
        EXPECT_TRUE(trunk->isVisible());
    }
    void chooseCallAppearance(int index)
    {
        // Index 0 is "All"; index 7 shows as "7" and ends up as CA07 in the dial string.
        trunk->slotCaTypeCompClicked();
        ASSERT_EQ(trunk->subwindow, 2);
        host->setSlectedOptionIndex(index);
        EXPECT_EQ(trunk->subwindow, -1);
    }
    // Number lists of the BLF subscribe frames sent since the last call.
    std::vector<std::vector<std::string>> sentLists()
    {
        std::vector<std::vector<std::string>> out;
        // msgrcv demands a long message type in front of the text, and the size passed to it
        // counts the text alone.
        struct {
            long mtype;
            char mtext[UI_MSG_MAX_TEXT];
        } m;
        ssize_t n;
        // IPC_NOWAIT makes an empty queue return -1, which ends the loop; without it the test
        // would block. Reading removes the frames, so a call also serves to throw away old ones.
        while ((n = msgrcv(ctl->commMgr()->queueId(), &m, sizeof m.mtext, MSTR_SEND_MSG, IPC_NOWAIT)) >= 0) {
            const QByteArray f(m.mtext, int(n));
            // The offsets count from the second byte of the text, hence the 1 added in front.
            const int at = 1 + UI_MSG_OFF_FIRST_IE;
            // The length is 16 bits, low byte first: bytes 0x2C and 0x01 give 300. The quint8
            // casts keep bytes above 127 from turning negative.
            const int len = quint8(f[at + UI_IE_OFF_LEN]) | quint8(f[at + UI_IE_OFF_LEN + 1]) << 8;
            // Other messages share the queue and the message type; a subscribe list is told apart
            // by its payload size.
            if (len != int(sizeof(BlfSubInfo_t)))
                continue;
            // Copied out rather than cast in place, since the payload may start at an address not
            // aligned for the struct.
            BlfSubInfo_t list;
            std::memcpy(&list, f.constData() + at + UI_IE_OFF_DATA, sizeof list);
            std::vector<std::string> numbers;
            for (int i = 0; i < list.count; ++i)
                numbers.emplace_back(list.number[i]);
            out.push_back(numbers);
        }
        return out;
    }
    // Trunk names as the daemon writes them: (file slot, name, number).
    void writeTrunkNames(const std::vector<std::tuple<int, const char *, int>> &names)
    {
        // The whole table is written, so slots not named in the call become empty and names from
        // an earlier call disappear.
        std::vector<TrunkNameCnfg_t> t(TRUNK_NAME_CNFG_MAX);
        std::memset(t.data(), 0, t.size() * sizeof(TrunkNameCnfg_t));
        for (const auto &[slot, name, number] : names) {
            // Copying one byte less than the field into zeroed memory keeps the name terminated
            // even when it is cut.
            std::strncpy(t[size_t(slot)].name, name, sizeof t[0].name - 1);
            t[size_t(slot)].number = quint16(number);
        }
        ASSERT_EQ(ValidateWriteTrunkNameCnfg(t.data(), 0), 1);
        // Writing the file alone changes nothing in the running model; this makes it read the
        // table again.
        model->UpdateConfigData(IE_CNFG_TRUNK_NAME, SUB_IE_CNFG_READ_FILE, nullptr, 0);
    }
    QStringList portTypeTexts() const
    {
        QStringList out;
        // Gives texts such as "CO:3", so one comparison covers the wording, the code and the
        // order.
        for (int i = 0; i < trunk->portTypes()->rowCount(); ++i)
            out << trunk->portTypes()->getData(i) + ":" + QString::number(trunk->portTypes()->getPortType(i));
        return out;
    }
    // A point in row `row` of the name list, in main-window coordinates.
    QPoint rowPoint(int row, int y = 25)
    {
        QWidget *viewport = trunk->nameList()->viewport();
        // Rows are 50 pixels high, so row 1 with the default y is at 75 in an unscrolled list. The
        // scroll value is taken off because the view moves its content up by that much.
        return viewport->mapTo(window.get(), QPoint(100, row * 50 + y - trunk->nameList()->verticalScrollBar()->value()));
    }
};

// Opens the window once per server type and compares the full list offered, then tries to save
// port 5 with the first type.
TEST_F(BlfTrunkWindow, PortTypesFollowTheServerType)
{
    const struct {
        int serverType;
        QStringList options;
    } cases[] = {
        {0, {"CO:3", "BRI:4", "T1E1:5", "E&M:6", "Mobile:25", "SIP Trunk:26", "LD:35"}},
        {2, {"CO:3", "BRI:4", "T1E1:5", "Mobile:25", "SIP Trunk:26"}},
        {3, {"CO:3", "Mobile:25", "SIP Trunk:26"}},
        {9, {"SIP Trunk:15"}},
        {10, {}},
    };
    int saved = 0;
    // The lambda holds a reference to a local, so nothing may save on this window after the test
    // body ends.
    QObject::connect(trunk, &BlfTrunk::sigSaveClicked, [&saved] { ++saved; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serverType);
        // Type 10 is loaded as 0 first and then written straight into the record. Both happen
        // before the window opens, so the list is built for the final type.
        serverType(c.serverType < 10 ? c.serverType : 0);
        if (c.serverType >= 10)  // no file holds it: the record as read
            static_cast<PhoneCnfg_t *>(gPhoneDb->getDbPtr())->serverType = c.serverType;
        openTrunk(1);
        EXPECT_EQ(portTypeTexts(), c.options);
        // For type 10 the list is empty and value(0) yields an empty string, so the row must show
        // nothing.
        EXPECT_EQ(trunk->portTypeRow()->getValueText(), c.options.value(0).section(':', 0, 0));
        // Only type 9 starts with a SIP trunk, the type that has a call appearance. isVisibleTo
        // asks about the row's own state, whatever its ancestors show.
        EXPECT_EQ(trunk->callAppearanceRow()->isVisibleTo(trunk), c.serverType == 9);
        EXPECT_FALSE(trunk->channelRow()->isVisibleTo(trunk));
        trunk->portNumberRow()->changevalueText("5");
        clearAlert();
        trunk->slotSaveButtonClicked();
        // No queue is registered in this test, so the window stays open for the accepted types
        // too; the signal count is what tells them from type 10.
        EXPECT_TRUE(trunk->isVisible());
        if (c.serverType == 10) {
            EXPECT_EQ(alert(), "");  // no port type: refused without a message
        }
        host->closeWindow(true);
    }
    EXPECT_EQ(saved, 4);  // all but type 10
}

// Walks both sides of the limits: CO port 128 passes and 129 fails, T1E1 channel 30 passes and 31
// fails. SIP port 33 fails on server type 0 while 99 passes on type 6. CO, Mobile and E&M ports
// are sent with three digits, the others with two.
TEST_F(BlfTrunkWindow, RowsChecksAndTheDialStringSent)
{
    // Creates the queue; without it Save would fail and sentLists would have nothing to read.
    ctl->registerCommMgr();
    const struct {
        int serverType, portType;
        const char *port, *channel;
        int callAppearance;  // -1: the row is hidden
        const char *result;  // an alert or the dial string sent
    } cases[] = {
        {0, kCo, "", "", -1, "Invalid Port Number"},
        {0, kCo, "000", "", -1, "Invalid Port Number"},
        {0, kCo, "129", "", -1, "Invalid Port Number"},
        {0, kCo, "128", "", -1, "CO128"},
        {0, kCo, "7", "", -1, "CO007"},
        {0, kMobile, "12", "", -1, "MOB012"},
        {0, kEnm, "3", "", -1, "ENM003"},
        {0, kBri, "33", "1", -1, "Invalid Port Number"},
        {0, kBri, "1", "0", -1, "Invalid Channel Number"},
        {0, kBri, "1", "3", -1, "Invalid Channel Number"},
        {0, kBri, "1", "", -1, "Invalid Channel Number"},
        {0, kBri, "1", "2", -1, "BRI01CH02"},
        {0, kBri, "1", "1", -1, "BRI01CH01"},  // same port, other channel
        {0, kT1E1, "25", "1", -1, "Invalid Port Number"},
        {0, kT1E1, "5", "31", -1, "Invalid Channel Number"},
        {0, kT1E1, "5", "5", -1, "T1E105CH05"},
        {0, kT1E1, "24", "30", -1, "T1E124CH30"},
        {0, kSip, "33", "", 0, "Invalid Port Number"},
        {0, kSip, "2", "", 0, "SIP02"},
        {0, kSip, "2", "", 7, "SIP02CA07"},
        {0, kLd, "33", "", -1, "Invalid Port Number"},
        {0, kLd, "32", "", -1, "LD32"},
        {6, kSip, "99", "", 0, "SIP99"},
        {9, kQrbSip, "00", "", 0, "Invalid Port Number"},
        {9, kQrbSip, "5", "", 3, "SIP05CA03"},
    };
    // Collects the accepted strings except that of type 9, so SIP99, saved on type 6, is in it as
    // well. A set, because the later comparison ignores order.
    std::set<std::string> sentOnType0;
    // Moves on only after a successful save, so a refused row leaves its key free for the next
    // one. The thirteen accepted rows use keys 0 to 12, and the duplicate check below gets key 13.
    int key = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.serverType) + " " + std::to_string(c.portType) + " " + c.port + "/" + c.channel);
        serverType(c.serverType);
        openTrunk(key);
        // A fresh opening already selects the first type, so CO and the type 9 SIP trunk need no
        // choice.
        if (trunk->portTypes()->getPortType(trunk->getSelectedIndex()) != c.portType)
            choosePortType(c.portType);
        const bool channelRow = c.portType == kBri || c.portType == kT1E1;
        EXPECT_EQ(trunk->channelRow()->isVisibleTo(trunk), channelRow);
        EXPECT_EQ(trunk->callAppearanceRow()->isVisibleTo(trunk), c.callAppearance >= 0);
        if (c.callAppearance >= 0) {
            EXPECT_EQ(trunk->callAppearanceRow()->getValueText(), "All");
            EXPECT_EQ(trunk->callAppearanceRow()->y(), 100);
            if (c.callAppearance > 0)
                chooseCallAppearance(c.callAppearance);
        }
        // Typed after the port type is chosen, because that choice empties both values.
        trunk->portNumberRow()->changevalueText(c.port);
        trunk->channelRow()->changevalueText(c.channel);
        clearAlert();
        // Drains the queue, so the lists read after Save belong to this row alone.
        sentLists();
        trunk->slotSaveButtonClicked();
        const std::string result = c.result;
        // Finding the word at position 0 means the expected text is an alert; anything else is a
        // dial string.
        if (result.rfind("Invalid", 0) == 0) {
            EXPECT_EQ(alert().toStdString(), result);
            EXPECT_TRUE(trunk->isVisible());
            EXPECT_EQ(keyType(key), BLF_TYPE_FREE);
            EXPECT_TRUE(sentLists().empty());
            host->closeWindow(true);
            continue;
        }
        EXPECT_EQ(alert(), "");
        EXPECT_FALSE(trunk->isVisible());
        EXPECT_EQ(host->dssSoftKeyIndex, -1);
        EXPECT_EQ(keyType(key), BLF_TYPE_TRUNK);
        const auto lists = sentLists();
        // One save sends one frame holding just the new number, not the whole table.
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0], std::vector<std::string>{result});
        if (c.serverType != 9)
            sentOnType0.insert(result);
        ++key;
    }

    // A later power-on sends the same strings (the type-9 key has no port
    // of the PBX numbering and is left out).
    serverType(0);
    // Power-on puts the stored numbers into a single frame, unlike Save, which sent them one at a
    // time.
    gBlfSubscriptionDb->sendBlfSubscriptionPowerOn();
    const auto lists = sentLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(std::set<std::string>(lists[0].begin(), lists[0].end()), sentOnType0);

    // The same trunk again, on another key.
    openTrunk(key);
    choosePortType(kT1E1);
    // Together with channel 05 this gives T1E105CH05, the string stored earlier from "5" and "5",
    // so typing the zeros does not get round the duplicate check.
    trunk->portNumberRow()->changevalueText("05");
    trunk->channelRow()->changevalueText("05");
    clearAlert();
    trunk->slotSaveButtonClicked();
    EXPECT_EQ(alert(), "Already configured");
    EXPECT_TRUE(trunk->isVisible());
    EXPECT_EQ(keyType(key), BLF_TYPE_FREE);
}

// Follows the state of the rows through type choices, loss of focus, keypad input, Back, reopening
// and a language change.
TEST_F(BlfTrunkWindow, ChoicesPaddingBackAndLanguage)
{
    openTrunk(2);
    // A port-type choice empties both values and puts "All" back.
    choosePortType(kSip);
    chooseCallAppearance(7);
    EXPECT_EQ(trunk->callAppearanceRow()->getValueText(), "7");
    // Typed so that the next choice has a port number to empty.
    trunk->portNumberRow()->changevalueText("3");
    choosePortType(kT1E1);
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "");
    EXPECT_EQ(trunk->getCallAppeIndex(), 0);
    EXPECT_FALSE(trunk->callAppearanceRow()->isVisibleTo(trunk));
    EXPECT_EQ(trunk->channelRow()->getMaxLen(), 2);

    // Leading zeros when a row loses focus; a BRI channel is never padded.
    trunk->portNumberRow()->changevalueText("4");
    // The slot is called directly, so no real focus change is needed. T1E1 ports take two digits,
    // hence "04".
    trunk->slotPortNumberValueFocusChanged(false);
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "04");
    trunk->channelRow()->changevalueText("9");
    trunk->slotChannelNumValueFocusChanged(false);
    EXPECT_EQ(trunk->channelRow()->getValueText(), "09");
    choosePortType(kBri);
    trunk->channelRow()->changevalueText("1");
    trunk->slotChannelNumValueFocusChanged(false);
    EXPECT_EQ(trunk->channelRow()->getValueText(), "1");

    // Keypad Done lands in the row that has the focus position.
    trunk->slotPortNumberOpenQwerty();
    ASSERT_NE(gPureNumQwertyComp, nullptr);
    EXPECT_EQ(gPureNumQwertyComp->getFeatureId(), 104);
    EXPECT_EQ(gPureNumQwertyComp->getEditMode(), 5);
    // The host's focus position picks the row that receives the keypad text: 1 is the port number.
    host->focusedFieldIndex = 1;
    gPureNumQwertyComp->setFieldValue("12");
    trunk->setFieldValueFromQwerty();
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "12");
    // Position 0 is the port type, which takes no typed text, so the "7" must leave both number
    // rows unchanged.
    host->focusedFieldIndex = 0;
    gPureNumQwertyComp->setFieldValue("7");
    trunk->setFieldValueFromQwerty();
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "12");
    EXPECT_EQ(trunk->channelRow()->getValueText(), "1");

    // Back with a list open closes the list only; a second Back the window.
    trunk->slotCompClicked();
    EXPECT_EQ(trunk->subwindow, 1);
    // The return value 1 tells the host that the window dealt with Back itself and must stay open,
    // still bound to key 2.
    EXPECT_EQ(trunk->procBackClicked(), 1);
    EXPECT_EQ(trunk->subwindow, -1);
    EXPECT_FALSE(trunk->portTypeRow()->getIsActiveFocus());
    EXPECT_EQ(host->dssSoftKeyIndex, 2);
    // With no list open this reaches the window itself, which closes and gives up its key.
    host->closeWindow(false);
    EXPECT_FALSE(trunk->isVisible());
    EXPECT_EQ(host->dssSoftKeyIndex, -1);

    // Every opening starts afresh: first type, empty values, "All".
    openTrunk(3);
    EXPECT_EQ(trunk->getSelectedIndex(), 0);
    EXPECT_EQ(trunk->portTypeRow()->getValueText(), "CO");
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "");
    // CO takes three digits; the limit has to come back after the two-digit types chosen before.
    EXPECT_EQ(trunk->portNumberRow()->getMaxLen(), 3);
    EXPECT_EQ(trunk->getCallAppeIndex(), 0);
    // Opening twice keeps what is typed.
    trunk->portNumberRow()->changevalueText("9");
    // The window is already showing, so this must not run the reset of a fresh opening.
    trunk->changeVisibility(true);
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "9");

    // A language change puts the first port type back.
    choosePortType(kT1E1);
    trunk->portNumberRow()->changevalueText("9");
    // Called directly, without changing the language. The type goes from T1E1 back to row 0, and
    // the port number is emptied with it.
    trunk->slotOnLanguageChanged();
    EXPECT_EQ(trunk->getSelectedIndex(), 0);
    EXPECT_EQ(trunk->portTypeRow()->getValueText(), "CO");
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "");
}

// Shows that storing a key and sending it are separate steps: the table keeps the key when sending
// fails, and a later open event delivers it.
TEST_F(BlfTrunkWindow, LinkDownStoresTheKeyAndTheWindowStays)
{
    // No queue: the key is stored, Save fails without a message.
    openTrunk(4);
    choosePortType(kBri);
    trunk->portNumberRow()->changevalueText("7");
    trunk->channelRow()->changevalueText("2");
    clearAlert();
    trunk->slotSaveButtonClicked();
    EXPECT_EQ(alert(), "");
    EXPECT_TRUE(trunk->isVisible());
    // Padding happens on Save as well, without the row losing focus.
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "07");
    EXPECT_EQ(keyType(4), BLF_TYPE_TRUNK);
    // The check now meets the key stored a moment ago, so trying again on the same key is refused
    // as a duplicate.
    trunk->slotSaveButtonClicked();
    EXPECT_EQ(alert(), "Already configured");
    EXPECT_TRUE(trunk->isVisible());

    // Queue back: the daemon's BLF open subscribes it.
    ctl->registerCommMgr();
    host->closeWindow(true);
    // Sends from the table, not from the window, which is closed by now. The channel reads CH02
    // although a BRI channel is not padded in its row.
    gBlfSubscriptionDb->sendBlfSubscriptionForOpenEvent();
    const auto lists = sentLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], std::vector<std::string>{"BRI07CH02"});
}

// Covers the size of the page, picking by touch, cancelling by sliding away, and names whose type
// the server does not offer.
TEST_F(BlfTrunkWindow, TrunkNamePage)
{
    // No names: no list picture.
    openTrunk(1);
    EXPECT_FALSE(trunk->portNumberRow()->pageListPicture()->isVisibleTo(trunk));
    host->closeWindow(true);

    const struct {
        int rows, height;
        // Three rows of 50 need 150 pixels and fit. Five need 250, but the page stops at 226, so
        // the scroll bar appears.
        bool scrollBar;
    } sizes[] = {{3, 150, false}, {5, 226, true}};
    for (const auto &s : sizes) {
        SCOPED_TRACE(s.rows);
        std::vector<std::tuple<int, const char *, int>> names;
        static const char *const kNames[] = {"Main", "Fax", "Night", "Backup", "Spare"};
        for (int i = 0; i < s.rows; ++i)
            names.emplace_back(i, kNames[i], i + 1);
        writeTrunkNames(names);
        openTrunk(1);
        EXPECT_TRUE(trunk->portNumberRow()->pageListPicture()->isVisibleTo(trunk));
        trunk->slotPortNumberRedirectPageNameList();
        EXPECT_EQ(trunk->subwindow, 0);
        EXPECT_TRUE(trunk->namePage()->isVisible());
        EXPECT_FALSE(trunk->rowArea()->isVisible());
        EXPECT_FALSE(trunk->saveRow()->isVisible());
        EXPECT_EQ(trunk->namePage()->height(), s.height);
        EXPECT_EQ(trunk->nameScrollBar()->isVisibleTo(trunk), s.scrollBar);
        if (s.scrollBar) {
            // The range is what does not fit: 250 - 226 = 24. The ratio sets 203.4, nine tenths of
            // 226, against the full 250.
            EXPECT_FLOAT_EQ(trunk->nameScrollBar()->getRange(), 24.0f);
            EXPECT_FLOAT_EQ(trunk->nameScrollBar()->getRatio(), 203.4f / 250.0f);
        }
        // Back returns to the rows as they were.
        EXPECT_EQ(trunk->procBackClicked(), 1);
        EXPECT_FALSE(trunk->namePage()->isVisible());
        EXPECT_TRUE(trunk->rowArea()->isVisible());
        EXPECT_TRUE(trunk->saveRow()->isVisible());
        host->closeWindow(true);
    }
    GrabToPng(window.get(), "blf_trunk_fresh");

    // CO 5 under the finger: chosen, page closed, Save pads it.
    writeTrunkNames({{0, "Main", 1}, {4, "Sales", 5}, {128, "Isdn", 2}, {440, "SipOne", 2}, {160, "Pri", 3}});
    // Rows follow the file slots, not the order written above: Main, Sales, Isdn, Pri, SipOne. Row
    // 1 is therefore slot 4, CO number 5.
    openTrunk(6);
    // Starts from another type, so the pick visibly has to change it back to CO.
    choosePortType(kT1E1);
    trunk->slotPortNumberRedirectPageNameList();
    Finger finger(window.get());
    finger.press(rowPoint(1));
    EXPECT_EQ(trunk->nameDelegate()->pressedRow, 1);
    GrabToPng(window.get(), "blf_trunk_names_pressed");
    finger.move(rowPoint(1, 40));  // within the row
    finger.release();
    // The choice is made on release, not on press, and closes the page by itself.
    EXPECT_EQ(trunk->subwindow, -1);
    EXPECT_EQ(trunk->nameDelegate()->pressedRow, -1);
    EXPECT_EQ(trunk->portTypeRow()->getValueText(), "CO");
    // The pick puts in the plain number; the leading zeros come with Save.
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "5");
    EXPECT_FALSE(trunk->channelRow()->isVisibleTo(trunk));
    EXPECT_TRUE(trunk->rowArea()->isVisible());

    // Press, slide out of the row, release: nothing chosen.
    trunk->slotPortNumberRedirectPageNameList();
    finger.press(rowPoint(3));
    // Four steps from row 3 up to row 1. Leaving the pressed row drops the highlight, and the
    // release must then choose nothing, not even row 1 under the finger.
    finger.drag(rowPoint(3), rowPoint(1), 4);
    EXPECT_EQ(trunk->nameDelegate()->pressedRow, -1);
    finger.release();
    EXPECT_EQ(trunk->subwindow, 0);
    EXPECT_EQ(trunk->portTypeRow()->getValueText(), "CO");
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "5");
    trunk->procBackClicked();

    // A SIP trunk: the call appearance row with "All".
    trunk->slotPortNumberRedirectPageNameList();
    // Row 4 is slot 440, the SIP trunk.
    finger.tap(rowPoint(4));
    EXPECT_EQ(trunk->portTypeRow()->getValueText(), "SIP Trunk");
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "2");
    EXPECT_TRUE(trunk->callAppearanceRow()->isVisibleTo(trunk));
    EXPECT_EQ(trunk->callAppearanceRow()->getValueText(), "All");
    GrabToPng(window.get(), "blf_trunk_call_appearance");

    // Back to CO 5, Save: "005" on the key.
    trunk->slotPortNumberRedirectPageNameList();
    finger.tap(rowPoint(1));
    // There is no queue here, so the window stays open and the padded row can still be read, while
    // the key is stored all the same.
    trunk->slotSaveButtonClicked();
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "005");
    EXPECT_EQ(gBlfSubscriptionDb->getNumber(6), "CO005");
    host->closeWindow(true);

    // Server type 3 offers no BRI: the ISDN row is not applied.
    serverType(3);
    openTrunk(7);
    trunk->slotPortNumberRedirectPageNameList();
    // The page still lists all five names although type 3 offers only CO, Mobile and SIP trunks;
    // the refusal comes when a row is tapped.
    ASSERT_EQ(trunk->nameList()->model()->rowCount(), 5);
    const int bri = 2;
    // Role 35 carries the port type code of a row.
    ASSERT_EQ(trunk->nameList()->model()->index(bri, 0).data(35).toInt(), kBri);
    clearAlert();
    finger.tap(rowPoint(bri));
    EXPECT_EQ(alert(), "Not Allowed");
    // A refused pick keeps the page open, so another name can be chosen at once.
    EXPECT_EQ(trunk->subwindow, 0);
    EXPECT_TRUE(trunk->namePage()->isVisible());
    EXPECT_EQ(trunk->portTypeRow()->getValueText(), "CO");
    host->closeWindow(true);

    // Server type 9: the SIP trunk reads type 15 and chooses it.
    serverType(9);
    writeTrunkNames({{440, "SipOne", 2}});
    // The list was written after the switch to type 9, and the same slot 440 that gave code 26
    // before now gives 15.
    openTrunk(8);
    trunk->slotPortNumberRedirectPageNameList();
    ASSERT_EQ(trunk->nameList()->model()->rowCount(), 1);
    EXPECT_EQ(trunk->nameList()->model()->index(0, 0).data(35).toInt(), kQrbSip);
    finger.tap(rowPoint(0));
    EXPECT_EQ(trunk->portTypeRow()->getValueText(), "SIP Trunk");
    EXPECT_EQ(trunk->portNumberRow()->getValueText(), "2");
}

// Checks no pictures; it only produces them for the alert, the open list and the keypad.
TEST_F(BlfTrunkWindow, Screenshots)
{
    openTrunk(1);
    choosePortType(kT1E1);
    trunk->portNumberRow()->changevalueText("5");
    // One above the highest T1E1 channel, 30, so that Save raises the alert to be pictured.
    trunk->channelRow()->changevalueText("31");
    trunk->slotSaveButtonClicked();
    GrabToPng(window.get(), "blf_trunk_alert");
    trunk->slotCompClicked();
    GrabToPng(window.get(), "blf_trunk_port_types");
    // The port type list is still open, so this takes it away before the keypad is shown.
    host->closeWindow(false);
    trunk->slotPortNumberOpenQwerty();
    GrabToPng(window.get(), "blf_trunk_keypad");
}

}  // namespace
