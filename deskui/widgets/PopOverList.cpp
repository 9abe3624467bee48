/*
 * Builds a box with a list, scroll indicator and arrow, and decides from press, move and release
 * whether a touch was a tap. The events arrive through flick; onListReleased() judges the touch
 * and passes a tap to onListClicked(), which stores the row and then reports it at once or after a
 * short delay. Signals carry no row, so receivers read selectedOptionIndex. Layout goes through
 * rowsShown: resizeGeometry() counts the model's rows and place() puts box and arrow where they
 * belong.
 */
#include "PopOverList.h"

#include "ComboBoxListModel.h"
#include "Image.h"
#include "ListTouch.h"
#include "ListView.h"
#include "Rectangle.h"
#include "ScrollBar.h"
#include "UiConstants.h"
#include "WidgetParts.h"

#include <QAbstractListModel>
#include <QDebug>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <cstdlib>

namespace {

// Has to agree with the height in sizeHint(): the box is sized from this number, but the rows are
// laid out from the delegate's.
const int kRowHeight = 50;
const int kIconZone = 47;
const int kIconSide = 32;
const int kTapSlack = 10;

}  // namespace

PopOverListDelegate::PopOverListDelegate(QObject *parent) : QAbstractItemDelegate(parent) {}

PopOverListDelegate::~PopOverListDelegate() = default;

// save() and restore() keep the pen and font set here from leaking into the next row.
void PopOverListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    painter->save();
    painter->setPen(QPen(QColor("#394652"), 1));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    const QString text = index.data(ComboBoxListModel::PopUpOptionRole).toString();
    QString iconPath = index.data(ComboBoxListModel::SelectedIconRole).toString();
    // A row without its own picture falls back to one numbered by its position, for instance
    // Presence_Icon2.png for the third row.
    if (iconPath.isEmpty())
        iconPath = imagePathPrefix + QStringLiteral("Presence_Icon%1.png").arg(index.row());
    const QPixmap picture(iconPath);
    int offset = 0;
    if (picture.isNull() == false) {
        // A larger picture (a feature's 48 px one) is shrunk to the icon
        // place: it never runs under the text.
        const int side = qMin(kIconSide, r.height());
        QIcon(picture).paint(painter, QRect(r.left() + 3, r.top() + (r.height() - side) / 2, side, side),
                             Qt::AlignLeft | Qt::AlignVCenter, QIcon::Normal, QIcon::Off);
        // Room for the 3 px margin and the 32 px picture. Text then starts at 5 + 35 = 40 px and
        // may be 249 - 35 = 214 px wide; without a picture it starts at 5 px and may use 249 px.
        offset = 35;
    }
    if (text.isEmpty() == false) {
        QFont font(uiFontFamily);
        font.setPixelSize(16);
        painter->setFont(font);
        painter->setPen(QColor("#FFFFFF"));
        painter->drawText(QRect(QPoint(r.left() + 5 + offset, r.top()), r.bottomRight()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, 249 - offset));
    }
    painter->restore();
}

QSize PopOverListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(269, 50);
}

PopOverList::PopOverList(QWidget *parent, int listWidth, QAbstractListModel *model, QAbstractItemDelegate *delegate,
                         int listX, int arrowX, int listY, int bottomMargin, bool openUpward, bool clickImmediately,
                         bool iconMode)
    : QWidget(parent),
      listX(listX),
      arrowX(arrowX),
      listWidth(listWidth),
      listY(listY),
      bottomMargin(bottomMargin),
      openUpward(openUpward),
      clickImmediately(clickImmediately),
      iconMode(iconMode)
{
    qDebug() << "PopOverList Constructor Start";
    if (parent != nullptr)
        resize(parent->size());
    clickDelayTimer.setObjectName(QStringLiteral("clickDelayTimer"));
    holdTimer.setObjectName(QStringLiteral("holdTimer"));
    const int n = model != nullptr ? model->rowCount() : 0;
    rowsShown = n;
    // Caps the visible height at four rows: six rows give 200 px, and the other 100 px are reached
    // by scrolling.
    const int shown = kRowHeight * qBound(0, n, maxVisibleRows);

    // Two pixels more than the rows, because the list sits 1 px inside the box on each side.
    box = new Rectangle(0, 0, listWidth, shown + 2, 4, QStringLiteral("#6A7986"), QStringLiteral("#1D2E3D"), this, 1,
                        0.85f);
    list = new ListView(box);
    list->setGeometry(1, 1, listWidth - 2, shown);
    list->setFrameShape(QFrame::NoFrame);
    list->viewport()->setAutoFillBackground(false);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The delegate paints at the same family and 16 px size but elides with the metrics of the
    // view's font, so the two fonts must stay alike for the cut to fit.
    QFont font(uiFontFamily);
    font.setPixelSize(16);
    list->setFont(font);
    indicator = new ScrollBar(list, list->verticalScrollBar(), float(kRowHeight * n - 200), 0.36f);
    // The indicator lies over the list, so touches on it have to fall through to the rows.
    indicator->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    indicator->setVisible(n > maxVisibleRows);
    // A given delegate is taken over: the list becomes its parent and deletes it, so the caller
    // must not.
    if (delegate != nullptr)
        delegate->setParent(list);
    else
        delegate = new PopOverListDelegate(list);
    ownDelegate = delegate;
    arrowImage = NewPicture(this, arrowX, 0, openUpward ? QStringLiteral("Down_Arrow.png") : QStringLiteral("Up_Arrow.png"),
                            IMAGE_TOP_LEFT);

    // setListModel() also runs the layout, which uses the box, the indicator and the arrow; all of
    // them have to exist by now.
    if (model != nullptr)
        setListModel(model);
    list->setItemDelegate(ownDelegate);
    ActivateOptionList(&flick, list);
    clickDelayTimer.setInterval(200);
    clickDelayTimer.setSingleShot(true);
    holdTimer.setInterval(800);
    holdTimer.setSingleShot(true);
    connect(&holdTimer, &QTimer::timeout, this, &PopOverList::onPressAndHold, Qt::UniqueConnection);
    connect(&clickDelayTimer, &QTimer::timeout, this, &PopOverList::clickDelayTimerTimeout, Qt::UniqueConnection);
    connect(&flick, QOverload<QMouseEvent *>::of(&Flickable::sigMousePress), this, &PopOverList::onListPressed,
            Qt::UniqueConnection);
    connect(&flick, &Flickable::sigMouseRelease, this, &PopOverList::onListReleased, Qt::UniqueConnection);
    connect(&flick, &Flickable::sigMouseMove, this, &PopOverList::verticalValueChanged, Qt::UniqueConnection);
    place();
    show();
    qDebug() << "PopOverList Constructor End";
}

PopOverList::~PopOverList()
{
    // flick is a member declared before the two timers and so is destroyed after them. Cutting its
    // connections first keeps a late signal from reaching slots that use those timers.
    flick.disconnect(this);
}

int PopOverList::rowsOfModel() const
{
    return list->model() != nullptr ? list->model()->rowCount() : 0;
}

// Works from rowsShown, which can be -1 after a hide; the lower bound turns that into an empty box
// 2 px high. Opening upward on a 272 px layer with three rows and a bottom margin of 40 gives h =
// 152 and top = 272 - 152 - 40 - 12 = 68.
void PopOverList::place()
{
    const int h = kRowHeight * qBound(0, rowsShown, maxVisibleRows) + 2;
    const int top = openUpward ? height() - h - bottomMargin - 12 : listY;
    box->resetGeometry(unsigned(listX), unsigned(top), unsigned(listWidth), unsigned(h));
    // The arrow overlaps the box by 2 px below or 1 px above, so that no gap shows at the border.
    const int arrowY = openUpward ? top + h - 2 : top - arrowImage->height() + 1;
    arrowImage->resetGeometry(arrowX, arrowY);
}

void PopOverList::setListModel(QAbstractListModel *model)
{
    if (model == nullptr)
        return;
    list->setModel(model);
    resizeGeometry();
}

// Changes only the stored count. The box keeps its size until a layout runs, and resizeGeometry()
// replaces the count with the model's own.
void PopOverList::setOptionListCount(int count)
{
    rowsShown = count != 0 ? count : rowsOfModel();
}

void PopOverList::setSelectedOptionIndex(QModelIndex index)
{
    selectedOptionIndex = index;
    list->setCurrentIndex(index);
    list->viewport()->update();
}

void PopOverList::setPosition(QModelIndex index)
{
    list->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void PopOverList::setLastPosition()
{
    list->scrollToBottom();
}

void PopOverList::resizeGeometry()
{
    const int n = rowsOfModel();
    rowsShown = n;
    const int shown = kRowHeight * qMin(n, maxVisibleRows);
    indicator->setVisible(n > maxVisibleRows);
    box->resetGeometry(unsigned(listWidth), unsigned(shown + 2));
    list->setGeometry(1, 1, box->width() - 2, shown);
    // Example with five rows: the visible share is 200 / 250 = 0.8 and the scroll range is 250 -
    // 200 = 50 px. With four rows or fewer nothing scrolls and the hidden indicator keeps its old
    // values.
    if (n > maxVisibleRows) {
        indicator->setScrollBar(list->verticalScrollBar(), 200.0f / float(kRowHeight * n),
                                float(kRowHeight * n - 200));
        indicator->yPosition();
    }
    place();
}

void PopOverList::setIsVisible(bool visible)
{
    setVisible(visible);
    if (visible == false) {
        // The constructor's clickImmediately lasts until the first hide; taps after a reopening go
        // through the 200 ms delay, except in icon mode.
        clickImmediately = false;
        setOptionListCount(-1);
        pressPoint = pointerPoint = QPoint();
        // A click or hold of this opening reports nothing later.
        clickDelayTimer.stop();
        holdTimer.stop();
    }
    emit sigVisibleChanged(visible);
}

void PopOverList::setListDelegate(QAbstractItemDelegate *delegate)
{
    list->setItemDelegate(delegate);
}

void PopOverList::switchListDelegate(bool useGiven, QAbstractItemDelegate *delegate)
{
    // ownDelegate is the one chosen in the constructor. setListDelegate() does not replace it, so
    // passing false here brings it back.
    list->setItemDelegate(useGiven ? delegate : ownDelegate);
}

void PopOverList::onListPressed(QMouseEvent *event)
{
    pressPoint = pointerPoint = event->position().toPoint();
    holdTimer.start();
    const int w = list->width();
    // The rightmost 47 px count as the icon. In a list 268 px wide that is x from 221 to 267. The
    // place of the press decides, not that of the release.
    inIconZone = pressPoint.x() >= w - kIconZone && pressPoint.x() <= w - 1;
}

void PopOverList::verticalValueChanged(QMouseEvent *event)
{
    pointerPoint = event->position().toPoint();
}

void PopOverList::onListReleased(QMouseEvent *event)
{
    pointerPoint = event->position().toPoint();
    // A tap ends before the 800 ms hold, moves at most 10 px vertically and stays in one row. In
    // an unscrolled list, y from 60 to 68 is a tap; 60 to 72 moves too far, and 48 to 52 crosses
    // from row 0 into row 1. The timer must be read before it is stopped below.
    const bool tap = holdTimer.isActive() && std::abs(pressPoint.y() - pointerPoint.y()) <= kTapSlack &&
                     list->indexAt(pressPoint).row() == list->indexAt(pointerPoint).row() && pointerPoint.x() >= 0 &&
                     pointerPoint.x() <= box->width();
    // A hold is no longer possible once the finger is up.
    holdTimer.stop();
    if (tap) {
        pressPoint = pointerPoint = QPoint();
        onListClicked(event);
    }
    emit sigReleased();
}

void PopOverList::onListClicked(QMouseEvent *event)
{
    const QModelIndex index = list->indexAt(event->position().toPoint());
    // Touches below the last row pass the tap test, since both points then have row -1; they end
    // here.
    if (index.isValid() == false)
        return;
    // The selection is stored before any signal goes out, because receivers look it up there.
    list->setCurrentIndex(index);
    selectedOptionIndex = list->currentIndex();
    // Icon mode comes first and reports at once, whatever clickImmediately says.
    if (iconMode) {
        if (inIconZone)
            emit sigIconClicked();
        else
            emit sigOptionClicked();
    } else if (clickImmediately) {
        emit sigOptionClicked();
    } else {
        // Starting a running timer restarts it, so two taps within 200 ms give one signal, for the
        // later row.
        clickDelayTimer.start();
    }
}

// Once this has fired the timer is inactive, so the release that follows is not taken for a tap.
void PopOverList::onPressAndHold()
{
    emit sigPressAndHold();
}

void PopOverList::clickDelayTimerTimeout()
{
    emit sigOptionClicked();
}

void PopOverList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit sigClosePopUpList();
    QWidget::mousePressEvent(event);
}
