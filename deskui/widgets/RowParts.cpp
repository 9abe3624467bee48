/*
 * Implements dimming with one opacity effect that moves between row and panel, and tells a tap
 * from a scroll by comparing a widget's screen position at the press with its present one.
 */
#include "RowParts.h"

#include "Separator.h"
#include "TextLabel.h"
#include "WidgetParts.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <cstdlib>

namespace {

// Travel of a touch that the kinetic filter still replays as a tap.
const int tapTolerance = 3;

}  // namespace

RowPanel::RowPanel(QWidget *row) : content(new QWidget(row))
{
    content->setGeometry(0, 0, row->width(), row->height() - 1);
    content->show();
    fx = new QGraphicsOpacityEffect(content);
    line = new Separator(0, row->height() - 1, row->width(), 1, row, Qt::Horizontal);
}

float RowPanel::opacity() const
{
    return fx.isNull() ? 1.0f : float(fx->opacity());
}

void RowPanel::dim(QWidget *target, float opacity)
{
    // The effect dies with the widget it is installed on, and the guarded pointer then reads null.
    // Installing it on another widget takes it off the previous one.
    if (fx.isNull())
        return;
    fx->setOpacity(opacity);
    if (target->graphicsEffect() != fx)
        target->setGraphicsEffect(fx);
}

void RowPanel::dimRow(float opacity)
{
    dim(line->parentWidget(), opacity);
}

void RowPanel::dimPanel(float opacity)
{
    dim(content, opacity);
}

TextLabel *NewFieldCaption(QWidget *panel, int y, const QString &text)
{
    TextLabel *caption = NewLabel(panel, 15, y, 16, text, QStringLiteral("#FFFFFF"), TEXT_LEFT_CENTER, 225);
    caption->setEnabled(false);
    return caption;
}

void TouchPlace::press(const QWidget *widget)
{
    origin = widget->mapToGlobal(QPoint(0, 0));
    pressed = true;
}

bool TouchPlace::scrolled(const QWidget *widget) const
{
    if (pressed == false)
        return false;
    // Each axis is tested on its own: a shift of (3, 3) is still a tap, (0, 4) is a scroll.
    // Without a press it is never a scroll.
    const QPoint moved = widget->mapToGlobal(QPoint(0, 0)) - origin;
    return std::abs(moved.x()) > tapTolerance || std::abs(moved.y()) > tapTolerance;
}
