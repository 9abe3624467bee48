/*
 * Shows the Wi-Fi scan list and, over the same area, a password box for the network picked from
 * it. A scan clears the shared list model, submits an event and waits for sigScanResultReceived;
 * scanState and awaitingFirstResult decide how results and later rows change the view. A tap or a
 * long hold picks a row. Networks with auth mode 0 are joined at once, while the others ask for a
 * key first. joinNetwork checks the key before it submits the request.
 */
#include "ScanNw.h"

#include "Button.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "EditBox.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "QwertyAlphaNumeric.h"
#include "ScanNwDelegate.h"
#include "ScanNwList.h"
#include "ScrollBar.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "WiFiSetting.h"
#include "WiFiSettings.h"
#include "WifiKit.h"

#include <QDebug>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

using fwin::Bool;
using fwin::Trace;

namespace {

const int kRowHeight = 50;
// The 226 pixels under the title bar hold four whole rows of 50, which is where the limits of four
// rows below come from.
const int kListHeight = 226;
// Roles under which the list model delivers the fields of a row; they must agree with the numbers
// the model uses.
const int kRoleSsid = 33;
const int kRoleAuthMode = 34;
const int kRoleCurrent = 36;
const int kFeatureId = 196;

// Indexed by the refusal code of wifi::CheckKey, so the order must follow that enum. The macro
// only marks the texts for extraction; tr() translates them when the alert is raised.
const char *const kKeyAlerts[] = {
    QT_TRANSLATE_NOOP("ScanNw", "Password must be 10 or 26 Hex (0-9, A-F) digits, or 5 or 13 characters"),
    QT_TRANSLATE_NOOP("ScanNw", "Password must be 10 or 26 Hex (0-9,A-F) digits, or 5 or 13 characters"),
    QT_TRANSLATE_NOOP("ScanNw", "Password must be 64 Hex (0-9, A-F) digits, or 8 to 63 characters long"),
};

}  // namespace

ScanNw::ScanNw(QWidget *parent, bool visible)
    : QWidget(parent), listPage(this), listArea(&listPage), passwordWindow(this), flickable(this)
{
    pressHoldTimer.setParent(this);
    resultDelayTimer.setParent(this);
    qDebug() << "Scan Nw Created";
    resultDelayTimer.setSingleShot(true);
    awaitingFirstResult = false;
    connect(&resultDelayTimer, &QTimer::timeout, this, &ScanNw::slotScanResultReceived);

    fwin::FitToParent(this);
    setVisible(visible);
    listPage.setGeometry(0, 0, 480, 272);

    rescanButton = new Button(&listPage, 390, 0, 90, 46, tr("Rescan"), QStringLiteral("#FFFFFF"));
    rescanButton->changeEnable(scanState != SEARCHING);
    connections << connect(rescanButton, &Button::sigRectClicked, this, &ScanNw::slotButtonElemClicked);

    listArea.setGeometry(0, 46, 480, kListHeight);
    statusLabel = new TextLabel(240, 113, 14, tr("Searching for available Wi-Fi Networks..."), &listArea,
                                QStringLiteral("#FFFFFF"), QStringLiteral("DejaVuSansCondensed"), TEXT_CENTER, 0,
                                false, 480, 0, true, 1, false, Qt::ElideRight, Qt::AlignJustify);

    listView = new QListView(&listArea);
    if (QAbstractItemModel *model = gScaNwListDb) {
        listView->setModel(model);
        listRowCount = model->rowCount();
        connections << connect(model, &QAbstractItemModel::rowsInserted, this, &ScanNw::slotRowsChanged);
    }
    flickable.activateOn(listView);
    // A view does not own its delegate; the parent given here gets it deleted together with the
    // list.
    listView->setItemDelegate(new ScanNwDelegate(listView));
    listView->setFrameShape(QFrame::NoFrame);
    // Scrolling per pixel makes the scroll bar value a pixel offset, which the row arithmetic in
    // slotMousePressed and slotOnMouseMove relies on.
    listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listView->viewport()->setAutoFillBackground(false);
    listView->setAutoFillBackground(false);
    listView->setStyleSheet(QStringLiteral("background: transparent;"));
    listView->setFocusPolicy(Qt::NoFocus);
    listView->setGeometry(0, 0, 480, listRowCount < 5 ? listRowCount * kRowHeight : kListHeight);
    // The minimum of 226 keeps the ratio at 1 or below and avoids a division by zero for an empty
    // list. Ten rows give 500, a scroll range of 274 and a ratio of 0.452.
    const int content = qMax(listRowCount * kRowHeight, kListHeight);
    scrollBar = new ScrollBar(listView, listView->verticalScrollBar(), float(content - kListHeight),
                              float(kListHeight) / float(content));
    scrollBar->setVisible(listRowCount > 4);
    statusLabel->setVisible(listRowCount == 0);

    passwordWindow.setGeometry(0, 46, 480, kListHeight);
    passwordWindow.hide();
    listView->setVisible(!passwordWindow.isVisible());
    pressHoldTimer.setSingleShot(true);
    // A press held on one row for 800 ms picks it without waiting for the release.
    pressHoldTimer.setInterval(800);

    passwordField = new FieldValue(0, 0, tr("Password"), 4, 64, &passwordWindow, 0, QString(), false, false,
                                   QString(), QString(), false);
    connections << connect(passwordField, &FieldValue::sigOpenQwerty, this, &ScanNw::slotPwdFieldOpenQwerty);
    connections << connect(passwordField, &FieldValue::sigValueFocusChanged, this,
                           &ScanNw::slotOnValueFocusChanged);
    if (WiFiSettings *model = gWiFiSettingsDb) {
        connections << connect(model, &WiFiSettings::sigScanTimeout, this, &ScanNw::slotOnScanTimeOut);
        connections << connect(model, &WiFiSettings::sigScanResultReceived, this, &ScanNw::slotScanResultReceived);
    }
    connections << connect(listView, &QListView::clicked, this, &ScanNw::slotOnListitemClicked);
    connections << connect(&pressHoldTimer, &QTimer::timeout, this, &ScanNw::slotOnListItemPressAndHold);
    connections << connect(&flickable, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this,
                           &ScanNw::slotMousePressed);
    connections << connect(&flickable, &Flickable::sigMouseMove, this, &ScanNw::slotOnMouseMove);
}

ScanNw::~ScanNw()
{
    pressHoldTimer.stop();
    // Dropped before the children are deleted, so that a focus change or click sent on the way out
    // finds no slot.
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    delete rescanButton;
    delete statusLabel;
    delete listView;
    delete passwordField;
}

// --- States ---

void ScanNw::setScanState(int state)
{
    scanState = state;
    // The button is disabled during a search, and slotButtonElemClicked checks the state as well,
    // so it cannot start a second scan over a running one.
    rescanButton->changeEnable(state != SEARCHING);
    updateStatusText();
}

void ScanNw::updateStatusText()
{
    switch (scanState) {
    case SEARCHING: statusLabel->changeText(tr("Searching for available Wi-Fi Networks...")); break;
    case NONE_FOUND: statusLabel->changeText(tr("No Wi-Fi Network found")); break;
    case TIMED_OUT: statusLabel->changeText(tr("Request timed out")); break;
    // RESULTS needs no text, because updateListGeometry hides the label as soon as there are rows.
    default: break;
    }
}

QString ScanNw::statusText() const
{
    return statusLabel->getText();
}

void ScanNw::changeVisibility(bool state)
{
    Trace(QStringLiteral(" ScanNw::changeVisibility : state %1").arg(Bool(state)));
    if (state == isVisible())
        return;
    setVisible(state);
    if (state) {
        fwin::SetTitleWidth(390);
        fwin::SetTitle(tr("Scan for Networks"));
        // Has to come before the list is hidden below, since closing a password box left open from
        // last time shows the list again.
        changePassWindowVisibility(false);
        setScanState(SEARCHING);
        statusLabel->show();
        listView->hide();
        startScan();
    } else {
        fwin::SetTitleWidth(480);
        setScanState(SEARCHING);
        scrollBar->hide();
        // With no rows counted, changeFocus does not hand the focus to the list until new results
        // are in.
        listRowCount = 0;
    }
}

void ScanNw::startScan()
{
    if (gScaNwListDb != nullptr && gScaNwListDb->rowCount() > 0)
        listView->scrollToTop();
    wifi::ClearScanList();
    // Set before the event goes out, so that a result arriving during the call still counts as the
    // first one and slotRowsChanged leaves its rows alone.
    awaitingFirstResult = true;
    if (!wifi::SubmitEvent(wifi::SCAN))
        fwin::Toast(uiMsgCantServe);
}

void ScanNw::slotButtonElemClicked()
{
    // One button serves both pages: with the password box up it joins, otherwise it rescans.
    if (passwordWindow.isVisible()) {
        fwin::SetFocusPos(0);
        passwordField->setValueFocus(false);
        passwordWindow.setFocus(Qt::OtherFocusReason);
        // The field keeps its actual text apart from the displayed one; the key must be taken from
        // the actual text.
        passwordText = passwordField->getActualValueText();
        joinNetwork();
        return;
    }
    if (scanState == SEARCHING)
        return;
    setScanState(SEARCHING);
    statusLabel->show();
    scrollBar->hide();
    listView->hide();
    startScan();
}

void ScanNw::slotScanResultReceived()
{
    Trace(QStringLiteral("ScanNw::slotScanResultReceived -----Flag-- %1").arg(Bool(awaitingFirstResult)));
    if (listView->model() == nullptr)
        return;
    // The first result signal only starts a 20 ms timer, whose timeout runs this slot again with
    // the flag cleared. Rows inserted in between are ignored by slotRowsChanged and appear
    // together in the rebuilt view.
    if (awaitingFirstResult) {
        awaitingFirstResult = false;
        resultDelayTimer.start(20);
        return;
    }
    QAbstractItemModel *model = gScaNwListDb;
    if (model != nullptr && model->rowCount() > 0) {
        // A view ignores being given the model it already has, so the model is detached first.
        // Setting it again resets the selection, current row and layout.
        listView->setModel(nullptr);
        listView->setModel(model);
        updateListGeometry();
        listView->scrollToTop();
        setScanState(RESULTS);
        // If the user is typing a key the list stays hidden; changePassWindowVisibility(false)
        // brings it back.
        listView->setVisible(!passwordWindow.isVisible());
    } else {
        setScanState(NONE_FOUND);
    }
    DebugMsg(QStringLiteral("scan result received:%1").arg(scanState));
}

// Keeps the list's size in step with rows inserted after the first result. Nothing is done while
// the page is hidden or that result is pending, because the next scan or slotScanResultReceived
// rebuilds the view anyway.
void ScanNw::slotRowsChanged()
{
    // Rows of a later result message once the first one is shown.
    if (!isVisible() || awaitingFirstResult || resultDelayTimer.isActive())
        return;
    // Rows that follow an empty first result turn the "none found" page into a list.
    if (scanState == NONE_FOUND) {
        setScanState(RESULTS);
        listView->setVisible(!passwordWindow.isVisible());
    }
    if (scanState == RESULTS)
        updateListGeometry();
}

void ScanNw::slotOnScanTimeOut()
{
    // awaitingFirstResult is left set, so a result that comes after the timeout is still shown.
    setScanState(TIMED_OUT);
}

void ScanNw::updateListGeometry()
{
    listRowCount = gScaNwListDb != nullptr ? gScaNwListDb->rowCount() : 0;
    statusLabel->setVisible(listRowCount == 0);
    // Four rows take 200 of the 226 pixels, so the view shrinks to its rows and needs no scroll
    // bar; a fifth makes 250.
    if (listRowCount <= 4) {
        scrollBar->hide();
        listView->resize(480, listRowCount * kRowHeight);
        return;
    }
    // Six rows make 300 pixels of content: a visible ratio of about 0.753 and a scroll range of
    // 74.
    const int content = listRowCount * kRowHeight;
    scrollBar->setScrollBar(listView->verticalScrollBar(), float(kListHeight) / float(content),
                            float(content - kListHeight));
    scrollBar->show();
    listView->resize(480, kListHeight);
}

// --- Touch on the list ---

void ScanNw::slotMousePressed(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A touch below the last row gives an invalid index, which pickRow ignores.
    pressedIndex = listView->indexAt(pos);
    pressHoldTimer.start();
    rowPressed = true;
    // Holds the list still while the finger stays on the pressed row; slotOnMouseMove releases it
    // when the finger leaves.
    flickable.scrollLock = true;
    // Stored in content coordinates: a touch at y 30 with the list scrolled by 120 gives 150, the
    // top of the fourth row.
    pressContentY = pos.y() + listView->verticalScrollBar()->value();
}

void ScanNw::slotOnMouseMove(QMouseEvent *event)
{
    if (!rowPressed)
        return;
    const QPoint pos = event->position().toPoint();
    // The integer division snaps to the top of the row: 130 / 50 * 50 is 100, so the row covers
    // 100 to 149. The current scroll offset is added to the finger position before the comparison.
    const QRect row(0, (pressContentY / kRowHeight) * kRowHeight, 480, kRowHeight);
    if (row.contains(pos.x(), pos.y() + listView->verticalScrollBar()->value()))
        return;
    if (pressHoldTimer.isActive()) {
        pressHoldTimer.stop();
        pressedIndex = QModelIndex();
    }
    // Leaving the row cancels both ways of picking: the hold timer is already stopped, and the
    // click slot ignores a release without rowPressed.
    rowPressed = false;
    flickable.scrollLock = false;
}

void ScanNw::slotOnListItemPressAndHold()
{
    qDebug().noquote() << " ScanNw::slotOnListItemPressAndHold ";
    if (!rowPressed)
        return;
    // The release that follows a hold is no second pick.
    rowPressed = false;
    const QModelIndex index = pressedIndex;
    pressedIndex = QModelIndex();
    pickRow(index);
}

void ScanNw::slotOnListitemClicked(QModelIndex)
{
    qDebug().noquote() << " ScanNw::slotOnListitemClicked ";
    // Keeps a short tap from being followed by the hold as a second pick.
    pressHoldTimer.stop();
    if (!rowPressed)
        return;
    rowPressed = false;
    // The row that was pressed; one the model dropped meanwhile is gone.
    pickRow(pressedIndex);
}

void ScanNw::pickRow(const QModelIndex &index)
{
    // Touches outside the rows and the network marked as current are ignored, so the current one
    // is not joined again.
    if (!index.isValid() || index.data(kRoleCurrent).toInt() == 1)
        return;
    const QString name = index.data(kRoleSsid).toString();
    if (name.isEmpty())
        return;
    procItemClicked(name, uchar(index.data(kRoleAuthMode).toInt() & 0xff));
}

void ScanNw::procItemClicked(QString ssid, uchar authMode)
{
    qDebug().noquote() << " ScanNw::procItemClicked";
    // Set before the password box opens, because that uses the name as its title.
    selectedSsId = ssid;
    setAuthMode(authMode);
    // Clears the key of an earlier pick, so a network with auth mode 0 is checked and submitted
    // with an empty one.
    passwordText.clear();
    if (selectedAuthMode != 0)
        changePassWindowVisibility(true);
    else
        joinNetwork();
    flickable.scrollLock = false;
}

void ScanNw::setAuthMode(uchar code)
{
    selectedAuthMode = code;
    // Mode 1 allows 26 characters, the longest key named in the first two alerts; other modes
    // allow 64, the longest in the third.
    passwordField->valueBox()->setMaxLen(code == 1 ? 26 : 64);
}

void ScanNw::changePassWindowVisibility(bool state)
{
    Trace(QStringLiteral(" ScanNw::changePassWindowVisibility : state %1").arg(Bool(state)));
    // isVisible() is false for a box inside a hidden page, so the page must be shown before a box
    // left open can be closed here.
    if (state == passwordWindow.isVisible())
        return;
    passwordWindow.setVisible(state);
    rescanButton->changeButtonText(state ? tr("Join") : tr("Rescan"));
    listView->setVisible(!state);
    // Closing leaves the title alone; the callers set the one that fits their next page.
    if (!state)
        return;
    fwin::SetTitle(selectedSsId);
    // Both the displayed and the actual text are cleared, otherwise the key of the previous
    // network would still be submitted.
    passwordField->changevalueText(QString());
    passwordField->changeActualvalueText(QString());
    passwordField->setValueFocus(true);
}

// --- Password ---

void ScanNw::slotPwdFieldOpenQwerty()
{
    // Opens the alphanumeric keyboard in password mode, loaded with the field's actual text, its
    // length limit and its cursor.
    QwertyAlphaNumeric *keyboard = gAlphaNumQwertyComp;
    if (keyboard == nullptr)
        return;
    keyboard->setFieldTitle(passwordField->getFieldText());
    keyboard->setFieldLength(passwordField->getMaxLen());
    keyboard->setFieldValueText(passwordField->getActualValueText());
    keyboard->setFeatureId(kFeatureId);
    keyboard->setPwdMode(true);
    keyboard->setEditMode(passwordField->getEditmode());
    // Type 1 is also what changeFocus tests to send the focus to this keyboard.
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(1);
    keyboard->setInputFieldCurPos(passwordField->getCurPos());
    keyboard->setFocus(Qt::OtherFocusReason);
}

void ScanNw::setQwertyFieldValue()
{
    if (gAlphaNumQwertyComp == nullptr)
        return;
    // Only the field changes here; passwordText follows when Join is pressed.
    passwordField->setAlphaNumPwd(gAlphaNumQwertyComp->getFieldValueText());
    passwordField->setCurPos(gAlphaNumQwertyComp->getInputFieldCurPos());
}

void ScanNw::slotOnValueFocusChanged(bool focus)
{
    // Position 1 stands for the password field, and changeFocus uses it to return there.
    if (focus)
        fwin::SetFocusPos(1);
}

void ScanNw::joinNetwork()
{
    fwin::SetFocusPos(0);
    if (passwordWindow.isVisible()) {
        passwordField->setValueFocus(false);
        passwordWindow.setFocus(Qt::OtherFocusReason);
    }
    // Runs for networks without a key as well, with an empty text. A refusal code picks the alert,
    // and the box stays open with the typed key for correction.
    const wifi::KeyRefusal_e refusal = wifi::CheckKey(selectedAuthMode, passwordText);
    if (refusal != wifi::KEY_ACCEPTED) {
        fwin::Alert(tr(kKeyAlerts[refusal]));
        passwordField->setValueFocus(true);
        return;
    }
    listView->setFocus(Qt::OtherFocusReason);
    // selectedSsId changes with each pick, ssId only when the key was accepted and a join is
    // attempted.
    ssId = selectedSsId;
    // The dialog opens before the request is sent; if the request is refused, it is hidden and its
    // type reset so that no connection appears to be in progress.
    if (gWifiSetting != nullptr)
        gWifiSetting->openConnectingDialog();
    if (!wifi::SubmitNetwork(wifi::JOIN, selectedSsId, selectedAuthMode, passwordText)) {
        fwin::Toast(uiMsgCantServe);
        if (gSingleButtonConfirmDialog != nullptr)
            gSingleButtonConfirmDialog->hide();
        if (gWifiSetting != nullptr)
            gWifiSetting->wifiDialogType = WiFiSetting::NO_DIALOG;
        // Leaves an open password box as it is, so Join can be pressed again.
        return;
    }
    fwin::SetTitle(tr("Scan for Networks"));
    if (passwordWindow.isVisible()) {
        listView->show();
        listView->setFocus(Qt::OtherFocusReason);
        changePassWindowVisibility(false);
    }
    wifi::DropCurrentMark();
}

// --- Host calls ---

int ScanNw::procBackClicked()
{
    // Back on the list page cancels the pending request and lets the caller close the page. On the
    // password box it only returns to the list, without a new scan.
    if (!passwordWindow.isVisible()) {
        if (gWifiSetting != nullptr)
            gWifiSetting->sendReqCancel();
        return fwin::NOT_HANDLE_LOCALLY;
    }
    listView->setFocus(Qt::OtherFocusReason);
    changePassWindowVisibility(false);
    fwin::SetTitle(tr("Scan for Networks"));
    return fwin::HANDLE_LOCALLY;
}

void ScanNw::changeFocus(bool flag)
{
    Trace(QStringLiteral(" ScanNw::changeFocus : focus %1").arg(Bool(flag)));
    if (flag == hasFocus())
        return;
    if (!flag) {
        clearFocus();
        return;
    }
    // The order sets the priority: an open keyboard, the password field if it had the focus
    // position, the password box, then a list with rows. An empty list leaves the focus where it
    // is.
    if (gMainWindow != nullptr && gMainWindow->getCurrentQwertytype() == 1 && gAlphaNumQwertyComp != nullptr)
        gAlphaNumQwertyComp->setFocus(Qt::OtherFocusReason);
    else if (passwordWindow.isVisible() && fwin::FocusPos() == 1)
        passwordField->valueBox()->setFocus(Qt::OtherFocusReason);
    else if (passwordWindow.isVisible())
        passwordWindow.setFocus(Qt::OtherFocusReason);
    else if (listRowCount >= 1)
        listView->setFocus(Qt::OtherFocusReason);
}

void ScanNw::slotLanguageChanged()
{
    Trace(QStringLiteral(" ScanNw::slotLanguageChanged"));
    rescanButton->changeButtonText(passwordWindow.isVisible() ? tr("Join") : tr("Rescan"));
    switch (scanState) {
    case NONE_FOUND: statusLabel->changeText(tr("No Wi-Fi Network found")); break;
    case TIMED_OUT: statusLabel->changeText(tr("Request timed out")); break;
    // Also covers RESULTS, where the label is hidden; the next setScanState(SEARCHING) would write
    // the same text.
    default: statusLabel->changeText(tr("Searching for available Wi-Fi Networks...")); break;
    }
    passwordField->changeFieldText(tr("Password"));
    // The title bar is shared with other windows, so it is changed only while this page is up; a
    // network name is shown untranslated.
    if (isVisible())
        fwin::SetTitle(passwordWindow.isVisible() ? selectedSsId : tr("Scan for Networks"));
}
