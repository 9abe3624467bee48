/*
 * Puts two event filters on an option list, so that the scroller's handles touches first and
 * ReplaySink swallows the mouse events that get past it, before the list can change its current
 * row.
 */
#include "ListTouch.h"

#include "Flickable.h"

#include <QAbstractItemView>
#include <QEvent>

namespace {

class ReplaySink : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: return true;
        default: return false;
        }
    }
};

}  // namespace

void ActivateOptionList(Flickable *scroller, QAbstractItemView *list)
{
    // Filters run newest first: the scroller's sees each touch before this.
    list->viewport()->installEventFilter(new ReplaySink(list));
    scroller->activateOn(list);
}
