#include "MainWindow.h"

#include "AppController.h"
#include "AppMenu.h"
#include "AppModel.h"
#include "CallHandler.h"
#include "Clock.h"
#include "DebugCnfg.h"
#include "DigitMsgHandler.h"
#include "FunctionKeys.h"
#include "Image.h"
#include "KeyDelivery.h"
#include "KeyboardHost.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "Rectangle.h"
#include "SliderNotification.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "UiStateInfo.h"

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
QWidget *gConfirmationDialog = nullptr;
QWidget *gComboBoxList = nullptr;
CallScreenBase *gCallScreen = nullptr;
Rectangle *gScreenLockLayer = nullptr;
QWidget *gSingleButtonConfirmDialog = nullptr;
QWidget *gToastNotification = nullptr;
QWidget *gAlertNotification = nullptr;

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

// Members of other parts' objects the window calls, checked once it is
// built. Properties are marked with a leading '.'.
struct Use {
    const char *object;
    const char *member;
};

const Use kUses[] = {
    {"Startup", "changeVisibility(bool)"},
    {"HomeScreen", "sendBacklightON()"},
    {"HomeScreen", "processBackLight()"},
    {"HomeScreen", "processDigitkeyTonePlayFlag()"},
    {"HomeScreen", "getIsKeypadLocked()"},
    {"HomeScreen", "changeVisibility(bool)"},
    {"HomeScreen", "getEmergencyNumber()"},
    {"HomeScreen", "setEmergencyNumber(QString)"},
    {"HomeScreen", "closePopOverList()"},
    {"HomeScreen", "getIsOptionListBlf()"},
    {"HomeScreen", "setIsOptionListBlf(bool)"},
    {"HomeScreen", "getDssSoftKeyindex()"},
    {"HomeScreen", "slotOnLanguageChanged()"},
    {"HomeScreen", "connectOnAllObjectsCompletion()"},
    {"HomeScreen", "disconnectOnAllObjectsDeletion()"},
    {"MenuView", "changeVisibility(bool)"},
    {"MenuView", "closeMenuViewForceFully()"},
    {"MenuView", "closeGroupView()"},
    {"MenuView", "setShortcutEditMode(bool)"},
    {"MenuView", "setCurrentView(int)"},
    {"MenuView", "setPreviousView(int)"},
    {"MenuView", "slotOnLanguageChanged()"},
    {"MenuView", "connectOnAllObjectsCompletion()"},
    {"MenuView", "disconnectOnAllObjectsDeletion()"},
    {"MenuScreen", "changeVisibility(bool)"},
    {"MenuScreen", "openWindow(int)"},
    {"MenuScreen", "closeFeature(bool)"},
    {"MenuScreen", "closeWindow(bool)"},
    {"MenuScreen", "getProcessingFeature()"},
    {"MenuScreen", "changeProcessingFeature(int)"},
    {"MenuScreen", "ChangeBlockingFeature(int)"},
    {"MenuScreen", "openVoiceMailFeature()"},
    {"MenuScreen", "selectOptionVoiceMail(int)"},
    {"MenuScreen", "setSlectedOptionIndex(int)"},
    {"MenuScreen", "openBlfFeature(int)"},
    {"MenuScreen", "processDssKeyFeature(unsigned char)"},
    {"MenuScreen", "slotYesConfirmed()"},
    {"MenuScreen", "slotNoConfirmed()"},
    {"MenuScreen", "slotLanguageChanged()"},
    {"MenuScreen", ".openedFeature"},
    {"MenuScreen", ".blockingFeature"},
    {"MenuScreen", ".dssSoftKeyIndex"},
    {"MenuScreen", ".voiceMailOptionOpen"},
    {"CallScreen", "getCallCount()"},
    {"CallScreen", "getIsLocalEvent()"},
    {"CallScreen", "getActiveCallState()"},
    {"CallScreen", "getIsOGProcessing()"},
    {"CallScreen", "setIsOGProcessing(bool)"},
    {"CallScreen", "changeVisibility(bool)"},
    {"CallScreen", "processDigit(QString)"},
    {"CallScreen", "slotNoConfirmed()"},
    {"CallScreen", "slotLanguageChanged()"},
    {"CallScreen", "setZvalue(int)"},
    {"CallScreen", "connectCallScreenSignalSlot()"},
    {"CallScreen", "disConnectCallScreenSignalSlot()"},
    {"ConfirmationDialog", "slotLanguageChanged()"},
    {"ProcessingDialog", "visibilityChanged(bool,int)"},
    {"ComboBoxList", "visibleChanged(bool)"},
    {"ComboBoxList", ".m_selectedOptionIndex"},
    {"ComboBoxList", ".m_isDoubleClicked"},
    {"ComboBoxList", ".m_isPreviewPlaying"},
    {"KeypadLockScreen", "changeVisible(bool)"},
    {"KeypadLockScreen", "slotLanguageChanged()"},
    {"ToastNotification", "addNotification(QString)"},
    {"DisplayControl", "reloadInactiveTimer()"},
    {"RingerControl", "ringerVol()"},
    {"VolumeControl", "ringerVolChanged(quint8)"},
    {"LocalConfig", "ringMuteFlagOnIdle()"},
    {"SAMode", "resetSAPassword()"},
};

}  // namespace

void MainWindow::setScreenFactory(const char *className, ScreenFactory factory)
{
    Factories().insert(className, std::move(factory));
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
    confirmationDialog = create("ConfirmationDialog", menuLayer, {true, true, QStringLiteral("default"), yes, no});
    gConfirmationDialog = confirmationDialog;
    if (confirmationDialog != nullptr) {
        confirmationDialog->resize(menuLayer->size());
        confirmationDialog->hide();
    }

    processingDialog =
        create("ProcessingDialog", screenLayer, {0, QObject::tr("Processing..."), false, false});
    if (processingDialog != nullptr) {
        processingDialog->clearFocus();
        const int blocking = menuScreen != nullptr ? menuScreen->property("blockingFeature").toInt() : kNoFeature;
        processingDialog->setVisible(menuScreen != nullptr && blocking != kNoFeature);
    }

    comboBoxList = create("ComboBoxList", screenLayer,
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
        CallByName(keypadLockScreen, "changeVisible(bool)",
                   {currentScreenState == ScreenHome && keypadLocked()});
        keypadLockScreen->raise();
    }

    sliderNotification = create("SliderNotification", screenLayer,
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
        create("ConfirmationDialog", screenLayer, {false, true, QStringLiteral("default"), yes, no});
    gSingleButtonConfirmDialog = singleButtonDialog;
    if (singleButtonDialog != nullptr) {
        singleButtonDialog->resize(menuLayer->size());
        singleButtonDialog->hide();
    }

    toastNotification = create("ToastNotification", this,
                               {width() / 2 - 124, height(), 248, 20, 1, QStringLiteral("#1D2E3D"),
                                QStringLiteral("#6A7986"), 3, QStringLiteral("default")});
    gToastNotification = toastNotification;
    if (toastNotification != nullptr)
        toastNotification->clearFocus();

    alertNotification = create("AlertNotification", this,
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
    checkCalls();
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
    gConfirmationDialog = gComboBoxList = nullptr;
    gSingleButtonConfirmDialog = gToastNotification = gAlertNotification = nullptr;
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
    struct Wire {
        const char *senderName;
        QObject *sender;
        const char *signal;
        const char *member;
        const char *receiverName;
        QObject *receiver;
    };
    QObject *display = model("DisplayControl");
    QObject *volume = model("VolumeControl");
    QObject *phone = model("Phone");
    const Wire wires[] = {
        {"DebugCnfg", gDebugCnfgDb, "sigPrintFuncFlagChanged()", "slotOnPrintFlagChange()", nullptr, this},
        {"MenuScreen", menuScreen, "sigProcessingFeatureChanged(int)", "slotMakeCallScreenVisible()", nullptr, this},
        {"MenuScreen", menuScreen, "sigVisibililtyChanged(bool)", "slotMenuScreenVisibilityChanged(bool)", nullptr,
         this},
        {"MenuScreen", menuScreen, "sigBlockingFeatureChanged()", "slotBlockingFeatureChanged()", nullptr, this},
        {"CallScreen", callScreen, "sigCallCountChanged()", "slotMakeCallScreenVisible()", nullptr, this},
        {"CallScreen", callScreen, "sigLocalEventChanged()", "slotMakeCallScreenVisible()", nullptr, this},
        {"CallScreen", callScreen, "sigVisibleChanged(bool)", "slotCallScreenVisibilityChanged(bool)", nullptr,
         this},
        {"CallScreen", callScreen, "sigVisibleChanged(bool)", "slotCallScreenVisibilityChanged(bool)", "MenuScreen",
         menuScreen},
        {"Rectangle", screenLockLayer, "sigPressed()", "backLightProcess()", nullptr, this},
        {"HomeScreen", homeScreen, "sigFeatureClicked(int)", "slotOnFeatureClicked(int)", nullptr, this},
        {"HomeScreen", homeScreen, "sigVisibilityChanged(bool)", "slotHomeScreenVisibilityChanged(bool)", nullptr,
         this},
        {"ConfirmationDialog", confirmationDialog, "sigYesClicked()", "slotYesClicked()", nullptr, this},
        {"ConfirmationDialog", confirmationDialog, "sigNoClicked()", "slotNoClicked()", nullptr, this},
        {"ConfirmationDialog", singleButtonDialog, "sigNoClicked()", "slotNoClicked()", nullptr, this},
        {"TitleBar", menuTitleBar, "sigBackClicked()", "slotSigBackClicked()", nullptr, this},
        {"DisplayControl", display, "sigInactiveTimerExpire()", "inactiveTimerExpire()", nullptr, this},
        {"VolumeControl", volume, "sigVolumeNotification(quint8,quint8)",
         "volumeNotificationChanged(quint8,quint8)", nullptr, this},
        {"Startup", startup, "sigSettingClicked()", "startUpSettingClicked()", nullptr, this},
        {"Startup", startup, "sigVisibilityChanged(bool)", "startUpVisibilityChanged(bool)", nullptr, this},
        {"ComboBoxList", comboBoxList, "sigOptionClicked()", "slotOptionClicked()", nullptr, this},
        {"ComboBoxList", comboBoxList, "sigClosePopUpList()", "slotClosePopUpList()", nullptr, this},
        {"ComboBoxList", comboBoxList, "sigItemDoubleClicked()", "slotItemDoubleClicked()", nullptr, this},
        {"ComboBoxList", comboBoxList, "sigVisibleChanged()", "slotComboBoxListVisibility()", nullptr, this},
        {"UiStateInfo", gUiStateInfoDb, "sigStateChanged(quint8)", "slotStateChanged(quint8)", nullptr, this},
        {"MenuView", menuView, "sigVisibilityChanged(bool)", "slotMenuViewVisibilityChanged(bool)", nullptr, this},
        {"HomeScreen", homeScreen, "sigIsKeypadLockedChanged(bool)", "slotIsKeypadLockedChanged(bool)", nullptr,
         this},
        {"Phone", phone, "sigLanguageChanged()", "slotLanguageChange()", nullptr, this},
    };
    for (const Wire &w : wires) {
        const QMetaObject::Connection c =
            unresolvedEnds.wire(w.senderName, w.sender, w.signal, w.receiverName ? w.receiverName : "MainWindow",
                                w.receiver, w.member, false);
        if (c)
            connections << c;
    }
    CallByName(menuView, "connectOnAllObjectsCompletion()");
    CallByName(homeScreen, "connectOnAllObjectsCompletion()");
    CallByName(callScreen, "connectCallScreenSignalSlot()");
    if (menuScreen != nullptr) {
        for (QObject *child : menuScreen->findChildren<QObject *>()) {
            if (qstrcmp(child->metaObject()->className(), "Contacts") == 0)
                CallByName(child, "connectSignalSlots()");
        }
    }
}

void MainWindow::disconnectSignalSlot()
{
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    connections.clear();
    CallByName(menuView, "disconnectOnAllObjectsDeletion()");
    CallByName(homeScreen, "disconnectOnAllObjectsDeletion()");
    CallByName(callScreen, "disConnectCallScreenSignalSlot()");
    if (menuScreen != nullptr) {
        for (QObject *child : menuScreen->findChildren<QObject *>()) {
            if (qstrcmp(child->metaObject()->className(), "Contacts") == 0)
                CallByName(child, "disConnectSignalSlots()");
        }
    }
}

void MainWindow::checkCalls()
{
    QHash<QByteArray, QObject *> objects;
    objects.insert("Startup", startup);
    objects.insert("HomeScreen", homeScreen);
    objects.insert("MenuView", menuView);
    objects.insert("MenuScreen", menuScreen);
    objects.insert("CallScreen", callScreen);
    objects.insert("ConfirmationDialog", confirmationDialog);
    objects.insert("ProcessingDialog", processingDialog);
    objects.insert("ComboBoxList", comboBoxList);
    objects.insert("KeypadLockScreen", keypadLockScreen);
    objects.insert("SliderNotification", sliderNotification);
    objects.insert("ToastNotification", toastNotification);
    objects.insert("AlertNotification", alertNotification);
    for (const char *name : {"DisplayControl", "RingerControl", "VolumeControl", "LocalConfig", "SAMode"})
        objects.insert(name, model(name));
    // The directory window the host owns.
    if (menuScreen != nullptr) {
        QObject *contacts = nullptr;
        for (QObject *child : menuScreen->findChildren<QObject *>())
            if (qstrcmp(child->metaObject()->className(), "Contacts") == 0)
                contacts = child;
        unresolvedEnds.checkMethod("Contacts", contacts, "connectSignalSlots()");
        unresolvedEnds.checkMethod("Contacts", contacts, "disConnectSignalSlots()");
    }
    for (const Use &use : kUses) {
        QObject *obj = objects.value(use.object);
        if (use.member[0] == '.')
            unresolvedEnds.checkProperty(use.object, obj, use.member + 1);
        else
            unresolvedEnds.checkMethod(use.object, obj, use.member);
    }
}

void MainWindow::setMenuBackdropVisible(bool visible)
{
    menuBackdrop->setVisible(visible);
}

bool MainWindow::keypadLocked() const
{
    return CallByName(homeScreen, "getIsKeypadLocked()").toBool();
}

void MainWindow::showToast(const QString &text)
{
    CallByName(toastNotification, "addNotification(QString)", {text});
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
    CallByName(homeScreen, "processBackLight()");
    CallByName(homeScreen, "processDigitkeyTonePlayFlag()");
    CallByName(keypadLockScreen, "changeVisible(bool)", {currentScreenState == ScreenHome && keypadLocked()});

    if (currentScreenState == ScreenStartUp) {
        CallByName(startup, "changeVisibility(bool)", {true});
        CallByName(homeScreen, "changeVisibility(bool)", {false});
        CallByName(menuScreen, "changeVisibility(bool)", {false});
        CallByName(menuView, "changeVisibility(bool)", {false});
        screenLayer->hide();
        setMenuBackdropVisible(false);
        if (startup != nullptr)
            startup->setFocus(Qt::OtherFocusReason);
        return;
    }

    CallByName(startup, "changeVisibility(bool)", {false});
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
        CallByName(homeScreen, "changeVisibility(bool)", {true});
        changeCurrentQwertyType(kQwertyNone);
        CallByName(menuView, "closeMenuViewForceFully()");
        CallByName(startup, "changeVisibility(bool)", {false});
        CallByName(menuScreen, "changeVisibility(bool)", {false});
        CallByName(menuView, "changeVisibility(bool)", {false});
        menuLayer->hide();
        setMenuBackdropVisible(false);
        // Focus once the screen is shown: a hidden widget would pass it on.
        if (homeScreen != nullptr)
            homeScreen->setFocus(Qt::OtherFocusReason);
        break;
    case ScreenMenuView:
        CallByName(homeScreen, "changeVisibility(bool)", {false});
        menuLayer->show();
        CallByName(menuScreen, "changeVisibility(bool)", {false});
        CallByName(menuView, "changeVisibility(bool)", {true});
        setMenuBackdropVisible(true);
        if (menuView != nullptr)
            menuView->setFocus(Qt::OtherFocusReason);
        break;
    case ScreenFeatureWindow:
        CallByName(homeScreen, "changeVisibility(bool)", {false});
        menuLayer->show();
        CallByName(menuScreen, "changeVisibility(bool)", {true});
        CallByName(menuView, "changeVisibility(bool)", {false});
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
    CallByName(menuScreen, "slotYesConfirmed()");
}

void MainWindow::slotNoClicked()
{
    if (callScreenShown)
        CallByName(callScreen, "slotNoConfirmed()");
    CallByName(menuScreen, "slotNoConfirmed()");
}

void MainWindow::slotOnFeatureClicked(int featureId)
{
    optionListFeature = kNoFeature;
    if (featureId == kVoicemail) {
        optionListFeature = kVoicemail;
        CallByName(menuScreen, "openVoiceMailFeature()");
    } else {
        CallByName(menuScreen, "openWindow(int)", {featureId});
    }
}

void MainWindow::setComboMark(const char *name, bool value)
{
    if (comboBoxList != nullptr && comboBoxList->metaObject()->indexOfProperty(name) >= 0)
        comboBoxList->setProperty(name, value);
}

void MainWindow::slotOptionClicked()
{
    const int index = comboBoxList != nullptr ? comboBoxList->property("m_selectedOptionIndex").toInt() : -1;
    if (optionListFeature == kVoicemail) {
        CallByName(menuScreen, "selectOptionVoiceMail(int)", {index});
        CallByName(comboBoxList, "visibleChanged(bool)", {false});
        optionListFeature = kNoFeature;
    } else if (CallByName(homeScreen, "getIsOptionListBlf()").toBool()) {
        if (menuScreen != nullptr)
            menuScreen->setProperty("dssSoftKeyIndex", CallByName(homeScreen, "getDssSoftKeyindex()"));
        CallByName(menuScreen, "openBlfFeature(int)", {index});
    } else {
        CallByName(menuScreen, "setSlectedOptionIndex(int)", {index});
    }
    if (menuScreen != nullptr)
        menuScreen->setProperty("voiceMailOptionOpen", false);
}

void MainWindow::slotClosePopUpList()
{
    if (optionListFeature == kVoicemail)
        optionListFeature = kNoFeature;
    else
        CallByName(menuScreen, "closeFeature(bool)", {false});
    if (menuScreen != nullptr)
        menuScreen->setProperty("voiceMailOptionOpen", false);
    CallByName(comboBoxList, "visibleChanged(bool)", {false});
    setComboMark("m_isPreviewPlaying", false);
}

void MainWindow::slotItemDoubleClicked()
{
    setComboMark("m_isDoubleClicked", true);
    setComboMark("m_isPreviewPlaying", false);
    const int index = comboBoxList != nullptr ? comboBoxList->property("m_selectedOptionIndex").toInt() : -1;
    CallByName(menuScreen, "setSlectedOptionIndex(int)", {index});
}

void MainWindow::slotComboBoxListVisibility()
{
    const bool visible = comboBoxList != nullptr && comboBoxList->isVisible();
    qDebug().noquote() << " MainWindow::slotComboBoxListVisibility-->visible " << Bool(visible);
    if (visible)
        return;
    setComboMark("m_isDoubleClicked", false);
    setComboMark("m_isPreviewPlaying", false);
    if (menuScreen != nullptr)
        menuScreen->setProperty("voiceMailOptionOpen", false);
    if (CallByName(homeScreen, "getIsOptionListBlf()").toBool()) {
        CallByName(homeScreen, "setIsOptionListBlf(bool)", {false});
        CallByName(homeScreen, "processBackLight()");
    }
}

void MainWindow::slotBlockingFeatureChanged()
{
    const int blocking = menuScreen != nullptr ? menuScreen->property("blockingFeature").toInt() : kNoFeature;
    CallByName(processingDialog, "visibilityChanged(bool,int)", {blocking != kNoFeature, blocking});
}

void MainWindow::slotMakeCallScreenVisible()
{
    const bool calls = CallByName(callScreen, "getCallCount()").toInt() != 0
                       || CallByName(callScreen, "getIsLocalEvent()").toBool();
    const bool languageBusy = CallByName(menuScreen, "getProcessingFeature()").toInt() == kPhoneSettings;
    callScreenShown = calls && !languageBusy;
    CallByName(callScreen, "changeVisibility(bool)", {callScreenShown});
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
    else
        CallByName(model("SAMode"), "resetSAPassword()");
}

void MainWindow::slotCallScreenVisibilityChanged(bool visible)
{
    DebugMsg(QStringLiteral(" MainWindow::slotCallScreenVisibilityChanged -- gCallScreen ") + Bool(visible));
    if (!visible && !CallByName(model("DisplayControl"), "reloadInactiveTimer()").toBool())
        qDebug() << " Failed to reload inactive timer ";
    if (!callScreenShown && singleButtonDialog != nullptr && singleButtonDialog->isVisible())
        singleButtonDialog->hide();
}

void MainWindow::slotIsKeypadLockedChanged(bool locked)
{
    CallByName(keypadLockScreen, "changeVisible(bool)", {currentScreenState == ScreenHome && locked});
}

void MainWindow::slotSigBackClicked()
{
    if (currentScreenState == ScreenMenuView) {
        if (uiState < kPowerOnCompleted) {
            setCurrentScreenState(ScreenStartUp);
            CallByName(menuView, "setShortcutEditMode(bool)", {false});
        } else if (!CallByName(menuView, "closeGroupView()").toBool()) {
            setCurrentScreenState(ScreenHome);
        }
    } else if (currentScreenState == ScreenFeatureWindow) {
        CallByName(menuScreen, "closeWindow(bool)", {false});
    } else {
        qDebug() << " MainWindow :: Non Menu state view try to call CloseWindow()";
    }
}

void MainWindow::startUpSettingClicked()
{
    CallByName(menuView, "setCurrentView(int)", {3});
    CallByName(menuView, "setPreviousView(int)", {3});
    CallByName(menuScreen, "openWindow(int)", {252});
}

void MainWindow::startUpVisibilityChanged(bool visible)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " MainWindow::startUpVisibilityChanged Visible " << Bool(visible);
    if (!visible)
        return;
    CallByName(callScreen, "setIsOGProcessing(bool)", {false});
    CallByName(menuScreen, "changeProcessingFeature(int)", {kNoFeature});
    previousScreenState = ScreenStartUp;
    CallByName(menuScreen, "closeWindow(bool)", {true});
    menuTitleBar->resize(kWidth, kTitleBarHeight);
    CallByName(comboBoxList, "visibleChanged(bool)", {false});
    if (currentScreenState == ScreenStartUp) {
        setMenuBackdropVisible(false);
        if (startup != nullptr)
            startup->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::slotLanguageChange()
{
    CallByName(processingDialog, "visibilityChanged(bool,int)", {true, kNoFeature});
    CallByName(homeScreen, "slotOnLanguageChanged()");
    CallByName(menuView, "slotOnLanguageChanged()");
    alphaNumQwerty->slotOnLanguageChanged();
    pureNumQwerty->slotOnLanguageChanged();
    CallByName(confirmationDialog, "slotLanguageChanged()");
    CallByName(singleButtonDialog, "slotLanguageChanged()");
    CallByName(keypadLockScreen, "slotLanguageChanged()");
    CallByName(callScreen, "slotLanguageChanged()");
    CallByName(menuScreen, "slotLanguageChanged()");
    if (callScreenShown) {
        CallByName(callScreen, "setZvalue(int)", {1});
        setViewZChanged(0);
    }
    CallByName(processingDialog, "visibilityChanged(bool,int)", {false, kNoFeature});
}

void MainWindow::slotOnPrintFlagChange()
{
    DebugCnfg *debug = qobject_cast<DebugCnfg *>(gDebugCnfgDb);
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
    CallByName(homeScreen, "sendBacklightON()");
    CallByName(homeScreen, "processBackLight()");
    if (uiState != kPowerOnCompleted)
        return;

    const bool dialKey = (text >= QLatin1String("0") && text <= QLatin1String("9")) || text == QLatin1String("*")
                         || text == QLatin1String("#");
    if (dialKey) {
        if (currentScreenState != ScreenHome)
            return;
        if (keypadLocked()) {
            const QString number = CallByName(homeScreen, "getEmergencyNumber()").toString();
            CallByName(homeScreen, "setEmergencyNumber(QString)", {number + text});
        } else {
            CallByName(callScreen, "processDigit(QString)", {text});
        }
        return;
    }

    const bool ringing = CallByName(callScreen, "getCallCount()").toInt() != 0
                         && CallByName(callScreen, "getActiveCallState()").toInt() == kRinging
                         && !CallByName(callScreen, "getIsOGProcessing()").toBool();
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
        CallByName(menuScreen, "processDssKeyFeature(unsigned char)", {index});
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
    SliderNotification *pop = qobject_cast<SliderNotification *>(sliderNotification);
    if (pop == nullptr)
        return;
    if (pop->isRingerMode) {
        pop->currentValue += step;
    } else {
        pop->isRingerMode = true;
        pop->lastValidValue = CallByName(model("RingerControl"), "ringerVol()").toInt();
        pop->currentValue = pop->lastValidValue + step;
        pop->iconImage->updateImageSource(imagePathPrefix + QStringLiteral("slider_icon_Ringer.png"), false);
    }
    pop->makeVisible();
    CallByName(model("VolumeControl"), "ringerVolChanged(quint8)", {pop->currentValue});
}

void MainWindow::volumeNotificationChanged(quint8 speechPath, quint8 value)
{
    SliderNotification *pop = qobject_cast<SliderNotification *>(sliderNotification);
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
        CallByName(model("LocalConfig"), "ringMuteFlagOnIdle()");
        CallByName(homeScreen, "closePopOverList()");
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
    const int opened = menuScreen != nullptr ? menuScreen->property("openedFeature").toInt() : kNoFeature;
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
        CallByName(menuView, "closeMenuViewForceFully()");
        setCurrentScreenState(ScreenHome);
        previousScreenState = ScreenHome;
    } else if (currentScreenState == ScreenFeatureWindow) {
        CallByName(menuView, "closeMenuViewForceFully()");
        CallByName(menuScreen, "closeFeature(bool)", {true});
        alphaNumQwerty->changeVisibility(false);
        pureNumQwerty->changeVisibility(false);
        menuTitleBar->resize(width(), menuTitleBar->height());
        CallByName(menuScreen, "ChangeBlockingFeature(int)", {kNoFeature});
        if (singleButtonDialog != nullptr)
            singleButtonDialog->hide();
        if (confirmationDialog != nullptr)
            confirmationDialog->hide();
        fidOfRedirectedContact = kNoFeature;
        typeFilterInContact = 2;
        CallByName(menuScreen, "changeVisibility(bool)", {false});
        setCurrentScreenState(ScreenHome);
        previousScreenState = ScreenHome;
    } else {
        qDebug() << " Invalid currentScreenState in expire timer " << currentScreenState;
    }
}

void MainWindow::backLightProcess()
{
    screenLockLayer->hide();
    CallByName(homeScreen, "sendBacklightON()");
    CallByName(homeScreen, "processBackLight()");
}
