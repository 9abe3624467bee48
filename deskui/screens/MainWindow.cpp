/*
 * Builds the window's screens, pop-ups and keypads, publishes them through global pointers and
 * wires their signals to the window's slots. Most screens come from factories registered by class
 * name, which must be in place before the window is constructed; one that cannot be made stays
 * null, is noted in unresolvedEnds and is stepped over by the helpers. The constructor loads the
 * data globals first, then builds the layers from bottom to top, connects the signals and reads
 * the power-on state once more. The destructor runs the other way: connections, callbacks,
 * widgets, globals.
 */
#include "MainWindow.h"
#include "MainWindowParts.h"

#include "AlertNotification.h"
#include "AppController.h"
#include "AppMenu.h"
#include "AppModel.h"
#include "CallHandler.h"
#include "Clock.h"
#include "ComboBoxList.h"
#include "ConfirmationDialog.h"
#include "Contacts.h"
#include "DebugCnfg.h"
#include "DigitMsgHandler.h"
#include "DisplayControl.h"
#include "Image.h"
#include "KeyDelivery.h"
#include "KeyboardHost.h"
#include "Phone.h"
#include "ProcessingDialog.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "Rectangle.h"
#include "SliderNotification.h"
#include "TitleBar.h"
#include "ToastNotification.h"
#include "UiConstants.h"
#include "UiStateInfo.h"
#include "VolumeControl.h"

#include <QApplication>
#include <QDebug>
#include <QHash>

// The widget pointers in this group are set by the constructor and reset by the destructor. Those
// of factory-made screens are also null while the window lives if the screen could not be made, so
// users have to check them.
MainWindow *gMainWindow = nullptr;
HomeScreenBase *gHomeScreen = nullptr;
MenuViewBase *gMenuView = nullptr;
MenuScreenBase *gMenuScreen = nullptr;
TitleBar *gMenuTitleBar = nullptr;
ConfirmationDialog *gConfirmationDialog = nullptr;
ComboBoxList *gComboBoxList = nullptr;
CallScreenBase *gCallScreen = nullptr;
Rectangle *gScreenLockLayer = nullptr;
ConfirmationDialog *gSingleButtonConfirmDialog = nullptr;
ToastNotification *gToastNotification = nullptr;
AlertNotification *gAlertNotification = nullptr;

// These are filled by loadGlobalVariable(), before any screen is built.
AppController *grootItem = nullptr;
AppMenu *gAppMenuDb = nullptr;
UiStateInfo *gUiStateInfoDb = nullptr;
CallHandler *gCallHandlerDb = nullptr;
PendingCallModel *gPendingCallModelDb = nullptr;
DigitMsgHandler *gDigitMsgHandlerDb = nullptr;
Time *gTimeDb = nullptr;

using namespace mainwin;

namespace {

// The table is created on first use, so a factory can be registered during static initialisation
// whatever the order of the source files.
QHash<QByteArray, MainWindow::ScreenFactory> &Factories()
{
    static QHash<QByteArray, MainWindow::ScreenFactory> factories;
    return factories;
}

// The screen or pop-up is there; a missing one is noted.
bool Present(UnresolvedList &unresolved, const char *name, const QObject *object)
{
    if (object == nullptr)
        unresolved.noteMissing(name);
    return object != nullptr;
}

}  // namespace

void MainWindow::setScreenFactory(const char *className, ScreenFactory factory)
{
    // A second factory under the same name replaces the first; screens already made are not
    // affected.
    Factories().insert(className, std::move(factory));
}

MainWindow::ScreenFactory MainWindow::screenFactory(const char *className)
{
    // An unknown name gives an empty factory, which must be tested before it is called.
    return Factories().value(className);
}

void MainWindow::clearScreenFactories()
{
    Factories().clear();
}

// Three cases end in null and a note under the class name: no entry, an entry holding an empty
// factory, and a factory that returns null. Testing *it before the call is what keeps an empty
// factory from being invoked.
QWidget *MainWindow::create(const char *className, QWidget *parent, const QVariantList &args)
{
    const auto it = Factories().constFind(className);
    QWidget *made = (it != Factories().constEnd() && *it) ? (*it)(parent, args) : nullptr;
    if (made == nullptr)
        unresolvedEnds.noteMissing(className);
    return made;
}

// Adds a type check to create(). A widget of the wrong class is noted and deleted, as it would
// otherwise live on as a child of its parent with no pointer to it. A "KeypadLockScreen" factory
// returning a plain QWidget leaves the note "KeypadLockScreen (not a KeypadLockScreenBase)". A
// null from create() is already noted there and gets no second entry here.
template <class T>
T *MainWindow::createScreen(const char *className, QWidget *parent, const QVariantList &args)
{
    QWidget *made = create(className, parent, args);
    T *screen = qobject_cast<T *>(made);
    if (made != nullptr && screen == nullptr) {
        unresolvedEnds.note(QString::fromLatin1(className) + QStringLiteral(" (not a ")
                            + QString::fromLatin1(T::staticMetaObject.className()) + QLatin1Char(')'));
        delete made;
    }
    return screen;
}

// The order of construction is also the stacking order: Qt puts a new child above its older
// siblings. Moving a block therefore changes what covers what, and may leave a later block reading
// a parent or screen that is not built yet.
MainWindow::MainWindow(AppModel *model, QWidget *parent) : QWidget(parent)
{
    qDebug() << "MainWindow Constructor Start";
    setWindowFlags(Qt::FramelessWindowHint);
    backgroundImage = new Image(0, 0, imagePathPrefix + QStringLiteral("App_Background.png"), this, IMAGE_TOP_LEFT,
                                0, true, true, true, false);
    // Published before any screen is made, so that constructors of screens can already reach the
    // window.
    gMainWindow = this;
    resize(kWidth, kHeight);
    show();
    viewZ = -1;
    // Has to be set before loadGlobalVariable(), which hands the model on to LoadModelGlobals().
    appModel = model;

    loadGlobalVariable();

    currentScreenState = ScreenStartUp;
    previousScreenState = ScreenStartUp;
    // Needs gUiStateInfoDb from the call above; without it the state counts as 0.
    uiState = gUiStateInfoDb != nullptr ? gUiStateInfoDb->state() : 0;
    currentQwertyType = kQwertyNone;
    powerOnCompleted = uiState == kPowerOnCompleted;

    startup = createScreen<StartupBase>("Startup", this, {});
    if (startup != nullptr)
        startup->setVisible(currentScreenState == ScreenStartUp);

    // Holds everything but the start-up screen, the background, the toast and the alert, so hiding
    // this one widget leaves the start-up screen alone on view.
    screenLayer = new QWidget(this);
    screenLayer->resize(size());
    screenLayer->setVisible(currentScreenState != ScreenStartUp);

    homeScreen = createScreen<HomeScreenBase>("HomeScreen", screenLayer, {true});
    gHomeScreen = homeScreen;
    // An explicit hide() is needed although screenLayer is hidden now: Qt shows a child together
    // with its parent unless the child itself was hidden.
    if (homeScreen != nullptr)
        homeScreen->hide();

    menuBackdrop = new QWidget(screenLayer);
    menuBackdrop->resize(screenLayer->size());
    setMenuBackdropVisible(false);
    menuBackdropImage = new Image(0, 0, imagePathPrefix + QStringLiteral("App_Background.png"), menuBackdrop,
                                  IMAGE_TOP_LEFT, 0, true, true, true, false);

    menuLayer = new QWidget(screenLayer);
    menuLayer->setGeometry(0, 0, menuBackdrop->width(), menuBackdrop->height());
    menuLayer->hide();

    menuView = createScreen<MenuViewBase>("MenuView", menuLayer,
                      {currentScreenState == ScreenMenuView, 0, kTitleBarHeight, menuLayer->width(),
                       menuLayer->height()});
    gMenuView = menuView;
    if (menuView != nullptr)
        menuView->setVisible(currentScreenState == ScreenMenuView);

    menuScreen = createScreen<MenuScreenBase>("MenuScreen", menuLayer, {});
    if (menuScreen != nullptr) {
        gMenuScreen = menuScreen;
        menuScreen->hide();
    }

    // Made directly, not by a factory, so it is never null here and is used without a check, as
    // are the two keypads.
    menuTitleBar = new TitleBar(menuLayer, tr("Menu"), 0, 0, menuLayer->width(), kTitleBarHeight, 250);
    gMenuTitleBar = menuTitleBar;
    menuTitleBar->clearFocus();

    alphaNumQwerty = new QwertyAlphaNumeric(0, 0, menuLayer, false);
    gAlphaNumQwertyComp = alphaNumQwerty;
    pureNumQwerty = new QwertyPureNumeric(0, 0, menuLayer, false);
    gPureNumQwertyComp = pureNumQwerty;
    // Lets code without a main window pointer switch keypads. The callback holds this window, so
    // the destructor has to reset the host.
    KeyboardHost().changeCurrentQwertyType = [this](int type) { changeCurrentQwertyType(type); };

    const QString yes = QCoreApplication::translate("ConfirmationDialog", "Yes");
    const QString no = QCoreApplication::translate("ConfirmationDialog", "No");
    // The same class is built twice with a different first argument. This one is a child of
    // menuLayer and can appear only while that layer is shown; the single-button one further down
    // sits on screenLayer and does not depend on the menu.
    confirmationDialog = createScreen<ConfirmationDialog>("ConfirmationDialog", menuLayer, {true, true, QStringLiteral("default"), yes, no});
    gConfirmationDialog = confirmationDialog;
    if (confirmationDialog != nullptr) {
        confirmationDialog->resize(menuLayer->size());
        confirmationDialog->hide();
    }

    processingDialog =
        createScreen<ProcessingDialog>("ProcessingDialog", screenLayer, {0, QObject::tr("Processing..."), false, false});
    if (processingDialog != nullptr) {
        processingDialog->clearFocus();
        // Shown at once if the menu screen already has a blocking feature, since the change signal
        // is not connected yet.
        processingDialog->setVisible(menuScreen != nullptr && menuScreen->blockingFeature != kNoFeature);
    }

    comboBoxList = createScreen<ComboBoxList>("ComboBoxList", screenLayer,
                          {QStringLiteral("Title"), QVariant::fromValue<QObject *>(nullptr), false, false, false,
                           false, false, false, false});
    gComboBoxList = comboBoxList;
    if (comboBoxList != nullptr)
        comboBoxList->hide();

    callScreen = createScreen<CallScreenBase>("CallScreen", screenLayer, {});
    gCallScreen = callScreen;
    if (callScreen != nullptr) {
        callScreen->hide();
        callScreen->resize(screenLayer->size());
    }
    callScreenShown = false;

    keypadLockScreen = createScreen<KeypadLockScreenBase>("KeypadLockScreen", screenLayer, {});
    if (keypadLockScreen != nullptr) {
        // keypadLocked() asks the home screen, which must exist by now. The state is still
        // ScreenStartUp here, so the overlay starts hidden even with the keypad locked.
        keypadLockScreen->changeVisible(currentScreenState == ScreenHome && keypadLocked());
        keypadLockScreen->raise();
    }

    sliderNotification = createScreen<SliderNotification>("SliderNotification", screenLayer,
                                {1, 8, 0, imagePathPrefix + QStringLiteral("slider_icon0.png"), 270, 54, false});
    if (sliderNotification != nullptr) {
        // Centred, with a gap of 4 pixels at the bottom: in a layer of 480 by 272, a slider of 270
        // by 54 lands at x = 240 - 135 = 105 and y = 272 - 54 - 4 = 214.
        sliderNotification->move(screenLayer->width() / 2 - sliderNotification->width() / 2,
                                 screenLayer->height() - sliderNotification->height() - 4);
        sliderNotification->hide();
        sliderNotification->raise();
    }

    // A full-size layer with opacity 0: while shown it lets the screens below be seen but takes
    // the presses, which connectSignalSlot() routes to backLightProcess(). It starts hidden, so
    // presses reach the screens.
    screenLockLayer = new Rectangle(0, 0, screenLayer->width(), screenLayer->height(), QStringLiteral("#273a48"),
                                    screenLayer, 0, 0, QStringLiteral("#FFFFFF"), 1.0f);
    gScreenLockLayer = screenLockLayer;
    screenLockLayer->setOpacity(0);
    screenLockLayer->hide();
    screenLockLayer->clearFocus();
    screenLockLayer->raise();

    singleButtonDialog =
        createScreen<ConfirmationDialog>("ConfirmationDialog", screenLayer, {false, true, QStringLiteral("default"), yes, no});
    gSingleButtonConfirmDialog = singleButtonDialog;
    if (singleButtonDialog != nullptr) {
        singleButtonDialog->resize(menuLayer->size());
        singleButtonDialog->hide();
    }

    // Centred, as 124 is half of the width 248; a window 480 wide gives x = 116. With y = height()
    // the toast begins just below the visible area. Being a child of the window, it stacks above
    // all of screenLayer, as does the alert.
    toastNotification = createScreen<ToastNotification>("ToastNotification", this,
                               {width() / 2 - 124, height(), 248, 20, 1, QStringLiteral("#1D2E3D"),
                                QStringLiteral("#6A7986"), 3, QStringLiteral("default")});
    gToastNotification = toastNotification;
    if (toastNotification != nullptr)
        toastNotification->clearFocus();

    alertNotification = createScreen<AlertNotification>("AlertNotification", this,
                               {width() / 2 - 124, 2, 248, 20, QStringLiteral("#bf2626"), 4,
                                QStringLiteral("default")});
    gAlertNotification = alertNotification;
    if (alertNotification != nullptr)
        alertNotification->clearFocus();

    // Key events of the keypad and the controller's key slots go to the
    // focused widget, else to this window.
    SetKeyTargetResolver([this]() -> QObject * {
        if (QWidget *focused = QApplication::focusWidget())
            return focused;
        // QApplication::focusWidget() is null while no window of the application is active; the
        // window still remembers which of its children last had the focus.
        if (QWidget *focused = focusWidget())
            return focused;
        return this;
    });

    // Must follow the construction of all screens, because it reads their pointers and notes the
    // null ones. For the same reason the list of unresolved ends is printed only afterwards.
    connectSignalSlot();
    for (const QString &end : unresolvedEnds.entries())
        qWarning().noquote() << "MainWindow: unresolved" << end;
    // The state may have changed while the window was built, before its
    // slot was connected: read it again. Built after power-on completed, no
    // later change would bring the home screen up.
    if (gUiStateInfoDb != nullptr) {
        uiState = gUiStateInfoDb->state();
        powerOnCompleted = uiState == kPowerOnCompleted;
    }
    // Called by hand, because no signal will announce a state that was reached earlier.
    if (powerOnCompleted)
        powerOnCompletedChanged();
    show();
}

// Connections go first, while both ends still exist. The key resolver and the keyboard host hold
// callbacks into this window and are dropped before the widgets they lead to.
MainWindow::~MainWindow()
{
    disconnectSignalSlot();
    SetKeyTargetResolver(nullptr);
    ResetKeyboardHost();
    // Children stand before their parents: menuBackdropImage before menuBackdrop, the menu parts
    // before menuLayer, screenLayer last. A parent deletes its children in Qt, so deleting one
    // earlier would leave stale pointers in the rest of the list. A new widget has to be entered
    // ahead of its parent. Null entries are harmless to delete.
    QWidget *owned[] = {alertNotification, toastNotification, screenLockLayer, sliderNotification,
                        keypadLockScreen, comboBoxList, processingDialog, confirmationDialog, singleButtonDialog,
                        pureNumQwerty, alphaNumQwerty, menuTitleBar, callScreen, menuScreen, homeScreen, menuView,
                        startup, backgroundImage, menuBackdropImage, menuLayer, menuBackdrop, screenLayer};
    for (QWidget *w : owned)
        delete w;
    gAlphaNumQwertyComp = nullptr;
    gPureNumQwertyComp = nullptr;
    gHomeScreen = nullptr;
    gMenuView = nullptr;
    gMenuScreen = nullptr;
    gCallScreen = nullptr;
    gConfirmationDialog = nullptr;
    gComboBoxList = nullptr;
    gSingleButtonConfirmDialog = nullptr;
    gToastNotification = nullptr;
    gAlertNotification = nullptr;
    gMenuTitleBar = nullptr;
    gScreenLockLayer = nullptr;
    // Cleared only if it still points here, so a window created later keeps its own entry.
    if (gMainWindow == this)
        gMainWindow = nullptr;
}

// Fetches the shared data objects before any screen is built. The pending-call model comes out of
// the call handler, so the handler is fetched first, and without it the model is null.
void MainWindow::loadGlobalVariable()
{
    DebugMsg(QStringLiteral(" MainWindow::loadGlobalVariable"));
    grootItem = AppController::getInstant();
    gAppMenuDb = AppMenu::getInstant();
    gUiStateInfoDb = UiStateInfo::getInstant();
    gCallHandlerDb = CallHandler::getInstant();
    gPendingCallModelDb = gCallHandlerDb != nullptr ? gCallHandlerDb->getPendingCallModel() : nullptr;
    gDigitMsgHandlerDb = DigitMsgHandler::getInstant();
    LoadModelGlobals(appModel, unresolvedEnds);
    gTimeDb = &mTime;
    // Called once directly to take over the current print flag; later changes arrive through the
    // signal connected in connectSignalSlot().
    slotOnPrintFlagChange();
}

// Connects what exists and notes what does not, so a missing screen or data object costs only its
// own connections. Each group is guarded separately for that reason.
void MainWindow::connectSignalSlot()
{
    DebugMsg(QStringLiteral(" MainWindow::connectSignalSlot"));
    // Only valid handles are stored; disconnectSignalSlot() works from this list, so a connection
    // made without keep() would not be undone there.
    const auto keep = [this](const QMetaObject::Connection &c) {
        if (c)
            connections << c;
    };
    UnresolvedList &ends = unresolvedEnds;
    if (DebugCnfg *debug = gDebugCnfgDb)
        keep(connect(debug, &DebugCnfg::sigPrintFuncFlagChanged, this, &MainWindow::slotOnPrintFlagChange));
    else
        ends.noteMissing("DebugCnfg");
    if (Present(ends, "MenuScreen", menuScreen)) {
        keep(connect(menuScreen, &MenuScreenBase::sigProcessingFeatureChanged, this,
                     &MainWindow::slotMakeCallScreenVisible));
        keep(connect(menuScreen, &MenuScreenBase::sigVisibililtyChanged, this,
                     &MainWindow::slotMenuScreenVisibilityChanged));
        keep(connect(menuScreen, &MenuScreenBase::sigBlockingFeatureChanged, this,
                     &MainWindow::slotBlockingFeatureChanged));
    }
    if (Present(ends, "CallScreen", callScreen)) {
        keep(connect(callScreen, &CallScreenBase::sigCallCountChanged, this, &MainWindow::slotMakeCallScreenVisible));
        keep(connect(callScreen, &CallScreenBase::sigLocalEventChanged, this, &MainWindow::slotMakeCallScreenVisible));
        keep(connect(callScreen, &CallScreenBase::sigVisibleChanged, this,
                     &MainWindow::slotCallScreenVisibilityChanged));
        // The one connection here that bypasses the window, needing both screens. Qt calls slots
        // in the order of connection, so the window's own slot for this signal runs before the
        // menu screen's.
        if (menuScreen != nullptr)
            keep(connect(callScreen, &CallScreenBase::sigVisibleChanged, menuScreen,
                         &MenuScreenBase::slotCallScreenVisibilityChanged));
    }
    // No check is needed, since the layer is made directly in the constructor and not by a
    // factory.
    keep(connect(screenLockLayer, &Rectangle::sigPressed, this, &MainWindow::backLightProcess));
    if (Present(ends, "HomeScreen", homeScreen)) {
        keep(connect(homeScreen, &HomeScreenBase::sigFeatureClicked, this, &MainWindow::slotOnFeatureClicked));
        keep(connect(homeScreen, &HomeScreenBase::sigVisibilityChanged, this,
                     &MainWindow::slotHomeScreenVisibilityChanged));
        keep(connect(homeScreen, &HomeScreenBase::sigIsKeypadLockedChanged, this,
                     &MainWindow::slotIsKeypadLockedChanged));
    }
    if (Present(ends, "ConfirmationDialog", confirmationDialog)) {
        keep(connect(confirmationDialog, &ConfirmationDialog::sigYesClicked, this, &MainWindow::slotYesClicked));
        keep(connect(confirmationDialog, &ConfirmationDialog::sigNoClicked, this, &MainWindow::slotNoClicked));
    }
    // Only the No signal is connected for the single-button dialog, and it ends in the same slot
    // as the No of the two-button one.
    if (Present(ends, "ConfirmationDialog", singleButtonDialog))
        keep(connect(singleButtonDialog, &ConfirmationDialog::sigNoClicked, this, &MainWindow::slotNoClicked));
    keep(connect(menuTitleBar, &TitleBar::sigBackClicked, this, &MainWindow::slotSigBackClicked));
    if (DisplayControl *display = gDisplayControlDb)
        keep(connect(display, &DisplayControl::sigInactiveTimerExpire, this, &MainWindow::inactiveTimerExpire));
    else
        ends.noteMissing("DisplayControl");
    if (VolumeControl *volume = gVolumeControlDb)
        keep(connect(volume, &VolumeControl::sigVolumeNotification, this, &MainWindow::volumeNotificationChanged));
    else
        ends.noteMissing("VolumeControl");
    if (Present(ends, "Startup", startup)) {
        keep(connect(startup, &StartupBase::sigSettingClicked, this, &MainWindow::startUpSettingClicked));
        keep(connect(startup, &StartupBase::sigVisibilityChanged, this, &MainWindow::startUpVisibilityChanged));
    }
    if (Present(ends, "ComboBoxList", comboBoxList)) {
        keep(connect(comboBoxList, &ComboBoxList::sigOptionClicked, this, &MainWindow::slotOptionClicked));
        keep(connect(comboBoxList, &ComboBoxList::sigClosePopUpList, this, &MainWindow::slotClosePopUpList));
        keep(connect(comboBoxList, &ComboBoxList::sigItemDoubleClicked, this, &MainWindow::slotItemDoubleClicked));
        keep(connect(comboBoxList, &ComboBoxList::sigVisibleChanged, this, &MainWindow::slotComboBoxListVisibility));
    }
    if (Present(ends, "UiStateInfo", gUiStateInfoDb))
        keep(connect(gUiStateInfoDb, &UiStateInfo::sigStateChanged, this, &MainWindow::slotStateChanged));
    if (Present(ends, "MenuView", menuView))
        keep(connect(menuView, &MenuViewBase::sigVisibilityChanged, this, &MainWindow::slotMenuViewVisibilityChanged));
    if (Phone *phone = gPhoneDb)
        keep(connect(phone, &Phone::sigLanguageChanged, this, &MainWindow::slotLanguageChange));
    else
        ends.noteMissing("Phone");
    // The screens make their own connections last, when all screens and globals are in place.
    // Contacts is reached through the menu screen and is skipped without it.
    if (menuView != nullptr)
        menuView->connectOnAllObjectsCompletion();
    if (homeScreen != nullptr)
        homeScreen->connectOnAllObjectsCompletion();
    if (callScreen != nullptr)
        callScreen->connectCallScreenSignalSlot();
    if (Contacts *contacts = menuScreen != nullptr ? menuScreen->contactsWindow() : nullptr)
        contacts->connectSignalSlots();
}

// The counterpart of connectSignalSlot(), including the calls into the screens, so it has to run
// while they are still alive. Clearing the list keeps a second call from going over old handles.
void MainWindow::disconnectSignalSlot()
{
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    connections.clear();
    if (menuView != nullptr)
        menuView->disconnectOnAllObjectsDeletion();
    if (homeScreen != nullptr)
        homeScreen->disconnectOnAllObjectsDeletion();
    if (callScreen != nullptr)
        callScreen->disConnectCallScreenSignalSlot();
    if (Contacts *contacts = menuScreen != nullptr ? menuScreen->contactsWindow() : nullptr)
        contacts->disConnectSignalSlots();
}

void MainWindow::setMenuBackdropVisible(bool visible)
{
    // Unchecked, because the backdrop is made just before the first call in the constructor.
    menuBackdrop->setVisible(visible);
}

// This and the following helpers spare callers the null check: for a screen that could not be
// made, the request is dropped.
void MainWindow::showStartup(bool visible)
{
    if (startup != nullptr)
        startup->changeVisibility(visible);
}

void MainWindow::showHome(bool visible)
{
    if (homeScreen != nullptr)
        homeScreen->changeVisibility(visible);
}

void MainWindow::showMenuView(bool visible)
{
    if (menuView != nullptr)
        menuView->changeVisibility(visible);
}

void MainWindow::showHost(bool visible)
{
    if (menuScreen != nullptr)
        menuScreen->changeVisibility(visible);
}

void MainWindow::closeMenuView()
{
    if (menuView != nullptr)
        menuView->closeMenuViewForceFully();
}

// The backlight is driven through the home screen, so without one nothing happens: first the ON
// request, then the home screen's own processing.
void MainWindow::wakeBackLight()
{
    if (homeScreen != nullptr) {
        homeScreen->sendBacklightON();
        homeScreen->processBackLight();
    }
}

void MainWindow::hideComboBoxList()
{
    if (comboBoxList != nullptr)
        comboBoxList->visibleChanged(false);
}

void MainWindow::showBusyBox(bool visible, int featureId)
{
    if (processingDialog != nullptr)
        processingDialog->visibilityChanged(visible, featureId);
}

// Without a home screen the keypad counts as unlocked, so the overlay is not brought up on that
// ground.
bool MainWindow::keypadLocked() const
{
    return homeScreen != nullptr && homeScreen->getIsKeypadLocked();
}

// Without a toast widget the text is lost; it is not queued for later.
void MainWindow::showToast(const QString &text)
{
    if (toastNotification != nullptr)
        toastNotification->addNotification(text);
}
