// The host of every feature window: creates each registered window once,
// opens at most one at a time by feature id (refusing, toggling or sending
// the features that need no window), routes keyboards, the shared list and
// dialog, Back, Save and Call to the open window, performs the programmable
// keys and keeps the feature whose request to the daemon is pending.
//
// Windows come from factories set before the host is built
// (setWindowFactory); a window without one stays null: asked for Back it
// answers 2, hidden it is done, and opening its feature is logged and
// refused. The host drives every window through FeatureWindowBase and some
// through their own class; a window of another class than the host reaches
// it by, or a missing one, is listed in unresolved().
#pragma once

#include "UnresolvedList.h"
#include "FeatureWindowBase.h"
#include "MenuScreenBase.h"

#include <QWidget>

#include <functional>

class ComboBoxListModel;
class Image;

// Feature windows, in the order the host creates them.
enum HostWindow_e {
    W_CALL_PICKUP,
    W_ALARM,
    W_DND,
    W_DYNAMIC_LOCK,
    W_DIAL_IN_CONFERENCE,
    W_CALL_FEATURE_OPTIONS,
    W_ACCOUNT_CODE,
    W_PIN_DIALING,
    W_HOTLINE,
    W_FOLLOW_ME,
    W_SELECTIVE_PORT,
    W_WALK_IN,
    W_USER_PASSWORD,
    W_PHONE_SETTING,
    W_NETWORK_SETTING,
    W_WIFI_SETTING,
    W_PHONE_STATUS,
    W_DEBUG,
    W_CALL_LOG,
    W_CALL_FORWARD,
    W_CALL_FEATURE,
    W_BLF_EXTENSION,
    W_BLF_TRUNK,
    W_BLF_EXTERNAL,
    W_DEP_CALL_FWD,
    W_SA_MODE,
    W_CONTACTS,
    W_LOCK_SCREEN,
    W_COUNT
};


class MenuScreen : public MenuScreenBase {
    Q_OBJECT
public:
    // Builds one window under the host with the arguments its class takes.
    using WindowFactory = std::function<FeatureWindowBase *(QWidget *host)>;
    static void setWindowFactory(HostWindow_e window, WindowFactory factory);
    static void clearWindowFactories();

    explicit MenuScreen(QWidget *parent);
    ~MenuScreen() override;

    ComboBoxListModel *voiceMailOptionModel = nullptr;

    FeatureWindowBase *window(int w) const { return (w >= 0 && w < W_COUNT) ? windows[w] : nullptr; }
    // The window as its own class; null when missing or of another class.
    template <class W>
    W *own(int w) const
    {
        return qobject_cast<W *>(window(w));
    }
    const QStringList &unresolved() const { return unresolvedEnds.entries(); }

    // Edit fields' entry for the function keys.
    static void accessDssKeyFeature(unsigned char keyIndex);

    void openWindow(int featureId) override;
    void openFeature(int featureId) override;
    bool closeFeature(bool isForcefully) override;
    void closeWindow(bool isForcefully) override;
    void closeForCall() override;
    void changeVisibility(bool show) override;
    void changeProcessingFeature(int featureId) override;
    void ChangeBlockingFeature(int featureId) override;
    void openVoiceMailFeature() override;
    void selectOptionVoiceMail(int index) override;
    void setSlectedOptionIndex(int index) override;
    void processDssKeyFeature(unsigned char keyIndex) override;
    void openBlfFeature(int selectedOptionIndex) override;
    Contacts *contactsWindow() const override;

signals:
    void sigClosingQwerty(int featureId);
    void sigYesConfirmed();
    void sigNoConfirmed();

public slots:
    void slotSigStopProcessing(quint8 featureId);
    void slotSigLocalErrorReceived();
    // Routing.
    void slotClosingQwerty(int featureId);
    void slotYesConfirmed() override;
    void slotNoConfirmed() override;
    void slotContactOpenDialog();
    void slotCallScreenVisibilityChanged(bool visible) override;
    void slotLanguageChanged() override;
    void slotSigMaintenanceFeatureChanged(quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount);
    void slotCallClicked();
    // Call actions.
    void slotCallPickUpCallClicked();
    void slotCallFeatureCallClicked();
    void slotContactCallClicked(int keyEvent);
    void slotDialInConferenceCallClicked();
    void slotCallLogCallClicked(int keyEvent);
    void slotCallFeatureOptionsCallClicked();
    void slotPinDialingCallClicked();
    void slotAccoundCodeCallClicked();
    // Save and OK actions.
    void slotHotlineSaveClicked();
    void slotFollowMeSaveClicked();
    void slotWalkInCosSaveButtonClicked();
    void slotUserPasswordSaveClicked();
    void slotDynamicLockOkClicked();
    void slotDialInConferenceOkClicked();
    void slotDndOkClicked();
    void slotCallFwdSaveClicked();
    void slotSaModeSaveClicked();
    void slotDepCallFwdSaveClicked();
    void slotContactAddClicked();
    void slotContactEditClicked();
    void slotContactDeleteClicked();
    void slotKeyPadLockOkClicked();
    void slotPhoneSettingLanguageChanged();
    void slotBlfExternalNumSaveButtonClicked();
    void slotBlfExtensionSaveClicked();
    void slotBlfTrunkSaveClicked();
    void slotNwSettingSaveClicked();
    void slotOnSaveClickedForDebug();
    // Back actions.
    void slotAccoundCodeBackClicked();
    void slotDepCallFwdBackClicked();
    void slotContactBackClicked();
    // Number requests from the directory, one a window; all hand over
    // alike (redirectToContact).
    void slotCallPickUpRedirectToContact() { redirectToContact(); }
    void slotCallFeatureRedirectToContact() { redirectToContact(); }
    void slotHotlineRedirectToContact() { redirectToContact(); }
    void slotFollowMeRedirectToContact() { redirectToContact(); }
    void slotWalkInCosRedirectToContact() { redirectToContact(); }
    void slotPhoneSettingRedirectToContact() { redirectToContact(); }
    void slotCallFwdRedirectTocontact() { redirectToContact(); }
    void slotBlfExtensionRedirectToContact() { redirectToContact(); }
    void slotDepCallFwdRedirectToContact() { redirectToContact(); }
    void slotContactBackToParentFeature();

private:
    // The asking window has set the hand-over variables: Contacts opens in
    // pick mode.
    void redirectToContact();
    bool processToogleFeature(int featureId);
    // Screen state 3 and openFeature, for an id whose window exists.
    void openInState3(int featureId);
    void processMenuCallFeature(int featureId);
    void sendCallFeature(int featureId);
    void fillVoiceMailOptions();
    void processDssCallFeature(unsigned char keyIndex);

    // Gates of the action slots; false (after the refusal) stops the slot.
    bool cosGate(int featureId);
    bool lockGate();
    bool pendingGate();
    bool callGate();
    // The window's Save/OK; false when it is missing or sent nothing.
    bool submit(int w);
    // Toast REFUSED when a window's submit answered false.
    bool submitted(bool sent);
    void trace(const QString &line) const;

    void goToScreenState(int state);
    int screenState() const;
    void callScreenBehind();
    void callScreenFront();
    bool keypadLocked() const;
    bool cosEnabled(int featureId) const;
    bool setEnabled(int featureId) const;
    bool ogProcessing() const;
    int activeCallState() const;
    void toast(const QString &text) const;

    // Window calls; a missing window is skipped.
    void showAndFocus(int w);
    void showAndSetFocus(int w);
    // Asks Back unless forced; false when the window keeps itself open.
    bool ask(int w, bool isForcefully);
    bool hide(int w);
    bool visible(int w) const;

    // Connects the windows' action signals to the host's slots.
    void wireWindows();

    FeatureWindowBase *windows[W_COUNT] = {};
    Image *background = nullptr;
    UnresolvedList unresolvedEnds;
    QList<QMetaObject::Connection> connections;
};
