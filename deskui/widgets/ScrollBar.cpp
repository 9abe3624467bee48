/*
 * Draws a thin thumb at the parent's right edge that follows a QScrollBar. Changes of the bar's
 * value lead to yPosition, which turns the value into an offset and moves the thumb.
 */
#include "ScrollBar.h"

#include "Rectangle.h"
#include "UiConstants.h"

#include <QScrollBar>

#include <cmath>

int ScrollThumbOffset(int value, int travel, float range, bool truncate)
{
    // Without content beyond the visible part there is nothing to follow.
    if (range <= 0.0f)
        return 0;
    // Value 1 with travel 150 and range 100 gives 1.5, so 1 when truncated and 2 when rounded.
    // Values beyond the range stop at the end of the travel.
    const float q = float(value * travel) / range;
    const int p = truncate ? int(q) : int(std::lround(q));
    return p < travel ? p : travel;
}

ScrollBar::ScrollBar(QWidget *parent, QScrollBar *bar, float range, float ratio)
    : QWidget(parent), range(range), ratio(ratio), sourceBar(bar)
{
    const int h = parent != nullptr ? parent->height() : 0;
    const int w = parent != nullptr ? parent->width() : 0;
    setGeometry(w - 15, 0, 15, h);
    computeThumbLength();
    const QString colour = uiColorList.at(3);
    thumb = new Rectangle(11, 0, 2, thumbLength, 0, colour, colour, this, 0, 1.0f);
    if (bar != nullptr)
        connect(bar, &QScrollBar::valueChanged, this, &ScrollBar::yPosition, Qt::UniqueConnection);
    show();
}

ScrollBar::~ScrollBar()
{
    delete thumb;
}

void ScrollBar::computeThumbLength()
{
    const int h = heightSize();
    // Never shorter than 20 px: height 400 with ratio 0.5 gives 220, with ratio 0.04 it gives 20.
    thumbLength = h <= 20 ? 20 : h + 20;
}

int ScrollBar::heightSize()
{
    return int(float(height()) * ratio);
}

void ScrollBar::setScrollBar(QScrollBar *bar, float ratio, float range)
{
    sourceBar = bar;
    // Order matters: the thumb length depends on the new height and ratio, and the final position
    // depends on the new thumb length.
    resize(15, parentWidget() != nullptr ? parentWidget()->height() : height());
    this->ratio = ratio;
    this->range = range;
    computeThumbLength();
    thumb->resetGeometry(2, unsigned(thumbLength));
    yPosition();
}

void ScrollBar::setThumbWidth(int width)
{
    thumb->resetGeometry(unsigned(width), unsigned(thumb->height()));
}

int ScrollBar::yPosition()
{
    const int travel = height() - thumb->height();
    const int value = sourceBar != nullptr ? sourceBar->value() : 0;
    const int p = ScrollThumbOffset(value, travel, range, false);
    thumb->move(thumb->x(), p);
    return p;
}
