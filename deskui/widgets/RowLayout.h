// Stacks items from left to right at their size hints, a fixed gap apart;
// nothing is stretched, shrunk or wrapped.
#pragma once

#include "StackLayout.h"

class RowLayout : public StackLayout {
public:
    RowLayout(QWidget *parent, int margin, int spacing);
    RowLayout(int margin, int spacing);
    ~RowLayout() override;
};
