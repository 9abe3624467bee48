/*
 * Fixes StackLayout's direction to vertical; both constructors merely pass on margin and spacing.
 */
#include "ColumnLayout.h"

ColumnLayout::ColumnLayout(QWidget *parent, int margin, int spacing) : StackLayout(Qt::Vertical, parent, margin, spacing) {}

ColumnLayout::ColumnLayout(int margin, int spacing) : StackLayout(Qt::Vertical, margin, spacing) {}

ColumnLayout::~ColumnLayout() = default;
