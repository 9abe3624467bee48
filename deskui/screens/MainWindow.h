// The one top-level window of the GUI: builds every screen, keyboard and
// shared pop-up once, keeps the screen state, routes the shared dialogs'
// answers to the feature-window host and turns the phone's keys into hook,
// volume and dial actions.
//
// Screens and pop-ups of other parts come from factories set before the
// window is built (setScreenFactory); a class without one stays null and
// every use of it is skipped. The window reaches the screens through their
// bases, the pop-ups and models through their classes; what is missing is
// listed in unresolved().
#pragma once

#include "AlertNotification.h"
#include "UnresolvedList.h"
#include "CallScreenBase.h"
#include "ComboBoxList.h"
#include "ConfirmationDialog.h"
#include "HomeScreenBase.h"
#include "KeypadLockScreenBase.h"
#include "MenuScreenBase.h"
#include "MenuViewBase.h"
#include "ModelGlobals.h"
#include "ProcessingDialog.h"
#include "SliderNotification.h"
#include "StartupBase.h"
#include "ToastNotification.h"

#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <functional>

class AlarmAndReminder;
class AppController;
class AppMenu;
class AppModel;
class BaseConfig;
class CallFeature;
class CallHandler;
class DigitMsgHandler;
class Image;
class PendingCallModel;
class QKeyEvent;
class QwertyAlphaNumeric;
class QwertyPureNumeric;
class Rectangle;
class SAModeScreen;
class Time;
class TitleBar;
class UiStateInfo;

// ScreenState_e
enum {
    ScreenStartUp = 0,
    ScreenHome = 1,
    ScreenMenuView = 2,
    ScreenFeatureWindow = 3,
    ScreenCall = 4,
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds one screen or pop-up under parent from the constructor
    // arguments the window passes for it (after the parent, in order).
    using ScreenFactory = std::function<QWidget *(QWidget *parent, const QVariantList &args)>;
    static void setScreenFactory(const char *className, ScreenFactory factory);
    // The factory set for a class (empty when none is).
    static ScreenFactory screenFactory(const char *className);
    static void clearScreenFactories();

    explicit MainWindow(AppModel *model, QWidget *parent = nullptr);
    ~MainWindow() override;

    int getCurrentScreenState() const { return currentScreenState; }
    void setCurrentScreenState(int state);
    int getPreviousScreenState() const { return previousScreenState; }
    void setPreviousScreenState(int state) { previousScreenState = state; }
    bool getPowerOnCompleted() const { return powerOnCompleted; }
    int getUiState() const { return uiState; }
    int getCurrentQwertytype() const { return currentQwertyType; }
    void changeCurrentQwertyType(int type);
    void setViewZChanged(int z);

    // Ends that did not resolve while the window was built.
    const QStringList &unresolved() const { return unresolvedEnds.entries(); }

    // The window has put the call screen up.
    bool callScreenShown = false;

    // The screens and pop-ups (null where no factory was set).
    StartupBase *startupScreen() const { return startup; }
    HomeScreenBase *homeScreenWidget() const { return homeScreen; }
    MenuViewBase *menuViewWidget() const { return menuView; }
    MenuScreenBase *menuScreenWidget() const { return menuScreen; }
    CallScreenBase *callScreenWidget() const { return callScreen; }
    QWidget *screenLayerWidget() const { return screenLayer; }
    QWidget *menuLayerWidget() const { return menuLayer; }
    QWidget *menuBackdropWidget() const { return menuBackdrop; }
    SliderNotification *volumePopUp() const { return sliderNotification; }
    KeypadLockScreenBase *keypadLockOverlay() const { return keypadLockScreen; }
    ProcessingDialog *busyBox() const { return processingDialog; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

public slots:
    void slotOnPrintFlagChange();
    void inactiveTimerExpire();
    void currentScreenStateChanged();
    void powerOnCompletedChanged();
    void volumeNotificationChanged(quint8 speechPath, quint8 value);
    void slotComboBoxListVisibility();
    void startUpSettingClicked();
    void backLightProcess();
    void startUpVisibilityChanged(bool visible);
    void slotSigBackClicked();
    void slotNoClicked();
    void slotYesClicked();
    void slotOptionClicked();
    void slotClosePopUpList();
    void slotItemDoubleClicked();
    void slotStateChanged(quint8 state);
    void slotOnFeatureClicked(int featureId);
    void slotMakeCallScreenVisible();
    void slotHomeScreenVisibilityChanged(bool visible);
    void slotBlockingFeatureChanged();
    void slotCallScreenVisibilityChanged(bool visible);
    void slotMenuViewVisibilityChanged(bool visible);
    void slotMenuScreenVisibilityChanged(bool visible);
    void slotIsKeypadLockedChanged(bool locked);
    void slotLanguageChange();

private:
    void loadGlobalVariable();
    void connectSignalSlot();
    void disconnectSignalSlot();
    void setMenuBackdropVisible(bool visible);
    void setPowerOnCompleted(bool completed);
    QWidget *create(const char *className, QWidget *parent, const QVariantList &args);
    // As create, for a screen of the given base; null when the factory made another class.
    template <class T>
    T *createScreen(const char *className, QWidget *parent, const QVariantList &args);
    bool keypadLocked() const;
    void sendFixedKey(quint8 keyType, const QString &text, quint8 keyEvent);
    void ringerVolumeStep(int step);
    void showToast(const QString &text);
    // The shared list's marks: double-clicked as given, no preview playing.
    void setComboMarks(bool doubleClicked);
    void hideComboBoxList();
    void showBusyBox(bool visible, int featureId);
    void showStartup(bool visible);
    void showHome(bool visible);
    void showMenuView(bool visible);
    void showHost(bool visible);
    void closeMenuView();
    void wakeBackLight();

    QWidget *menuBackdrop = nullptr;
    QWidget *screenLayer = nullptr;
    QWidget *menuLayer = nullptr;
    StartupBase *startup = nullptr;
    MenuViewBase *menuView = nullptr;
    HomeScreenBase *homeScreen = nullptr;
    MenuScreenBase *menuScreen = nullptr;
    CallScreenBase *callScreen = nullptr;
    TitleBar *menuTitleBar = nullptr;
    QwertyAlphaNumeric *alphaNumQwerty = nullptr;
    QwertyPureNumeric *pureNumQwerty = nullptr;
    ConfirmationDialog *singleButtonDialog = nullptr;
    ConfirmationDialog *confirmationDialog = nullptr;
    ProcessingDialog *processingDialog = nullptr;
    ComboBoxList *comboBoxList = nullptr;
    KeypadLockScreenBase *keypadLockScreen = nullptr;
    SliderNotification *sliderNotification = nullptr;
    Rectangle *screenLockLayer = nullptr;
    ToastNotification *toastNotification = nullptr;
    AlertNotification *alertNotification = nullptr;
    int currentScreenState = ScreenStartUp;
    int previousScreenState = ScreenStartUp;
    bool homeEntered = false;
    int uiState = 0;
    bool powerOnCompleted = false;
    int currentQwertyType = 3;
    int optionListFeature = 200;
    int viewZ = -1;
    AppModel *appModel = nullptr;
    Image *backgroundImage = nullptr;
    Image *menuBackdropImage = nullptr;

    UnresolvedList unresolvedEnds;
    QList<QMetaObject::Connection> connections;
};

// Published once while the window is built.
extern MainWindow *gMainWindow;
extern HomeScreenBase *gHomeScreen;
extern MenuViewBase *gMenuView;
extern MenuScreenBase *gMenuScreen;
extern TitleBar *gMenuTitleBar;
extern ConfirmationDialog *gConfirmationDialog;
extern ComboBoxList *gComboBoxList;
extern CallScreenBase *gCallScreen;
extern Rectangle *gScreenLockLayer;
extern ConfirmationDialog *gSingleButtonConfirmDialog;
extern ToastNotification *gToastNotification;
extern AlertNotification *gAlertNotification;
// Feature windows others reach, published by the feature-window host (null
// when it has none of that class).
extern AlarmAndReminder *gAlarm;
extern CallFeature *gCallFeature;
extern SAModeScreen *gSaMode;

// Filled by the window's loadGlobalVariable.
extern AppController *grootItem;
extern AppMenu *gAppMenuDb;
extern UiStateInfo *gUiStateInfoDb;
extern CallHandler *gCallHandlerDb;
extern PendingCallModel *gPendingCallModelDb;
extern DigitMsgHandler *gDigitMsgHandlerDb;
extern Time *gTimeDb;
// The models: ModelGlobals.h.
