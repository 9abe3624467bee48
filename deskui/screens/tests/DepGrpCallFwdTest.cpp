// The department group call forward window in the program's main window
// and host, with the daemon peer on the real queue and the group list in
// the station directory file the daemon writes.
#include "PersonalFeatureFixture.h"

#include "Button.h"
#include "DepGrpCallFwdScreen.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "LineEdit.h"
#include "RowElement14.h"
#include "ScrollBar.h"
#include "SearchEditBox.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include "common/IeCnfg.h"
#include "common/PbxFeatureCnfg.h"
#include "config/ContactCnfgStore.h"

#include <QScrollBar>

#include <cstring>
#include <vector>

namespace {

const int kConfig = 0;
// The port type that marks a directory entry as a department group. An entry with another value,
// such as "Colleague" below with 0, must not show up in the group list.
const int kDepartmentGroup = 11;

// Drives the department call forward window as a user and the daemon would. A test writes the
// directory with groups(), then calls open(), and from there pairs query() with answer(): the
// query leaves the host blocked until the answer has been handled. The window's page is read from
// screen->subwindow: 0 the number entry, 1 the group list, 2 the four forward types, 3 the
// destination, -1 closed. 131 is this window's feature id, and the host's feature fields read 200
// when nothing is pending.
class DepGroup : public FeatureWindows {
public:
    // The station directory with these department groups (and one plain
    // station that is no group).
    void groups(std::initializer_list<std::pair<const char *, const char *>> entries)
    {
        // The write below gets a pointer but no entry count, so the table has its full size, and
        // the zeroed slots after the last entry stay empty. One slot must remain for "Colleague",
        // so entries may hold at most STATION_CONTACT_CNFG_MAX - 1 groups.
        std::vector<StationContactCnfg_t> t(STATION_CONTACT_CNFG_MAX);
        std::memset(t.data(), 0, t.size() * sizeof(StationContactCnfg_t));
        size_t n = 0;
        for (const auto &e : entries) {
            std::strcpy(t[n].name, e.first);
            std::strcpy(t[n].number, e.second);
            t[n++].portType = kDepartmentGroup;
        }
        std::strcpy(t[n].name, "Colleague");
        std::strcpy(t[n].number, "222");
        ASSERT_EQ(WriteStationContactCnfg(t.data(), 0), 1);
    }
    void open()
    {
        // The first call starts the program and makes it read the directory file, so groups() must
        // come before it. A later call in the same test finds the model and just opens the window
        // again in the running program.
        if (model == nullptr) {
            start({131});
            // The daemon has the directory read.
            daemon->send(kConfig, IE_CNFG_DEP_GRP_CALL_FORWARD, SUB_IE_CNFG_READ_FILE);
        }
        host()->openWindow(131);
        screen = win<DepGrpCallFwdScreen>(W_DEP_CALL_FWD);
        ASSERT_TRUE(screen != nullptr && screen->isVisible());
    }
    void openList()
    {
        // Raises the entry field's own signal rather than tapping its icon, so the field's layout
        // does not matter here.
        emit screen->groupField()->sigRedirectToContact();
        ASSERT_EQ(screen->subwindow, 1);
    }
    void search(const QString &text) { screen->search()->lineEdit->setText(text); }
    QStringList shown()
    {
        QStringList out;
        QAbstractItemModel *m = screen->list()->model();
        // Reads the model, not the painted rows, so names scrolled out of view are included and
        // the order is that of the list.
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data(33).toString();
        return out;
    }
    // A press on the list at a point of the window, moved by (dx, dy),
    // released.
    void touchList(QPoint at, int dx, int dy)
    {
        finger->press(at);
        finger->move(at + QPoint(dx, dy));
        finger->release();
        DeliverPosted();
    }
    // The group number in the entry, OK, and the daemon's answer to the
    // query (response sub-IE, and the settings for a success).
    QJsonObject query(const QString &number)
    {
        screen->groupField()->changevalueText(number);
        // The middle of the OK button: it covers x 390 to 480 and y 0 to 46, which gives 435 and
        // 23.
        tap({435, 23});
        return daemon->recv();
    }
    // Sends the daemon's reply, with the settings struct as hex or with no payload when settings
    // is null. The reply travels through the queue, so the call polls until the host is unblocked;
    // without that, a test would check the page before the reply had changed it.
    void answer(int sub, const DepGrpCallFwdCnfg_t *settings = nullptr)
    {
        QString hex;
        if (settings != nullptr)
            hex = QString::fromLatin1(
                QByteArray(reinterpret_cast<const char *>(settings), sizeof(*settings)).toHex());
        daemon->send(kConfig, IE_CNFG_DEP_GRP_CALL_FORWARD, sub, hex);
        daemon->pollUntil([&] { return host()->blockingFeature == 200; });
    }
    static DepGrpCallFwdCnfg_t settings(const char *group, int type, int destType, const char *number)
    {
        DepGrpCallFwdCnfg_t c;
        // The whole struct goes out as raw bytes, so text tails and padding must be zero and not
        // stack contents.
        std::memset(&c, 0, sizeof(c));
        std::strcpy(c.depGrpNumber, group);
        // Derived from the type: 0 means no forward and gives 0, types 1 to 4 give 1.
        c.enableFlag = type != 0 ? 1 : 0;
        c.callFwdType = quint32(type);
        c.destType = quint32(destType);
        std::strcpy(c.destNumber, number);
        return c;
    }
    // Centre of a type row, for types 1 to 4. Rows are 50 high below the 46 high title, so type 3
    // gives 46 + 100 + 25 = 171.
    QPoint rowAt(int type) const { return {240, 46 + (type - 1) * 50 + 25}; }
    DepGrpCallFwdScreen *screen = nullptr;
};

TEST_F(DepGroup, GroupListSearchAndTaps)
{
    // Unsorted and in mixed case on purpose: "coast" must land between "Beta" and "Cooks", whereas
    // a plain byte comparison would put it after "Echo". Six rows are also more than the list can
    // show at once.
    groups({{"Cooks", "301"}, {"coast", "302"}, {"Alpha", "303"}, {"Beta", "304"}, {"Delta", "305"}, {"Echo", "306"}});
    open();
    EXPECT_EQ(screen->subwindow, 0);
    EXPECT_EQ(title(), "Department Call Forward");
    EXPECT_EQ(titleWidth(), 390);
    EXPECT_EQ(screen->button()->geometry(), QRect(390, 0, 90, 46));
    EXPECT_EQ(host()->focusedFieldIndex, 1);
    shot("dep_grp_number");

    openList();
    EXPECT_FALSE(gMenuTitleBar->isVisible());
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Beta", "coast", "Cooks", "Delta", "Echo"}));
    EXPECT_EQ(screen->list()->height(), 226);
    EXPECT_TRUE(screen->scrollIndicator()->isVisible());
    // 300 is the height of six rows of 50, and 203.4 equals nine tenths of the 226 high list, so
    // the ratio is 0.678.
    EXPECT_FLOAT_EQ(screen->scrollIndicator()->getRatio(), float(203.4 / 300));
    shot("dep_grp_list");

    struct Search {
        const char *text;
        QStringList rows;
        const char *message;
    };
    // The order matters: a full list must come back after a filtered one, and the message must
    // vanish after "zz". The text "Search" counts as no filter, just like an empty one, and "co"
    // matches without regard to case.
    const Search searches[] = {
        {"co", {"coast", "Cooks"}, ""},
        {"Search", {"Alpha", "Beta", "coast", "Cooks", "Delta", "Echo"}, ""},
        {"zz", {}, "No results"},
        {"", {"Alpha", "Beta", "coast", "Cooks", "Delta", "Echo"}, ""},
    };
    for (const Search &s : searches) {
        SCOPED_TRACE(s.text);
        search(s.text);
        EXPECT_EQ(shown(), s.rows);
        EXPECT_EQ(screen->messageLabel()->getText(), s.message);
        EXPECT_EQ(screen->messageLabel()->isVisible(), *s.message != '\0');
    }
    search("co");
    // Two matches need 2 * 50 = 100, less than 226, so the list shrinks to its rows and needs no
    // indicator.
    EXPECT_EQ(screen->list()->height(), 100);
    EXPECT_FALSE(screen->scrollIndicator()->isVisible());

    // Touches: (press point, move) and whether it picks "coast" or "Cooks".
    struct Touch {
        QPoint at;
        int dx, dy;
        const char *number;  // nullptr: no tap
    };
    // "coast" covers y 46 to 96 and "Cooks" 96 to 146. Up to 5 px of vertical movement is still a
    // tap, 6 px is not, while 120 px sideways does no harm. The last case moves just 3 px, but
    // from 94 to 97, and so ends on the other row, which also gives up the tap.
    const Touch touches[] = {
        {{240, 46 + 25}, 0, 5, "302"},     {{240, 46 + 25}, 0, -5, "302"}, {{240, 46 + 75}, 120, 0, "301"},
        {{240, 46 + 25}, 0, 6, nullptr},   {{240, 46 + 48}, 0, 3, nullptr},
    };
    for (const Touch &t : touches) {
        SCOPED_TRACE(testing::Message() << t.at.y() << " " << t.dx << "," << t.dy);
        // A value no group has, so a number left over from the previous round cannot pass for a
        // new pick.
        screen->groupField()->changevalueText("9");
        // A touch that picks nothing leaves the list open, so the next round must not open it
        // again.
        if (screen->subwindow != 1)
            openList();
        // Set in every round, so that the rows under the touch points are "coast" and "Cooks" even
        // after the list was reopened.
        search("co");
        touchList(t.at, t.dx, t.dy);
        if (t.number != nullptr) {
            EXPECT_EQ(screen->subwindow, 0);
            EXPECT_EQ(screen->groupField()->getValueText(), t.number);
            EXPECT_TRUE(gMenuTitleBar->isVisible());
        } else {
            EXPECT_EQ(screen->subwindow, 1);
        }
    }
    // The back area keeps what the entry held.
    tap({20, 23});
    EXPECT_EQ(screen->subwindow, 0);
    // The last two touches picked nothing, so this is still the "9" set before them.
    EXPECT_EQ(screen->groupField()->getValueText(), "9");
}

// The file still holds "Colleague", so the list is empty because no entry is a group. The wording
// depends on the search text: "No contacts" without one, "No results" with one.
TEST_F(DepGroup, EmptyDirectorySaysNoContacts)
{
    groups({});
    open();
    openList();
    EXPECT_EQ(screen->messageLabel()->getText(), "No contacts");
    EXPECT_TRUE(screen->messageLabel()->isVisible());
    EXPECT_EQ(screen->list()->height(), 0);
    search("a");
    EXPECT_EQ(screen->messageLabel()->getText(), "No results");
    search("");
    EXPECT_EQ(screen->messageLabel()->getText(), "No contacts");
    // Back: the entry, then the window closes.
    EXPECT_EQ(screen->procBackClicked(), 1);
    EXPECT_EQ(screen->subwindow, 0);
    // The return value tells the two kinds of back apart: 1 is a step to an earlier page, 2 means
    // the window itself is done.
    EXPECT_EQ(screen->procBackClicked(), 2);
    EXPECT_EQ(screen->subwindow, -1);
}

// The query and its three answers; the forward shown on the rows.
TEST_F(DepGroup, QueryAnswers)
{
    groups({});
    open();
    tap({435, 23});
    EXPECT_EQ(alerts(), QStringList{"Invalid Department Group Number"});
    // An empty object means nothing arrived: the empty number was stopped before any request was
    // sent.
    EXPECT_TRUE(daemon->recv().isEmpty());

    QJsonObject sent = query("301");
    EXPECT_EQ(sent["ie"].toInt(), IE_CNFG_DEP_GRP_CALL_FORWARD);
    EXPECT_EQ(sent["sub"].toInt(), SUB_IE_CNFG_GET_DATA);
    EXPECT_EQ(sent["len"].toInt(), 7);
    EXPECT_EQ(TextAt(sent["data"].toString(), 0), "301");
    EXPECT_EQ(host()->blockingFeature, 131);
    answer(SUB_IE_CNFG_REJECT_RESP);
    EXPECT_EQ(screen->subwindow, 0);
    // A refusal keeps the typed number, so the user can correct it, unlike the way back from the
    // rows further down.
    EXPECT_EQ(screen->groupField()->getValueText(), "301");

    query("301");
    answer(SUB_IE_CNFG_LOCAL_ERROR_RESP);
    EXPECT_EQ(screen->subwindow, 0);
    EXPECT_TRUE(toasts().contains("Can't serve your request. Wait and try again, or restart the phone."));

    struct Case {
        int type, destType;
        const char *number;
        int setRow;  // 0 none
        const char *second;
    };
    // Destination type 0 reads as voicemail and 1 as the number. The case without a forward comes
    // last, so it also shows that the marks of the earlier answers are cleared.
    const Case cases[] = {
        {2, 0, "", 2, "to Voicemail"},
        {4, 1, "4711", 4, "to 4711"},
        {0, 0, "", 0, ""},
    };
    for (const Case &c : cases) {
        query("301");
        const DepGrpCallFwdCnfg_t s = settings("301", c.type, c.destType, c.number);
        answer(SUB_IE_CNFG_SUCCESS_RESP, &s);
        ASSERT_EQ(screen->subwindow, 2);
        EXPECT_EQ(title(), "Department Call Forward");
        for (int t = 1; t <= 4; ++t) {
            EXPECT_EQ(screen->typeRow(t)->getSetFlag(), t == c.setRow) << t;
            EXPECT_EQ(screen->typeRow(t)->secondLabel()->getText(), t == c.setRow ? c.second : "") << t;
        }
        if (c.setRow == 4)
            shot("dep_grp_types");
        // Back from the rows: the entry, emptied.
        EXPECT_EQ(screen->procBackClicked(), 1);
        EXPECT_EQ(screen->subwindow, 0);
        EXPECT_EQ(screen->groupField()->getValueText(), "");
    }
}

TEST_F(DepGroup, SetAndCancel)
{
    groups({});
    open();
    query("301");
    // Type 3 to number 55 is the stored forward, so row 1 is an inactive type and row 3 the active
    // one.
    DepGrpCallFwdCnfg_t s = settings("301", 3, 1, "55");
    answer(SUB_IE_CNFG_SUCCESS_RESP, &s);

    // Another type: the destination page from the stored forward.
    tap(rowAt(1));
    ASSERT_EQ(screen->subwindow, 3);
    EXPECT_EQ(title(), "Always");
    EXPECT_EQ(screen->button()->isVisible(), true);
    EXPECT_FALSE(screen->voicemailSwitch()->getSwitchOnState());
    EXPECT_EQ(screen->destinationField()->getValueText(), "55");
    shot("dep_grp_destination");
    screen->destinationField()->changevalueText("");
    tap({435, 23});
    EXPECT_EQ(alerts(), QStringList{"Invalid Number"});
    EXPECT_TRUE(daemon->recv().isEmpty());
    // Back: the rows; the type again, to voicemail.
    EXPECT_EQ(screen->procBackClicked(), 1);
    EXPECT_EQ(screen->subwindow, 2);
    tap(rowAt(1));
    screen->voicemailSwitch()->changeSwitchOnState(true);
    // Switching to voicemail clears and locks the number, which is why the request below carries
    // destination type 0 and an empty number.
    EXPECT_EQ(screen->destinationField()->getValueText(), "");
    EXPECT_FALSE(screen->destinationField()->getEnable());
    tap({435, 23});
    QJsonObject sent = daemon->recv();
    EXPECT_EQ(sent["sub"].toInt(), SUB_IE_CNFG_SET);
    QByteArray d = QByteArray::fromHex(sent["data"].toString().toLatin1());
    ASSERT_EQ(d.size(), int(sizeof(DepGrpCallFwdCnfg_t)));
    DepGrpCallFwdCnfg_t r;
    std::memcpy(&r, d.constData(), sizeof(r));
    EXPECT_STREQ(r.depGrpNumber, "301");
    EXPECT_EQ(r.enableFlag, 1);
    EXPECT_EQ(r.callFwdType, 1u);
    EXPECT_EQ(r.destType, 0u);
    EXPECT_STREQ(r.destNumber, "");
    EXPECT_FALSE(screen->isVisible()) << "the host closes the window";
    // A set does not block the host as a query does: the window closes at once and the feature
    // counts as processing until the daemon confirms.
    EXPECT_EQ(host()->processingFeature, 131);
    daemon->send(kConfig, IE_CNFG_DEP_GRP_CALL_FORWARD, SUB_IE_CNFG_SUCCESS_RESP);
    daemon->pollUntil([&] { return host()->processingFeature == 200; });

    // The active type: one tap cancels.
    open();
    EXPECT_EQ(screen->groupField()->getValueText(), "") << "a new opening starts empty";
    query("301");
    // The test's daemon stores nothing. It reports type 3 again despite the set above, which makes
    // row 3 the active one.
    answer(SUB_IE_CNFG_SUCCESS_RESP, &s);
    tap(rowAt(3));
    sent = daemon->recv();
    d = QByteArray::fromHex(sent["data"].toString().toLatin1());
    ASSERT_EQ(d.size(), int(sizeof(DepGrpCallFwdCnfg_t)));
    // Cancelling goes out straight from the rows as a set with the flag at 0, with no destination
    // page in between.
    EXPECT_EQ(quint8(d[offsetof(DepGrpCallFwdCnfg_t, enableFlag)]), 0);
    EXPECT_EQ(TextAt(sent["data"].toString(), 0), "301");
    EXPECT_FALSE(screen->isVisible());
}

// A destination number picked in Contacts comes back to the destination
// page without reloading it.
TEST_F(DepGroup, ContactPickFillsTheDestination)
{
    groups({});
    open();
    query("301");
    DepGrpCallFwdCnfg_t s = settings("301", 0, 0, "");
    answer(SUB_IE_CNFG_SUCCESS_RESP, &s);
    tap(rowAt(2));
    // With voicemail off the number is the destination, hence destination type 1 in the request
    // below.
    screen->voicemailSwitch()->changeSwitchOnState(false);
    emit screen->destinationField()->sigRedirectToContact();
    EXPECT_EQ(fidOfRedirectedContact, 131);
    EXPECT_EQ(typeFilterInContact, 0);
    screen->changeVisibility(false);
    // Stands in for the pick in Contacts. It must be set before the window is reopened, because
    // that opening takes the number over.
    passContactToFeature = "4711";
    host()->openWindow(131);
    EXPECT_EQ(screen->subwindow, 3);
    EXPECT_EQ(screen->destinationField()->getValueText(), "4711");
    // The redirect is used up, so a later opening is an ordinary one again.
    EXPECT_EQ(fidOfRedirectedContact, 200);
    tap({435, 23});
    const QByteArray d = QByteArray::fromHex(daemon->recv()["data"].toString().toLatin1());
    ASSERT_EQ(d.size(), int(sizeof(DepGrpCallFwdCnfg_t)));
    DepGrpCallFwdCnfg_t r;
    std::memcpy(&r, d.constData(), sizeof(r));
    // The type tapped before the detour is still known, without a second query.
    EXPECT_EQ(r.callFwdType, 2u);
    EXPECT_EQ(r.destType, 1u);
    EXPECT_STREQ(r.destNumber, "4711");
}

}  // namespace
