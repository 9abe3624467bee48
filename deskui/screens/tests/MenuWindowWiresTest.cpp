// The program's own feature windows under the host: every action signal a
// window raises reaches the host slot behind it. Only the row's own feature
// is granted and the keypad is unlocked, and each window holds what its slot
// acts on (a directory row, a call-log row, a number, a key), so each slot
// gets past its gates to what only it does: the request it sends, the
// feature it marks pending, the window it opens or closes, the key it
// stores; a signal wired to another slot, or to none, shows another outcome.
#include "MenuHostFixture.h"

#include "AccountCodeScreen.h"
#include "BlfSubscription.h"
#include "CallFeatureOptions.h"
#include "CallLog.h"
#include "CallLogEntry.h"
#include "CallPickUpScreen.h"
#include "Contact.h"
#include "DialInConference.h"
#include "EditBox.h"
#include "FieldValue.h"
#include "Phone.h"
#include "ScreenSetup.h"
#include "UserPassword.h"
#include "blf/BlfExtensionIntercom.h"
#include "blf/BlfExternalNumber.h"
#include "blf/BlfTrunk.h"
#include "phonesettings/PhoneSetting.h"

#include "config/ContactCnfgStore.h"

#include <QListView>

#include <cstring>

#include <vector>

namespace menuhosttest {
namespace {

class MenuWires : public MenuHost {
public:
    void SetUp() override
    {
        MenuHost::SetUp();
        MenuScreen::clearWindowFactories();
        InstallFeatureWindows();
    }
};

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

#define REFUSED "Can't serve the request. Wait and try again, or restart the phone"

struct WireRow {
    const char *name;
    HostWindow_e window;
    int feature;  // open when the signal comes
    Raise raise;
    // After the signal: the pending, busy and open features, the toasts
    // and the messages sent (type/IE and sub-IE or feature and sub, hex),
    // then what the row shows of its own.
    const char *outcome;
    // Puts in what the window sends from, where the slot needs it.
    std::function<void(FeatureWindowBase *)> prepare = nullptr;
    // What only this slot changes in the window or the models.
    std::function<QString(FeatureWindowBase *)> shows = nullptr;
};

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

TEST_F(MenuWires, EveryWindowSignalReachesItsHostSlot)
{
    using Window = FeatureWindowBase;
    // What each window holds when its signal comes: a number typed, an
    // option or row chosen, a key being programmed.
    const auto typedExtension = [](Window *w) { As<CallPickUpScreen>(w)->extensionBox()->lineEdit->setText("201"); };
    const auto personalOrbit = [](Window *w) { As<CallFeatureOptions>(w)->statusValue = 0; };
    const auto searchingByName = [](Window *w) { As<AccountCodeScreen>(w)->slotNumberCompOnSigRedirectToContact(); };
    const auto windowType = [](Window *w) {
        return QStringLiteral("window type %1").arg(As<AccountCodeScreen>(w)->windowType());
    };
    const auto firstLogRow = [](Window *w) {
        QListView *list = As<CallLog>(w)->list();
        ASSERT_GT(list->model()->rowCount(), 0);
        list->setCurrentIndex(list->model()->index(0, 0));
    };
    const auto programming = [this](int k) { menuHost()->dssSoftKeyIndex = k; };
    const auto extensionKey = [programming](Window *w) {
        programming(4);
        As<BlfExtensionIntercom>(w)->valueRow()->changevalueText("202");
    };
    const auto trunkKey = [programming](Window *w) {
        programming(3);
        As<BlfTrunk>(w)->portNumberRow()->changevalueText("7");
    };
    const auto externalKey = [programming](Window *w) {
        programming(5);
        As<BlfExternalNumber>(w)->nameRow()->changevalueText("Bea");
        As<BlfExternalNumber>(w)->numberRow()->changevalueText("555");
    };
    const auto keyType = [](int k) {
        return [k](Window *) {
            return QStringLiteral("key %1 type %2").arg(k).arg(gBlfSubscriptionDb->getBlfType(quint8(k)));
        };
    };
    const auto selectContact = [](const QString &name) {
        return [name](Window *w) {
            Contacts *contacts = As<Contacts>(w);
            const int row = DirectoryRow(contacts, name);
            ASSERT_GE(row, 0) << name.toStdString();
            contacts->setContactListIndex(row);
        };
    };
    const auto newContact = [](Window *w) {
        As<Contacts>(w)->nameField()->changevalueText("Ann");
        As<Contacts>(w)->numberField()->changevalueText("7001");
    };
    // Edit from the row's options, then a new name.
    const auto renamingZed = [selectContact](Window *w) {
        selectContact("Zed")(w);
        As<Contacts>(w)->setOptionButtonSelectIndex(1);
        As<Contacts>(w)->nameField()->changevalueText("Zoe");
    };
    const auto conferenceToAdd = [](Window *w) {
        As<DialInConference>(w)->statusValue = 0;
        As<DialInConference>(w)->numberField()->changevalueText("3");
        As<DialInConference>(w)->passwordField()->changevalueText("1234");
    };
    const auto passwords = [](Window *w) {
        As<UserPassword>(w)->oldRow()->changevalueText("1234");
        As<UserPassword>(w)->newRow()->changevalueText("5678");
    };
    const Raise pickUpButton = [](Window *w) { As<CallPickUpScreen>(w)->sigButtonElemClicked(); };
    const WireRow rows[] = {
        {"pickup call", W_CALL_PICKUP, 9, pickUpButton, "pending 200, busy 200, open 9, dialog 0; ; sent 07/0b01 08/141d",
         typedExtension},
        {"pickup redirect", W_CALL_PICKUP, 9, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
        {"DND ok", W_DND, 21, Ok, "pending 200, busy 200, open 200, dialog 0; ; sent 00/0e0a 08/141d 08/141d"},
        {"dynamic lock ok", W_DYNAMIC_LOCK, 15, Ok, "pending 15, busy 200, open 200, dialog 0; ; sent 00/1f0a 08/141d"},
        {"conference ok", W_DIAL_IN_CONFERENCE, 22, Ok,
         "pending 22, busy 200, open 200, dialog 0; ; sent 00/2007 08/141d", conferenceToAdd},
        {"conference call", W_DIAL_IN_CONFERENCE, 22, Call, "pending 200, busy 200, open 22, dialog 0; ; sent 07/1701 08/141d"},
        {"park call", W_CALL_FEATURE_OPTIONS, 25, Call,
         "pending 200, busy 200, open 25, dialog 0; ; sent 07/1a01 08/141d", personalOrbit},
        {"account code back", W_ACCOUNT_CODE, 39, Back,
         "pending 200, busy 200, open 39, dialog 0; ; sent ; window type 1", searchingByName, windowType},
        {"account code call", W_ACCOUNT_CODE, 39, Call, "pending 200, busy 200, open 200, dialog 0; ; sent 07/2801 08/141d"},
        {"PIN call", W_PIN_DIALING, 112, Call, "pending 200, busy 200, open 200, dialog 0; ; sent 07/7001 08/141d"},
        {"hotline save", W_HOTLINE, 16, Save, "pending 16, busy 200, open 200, dialog 0; ; sent 00/0f0a 08/141d"},
        {"hotline redirect", W_HOTLINE, 16, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
        {"follow-me save", W_FOLLOW_ME, 14, Save, "pending 200, busy 200, open 14, dialog 0; toast " REFUSED "; sent "},
        {"follow-me redirect", W_FOLLOW_ME, 14, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
        {"port access call", W_SELECTIVE_PORT, 37, Call, "pending 200, busy 200, open 37, dialog 0; ; sent 07/2501 08/141d"},
        {"walk-in save", W_WALK_IN, 32, Save, "pending 200, busy 200, open 32, dialog 0; toast " REFUSED "; sent "},
        {"walk-in redirect", W_WALK_IN, 32, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
        {"user password save", W_USER_PASSWORD, 33, Save,
         "pending 33, busy 200, open 200, dialog 0; ; sent 00/1e0a 08/141d", passwords},
        {"phone settings language", W_PHONE_SETTING, 194, Own(&PhoneSetting::sigLanguageChanged), "pending 194, busy 200, open 200, dialog 0; ; sent 00/090a 08/141d"},
        {"phone settings redirect", W_PHONE_SETTING, 194, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
        {"network save", W_NETWORK_SETTING, 195, Save, "pending 200, busy 200, open 200, dialog 0; ; sent "},
        {"debug save", W_DEBUG, 197, Save, "pending 200, busy 200, open 200, dialog 0; ; sent 00/230a 08/141d"},
        {"call log call", W_CALL_LOG, 7, Own(qOverload<int>(&CallLog::sigCallClicked), 3),
         "pending 200, busy 200, open 7, dialog 0; ; sent 07/0701 08/141d", firstLogRow},
        {"forward save", W_CALL_FORWARD, 12, Save, "pending 200, busy 200, open 12, dialog 0; toast " REFUSED "; sent "},
        {"forward redirect", W_CALL_FORWARD, 12, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
        {"call feature call", W_CALL_FEATURE, 28, Call, "pending 200, busy 200, open 28, dialog 0; ; sent 07/1c01 08/141d"},
        {"call feature redirect", W_CALL_FEATURE, 28, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
        {"extension key save", W_BLF_EXTENSION, 48, Save,
         "pending 200, busy 200, open 200, dialog 0; ; sent ; key 4 type 1", extensionKey, keyType(4)},
        {"extension key redirect", W_BLF_EXTENSION, 48, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
        {"trunk key save", W_BLF_TRUNK, 104, Save,
         "pending 200, busy 200, open 200, dialog 0; ; sent 08/1119; key 3 type 2", trunkKey, keyType(3)},
        {"external key save", W_BLF_EXTERNAL, 250, Save,
         "pending 200, busy 200, open 200, dialog 0; ; sent ; key 5 type 4", externalKey, keyType(5)},
        {"group forward redirect", W_DEP_CALL_FWD, 131, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/141d"},
        {"group forward save", W_DEP_CALL_FWD, 131, Save, "pending 200, busy 200, open 131, dialog 0; toast " REFUSED "; sent "},
        {"group forward back", W_DEP_CALL_FWD, 131, Back, "pending 200, busy 200, open 200, dialog 0; ; sent "},
        {"SA mode save", W_SA_MODE, 132, Save, "pending 200, busy 200, open 132, dialog 0; toast " REFUSED "; sent "},
        {"contacts back", W_CONTACTS, 6, Back, "pending 200, busy 200, open 200, dialog 0; ; sent "},
        {"contacts call", W_CONTACTS, 6, Own(qOverload<int>(&Contacts::sigCallClicked), 3),
         "pending 200, busy 200, open 6, dialog 0; ; sent 07/0601 08/141d", selectContact("Ann")},
        {"contacts add", W_CONTACTS, 6, Own(&Contacts::sigAddClicked),
         "pending 6, busy 200, open 200, dialog 0; ; sent 00/0307 08/141d", newContact},
        {"contacts edit", W_CONTACTS, 6, Own(&Contacts::sigEditClicked),
         "pending 6, busy 6, open 6, dialog 0; ; sent 00/0308 08/141d", renamingZed},
        {"contacts delete", W_CONTACTS, 6, Own(&Contacts::sigDeleteClicked),
         "pending 6, busy 6, open 6, dialog 0; ; sent 00/0309 08/141d", selectContact("Zed")},
        {"contacts delete dialog", W_CONTACTS, 6, Own(&Contacts::sigOpenConfirmationDialog), "pending 200, busy 200, open 6, dialog 1; ; sent "},
        {"contacts back to the asking window", W_CONTACTS, 6, Own(&Contacts::sigBackToParentFeature), "pending 200, busy 200, open 16, dialog 0; ; sent 08/141d"},
        {"keypad lock ok", W_LOCK_SCREEN, 42, Ok, "pending 42, busy 200, open 200, dialog 0; ; sent 00/1e0a 08/141d"},
    };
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
    for (const WireRow &row : rows) {
        SCOPED_TRACE(row.name);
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
        for (const std::string &f : frames())
            sent << QString::fromStdString(f.substr(2, 2) + "/" + f.substr(12, 4));
        QString outcome = QStringLiteral("pending %1, busy %2, open %3, dialog %4; %5; sent %6")
                              .arg(menuHost()->processingFeature)
                              .arg(menuHost()->blockingFeature)
                              .arg(menuHost()->openedFeature)
                              .arg(gConfirmationDialog->isVisible())
                              .arg(toasts().join(", "), sent.join(" "));
        if (row.shows)
            outcome += "; " + row.shows(w);
        EXPECT_EQ(outcome.toStdString(), row.outcome);
        // Back to rest: no request pending, no call being set up.
        gConfirmationDialog->setVisible(false);
        menuHost()->closeWindow(true);
        menuHost()->changeProcessingFeature(200);
        menuHost()->ChangeBlockingFeature(200);
        menuHost()->dssSoftKeyIndex = -1;
        callScreen()->setIsOGProcessing(false);
    }
}

}  // namespace
}  // namespace menuhosttest
