/*
 * Wraps a QListView so that a row is reported after a delay and, with confirm set, only from a
 * press on the row already current. The event filter saves the current row before the view handles
 * the press, slotOnPressed compares it with the row now current and may start the delay, and
 * slotOnClicked notes the click. The timeout joins the two: it emits only if a click has been
 * noted.
 */
#include "CallListView.h"

#include "ScrollBar.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QListView>
#include <QScrollBar>

namespace {

const int kRowHeight = 50;

}  // namespace

CallListView::CallListView(QWidget *parent, int x, int y, QAbstractItemModel *model, QAbstractItemDelegate *delegate,
                           bool confirm)
    : QWidget(parent), confirm(confirm)
{
    move(x, y);
    hide();
    clickDelayTimer.setObjectName(QStringLiteral("clickDelayTimer"));
    list = new QListView(this);
    // The list takes what is left of 272 px below y: y = 40 gives a height of 232.
    list->setGeometry(0, 0, 480, 272 - y);
    resize(480, 272 - y);
    list->setModel(model);
    if (delegate != nullptr)
        list->setItemDelegate(delegate);
    list->viewport()->installEventFilter(this);
    const int rows = model != nullptr ? model->rowCount() : 0;
    // The third argument is the height of the rows beyond the list: 10 rows in a 232 px list give
    // 500 - 232 = 268.
    indicator = new ScrollBar(list, list->verticalScrollBar(), float(kRowHeight * rows - list->height()), 0.2f);
    indicator->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    clickDelayTimer.setInterval(500);
    clickDelayTimer.setSingleShot(true);
    connect(&clickDelayTimer, &QTimer::timeout, this, &CallListView::slotClickDelayTimerTimeout, Qt::UniqueConnection);
    connect(list, &QAbstractItemView::pressed, this, &CallListView::slotOnPressed, Qt::UniqueConnection);
    connect(list, &QAbstractItemView::clicked, this, &CallListView::slotOnClicked, Qt::UniqueConnection);
    show();
}

CallListView::~CallListView() = default;

void CallListView::setListModel(QAbstractItemModel *model)
{
    // The view does not take ownership of the model, so the caller must keep it alive.
    list->setModel(model);
    const int rows = model != nullptr ? model->rowCount() : 0;
    indicator->setScrollBar(list->verticalScrollBar(), 0.2f, float(kRowHeight * rows - list->height()));
}

void CallListView::setListDelegate(QAbstractItemDelegate *delegate)
{
    list->setItemDelegate(delegate);
}

bool CallListView::eventFilter(QObject *watched, QEvent *event)
{
    // The list makes the pressed row current before it reports the press.
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonPress)
        currentBeforePress = list->currentIndex();
    return QWidget::eventFilter(watched, event);
}

void CallListView::slotOnPressed()
{
    clickDelayTimer.stop();
    remembered = currentBeforePress;
    // With confirm set and row 3 current, a press on row 5 only makes row 5 current; the next
    // press on row 5 starts the delay. An invalid remembered index never counts as a match.
    if (confirm == false || (list->currentIndex() == remembered && remembered.isValid()))
        clickDelayTimer.start();
}

void CallListView::slotOnClicked()
{
    clicked = true;
}

void CallListView::slotClickDelayTimerTimeout()
{
    if (clicked == false)
        return;
    clicked = false;
    // The index is read now, not at the click, so it is the row current when the delay ends.
    emit sigListClicked(list->currentIndex());
}
