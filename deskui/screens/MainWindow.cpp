#include "MainWindow.h"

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
#include "FunctionKeys.h"
#include "Image.h"
#include "KeyDelivery.h"
#include "KeyboardHost.h"
#include "LocalConfig.h"
#include "Phone.h"
#include "ProcessingDialog.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "Rectangle.h"
#include "RingerControl.h"
#include "SAMode.h"
#include "SliderNotification.h"
#include "TitleBar.h"
#include "ToastNotification.h"
#include "TypedModel.h"
#include "UiConstants.h"
#include "UiStateInfo.h"
#include "VolumeControl.h"

#include <time.h>

#include <QApplication>
#include <QDebug>
#include <QHash>
#include <QKeyEvent>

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

AppController *grootItem = nullptr;
AppMenu *gAppMenuDb = nullptr;
UiStateInfo *gUiStateInfoDb = nullptr;
CallHandler *gCallHandlerDb = nullptr;
PendingCallModel *gPendingCallModelDb = nullptr;
DigitMsgHandler *gDigitMsgHandlerDb = nullptr;
Time *gTimeDb = nullptr;
QObject *gDialedCallLogDb = nullptr;
QObject *gMissedCallLogDb = nullptr;
QObject *gReceivedCallLogDb = nullptr;
QObject *gScaNwListDb = nullptr;
BaseConfig *gAccountCodeDb = nullptr, *gAlarmDb = nullptr, *gContactDb = nullptr, *gReminderDb = nullptr,
           *gPhoneDb = nullptr, *gCallFwdDb = nullptr, *gCallFwdScheduledDb = nullptr, *gDoNotDisturbDb = nullptr,
           *gHotlineDb = nullptr, *gPresenceDb = nullptr, *gAutoRedialDb = nullptr, *gTrunkResDb = nullptr,
           *gStatusBarDb = nullptr, *gPageZoneDb = nullptr, *gCallPickUpDb = nullptr, *gMessageWaitDb = nullptr,
           *gTrunkNameDb = nullptr, *gBlfSubscriptionDb = nullptr, *gTolvaDoorDb = nullptr,
           *gDepGrpCallFwdDb = nullptr, *gSAModeDb = nullptr, *gLocalConfigDb = nullptr, *gGeneralCnfgDb = nullptr,
           *gDynamicLockDb = nullptr, *gConferenceDialInDb = nullptr, *gCallFwdNotRegisterDb = nullptr,
           *gNetworkSettingsDb = nullptr, *gDebugCnfgDb = nullptr, *gWiFiSettingsDb = nullptr,
           *gSystemInfoDb = nullptr, *gCallAnswerTypeDb = nullptr, *gDisplayControlDb = nullptr,
           *gAccessoriesDb = nullptr, *gRingerControlDb = nullptr, *gVolumeControlDb = nullptr,
           *gOneTouchTransferDb = nullptr;

namespace {

const int kWidth = 480;
const int kHeight = 272;
const int kTitleBarHeight = 46;
const int kPowerOnCompleted = UiStateInfo::StateSystemIdle;
const int kNoFeature = 200;
const int kVoicemail = 47;
const int kPhoneSettings = 194;
const int kWifiSettings = 196;
const int kRinging = 3;
const int kQwertyNone = 3;
const Qt::ConnectionType kUnique = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);

QHash<QByteArray, MainWindow::ScreenFactory> &Factories()
{
    static QHash<QByteArray, MainWindow::ScreenFactory> factories;
    return factories;
}

const char *Bool(bool value)
{
    return value ? "true" : "false";
}

// The screen or pop-up is there; a missing one is noted.
bool Present(UnresolvedList &unresolved, const char *name, const QObject *object)
{
    if (object == nullptr)
        unresolved.noteMissing(name);
    return object != nullptr;
}

// The configuration-model pointers, by IE.
struct ModelPointer {
    BaseConfig **pointer;
    int ie;
};

const ModelPointer kModelPointers[] = {
    {&gAccountCodeDb, 1},          {&gAlarmDb, 2},              {&gContactDb, 3},
    {&gReminderDb, 7},             {&gPhoneDb, 9},              {&gCallFwdDb, 11},
    {&gCallFwdScheduledDb, 12},    {&gDoNotDisturbDb, 14},      {&gHotlineDb, 15},
    {&gPresenceDb, 16},            {&gAutoRedialDb, 17},        {&gTrunkResDb, 18},
    {&gStatusBarDb, 20},           {&gPageZoneDb, 21},          {&gCallPickUpDb, 22},
    {&gMessageWaitDb, 23},         {&gTrunkNameDb, 24},         {&gBlfSubscriptionDb, 25},
    {&gTolvaDoorDb, 26},           {&gDepGrpCallFwdDb, 27},     {&gSAModeDb, 28},
    {&gLocalConfigDb, 29},         {&gGeneralCnfgDb, 30},       {&gDynamicLockDb, 31},
    {&gConferenceDialInDb, 32},    {&gCallFwdNotRegisterDb, 33}, {&gNetworkSettingsDb, 34},
    {&gDebugCnfgDb, 35},           {&gWiFiSettingsDb, 36},      {&gSystemInfoDb, 38},
    {&gCallAnswerTypeDb, 39},      {&gDisplayControlDb, 40},    {&gAccessoriesDb, 41},
    {&gRingerControlDb, 42},       {&gVolumeControlDb, 43},     {&gOneTouchTransferDb, 44},
};

}  // namespace

void MainWindow::setScreenFactory(const char *className, ScreenFactory factory)
{
    Factories().insert(className, std::move(factory));
}

MainWindow::ScreenFactory MainWindow::screenFactory(const char *className)
{
    return Factories().value(className);
}

void MainWindow::clearScreenFactories()
{
    Factories().clear();
}

QWidget *MainWindow::create(const char *className, QWidget *parent, const QVariantList &args)
{
    const auto it = Factories().constFind(className);
    QWidget *made = (it != Factories().constEnd() && *it) ? (*it)(parent, args) : nullptr;
    if (made == nullptr)
        unresolvedEnds.noteMissing(className);
    return made;
}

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

QObject *MainWindow::model(const char *className) const
{
    return appModel != nullptr ? appModel->object(className) : nullptr;
}

MainWindow::MainWindow(AppModel *model, QWidget *parent) : QWidget(parent)
{
    qDebug() << "MainWindow Constructor Start";
    setWindowFlags(Qt::FramelessWindowHint);
    backgroundImage = new Image(0, 0, imagePathPrefix + QStringLiteral("App_Background.png"), this, IMAGE_TOP_LEFT,
                                0, true, true, true, false);
    gMainWindow = this;
    resize(kWidth, kHeight);
    show();
    viewZ = -1;
    appModel = model;

    loadGlobalVariable();

    currentScreenState = ScreenStartUp;
    previousScreenState = ScreenStartUp;
    uiState = gUiStateInfoDb != nullptr ? gUiStateInfoDb->state() : 0;
    currentQwertyType = kQwertyNone;
    powerOnCompleted = uiState == kPowerOnCompleted;

    startup = createScreen<StartupBase>("Startup", this, {});
    if (startup != nullptr)
        startup->setVisible(currentScreenState == ScreenStartUp);

    screenLayer = new QWidget(this);
    screenLayer->resize(size());
    screenLayer->setVisible(currentScreenState != ScreenStartUp);

    homeScreen = createScreen<HomeScreenBase>("HomeScreen", screenLayer, {true});
    gHomeScreen = homeScreen;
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

    menuTitleBar = new TitleBar(menuLayer, tr("Menu"), 0, 0, menuLayer->width(), kTitleBarHeight, 250);
    gMenuTitleBar = menuTitleBar;
    menuTitleBar->clearFocus();

    alphaNumQwerty = new QwertyAlphaNumeric(0, 0, menuLayer, false);
    gAlphaNumQwertyComp = alphaNumQwerty;
    pureNumQwerty = new QwertyPureNumeric(0, 0, menuLayer, false);
    gPureNumQwertyComp = pureNumQwerty;
    KeyboardHost().changeCurrentQwertyType = [this](int type) { changeCurrentQwertyType(type); };

    const QString yes = QCoreApplication::translate("ConfirmationDialog", "Yes");
    const QString no = QCoreApplication::translate("ConfirmationDialog", "No");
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
        processingDialog->setVisible(menuScreen != nullptr && menuScreen->getBlockingFeature() != kNoFeature);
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
        keypadLockScreen->changeVisible(currentScreenState == ScreenHome && keypadLocked());
        keypadLockScreen->raise();
    }

    sliderNotification = createScreen<SliderNotification>("SliderNotification", screenLayer,
                                {1, 8, 0, imagePathPrefix + QStringLiteral("slider_icon0.png"), 270, 54, false});
    if (sliderNotification != nullptr) {
        sliderNotification->move(screenLayer->width() / 2 - sliderNotification->width() / 2,
                                 screenLayer->height() - sliderNotification->height() - 4);
        sliderNotification->hide();
        sliderNotification->raise();
    }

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
        if (QWidget *focused = focusWidget())
            return focused;
        return this;
    });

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
    if (powerOnCompleted)
        powerOnCompletedChanged();
    show();
}

MainWindow::~MainWindow()
{
    disconnectSignalSlot();
    SetKeyTargetResolver(nullptr);
    ResetKeyboardHost();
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
    if (gMainWindow == this)
        gMainWindow = nullptr;
}

void MainWindow::loadGlobalVariable()
{
    DebugMsg(QStringLiteral(" MainWindow::loadGlobalVariable"));
    grootItem = AppController::getInstant();
    gAppMenuDb = AppMenu::getInstant();
    gUiStateInfoDb = UiStateInfo::getInstant();
    gCallHandlerDb = CallHandler::getInstant();
    gPendingCallModelDb = gCallHandlerDb != nullptr ? gCallHandlerDb->getPendingCallModel() : nullptr;
    gDigitMsgHandlerDb = DigitMsgHandler::getInstant();
    for (const ModelPointer &m : kModelPointers)
        *m.pointer = AppModel::getInstant(IeCnfg_e(m.ie));
    gTimeDb = &mTime;
    gDialedCallLogDb = model("DialedCallLog");
    gMissedCallLogDb = model("MissedCallLog");
    gReceivedCallLogDb = model("ReceivedCallLog");
    gScaNwListDb = model("ScanNwList");
    slotOnPrintFlagChange();
}

void MainWindow::connectSignalSlot()
{
    DebugMsg(QStringLiteral(" MainWindow::connectSignalSlot"));
    const auto keep = [this](const QMetaObject::Connection &c) {
        if (c)
            connections << c;
    };
    UnresolvedList &ends = unresolvedEnds;
    if (DebugCnfg *debug = Typed<DebugCnfg>(gDebugCnfgDb))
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
        if (menuScreen != nullptr)
            keep(connect(callScreen, &CallScreenBase::sigVisibleChanged, menuScreen,
                         &MenuScreenBase::slotCallScreenVisibilityChanged));
    }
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
    if (Present(ends, "ConfirmationDialog", singleButtonDialog))
        keep(connect(singleButtonDialog, &ConfirmationDialog::sigNoClicked, this, &MainWindow::slotNoClicked));
    keep(connect(menuTitleBar, &TitleBar::sigBackClicked, this, &MainWindow::slotSigBackClicked));
    if (DisplayControl *display = Typed<DisplayControl>(gDisplayControlDb))
        keep(connect(display, &DisplayControl::sigInactiveTimerExpire, this, &MainWindow::inactiveTimerExpire));
    else
        ends.noteMissing("DisplayControl");
    if (VolumeControl *volume = Typed<VolumeControl>(gVolumeControlDb))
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
    if (Phone *phone = Typed<Phone>(gPhoneDb))
        keep(connect(phone, &Phone::sigLanguageChanged, this, &MainWindow::slotLanguageChange));
    else
        ends.noteMissing("Phone");
    if (menuView != nullptr)
        menuView->connectOnAllObjectsCompletion();
    if (homeScreen != nullptr)
        homeScreen->connectOnAllObjectsCompletion();
    if (callScreen != nullptr)
        callScreen->connectCallScreenSignalSlot();
    if (menuScreen != nullptr) {
        for (Contacts *contacts : menuScreen->findChildren<Contacts *>())
            contacts->connectSignalSlots();
    }
}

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
    if (menuScreen != nullptr) {
        for (Contacts *contacts : menuScreen->findChildren<Contacts *>())
            contacts->disConnectSignalSlots();
    }
}

void MainWindow::setMenuBackdropVisible(bool visible)
{
    menuBackdrop->setVisible(visible);
}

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

bool MainWindow::keypadLocked() const
{
    return homeScreen != nullptr && homeScreen->getIsKeypadLocked();
}

void MainWindow::showToast(const QString &text)
{
    if (toastNotification != nullptr)
        toastNotification->addNotification(text);
}

// --- Screen states ---

void MainWindow::setCurrentScreenState(int state)
{
    if (state == currentScreenState)
        return;
    currentScreenState = state;
    currentScreenStateChanged();
}

void MainWindow::currentScreenStateChanged()
{
    if (gPrintFuncDebug)
        qDebug() << "current screen state changed:" << currentScreenState << "Prev:" << previousScreenState;
    if (homeScreen != nullptr) {
        homeScreen->processBackLight();
        homeScreen->processDigitkeyTonePlayFlag();
    }
    if (keypadLockScreen != nullptr)
        keypadLockScreen->changeVisible(currentScreenState == ScreenHome && keypadLocked());

    if (currentScreenState == ScreenStartUp) {
        showStartup(true);
        showHome(false);
        showHost(false);
        showMenuView(false);
        screenLayer->hide();
        setMenuBackdropVisible(false);
        if (startup != nullptr)
            startup->setFocus(Qt::OtherFocusReason);
        return;
    }

    showStartup(false);
    screenLayer->show();
    switch (currentScreenState) {
    case ScreenHome:
        if (!homeEntered) {
            homeEntered = true;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            qDebug().noquote() << QStringLiteral("MainWindow: home state first entered at monotonic %1 s")
                                      .arg(now.tv_sec + now.tv_nsec / 1e9, 0, 'f', 3);
        }
        showHome(true);
        changeCurrentQwertyType(kQwertyNone);
        closeMenuView();
        showStartup(false);
        showHost(false);
        showMenuView(false);
        menuLayer->hide();
        setMenuBackdropVisible(false);
        // Focus once the screen is shown: a hidden widget would pass it on.
        if (homeScreen != nullptr)
            homeScreen->setFocus(Qt::OtherFocusReason);
        break;
    case ScreenMenuView:
        showHome(false);
        menuLayer->show();
        showHost(false);
        showMenuView(true);
        setMenuBackdropVisible(true);
        if (menuView != nullptr)
            menuView->setFocus(Qt::OtherFocusReason);
        break;
    case ScreenFeatureWindow:
        showHome(false);
        menuLayer->show();
        showHost(true);
        showMenuView(false);
        setMenuBackdropVisible(true);
        break;
    default:
        // The call screen brings itself to the front.
        return;
    }
    if (previousScreenState == ScreenCall && grootItem != nullptr)
        grootItem->processScreenChanged();
}

void MainWindow::setViewZChanged(int z)
{
    if (z == viewZ)
        return;
    viewZ = z;
    if (z == 1) {
        if (currentScreenState == ScreenHome) {
            if (homeScreen != nullptr)
                homeScreen->show();
        } else {
            setMenuBackdropVisible(true);
        }
        return;
    }
    setMenuBackdropVisible(false);
    if (callScreen != nullptr && callScreen->isVisible() && homeScreen != nullptr)
        homeScreen->hide();
}

void MainWindow::changeCurrentQwertyType(int type)
{
    currentQwertyType = type;
    if (type == 1) {
        pureNumQwerty->changeVisibility(false);
        alphaNumQwerty->changeVisibility(true);
    } else if (type == 2) {
        alphaNumQwerty->changeVisibility(false);
        pureNumQwerty->changeVisibility(true);
    } else {
        alphaNumQwerty->changeVisibility(false);
        pureNumQwerty->changeVisibility(false);
    }
}

// --- Answers of the shared pop-ups ---

void MainWindow::slotYesClicked()
{
    if (menuScreen != nullptr)
        menuScreen->slotYesConfirmed();
}

void MainWindow::slotNoClicked()
{
    if (callScreenShown && callScreen != nullptr)
        callScreen->slotNoConfirmed();
    if (menuScreen != nullptr)
        menuScreen->slotNoConfirmed();
}

void MainWindow::slotOnFeatureClicked(int featureId)
{
    optionListFeature = kNoFeature;
    if (featureId == kVoicemail) {
        optionListFeature = kVoicemail;
        if (menuScreen != nullptr)
            menuScreen->openVoiceMailFeature();
    } else if (menuScreen != nullptr) {
        menuScreen->openWindow(featureId);
    }
}

void MainWindow::setComboMarks(bool doubleClicked)
{
    if (comboBoxList == nullptr)
        return;
    comboBoxList->m_isDoubleClicked = doubleClicked;
    comboBoxList->m_isPreviewPlaying = false;
}

void MainWindow::slotOptionClicked()
{
    const int index = comboBoxList != nullptr ? comboBoxList->m_selectedOptionIndex : -1;
    if (optionListFeature == kVoicemail) {
        if (menuScreen != nullptr)
            menuScreen->selectOptionVoiceMail(index);
        hideComboBoxList();
        optionListFeature = kNoFeature;
    } else if (homeScreen != nullptr && homeScreen->getIsOptionListBlf()) {
        if (menuScreen != nullptr) {
            menuScreen->setDssSoftKeyIndex(homeScreen->getDssSoftKeyindex());
            menuScreen->openBlfFeature(index);
        }
    } else if (menuScreen != nullptr) {
        menuScreen->setSlectedOptionIndex(index);
    }
    if (menuScreen != nullptr)
        menuScreen->setVoiceMailOptionOpen(false);
}

void MainWindow::slotClosePopUpList()
{
    if (optionListFeature == kVoicemail)
        optionListFeature = kNoFeature;
    else if (menuScreen != nullptr)
        menuScreen->closeFeature(false);
    if (menuScreen != nullptr)
        menuScreen->setVoiceMailOptionOpen(false);
    hideComboBoxList();
    if (comboBoxList != nullptr)
        comboBoxList->m_isPreviewPlaying = false;
}

void MainWindow::slotItemDoubleClicked()
{
    setComboMarks(true);
    const int index = comboBoxList != nullptr ? comboBoxList->m_selectedOptionIndex : -1;
    if (menuScreen != nullptr)
        menuScreen->setSlectedOptionIndex(index);
}

void MainWindow::slotComboBoxListVisibility()
{
    const bool visible = comboBoxList != nullptr && comboBoxList->isVisible();
    qDebug().noquote() << " MainWindow::slotComboBoxListVisibility-->visible " << Bool(visible);
    if (visible)
        return;
    setComboMarks(false);
    if (menuScreen != nullptr)
        menuScreen->setVoiceMailOptionOpen(false);
    if (homeScreen != nullptr && homeScreen->getIsOptionListBlf()) {
        homeScreen->setIsOptionListBlf(false);
        homeScreen->processBackLight();
    }
}

void MainWindow::slotBlockingFeatureChanged()
{
    const int blocking = menuScreen != nullptr ? menuScreen->getBlockingFeature() : kNoFeature;
    showBusyBox(blocking != kNoFeature, blocking);
}

void MainWindow::slotMakeCallScreenVisible()
{
    const bool calls = callScreen != nullptr && (callScreen->getCallCount() != 0 || callScreen->getIsLocalEvent());
    const bool languageBusy = menuScreen != nullptr && menuScreen->getProcessingFeature() == kPhoneSettings;
    callScreenShown = calls && !languageBusy;
    if (callScreen != nullptr)
        callScreen->changeVisibility(callScreenShown);
}

// --- Visibility reports ---

void MainWindow::slotMenuViewVisibilityChanged(bool visible)
{
    DebugMsg(QStringLiteral(" MainWindow::slotMenuViewVisibilityChanged :") + Bool(visible));
    if (visible)
        optionListFeature = kNoFeature;
}

void MainWindow::slotHomeScreenVisibilityChanged(bool visible)
{
    DebugMsg(QStringLiteral(" MainWindow::slotHomeScreenVisibilityChanged -- gHomeScreen :") + Bool(visible));
}

void MainWindow::slotMenuScreenVisibilityChanged(bool visible)
{
    DebugMsg(QStringLiteral("MainWindow::slotMenuScreenVisibilityChanged ") + Bool(visible));
    if (visible)
        optionListFeature = kNoFeature;
    else if (SAMode *sa = Typed<SAMode>(gSAModeDb))
        sa->resetSAPassword();
}

void MainWindow::slotCallScreenVisibilityChanged(bool visible)
{
    DebugMsg(QStringLiteral(" MainWindow::slotCallScreenVisibilityChanged -- gCallScreen ") + Bool(visible));
    DisplayControl *display = Typed<DisplayControl>(gDisplayControlDb);
    if (!visible && !(display != nullptr && display->reloadInactiveTimer()))
        qDebug() << " Failed to reload inactive timer ";
    if (!callScreenShown && singleButtonDialog != nullptr && singleButtonDialog->isVisible())
        singleButtonDialog->hide();
}

void MainWindow::slotIsKeypadLockedChanged(bool locked)
{
    if (keypadLockScreen != nullptr)
        keypadLockScreen->changeVisible(currentScreenState == ScreenHome && locked);
}

void MainWindow::slotSigBackClicked()
{
    if (currentScreenState == ScreenMenuView) {
        if (uiState < kPowerOnCompleted) {
            setCurrentScreenState(ScreenStartUp);
            if (menuView != nullptr)
                menuView->setShortcutEditMode(false);
        } else if (menuView == nullptr || !menuView->closeGroupView()) {
            setCurrentScreenState(ScreenHome);
        }
    } else if (currentScreenState == ScreenFeatureWindow) {
        if (menuScreen != nullptr)
            menuScreen->closeWindow(false);
    } else {
        qDebug() << " MainWindow :: Non Menu state view try to call CloseWindow()";
    }
}

void MainWindow::startUpSettingClicked()
{
    if (menuView != nullptr) {
        menuView->setCurrentView(3);
        menuView->setPreviousView(3);
    }
    if (menuScreen != nullptr)
        menuScreen->openWindow(252);
}

void MainWindow::startUpVisibilityChanged(bool visible)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " MainWindow::startUpVisibilityChanged Visible " << Bool(visible);
    if (!visible)
        return;
    if (callScreen != nullptr)
        callScreen->setIsOGProcessing(false);
    if (menuScreen != nullptr)
        menuScreen->changeProcessingFeature(kNoFeature);
    previousScreenState = ScreenStartUp;
    if (menuScreen != nullptr)
        menuScreen->closeWindow(true);
    menuTitleBar->resize(kWidth, kTitleBarHeight);
    hideComboBoxList();
    if (currentScreenState == ScreenStartUp) {
        setMenuBackdropVisible(false);
        if (startup != nullptr)
            startup->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::slotLanguageChange()
{
    showBusyBox(true, kNoFeature);
    if (homeScreen != nullptr)
        homeScreen->slotOnLanguageChanged();
    if (menuView != nullptr)
        menuView->slotOnLanguageChanged();
    alphaNumQwerty->slotOnLanguageChanged();
    pureNumQwerty->slotOnLanguageChanged();
    for (ConfirmationDialog *dialog : {confirmationDialog, singleButtonDialog}) {
        if (dialog != nullptr)
            dialog->slotLanguageChanged();
    }
    if (keypadLockScreen != nullptr)
        keypadLockScreen->slotLanguageChanged();
    if (callScreen != nullptr)
        callScreen->slotLanguageChanged();
    if (menuScreen != nullptr)
        menuScreen->slotLanguageChanged();
    if (callScreenShown) {
        if (callScreen != nullptr)
            callScreen->setZvalue(1);
        setViewZChanged(0);
    }
    showBusyBox(false, kNoFeature);
}

void MainWindow::slotOnPrintFlagChange()
{
    DebugCnfg *debug = Typed<DebugCnfg>(gDebugCnfgDb);
    const bool print = debug != nullptr && debug->getPrintFuncFlag();
    qDebug().noquote() << " MainWindow::slotOnPrintFlagChange Flag : " << Bool(print);
    gPrintFuncDebug = (debug != nullptr && debug->enableFlag() && debug->getUserinterfaceFlag()) ? print : false;
}

// --- Keys, volume, power-on, inactivity ---

void MainWindow::sendFixedKey(quint8 keyType, const QString &text, quint8 keyEvent)
{
    bool ok = false;
    const int index = text.toInt(&ok, 10);
    const bool sent =
        gCallHandlerDb != nullptr && gCallHandlerDb->procFixedKey(keyType, quint8(ok ? index : 0), keyEvent);
    if (!sent)
        showToast(QObject::tr("Can't serve the request. Wait and try again, or restart the phone"));
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const int key = event->key();
    wakeBackLight();
    if (uiState != kPowerOnCompleted)
        return;

    const bool dialKey = (text >= QLatin1String("0") && text <= QLatin1String("9")) || text == QLatin1String("*")
                         || text == QLatin1String("#");
    if (dialKey) {
        if (currentScreenState != ScreenHome)
            return;
        if (keypadLocked())
            homeScreen->setEmergencyNumber(homeScreen->getEmergencyNumber() + text);
        else if (callScreen != nullptr)
            callScreen->processDigit(text);
        return;
    }

    const bool ringing = callScreen != nullptr && callScreen->getCallCount() != 0
                         && callScreen->getActiveCallState() == kRinging && !callScreen->getIsOGProcessing();
    if (key == Qt::Key_F20) {
        sendFixedKey(0, text, 0);
    } else if (key == Qt::Key_VolumeUp) {
        if (ringing)
            ringerVolumeStep(1);
        else
            sendFixedKey(4, text, 0);
    } else if (key == Qt::Key_VolumeDown) {
        if (ringing)
            ringerVolumeStep(-1);
        else
            sendFixedKey(5, text, 0);
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F19) {
        const FunctionKeyHandlers &keys = FunctionKeys();
        const int index = keys.hwKeyToKeyValue ? keys.hwKeyToKeyValue(quint8(key & 0xff)) : 86;
        qDebug() << "Pressed keyIndex:" << index;
        if (menuScreen != nullptr)
            menuScreen->processDssKeyFeature((unsigned char)(index));
    } else {
        // Not a key of the phone: never mapped to a programmable key.
        qDebug().noquote() << "MainWindow: key" << QStringLiteral("0x%1").arg(key, 0, 16) << "dropped";
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F20 && uiState == kPowerOnCompleted)
        sendFixedKey(0, event->text(), 1);
}

void MainWindow::ringerVolumeStep(int step)
{
    SliderNotification *pop = sliderNotification;
    if (pop == nullptr)
        return;
    if (pop->isRingerMode) {
        pop->currentValue += step;
    } else {
        pop->isRingerMode = true;
        RingerControl *ringer = Typed<RingerControl>(gRingerControlDb);
        pop->lastValidValue = ringer != nullptr ? ringer->ringerVol() : 0;
        pop->currentValue = pop->lastValidValue + step;
        pop->iconImage->updateImageSource(imagePathPrefix + QStringLiteral("slider_icon_Ringer.png"), false);
    }
    pop->makeVisible();
    if (VolumeControl *volume = Typed<VolumeControl>(gVolumeControlDb))
        volume->ringerVolChanged(quint8(pop->currentValue));
}

void MainWindow::volumeNotificationChanged(quint8 speechPath, quint8 value)
{
    SliderNotification *pop = sliderNotification;
    if (pop == nullptr)
        return;
    pop->currentValue = value;
    pop->iconImage->updateImageSource(
        imagePathPrefix + QStringLiteral("slider_icon") + QString::number(speechPath) + QStringLiteral(".png"), false);
    pop->makeVisible();
}

void MainWindow::slotStateChanged(quint8 state)
{
    uiState = state;
    setPowerOnCompleted(state == kPowerOnCompleted);
}

void MainWindow::setPowerOnCompleted(bool completed)
{
    if (completed == powerOnCompleted)
        return;
    powerOnCompleted = completed;
    powerOnCompletedChanged();
}

void MainWindow::powerOnCompletedChanged()
{
    DebugMsg(QStringLiteral(" Power on completed changed ") + Bool(powerOnCompleted) + QStringLiteral(" uiState :")
             + QString::number(uiState));
    if (powerOnCompleted) {
        if (LocalConfig *local = Typed<LocalConfig>(gLocalConfigDb))
            local->ringMuteFlagOnIdle();
        if (homeScreen != nullptr)
            homeScreen->closePopOverList();
        if (currentScreenState == ScreenStartUp) {
            setCurrentScreenState(ScreenHome);
            previousScreenState = ScreenHome;
        } else if (previousScreenState == ScreenStartUp) {
            previousScreenState = ScreenHome;
        }
        return;
    }
    if (gCallHandlerDb != nullptr)
        gCallHandlerDb->procApplicationIdle();
    const int opened = menuScreen != nullptr ? menuScreen->getOpenedFeature() : kNoFeature;
    if (opened != kWifiSettings)
        setCurrentScreenState(ScreenStartUp);
    previousScreenState = ScreenStartUp;
}

void MainWindow::inactiveTimerExpire()
{
    DebugMsg(QStringLiteral(" Inactive timer function called "));
    if (callScreenShown)
        return;
    if (currentScreenState == ScreenMenuView) {
        closeMenuView();
        setCurrentScreenState(ScreenHome);
        previousScreenState = ScreenHome;
    } else if (currentScreenState == ScreenFeatureWindow) {
        closeMenuView();
        if (menuScreen != nullptr)
            menuScreen->closeFeature(true);
        alphaNumQwerty->changeVisibility(false);
        pureNumQwerty->changeVisibility(false);
        menuTitleBar->resize(width(), menuTitleBar->height());
        if (menuScreen != nullptr)
            menuScreen->ChangeBlockingFeature(kNoFeature);
        if (singleButtonDialog != nullptr)
            singleButtonDialog->hide();
        if (confirmationDialog != nullptr)
            confirmationDialog->hide();
        fidOfRedirectedContact = kNoFeature;
        typeFilterInContact = 2;
        showHost(false);
        setCurrentScreenState(ScreenHome);
        previousScreenState = ScreenHome;
    } else {
        qDebug() << " Invalid currentScreenState in expire timer " << currentScreenState;
    }
}

void MainWindow::backLightProcess()
{
    screenLockLayer->hide();
    wakeBackLight();
}
