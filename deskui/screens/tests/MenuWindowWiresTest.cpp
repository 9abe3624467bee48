// The program's own feature windows under the host: every action signal a
// window raises reaches the host slot behind it. Only the row's own feature
// is granted and the keypad is unlocked, so each slot gets past its gates
// to what only it does: the feature it marks pending or sends, the window
// it opens or closes; a signal wired to another slot shows another outcome.
#include "MenuHostFixture.h"

#include "AccountCodeScreen.h"
#include "CallLog.h"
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
        {"pickup call", W_CALL_PICKUP, 9, Call, ""},
        {"pickup redirect", W_CALL_PICKUP, 9, Redirect, ""},
        {"DND ok", W_DND, 21, Ok, ""},
        {"dynamic lock ok", W_DYNAMIC_LOCK, 15, Ok, ""},
        {"conference ok", W_DIAL_IN_CONFERENCE, 22, Ok, ""},
        {"conference call", W_DIAL_IN_CONFERENCE, 22, Call, ""},
        {"park call", W_CALL_FEATURE_OPTIONS, 25, Call, ""},
        {"account code back", W_ACCOUNT_CODE, 39, Back, ""},
        {"account code call", W_ACCOUNT_CODE, 39, Call, ""},
        {"PIN call", W_PIN_DIALING, 112, Call, ""},
        {"hotline save", W_HOTLINE, 16, Save, ""},
        {"hotline redirect", W_HOTLINE, 16, Redirect, ""},
        {"follow-me save", W_FOLLOW_ME, 14, Save, ""},
        {"follow-me redirect", W_FOLLOW_ME, 14, Redirect, ""},
        {"port access call", W_SELECTIVE_PORT, 37, Call, ""},
        {"walk-in save", W_WALK_IN, 32, Save, ""},
        {"walk-in redirect", W_WALK_IN, 32, Redirect, ""},
        {"user password save", W_USER_PASSWORD, 33, Save, ""},
        {"phone settings language", W_PHONE_SETTING, 194, Own(&PhoneSetting::sigLanguageChanged), ""},
        {"phone settings redirect", W_PHONE_SETTING, 194, Redirect, ""},
        {"network save", W_NETWORK_SETTING, 195, Save, ""},
        {"debug save", W_DEBUG, 197, Save, ""},
        {"call log call", W_CALL_LOG, 7, Own(qOverload<int>(&CallLog::sigCallClicked), 3), ""},
        {"forward save", W_CALL_FORWARD, 12, Save, ""},
        {"forward redirect", W_CALL_FORWARD, 12, Redirect, ""},
        {"call feature call", W_CALL_FEATURE, 28, Call, ""},
        {"call feature redirect", W_CALL_FEATURE, 28, Redirect, ""},
        {"extension key save", W_BLF_EXTENSION, 48, Save, ""},
        {"extension key redirect", W_BLF_EXTENSION, 48, Redirect, ""},
        {"trunk key save", W_BLF_TRUNK, 104, Save, ""},
        {"external key save", W_BLF_EXTERNAL, 250, Save, ""},
        {"group forward redirect", W_DEP_CALL_FWD, 131, Redirect, ""},
        {"group forward save", W_DEP_CALL_FWD, 131, Save, ""},
        {"group forward back", W_DEP_CALL_FWD, 131, Back, ""},
        {"SA mode save", W_SA_MODE, 132, Save, ""},
        {"contacts back", W_CONTACTS, 6, Back, ""},
        {"contacts call", W_CONTACTS, 6, Own(qOverload<int>(&Contacts::sigCallClicked), 3), ""},
        {"contacts add", W_CONTACTS, 6, Own(&Contacts::sigAddClicked), "", contactFields},
        {"contacts edit", W_CONTACTS, 6, Own(&Contacts::sigEditClicked), "", contactFields},
        {"contacts delete", W_CONTACTS, 6, Own(&Contacts::sigDeleteClicked), ""},
        {"contacts delete dialog", W_CONTACTS, 6, Own(&Contacts::sigOpenConfirmationDialog), ""},
        {"contacts back to the asking window", W_CONTACTS, 6, Own(&Contacts::sigBackToParentFeature), ""},
        {"keypad lock ok", W_LOCK_SCREEN, 42, Ok, ""},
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
