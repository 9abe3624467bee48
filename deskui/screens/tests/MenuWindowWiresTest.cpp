// The program's own feature windows under the host: every action signal a
// window raises reaches the host slot behind it. With no class of service
// and the keypad locked each slot answers with its first refusal, so a
// signal that lost its wire shows as a missing toast or effect.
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

const char *const kNotAllowed = "Not Allowed";
const char *const kLocked = "Keypad is locked";

struct WireRow {
    const char *name;
    HostWindow_e window;
    int feature;  // open when the signal comes
    Raise raise;
    const char *toast;  // "" for none
    // The slot's effect when it toasts nothing.
    std::function<bool(FeatureWindowBase *)> effect;
};

bool Closed(FeatureWindowBase *w)
{
    return !w->isVisible();
}

TEST_F(MenuWires, EveryWindowSignalReachesItsHostSlot)
{
    const WireRow rows[] = {
        {"pickup call", W_CALL_PICKUP, 9, Call, "", Closed},
        {"pickup redirect", W_CALL_PICKUP, 9, Redirect, kLocked, nullptr},
        {"DND ok", W_DND, 21, Ok, kNotAllowed, nullptr},
        {"dynamic lock ok", W_DYNAMIC_LOCK, 15, Ok, kNotAllowed, nullptr},
        {"conference ok", W_DIAL_IN_CONFERENCE, 22, Ok, kNotAllowed, nullptr},
        {"conference call", W_DIAL_IN_CONFERENCE, 22, Call, kNotAllowed, nullptr},
        {"park call", W_CALL_FEATURE_OPTIONS, 25, Call, kNotAllowed, nullptr},
        {"account code back", W_ACCOUNT_CODE, 39, Back, "",
         [](FeatureWindowBase *w) { return qobject_cast<AccountCodeScreen *>(w)->windowType() == 1; }},
        {"account code call", W_ACCOUNT_CODE, 39, Call, "", Closed},
        {"PIN call", W_PIN_DIALING, 112, Call, "", Closed},
        {"hotline save", W_HOTLINE, 16, Save, kNotAllowed, nullptr},
        {"hotline redirect", W_HOTLINE, 16, Redirect, kLocked, nullptr},
        {"follow-me save", W_FOLLOW_ME, 14, Save, kNotAllowed, nullptr},
        {"follow-me redirect", W_FOLLOW_ME, 14, Redirect, kLocked, nullptr},
        {"port access call", W_SELECTIVE_PORT, 37, Call, kLocked, nullptr},
        {"walk-in save", W_WALK_IN, 32, Save, kNotAllowed, nullptr},
        {"walk-in redirect", W_WALK_IN, 32, Redirect, kLocked, nullptr},
        {"user password save", W_USER_PASSWORD, 33, Save, kNotAllowed, nullptr},
        {"phone settings language", W_PHONE_SETTING, 194, Own(&PhoneSetting::sigLanguageChanged), kLocked, nullptr},
        {"phone settings redirect", W_PHONE_SETTING, 194, Redirect, kLocked, nullptr},
        {"network save", W_NETWORK_SETTING, 195, Save, "", Closed},
        {"debug save", W_DEBUG, 197, Save, "", Closed},
        {"call log call", W_CALL_LOG, 7, Own(&CallLog::sigCallClicked, 0), kNotAllowed, nullptr},
        {"forward save", W_CALL_FORWARD, 12, Save, kNotAllowed, nullptr},
        {"forward redirect", W_CALL_FORWARD, 12, Redirect, kLocked, nullptr},
        {"call feature call", W_CALL_FEATURE, 28, Call, kNotAllowed, nullptr},
        {"call feature redirect", W_CALL_FEATURE, 28, Redirect, kLocked, nullptr},
        {"extension key save", W_BLF_EXTENSION, 48, Save, kLocked, nullptr},
        {"extension key redirect", W_BLF_EXTENSION, 48, Redirect, kLocked, nullptr},
        {"trunk key save", W_BLF_TRUNK, 104, Save, kLocked, nullptr},
        {"external key save", W_BLF_EXTERNAL, 250, Save, kLocked, nullptr},
        {"group forward redirect", W_DEP_CALL_FWD, 131, Redirect, kLocked, nullptr},
        {"group forward save", W_DEP_CALL_FWD, 131, Save, kNotAllowed, nullptr},
        {"group forward back", W_DEP_CALL_FWD, 131, Back, "", Closed},
        {"SA mode save", W_SA_MODE, 132, Save, kNotAllowed, nullptr},
        {"contacts back", W_CONTACTS, 6, Back, "", Closed},
        {"contacts call", W_CONTACTS, 6, Own(&Contacts::sigCallClicked, 0), kNotAllowed, nullptr},
        {"contacts add", W_CONTACTS, 6, Own(&Contacts::sigAddClicked), kNotAllowed, nullptr},
        {"contacts edit", W_CONTACTS, 6, Own(&Contacts::sigEditClicked), kNotAllowed, nullptr},
        {"contacts delete", W_CONTACTS, 6, Own(&Contacts::sigDeleteClicked), kNotAllowed, nullptr},
        {"contacts delete dialog", W_CONTACTS, 6, Own(&Contacts::sigOpenConfirmationDialog), "",
         [](FeatureWindowBase *) { return gConfirmationDialog->isVisible(); }},
        {"contacts back to the asking window", W_CONTACTS, 6, Own(&Contacts::sigBackToParentFeature), kLocked,
         nullptr},
        {"keypad lock ok", W_LOCK_SCREEN, 42, Ok, kNotAllowed, nullptr},
    };
    start({});
    ASSERT_EQ(menuHost()->unresolved(), QStringList());
    lockKeypad(true);
    for (const WireRow &row : rows) {
        SCOPED_TRACE(row.name);
        FeatureWindowBase *w = menuHost()->window(row.window);
        ASSERT_NE(w, nullptr);
        // A pick from the directory goes back to the hotline.
        fidOfRedirectedContact = QString(row.name).contains("asking") ? 16 : 200;
        window->setCurrentScreenState(ScreenFeatureWindow);
        menuHost()->openFeature(row.feature);
        // Dynamic Lock's own page follows the password step.
        if (row.window == W_DYNAMIC_LOCK)
            w->changeVisibility(true);
        ASSERT_TRUE(w->isVisible());
        Journal().clear();
        row.raise(w);
        if (*row.toast) {
            EXPECT_EQ(toasts(), QStringList{QStringLiteral("toast ") + row.toast});
        } else {
            EXPECT_EQ(toasts(), QStringList());
        }
        if (row.effect) {
            EXPECT_TRUE(row.effect(w));
        }
        gConfirmationDialog->setVisible(false);
        menuHost()->closeWindow(true);
        // A call a row sent waits for no answer in the next.
        callScreen()->setIsOGProcessing(false);
    }
}

}  // namespace
}  // namespace menuhosttest
