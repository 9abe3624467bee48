// Do-not-disturb and SA mode windows in the program's main window and
// host, with the daemon peer on the real queue.
#include "PersonalFeatureFixture.h"

#include "BaseConfig.h"
#include "Button.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "DoNotDisturbScreen.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "SAModeScreen.h"
#include "ScrollBar.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include "common/FeatureCnfg.h"
#include "common/PbxFeatureCnfg.h"

#include <QCoreApplication>

#include <cstring>

namespace {

const int kConfig = 0;

// Drives the do-not-disturb window. The tests keep the order start(), messages(), open(): the
// messages go into the running program's record, and the window shows the first of them when it
// opens.
class Dnd : public FeatureWindows {
public:
    void messages(std::initializer_list<std::pair<int, const char *>> entries)
    {
        // Writes straight into the record behind the configuration object, with no daemon message
        // involved.
        auto *rec = static_cast<DndCnfg_t *>(qobject_cast<BaseConfig *>(db("DoNotDisturb"))->getDbPtr());
        // Empties every slot first, so that just the listed ones hold a message. The key of an
        // entry is its slot, which may leave gaps.
        std::memset(rec->dndMsg, 0, sizeof(rec->dndMsg));
        for (const auto &s : entries)
            std::strcpy(rec->dndMsg[s.first], s.second);
    }
    void open()
    {
        host()->openWindow(21);
        screen = win<DoNotDisturbScreen>(W_DND);
        ASSERT_TRUE(screen != nullptr && screen->isVisible());
    }
    DoNotDisturbScreen *screen = nullptr;
};

TEST_F(Dnd, SetSendsScopeAndTheMessagesSlot)
{
    start({21});
    // Slots 3 and 7 are used so that a message's place in the list (0, 1) differs from its slot.
    // Sending the list index by mistake would then show up.
    messages({{3, "In a meeting"}, {7, "Back at 3"}});
    open();
    EXPECT_EQ(title(), "DND");
    EXPECT_EQ(titleWidth(), 390);
    EXPECT_EQ(screen->messages()->rowCount(), 2);
    EXPECT_EQ(screen->dndForRow()->getValueText(), "All Calls");
    EXPECT_EQ(screen->dndMessageRow()->getValueText(), "In a meeting");
    shot("dnd");

    // The message list through the shared drop-down list and the host.
    tap({240, 46 + 75});
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    ASSERT_TRUE(list->isVisible());
    shot("dnd_messages");
    // Option 1 is the second filled slot, 7, not slot 1.
    host()->setSlectedOptionIndex(1);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->dndMessageRow()->getValueText(), "Back at 3");
    tap({240, 46 + 25});
    host()->setSlectedOptionIndex(2);
    EXPECT_EQ(screen->dndForRow()->getValueText(), "External Calls");

    tap({435, 23});
    const QJsonObject sent = daemon->recv();
    EXPECT_EQ(sent["ie"].toInt(), IE_CNFG_DND);
    EXPECT_EQ(sent["len"].toInt(), 3);
    const QByteArray data = QByteArray::fromHex(sent["data"].toString().toLatin1());
    EXPECT_EQ(quint8(data[0]), 1);
    // The request names the slot, 7, although the option chosen was 1. The scope below is the
    // option index itself, 2 for external calls.
    EXPECT_EQ(quint8(data[offsetof(DndStatusReq_t, selectedMsgIndex)]), 7);
    EXPECT_EQ(quint8(data[offsetof(DndStatusReq_t, dndFor)]), 2);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(titleWidth(), 480);
}

// With no message there is nothing to select, so OK shows the toast, sends nothing and leaves the
// window open.
TEST_F(Dnd, NoMessagesIsRefusedAndTheWindowStays)
{
    start({21});
    messages({});
    open();
    EXPECT_EQ(screen->dndMessageRow()->getValueText(), "");
    tap({435, 23});
    EXPECT_EQ(toasts(), QStringList{uiMsgCantServe});
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(daemon->recv().isEmpty());
    // Back after a list was opened keeps the window; the next closes it.
    tap({240, 46 + 25});
    EXPECT_EQ(screen->procBackClicked(), 1);
    EXPECT_EQ(screen->procBackClicked(), 2);
}

TEST_F(Dnd, ListViewTapsConfirmWithoutScope)
{
    start({21});
    messages({{0, "One"}, {1, "Two"}, {2, "Three"}, {3, "Four"}, {4, "Five"}});
    open();
    // View type 0 replaces the two rows and the OK button with a plain message list, so the title
    // takes the full 480 and a tap on a row confirms directly.
    screen->setDndViewType(0);
    EXPECT_EQ(titleWidth(), 480);
    EXPECT_EQ(screen->list()->height(), 226);
    EXPECT_TRUE(screen->scrollIndicator()->isVisible());
    // Pending events must run before the scroll range is read, as the list's layout may still be
    // waiting among them.
    QCoreApplication::processEvents();
    // Five rows of 50 make 250, which is 24 more than the 226 visible.
    EXPECT_EQ(screen->list()->verticalScrollBar()->maximum(), 24);
    shot("dnd_list_view");

    // 6 px: the tap is given up.
    finger->press({240, 46 + 75});
    finger->move({240, 46 + 81});
    finger->release();
    EXPECT_TRUE(daemon->recv().isEmpty());
    // 5 px: row 1 confirmed with scope 255.
    finger->press({240, 46 + 75});
    finger->move({240, 46 + 80});
    finger->release();
    const QByteArray data = QByteArray::fromHex(daemon->recv()["data"].toString().toLatin1());
    ASSERT_EQ(data.size(), 3);
    // 75 px below the title is row 75 / 50 = 1, the message "Two". Slots 0 to 4 are filled without
    // gaps here, so row and slot agree.
    EXPECT_EQ(quint8(data[offsetof(DndStatusReq_t, selectedMsgIndex)]), 1);
    EXPECT_EQ(quint8(data[offsetof(DndStatusReq_t, dndFor)]), 255);
}

// Drives the SA mode window through its password page, its command list (subWindow 1) and its
// day/night page (subWindow 2). ok() submits a password without reading the request, so a test
// fetches that with daemon->recv() and then calls answer(), which returns once the host is
// unblocked.
class SaMode : public FeatureWindows {
public:
    void open()
    {
        host()->openWindow(132);
        screen = win<SAModeScreen>(W_SA_MODE);
        ASSERT_TRUE(screen != nullptr && screen->isVisible());
    }
    void ok(const QString &password)
    {
        screen->passwordField()->changevalueText(password);
        tap({435, 23});
    }
    void answer(int sub, const QString &hex = QString())
    {
        daemon->send(kConfig, IE_CNFG_SA_MODE, sub, hex);
        daemon->pollUntil([&] { return host()->blockingFeature == 200; });
    }
    SAModeScreen *screen = nullptr;
};

TEST_F(SaMode, PasswordChecksAndTheDayNightRoundTrip)
{
    start({132});
    open();
    EXPECT_EQ(title(), "SA Password");
    EXPECT_EQ(titleWidth(), 390);
    shot("sa_mode_password");
    struct Case {
        const char *password;
        const char *alert;
    };
    // An empty password has its own alert; "123" is one digit short of the minimum. The accepted
    // ones below sit on the limits, 4 and 12 digits.
    const Case cases[] = {{"", "Invalid SA Password"}, {"123", "Password must be 4 to 12 digits long"}};
    for (const Case &c : cases) {
        ok(c.password);
        EXPECT_EQ(alerts(), QStringList{c.alert});
        EXPECT_TRUE(daemon->recv().isEmpty());
    }
    // Refused: the field is emptied, the page stays.
    ok("1234");
    QJsonObject sent = daemon->recv();
    EXPECT_EQ(sent["ie"].toInt(), IE_CNFG_SA_MODE);
    EXPECT_EQ(sent["len"].toInt(), 14);
    EXPECT_EQ(host()->blockingFeature, 132);
    answer(SUB_IE_CNFG_REJECT_RESP);
    EXPECT_EQ(screen->passwordField()->getValueText(), "");
    EXPECT_EQ(title(), "SA Password");

    ok("123456789012");
    // The text starts at offset 1, after one leading byte, and the longest password must arrive
    // uncut.
    EXPECT_EQ(TextAt(daemon->recv()["data"].toString(), 1), "123456789012");
    answer(SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(screen->subWindow, 1);
    EXPECT_EQ(title(), "SA Commands");
    EXPECT_EQ(titleWidth(), 480);
    shot("sa_mode_commands");

    tap({240, 46 + 25});
    sent = daemon->recv();
    EXPECT_EQ(sent["len"].toInt(), 21);
    EXPECT_EQ(sent["sub"].toInt(), SUB_IE_CNFG_GET_DATA);
    SaDayNightResp_t resp{};
    // The daemon's modes count from 1 and the options from 0: mode 2 is shown as the second
    // option, "Non-Working Hours", and option 2, "Break Hours", is sent as 3 below.
    resp.dayNightMode = 2;
    answer(SUB_IE_CNFG_SUCCESS_RESP, QString::fromLatin1(QByteArray(reinterpret_cast<char *>(&resp), sizeof(resp)).toHex()));
    EXPECT_EQ(screen->subWindow, 2);
    EXPECT_EQ(title(), "Set Day/Night Mode");
    EXPECT_EQ(screen->chooser()->row()->getValueText(), "Non-Working Hours");
    tap({240, 46 + 25});
    shot("sa_mode_day_night");
    host()->setSlectedOptionIndex(2);
    EXPECT_TRUE(screen->chooser()->isVisible());
    EXPECT_EQ(screen->chooser()->row()->getValueText(), "Break Hours");
    tap({435, 23});
    sent = daemon->recv();
    EXPECT_EQ(sent["sub"].toInt(), SUB_IE_CNFG_SET);
    const QByteArray data = QByteArray::fromHex(sent["data"].toString().toLatin1());
    ASSERT_EQ(data.size(), int(sizeof(SaDayNightReq_t)));
    // SA_DAY_NIGHT_MODE_OFFSET counts from behind the leading byte, hence the added 1.
    EXPECT_EQ(quint8(data[1 + SA_DAY_NIGHT_MODE_OFFSET]), 3);
    // The password entered on the first page goes along with this later request too.
    EXPECT_EQ(TextAt(sent["data"].toString(), 1), "123456789012");
    answer(SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(screen->subWindow, 1) << "back on the command list";
    // Back from the command list closes the window; it does not return to the password page.
    EXPECT_EQ(screen->procBackClicked(), 2);
}

TEST_F(SaMode, WithoutPasswordAndARefusedSubmit)
{
    // With 133 started as well, the window opens on the command list and skips the password page.
    start({132, 133});
    open();
    EXPECT_EQ(screen->subWindow, 1);
    EXPECT_EQ(title(), "SA Commands");
    // Makes the next request fail at sending. The host must then be unblocked again, since no
    // answer will come to do it, and the same tap must work once sending is possible.
    ctl->commMgr()->setVoipApplReady(false);
    tap({240, 46 + 25});
    EXPECT_EQ(toasts(), QStringList{uiMsgCantServe});
    EXPECT_EQ(host()->blockingFeature, 200) << "no busy box left up";
    ctl->commMgr()->setVoipApplReady(true);
    tap({240, 46 + 25});
    const QJsonObject sent = daemon->recv();
    EXPECT_EQ(TextAt(sent["data"].toString(), 1), "") << "no password";
}

TEST_F(SaMode, PasswordNeverReachesTheLog)
{
    // Static because a message handler is a plain function pointer: the lambda cannot capture, so
    // it could not reach an ordinary local.
    static QStringList lines;
    lines.clear();
    // Debug output has to be on, or the search for the password would pass on an empty log. The
    // check that lines is not empty guards against the same.
    gPrintFuncDebug = 1;
    // Installed before the program starts, so the start-up lines are collected as well.
    QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        lines << text;
    });
    start({132});
    open();
    ok("86420");
    daemon->recv();
    answer(SUB_IE_CNFG_SUCCESS_RESP);
    // The command request carries the password a second time, so both ways it is sent are covered.
    tap({240, 46 + 25});
    daemon->recv();
    qInstallMessageHandler(old);
    EXPECT_FALSE(lines.isEmpty());
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains("86420")) << line.toStdString();
}

}  // namespace
