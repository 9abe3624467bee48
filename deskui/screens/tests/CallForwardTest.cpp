// The call forwarding window in the program's main window and host, with
// the daemon peer on the real queue.
#include "PersonalFeatureFixture.h"

#include "BaseConfig.h"
#include "Button.h"
#include "CallForward.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "IconButton.h"
#include "IconButtonPlainBg.h"
#include "Image.h"
#include "Phone.h"
#include "RowElement14.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include "common/FeatureCnfg.h"
#include "common/IeCnfg.h"
#include "common/PhoneCnfg.h"

#include <cstring>
#include <map>

namespace {

// First argument of daemon->send in answer(), so each configuration reply these tests give goes
// out with it.
const int kConfig = 0;

// Fixture layer between the tests and the window. It writes straight into the records behind the
// models, turns widget geometry into points for tap(), and plays the daemon's side of a save
// through answer().
class Forward : public FeatureWindows {
public:
    // Server type and trunk access codes by id (1-6), then the phone
    // model's re-read signal.
    void phone(int serverType, const std::map<int, const char *> &codes)
    {
        // getDbPtr() is cast here to the record type that belongs to the model name. The two must
        // match, since a static_cast checks nothing.
        auto *rec = static_cast<PhoneCnfg_t *>(qobject_cast<BaseConfig *>(db("Phone"))->getDbPtr());
        rec->serverType = serverType;
        // All ids are rewritten on each call, so a code left out of the map is removed. Ids count
        // from 1 and the array from 0: id 5 lands in trunkAccessCode[4].
        for (int id = 1; id <= PHONE_TAC_MAX; ++id) {
            auto it = codes.find(id);
            // Clearing the whole buffer first leaves no tail of a longer code behind a shorter
            // one, and leaves an empty string for an id without a code.
            std::memset(rec->trunkAccessCode[id - 1].code, 0, sizeof(rec->trunkAccessCode[id - 1].code));
            if (it != codes.end())
                std::strcpy(rec->trunkAccessCode[id - 1].code, it->second);
        }
        // Writing into the record notifies nobody, so the signal has to follow, and only after all
        // the codes are in place. TrunkAccessCodes relies on it while the detail page is open.
        emit qobject_cast<Phone *>(db("Phone"))->sigTacCodeChanged();
    }
    // The record behind tab 0, which has no schedule index.
    CallFwdCnfg_t *plain() { return static_cast<CallFwdCnfg_t *>(ptr("CallFwd")); }
    // The pointer is the base of an array. Index s belongs to tab s + 1, so scheduled(2) is what
    // tab 3 shows.
    CallFwdCnfg_t *scheduled(int s) { return &static_cast<CallFwdCnfg_t *>(ptr("CallFwdScheduled"))[s]; }
    // Unlike scheduled(), the index here is the tab number itself, 0 to 3, because tab 0 has a
    // not-registered case too.
    CallFwdNotRegisterEntry_t *notRegistered(int c)
    {
        return &static_cast<CallFwdNotRegisterEntry_t *>(ptr("CallFwdNotRegister"))[c];
    }
    void *ptr(const char *name) { return qobject_cast<BaseConfig *>(db(name))->getDbPtr(); }

    // Opens the window as feature 12 and sets screen, which the other helpers and the tests then
    // use.
    void open(std::initializer_list<int> granted = {12, 13})
    {
        // A test that has to fill records before opening calls start() itself. The model then
        // exists and the granted argument has no effect.
        if (model == nullptr)
            start(granted);
        host()->openWindow(12);
        screen = win<CallForward>(W_CALL_FORWARD);
        ASSERT_TRUE(screen != nullptr && screen->isVisible());
    }
    // Tab geometry is relative to the content, which begins 46 px down the main window. With three
    // tabs, tab 1 is at (0, 76) sized 68 x 74, its centre is (33, 112), and the tap goes to (33,
    // 158). The live geometry is read, so the layout may change between calls.
    QPoint tabAt(int tab) const
    {
        const QRect r = screen->tab(tab)->geometry();
        return {r.center().x(), 46 + r.center().y()};
    }
    // Adds the list's own x, which is 70 beside the tab column and 0 without it, so the same call
    // hits the row in both layouts.
    QPoint rowAt(int kind) const
    {
        const QRect r = screen->typeRow(kind)->geometry();
        return {screen->typeListWidget()->x() + r.center().x(), 46 + r.center().y()};
    }
    // Plays the daemon's reply to a save. While a request is pending blockingFeature is 12.
    // Waiting until both ids are back at 200 ensures that the reply has been handled before the
    // test looks at the rows or taps again.
    void answer(int ie, int sub)
    {
        daemon->send(kConfig, ie, sub);
        daemon->pollUntil([&] { return host()->blockingFeature == 200 && host()->processingFeature == 200; });
    }
    // The frame carries its payload as hex text. It is decoded to raw bytes here so that tests can
    // check its size and copy it into the request structs.
    QByteArray data(const QJsonObject &frame) const
    {
        return QByteArray::fromHex(frame["data"].toString().toLatin1());
    }
    // Null until open() has run, so tabAt() and rowAt() may only be used after it.
    CallForward *screen = nullptr;
};

TEST_F(Forward, TabLayoutPerServerTypeAndClassOfService)
{
    // Started here rather than in open(), because phone() needs the models before the window is
    // first opened.
    start({12, 13});
    struct Case {
        int serverType;
        QList<QRect> tabs;
        bool breakTab;
        const char *workingTitle;
        const char *nightTitle;
        const char *shot;
    };
    // Both layouts fill the 226 px height of the list: three tabs give 3 * 74 + 2 * 2 = 226, four
    // give 4 * 55 + 3 * 2 = 226. Server types 3 and 4 drop the break tab, and tab 3 moves up into
    // its place.
    const Case cases[] = {
        {3, {{0, 0, 68, 74}, {0, 76, 68, 74}, {0, 152, 68, 74}}, false, "Forward - Day Time",
         "Forward - Night/Break Time", "call_forward_day_night"},
        {4, {{0, 0, 68, 74}, {0, 76, 68, 74}, {0, 152, 68, 74}}, false, "Forward - Day Time",
         "Forward - Night/Break Time", nullptr},
        {1, {{0, 0, 68, 55}, {0, 57, 68, 55}, {0, 114, 68, 55}, {0, 171, 68, 55}}, true, "Forward - Working hours",
         "Forward - Non-working hours", "call_forward"},
    };
    for (const Case &c : cases) {
        phone(c.serverType, {});
        // From the second pass on this is a reopening after another tab was selected. The title
        // and tab 0 checked next show that an ordinary opening starts afresh.
        open();
        EXPECT_EQ(title(), "Forward");
        EXPECT_EQ(titleWidth(), 480);
        EXPECT_TRUE(screen->tab(0)->getTabSelected());
        EXPECT_TRUE(screen->tabColumnWidget()->isVisible());
        EXPECT_EQ(screen->typeListWidget()->geometry(), QRect(70, 0, 410, 226));
        EXPECT_EQ(screen->tab(2)->isVisible(), c.breakTab);
        QList<QRect> shown;
        // Collected in tab order, so one comparison covers which tabs are shown, their sizes and
        // their order.
        for (int t = 0; t < 4; ++t)
            if (screen->tab(t)->isVisible())
                shown << screen->tab(t)->geometry();
        EXPECT_EQ(shown, c.tabs) << c.serverType;
        tap(tabAt(1));
        EXPECT_EQ(title(), c.workingTitle);
        EXPECT_TRUE(screen->tab(1)->getTabSelected());
        EXPECT_FALSE(screen->tab(0)->getTabSelected());
        // With three tabs this taps the third position, since tab 3 then sits at y 152. The night
        // title proves that the tab keeps its number although it moved.
        tap(tabAt(3));
        EXPECT_EQ(title(), c.nightTitle);
        if (c.breakTab) {
            tap(tabAt(2));
            EXPECT_EQ(title(), "Forward - Break hours");
        }
        if (c.shot != nullptr)
            shot(c.shot);
        host()->closeWindow(true);
        EXPECT_FALSE(screen->isVisible());
        EXPECT_EQ(titleWidth(), 480);
    }
    // Feature 13 neither set nor allowed: no tabs, rows 480 wide.
    grant({12});
    open();
    EXPECT_FALSE(screen->tabColumnWidget()->isVisible());
    EXPECT_EQ(screen->typeListWidget()->geometry(), QRect(0, 0, 480, 226));
    EXPECT_EQ(screen->typeRow(4)->width(), 480);
    shot("call_forward_no_tabs");
}

TEST_F(Forward, RowsAndTabMarksFromTheThreeModels)
{
    start({12, 13});
    phone(1, {});
    *plain() = CallFwdCnfg_t{};
    plain()->enableFlag = 1;
    // The type counts from 1 and the rows from 0, so type 2 marks typeRow(1).
    plain()->type = 2;  // when busy
    // Destination type 3 goes with a number and 0 with voicemail, the same pair that the save test
    // expects in the sent records.
    plain()->destType = 3;
    std::strcpy(plain()->destNumber, "4711");
    plain()->dualRingEnableFlag = 1;
    scheduled(0)->enableFlag = 1;
    scheduled(0)->type = 1;
    // Tab 2 has nothing set in its schedule, scheduled(1), so its mark below can only come from
    // this not-registered entry.
    notRegistered(2)->enableFlag = 1;
    notRegistered(2)->destType = 0;
    open();
    EXPECT_TRUE(screen->typeRow(1)->getSetFlag());
    EXPECT_EQ(screen->typeRow(1)->secondLabel()->getText(), "to 4711");
    EXPECT_FALSE(screen->typeRow(0)->getSetFlag());
    EXPECT_TRUE(screen->dualRing()->isVisible());
    // The title bar gives up 60 px for the dual-ring button: 480 - 60 = 420. On a tab without the
    // button it is 480 again.
    EXPECT_EQ(titleWidth(), 420);
    EXPECT_TRUE(screen->tab(0)->setIndicatorPicture()->isVisible());
    EXPECT_TRUE(screen->tab(1)->setIndicatorPicture()->isVisible());
    EXPECT_TRUE(screen->tab(2)->setIndicatorPicture()->isVisible());
    // Tab 3 would need scheduled(2) or notRegistered(3), and neither was set.
    EXPECT_FALSE(screen->tab(3)->setIndicatorPicture()->isVisible());
    shot("call_forward_rows");
    // Break hours: the not-registered case only; no dual-ring button.
    tap(tabAt(2));
    EXPECT_TRUE(screen->typeRow(4)->getSetFlag());
    EXPECT_EQ(screen->typeRow(4)->secondLabel()->getText(), "to Voicemail");
    EXPECT_FALSE(screen->typeRow(1)->getSetFlag());
    EXPECT_FALSE(screen->dualRing()->isVisible());
    EXPECT_EQ(titleWidth(), 480);
}

// Every tab and kind, to voicemail or to a number: the record the model
// sends; the peer's reject redraws the rows and ends the busy box.
TEST_F(Forward, SaveSendsTheRecordOfTabAndKind)
{
    start({12, 13});
    // With ids 2 and 5 configured the page preselects the lower one, hence the trunk code 2
    // expected in each record that goes to a number.
    phone(1, {{2, "81"}, {5, "9"}});
    open();
    for (int tab = 0; tab < 4; ++tab) {
        for (int kind = 0; kind < 5; ++kind) {
            // Four tabs, five kinds and two destinations make 40 saves. Each ends in a reject,
            // which keeps the row unset. That matters, because a tap on a set row would turn it
            // off instead of opening the detail page.
            for (bool voicemail : {true, false}) {
                SCOPED_TRACE(testing::Message() << "tab " << tab << " kind " << kind << " vm " << voicemail);
                tap(tabAt(tab));
                tap(rowAt(kind));
                ASSERT_TRUE(screen->detailPageWidget()->isVisible());
                EXPECT_EQ(screen->dualRing()->isVisible(), kind != 4);
                // The save button takes 90 px and the dual-ring button 60 more: 480 - 90 = 390,
                // and 390 - 60 = 330. So x 360 hits dual ring and x 435 hits save.
                EXPECT_EQ(titleWidth(), kind != 4 ? 330 : 390);
                screen->voicemailSwitch()->changeSwitchOnState(voicemail);
                // The number differs for each tab and kind, for example 2013 for tab 1 and kind 3,
                // so a record built from another page's input would be noticed.
                const QString number = QStringLiteral("20%1%2").arg(tab).arg(kind);
                if (!voicemail)
                    screen->numberField()->changevalueText(number);
                // Dual ring is tapped only where tab + kind is odd, so both flag values are seen.
                // The even cases also show that a flag switched on in an earlier, rejected page
                // does not carry over.
                const bool dualRing = kind != 4 && (tab + kind) % 2 == 1;
                if (dualRing)
                    tap({360, 23});
                if (tab == 1 && kind == 0 && !voicemail)
                    shot("call_forward_detail");
                tap({435, 23});
                EXPECT_FALSE(screen->detailPageWidget()->isVisible());
                const QJsonObject sent = daemon->recv();
                ASSERT_EQ(sent["sub"].toInt(), SUB_IE_CNFG_SET);
                const QByteArray d = data(sent);
                // Voicemail is sent without a number and with trunk code 0, even though codes are
                // configured.
                const quint8 tac = voicemail ? 0 : 2;
                const quint8 destType = voicemail ? 0 : 3;
                const QString num = voicemail ? QString() : number;
                // The last row has its own message and record, whatever the tab. Its index is the
                // tab itself.
                if (kind == 4) {
                    ASSERT_EQ(sent["ie"].toInt(), IE_CNFG_CALL_FWD_NOT_REGISTER);
                    // The size is asserted before the copy, because memcpy would read past the end
                    // of a shorter payload.
                    ASSERT_EQ(d.size(), int(sizeof(CallFwdNotRegisterReq_t)));
                    CallFwdNotRegisterReq_t r;
                    std::memcpy(&r, d.constData(), sizeof(r));
                    EXPECT_EQ(r.caseIndex, tab);
                    EXPECT_EQ(r.entry.enableFlag, 1);
                    EXPECT_EQ(r.entry.trunkAccCode, tac);
                    EXPECT_EQ(r.entry.destType, destType);
                    EXPECT_EQ(QString::fromLatin1(r.entry.destNumber), num);
                } else {
                    CallFwdCnfg_t e;
                    if (tab == 0) {
                        ASSERT_EQ(sent["ie"].toInt(), IE_CNFG_CALL_FWD);
                        ASSERT_EQ(d.size(), int(sizeof(CallFwdCnfg_t)));
                        std::memcpy(&e, d.constData(), sizeof(e));
                    } else {
                        ASSERT_EQ(sent["ie"].toInt(), IE_CNFG_CALL_FWD_SCHEDULED);
                        ASSERT_EQ(d.size(), int(sizeof(CallFwdScheduledReq_t)));
                        CallFwdScheduledReq_t r;
                        std::memcpy(&r, d.constData(), sizeof(r));
                        // Tab 0 is sent in a message without an index, so the schedules count from
                        // tab 1: tab 3 is sent as index 2.
                        EXPECT_EQ(r.scheduleIndex, tab - 1);
                        e = r.entry;
                    }
                    EXPECT_EQ(e.enableFlag, 1);
                    EXPECT_EQ(e.type, kind + 1);
                    EXPECT_EQ(e.trunkAccCode, tac);
                    EXPECT_EQ(e.destType, destType);
                    EXPECT_EQ(QString::fromLatin1(e.destNumber), num);
                    EXPECT_EQ(e.dualRingEnableFlag, dualRing ? 1 : 0);
                }
                EXPECT_EQ(host()->blockingFeature, 12);
                answer(sent["ie"].toInt(), SUB_IE_CNFG_REJECT_RESP);
                // The rejected setting must leave no mark, or the next pass over this row would
                // take the turn-off path.
                EXPECT_FALSE(screen->typeRow(kind)->getSetFlag());
            }
        }
    }
    // Accepted: the row is marked with its destination.
    tap(tabAt(0));
    tap(rowAt(0));
    screen->voicemailSwitch()->changeSwitchOnState(false);
    screen->numberField()->changevalueText("555");
    tap({435, 23});
    EXPECT_EQ(daemon->recv()["ie"].toInt(), IE_CNFG_CALL_FWD);
    answer(IE_CNFG_CALL_FWD, SUB_IE_CNFG_SUCCESS_RESP);
    // answer() sends only the message and its result, so the destination shown here comes from
    // what the phone kept of its own request.
    EXPECT_TRUE(screen->typeRow(0)->getSetFlag());
    EXPECT_EQ(screen->typeRow(0)->secondLabel()->getText(), "to 555");
}

TEST_F(Forward, EmptyNumberIsRefused)
{
    open();
    tap(rowAt(1));
    // The switch is set on directly so that the tap has a known starting state. It is set off
    // again afterwards, so the number check below does not depend on the tap having worked.
    screen->voicemailSwitch()->changeSwitchOnState(true);
    tap({449, 70});
    EXPECT_FALSE(screen->voicemailSwitch()->getSwitchOnState()) << "a tap turns the switch off";
    screen->voicemailSwitch()->changeSwitchOnState(false);
    screen->numberField()->changevalueText("");
    tap({435, 23});
    EXPECT_EQ(alerts(), QStringList{"Invalid Number"});
    EXPECT_TRUE(screen->detailPageWidget()->isVisible());
    // The page stays open and nothing reaches the daemon, so the user can correct the number
    // without losing the page.
    EXPECT_TRUE(daemon->recv().isEmpty());
}

// A set row turns its kind off at once; the dual-ring button on the type
// page sends the record with the flag inverted.
TEST_F(Forward, OneTapOffAndImmediateDualRing)
{
    start({12, 13});
    phone(1, {});
    plain()->enableFlag = 1;
    plain()->type = 1;
    // Schedule 2 with type 4 is tab 3, row 3. The not-registered entry 3 is the last row of the
    // same tab, so two of the cases below share a tab but use different messages.
    scheduled(2)->enableFlag = 1;
    scheduled(2)->type = 4;
    notRegistered(3)->enableFlag = 1;
    open();
    struct Case {
        int tab;
        int kind;
        int ie;
        int size;
        int index;  // the leading schedule or case byte; -1 none
    };
    const Case cases[] = {
        {0, 0, IE_CNFG_CALL_FWD, int(sizeof(CallFwdCnfg_t)), -1},
        {3, 3, IE_CNFG_CALL_FWD_SCHEDULED, int(sizeof(CallFwdScheduledReq_t)), 2},
        {3, 4, IE_CNFG_CALL_FWD_NOT_REGISTER, int(sizeof(CallFwdNotRegisterReq_t)), 3},
    };
    for (const Case &c : cases) {
        tap(tabAt(c.tab));
        ASSERT_TRUE(screen->typeRow(c.kind)->getSetFlag());
        tap(rowAt(c.kind));
        EXPECT_FALSE(screen->detailPageWidget()->isVisible());
        const QJsonObject sent = daemon->recv();
        EXPECT_EQ(sent["ie"].toInt(), c.ie);
        const QByteArray d = data(sent);
        ASSERT_EQ(d.size(), c.size);
        // A scheduled or not-registered request begins with its index byte, which moves the enable
        // flag from byte 0 to byte 1.
        if (c.index >= 0) {
            EXPECT_EQ(quint8(d[0]), c.index);
        }
        EXPECT_EQ(quint8(d[c.index >= 0 ? 1 : 0]), 0) << "enable flag cleared";
        // A second tap while the first is pending (under the busy box) is
        // refused; its toast would cover the last row, so only once.
        if (c.kind == 4) {
            // The signal is emitted directly because a tap would land on the busy box and not on
            // the row.
            emit screen->typeRow(c.kind)->sigRectClicked();
            EXPECT_EQ(toasts(), QStringList{uiMsgRequestPending});
        }
        answer(c.ie, SUB_IE_CNFG_SUCCESS_RESP);
        EXPECT_FALSE(screen->typeRow(c.kind)->getSetFlag());
    }
    // callFwdType holds kind + 1, here 5 for row 4, the last kind turned off in the loop.
    EXPECT_EQ(screen->callFwdType, 5) << "after the not-registered off";

    // The loop turned this record off, so it is set again by hand. The tap on tab 0 then redraws
    // the page from it.
    plain()->enableFlag = 1;
    plain()->type = 1;
    tap(tabAt(0));
    ASSERT_TRUE(screen->dualRing()->isVisible());
    tap({450, 23});
    const QByteArray d = data(daemon->recv());
    ASSERT_EQ(d.size(), int(sizeof(CallFwdCnfg_t)));
    EXPECT_EQ(quint8(d[offsetof(CallFwdCnfg_t, dualRingEnableFlag)]), 1);
    // The other fields travel along unchanged: forwarding itself stays enabled while only the
    // dual-ring flag turns from 0 to 1.
    EXPECT_EQ(quint8(d[0]), 1);
    answer(IE_CNFG_CALL_FWD, SUB_IE_CNFG_SUCCESS_RESP);
    EXPECT_EQ(screen->dualRing()->iconPicture()->getImageSource(), imagePathPrefix + "cf_dual_ring_set.png");

    lockKeypad(true);
    // The row has to be set, so that the tap would otherwise send the turn-off at once. The locked
    // keypad must stop both this tap and the dual-ring button, hence two toasts and no frame.
    ASSERT_TRUE(screen->typeRow(0)->getSetFlag());
    tap(rowAt(0));
    tap({450, 23});
    EXPECT_EQ(toasts(), (QStringList{uiMsgKeypadLocked, uiMsgKeypadLocked}));
    EXPECT_TRUE(daemon->recv().isEmpty());
}

TEST_F(Forward, TrunkAccessCodes)
{
    start({12, 13});
    phone(1, {});
    open();
    // None configured: the line hidden, a number goes with id 1.
    tap(rowAt(0));
    EXPECT_FALSE(screen->tacLineWidget()->isVisible());
    EXPECT_EQ(screen->selectedIndex, -1);
    // The label breaks its text over lines, so simplified() folds the white space before
    // comparing. With no code chosen, nothing stands between "Code" and the full stop.
    EXPECT_EQ(screen->tacText()->getText().simplified(),
              "Forwarded External Number will use Trunk Access Code . Tap here to change.");
    screen->voicemailSwitch()->changeSwitchOnState(false);
    screen->numberField()->changevalueText("77");
    tap({435, 23});
    EXPECT_EQ(quint8(data(daemon->recv())[offsetof(CallFwdCnfg_t, trunkAccCode)]), 1);
    answer(IE_CNFG_CALL_FWD, SUB_IE_CNFG_REJECT_RESP);

    // Ids 2 and 5: the list opens from the line, the choice comes back
    // through the host.
    phone(1, {{2, "81"}, {5, "9"}});
    tap(rowAt(0));
    ASSERT_TRUE(screen->tacLineWidget()->isVisible());
    const QWidget *line = screen->tacLineWidget();
    // Only direct children are checked, since geometry() is relative to the immediate parent and
    // deeper widgets would be measured against the wrong rectangle.
    for (const QWidget *part : line->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(line->rect().contains(part->geometry()))
            << part->metaObject()->className() << " clipped by the line";
    // QRect::bottom() is y + height - 1, so a line that ends flush with the page gives height() -
    // 1.
    EXPECT_EQ(line->geometry().bottom(), screen->detailPageWidget()->height() - 1);
    EXPECT_LT(screen->tacText()->geometry().right(), line->width() - 60) << "the text runs under the gear";
    EXPECT_EQ(screen->tacOptions()->rowCount(), 2);
    tap({240, 272 - 20});
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(screen->isTacListOpen);
    shot("call_forward_trunk_codes");
    // Picks the second entry, which is id 5 with code 9. The window has to get the choice through
    // the host and close only the list.
    host()->setSlectedOptionIndex(1);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(screen->isTacListOpen);
    EXPECT_TRUE(screen->detailPageWidget()->isVisible()) << "the list's close answered locally";
    EXPECT_TRUE(screen->tacText()->getText().simplified().contains("Code 9."));

    // Code 2 goes away while the page is open: the choice follows its id.
    phone(1, {{5, "9"}, {6, "0"}});
    // The list is now ids 5 and 6, so the chosen id 5 has moved from index 1 to index 0. Keeping
    // the old index would have switched the user to code 0.
    EXPECT_EQ(screen->selectedIndex, 0);
    EXPECT_TRUE(screen->tacText()->getText().simplified().contains("Code 9."));
    phone(1, {{6, "0"}});
    // Now the chosen id itself is gone. The choice falls to the first remaining entry, and the
    // record sent below carries that entry's id 6, not its index.
    EXPECT_EQ(screen->selectedIndex, 0);
    screen->voicemailSwitch()->changeSwitchOnState(false);
    screen->numberField()->changevalueText("77");
    tap({435, 23});
    EXPECT_EQ(quint8(data(daemon->recv())[offsetof(CallFwdCnfg_t, trunkAccCode)]), 6);
    answer(IE_CNFG_CALL_FWD, SUB_IE_CNFG_REJECT_RESP);

    // Back: the detail page, then the window.
    tap(rowAt(2));
    // A result of 1 means that the window dealt with Back itself by returning to the type page. 2
    // comes when no inner page is left.
    EXPECT_EQ(screen->procBackClicked(), 1);
    EXPECT_TRUE(screen->typePageWidget()->isVisible());
    EXPECT_EQ(screen->procBackClicked(), 2);
}

// A number picked in Contacts comes back to the tab the user chose.
TEST_F(Forward, ContactPickKeepsTheScheduleTab)
{
    start({12, 13});
    phone(1, {});
    open();
    tap(tabAt(2));
    tap(rowAt(1));
    // Called directly in place of the contact button. It stores 12 in fidOfRedirectedContact,
    // which tells the directory which feature to hand the number back to.
    screen->slotinputFieldOnSigRedirectToContact();
    EXPECT_EQ(fidOfRedirectedContact, 12);
    // The host closes the window for the directory, which hands back.
    host()->closeWindow(true);
    // Stands in for the directory. The number must be in place before the window is opened again,
    // since the opening picks it up.
    passContactToFeature = "4711";
    host()->openWindow(12);
    ASSERT_TRUE(screen->detailPageWidget()->isVisible());
    // An ordinary opening starts on tab 0, so the tab and kind must have been kept across the
    // close for the return from Contacts.
    EXPECT_EQ(screen->currentTab, 2);
    EXPECT_EQ(title(), "When busy");
    EXPECT_EQ(screen->numberField()->getValueText(), "4711");
    EXPECT_FALSE(screen->voicemailSwitch()->getSwitchOnState());
    // Back at 200 once the number is taken over, so the redirect is used up.
    EXPECT_EQ(fidOfRedirectedContact, 200);
    tap({435, 23});
    const QJsonObject sent = daemon->recv();
    EXPECT_EQ(sent["ie"].toInt(), IE_CNFG_CALL_FWD_SCHEDULED);
    const QByteArray d = data(sent);
    ASSERT_EQ(d.size(), int(sizeof(CallFwdScheduledReq_t)));
    EXPECT_EQ(quint8(d[0]), 1) << "break hours";
    // The schedule index is the first byte, so each field of the entry lies one byte further on
    // than its offset in CallFwdCnfg_t.
    EXPECT_EQ(TextAt(sent["data"].toString(), 1 + offsetof(CallFwdCnfg_t, destNumber)), "4711");
}

}  // namespace
