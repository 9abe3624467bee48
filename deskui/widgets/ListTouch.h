// Touch plumbing shared by the option lists.
#pragma once

#include <QObject>

class Flickable;
class QAbstractItemView;

// Registers the list with the kinetic filter, which reports every touch on
// it. The taps the filter replays afterwards are kept from the list view:
// the option lists set its current row themselves from the reports.
void ActivateOptionList(Flickable *scroller, QAbstractItemView *list);
