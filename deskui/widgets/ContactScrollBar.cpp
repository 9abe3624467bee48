/*
 * Shows a scroll position as a thin thumb on a strip at the parent's right edge. The thumb's
 * length is worked out first, since the distance it can travel is the strip's height minus that
 * length. After that, value changes of the connected bar move it.
 */
#include "ContactScrollBar.h"

#include "Rectangle.h"
#include "ScrollBar.h"
#include "UiConstants.h"

#include <QScrollBar>

ContactScrollBar::ContactScrollBar(QWidget *parent, QScrollBar *bar, float range, float ratio, bool fixedThumb)
    : QWidget(parent), range(range), ratio(ratio), fixedThumbOnce(fixedThumb ? 1.0f : 0.0f), sourceBar(bar)
{
    const int h = parent != nullptr ? parent->height() : 0;
    const int w = parent != nullptr ? parent->width() : 0;
    setGeometry(w - 42, 0, 40, h);
    computeThumbLength();
    const QString colour = uiColorList.at(3);
    thumb = new Rectangle(35, 0, 3, thumbLength, 0, colour, colour, this, 0, 1.0f);
    if (bar != nullptr)
        connect(bar, &QScrollBar::valueChanged, this, &ContactScrollBar::yPosition, Qt::UniqueConnection);
    show();
}

ContactScrollBar::~ContactScrollBar()
{
    if (sourceBar != nullptr)
        disconnect(sourceBar, &QScrollBar::valueChanged, this, &ContactScrollBar::yPosition);
    delete thumb;
}

void ContactScrollBar::computeThumbLength()
{
    const int h = heightSize();
    thumbLength = h < 20 ? 20 : h;
}

int ContactScrollBar::heightSize()
{
    if (ratio >= 1.0f)
        return height();
    // The flag serves one call: reading the length here uses it up, and later calls go by the
    // ratio.
    if (fixedThumbOnce == 1.0f) {
        fixedThumbOnce = 0.0f;
        return 138;
    }
    // Height 200 and ratio 0.5 give 100 / 0.904, cut to 110.
    return int(double(ratio * float(height())) / 0.904);
}

void ContactScrollBar::changeValues(QScrollBar *bar, float range, float ratio, bool fixedThumb)
{
    this->range = range;
    this->ratio = ratio;
    fixedThumbOnce = fixedThumb ? 1.0f : 0.0f;
    computeThumbLength();
    // The thumb takes its new length before yPosition() reads it to find the travel.
    thumb->resetGeometry(3, unsigned(thumbLength));
    sourceBar = bar;
    yPosition();
}

int ContactScrollBar::yPosition()
{
    const int travel = height() - thumb->height();
    // The guarded pointer is null once the bar is destroyed; the thumb then goes to the offset for
    // 0.
    const int value = sourceBar != nullptr ? sourceBar->value() : 0;
    const int p = ScrollThumbOffset(value, travel, range, true);
    thumb->move(thumb->x(), p);
    return p;
}
