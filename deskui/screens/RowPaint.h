// Drawing tools the directory and call-log rows share: pens, the font,
// the separator, the presence picture and the note after a number.
#pragma once

#include <QFont>
#include <QPen>
#include <QRect>
#include <QString>

class QPainter;

namespace rowpaint {

// Name line, second line and separator colours.
QPen Pen(const char *colour, int width);
QPen NamePen();
QPen SecondLinePen();
QFont RowFont(int pixelSize, bool italic = false);

// The one-pixel line at the bottom of the row.
void Separator(QPainter *painter, const QRect &row);
// The presence picture of a status with its top-left corner at topLeft;
// returns how far the second line shifts (0 for status 255).
int PresenceIcon(QPainter *painter, int status, QPoint topLeft, const QRect &row);
// Text elided at the right to width (measured with the list's metrics),
// drawn left-aligned from topLeft to the row's bottom-right corner.
void LeftText(QPainter *painter, const QFontMetrics &metrics, int width, const QString &text, QPoint topLeft,
              const QRect &row);

}  // namespace rowpaint
