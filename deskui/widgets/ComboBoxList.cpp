/*
 * Shows a titled option popup and decides from press, move and release events whether a touch is a
 * tap, a hold or a scroll. A press sets tapCandidate and starts timers, moves can only withdraw
 * the candidacy, and the release or a timer emits the result. The choice lives in
 * m_selectedOptionIndex, rowPainter and the list's current index, which have to change together.
 * In double-click mode a "double click" is a tap on the row already current, so rowBeforePress
 * must be taken before the current index changes.
 */
#include "ComboBoxList.h"

#include "ComboBoxListDelegate.h"
#include "ListTouch.h"
#include "Rectangle.h"
#include "ScrollBar.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QAbstractListModel>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstdlib>

namespace {

const int kBoxWidth = 272;
const int kTitleHeight = 40;
const int kRowHeight = 50;
const int kVisibleRows = 4;
// A finger may wander this far up or down and still tap.
const int kTapSlack = 10;

}  // namespace

ComboBoxList::ComboBoxList(QWidget *parent, QString title, QAbstractListModel *model, bool isDoubleClicked,
                           bool isPreviewPlaying, bool, bool isDoubleClickMode, bool, bool, bool keepOptionCount)
    : QWidget(parent),
      m_isDoubleClicked(isDoubleClicked),
      m_isPreviewPlaying(isPreviewPlaying),
      m_isDoubleClickMode(isDoubleClickMode),
      m_keepOptionCount(keepOptionCount)
{
    // The popup covers its whole parent, so presses beside the box can reach mousePressEvent.
    const QSize area = parent != nullptr ? parent->size() : QSize(480, 272);
    setGeometry(0, 0, area.width(), area.height());
    pressDelayTimer.setObjectName(QStringLiteral("pressDelayTimer"));
    pressAndHoldTimer.setObjectName(QStringLiteral("pressAndHoldTimer"));
    clickDelayTimer.setObjectName(QStringLiteral("clickDelayTimer"));
    for (QTimer *t : {&pressDelayTimer, &pressAndHoldTimer, &clickDelayTimer})
        t->setSingleShot(true);

    boxRect = new Rectangle(0, 0, kBoxWidth, kTitleHeight + 5, 4, QStringLiteral("#6A7986"), QStringLiteral("#2d4462"),
                            this, 1, 0.95f);
    titleRect = new Rectangle(2, 2, kBoxWidth - 4, kTitleHeight, QStringLiteral("#2d4462"), boxRect, 0, 0,
                              QStringLiteral("#FFFFFF"), 1.0f);
    m_titleLabel = new TextLabel(8, kTitleHeight / 2, 13, title, titleRect, QStringLiteral("#b8cfe5"), uiFontFamily,
                                 TEXT_LEFT_CENTER, 0, false, quint16(titleRect->width() - 23), 0, true, 1, false,
                                 Qt::ElideRight, Qt::AlignJustify);
    m_titleLabel->SetBold(true);

    list = new QListView(boxRect);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (model != nullptr) {
        list->setModel(model);
        m_optionCount = model->rowCount();
    }
    ActivateOptionList(&flick, list);
    const int rows = rowCount();
    const int l = listHeight(rows);
    list->setGeometry(2, titleRect->y() + kTitleHeight + 1, kBoxWidth - 4, l);
    list->setFrameShape(QFrame::NoFrame);
    list->viewport()->setAutoFillBackground(false);
    QFont font(uiFontFamily);
    font.setPixelSize(16);
    list->setFont(font);

    indicator = new ScrollBar(list, list->verticalScrollBar(), 1, 0.7f);
    // A touch on the indicator's strip belongs to the row under it.
    indicator->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    indicator->setVisible(rows > kVisibleRows);

    rowPainter = new ComboBoxListDelegate(list);
    list->setItemDelegate(rowPainter);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setFocusPolicy(Qt::NoFocus);

    layOut(rows, 5);

    connect(&pressAndHoldTimer, &QTimer::timeout, this, &ComboBoxList::slotListIsPressAndHold, Qt::UniqueConnection);
    connect(&pressDelayTimer, &QTimer::timeout, this, &ComboBoxList::slotPressDelayTimerTimeout, Qt::UniqueConnection);
    connect(&clickDelayTimer, &QTimer::timeout, this, &ComboBoxList::slotClickDelayTimerTimeout, Qt::UniqueConnection);
    connect(&flick, QOverload<QMouseEvent *>::of(&Flickable::sigMousePress), this, &ComboBoxList::slotListIsPressed);
    connect(&flick, &Flickable::sigMouseRelease, this, &ComboBoxList::slotListIsReleased);
    connect(&flick, &Flickable::sigMouseMove, this, &ComboBoxList::slotMouseMove, Qt::UniqueConnection);
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &ComboBoxList::verticalValueChanged,
            Qt::UniqueConnection);
    connect(titleRect, &Rectangle::sigPressed, this, &ComboBoxList::slotTitleBoxPress, Qt::UniqueConnection);
    show();
}

ComboBoxList::~ComboBoxList()
{
    // Members are destroyed after this body, so flick is cut off first; a signal from it during
    // teardown would otherwise reach slots that use them.
    flick.disconnect(this);
}

int ComboBoxList::listHeight(int rows) const
{
    // At most four rows are shown at once: 3 rows give 150 px, 6 rows give 200 px and the rest is
    // scrolled.
    return kRowHeight * qBound(0, rows, kVisibleRows);
}

int ComboBoxList::rowCount() const
{
    return list->model() != nullptr ? list->model()->rowCount() : 0;
}

int ComboBoxList::currentRow() const
{
    // An invalid index has row -1, so this is -1 when no row is current; rowAt does the same for a
    // point on no row.
    return list->currentIndex().row();
}

int ComboBoxList::rowAt(QPoint p) const
{
    return list->indexAt(p).row();
}

// Sizes the list to its rows and centres the box around it. In a 480 x 272 popup, 3 rows give a
// 150 px list and a box at x = 240 - 136 = 104, y = 136 - 97 = 39; with boxExtra 5 it is 195 px
// high.
void ComboBoxList::layOut(int rows, int boxExtra)
{
    const int l = listHeight(rows);
    list->setGeometry(2, titleRect->y() + kTitleHeight + 1, kBoxWidth - 4, l);
    boxRect->resetGeometry(unsigned(width() / 2 - kBoxWidth / 2), unsigned(height() / 2 - (kTitleHeight + l + 4) / 2),
                           unsigned(kBoxWidth), unsigned(kTitleHeight + l + boxExtra));
}

void ComboBoxList::SetModel(QAbstractListModel *model)
{
    if (model == nullptr)
        return;
    list->setModel(model);
    const int n = model->rowCount();
    m_optionCount = n;
    layOut(n, 4);
    indicator->setVisible(n > kVisibleRows);
    // The last argument is the height beyond the visible rows: 6 rows give 300 - 200 = 100. With
    // four rows or fewer the indicator is hidden and keeps its old values.
    if (n > kVisibleRows) {
        indicator->setScrollBar(list->verticalScrollBar(), float(180.0 / (n * kRowHeight)),
                                float(n * kRowHeight - kVisibleRows * kRowHeight));
        indicator->yPosition();
    }
}

// Updates all three holders of the choice. Row -1 produces an invalid index and so clears the
// list's current row as well.
void ComboBoxList::setSelectedOptionIndex(int row)
{
    m_selectedOptionIndex = row;
    rowPainter->selectedRow = row;
    if (list->model() != nullptr)
        list->setCurrentIndex(list->model()->index(row, 0));
}

void ComboBoxList::emitDoubleClickOption()
{
    emit sigItemDoubleClicked();
}

void ComboBoxList::setListDelegate(QAbstractItemDelegate *delegate)
{
    // rowPainter still points to the delegate built in the constructor. The touch slots go on
    // using its pressed flag as their state, even when the view paints with another delegate.
    list->setItemDelegate(delegate);
}

void ComboBoxList::comboVisibleChanged(bool keep)
{
    m_keepOptionCount = keep;
    // With keep set the count comes from the override and not from the model, and
    // visibleChanged(true) will not recount it.
    if (keep)
        m_optionCount = m_optionCountOverride;
    rowPainter->pressed = false;
    pressAndHoldTimer.stop();
}

// Opening refreshes the count and scrolls to the chosen row; closing drops the choice,
// double-click mode and the kept count, so an owner must set them again for the next opening.
void ComboBoxList::visibleChanged(bool visible)
{
    rowPainter->pressed = false;
    pressPoint = currentPoint = QPoint();
    setVisible(visible);
    if (visible) {
        if (m_keepOptionCount == false)
            m_optionCount = rowCount();
        if (m_selectedOptionIndex >= 0 && list->model() != nullptr)
            list->scrollTo(list->model()->index(m_selectedOptionIndex, 0), QAbstractItemView::PositionAtTop);
    } else {
        boxRect->resetGeometry(unsigned(kBoxWidth), unsigned(boxRect->height()));
        m_isDoubleClickMode = false;
        // This also stops the press-and-hold timer; the other two are stopped below.
        comboVisibleChanged(false);
        if (list->model() != nullptr)
            list->setCurrentIndex(QModelIndex());
        m_selectedOptionIndex = -1;
        rowPainter->selectedRow = -1;
        closeArmed = true;
        rowBeforePress = -1;
        singleClickPending = false;
        doubleClickPending = false;
        // Nothing of this opening may answer later.
        pressDelayTimer.stop();
        clickDelayTimer.stop();
    }
    // Emitted last, so slots find the state of the popup already settled.
    emit sigVisibleChanged();
}

// Withdraws the tap once the finger has strayed. Only a new press sets tapCandidate again, so
// returning to the starting point does not revive it.
void ComboBoxList::tapCheck()
{
    if (tapCandidate == false)
        return;
    // The row test is separate from the slack: moving from y = 45 to y = 54 is only 9 px, yet in
    // an unscrolled list it crosses from row 0 to row 1.
    if (std::abs(currentPoint.y() - pressPoint.y()) > kTapSlack || rowAt(currentPoint) != rowAt(pressPoint) ||
        currentPoint.x() < 0 || currentPoint.x() > boxRect->width()) {
        tapCandidate = false;
        flick.scrollLock = false;
    }
}

void ComboBoxList::slotListIsPressed(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = list->indexAt(pos);
    pressPoint = currentPoint = pos;
    flick.scrollLock = true;
    tapCandidate = true;
    held = false;
    rowPainter->pressed = false;
    // The pressed row may become the choice before a scroll is recognised; the release then
    // restores this one.
    chosenBeforePress = m_selectedOptionIndex;
    // A click still pending belongs to the last touch.
    singleClickPending = false;
    doubleClickPending = false;
    pressIndex = QPersistentModelIndex();
    slotListPressed(index);
}

void ComboBoxList::slotListPressed(QModelIndex index)
{
    clickDelayTimer.stop();
    // pressIndex stays invalid here, which tells the release that no row was pressed.
    if (index.isValid() == false)
        return;
    rowBeforePress = currentRow();
    // A new row outside double-click mode is reported 250 ms after its press: if the finger lifts
    // at 100 ms, slotClickDelayTimerTimeout emits at 250 ms.
    if (index.row() != rowBeforePress && m_isDoubleClickMode == false)
        clickDelayTimer.start(250);
    // The 200 ms wait before the row is shown as pressed gives a beginning scroll time to withdraw
    // the tap.
    pressDelayTimer.start(200);
    pressIndex = index;
}

void ComboBoxList::slotMouseMove(QMouseEvent *event)
{
    currentPoint = event->position().toPoint();
    // This tests the state left by earlier moves. If this very move ends the tap, the timer may
    // still fire, but its slot checks tapCandidate again.
    if (tapCandidate == false)
        pressDelayTimer.stop();
    tapCheck();
}

void ComboBoxList::verticalValueChanged(int)
{
    // Making a row current can itself scroll the list to it; while the touch may still be a tap,
    // that must not stop its timers.
    if (tapCandidate)
        return;
    pressDelayTimer.stop();
    clickDelayTimer.stop();
    pressAndHoldTimer.stop();
}

// Runs 200 ms into a touch that is still a tap: it shows the row as pressed and already makes it
// the choice, leaving the release only to report it.
void ComboBoxList::slotPressDelayTimerTimeout()
{
    tapCheck();
    if (tapCandidate == false)
        return;
    rowPainter->pressedIndex = pressIndex;
    pressAndHoldTimer.start(500);
    // Must precede setCurrentIndex; afterwards the comparison in report() would match for any row.
    rowBeforePress = currentRow();
    rowPainter->pressed = true;
    list->setCurrentIndex(pressIndex);
    m_selectedOptionIndex = currentRow();
    rowPainter->selectedRow = m_selectedOptionIndex;
    list->viewport()->update();
}

// Reached 700 ms after the press, 200 ms for the press delay plus 500 ms here. Setting held keeps
// slotListIsClicked from registering the same touch again.
void ComboBoxList::slotListIsPressAndHold()
{
    pressAndHoldTimer.stop();
    if (tapCandidate == false)
        return;
    held = true;
    emit sigPressAndHold(m_selectedOptionIndex);
    registerClick();
}

// Records what the click delay should emit. For the row already current in double-click mode it
// also starts that delay; otherwise it relies on one already running or on the release to report.
void ComboBoxList::registerClick()
{
    if (m_isDoubleClickMode && rowBeforePress == currentRow()) {
        doubleClickPending = true;
        singleClickPending = false;
        clickDelayTimer.start(200);
    } else if (isVisible()) {
        singleClickPending = true;
        doubleClickPending = false;
    }
}

void ComboBoxList::slotListIsClicked(QModelIndex index)
{
    // A touch that was held, scrolled away or began on no row makes no choice here.
    if (index.isValid() == false || held || tapCandidate == false)
        return;
    list->setCurrentIndex(index);
    m_selectedOptionIndex = currentRow();
    rowPainter->selectedRow = m_selectedOptionIndex;
    registerClick();
}

// Emits at once, by the same rule as registerClick: same row in double-click mode means a double
// click, anything else a plain choice.
void ComboBoxList::report()
{
    if (m_isDoubleClickMode && rowBeforePress == currentRow())
        emit sigItemDoubleClicked();
    else
        emit sigOptionClicked();
}

void ComboBoxList::slotListIsReleased(QMouseEvent *event)
{
    flick.scrollLock = false;
    currentPoint = event->position().toPoint();
    tapCheck();
    // A quick tap ends before the row was shown as pressed, so the choice is made here instead of
    // in slotPressDelayTimerTimeout.
    if (pressDelayTimer.isActive() || rowPainter->pressed == false) {
        rowBeforePress = currentRow();
        slotListIsClicked(pressIndex);
    }

    const bool shownPressed = rowPainter->pressed;
    if (pressIndex.isValid() == false) {
        // No row under the press: no choice at all.
        clickDelayTimer.stop();
        singleClickPending = doubleClickPending = false;
    } else if (tapCandidate == false && shownPressed) {
        // Pressed, then scrolled: the choice made before the press stands.
        clickDelayTimer.stop();
        singleClickPending = doubleClickPending = false;
        setSelectedOptionIndex(chosenBeforePress);
    } else if (clickDelayTimer.isActive()) {
        // Without a shown press the delay keeps running and its timeout emits whichever click is
        // pending, or nothing if the touch became a scroll. With one, the choice is already
        // visible and is reported now.
        if (shownPressed) {
            clickDelayTimer.stop();
            singleClickPending = false;
            report();
        }
    } else if (tapCandidate || shownPressed) {
        // No delay is running, for example after a tap on a new row in double-click mode, so
        // nothing else would report the choice.
        report();
    } else {
        singleClickPending = doubleClickPending = false;
    }

    pressDelayTimer.stop();
    pressAndHoldTimer.stop();
    rowPainter->pressed = false;
    rowPainter->pressedIndex = QPersistentModelIndex();
    pressPoint = currentPoint = QPoint();
    list->viewport()->update();
}

// Does nothing when no click is pending, as when the finger is still down at 250 ms; the release
// reports then. Each flag is cleared before its signal, so a slot sees the click as done.
void ComboBoxList::slotClickDelayTimerTimeout()
{
    if (doubleClickPending && m_isDoubleClickMode) {
        doubleClickPending = false;
        emit sigItemDoubleClicked();
    } else if (singleClickPending) {
        singleClickPending = false;
        emit sigOptionClicked();
    }
}

void ComboBoxList::slotTitleBoxPress()
{
    // A press on the title may pass on to the popup beneath. Disarming here makes mousePressEvent
    // ignore that press and arm itself again for the next one.
    closeArmed = false;
}

void ComboBoxList::mousePressEvent(QMouseEvent *event)
{
    // Only asks for closing; hiding and resetting happen when visibleChanged(false) is called.
    if (event->button() == Qt::LeftButton && closeArmed)
        emit sigClosePopUpList();
    else
        closeArmed = true;
    QWidget::mousePressEvent(event);
}
