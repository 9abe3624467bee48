// A 480 x 200 scroll area at (0, 46) of a test screen with 800 px of
// content, scrolled by the kinetic filter on a stepped clock.
#pragma once

#include "Flickable.h"

#include "GuiTestKit.h"

#include <QScrollArea>
#include <QScrollBar>

struct ScrolledList {
    explicit ScrolledList(QWidget *screen)
    {
        area = new QScrollArea(screen);
        area->setGeometry(0, 46, 480, 200);
        area->setFrameShape(QFrame::NoFrame);
        content = new QWidget;
        content->resize(480, 800);
        area->setWidget(content);
        area->show();
        flick = new Flickable(screen);
        flick->activateOn(area);
    }
    QScrollBar *bar() const { return area->verticalScrollBar(); }

    SteppedClock clock;
    QScrollArea *area = nullptr;
    QWidget *content = nullptr;
    Flickable *flick = nullptr;
};
