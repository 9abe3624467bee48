/*
 * Runs one window for two features, call pick-up and message wait, with a list on the left and an
 * extension field on the right; what a touch does depends on the feature open at that moment. For
 * pick-up, opening the window requests the list, and an answer, a refusal or a timeout ends the
 * wait. A tapped or held row, or the button, then records its origin in pickUpSource and emits
 * sigCallClicked, and processCallClicked sends the request from that record. Message wait skips
 * the signal: its button and cancel icons go straight to updateMessageWait.
 */
#include "CallPickUpScreen.h"

#include "BaseConfig.h"
#include "CallHandler.h"
#include "CallPickUp.h"
#include "CallScreenBase.h"
#include "EditBox.h"
#include "FeatureWindowKit.h"
#include "Flickable.h"
#include "Image.h"
#include "LineEdit.h"
#include "MainWindow.h"
#include "MessageWait.h"
#include "Rectangle.h"
#include "ScrollBar.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QAbstractItemModel>
#include <QDebug>
#include <QIcon>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {

// Feature numbers, compared with fwin::OpenedFeature() and with the number kept during a trip to
// the contacts.
const int kPickUp = 9;
const int kMessageWait = 45;
const int kExtensionRow = 1;
// Also the divisor that turns a y position into a row, so the delegates must paint rows of exactly
// this height.
const int kRowHeight = 50;
const int kListHeight = 221;
// How long the pick-up list request may go unanswered.
const int kListWaitMs = 10000;
const char kFont[] = "DejaVuSansCondensed";

// Must agree with the role numbers the list models answer to, as they are passed to index.data()
// unchanged.
enum Role_e { ROLE_NAME = 33, ROLE_NUMBER = 34, ROLE_CALLING = 35, ROLE_REFERENCE = 36 };

// Null when there is no such model or it has another type; callers test for that.
MessageWaitList *messageWaitList()
{
    return qobject_cast<MessageWaitList *>(fwin::ListModelOf(gMessageWaitDb));
}

QString Text(const QModelIndex &index, int role)
{
    // An invalid index yields an empty string, which lets slotPressEvent call this for a press
    // below the last row.
    return index.data(role).toString();
}

// Separator and the name (or the number) of one 50-px row.
void PaintRowText(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, int elideWidth)
{
    const QRect r = option.rect;
    painter->save();
    painter->setPen(QPen(QColor("#435a6d"), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->setPen(QPen(QColor("#FFFFFF"), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QFont font(kFont);
    font.setPixelSize(14);
    painter->setFont(font);
    const QString name = Text(index, ROLE_NAME);
    const QString shown = name.isEmpty() ? Text(index, ROLE_NUMBER) : name;
    painter->drawText(QRect(QPoint(r.left() + 10, r.top() + 17), r.bottomRight()), Qt::AlignLeft,
                      option.fontMetrics.elidedText(shown, Qt::ElideRight, elideWidth));
    painter->restore();
}

}  // namespace

void CallPickUpDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    PaintRowText(painter, option, index, 220);
}

QSize PickUpRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(240, kRowHeight);
}

void MessageWaitDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Text starts at 10 and is cut at 160 pixels, so it ends by 170, clear of the icon at 180.
    PaintRowText(painter, option, index, 160);
    const QRect r = option.rect;
    QIcon icon(fwin::Picture(index.row() == pressedRow ? "Alarm_Cancel_Button_Press.png" : "Alarm_Cancel_Button_Normal.png"));
    // The offsets 180 and 7 are repeated in onCancelIcon, which decides whether a press hits this
    // picture; move both together.
    icon.paint(painter, QRect(QPoint(r.left() + 180, r.top() + 7), r.bottomRight()), Qt::AlignLeft, QIcon::Normal,
               QIcon::Off);
}

CallPickUpScreen::CallPickUpScreen(QWidget *parent, bool visible) : FeatureWindowBase(parent)
{
    qDebug().noquote() << "Call PickUp Constructor";
    setObjectName("Call Pick Up Screen");
    if (parent != nullptr)
        setGeometry(parent->geometry());
    else
        setGeometry(0, 0, 480, 272);
    setVisible(visible);
    contentArea = new QWidget(this);
    contentArea->setGeometry(0, 46, 480, 226);
    listPane = new QWidget(contentArea);
    listPane->setGeometry(0, 0, 240, kListHeight);
    entryPane = new QWidget(contentArea);
    entryPane->setGeometry(240, 0, 240, 226);

    msgLabel = new TextLabel(120, 110, 16, QString(), listPane, "#FFFFFF", kFont, TEXT_CENTER, 0, false, 220, 0, true,
                             2, false, Qt::ElideRight, Qt::AlignHCenter);
    listView = new QListView(listPane);
    listView->setGeometry(0, 0, 240, kListHeight);
    listView->hide();
    listView->setFrameShape(QFrame::NoFrame);
    listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    listView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listView->viewport()->setAutoFillBackground(false);
    // The list covers the area of msgLabel and lets it show through, so the label is emptied
    // whenever rows are shown.
    listView->setStyleSheet("background: transparent");
    // Keeps the keyboard focus in the extension field while rows are being tapped.
    listView->setFocusPolicy(Qt::NoFocus);
    flick = new Flickable(this);
    flick->activateOn(listView);
    scrollBar = new ScrollBar(listPane, listView->verticalScrollBar(), kListHeight, 0.9f);
    scrollBar->move(scrollBar->x() - 3, scrollBar->y());
    scrollBar->hide();

    entryBackground = new Rectangle(0, 0, 240, 226, "white", entryPane, 0, 0, "#FFFFFF", 0.07f);
    extensionLabel = new TextLabel(10, 10, 16, tr("Extension Number"), entryPane, "#FFFFFF", kFont, TEXT_TOP_LEFT, 0,
                                   false, 0, 0, true, 1, false, Qt::ElideRight, Qt::AlignJustify);
    editBox = new EditBox(entryPane, 10, 36, 166, 36, 6, QString(), "#304354", "#556a80", 2, 4, true, 0, false, 1,
                          false);
    editBox->lineEdit->setFocus(Qt::OtherFocusReason);
    contactImg = new Image(180, 36, fwin::Picture("EditBox_Contact_Normal.png"), entryPane, IMAGE_TOP_LEFT, 0, true, true,
                           true, false);
    buttonImg = new Image(69, 87, fwin::Picture("Confirm_Dialog_Normal.png"), entryPane, IMAGE_TOP_LEFT, 0, true, true, true,
                          false);
    caption = new TextLabel(51, 18, 16, QString(), buttonImg, "#FFFFFF", kFont, TEXT_CENTER, 0, false, 0, 0, true, 1,
                            false, Qt::ElideRight, Qt::AlignJustify);
    pressHoldTimer = new QTimer(this);
    pressHoldTimer->setObjectName("holdTimer");
    pressHoldTimer->setSingleShot(true);
    // A press held for 800 ms acts without waiting for the release.
    pressHoldTimer->setInterval(800);

    connect(editBox, &EditBox::sigOpenQwerty, this, &CallPickUpScreen::slotEditBoxOpenQwerty);
    connect(contactImg, &Image::sigImagePressed, this, &CallPickUpScreen::slotContImgPressed);
    connect(contactImg, &Image::sigImageClicked, this, &CallPickUpScreen::slotRedirectToContact);
    // Holding the contact picture does the same as tapping it.
    connect(contactImg, QOverload<int>::of(&Image::sigImagePressAndHold), this,
            &CallPickUpScreen::slotRedirectToContact);
    connect(contactImg, &Image::sigImageRelease, this, &CallPickUpScreen::slotContImageRelease);
    // Press and release only swap the picture; the action hangs on the click signal.
    connect(buttonImg, &Image::sigImagePressed, this, &CallPickUpScreen::slotButtonElemPressed);
    connect(buttonImg, &Image::sigImageRelease, this, &CallPickUpScreen::slotButtonElemRelease);
    connect(buttonImg, &Image::sigImageClicked, this, &CallPickUpScreen::sigButtonElemClicked);
    connect(flick, QOverload<QMouseEvent *>::of(&Flickable::sigMousePress), this, &CallPickUpScreen::slotPressEvent);
    connect(flick, &Flickable::sigMouseRelease, this, &CallPickUpScreen::slotReleaseEvent);
    connect(flick, &Flickable::sigMouseMove, this, &CallPickUpScreen::slotMoveEvent);
    connect(pressHoldTimer, &QTimer::timeout, this, &CallPickUpScreen::slotPressAndHoldTriggered);
    listWaitTimer = new QTimer(this);
    listWaitTimer->setObjectName("listWaitTimer");
    listWaitTimer->setSingleShot(true);
    listWaitTimer->setInterval(kListWaitMs);
    connect(listWaitTimer, &QTimer::timeout, this, &CallPickUpScreen::slotRejectResponce);
    if (CallPickUp *pickUp = gCallPickUpDb) {
        connect(pickUp, &CallPickUp::sigUpdateResponce, this, &CallPickUpScreen::slotUpdateResponce);
        connect(pickUp, &CallPickUp::sigRejectResponce, this, &CallPickUpScreen::slotRejectResponce);
    }
    // Connected only here, so the list must already exist when the window is built for its count
    // changes to arrive.
    if (MessageWaitList *waiting = messageWaitList())
        connect(waiting, &MessageWaitList::sigListCountChanged, this, &CallPickUpScreen::countChanged);
}

CallPickUpScreen::~CallPickUpScreen()
{
    pressHoldTimer->stop();
    if (gCallPickUpDb != nullptr)
        disconnect(gCallPickUpDb, nullptr, this, nullptr);
    listWaitTimer->stop();
    if (QObject *waiting = messageWaitList())
        disconnect(waiting, nullptr, this, nullptr);
    // Signals are cut before the deletes below, so nothing emitted while one part goes down can
    // reach a slot that uses a part already deleted. The list view and the timers are left to
    // their Qt parents.
    disconnect(editBox, nullptr, this, nullptr);
    disconnect(contactImg, nullptr, this, nullptr);
    disconnect(buttonImg, nullptr, this, nullptr);
    disconnect(flick, nullptr, this, nullptr);
    disconnect(pressHoldTimer, nullptr, this, nullptr);
    // Must come while both the scroller and the list are still alive.
    flick->deactivateFrom(listView);
    delete msgLabel;
    delete entryBackground;
    delete extensionLabel;
    delete contactImg;
    delete editBox;
    delete buttonImg;
    delete scrollBar;
}

void CallPickUpScreen::changeVisibility(bool flag)
{
    fwin::Trace(QStringLiteral(" CallPickUpScreen::changeVisibility -- state :  %1  isviible :  %2")
                    .arg(flag ? "true" : "false", isVisible() ? "true" : "false"));
    // Repeating the current state does nothing, so a second show neither clears the field nor
    // sends another list request.
    if (flag == isVisible())
        return;
    if (!flag) {
        setVisible(false);
        // Otherwise the timeout could still fire and write its message into the hidden window.
        listWaitTimer->stop();
        listView->hide();
        scrollBar->hide();
        msgLabel->changeText(QString());
        return;
    }
    fwin::SetFocusPos(kExtensionRow);
    editBox->lineEdit->setFocus(Qt::OtherFocusReason);
    listView->verticalScrollBar()->setValue(0);
    // Taken from the model left on the view by the earlier opening, for use when the user comes
    // back from the contacts.
    const bool empty = listView->model() == nullptr || listView->model()->rowCount() == 0;
    // Return from the contacts: slotRedirectToContact stored the feature here before leaving. The
    // model, its rows and the typed number are kept, and no new request goes out.
    if (fidOfRedirectedContact == kPickUp || fidOfRedirectedContact == kMessageWait) {
        const bool pickUp = fidOfRedirectedContact == kPickUp;
        msgLabel->changeText(empty ? (pickUp ? tr("No call to pickup") : tr("No message wait")) : QString());
        fwin::SetTitle(pickUp ? tr("Pickup") : tr("Message Wait"));
        setPara();
        listView->show();
        // 200 matches neither feature, so the next opening takes the fresh path below.
        fidOfRedirectedContact = 200;
        typeFilterInContact = 2;
        // An empty value means no contact was handed over, and the number typed before the trip
        // stays.
        if (!passContactToFeature.isEmpty())
            editBox->lineEdit->setText(passContactToFeature);
        passContactToFeature.clear();
        setVisible(true);
        return;
    }
    editBox->lineEdit->clear();
    if (fwin::OpenedFeature() == kPickUp) {
        fwin::SetTitle(tr("Pickup"));
        caption->changeText(tr("Pickup"));
        // The view is shared, so the painter has to be swapped along with the model: only
        // message-wait rows carry a cancel icon.
        listView->setItemDelegate(&callPickUpDelegate);
        CallPickUpList *calls = qobject_cast<CallPickUpList *>(fwin::ListModelOf(gCallPickUpDb));
        listView->setModel(calls);
        // The list itself stays hidden until slotUpdateResponce reports entries.
        msgLabel->changeText(tr("Getting list of incoming call in your group..."));
        // A request that could not go out or gets no answer ends the wait
        // as a refused one does.
        if (calls != nullptr && calls->submitFileGetRequest())
            listWaitTimer->start();
        else
            slotRejectResponce();
    } else {
        fwin::SetTitle(tr("Message Wait"));
        caption->changeText(tr("Set"));
        listView->setItemDelegate(&messageWaitDelegate);
        listView->setModel(messageWaitList());
        // Message wait sends no request on opening; it shows what its model holds already.
        if (listView->model() != nullptr && listView->model()->rowCount() > 0) {
            msgLabel->changeText(QString());
            setPara();
            listView->show();
        } else {
            msgLabel->changeText(tr("No message wait"));
        }
    }
    setVisible(true);
}

// Fits the list and its indicator to the row count. Up to four rows (200 pixels) fit into 221, so
// the list shrinks to them and cannot scroll; with no model or no rows its height becomes 0. Call
// it after each change in the number of rows.
void CallPickUpScreen::setPara()
{
    const int n = listView->model() != nullptr ? listView->model()->rowCount() : 0;
    fwin::Trace(QStringLiteral(" CallPickUpScreen::setPara --count :  %1").arg(n));
    if (n < 5) {
        listView->resize(240, kRowHeight * n);
        scrollBar->hide();
        return;
    }
    listView->resize(240, kListHeight);
    // Ten rows make 500 pixels: the handle gets 221 / 500 * 0.9, about 0.40 of the track, and the
    // scroll range is 500 - 221 = 279.
    scrollBar->setScrollBar(listView->verticalScrollBar(), float(double(kListHeight) / (kRowHeight * n) * 0.9),
                            float(kRowHeight * n - kListHeight));
    scrollBar->show();
}

// Ends the wait for the pick-up list. The timer is stopped before the model check, so an answer
// without a model on the view cannot be followed by a timeout message.
void CallPickUpScreen::slotUpdateResponce(bool entries)
{
    fwin::Trace(" CallPickUpScreen::slotUpdateResponce");
    listWaitTimer->stop();
    if (listView->model() == nullptr)
        return;
    if (entries) {
        msgLabel->changeText(QString());
        listView->show();
        setPara();
    } else {
        msgLabel->changeText(tr("No call to pickup"));
        // An emptied list keeps no indicator of the rows it had.
        setPara();
    }
}

// Shared end for a refusal, a timeout and a request that could not be sent; in the last case the
// timer was never started and stopping it has no effect.
void CallPickUpScreen::slotRejectResponce()
{
    fwin::Trace(" CallPickUpScreen::slotRejectResponce");
    listWaitTimer->stop();
    msgLabel->changeText(tr("Can't serve. Wait and try again, or restart the phone."));
}

// Runs on the message-wait list's signal and after a successful set. It counts the model now on
// the view, which is the pick-up list if that feature is open, hence the feature check before the
// message-wait text is written.
void CallPickUpScreen::countChanged()
{
    if (listView->model() == nullptr)
        return;
    const int n = listView->model()->rowCount();
    fwin::Trace(QStringLiteral(" CallPickUpScreen::countChanged << count  %1").arg(n));
    if (n > 0) {
        msgLabel->changeText(QString());
        setPara();
        listView->show();
        return;
    }
    if (fwin::OpenedFeature() == kMessageWait)
        msgLabel->changeText(tr("No message wait"));
    listView->hide();
    scrollBar->hide();
}

// Takes a point in list content coordinates, scroll offset included, and tests it against the icon
// of the row where the press began. With pressPos 130 the row starts at 130 / 50 * 50 = 100, so
// the icon spans x 180 to 225 and y 107 to 142.
bool CallPickUpScreen::onCancelIcon(QPoint content) const
{
    const int rowTop = (pressPos / kRowHeight) * kRowHeight;
    return QRect(180, rowTop + 7, 46, 36).contains(content);
}

// Finds the pressed row again at the time of the action, as the list may have changed since the
// press. The current index follows its entry when rows move, and the number and reference saved at
// the press must still match; otherwise the result is -1 and no request is made for the row.
int CallPickUpScreen::pendingRow() const
{
    const QModelIndex current = listView->currentIndex();
    if (!current.isValid() || current.model() != listView->model())
        return -1;
    if (Text(current, ROLE_NUMBER) != pressedNumber || Text(current, ROLE_REFERENCE) != pressedReference)
        return -1;
    return current.row();
}

void CallPickUpScreen::slotPressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = listView->indexAt(at);
    // A press below the last row sets an invalid index, which pendingRow later answers with -1.
    listView->setCurrentIndex(index);
    pressedNumber = Text(index, ROLE_NUMBER);
    pressedReference = Text(index, ROLE_REFERENCE);
    // Held while the finger stays in the pressed row; slotMoveEvent clears it once the finger
    // leaves.
    flick->scrollLock = true;
    const int scroll = listView->verticalScrollBar()->value();
    // Stored with the scroll offset added: a press at y 30 in a list scrolled by 100 gives 130,
    // the third row.
    pressPos = at.y() + scroll;
    rowPressed = true;
    // For pick-up the whole row can be held; for message wait the timer starts only on the cancel
    // icon, so a press elsewhere in the row has no action.
    if (fwin::OpenedFeature() != kMessageWait) {
        pressHoldTimer->start();
        return;
    }
    if (onCancelIcon(QPoint(at.x(), at.y() + scroll))) {
        pressHoldTimer->start();
        messageWaitDelegate.pressedRow = index.row();
        listView->viewport()->update();
        cancelPressed = true;
    }
}

void CallPickUpScreen::slotMoveEvent(QMouseEvent *event)
{
    if (!rowPressed)
        return;
    const QPoint at = event->position().toPoint();
    const QPoint content(at.x(), at.y() + listView->verticalScrollBar()->value());
    const int rowTop = (pressPos / kRowHeight) * kRowHeight;
    // Leaving the row turns the press into a scroll: the hold is called off, and the release no
    // longer counts as a tap.
    if (!QRect(0, rowTop, 240, kRowHeight).contains(content)) {
        pressHoldTimer->stop();
        flick->scrollLock = false;
        rowPressed = false;
    }
    // Sliding off the icon drops the cancel for good; sliding back does not restore it, since only
    // a new press sets cancelPressed.
    if (fwin::OpenedFeature() == kMessageWait && !onCancelIcon(content)) {
        messageWaitDelegate.pressedRow = -1;
        listView->viewport()->update();
        pressHoldTimer->stop();
        cancelPressed = false;
    }
}

// Common end of a tap and a hold on a cancel icon. Clearing cancelPressed keeps the release that
// follows a hold from sending a second cancel.
void CallPickUpScreen::releaseCancel()
{
    messageWaitDelegate.pressedRow = -1;
    listView->viewport()->update();
    updateMessageWait(false);
    cancelPressed = false;
}

void CallPickUpScreen::slotReleaseEvent(QMouseEvent *)
{
    flick->scrollLock = true;
    pressPos = 0;
    // Stopped before acting, so a tap cannot also trigger the hold action.
    pressHoldTimer->stop();
    const int feature = fwin::OpenedFeature();
    if (feature == kMessageWait && cancelPressed) {
        releaseCancel();
    } else if (feature == kPickUp && rowPressed) {
        // Set before the signal, because processCallClicked reads it: 0 is the pressed row, 1 the
        // typed extension and -1 nothing pending.
        pickUpSource = 0;
        emit sigCallClicked();
    }
    rowPressed = false;
}

void CallPickUpScreen::slotPressAndHoldTriggered()
{
    flick->scrollLock = true;
    pressPos = 0;
    if (!rowPressed)
        return;
    // Marks the press as used up, so lifting the finger after a hold does not pick up the call
    // again.
    rowPressed = false;
    const int feature = fwin::OpenedFeature();
    if (feature == kMessageWait && cancelPressed) {
        releaseCancel();
    } else if (feature == kPickUp) {
        pickUpSource = 0;
        emit sigCallClicked();
    }
}

void CallPickUpScreen::slotContImgPressed()
{
    contactImg->updateImageSource(fwin::Picture("EditBox_Contact_Press.png"), false);
}

void CallPickUpScreen::slotContImageRelease()
{
    contactImg->updateImageSource(fwin::Picture("EditBox_Contact_Normal.png"), false);
}

void CallPickUpScreen::slotButtonElemPressed()
{
    buttonImg->updateImageSource(fwin::Picture("Confirm_Dialog_Press.png"), false);
}

void CallPickUpScreen::slotButtonElemRelease()
{
    buttonImg->updateImageSource(fwin::Picture("Confirm_Dialog_Normal.png"), false);
}

void CallPickUpScreen::sigButtonElemClicked()
{
    // Applies to both features; apart from being non-empty, the input is passed on unchecked.
    if (editBox->getInputText().isEmpty()) {
        fwin::Alert(tr("Invalid Extension Number"));
        return;
    }
    if (fwin::OpenedFeature() == kPickUp) {
        pickUpSource = 1;
        emit sigCallClicked();
        return;
    }
    updateMessageWait(true);
}

// Sends the pick-up request chosen by pickUpSource and returns whether it went out. A listed call
// is sent with its reference, number and calling value; a typed extension goes with the other two
// empty. With no pending source, no call handler or a row that is gone, nothing is sent and the
// result is false.
bool CallPickUpScreen::processCallClicked()
{
    bool sent = false;
    QString number;
    if (pickUpSource == 0) {
        const int row = pendingRow();
        if (row >= 0 && gCallHandlerDb != nullptr) {
            const QModelIndex index = listView->model()->index(row, 0);
            number = Text(index, ROLE_NUMBER);
            sent = gCallHandlerDb->sendCallFromSelectiveCallPickUp(Text(index, ROLE_REFERENCE), number,
                                                                   Text(index, ROLE_CALLING));
        }
    } else if (pickUpSource == 1 && gCallHandlerDb != nullptr) {
        number = editBox->getInputText();
        sent = gCallHandlerDb->sendCallFromSelectiveCallPickUp(QString(), number, QString());
    }
    // The call screen is told only after the request has gone out.
    if (sent) {
        if (gCallScreen != nullptr)
            gCallScreen->makeCall(QString(), number);
    }
    editBox->lineEdit->clear();
    // Reset even after a failure, so a later call cannot reuse an old choice.
    pickUpSource = -1;
    return sent;
}

// Sets a message wait on the typed extension, or cancels the one in the pressed row.
void CallPickUpScreen::updateMessageWait(bool set)
{
    fwin::Trace(QStringLiteral(" CallPickUpScreen::updateMessageWait -- setMessageWaitFlag %1").arg(set ? "true" : "false"));
    // Read before the field is cleared on the next line, which happens even if the gate then turns
    // the request down.
    const QString station = editBox->getInputText();
    editBox->lineEdit->clear();
    if (!fwin::RequestGate(kMessageWait))
        return;
    MessageWaitList *waiting = messageWaitList();
    bool sent = false;
    if (set) {
        sent = waiting != nullptr && waiting->submitSetMessageWait(station);
    } else {
        const int row = pendingRow();
        // The entry vanished since the press, so it ends without a message. The check must precede
        // the cast below, where -1 would become 65535.
        if (row < 0)
            return;
        sent = waiting != nullptr && waiting->submitCancelMessageWait(quint16(row));
    }
    if (!sent) {
        fwin::Toast(uiMsgCantServe);
        return;
    }
    // Reached only once the request is out; a failed one shows the toast and leaves no processing
    // mark.
    fwin::MarkProcessing(kMessageWait);
    // A cancel does not refresh here and leaves that to the list's count signal.
    if (set)
        countChanged();
}

void CallPickUpScreen::slotEditBoxOpenQwerty()
{
    changeFocus(false);
    fwin::KeypadSetup k;
    k.title = QStringLiteral("Extension Number");
    k.length = editBox->maxLen;
    k.value = editBox->getInputText();
    k.star = true;
    k.hash = true;
    k.editMode = 5;
    // Any feature other than pick-up is passed on as message wait.
    k.featureId = fwin::OpenedFeature() == kPickUp ? kPickUp : kMessageWait;
    // The cursor goes along with the text, and setFieldValueFromQwerty puts both back.
    k.cursor = editBox->lineEdit->cursorPosition();
    fwin::OpenKeypad(k);
}

void CallPickUpScreen::setFieldValueFromQwerty()
{
    // Keypad text is taken only while the focus position is the extension row, which
    // changeVisibility sets on opening.
    if (fwin::FocusPos() != kExtensionRow)
        return;
    editBox->lineEdit->setText(fwin::KeypadText());
    // Has to follow setText, which moves the cursor to the end.
    editBox->lineEdit->setCursorPosition(fwin::KeypadCursor());
}

void CallPickUpScreen::changeFocus(bool flag)
{
    fwin::Trace(QStringLiteral(" CallPickUpScreen::changeFocus  focus : %1").arg(flag ? "true" : "false"));
    // Losing focus needs no work, and while the keypad claims the focus the field must not take it
    // back.
    if (!flag || fwin::KeypadTakesFocus())
        return;
    if (fwin::FocusPos() == kExtensionRow)
        editBox->lineEdit->setFocus(Qt::OtherFocusReason);
}

void CallPickUpScreen::slotRedirectToContact()
{
    // Emptied first, so that coming back without a contact is recognised and the typed number
    // survives.
    passContactToFeature.clear();
    typeFilterInContact = 0;
    // changeVisibility compares this on return to tell a trip to the contacts from a fresh
    // opening; both feature numbers, 9 and 45, fit into the 8 bits.
    fidOfRedirectedContact = quint8(fwin::OpenedFeature() & 0xff);
    emit sigRedirectToContact();
}

void CallPickUpScreen::slotOnLanguageChanged()
{
    fwin::Trace(" CallPickUpScreen::slotOnLanguageChanged");
    extensionLabel->changeText(tr("Extension Number"));
}
