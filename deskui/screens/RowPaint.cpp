/*
 * Builds the pens and fonts of a list row and paints its separator, presence picture and elided
 * text; text takes the pen and font the painter holds at the time.
 */
#include "RowPaint.h"

#include "UiConstants.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace rowpaint {

QPen Pen(const char *colour, int width)
{
    return QPen(QBrush(QColor(QLatin1String(colour))), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QPen NamePen()
{
    return Pen("#FFFFFF", 1);
}

QPen SecondLinePen()
{
    return Pen("#99acbf", 1);
}

QFont RowFont(int pixelSize, bool italic)
{
    QFont font(uiFontFamily);
    font.setPixelSize(pixelSize);
    font.setItalic(italic);
    return font;
}

void Separator(QPainter *painter, const QRect &row)
{
    // Width 0 gives a cosmetic pen, one pixel wide at any painter scale. It stays set afterwards,
    // so text drawn next needs its own pen.
    painter->setPen(Pen("#435a6d", 0));
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
}

int PresenceIcon(QPainter *painter, int status, QPoint topLeft, const QRect &row)
{
    if (status == 255)
        return 0;
    const QPixmap pixmap(imagePathPrefix + QStringLiteral("Presence_Status%1.png").arg(status));
    QIcon(pixmap).paint(painter, QRect(topLeft, row.bottomRight()), Qt::AlignLeft, QIcon::Normal, QIcon::Off);
    return 22;
}

void LeftText(QPainter *painter, const QFontMetrics &metrics, int width, const QString &text, QPoint topLeft,
              const QRect &row)
{
    // Elision follows width, not the rectangle, so the metrics must belong to the font set on the
    // painter.
    painter->drawText(QRect(topLeft, row.bottomRight()), Qt::AlignLeft,
                      metrics.elidedText(text, Qt::ElideRight, width));
}

}  // namespace rowpaint
