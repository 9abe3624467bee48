/*
 * Fixes the stacking direction to horizontal and passes margin and spacing on to StackLayout
 * unchanged.
 */
#include "RowLayout.h"

RowLayout::RowLayout(QWidget *parent, int margin, int spacing) : StackLayout(Qt::Horizontal, parent, margin, spacing) {}

RowLayout::RowLayout(int margin, int spacing) : StackLayout(Qt::Horizontal, margin, spacing) {}

RowLayout::~RowLayout() = default;
