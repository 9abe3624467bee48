/*
 * Shows pending calls as a row of reusable tiles that scrolls sideways, and turns touches on them
 * into feature requests. Model changes enter through slotUpdateModel, which fills the tiles; a
 * tile whose call id or state changed signals back, and the view then sets its icon and enabled
 * look. A press arrives twice: the tile's signal sets pressedIndex, the flickable's sets pressX
 * and the starting scroll value. Tap, hold, drag and snap all build on that shared state. A
 * request that returns true is recorded through changeProcessCallId.
 */
#include "PendingCallView.h"

#include "ActiveCallBox.h"
#include "CallScreen.h"

#include "CallHandler.h"
#include "FeatureWindowKit.h"
#include "MainWindow.h"
#include "MouseArea.h"
#include "PendingCallModel.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeLine>

namespace {

// Distance from one tile's left edge to the next. The scroll area is 450 wide, so three tiles fit,
// and snap targets are multiples of this value.
const int kTile = 150;
// Stands for "no call" in tile ids, processCallId and detailCallId alike; a model row carrying it
// gets no tile.
const int kNoCall = 255;

QString Pic(const QString &file)
{
    return imagePathPrefix + file;
}

void Toast(const QString &text)
{
    fwin::Toast(text);
}

// States 13 to 16 count as a conference, both ends included. Tile text, tile icon and the stacking
// of the active call box depend on this range.
bool IsConference(int state)
{
    return state >= 13 && state <= 16;
}

}  // namespace

// --- Tile ---

CallDelegate::CallDelegate(QWidget *parent, int x, int y, QString name, QString number, QString icon, int index,
                           bool pressed)
    : Image(x, y, Pic(pressed ? QStringLiteral("CallDelegateBg_Press.png") : QStringLiteral("CallDelegateBg.png")),
            parent, IMAGE_TOP_LEFT, index, true, true, true, false),
      delegateIndex(index)
{
    setObjectName(QStringLiteral("Call Delegate"));
    setGeometry(x, y, width(), height());
    iconImage = new Image(width() - 4, height() / 2, icon, this, IMAGE_RIGHT_CENTER, index, true, true, true, false);
    // The 10 is the text's 6 pixel left inset plus the icon's 4 pixel right inset: a 150 wide tile
    // with a 20 wide icon leaves 120 for text. The icon must exist first because its width is read
    // here.
    const int lineWidth = width() - iconImage->width() - 10;
    nameLabel = new TextLabel(6, 6, 13, name, this, QStringLiteral("#FFFFFF"), uiFontFamily, TEXT_TOP_LEFT, 0, false,
                              quint16(lineWidth), index, true, 1, false, Qt::ElideRight, Qt::AlignJustify);
    nameLabel->setVisible(!name.isEmpty());
    numberLabel = new TextLabel(6, nameLabel->y() + nameLabel->height() + 4, 11, number, this,
                                QStringLiteral("#B2B2B2"), uiFontFamily, TEXT_TOP_LEFT, 0, false, quint16(lineWidth),
                                index, true, 1, false, Qt::ElideRight, Qt::AlignJustify);
    numberLabel->setVisible(!number.isEmpty());
    connect(this, &Image::sigImagePressed, this, &CallDelegate::slotIsPressed, Qt::UniqueConnection);
    connect(this, &Image::sigImageRelease, this, &CallDelegate::slotIsReleased, Qt::UniqueConnection);
}

CallDelegate::~CallDelegate()
{
    disconnect(this, &Image::sigImagePressed, this, &CallDelegate::slotIsPressed);
    disconnect(this, &Image::sigImageRelease, this, &CallDelegate::slotIsReleased);
    // Qt takes a deleted child out of its parent's list, so the base destructor does not delete
    // these again.
    delete iconImage;
    delete numberLabel;
    delete nameLabel;
}

QString CallDelegate::getNameText() const
{
    return nameLabel->getText();
}

QString CallDelegate::getNumberText() const
{
    return numberLabel->getText();
}

void CallDelegate::changeNameText(QString text)
{
    // The new text must be in the label before updateTextPosition runs, since that reads both
    // labels to choose the layout.
    nameLabel->changeText(text);
    nameLabel->setVisible(!text.isEmpty());
    updateTextPosition();
}

void CallDelegate::changeNumberText(QString text)
{
    numberLabel->changeText(text);
    numberLabel->setVisible(!text.isEmpty());
    updateTextPosition();
}

// Two filled lines stack from y 6; if one is empty the other is centred, at y 25 in a tile 50
// high. The name is placed first because the number's y is worked out from the name's bottom edge
// plus 4.
void CallDelegate::updateTextPosition()
{
    const int middle = height() / 2;
    if (numberLabel->getText().isEmpty())
        nameLabel->setOffset(6, quint16(middle), TEXT_LEFT_CENTER);
    else
        nameLabel->setOffset(6, 6, TEXT_TOP_LEFT);
    if (nameLabel->getText().isEmpty())
        numberLabel->setOffset(6, quint16(middle), TEXT_LEFT_CENTER);
    else
        numberLabel->setOffset(6, quint16(nameLabel->y() + nameLabel->height() + 4), TEXT_TOP_LEFT);
}

void CallDelegate::changeIconImage(QString path)
{
    iconImage->updateImageSource(path, false);
}

void CallDelegate::changeEnabled(bool enabled)
{
    setEnabled(enabled);
    setOpacity(enabled ? 1.0f : 0.2f);
}

// The id goes in before the state: a state change makes the view compare the tile's id with the
// active call, and in the reverse order it would compare the id of the call shown before.
void CallDelegate::setData(QString name, QString number, int callId, int state)
{
    changeNameText(name);
    changeNumberText(number);
    changeCallIndex(callId);
    changeCallState(state);
}

// The signal carries the tile's position, not the call id, because the view finds the tile by
// index and reads the id from it. An unchanged id emits nothing.
void CallDelegate::changeCallIndex(int callId)
{
    if (callId == callIndex)
        return;
    callIndex = callId;
    emit sigCallIndexChanged(delegateIndex);
}

void CallDelegate::changeCallState(int state)
{
    if (state == callState)
        return;
    callState = state;
    emit sigStateChanged(delegateIndex);
}

void CallDelegate::slotIsPressed(int)
{
    updateImageSource(Pic(QStringLiteral("CallDelegateBg_Press.png")), false);
}

void CallDelegate::slotIsReleased(int)
{
    updateImageSource(Pic(QStringLiteral("CallDelegateBg.png")), false);
}

// --- Strip ---

PendingCallView::PendingCallView(QWidget *parent) : QWidget(parent)
{
    // Creation order sets the stacking, as later siblings lie above earlier ones: the row, the
    // arrows, the floating tile, the mouse area, and the detail panel on top.
    setObjectName(QStringLiteral("PendingCallView"));
    setGeometry(0, 2, 480, 124);

    scrollArea = new QScrollArea(this);
    scrollArea->setGeometry(15, 0, 450, 50);
    scrollArea->setFrameShape(QFrame::NoFrame);
    QPalette pal = scrollArea->palette();
    pal.setColor(QPalette::Button, QColor::fromRgb(9));
    pal.setColor(QPalette::Window, Qt::transparent);
    scrollArea->setPalette(pal);
    scrollArea->viewport()->setAutoFillBackground(false);
    flickable.activateOn(scrollArea);
    // Made without a parent; setWidget hands it to the scroll area, which then owns it and the
    // tiles inside.
    contentWidget = new QWidget;
    contentWidget->resize(scrollArea->size());
    contentWidget->setAutoFillBackground(false);
    scrollArea->setWidget(contentWidget);
    createDelegates();
    // A snap lasts 100 ms. Its frame numbers are scroll values, which slotCallFlickableEvent
    // writes to the scroll bar.
    snapTimeLine = new QTimeLine(100, this);
    snapTimeLine->setObjectName(QStringLiteral("snapTimeLine"));
    snapTimeLine->setEasingCurve(QEasingCurve::Linear);
    snapTimeLine->setUpdateInterval(1);

    leftArrow = new Image(0, 25, Pic(QStringLiteral("pendingCall_LeftArrow.png")), this, IMAGE_LEFT_CENTER);
    leftArrow->hide();
    rightArrow = new Image(480, 25, Pic(QStringLiteral("pendingCall_RightArrow.png")), this, IMAGE_RIGHT_CENTER);
    rightArrow->hide();

    // A child of the view and not of the row, so that it can move below the row without being
    // clipped by the scroll area.
    dragDelegate = new CallDelegate(this, 0, 0, QString(), QString(), QString(), 0, false);
    dragDelegate->hide();

    // Shown only with the detail panel. It lies above the tiles and below the panel, so a press
    // outside the panel closes it instead of reaching a tile.
    detailMouseArea = new MouseArea(this);
    detailMouseArea->setGeometry(rect());
    detailMouseArea->setVisible(isDetailPendingCallView);
    connect(detailMouseArea, &MouseArea::sigMousePressEvent, this, &PendingCallView::slotMousePressEvent,
            Qt::UniqueConnection);

    detailBackground = new Image(0, 50, Pic(QStringLiteral("PendingCall_DetailBg.png")), this, IMAGE_TOP_LEFT);
    detailBackground->hide();
    separator = new Image(85, 37, Pic(QStringLiteral("PendingCall_Seperator.png")), detailBackground, IMAGE_CENTER);
    button1Area = new QWidget(detailBackground);
    button1Area->setGeometry(0, 13, 78, 48);
    button1 = new Image(39, 24, QString(), button1Area, IMAGE_CENTER);
    connect(button1, &Image::sigImageClicked, this, &PendingCallView::slotButton1Clicked, Qt::UniqueConnection);
    // A long press on a facility button does the same as a click; the slot takes no argument, so
    // the int is dropped.
    connect(button1, qOverload<int>(&Image::sigImagePressAndHold), this, &PendingCallView::slotButton1Clicked,
            Qt::UniqueConnection);
    button2Area = new QWidget(detailBackground);
    button2Area->setGeometry(separator->x() + separator->width(), 13, 78, 48);
    button2 = new Image(39, 24, QString(), button2Area, IMAGE_CENTER);
    connect(button2, &Image::sigImageClicked, this, &PendingCallView::slotButton2Clicked, Qt::UniqueConnection);
    connect(button2, qOverload<int>(&Image::sigImagePressAndHold), this, &PendingCallView::slotButton2Clicked,
            Qt::UniqueConnection);

    connect(&flickable, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this,
            &PendingCallView::slotMouseFlickPressEvent, Qt::UniqueConnection);
    connect(&flickable, &Flickable::sigMouseMove, this, &PendingCallView::slotMouseMoveEvent, Qt::UniqueConnection);
    connect(&flickable, &Flickable::sigMouseRelease, this, &PendingCallView::slotMouseReleaseEvent,
            Qt::UniqueConnection);
    connect(snapTimeLine, &QTimeLine::frameChanged, this, &PendingCallView::slotCallFlickableEvent,
            Qt::UniqueConnection);
    // Touch scrolling, snapping and the reset after a model update all end in this scroll bar, so
    // one slot is enough to keep currentScrollValue and the arrows right.
    connect(scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, &PendingCallView::slotHValueChanged,
            Qt::UniqueConnection);
    if (gPendingCallModelDb != nullptr)
        connect(gPendingCallModelDb, &PendingCallModel::sigUpdateModel, this, &PendingCallView::slotUpdateModel,
                Qt::UniqueConnection);
    setGeometry(0, 2, 480, 50 + 74);
}

PendingCallView::~PendingCallView()
{
    // Connections are cut and the timeline stopped first, so that no model change, touch or snap
    // frame runs a slot while the widgets are being deleted.
    if (gPendingCallModelDb != nullptr)
        disconnect(gPendingCallModelDb, &PendingCallModel::sigUpdateModel, this, &PendingCallView::slotUpdateModel);
    disconnect(&flickable, nullptr, this, nullptr);
    for (CallDelegate *d : delegates)
        disconnect(d, nullptr, this, nullptr);
    snapTimeLine->stop();
    // The panel takes its buttons and separator with it, as the scroll area below takes the
    // content widget and the tiles.
    delete detailBackground;
    delete detailMouseArea;
    delete dragDelegate;
    delete leftArrow;
    delete rightArrow;
    delete scrollArea;
}

// The tiles are made once, hidden, and reused for whichever call lands in their row. Tile i starts
// at 150 * i + 1, so tile 2 sits at x 301.
void PendingCallView::createDelegates()
{
    for (int i = 0; i < tileCount; ++i) {
        CallDelegate *d = new CallDelegate(contentWidget, kTile * i + 1, 0, QString(), QString(), QString(), i, false);
        d->hide();
        connect(d, &Image::sigClicked, this, &PendingCallView::slotClicked, Qt::UniqueConnection);
        connect(d, &Image::sigPressed, this, &PendingCallView::slotPressed, Qt::UniqueConnection);
        connect(d, qOverload<int>(&Image::sigImagePressAndHold), this, &PendingCallView::slotPressAndHold,
                Qt::UniqueConnection);
        connect(d, &Image::sigRelease, this, &PendingCallView::slotRelease, Qt::UniqueConnection);
        // This signal and the next fire from inside setData, so a tile's look is settled before
        // slotUpdateModel goes on to the next row.
        connect(d, &CallDelegate::sigCallIndexChanged, this, &PendingCallView::slotCallIndexChanged,
                Qt::UniqueConnection);
        connect(d, &CallDelegate::sigStateChanged, this, &PendingCallView::slotStateChanged, Qt::UniqueConnection);
        delegates[i] = d;
    }
}

void PendingCallView::changeVisibility(bool visible)
{
    setVisible(visible);
    // Forgetting the pressed tile cancels a touch in progress, as tapAccepted and
    // slotMouseMoveEvent both turn down index -1. Every count update passes through here.
    pressedIndex = -1;
}

void PendingCallView::updateArrows(int value)
{
    leftArrow->setVisible(value > 0);
    // The row is 150 * count - 1 wide with 450 visible, so the largest scroll value is 150 * count
    // - 451. Five calls give 299, and the arrow disappears exactly there. Three calls fit without
    // scrolling.
    rightArrow->setVisible(pendingCallCount > 3 && value < kTile * pendingCallCount - 451);
}

void PendingCallView::setPendingCallCount(int count)
{
    DebugMsg(QStringLiteral(" PendingCallView::setPendingCallCount :") + QString::number(count));
    pendingCallCount = count;
    changeVisibility(count > 0);
    // An empty list would give a width of -1, which qMax raises to 0.
    contentWidget->resize(qMax(0, kTile * count - 1), 50);
    // Called directly because the count can change while the scroll value stays the same, and then
    // valueChanged is not emitted.
    updateArrows(scrollArea->horizontalScrollBar()->value());
    // The rows may be about to take other calls, so a drag begun on the old ones is dropped.
    if (dragDelegate->isVisible())
        endDrag();
}

void PendingCallView::slotUpdateModel()
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" PendingCallView::slotUpdateModel"));
    PendingCallModel *model = gPendingCallModelDb;
    if (model == nullptr)
        return;
    const int rows = model->listCount();
    // Done before the tiles are filled: it resizes the row, clears pressedIndex and ends a drag
    // while the tiles still hold their old calls.
    setPendingCallCount(rows);
    CallScreen *screen = CallScreen::instance();
    // Without a call screen the active id is 255. Rows with that id are skipped below, so no tile
    // can then be labelled Active.
    const int activeId = screen != nullptr ? screen->getActiveCallId() : kNoCall;
    const int activeState = screen != nullptr ? screen->getActiveCallState() : 23;
    for (int i = 0; i < tileCount; ++i) {
        CallDelegate *d = delegates[i];
        const int callId = i < rows ? model->callId(quint8(i)) : kNoCall;
        if (callId == kNoCall) {
            if (d->getCallIndex() != kNoCall)
                d->hide();
            continue;
        }
        const quint8 row = quint8(i);
        const int state = model->callState(row);
        QString name;
        QString number;
        // A non-zero value withholds the caller: the number stays empty and the name is replaced.
        if (model->cliPresent(row) != 0) {
            name = tr("Private");
        } else {
            name = model->name(row);
            number = model->number(row);
        }
        const int type = model->callType(row);
        // Puts one text in place of both lines; the empty number makes the tile centre it.
        auto only = [&](const QString &text) {
            name = text;
            number.clear();
        };
        // The first match wins. A conference state outranks the active call, and the type counts
        // only in state 3: there type 11 reads Reminder, while type 5 keeps the model's name and
        // number.
        if (IsConference(state))
            only(tr("Conference"));
        else if (state != 3 && callId == activeId && activeState != 8)
            only(tr("Active"));
        else if (state == 3 && type == 3)
            only(tr("Alarm"));
        else if (state == 3 && type == 11)
            only(tr("Reminder"));
        else if (state == 3 && type == 13)
            only(tr("Trunk Reservation call"));
        else if (state == 3 && type == 21)
            only(tr("Message Wait Notification"));
        else if (state == 3 && type == 23)
            only(tr("Security Alarm"));
        // Without a name the number moves up: an empty name with "201" becomes the name "201" and
        // an empty number. Without either, the tile reads Unknown.
        if (name.isEmpty()) {
            name = number.isEmpty() ? tr("Unknown") : number;
            number.clear();
        }
        // Needed when a tile that was hidden gets the same call back: its id is unchanged, so
        // setData emits no signal and slotCallIndexChanged does not run to show it.
        d->show();
        d->setData(name, number, callId, state);
    }
    scrollArea->horizontalScrollBar()->setValue(0);
}

void PendingCallView::slotCallIndexChanged(int index)
{
    CallDelegate *d = tile(index);
    if (d == nullptr)
        return;
    d->setVisible(d->getCallIndex() != kNoCall);
    // A tile that takes over the call with a request under way is disabled and dimmed.
    d->changeEnabled(d->getCallIndex() != processCallId);
}

// Tested in order: conference, 3, 8, then whether the id is the active call's. A state that meets
// none of these leaves the icon as it was.
void PendingCallView::slotStateChanged(int index)
{
    CallDelegate *d = tile(index);
    if (d == nullptr)
        return;
    const int state = d->getCallState();
    CallScreen *screen = CallScreen::instance();
    if (IsConference(state))
        d->changeIconImage(Pic(QStringLiteral("PendingCallIcon_Conference.png")));
    else if (state == 3)
        d->changeIconImage(Pic(QStringLiteral("PendingCallIcon_IC.png")));
    else if (state == 8)
        d->changeIconImage(Pic(QStringLiteral("PendingCallIcon_Hold.png")));
    else if (screen != nullptr && d->getCallIndex() == screen->getActiveCallId())
        d->changeIconImage(Pic(QStringLiteral("PendingCallIcon_Active.png")));
}

void PendingCallView::slotHValueChanged(int value)
{
    currentScrollValue = value;
    updateArrows(value);
}

// Records the call a request was sent for, or 255 for none. The call screen is told only on a
// change; slotClicked asks it for its processing flag before sending anything.
void PendingCallView::changeProcessCallId(int callId)
{
    if (callId == processCallId)
        return;
    processCallId = callId;
    if (CallScreen::instance() != nullptr)
        CallScreen::instance()->setIsOGProcessing(callId != kNoCall);
}

void PendingCallView::slotMouseFlickPressEvent(QMouseEvent *event)
{
    pressX = currentX = int(event->position().x());
    // During a snap the bar holds an in-between value, so the snap's end frame is taken as the
    // start of the new touch.
    pressScrollValue = snapTimeLine->state() == QTimeLine::Running ? snapTimeLine->endFrame()
                                                                    : scrollArea->horizontalScrollBar()->value();
}

void PendingCallView::slotMouseMoveEvent(QMouseEvent *event)
{
    CallDelegate *pressed = tile(pressedIndex);
    if (pressed == nullptr)
        return;
    const QPoint at = event->position().toPoint();
    currentX = at.x();
    // True beyond 20 pixels either way: after a press at 100, a move to 120 is not sideways but
    // 121 is.
    const bool sideways = !(currentX + 20 >= pressX && pressX >= currentX - 20);
    if (!scrollArea->contentsRect().contains(at) && !sideways) {
        // With pressX at 0, a later move at x 200 counts as 200 pixels sideways, so this block is
        // not entered again there and tapAccepted refuses the touch.
        pressX = currentX = 0;
        CallScreen *screen = CallScreen::instance();
        const int active = screen != nullptr ? screen->getActiveCallState() : 23;
        // A drag needs the active call in one of these four states and the pressed tile in state
        // 8. The fallback 23 matches none of them.
        const bool activeOk = active == 2 || active == 4 || active == 13 || active == 15;
        if (isDelegatePressed && !isClickHandled && !isPressAndHoldHandled && activeOk
            && pressed->getCallState() == 8) {
            dragDelegate->move(pressed->pos());
            dragDelegate->show();
            dragDelegate->raise();
            // Qt clips children to their parent, so the view grows to 272 to give the floating
            // tile room. endDrag shrinks it again.
            resize(480, 272);
            flickable.scrollLock = true;
        }
    }
    if (pressed->getCallIndex() == processCallId || !dragDelegate->isVisible())
        return;
    dragDelegate->changeNameText(pressed->getNameText());
    dragDelegate->changeNumberText(pressed->getNumberText());
    dragDelegate->changeIconImage(pressed->getImageSource());
    // 75 and 25 are half of the 150 by 50 tile, so it is held by its middle.
    dragDelegate->move(at.x() - 75, at.y() - 25);
}

void PendingCallView::slotPressed(int index, QMouseEvent *)
{
    isDelegatePressed = true;
    isPressAndHoldHandled = false;
    isClickHandled = false;
    dragDelegate->hide();
    pressedIndex = index;
}

// Every tile release ends a drag; a drop below the row joins the held call.
void PendingCallView::slotRelease(int index, QMouseEvent *event)
{
    isDelegatePressed = false;
    CallDelegate *released = tile(index);
    CallDelegate *pressed = tile(pressedIndex);
    if (dragDelegate->isVisible() && pressed != nullptr && released != nullptr && event != nullptr) {
        // The event is relative to the tile, so the tile's place in the row is added and the
        // scroll taken off. Tile 2 at x 301, scrolled by 150 and released at 40, gives 191.
        const int x = int(event->position().x()) + released->x() - scrollArea->horizontalScrollBar()->value();
        const int y = int(event->position().y()) + released->y();
        CallScreen *screen = CallScreen::instance();
        const int active = screen != nullptr ? screen->getActiveCallState() : 23;
        const bool activeOk = active == 2 || active == 4 || active == 13 || active == 15;
        // The drop target runs from x 131 to 349, and from just below one tile height down to 271.
        if (pressed->getCallState() == 8 && activeOk && x > 130 && x < 350 && y > dragDelegate->height() && y < 272
            && gCallHandlerDb != nullptr) {
            const int callId = pressed->getCallIndex();
            if (gCallHandlerDb->sendFeatureRequest(quint8(callId), 93))
                changeProcessCallId(callId);
            else
                Toast(uiMsgCantServe);
        }
    }
    endDrag();
}

void PendingCallView::endDrag()
{
    dragDelegate->hide();
    // Back to the row's height plus the detail panel's, the size the view has outside a drag.
    resize(480, contentWidget->height() + detailBackground->height());
    flickable.scrollLock = false;
}

// Calls the event filter directly instead of posting, so the event is dealt with before this
// returns and can live on the stack. A release reports no buttons held, as a real one would.
void PendingCallView::sendToFlickable(QEvent::Type type, const QPointF &at)
{
    if (flickable.lastViewport == nullptr)
        return;
    QMouseEvent synthetic(type, at, at, Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
    flickable.eventFilter(flickable.lastViewport, &synthetic);
}

// A release that moved the row snaps it to a tile border.
void PendingCallView::slotMouseReleaseEvent(QMouseEvent *event)
{
    // Nothing to do while a snap still runs, or when the row stands where it stood at the press.
    if (snapTimeLine->state() == QTimeLine::Running || pressScrollValue == currentScrollValue)
        return;
    // This slot listens to the same flickable, so its mouse signals are switched off around the
    // synthetic press and release, and on again only after both.
    flickable.mouseSignalsEnabled = false;
    sendToFlickable(QEvent::MouseButtonPress, event->position());
    const int v = scrollArea->horizontalScrollBar()->value();
    const int n = v / kTile + 1;
    const int d = pressScrollValue - currentScrollValue;
    int target = kTile * n;
    // n is the border to the right of v. From 150, moving on to 200 gives d -50 and target 300,
    // while 165 gives -15 and falls back to 150. From 300, moving back to 260 gives 40 and target
    // 150, while 290 gives 10 and returns to 300.
    if ((d >= 25) || (d < 0 && d > -25))
        target = kTile * (n - 1);
    snapTimeLine->setFrameRange(v, target);
    snapTimeLine->start();
    sendToFlickable(QEvent::MouseButtonRelease, event->position());
    flickable.mouseSignalsEnabled = true;
    flickable.scrollLock = false;
}

void PendingCallView::slotCallFlickableEvent(int frame)
{
    // The scroll bar clamps the value: with five calls a snap to 300 stops at 299.
    scrollArea->horizontalScrollBar()->setValue(frame);
}

// Shared test for click and hold: a tile must be pressed, no drag shown and the pointer within 20
// pixels of the press. Accepting also resets both x values, so call it once per gesture.
bool PendingCallView::tapAccepted()
{
    if (pressedIndex < 0 || pressedIndex >= tileCount || dragDelegate->isVisible())
        return false;
    if (!(currentX + 20 >= pressX && pressX >= currentX - 20))
        return false;
    pressX = currentX = 0;
    return true;
}

void PendingCallView::slotClicked(int index, QMouseEvent *)
{
    if (!tapAccepted())
        return;
    CallScreen *screen = CallScreen::instance();
    if (screen != nullptr && screen->getIsOGProcessing()) {
        Toast(uiMsgRequestPending);
        return;
    }
    CallDelegate *d = tile(index);
    if (d == nullptr || gCallHandlerDb == nullptr)
        return;
    // Set before the state is looked at, so that further moves of this touch cannot start a drag
    // even if nothing is sent.
    isClickHandled = true;
    int feature = 200;
    switch (d->getCallState()) {
    case 8: feature = 92; break;
    case 3: feature = 91; break;
    case 14: feature = 94; break;
    case 16: feature = 67; break;
    // Leaves before anything is sent, so the initial 200 never reaches the call handler.
    default: return;
    }
    const int callId = d->getCallIndex();
    if (gCallHandlerDb->sendFeatureRequest(quint8(callId), quint8(feature)))
        changeProcessCallId(callId);
    else
        Toast(uiMsgCantServe);
}

void PendingCallView::slotPressAndHold(int index)
{
    // Cleared even if the hold is refused below, so this touch can no longer become a drag.
    isDelegatePressed = false;
    if (!tapAccepted())
        return;
    CallDelegate *d = tile(index);
    const int state = d != nullptr ? d->getCallState() : -1;
    // A missing tile has state -1 and is refused here, which makes d valid from this point on.
    if ((state != 3 && state != 8 && state != 14 && state != 16) || isDetailPendingCallView)
        return;
    isPressAndHoldHandled = true;
    detailCallId = d->getCallIndex();
    // Places the panel under its tile: index 2 with the row scrolled by 150 gives 302 + 5 - 150 =
    // 157.
    detailBackground->resetGeometry(151 * index + 5 - scrollArea->horizontalScrollBar()->value(), 50);
    updateDetailFacilities(detailCallId, state);
    // 200 means there is nothing to offer, as in state 3 when the answer mode is not 0, and the
    // panel stays shut.
    if (facility1 != 200)
        setIsDetailPendingCallView(true);
}

// Each branch sets both facilities or neither, so a caller need only test the first.
void PendingCallView::updateDetailFacilities(int callId, int state)
{
    int f1 = 200;
    int f2 = 200;
    if (state == 3) {
        // The answer mode is looked up by list index, so the call id is translated first. The 255
        // used without a handler is not passed on, as the next condition tests the handler again.
        const quint8 index =
            gCallHandlerDb != nullptr ? gCallHandlerDb->findlistIndexfromCallId(quint8(callId)) : quint8(255);
        if (gCallHandlerDb != nullptr && gCallHandlerDb->getAnswerMode(index) == 0) {
            f1 = 91;
            f2 = 95;
        }
    } else if (state == 8) {
        f1 = 92;
        f2 = 99;
    } else if (state == 14) {
        f1 = 67;
        f2 = 110;
    } else if (state == 16) {
        f1 = 67;
        f2 = 99;
    }
    changeFacility1(f1);
    changeFacility2(f2);
}

void PendingCallView::changeFacility1(int id)
{
    if (id == facility1)
        return;
    facility1 = id;
    // The number is part of the picture's name: 92 loads PendingCall_Facility92.png. 200 keeps the
    // last picture.
    if (id != 200)
        button1->updateImageSource(Pic(QStringLiteral("PendingCall_Facility%1.png").arg(id)), false);
}

void PendingCallView::changeFacility2(int id)
{
    if (id == facility2)
        return;
    facility2 = id;
    if (id != 200)
        button2->updateImageSource(Pic(QStringLiteral("PendingCall_Facility%1.png").arg(id)), false);
}

// Everything tied to the panel switches together: the mouse area, the scroll lock and the stacking
// of the active call box. The box goes down on opening and comes back up only if the active call
// is a conference.
void PendingCallView::setIsDetailPendingCallView(bool open)
{
    detailMouseArea->setVisible(open);
    isDetailPendingCallView = open;
    flickable.scrollLock = open;
    detailBackground->setVisible(open);
    CallScreen *screen = CallScreen::instance();
    ActiveCallBox *box = screen != nullptr ? screen->getActiveCallBox() : nullptr;
    if (box == nullptr)
        return;
    if (open)
        box->lower();
    else if (IsConference(screen->getActiveCallState()))
        box->raise();
}

void PendingCallView::slotMousePressEvent(QMouseEvent *)
{
    setIsDetailPendingCallView(false);
}

void PendingCallView::slotButton1Clicked()
{
    sendDetailFacility(0);
}

void PendingCallView::slotButton2Clicked()
{
    sendDetailFacility(1);
}

// The buttons act on the call the detail view was opened for; with that
// call gone they only close the view.
void PendingCallView::sendDetailFacility(int button)
{
    const bool present = gPendingCallModelDb != nullptr && detailCallId != kNoCall
                         && gPendingCallModelDb->isCallIdPresent(quint8(detailCallId));
    const int feature = button == 0 ? facility1 : (button == 1 ? facility2 : 200);
    if (present && feature != 200 && gCallHandlerDb != nullptr) {
        if (gCallHandlerDb->sendFeatureRequest(quint8(detailCallId), quint8(feature)))
            changeProcessCallId(detailCallId);
        else
            Toast(uiMsgCantServe);
    }
    // Closes whether or not a request went out, which also releases the scroll lock.
    setIsDetailPendingCallView(false);
}

void PendingCallView::updateDetailView()
{
    DebugMsg(QStringLiteral(" PendingCallView::updateDetailView"));
    if (gPendingCallModelDb == nullptr)
        return;
    // This clears pressedIndex; the loop below sets it again from the row the detail call now
    // occupies.
    setPendingCallCount(gPendingCallModelDb->listCount());
    if (!isDetailPendingCallView || detailCallId == kNoCall)
        return;
    // The panel must not outlive its call, so it closes once the model no longer has the id.
    if (!gPendingCallModelDb->isCallIdPresent(quint8(detailCallId))) {
        setIsDetailPendingCallView(false);
        return;
    }
    for (int i = 0; i < qMin(pendingCallCount, tileCount); ++i) {
        if (delegates[i]->getCallIndex() == detailCallId) {
            pressedIndex = i;
            // The call may have changed state while the panel was open, so both buttons are worked
            // out again.
            updateDetailFacilities(detailCallId, delegates[i]->getCallState());
            return;
        }
    }
}
