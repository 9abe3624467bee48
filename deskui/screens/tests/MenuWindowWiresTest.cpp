// The program's own feature windows under the host: every action signal a
// window raises reaches the host slot behind it. Only the row's own feature
// is granted and the keypad is unlocked, so each slot gets past its gates
// to what only it does: the feature it marks pending or sends, the window
// it opens or closes; a signal wired to another slot shows another outcome.
#include "MenuHostFixture.h"

#include "AccountCodeScreen.h"
#include "CallLog.h"
#include "FieldValue.h"
#include "ScreenSetup.h"
#include "phonesettings/PhoneSetting.h"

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
    // and the messages sent (type/first IE, hex).
    const char *outcome;
    // Puts in what the window sends from, where the slot needs it.
    std::function<void(FeatureWindowBase *)> prepare = nullptr;
};

TEST_F(MenuWires, EveryWindowSignalReachesItsHostSlot)
{
    const auto contactFields = [](FeatureWindowBase *w) {
        Contacts *contacts = qobject_cast<Contacts *>(w);
        contacts->nameField()->changevalueText("Ann");
        contacts->numberField()->changevalueText("7001");
    };
    const WireRow rows[] = {
        {"pickup call", W_CALL_PICKUP, 9, Call, "pending 200, busy 200, open 9, dialog 0; ; sent "},
        {"pickup redirect", W_CALL_PICKUP, 9, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/14"},
        {"DND ok", W_DND, 21, Ok, "pending 200, busy 200, open 200, dialog 0; ; sent 00/0e 08/14 08/14"},
        {"dynamic lock ok", W_DYNAMIC_LOCK, 15, Ok, "pending 15, busy 200, open 200, dialog 0; ; sent 00/1f 08/14"},
        {"conference ok", W_DIAL_IN_CONFERENCE, 22, Ok, "pending 200, busy 200, open 22, dialog 0; toast " REFUSED "; sent "},
        {"conference call", W_DIAL_IN_CONFERENCE, 22, Call, "pending 200, busy 200, open 22, dialog 0; ; sent 07/17 08/14"},
        {"park call", W_CALL_FEATURE_OPTIONS, 25, Call, "pending 200, busy 200, open 25, dialog 0; ; sent "},
        {"account code back", W_ACCOUNT_CODE, 39, Back, "pending 200, busy 200, open 39, dialog 0; ; sent "},
        {"account code call", W_ACCOUNT_CODE, 39, Call, "pending 200, busy 200, open 200, dialog 0; ; sent 07/28 08/14"},
        {"PIN call", W_PIN_DIALING, 112, Call, "pending 200, busy 200, open 200, dialog 0; ; sent 07/70 08/14"},
        {"hotline save", W_HOTLINE, 16, Save, "pending 16, busy 200, open 200, dialog 0; ; sent 00/0f 08/14"},
        {"hotline redirect", W_HOTLINE, 16, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/14"},
        {"follow-me save", W_FOLLOW_ME, 14, Save, "pending 200, busy 200, open 14, dialog 0; toast " REFUSED "; sent "},
        {"follow-me redirect", W_FOLLOW_ME, 14, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/14"},
        {"port access call", W_SELECTIVE_PORT, 37, Call, "pending 200, busy 200, open 37, dialog 0; ; sent 07/25 08/14"},
        {"walk-in save", W_WALK_IN, 32, Save, "pending 200, busy 200, open 32, dialog 0; toast " REFUSED "; sent "},
        {"walk-in redirect", W_WALK_IN, 32, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/14"},
        {"user password save", W_USER_PASSWORD, 33, Save, "pending 200, busy 200, open 33, dialog 0; toast " REFUSED "; sent "},
        {"phone settings language", W_PHONE_SETTING, 194, Own(&PhoneSetting::sigLanguageChanged), "pending 194, busy 200, open 200, dialog 0; ; sent 00/09 08/14"},
        {"phone settings redirect", W_PHONE_SETTING, 194, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/14"},
        {"network save", W_NETWORK_SETTING, 195, Save, "pending 200, busy 200, open 200, dialog 0; ; sent "},
        {"debug save", W_DEBUG, 197, Save, "pending 200, busy 200, open 200, dialog 0; ; sent 00/23 08/14"},
        {"call log call", W_CALL_LOG, 7, Own(qOverload<int>(&CallLog::sigCallClicked), 3), "pending 200, busy 200, open 7, dialog 0; toast " REFUSED "; sent "},
        {"forward save", W_CALL_FORWARD, 12, Save, "pending 200, busy 200, open 12, dialog 0; toast " REFUSED "; sent "},
        {"forward redirect", W_CALL_FORWARD, 12, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/14"},
        {"call feature call", W_CALL_FEATURE, 28, Call, "pending 200, busy 200, open 28, dialog 0; ; sent 07/1c 08/14"},
        {"call feature redirect", W_CALL_FEATURE, 28, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/14"},
        {"extension key save", W_BLF_EXTENSION, 48, Save, "pending 200, busy 200, open 48, dialog 0; toast " REFUSED "; sent "},
        {"extension key redirect", W_BLF_EXTENSION, 48, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/14"},
        {"trunk key save", W_BLF_TRUNK, 104, Save, "pending 200, busy 200, open 104, dialog 0; ; sent "},
        {"external key save", W_BLF_EXTERNAL, 250, Save, "pending 200, busy 200, open 250, dialog 0; toast " REFUSED "; sent "},
        {"group forward redirect", W_DEP_CALL_FWD, 131, Redirect, "pending 200, busy 200, open 6, dialog 0; ; sent 08/14"},
        {"group forward save", W_DEP_CALL_FWD, 131, Save, "pending 200, busy 200, open 131, dialog 0; toast " REFUSED "; sent "},
        {"group forward back", W_DEP_CALL_FWD, 131, Back, "pending 200, busy 200, open 200, dialog 0; ; sent "},
        {"SA mode save", W_SA_MODE, 132, Save, "pending 200, busy 200, open 132, dialog 0; toast " REFUSED "; sent "},
        {"contacts back", W_CONTACTS, 6, Back, "pending 200, busy 200, open 200, dialog 0; ; sent "},
        {"contacts call", W_CONTACTS, 6, Own(qOverload<int>(&Contacts::sigCallClicked), 3), "pending 200, busy 200, open 6, dialog 0; toast " REFUSED "; sent "},
        {"contacts add", W_CONTACTS, 6, Own(&Contacts::sigAddClicked), "pending 6, busy 200, open 200, dialog 0; ; sent 00/03 08/14", contactFields},
        {"contacts edit", W_CONTACTS, 6, Own(&Contacts::sigEditClicked), "pending 200, busy 200, open 6, dialog 0; toast " REFUSED "; sent ", contactFields},
        {"contacts delete", W_CONTACTS, 6, Own(&Contacts::sigDeleteClicked), "pending 200, busy 200, open 6, dialog 0; toast " REFUSED "; sent "},
        {"contacts delete dialog", W_CONTACTS, 6, Own(&Contacts::sigOpenConfirmationDialog), "pending 200, busy 200, open 6, dialog 1; ; sent "},
        {"contacts back to the asking window", W_CONTACTS, 6, Own(&Contacts::sigBackToParentFeature), "pending 200, busy 200, open 16, dialog 0; ; sent 08/14"},
        {"keypad lock ok", W_LOCK_SCREEN, 42, Ok, "pending 42, busy 200, open 200, dialog 0; ; sent 00/1e 08/14"},
    };
    start({});
    ASSERT_EQ(menuHost()->unresolved(), QStringList());
    lockKeypad(false);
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
            sent << QString::fromStdString(f.substr(2, 2) + "/" + f.substr(12, 2));
        const QString outcome = QStringLiteral("pending %1, busy %2, open %3, dialog %4; %5; sent %6")
                                    .arg(menuHost()->processingFeature)
                                    .arg(menuHost()->blockingFeature)
                                    .arg(menuHost()->openedFeature)
                                    .arg(gConfirmationDialog->isVisible())
                                    .arg(toasts().join(", "), sent.join(" "));
        EXPECT_EQ(outcome.toStdString(), row.outcome);
        // Back to rest: no request pending, no call being set up.
        gConfirmationDialog->setVisible(false);
        menuHost()->closeWindow(true);
        menuHost()->changeProcessingFeature(200);
        menuHost()->ChangeBlockingFeature(200);
        callScreen()->setIsOGProcessing(false);
    }
}

}  // namespace
}  // namespace menuhosttest
