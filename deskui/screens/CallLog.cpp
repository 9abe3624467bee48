/*
 * Shows missed, received and dialed calls in one list under three tabs, and lets the user redial,
 * edit or delete an entry. setCurrentTab swaps the model under a single QListView, and a press
 * sets the view's current index, through which rowData reads the picked entry. A short tap emits
 * sigCallClicked, while a longer hold opens an option list whose choice arrives in
 * setCallLogOptionIndex. processCallClicked sends the call, taking number and code from the edit
 * pane when that is open. Current tab, current index and the pane's hidden state therefore have to
 * stay in step.
 */
#include "CallLog.h"

#include "BaseConfig.h"
#include "Button.h"
#include "CallHandler.h"
#include "CallLogs.h"
#include "CallScreenBase.h"
#include "Clock.h"
#include "ComboBoxList.h"
#include "ConfirmationDialog.h"
#include "Contact.h"
#include "EditBox.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "IconButtonPlainBg.h"
#include "MainWindow.h"
#include "Phone.h"
#include "Rectangle.h"
#include "ScrollBar.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Used both to size the list and to find the pressed row, so it has to equal the height at which
// the delegate's rows are laid out.
const int kRowHeight = 50;
const int kListWidth = 410;
const int kAreaHeight = 226;

void Trace(const QString &line)
{
    fwin::Trace(QStringLiteral("CallLog::") + line);
}

}  // namespace

bool isToday(QString day, QString month, QString year)
{
    // Without a clock nothing counts as today. The parts are compared as integers, so "05" matches
    // 5.
    if (gTimeDb == nullptr)
        return false;
    return gTimeDb->GetSystemDay() == day.toInt() && gTimeDb->GetSystemMonth() == month.toInt()
           && gTimeDb->GetSystemYear() == year.toInt();
}

// --- Construction ---

CallLog::CallLog(QWidget *parent, bool visible)
    : FeatureWindowBase(parent), listContainer(this), listArea(&listContainer), editWindow(this), flickable(&listArea),
      pressAndHoldTimer(this)
{
    setObjectName(QStringLiteral("CallLog Screen"));
    if (parent != nullptr)
        setGeometry(parent->x(), parent->y(), parent->width(), parent->height());
    else
        setGeometry(0, 0, 480, 272);
    setVisible(visible);

    // The list area and the edit window fill the same space below the 46 pixel title (46 + 226 =
    // 272), and editWindowVisibility shows one or the other.
    listContainer.setGeometry(0, 0, 480, 272);
    listArea.setGeometry(0, 46, 480, kAreaHeight);
    editWindow.setGeometry(0, 46, 480, kAreaHeight);
    editWindow.setVisible(false);

    // A child of the window rather than of listContainer, so it stays visible when the list is
    // hidden and can serve as the edit pane's Call button.
    commonButton = new Button(this, 390, 0, 90, 46, tr("Delete All"), QStringLiteral("#FFFFFF"));
    connect(commonButton, &Button::sigRectClicked, this, &CallLog::slotCommonButtonClicked);
    flickable.setMaxFlickSpeed(4000);

    // These three tables share the tab numbering 0 missed, 1 received, 2 dialed; a new order has
    // to be applied to all of them.
    const char *pictures[3][2] = {{"CallLog_MissedCall_Normal.png", "CallLog_MissedCall_Press.png"},
                                  {"CallLog_ReceivedCall_Normal.png", "CallLog_ReceivedCall_Press.png"},
                                  {"CallLog_DialedCall_Normal.png", "CallLog_DialedCall_Press.png"}};
    IconButtonPlainBg **tabs[3] = {&missedCallButton, &receivedCallButton, &dialedCallButton};
    void (CallLog::*clicks[3])() = {&CallLog::slotMissedCallButtonClicked, &CallLog::slotReceivedCallButtonClicked,
                                   &CallLog::slotDialedCallButtonClicked};
    for (int t = 0; t < 3; ++t) {
        // Tabs are 74 high with a gap of 2, so three of them end at 2 * 76 + 74 = 226, the full
        // area height.
        const int y = 76 * t;
        *tabs[t] = new IconButtonPlainBg(&listArea, fwin::Picture(pictures[t][0]), fwin::Picture(pictures[t][1]),
                                         false, currentTab == t, 0, y, 60, 44, QStringLiteral("#304354"));
        (*tabs[t])->resizeGeometry(0, y, 68, 74);
        connect(*tabs[t], &Rectangle::sigRectClicked, this, clicks[t]);
    }
    tabSeparator = new Rectangle(missedCallButton->width(), 0, 2, kAreaHeight, QStringLiteral("#4d5c69"), &listArea,
                                 0, 0, QStringLiteral("#FFFFFF"), 1);
    emptyListLabel = new TextLabel((listArea.width() - 1 + 71) / 2, listArea.height() / 2, 16, QString(), &listArea,
                                   QStringLiteral("#FFFFFF"), uiFontFamily, TEXT_CENTER, 0, false, 226, 0, true, 1,
                                   false, Qt::ElideRight, Qt::AlignJustify);

    listView = new QListView(&listArea);
    listView->move(70, 0);
    delegate = new CallLogDelegate();
    // A view does not take ownership of its delegate, so the parent is what gets it deleted.
    delegate->setParent(listView);
    listView->setItemDelegate(delegate);
    flickable.activateOn(listView);
    listView->setFrameShape(QFrame::NoFrame);
    // The touch code adds the scroll bar's value to a y position, which works only while that
    // value counts pixels and not rows.
    listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    listView->viewport()->setAutoFillBackground(false);
    listView->setStyleSheet(QStringLiteral("background: transparent;"));
    // Keyboard focus stays with the window or the edit fields and does not move to the list on a
    // touch.
    listView->setFocusPolicy(Qt::NoFocus);
    connect(&flickable, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this, &CallLog::slotMousePressed);
    connect(&flickable, &Flickable::sigMouseMove, this, &CallLog::slotMouseMove);
    connect(&flickable, &Flickable::sigMouseRelease, this, &CallLog::slotMouseReleased);
    scrollBar = new ScrollBar(&listArea, listView->verticalScrollBar(), kAreaHeight, 0.5f);
    scrollBar->setVisible(false);

    editTacValue = new FieldValue(0, 0, tr("Trunk Access Code"), 1, 6, &editWindow, 0, QString(), false, false,
                                  QString(), tr("To use another trunk"), false);
    connect(editTacValue, &FieldValue::sigValueFocusChanged, this, &CallLog::slotEditTacValueFocusChanged);
    connect(editTacValue, &FieldValue::sigOpenQwerty, this, &CallLog::slotEditTacOpenQwerty);
    editNumValue = new FieldValue(0, 50, tr("Number"), 1, 16, &editWindow, 0, QString(), false, false, QString(),
                                  QString(), false);
    connect(editNumValue, &FieldValue::sigValueFocusChanged, this, &CallLog::slotEditNumValueFocusChanged);
    connect(editNumValue, &FieldValue::sigOpenQwerty, this, &CallLog::slotEditNumOpenQwerty);

    pressAndHoldTimer.setObjectName(QStringLiteral("pressAndHoldTimer"));
    pressAndHoldTimer.setSingleShot(true);
    pressAndHoldTimer.setInterval(800);
    connect(&pressAndHoldTimer, &QTimer::timeout, this, &CallLog::slotPressAndHoldTrigger);
    // All three models report to one slot, which lays out whatever the view currently shows, so a
    // change in a background tab does no more than repeat the layout.
    for (int t = 0; t < 3; ++t)
        if (CallLogBase *log = tabModel(t))
            modelConnections << connect(log, &CallLogBase::sigListCountChanged, this, &CallLog::slotUpdateList);
    emptyListLabel->setVisible(false);
    commonButton->setVisible(false);
}

CallLog::~CallLog()
{
    // The models live outside this window. Cutting the connections first keeps a late count change
    // from reaching a window that is being torn down.
    for (const QMetaObject::Connection &c : modelConnections)
        disconnect(c);
    pressAndHoldTimer.stop();
}

IconButtonPlainBg *CallLog::tab(int t) const
{
    switch (t) {
    case 0: return missedCallButton;
    case 1: return receivedCallButton;
    case 2: return dialedCallButton;
    default: return nullptr;
    }
}

// --- The current tab's model ---

CallLogBase *CallLog::tabModel(int t) const
{
    // The globals are read afresh on every call and may be null, so callers check the result.
    switch (t) {
    case 0: return gMissedCallLogDb;
    case 1: return gReceivedCallLogDb;
    case 2: return gDialedCallLogDb;
    default: return nullptr;
    }
}

QAbstractItemModel *CallLog::currentModel() const
{
    return qobject_cast<QAbstractItemModel *>(tabModel(currentTab));
}

int CallLog::rows() const
{
    // Counts the model attached to the view, which is none while no tab is open, so the result is
    // then 0.
    return listView->model() != nullptr ? listView->model()->rowCount() : 0;
}

int CallLog::currentRow() const
{
    QAbstractItemModel *m = currentModel();
    const QModelIndex i = listView->currentIndex();
    // An index counts only if the view shows the current tab's model, the index belongs to that
    // model and its row still exists. A deletion can leave an old index behind.
    if (m == nullptr || listView->model() != m || !i.isValid() || i.model() != m || i.row() >= m->rowCount())
        return -1;
    return i.row();
}

QVariant CallLog::rowData(int role) const
{
    const int row = currentRow();
    // With no current row the empty QVariant turns into an empty string or 0, so callers can
    // convert it without a check.
    return row < 0 ? QVariant() : currentModel()->index(row, 0).data(role);
}

void CallLog::repaintList()
{
    // A scroll area paints its content on the viewport, so updating the view itself would not
    // redraw the rows.
    listView->viewport()->update();
}

// --- Tabs and list ---

void CallLog::setTabTitle(int t)
{
    Trace(QStringLiteral("setTabTitle %1").arg(t));
    switch (t) {
    case 0: fwin::SetTitle(tr("Call Logs - Missed")); break;
    case 1: fwin::SetTitle(tr("Call Logs - Received")); break;
    case 2: fwin::SetTitle(tr("Call Logs - Dialed")); break;
    default: break;
    }
}

void CallLog::setCurrentTab(int t)
{
    Trace(QStringLiteral("setCurrentTab << tab %1 currentTab %2").arg(t).arg(currentTab));
    // Choosing the open tab again does nothing. changeVisibility resets the tab to -1 on hiding,
    // which is why the next opening loads the list anew.
    if (t == currentTab)
        return;
    currentTab = t;
    // The list is hidden and scrolled to the top before the swap, so the old offset is not applied
    // to the new tab's rows.
    listView->setVisible(false);
    listView->verticalScrollBar()->setValue(0);
    void (Contact::*const presence[3])() = {&Contact::isUpdateMissedPresence, &Contact::isUpdateReceivedPresence,
                                             &Contact::isUpdateDialedPresence};
    const QString empty[3] = {tr("No missed calls"), tr("No received calls"), tr("No dialed calls")};
    if (t >= 0 && t <= 2) {
        tab(t)->setTabSelected(true);
        if (CallLogBase *log = tabModel(t))
            log->procViewOpen();
        if (Contact *contacts = gContactDb)
            (contacts->*presence[t])();
        // A new model brings a new selection model, so no row is current until the next press.
        listView->setModel(currentModel());
        updateListView();
        setMissedViewOpen(t == 0);
        emptyListLabel->changeText(empty[t]);
        emptyListLabel->setVisible(rows() == 0);
    } else {
        // Any tab outside 0 to 2, such as -1 on closing, detaches the model. rows() is then 0 and
        // slotUpdateList ignores further changes.
        setMissedViewOpen(false);
        listView->setModel(nullptr);
        listView->resize(kListWidth, 0);
    }
    listView->setVisible(true);
    setTabTitle(currentTab);
    for (int i = 0; i < 3; ++i)
        tab(i)->setTabSelected(i == currentTab);
}

void CallLog::setMissedViewOpen(bool open)
{
    // Works on changes of state, so the missed log hears procViewClose once on leaving its tab,
    // not on every switch between the others.
    if (open == isMissedViewOpen)
        return;
    isMissedViewOpen = open;
    if (!open)
        if (MissedCallLog *missed = gMissedCallLogDb)
            missed->procViewClose();
}

void CallLog::updateListView()
{
    const int n = rows();
    if (n > 0) {
        listView->setVisible(true);
        // The button starts at x 390 and is 90 wide, so the title gives up that space while the
        // button shows and takes the full 480 otherwise.
        fwin::SetTitleWidth(390);
        commonButton->setVisible(true);
    } else {
        commonButton->setVisible(false);
        fwin::SetTitleWidth(480);
    }
    emptyListLabel->setVisible(n == 0);
    // Four rows need 200 of the 226 pixels and fit without scrolling; five need 250.
    if (n < 5) {
        listView->resize(kListWidth, n * kRowHeight);
        scrollBar->setVisible(false);
        return;
    }
    // For 10 rows the content is 500 pixels high, giving a ratio of 203.4 / 500, about 0.41, and a
    // scroll range of 500 - 226 = 274.
    scrollBar->setScrollBar(listView->verticalScrollBar(), float(203.4 / (n * kRowHeight)),
                            float(n * kRowHeight - kAreaHeight));
    listView->setVisible(true);
    scrollBar->setVisible(true);
    listView->resize(kListWidth, kAreaHeight);
}

void CallLog::slotUpdateList()
{
    // Without this check a change in a log would alter the title width while the window is closed.
    if (listView->model() != nullptr)
        updateListView();
}

void CallLog::slotMissedCallButtonClicked()
{
    setCurrentTab(0);
}

void CallLog::slotReceivedCallButtonClicked()
{
    setCurrentTab(1);
}

void CallLog::slotDialedCallButtonClicked()
{
    setCurrentTab(2);
}

// --- Touch ---

void CallLog::slotMousePressed(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const QModelIndex i = listView->indexAt(p);
    // A press below the last row gives an invalid index, which clears the current one, so the
    // release cannot call the entry touched before.
    listView->setCurrentIndex(i);
    if (i.isValid()) {
        delegate->pressedRow = i.row();
        repaintList();
    }
    pressAndHoldTimer.start();
    isPressed = true;
    // The list is held still until the finger leaves the pressed row; slotMouseMove then releases
    // the lock and scrolling can begin.
    flickable.scrollLock = true;
    // Kept in content coordinates: y 30 with the list scrolled by 120 gives 150, which is row 3.
    pressY = p.y() + listView->verticalScrollBar()->value();
}

void CallLog::slotMouseMove(QMouseEvent *event)
{
    if (!isPressed)
        return;
    const QPoint p = event->position().toPoint();
    // The integer division snaps to the top of the row: pressY 170 gives the band 150 to 199.
    // Movement inside it still counts as the same press.
    const QRect band(0, (pressY / kRowHeight) * kRowHeight, 480, kRowHeight);
    if (band.contains(p.x(), p.y() + listView->verticalScrollBar()->value()))
        return;
    flickable.scrollLock = false;
    // Stopping the timer cancels both outcomes, since the hold can no longer fire and the release
    // calls only while the timer is active.
    if (pressAndHoldTimer.isActive())
        pressAndHoldTimer.stop();
    isPressed = false;
    delegate->pressedRow = -1;
    repaintList();
}

void CallLog::slotMouseReleased(QMouseEvent *)
{
    // An active timer means a short tap that stayed in its row. After a hold or a drag it is no
    // longer running and the release merely clears the highlight.
    if (pressAndHoldTimer.isActive()) {
        pressAndHoldTimer.stop();
        if (currentRow() >= 0 && isNumberAvailable())
            emit sigCallClicked(3);
    }
    isPressed = false;
    pressY = 0;
    delegate->pressedRow = -1;
    repaintList();
}

bool CallLog::isNumberAvailable()
{
    if (!rowData(CALL_LOG_NUMBER_ROLE).toString().isEmpty())
        return true;
    // The message is shown here, so callers simply stop on false.
    fwin::Toast(tr("Number is absent. Can't make call."));
    return false;
}

void CallLog::slotPressAndHoldTrigger()
{
    // The press may already have ended by the time the timeout is handled.
    if (!isPressed)
        return;
    isPressed = false;
    if (currentRow() < 0)
        return;
    optionListModel.clearModel();
    optionListModel.addModelData(tr("Call"), QString());
    // Edit is offered for number type 2 only, which shifts Delete from option 1 to option 2.
    // setCallLogOptionIndex repeats this test and has to stay in agreement with it.
    const bool editable = rowData(CALL_LOG_NUMBER_TYPE_ROLE).toInt() == 2;
    if (editable)
        optionListModel.addModelData(tr("Edit"), QString());
    optionListModel.addModelData(tr("Delete"), QString());
    const QString name = rowData(CALL_LOG_NAME_ROLE).toString();
    if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList)) {
        // Must equal the number of options added above: Call, Edit and Delete, or Call and Delete.
        list->m_optionCountOverride = editable ? 3 : 2;
        list->m_keepOptionCount = true;
        optionListModel.refresh();
        // An entry without a name is titled by its number.
        if (list->m_titleLabel != nullptr)
            list->m_titleLabel->changeText(name.isEmpty() ? rowData(CALL_LOG_NUMBER_ROLE).toString() : name);
        list->SetModel(&optionListModel);
        list->setSelectedOptionIndex(-1);
        list->m_ownerName = QStringLiteral("CallLog");
        isOptionListOpen = true;
        // Shown last, once model, title and owner are in place.
        list->visibleChanged(true);
    }
    changeFocus(true);
}

// --- Options and deleting ---

int CallLog::setCallLogOptionIndex(int index)
{
    Trace(QStringLiteral("setCallLogOptionIndex %1 callLogOptionIndex %2").arg(index).arg(callLogOptionIndex));
    // A repeated index is ignored, so -1 has to come in between before the same option can be
    // chosen again. 0 tells the caller that nothing was done.
    if (listView->model() == nullptr || index == callLogOptionIndex)
        return 0;
    callLogOptionIndex = index;
    if (index == -1)
        return 0;
    if (currentRow() >= 0) {
        // Option 1 is Edit for number type 2 and Delete for other types. Option 2 falls through to
        // Delete.
        if (index == 0) {
            if (isNumberAvailable())
                emit sigCallClicked(3);
        } else if (index == 1 && rowData(CALL_LOG_NUMBER_TYPE_ROLE).toInt() == 2) {
            // Makes the next procBackClicked return -1 without acting, so a back step that comes
            // with closing the option list does not close the edit pane as well. It is set before
            // the list closes.
            skipNextBack = true;
            listContainer.setVisible(false);
            if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList))
                list->visibleChanged(false);
            editWindowVisibility(true);
        } else {
            deleteEntry();
        }
    }
    delegate->pressedRow = -1;
    return 1;
}

void CallLog::deleteEntry()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (CallLogBase *log = tabModel(currentTab))
        log->deleteEntry(quint8(row), true);
}

int CallLog::deleteAllEntry()
{
    // 2 reports that the tab has no model; 1 that the request was passed on.
    if (currentModel() == nullptr)
        return 2;
    if (CallLogBase *log = tabModel(currentTab))
        log->deleteAllEntry();
    return 1;
}

void CallLog::slotCommonButtonClicked()
{
    // One button with two jobs: Delete All over the list, Call over the edit pane. isHidden is
    // used because isVisible is also false when just a parent is hidden.
    if (editWindow.isHidden()) {
        ConfirmationDialog *dialog = qobject_cast<ConfirmationDialog *>(gConfirmationDialog);
        if (rows() == 0 || dialog == nullptr)
            return;
        const QString message[3] = {tr("Are you sure you want to delete all Missed Calls?"),
                                    tr("Are you sure you want to delete all Received Calls?"),
                                    tr("Are you sure you want to delete all Dialed Calls?")};
        if (currentTab >= 0 && currentTab <= 2)
            dialog->changeMessage(message[currentTab]);
        // This only asks the question; the entries are removed by deleteAllEntry.
        dialog->showYes = true;
        dialog->showNo = true;
        dialog->setVisible(true);
        dialog->raise();
        return;
    }
    if (editNumValue->getValueText().isEmpty()) {
        editNumValue->setValueFocus(true);
        fwin::Alert(tr("Invalid Number"));
        return;
    }
    const QString tac = editTacValue->getValueText();
    const Phone *phone = gPhoneDb;
    // An empty code is accepted, because processCallClicked then uses the one stored with the
    // entry. A typed code has to match a known one, and without a phone model it is rejected.
    if (tac.isEmpty() || (phone != nullptr && phone->isTACCodeMatch(tac))) {
        fwin::SetFocusPos(0);
        editTacValue->setValueFocus(false);
        editNumValue->setValueFocus(false);
        editWindow.setFocus(Qt::OtherFocusReason);
        emit sigCallClicked(3);
        return;
    }
    editTacValue->setValueFocus(true);
    fwin::Alert(tr("Invalid Trunk Access Code"));
}

// --- Calling and the edit pane ---

int CallLog::processCallClicked(int kind)
{
    Trace(QStringLiteral("processCallClicked %1 currentTab %2").arg(kind).arg(currentTab));
    // The call depends on the row that is still current in the list, even when it comes from the
    // edit pane.
    const int row = currentRow();
    if (row < 0 || gCallHandlerDb == nullptr)
        return 0;
    CallLogBase *model = tabModel(currentTab);
    if (model == nullptr)
        return 0;
    const QString name = rowData(CALL_LOG_NAME_ROLE).toString();
    QString number = rowData(CALL_LOG_NUMBER_ROLE).toString();
    const int numberType = rowData(CALL_LOG_NUMBER_TYPE_ROLE).toInt();
    const int trunkPort = model->getTrunkPort(quint8(row));
    const int portRange = model->getTrunkPortRange(quint8(row));
    const int numberIndex = model->getNumberIndex(quint8(row));
    // The open pane's number replaces the stored one, while its code does so only if filled in. An
    // entry with code 9 and a blank pane code still dials with 9.
    const bool paneShown = !editWindow.isHidden();
    QString code = paneShown ? editTacValue->getValueText() : QString();
    if (code.isEmpty())
        code = model->getCode(quint8(row));
    if (paneShown)
        number = editNumValue->getValueText();
    const bool sent = gCallHandlerDb->sendCallFromCallLogRedial(7, name, number, quint8(numberType), code,
                                                                quint8(trunkPort), quint8(portRange), numberIndex,
                                                                quint8(kind));
    // On failure the pane stays open with its text, so the user can try again.
    if (!sent)
        return 0;
    editWindowVisibility(false);
    if (gCallScreen != nullptr)
        gCallScreen->makeCall(name, number);
    return 1;
}

void CallLog::editWindowVisibility(bool visible)
{
    // Nothing happens when the state already fits, so callers may pass false without checking and
    // the title is not reset needlessly.
    if (visible == !editWindow.isHidden())
        return;
    commonButton->changeButtonText(visible ? tr("Call") : tr("Delete All"));
    editWindow.setVisible(visible);
    listContainer.setVisible(!visible);
    if (!visible) {
        setTabTitle(currentTab);
        return;
    }
    fwin::SetTitle(tr("Edit Number"));
    // Filled from the current row, so the list's current index has to survive until the pane
    // opens. The code starts empty, which means the stored one.
    editNumValue->changevalueText(rowData(CALL_LOG_NUMBER_ROLE).toString());
    editTacValue->changevalueText(QString());
    editTacValue->setValueFocus(true);
}

void CallLog::slotEditTacValueFocusChanged(bool focus)
{
    // Positions 1 and 2 record which field was used last; setFieldValueFromQwerty and changeFocus
    // rely on them. Losing focus does not clear the position.
    if (focus)
        fwin::SetFocusPos(1);
}

void CallLog::slotEditNumValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(2);
}

void CallLog::slotEditTacOpenQwerty()
{
    fwin::KeypadSetup k = fwin::KeypadFor(editTacValue, 7, 1);
    k.star = k.hash = 1;
    fwin::OpenKeypad(k);
}

void CallLog::slotEditNumOpenQwerty()
{
    fwin::KeypadSetup k = fwin::KeypadFor(editNumValue, 7, 1);
    k.star = k.hash = 1;
    fwin::OpenKeypad(k);
}

void CallLog::setFieldValueFromQwerty()
{
    // At any other position the keypad's value is not taken.
    const int pos = fwin::FocusPos();
    if (pos == 1)
        fwin::TakeKeypadValue(editTacValue);
    else if (pos == 2)
        fwin::TakeKeypadValue(editNumValue);
}

// --- Host operations ---

void CallLog::changeVisibility(bool visible)
{
    Trace(QStringLiteral("changeVisibility %1").arg(fwin::Bool(visible)));
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (!visible) {
        // The tab goes first: it detaches the model and closes the missed view, and with tab -1
        // the closing edit pane sets no title.
        setCurrentTab(-1);
        editWindowVisibility(false);
        fwin::SetTitleWidth(480);
        commonButton->setVisible(false);
        return;
    }
    listContainer.setVisible(true);
    editWindowVisibility(false);
    setMissedViewOpen(false);
    if (isRedialAccess) {
        // setIsRedialAccess may have chosen tab 2 already, in which case setCurrentTab returns at
        // once. The title is therefore set separately.
        setTabTitle(2);
        setCurrentTab(2);
    } else {
        setCurrentTab(0);
    }
    // Set again for the same reason: an early return from setCurrentTab skips updateListView.
    fwin::SetTitleWidth(rows() > 0 ? 390 : 480);
}

void CallLog::changeFocus(bool focus)
{
    if (focus == hasFocus())
        return;
    if (!focus) {
        clearFocus();
        return;
    }
    if (currentTab == 0)
        if (Contact *contacts = gContactDb)
            contacts->isUpdateMissedPresence();
    if (editWindow.isHidden()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    // Focus goes back to the field last used, or to the pane itself if neither was.
    const int pos = fwin::FocusPos();
    if (pos == 1)
        editTacValue->setValueFocus(true);
    else if (pos == 2)
        editNumValue->setValueFocus(true);
    else
        editWindow.setFocus(Qt::OtherFocusReason);
}

int CallLog::procBackClicked()
{
    // Back undoes one layer per call, in the order dialog, edit pane, option list. When none of
    // them is open, the host is told to handle it.
    if (skipNextBack) {
        skipNextBack = false;
        return -1;
    }
    if (gConfirmationDialog != nullptr && gConfirmationDialog->isVisible()) {
        gConfirmationDialog->setVisible(false);
        return fwin::HANDLE_LOCALLY;
    }
    if (!editWindow.isHidden()) {
        setTabTitle(currentTab);
        editWindowVisibility(false);
        // The pane is opened from the option list, so that flag is cleared too; otherwise the next
        // back would be spent on a list that is already closed.
        isOptionListOpen = false;
        return fwin::HANDLE_LOCALLY;
    }
    if (isOptionListOpen) {
        isOptionListOpen = false;
        return fwin::HANDLE_LOCALLY;
    }
    return fwin::NOT_HANDLE_LOCALLY;
}

void CallLog::setIsRedialAccess(bool redial)
{
    if (redial == isRedialAccess)
        return;
    isRedialAccess = redial;
    if (redial) {
        // The title is set even if tab 2 is already current and setCurrentTab does nothing.
        setTabTitle(2);
        setCurrentTab(2);
    }
}

void CallLog::slotOnLanguageChanged()
{
    // tr() ran once when the fields were built, so a new language needs every text set again.
    editTacValue->changeFieldText(tr("Trunk Access Code"));
    if (editTacValue->valueBox() != nullptr && editTacValue->valueBox()->hintLabel != nullptr)
        editTacValue->valueBox()->hintLabel->changeText(tr("To use another trunk"));
    editNumValue->changeFieldText(tr("Number"));
    commonButton->changeButtonText(tr("Delete All"));
}
