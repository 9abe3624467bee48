// The program's own feature windows under the host: every action signal a
// window raises reaches the host slot behind it. Only the row's own feature
// is granted and the keypad is unlocked, and each window holds what its slot
// acts on (a directory row, a call-log row, a number, a key), so each slot
// gets past its gates to what only it does: the request it sends, the
// feature it marks pending, the window it opens or closes, the key it
// stores; a signal wired to another slot, or to none, shows another outcome.
// Each row starts on a freshly powered phone.
#include "MenuHostFixture.h"

#include "AccountCodeScreen.h"
#include "BlfSubscription.h"
#include "CallFeatureOptions.h"
#include "CallForward.h"
#include "CallLog.h"
#include "CallLogEntry.h"
#include "CallPickUpScreen.h"
#include "Contact.h"
#include "DialInConference.h"
#include "DepGrpCallFwdScreen.h"
#include "EditBox.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "Phone.h"
#include "SAModeScreen.h"
#include "ScreenSetup.h"
#include "StationPasswordWindow.h"
#include "UserPassword.h"
#include "blf/BlfExtensionIntercom.h"
#include "blf/BlfExternalNumber.h"
#include "blf/BlfTrunk.h"
#include "phonesettings/PhoneSetting.h"

#include "config/ContactCnfgStore.h"

#include <QListView>

#include <cctype>
#include <cstring>

#include <vector>

namespace menuhosttest {
namespace {

using Raise = std::function<void(FeatureWindowBase *)>;
const Raise Save = [](FeatureWindowBase *w) { emit w->sigSaveClicked(); };
const Raise Ok = [](FeatureWindowBase *w) { emit w->sigOkClicked(); };
const Raise Call = [](FeatureWindowBase *w) { emit w->sigCallClicked(); };
const Raise Back = [](FeatureWindowBase *w) { emit w->sigBackClicked(); };
const Raise Redirect = [](FeatureWindowBase *w) { emit w->sigRedirectToContact(); };
template <class W, class... A>
Raise Own(void (W::*signal)(A...), A... args)
{
    return [=](FeatureWindowBase *w) { emit(qobject_cast<W *>(w)->*signal)(args...); };
}

struct WireRow {
    const char *name;
    HostWindow_e window;
    int feature;  // open when the signal comes
    Raise raise;
    // After the signal: the pending, busy and open features, the toasts
    // and the messages sent (type/IE and sub-IE or feature and sub, hex;
    // a general settings request with its child IE), then what the row
    // shows of its own.
    const char *outcome;
    // Puts in what the window sends from, where the slot needs it.
    std::function<void(FeatureWindowBase *)> prepare = nullptr;
    // What only this slot changes in the window or the models.
    std::function<QString(FeatureWindowBase *)> shows = nullptr;
};

void PrintTo(const WireRow &row, std::ostream *os)
{
    *os << row.name;
}

template <class W>
W *As(FeatureWindowBase *w)
{
    return qobject_cast<W *>(w);
}

// The directory as the daemon writes it: station Ann 201, global Zed 9001
// (index 100) in the part the phone may edit.
void WriteDirectory()
{
    std::vector<StationContactCnfg_t> stations(STATION_CONTACT_CNFG_MAX, StationContactCnfg_t{});
    std::strcpy(stations[0].name, "Ann");
    std::strcpy(stations[0].number, "201");
    ASSERT_EQ(WriteStationContactCnfg(stations.data(), 0), 1);
    std::vector<GlobalContactCnfg_t> part1(GLOBAL_CONTACT1_CNFG_MAX, GlobalContactCnfg_t{});
    std::vector<GlobalContactCnfg_t> part2(GLOBAL_CONTACT2_CNFG_MAX, GlobalContactCnfg_t{});
    std::strcpy(part1[0].name, "Zed");
    std::strcpy(part1[0].number, "9001");
    part1[0].index = 100;
    ASSERT_EQ(WriteGlobalContactCnfg(part1.data(), nullptr, nullptr, part2.data(), nullptr, 0), 1);
}

// The list row of a directory entry by name; -1 when not listed.
int DirectoryRow(Contacts *contacts, const QString &name)
{
    QAbstractItemModel *m = contacts->list()->model();
    for (int r = 0; m != nullptr && r < m->rowCount(); ++r)
        if (m->index(r, 0).data(33).toString() == name)  // the name role
            return r;
    return -1;
}

// What each window holds when its signal comes: a number typed, an option
// or row chosen, a key being programmed.
using Window = FeatureWindowBase;

void TypedExtension(Window *w)
{
    As<CallPickUpScreen>(w)->extensionBox()->lineEdit->setText("201");
}
void PersonalOrbit(Window *w)
{
    As<CallFeatureOptions>(w)->statusValue = 0;
}
void SearchingByName(Window *w)
{
    As<AccountCodeScreen>(w)->slotNumberCompOnSigRedirectToContact();
}
QString AccountWindowType(Window *w)
{
    return QStringLiteral("window type %1").arg(As<AccountCodeScreen>(w)->windowType());
}
void FirstLogRow(Window *w)
{
    QListView *list = As<CallLog>(w)->list();
    ASSERT_GT(list->model()->rowCount(), 0);
    list->setCurrentIndex(list->model()->index(0, 0));
}
void Programming(int key)
{
    gMenuScreen->dssSoftKeyIndex = key;
}
void ExtensionKey(Window *w)
{
    Programming(4);
    As<BlfExtensionIntercom>(w)->valueRow()->changevalueText("202");
}
void TrunkKey(Window *w)
{
    Programming(3);
    As<BlfTrunk>(w)->portNumberRow()->changevalueText("7");
}
void ExternalKey(Window *w)
{
    Programming(5);
    As<BlfExternalNumber>(w)->nameRow()->changevalueText("Bea");
    As<BlfExternalNumber>(w)->numberRow()->changevalueText("555");
}
template <int k>
QString KeyType(Window *)
{
    return QStringLiteral("key %1 type %2").arg(k).arg(gBlfSubscriptionDb->getBlfType(quint8(k)));
}
void SelectContact(Window *w, const QString &name)
{
    Contacts *contacts = As<Contacts>(w);
    const int row = DirectoryRow(contacts, name);
    ASSERT_GE(row, 0) << name.toStdString();
    contacts->setContactListIndex(row);
}
void SelectAnn(Window *w)
{
    SelectContact(w, "Ann");
}
void SelectZed(Window *w)
{
    SelectContact(w, "Zed");
}
void NewContact(Window *w)
{
    As<Contacts>(w)->nameField()->changevalueText("Ann");
    As<Contacts>(w)->numberField()->changevalueText("7001");
}
// Edit from the row's options, then a new name.
void RenamingZed(Window *w)
{
    SelectZed(w);
    As<Contacts>(w)->setOptionButtonSelectIndex(1);
    As<Contacts>(w)->nameField()->changevalueText("Zoe");
}
void ConferenceToAdd(Window *w)
{
    As<DialInConference>(w)->statusValue = 0;
    As<DialInConference>(w)->numberField()->changevalueText("3");
    As<DialInConference>(w)->passwordField()->changevalueText("1234");
}
void Passwords(Window *w)
{
    As<UserPassword>(w)->oldRow()->changevalueText("1234");
    As<UserPassword>(w)->newRow()->changevalueText("5678");
}
// A station and its password, as follow-me and walk-in take them.
void StationAndPassword(Window *w)
{
    As<StationPasswordWindow>(w)->extensionRow()->changevalueText("201");
    As<StationPasswordWindow>(w)->passwordRow()->changevalueText("5678");
}
// Forwarding always, to voicemail.
void AlwaysToVoicemail(Window *w)
{
    As<CallForward>(w)->callFwdType = 0;
    As<CallForward>(w)->voicemailSwitch()->changeSwitchOnState(true);
}
// The group's number typed on its first page.
void GroupNumber(Window *w)
{
    As<DepGrpCallFwdScreen>(w)->subwindow = 0;
    As<DepGrpCallFwdScreen>(w)->groupField()->changevalueText("501");
}
// The SA password typed on its first page.
void SaPassword(Window *w)
{
    As<SAModeScreen>(w)->subWindow = 0;
    As<SAModeScreen>(w)->passwordField()->changevalueText("2468");
}
const Raise PickUpButton = [](Window *w) { As<CallPickUpScreen>(w)->sigButtonElemClicked(); };

const WireRow kRows[] = {
    {"pickup call", W_CALL_PICKUP, 9, PickUpButton, "pending 200, busy 200, open 200, dialog 0; ; sent 07/0b01 08/141d",
     TypedExtension},
    {"pickup redirect", W_CALL_PICKUP, 9, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
    {"DND ok", W_DND, 21, Ok, "pending 200, busy 200, open 200, dialog 0; ; sent 00/0e0a 08/141d 08/141d"},
    {"dynamic lock ok", W_DYNAMIC_LOCK, 15, Ok, "pending 15, busy 200, open 200, dialog 0; ; sent 00/1f0a 08/141d"},
    {"conference ok", W_DIAL_IN_CONFERENCE, 22, Ok, "pending 22, busy 200, open 200, dialog 0; ; sent 00/2007 08/141d",
     ConferenceToAdd},
    {"conference call", W_DIAL_IN_CONFERENCE, 22, Call,
     "pending 200, busy 200, open 200, dialog 0; ; sent 07/1701 08/141d"},
    {"park call", W_CALL_FEATURE_OPTIONS, 25, Call, "pending 200, busy 200, open 200, dialog 0; ; sent 07/1a01 08/141d",
     PersonalOrbit},
    {"account code back", W_ACCOUNT_CODE, 39, Back, "pending 200, busy 200, open 39, dialog 0; ; sent ; window type 1",
     SearchingByName, AccountWindowType},
    {"account code call", W_ACCOUNT_CODE, 39, Call, "pending 200, busy 200, open 200, dialog 0; ; sent 07/2801 08/141d"},
    {"PIN call", W_PIN_DIALING, 112, Call, "pending 200, busy 200, open 200, dialog 0; ; sent 07/7001 08/141d"},
    {"hotline save", W_HOTLINE, 16, Save, "pending 16, busy 200, open 200, dialog 0; ; sent 00/0f0a 08/141d"},
    {"hotline redirect", W_HOTLINE, 16, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
    {"follow-me save", W_FOLLOW_ME, 14, Save, "pending 14, busy 200, open 200, dialog 0; ; sent 00/1e0a child 03 08/141d", StationAndPassword},
    {"follow-me redirect", W_FOLLOW_ME, 14, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
    {"port access call", W_SELECTIVE_PORT, 37, Call, "pending 200, busy 200, open 200, dialog 0; ; sent 07/2501 08/141d"},
    {"walk-in save", W_WALK_IN, 32, Save, "pending 32, busy 200, open 200, dialog 0; ; sent 00/1e0a child 09 08/141d", StationAndPassword},
    {"walk-in redirect", W_WALK_IN, 32, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
    {"user password save", W_USER_PASSWORD, 33, Save,
     "pending 33, busy 200, open 200, dialog 0; ; sent 00/1e0a child 08 08/141d", Passwords},
    {"phone settings language", W_PHONE_SETTING, 194, Own(&PhoneSetting::sigLanguageChanged),
     "pending 194, busy 200, open 200, dialog 0; ; sent 00/090a 08/141d"},
    {"phone settings redirect", W_PHONE_SETTING, 194, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
    {"network save", W_NETWORK_SETTING, 195, Save, "pending 200, busy 200, open 200, dialog 0; ; sent "},
    {"debug save", W_DEBUG, 197, Save, "pending 200, busy 200, open 200, dialog 0; ; sent 00/230a 08/141d"},
    {"call log call", W_CALL_LOG, 7, Own(qOverload<int>(&CallLog::sigCallClicked), 3),
     "pending 200, busy 200, open 200, dialog 0; ; sent 07/0701 08/141d", FirstLogRow},
    {"forward save", W_CALL_FORWARD, 12, Save, "pending 12, busy 12, open 12, dialog 0; ; sent 00/0b0a 08/141d", AlwaysToVoicemail},
    {"forward redirect", W_CALL_FORWARD, 12, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
    {"call feature call", W_CALL_FEATURE, 28, Call, "pending 200, busy 200, open 200, dialog 0; ; sent 07/1c01 08/141d"},
    {"call feature redirect", W_CALL_FEATURE, 28, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
    {"extension key save", W_BLF_EXTENSION, 48, Save, "pending 200, busy 200, open 200, dialog 0; ; sent ; key 4 type 1",
     ExtensionKey, KeyType<4>},
    {"extension key redirect", W_BLF_EXTENSION, 48, Redirect,
     "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
    {"trunk key save", W_BLF_TRUNK, 104, Save,
     "pending 200, busy 200, open 200, dialog 0; ; sent 08/1119; key 3 type 2", TrunkKey, KeyType<3>},
    {"external key save", W_BLF_EXTERNAL, 250, Save,
     "pending 200, busy 200, open 200, dialog 0; ; sent ; key 5 type 4", ExternalKey, KeyType<5>},
    {"group forward redirect", W_DEP_CALL_FWD, 131, Redirect,
     "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
    {"group forward save", W_DEP_CALL_FWD, 131, Save, "pending 200, busy 131, open 131, dialog 0; ; sent 00/1b0b", GroupNumber},
    {"group forward back", W_DEP_CALL_FWD, 131, Back, "pending 200, busy 200, open 200, dialog 0; ; sent "},
    {"SA mode save", W_SA_MODE, 132, Save, "pending 200, busy 132, open 132, dialog 0; ; sent 00/1c0a", SaPassword},
    {"contacts back", W_CONTACTS, 6, Back, "pending 200, busy 200, open 200, dialog 0; ; sent "},
    {"contacts call", W_CONTACTS, 6, Own(qOverload<int>(&Contacts::sigCallClicked), 3),
     "pending 200, busy 200, open 200, dialog 0; ; sent 07/0601 08/141d", SelectAnn},
    {"contacts add", W_CONTACTS, 6, Own(&Contacts::sigAddClicked),
     "pending 6, busy 200, open 200, dialog 0; ; sent 00/0307 08/141d", NewContact},
    {"contacts edit", W_CONTACTS, 6, Own(&Contacts::sigEditClicked),
     "pending 6, busy 6, open 6, dialog 0; ; sent 00/0308 08/141d", RenamingZed},
    {"contacts delete", W_CONTACTS, 6, Own(&Contacts::sigDeleteClicked),
     "pending 6, busy 6, open 6, dialog 0; ; sent 00/0309 08/141d", SelectZed},
    {"contacts delete dialog", W_CONTACTS, 6, Own(&Contacts::sigOpenConfirmationDialog),
     "pending 200, busy 200, open 6, dialog 1; ; sent "},
    {"contacts back to the asking window", W_CONTACTS, 6, Own(&Contacts::sigBackToParentFeature),
     "pending 200, busy 200, open 16, dialog 0; ; sent 08/141d"},
    {"keypad lock ok", W_LOCK_SCREEN, 42, Ok, "pending 42, busy 200, open 200, dialog 0; ; sent 00/1e0a child 04 08/141d"},
};

class MenuWires : public MenuHost, public testing::WithParamInterface<WireRow> {
public:
    void SetUp() override
    {
        MenuHost::SetUp();
        MenuScreen::clearWindowFactories();
        InstallFeatureWindows();
    }
};

TEST_P(MenuWires, EveryWindowSignalReachesItsHostSlot)
{
    const WireRow &row = GetParam();
    WriteDirectory();
    start({});
    ASSERT_EQ(menuHost()->unresolved(), QStringList());
    lockKeypad(false);
    static_cast<PhoneCnfg_t *>(gPhoneDb->getDbPtr())->globalDirProgEnableFlag[0] = 1;
    emit gPhoneDb->sigCurrGlobalDirFlagChanged();
    gContactDb->updateContactDirFlag(true, true, true);
    gContactDb->iEReadFileHandler();
    CallLogCnfg_t missed{};
    std::strcpy(missed.name, "Bob");
    std::strcpy(missed.number, "202");
    missed.year = 2026;
    missed.month = 6;
    missed.day = 5;
    ctl->sendCallLogData(CALL_LOG_TYPE_MISSED, missed);
    FeatureWindowBase *w = menuHost()->window(row.window);
    ASSERT_NE(w, nullptr);
    // The directory opens for a pick; a pick goes back to the hotline.
    grant({row.feature, 6, 16});
    fidOfRedirectedContact = QString(row.name).contains("asking") ? 16 : 200;
    window->setCurrentScreenState(ScreenFeatureWindow);
    menuHost()->openFeature(row.feature);
    // Dynamic Lock's own page follows the password step.
    if (row.window == W_DYNAMIC_LOCK)
        w->changeVisibility(true);
    ASSERT_TRUE(w->isVisible());
    if (row.prepare)
        row.prepare(w);
    frames();
    Journal().clear();
    row.raise(w);
    QStringList sent;
    // A general settings request names its child IE first in its data.
    for (const std::string &f : frames())
        sent << QString::fromStdString(f.substr(2, 2) + "/" + f.substr(12, 4) +
                                       (f.compare(2, 2, "00") == 0 && f.compare(12, 2, "1e") == 0
                                            ? " child " + f.substr(20, 2)
                                            : ""));
    QString outcome = QStringLiteral("pending %1, busy %2, open %3, dialog %4; %5; sent %6")
                          .arg(menuHost()->processingFeature)
                          .arg(menuHost()->blockingFeature)
                          .arg(menuHost()->openedFeature)
                          .arg(gConfirmationDialog->isVisible())
                          .arg(toasts().join(", "), sent.join(" "));
    if (row.shows)
        outcome += "; " + row.shows(w);
    EXPECT_EQ(outcome.toStdString(), row.outcome);
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuWires, testing::ValuesIn(kRows), [](const testing::TestParamInfo<WireRow> &info) {
    std::string name = info.param.name;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

}  // namespace
}  // namespace menuhosttest
