/*
 * Runs the Wi-Fi settings screen: a scrollable list of five rows, three sub-windows that replace
 * the list, a drop-down of actions and shared confirmation dialogs. UI state changes are mapped to
 * `connectionStatus`, which drives the status text, the scan row and the actions offered.
 * `activeSubWindow` routes drop-down picks to their receiver, while `wifiDialogType` records which
 * dialog is open and so decides what back does. Model and state signals can arrive while a
 * sub-window or dialog is up, so the handlers check what is visible and close dialogs in a set
 * order.
 */
#include "WiFiSetting.h"

#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "ConfirmationDialog.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "FieldSwitch.h"
#include "MainWindow.h"
#include "ManuallyAddNw.h"
#include "NwParameters.h"
#include "RowElementType7.h"
#include "ScanNw.h"
#include "ScrollBar.h"
#include "TextLookup.h"
#include "UiConstants.h"
#include "UiStateInfo.h"
#include "WiFiSettings.h"
#include "WifiKit.h"

#include <QDebug>
#include <QMouseEvent>
#include <QScrollBar>

using fwin::Bool;
using fwin::Trace;

// Points to the current screen; the constructor sets it and the destructor clears it only if it
// still points to the screen being destroyed.
WiFiSetting *gWifiSetting = nullptr;

namespace {

// Vertical movement still accepted as a click. Pressed at y 100, positions 95 to 105 count as a
// click, while 94 or 106 makes it a drag.
const int kDragSlack = 5;

// Gives null for a missing dialog or a widget of another class, so callers test the result before
// use.
ConfirmationDialog *Dialog(QWidget *dialog)
{
    return qobject_cast<ConfirmationDialog *>(dialog);
}

// Runs f on a sub-window as its own class.
template <class F>
void OnSubWindow(QWidget *sub, F &&f)
{
    // The generic lambda is compiled once for each of the three classes, so every one of them must
    // offer the methods it calls. A null or foreign widget matches no branch and nothing runs.
    if (auto *scan = qobject_cast<ScanNw *>(sub))
        f(scan);
    else if (auto *manual = qobject_cast<ManuallyAddNw *>(sub))
        f(manual);
    else if (auto *parameters = qobject_cast<NwParameters *>(sub))
        f(parameters);
}

// Hides the widgets only. `closeDialog` is the function that also brings `wifiDialogType` back to
// NO_DIALOG.
void HideDialogs()
{
    if (gConfirmationDialog != nullptr)
        gConfirmationDialog->hide();
    if (gSingleButtonConfirmDialog != nullptr)
        gSingleButtonConfirmDialog->hide();
}

// Row texts of rows 3-5: header and hint.
const char *const kRowTexts[3][2] = {
    {QT_TRANSLATE_NOOP("WiFiSetting", "Scan for Networks"),
     QT_TRANSLATE_NOOP("WiFiSetting", "Scan for available Wi-Fi Networks and select it")},
    {QT_TRANSLATE_NOOP("WiFiSetting", "Manually Add Network"),
     QT_TRANSLATE_NOOP("WiFiSetting", "Configure Wi-Fi Network manually")},
    {QT_TRANSLATE_NOOP("WiFiSetting", "Network Parameters"),
     QT_TRANSLATE_NOOP("WiFiSetting", "Configure DHCP or Static IP Parameters for Wi-Fi Network")},
};

// Marked here and translated when the list is filled, so the entries follow the language in use at
// that time.
const char kConnect[] = QT_TRANSLATE_NOOP("WiFiSetting", "Connect");
const char kDisconnect[] = QT_TRANSLATE_NOOP("WiFiSetting", "Disconnect");
const char kRemove[] = QT_TRANSLATE_NOOP("WiFiSetting", "Remove");

}  // namespace

// Builds the list first and the sub-windows after it. The sub-windows are children of the screen
// itself rather than of the scrolled content, so they can stay up while the list is hidden.
WiFiSetting::WiFiSetting(QWidget *parent, bool visible) : FeatureWindowBase(parent), flickable(this)
{
    qDebug() << "WIFI setting Created";
    gWifiSetting = this;
    fwin::FitToParent(this);
    setObjectName(QStringLiteral("WiFi Setting"));
    setVisible(visible);

    wifiContentRect.setGeometry(0, 46, 480, 226);
    scrollArea.setParent(this);
    scrollArea.setGeometry(0, 46, 480, 226);
    scrollArea.setFrameShape(QFrame::NoFrame);
    scrollArea.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea.setPalette(QPalette(QColor(0x000009), QColor(Qt::transparent)));
    // QScrollArea takes ownership of the widget it is given, although this one is a member; the
    // destructor has to take it back out.
    scrollArea.setWidget(&wifiContentRect);
    flickable.activateOn(&scrollArea);

    wifiConnectivityField = new FieldSwitch(0, 0, tr("Wi-Fi Connectivity"), wifi::EnableFlag(), &wifiContentRect,
                                            true);
    // Read back from the switch, so flag and switch start in agreement; the manual row below is
    // enabled from it.
    wifiConnectivityFlag = wifiConnectivityField->getSwitchOnState();
    // Connections to objects outside the screen are collected, so the destructor can cut them one
    // by one. Without a model the screen still works, but gets no updates from it.
    if (WiFiSettings *model = gWiFiSettingsDb) {
        connections << connect(model, &WiFiSettings::sigWifiEnableFlagChanged, this,
                               &WiFiSetting::slotWifiEnableFlagChanged);
        connections << connect(model, &WiFiSettings::sigJoinTimeout, this, &WiFiSetting::slotJoinTimeout);
        connections << connect(model, &WiFiSettings::sigCurrentSSIDChanged, this, &WiFiSetting::slotSSidChanged);
    }
    if (gUiStateInfoDb != nullptr)
        connections << connect(gUiStateInfoDb, &UiStateInfo::sigStateChanged, this,
                               &WiFiSetting::slotOnStateChanged);
    connect(wifiConnectivityField, &FieldSwitch::sigSwitchToogled, this, &WiFiSetting::slotWifiSwitchToogled);

    connectionStatusField = new FieldComboIndicator(0, 50, QString(), tr("Connection Status"),
                                                    getConnectionStatusText(connectionStatus), false, true,
                                                    &wifiContentRect, -1, false);
    connect(connectionStatusField, &FieldComboIndicator::sigIsActiveFocusChanged, this,
            &WiFiSetting::slotFieldValueFocusChanged);
    connect(connectionStatusField, &FieldComboIndicator::sigClicked, this, &WiFiSetting::slotonFieldComboClicked);

    scanNwElem = new RowElementType7(&wifiContentRect, tr(kRowTexts[0][0]), tr(kRowTexts[0][1]), true);
    scanNwElem->move(0, 100);
    // Scanning is offered from status 2 upwards, the same rule that `refreshConnectionStatus`
    // applies later.
    scanNwElem->changeEnable(connectionStatus >= 2);
    connect(scanNwElem, &RowElementType7::sigClicked, this, &WiFiSetting::slotOnScanNwElemClicked);
    manuallyAddNwElem =
        new RowElementType7(&wifiContentRect, tr(kRowTexts[1][0]), tr(kRowTexts[1][1]), wifiConnectivityFlag);
    manuallyAddNwElem->move(0, 150);
    connect(manuallyAddNwElem, &RowElementType7::sigClicked, this, &WiFiSetting::slotOnManuallyAddNwElemClicked);
    nwParaElem = new RowElementType7(&wifiContentRect, tr(kRowTexts[2][0]), tr(kRowTexts[2][1]), true);
    nwParaElem->move(0, 200);
    connect(nwParaElem, &RowElementType7::sigClicked, this, &WiFiSetting::slotOnNwParaElemClicked);

    scrollBar = new ScrollBar(&scrollArea, scrollArea.verticalScrollBar(), 24.0f, 0.84f);
    // Rows start every 50 pixels with the last at 200, so the content is 250 high. The view shows
    // 226 of that, which leaves 24 pixels to scroll.
    wifiContentRect.resize(480, 250);

    optionsModel = new ComboBoxListModel(nullptr);
    fillDefaultOptions();

    scanNw = new ScanNw(this, false);
    manuallyAddNw = new ManuallyAddNw(this, false);
    nwParameters = new NwParameters(this, false);
    connect(nwParameters, &NwParameters::sigSaveClicked, this, &WiFiSetting::slotOnNwParaSaveClicked);
    // `sigMousePress` is overloaded, hence the explicit choice. Press, move and release together
    // maintain the drag state that the row click handlers query.
    connect(&flickable, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this, &WiFiSetting::slotMousePressed);
    connect(&flickable, &Flickable::sigMouseMove, this, &WiFiSetting::slotMouseMoveEvent);
    connect(&flickable, &Flickable::sigMouseRelease, this, &WiFiSetting::slotMousereleaseEvent);
}

// Outside signals and the touch handler are cut first, because their slots use the rows and
// sub-windows deleted next.
WiFiSetting::~WiFiSetting()
{
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    disconnect(&flickable, nullptr, this, nullptr);
    delete scanNw;
    delete manuallyAddNw;
    delete nwParameters;
    delete wifiConnectivityField;
    delete connectionStatusField;
    delete scanNwElem;
    delete manuallyAddNwElem;
    delete nwParaElem;
    delete scrollBar;
    delete optionsModel;
    // Takes the content out of the scroll area, which would otherwise delete a member object that
    // was never allocated on its own.
    scrollArea.takeWidget();
    if (gWifiSetting == this)
        gWifiSetting = nullptr;
}

// --- Views ---

QWidget *WiFiSetting::visibleSubWindow() const
{
    // Qt reports a widget as not visible while any ancestor is hidden, so this returns null
    // whenever the whole screen is hidden, even if a sub-window was left open.
    QWidget *const subs[] = {scanNw, manuallyAddNw, nwParameters};
    for (QWidget *w : subs)
        if (w != nullptr && w->isVisible())
            return w;
    return nullptr;
}

// Showing always starts at the list: sub-windows closed, no active sub-window and the content
// scrolled to the top. Hiding also takes down any dialog, since the dialogs are shared widgets
// outside this screen.
void WiFiSetting::changeVisibility(bool visible)
{
    Trace(QStringLiteral(" WiFiSetting::changeVisibility :  state : %1").arg(Bool(visible)));
    if (isVisible() == visible)
        return;
    setVisible(visible);
    if (visible) {
        // Showing the screen can make the content visible with it, and
        // `changeWifiContentRectVisibility(true)` would then return early without setting the
        // title or showing the scroll bar. Hiding it first makes that call do its full work.
        wifiContentRect.hide();
        activeSubWindow = -1;
        fwin::SetFocusPos(0);
        scanNw->changeVisibility(false);
        manuallyAddNw->changeVisibility(false);
        nwParameters->changeVisibility(false);
        changeWifiContentRectVisibility(true);
        scrollArea.verticalScrollBar()->setValue(0);
    } else {
        HideDialogs();
    }
}

// Keeps content and scroll bar together and sets the title only on a real change to visible.
void WiFiSetting::changeWifiContentRectVisibility(bool visible)
{
    Trace(QStringLiteral(" WiFiSetting::changeWifiContentRectVisibility state: %1").arg(Bool(visible)));
    if (wifiContentRect.isVisible() == visible)
        return;
    wifiContentRect.setVisible(visible);
    scrollBar->setVisible(visible);
    if (visible)
        fwin::SetTitle(tr("Wi-Fi Settings"));
}

void WiFiSetting::changeFocus(bool focus)
{
    Trace(QStringLiteral(" WiFiSetting::changeFocus << focus %1").arg(Bool(focus)));
    // Looks at the screen's own focus, not that of its children. With focus inside a sub-window, a
    // call with true therefore passes on to that sub-window again, and a call with false does
    // nothing.
    if (hasFocus() == focus)
        return;
    if (!focus) {
        clearFocus();
        return;
    }
    if (QWidget *sub = visibleSubWindow())
        OnSubWindow(sub, [](auto *w) { w->changeFocus(true); });
    else
        setFocus(Qt::OtherFocusReason);
}

// The sub-window is closed before focus is set, because `changeFocus` prefers a visible sub-window
// and would otherwise send the focus back into it.
void WiFiSetting::backToList(QWidget *sub)
{
    OnSubWindow(sub, [](auto *w) { w->changeVisibility(false); });
    changeWifiContentRectVisibility(true);
    changeFocus(true);
}

// An open dialog takes the back press first. Without one, the order is the drop-down, then the
// visible sub-window, then the caller; only that last case returns NOT_HANDLE_LOCALLY.
int WiFiSetting::procBackClicked()
{
    DebugMsg(QStringLiteral("wifiDialogType:%1").arg(wifiDialogType));
    switch (wifiDialogType) {
    case NO_DIALOG:
        if (activeSubWindow == 3) {
            activeSubWindow = -1;
            // Clearing the active focus is what closes the drop-down, through
            // `slotFieldValueFocusChanged`.
            connectionStatusField->setIsActiveFocus(false);
        } else if (QWidget *sub = visibleSubWindow()) {
            // The sub-window is asked first. Any answer but NOT_HANDLE_LOCALLY means it used the
            // press itself, for example for a step of its own, and it stays open.
            int answer = 0;
            OnSubWindow(sub, [&answer](auto *w) { answer = w->procBackClicked(); });
            if (answer != fwin::NOT_HANDLE_LOCALLY)
                return fwin::HANDLE_LOCALLY;
            activeSubWindow = -1;
            OnSubWindow(sub, [](auto *w) { w->changeVisibility(false); });
            changeWifiContentRectVisibility(true);
        } else {
            return fwin::NOT_HANDLE_LOCALLY;
        }
        changeFocus(true);
        return fwin::HANDLE_LOCALLY;
    // Back counts as the dialog's single button, and a visible scan view is closed along with it.
    case CONNECTING:
        if (ConfirmationDialog *d = Dialog(gSingleButtonConfirmDialog))
            d->slotSigNoClicked();
        if (scanNw->isVisible())
            backToList(scanNw);
        break;
    // Back counts as answering No to the question.
    case SCAN_CONFIRM:
        if (ConfirmationDialog *d = Dialog(gConfirmationDialog))
            d->slotSigNoClicked();
        break;
    case ADAPTER_NOTICE:
        // Back acts as the notice's "OK": notice and scan view close.
        if (ConfirmationDialog *d = Dialog(gSingleButtonConfirmDialog))
            d->slotSigNoClicked();
        // Tested again because the dialog's slot may already have led to `closeDialog`, which
        // resets the type. If it has not, the notice is closed here.
        if (wifiDialogType == ADAPTER_NOTICE)
            closeDialog();
        break;
    default:
        break;
    }
    wifiDialogType = NO_DIALOG;
    return fwin::HANDLE_LOCALLY;
}

// With no sub-window visible there is no field to fill, and the keypad value is ignored.
void WiFiSetting::setFieldValueFromQwerty()
{
    if (QWidget *sub = visibleSubWindow())
        OnSubWindow(sub, [](auto *w) { w->setQwertyFieldValue(); });
}

// Sends a drop-down pick to whichever part opened the list: 1 is the manual window, 2 the network
// parameters, 3 the connection actions. 0 (scan view) and -1 (none) have no list and are ignored.
void WiFiSetting::setComboListIndex(int index)
{
    qDebug().noquote() << " WiFiSetting::setComboListIndex : " << index;
    switch (activeSubWindow) {
    case 1:
        manuallyAddNw->setAuthMode(index);
        break;
    case 2:
        nwParameters->setNetwokIndex(index);
        break;
    case 3:
        selectedOptionIndex = index;
        performSelectedOption();
        break;
    default:
        break;
    }
}

// --- Rows ---

void WiFiSetting::slotMousePressed(QMouseEvent *event)
{
    pressPosY = event->position().toPoint().y();
}

void WiFiSetting::slotMouseMoveEvent(QMouseEvent *event)
{
    // Once the limit is passed the press stays a drag, even if the finger comes back to where it
    // started.
    const int y = event->position().toPoint().y();
    if (y < pressPosY - kDragSlack || y > pressPosY + kDragSlack)
        isMouseMoved = true;
}

void WiFiSetting::slotMousereleaseEvent(QMouseEvent *)
{
    isMouseMoved = false;
}

// Reads the drag mark and clears it, so one drag suppresses at most one click. Each row handler
// calls it before doing anything else.
bool WiFiSetting::dragged()
{
    if (!isMouseMoved)
        return false;
    isMouseMoved = false;
    return true;
}

void WiFiSetting::slotOnScanNwElemClicked()
{
    Trace(QStringLiteral(" WiFiSetting::slotOnScanNwElemClicked"));
    if (dragged())
        return;
    fwin::SetFocusPos(0);
    // The question is asked only once power-on has completed; before that, or without a main
    // window, the scan view opens straight away.
    if (gMainWindow == nullptr || !gMainWindow->getPowerOnCompleted()) {
        accessScanView();
        return;
    }
    if (ConfirmationDialog *d = Dialog(gConfirmationDialog)) {
        d->changeMessage(tr("This will unregister the phone and disconnect any call. Do you want to continue?"));
        d->show();
        d->raise();
    }
    // Makes the next back press go to this question rather than to the list.
    wifiDialogType = SCAN_CONFIRM;
}

void WiFiSetting::slotOnManuallyAddNwElemClicked()
{
    Trace(QStringLiteral(" WiFiSetting::slotOnManuallyAddNwElemClicked"));
    if (dragged())
        return;
    // Set to 1 so that a drop-down pick made in this window reaches `setAuthMode`.
    activeSubWindow = 1;
    fwin::SetFocusPos(0);
    manuallyAddNw->changeVisibility(true);
    manuallyAddNw->changeFocus(true);
    changeWifiContentRectVisibility(false);
}

void WiFiSetting::slotOnNwParaElemClicked()
{
    qDebug().noquote() << " WiFiSetting::slotOnNwParaElemClicked";
    if (dragged())
        return;
    // Set to 2 so that a drop-down pick made in this window reaches `setNetwokIndex`.
    activeSubWindow = 2;
    fwin::SetFocusPos(0);
    nwParameters->changeVisibility(true);
    nwParameters->changeFocus(true);
    changeWifiContentRectVisibility(false);
}

// Opens the scan view without asking; the question before it is the business of
// `slotOnScanNwElemClicked`.
void WiFiSetting::accessScanView()
{
    activeSubWindow = 0;
    scanNw->changeVisibility(true);
    scanNw->changeFocus(true);
    changeWifiContentRectVisibility(false);
}

void WiFiSetting::slotOnNwParaSaveClicked()
{
    qDebug().noquote() << " WiFiSetting::slotOnNwParaSaveClicked";
    // A failed submit is only announced; the screen returns to the list in either case.
    if (!nwParameters->submitViewData())
        fwin::Toast(uiMsgCantServe);
    backToList(nwParameters);
}

// --- Switch ---

void WiFiSetting::slotWifiSwitchToogled()
{
    const bool on = wifiConnectivityField->getSwitchOnState();
    if (!wifi::SubmitEnableFlag(on))
        fwin::Toast(uiMsgCantServe);
    fwin::SetFocusPos(0);
    wifiContentRect.setFocus(Qt::OtherFocusReason);
    changeWifiConnectivityFlag(on);
    // Switching off blocks scanning at once. Switching on does not enable it here, because the row
    // waits for a status of 2 or more.
    if (!on)
        scanNwElem->changeEnable(false);
}

// Changes the flag and the manual row together; the scan row is left out because it depends on the
// connection status.
void WiFiSetting::changeWifiConnectivityFlag(bool on)
{
    Trace(QStringLiteral(" WiFiSetting::changeWifiConnectivityFlag %1").arg(Bool(on)));
    wifiConnectivityFlag = on;
    manuallyAddNwElem->changeEnable(on);
}

// Follows a change made in the model. When Wi-Fi is off the status drops to 0, which also disables
// the scan row, as that needs at least 2.
void WiFiSetting::slotWifiEnableFlagChanged()
{
    wifiConnectivityField->changeSwitchOnState(wifi::EnableFlag());
    changeWifiConnectivityFlag(wifiConnectivityField->getSwitchOnState());
    if (!wifiConnectivityField->getSwitchOnState()) {
        connectionStatus = 0;
        refreshConnectionStatus();
    }
}

// --- Connection status ---

void WiFiSetting::refreshConnectionStatus()
{
    // The status text and the scan row are both derived from `connectionStatus`, so every change
    // of that value has to be followed by a call to this function.
    const QString text = getConnectionStatusText(connectionStatus);
    Trace(QStringLiteral(" WiFiSetting::refreshConnectionStatus %1").arg(text));
    connectionStatusField->changeValueText(text);
    scanNwElem->changeEnable(connectionStatus >= 2);
}

// Translates UI states into the status numbers used here: 9 to 12 become 1 to 4, 13 to 15 become 5
// to 7, and 8 stays 8. Other states leave the status alone.
void WiFiSetting::slotOnStateChanged(quint8 state)
{
    Trace(QStringLiteral(" WiFiSetting::slotOnStateChanged  uiState %1").arg(state));
    // With Wi-Fi switched off, every state counts as status 0, and neither dialogs nor messages
    // follow from it.
    if (!wifiConnectivityFlag) {
        connectionStatus = 0;
        refreshConnectionStatus();
        return;
    }
    switch (state) {
    case 8:
        connectionStatus = 8;
        refreshConnectionStatus();
        break;
    case 9:
        // The connecting dialog and the adapter notice use the same single-button dialog, so the
        // first is closed before the second may open.
        if (wifiDialogType == CONNECTING)
            closeDialog();
        connectionStatus = 1;
        refreshConnectionStatus();
        if (scanNw->isVisible())
            openAdapterNotConnectedDialog();
        else if (manuallyAddNw->isVisible())
            fwin::Toast(uiMsgWifiAdapterMissing);
        break;
    case 10:
        closeDialog();
        connectionStatus = 2;
        refreshConnectionStatus();
        break;
    case 11:
        // Only an adapter notice is closed. A connecting dialog stays, since status 3 is the very
        // text it shows.
        if (wifiDialogType == ADAPTER_NOTICE)
            closeDialog();
        connectionStatus = 3;
        refreshConnectionStatus();
        break;
    case 12:
        // Runs before the view is checked: closing an adapter notice also leaves the scan view,
        // and then no failure message appears.
        closeDialog();
        connectionStatus = 4;
        refreshConnectionStatus();
        if (scanNw->isVisible())
            fwin::Toast(tr("Can't connect with Wi-Fi Network"));
        else if (manuallyAddNw->isVisible())
            fwin::Toast(tr("Can't connect with Wi-Fi Network. Please verify configuration."));
        break;
    case 13:
    case 14:
        closeDialog();
        connectionStatus = state == 13 ? 5 : 6;
        refreshConnectionStatus();
        break;
    case 15:
        connectionStatus = 7;
        refreshConnectionStatus();
        // Has to come before `closeDialog`, which resets the type this test relies on. Reaching
        // this state during a connection attempt returns the user from the scan or manual view to
        // the list.
        if (wifiDialogType == CONNECTING) {
            QWidget *shown = scanNw->isVisible() ? static_cast<QWidget *>(scanNw)
                             : manuallyAddNw->isVisible() ? static_cast<QWidget *>(manuallyAddNw)
                                                          : nullptr;
            if (shown != nullptr)
                backToList(shown);
        }
        closeDialog();
        break;
    default:
        break;
    }
}

void WiFiSetting::slotSSidChanged(QString name)
{
    ssId = name;
}

void WiFiSetting::slotJoinTimeout()
{
    // Closed before the message is shown, so no dialog is left waiting for an attempt that has
    // ended.
    closeDialog();
    fwin::Toast(tr("Request timed out"));
}

// --- Options list ---

void WiFiSetting::slotonFieldComboClicked()
{
    Trace(QStringLiteral(" WiFiSetting::slotonFieldComboClicked"));
    if (dragged())
        return;
    // Only statuses 6 and 7 have an action to offer. Setting the active focus opens the list
    // indirectly, through `slotFieldValueFocusChanged`.
    if (connectionStatus == 6 || connectionStatus == 7)
        connectionStatusField->setIsActiveFocus(true);
}

void WiFiSetting::slotFieldValueFocusChanged()
{
    Trace(QStringLiteral(" WiFiSetting::slotFieldValueFocusChanged"));
    if (!connectionStatusField->getIsActiveFocus()) {
        fwin::CloseDropDown();
        return;
    }
    // Set before the list opens, so that the pick is routed to `performSelectedOption`.
    activeSubWindow = 3;
    fillModelValue();
    fwin::OpenDropDown(tr("Connection Status"), optionsModel, -1, QString());
}

// Status 6 gives Connect and Remove, status 7 gives Disconnect and Remove, and any other status
// gives Remove alone. The status used is kept in `optionsStatus`, because the real one may change
// while the list is open.
void WiFiSetting::fillModelValue()
{
    optionsModel->clearModel();
    if (connectionStatus == 6)
        optionsModel->addModelData(tr(kConnect), QString());
    else if (connectionStatus == 7)
        optionsModel->addModelData(tr(kDisconnect), QString());
    optionsModel->addModelData(tr(kRemove), QString());
    optionsModel->refresh();
    optionsStatus = connectionStatus;
}

// Fills the list as for status 7 and records that number, so the entries and `optionsStatus`
// agree.
void WiFiSetting::fillDefaultOptions()
{
    optionsModel->clearModel();
    optionsModel->addModelData(tr(kDisconnect), QString());
    optionsModel->addModelData(tr(kRemove), QString());
    optionsModel->refresh();
    optionsStatus = 7;
}

void WiFiSetting::performSelectedOption()
{
    // Index 0 is Connect (filled at 6) or Disconnect (at 7) and applies
    // only while that status holds; the last row is Remove.
    const bool firstIsAction = optionsStatus == 6 || optionsStatus == 7;
    // Remove follows the action if there is one, otherwise it is the first row.
    const int removeRow = firstIsAction ? 1 : 0;
    if (selectedOptionIndex == removeRow) {
        wifi::SubmitEvent(wifi::REMOVE);
    } else if (selectedOptionIndex == 0 && firstIsAction && connectionStatus == optionsStatus) {
        // Example: the list was filled at 6 and the status has since become 7. Index 0 then sends
        // nothing, as its Connect no longer applies, while index 1 still sends REMOVE.
        wifi::SubmitEvent(optionsStatus == 6 ? wifi::CONNECT : wifi::DISCONNECT);
    }
}

// --- Dialogs ---

void WiFiSetting::openConnectingDialog()
{
    // The type is set before the dialog is shown, so back and incoming states already treat it as
    // the connecting dialog.
    wifiDialogType = CONNECTING;
    if (ConfirmationDialog *d = Dialog(gSingleButtonConfirmDialog)) {
        d->changeMessage(getConnectionStatusText(3));
        // The button text is set at each opening, because the adapter notice labels the same
        // dialog "OK".
        d->changeNoButtonText(tr("Cancel"));
        d->show();
        d->raise();
    }
}

void WiFiSetting::openAdapterNotConnectedDialog()
{
    wifiDialogType = ADAPTER_NOTICE;
    if (ConfirmationDialog *d = Dialog(gSingleButtonConfirmDialog)) {
        d->changeMessage(uiMsgWifiAdapterMissing);
        d->changeNoButtonText(tr("OK"));
        d->show();
        d->raise();
    }
}

// Does nothing when no dialog is recorded, so state handlers can call it without checking first.
void WiFiSetting::closeDialog()
{
    DebugMsg(QStringLiteral("wifiDialogType:%1").arg(wifiDialogType));
    if (wifiDialogType == NO_DIALOG)
        return;
    HideDialogs();
    // The adapter notice takes the scan view down with it; the other dialogs leave it open. The
    // type is read here, so it may be reset only afterwards.
    if (scanNw->isVisible() && wifiDialogType == ADAPTER_NOTICE)
        backToList(scanNw);
    wifiDialogType = NO_DIALOG;
}

// Only sends the request. Neither the dialog nor the status changes here; a refused request just
// shows a message.
void WiFiSetting::sendReqCancel()
{
    DebugMsg(QStringLiteral("sendReqCancel to main application."));
    if (!wifi::SubmitEvent(wifi::CANCEL))
        fwin::Toast(uiMsgCantServe);
}

// --- Language ---

void WiFiSetting::slotOnLanguageChanged()
{
    wifiConnectivityField->changeFieldText(tr("Wi-Fi Connectivity"));
    connectionStatusField->changeFieldText(tr("Connection Status"));
    // The value text is translated as well, so it is built again from the current status.
    connectionStatusField->changeValueText(getConnectionStatusText(connectionStatus));
    RowElementType7 *const rows[] = {scanNwElem, manuallyAddNwElem, nwParaElem};
    for (int i = 0; i < 3; ++i) {
        rows[i]->changeHeaderText(tr(kRowTexts[i][0]));
        rows[i]->changeHintText(tr(kRowTexts[i][1]));
    }
    // List entries hold text that is already translated, so they are filled again; opening the
    // list later refills them for the status at that time.
    fillDefaultOptions();
    scanNw->slotLanguageChanged();
    manuallyAddNw->slotLanguageChanged();
    nwParameters->slotLanguageChanged();
    // Set only while the list is showing, so the title is not overwritten when a sub-window is
    // open.
    if (wifiContentRect.isVisible())
        fwin::SetTitle(tr("Wi-Fi Settings"));
}
