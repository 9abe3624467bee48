// Stacks items from top to bottom at their size hints, a fixed gap apart;
// nothing is stretched, shrunk or wrapped.
#pragma once

#include "StackLayout.h"

class ColumnLayout : public StackLayout {
public:
    ColumnLayout(QWidget *parent, int margin, int spacing);
    ColumnLayout(int margin, int spacing);
    ~ColumnLayout() override;
};
