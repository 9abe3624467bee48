// Where a label's text puts ink: drawn as the label draws it but unclipped,
// so text the label cuts off still shows.
#pragma once

#include "TextLabel.h"

#include <QImage>
#include <QPainter>
#include <QRect>

// First and last rows of an image's area holding other pixels than the
// background; -1, -1 when none.
struct InkRows {
    int top = -1;
    int bottom = -1;
};

inline InkRows Ink(const QImage &image, const QRect &area, QRgb background)
{
    InkRows rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != background) {
                if (rows.top < 0)
                    rows.top = y;
                rows.bottom = y;
                break;
            }
        }
    }
    return rows;
}

// Rows of the label's text that fall above and below the label.
struct InkOutside {
    int above = 0;
    int below = 0;
    int rows() const { return above + below; }
};

inline InkOutside LabelInkOutside(const TextLabel *label)
{
    if (label->getText().isEmpty() || label->width() <= 0)
        return {};
    const int margin = 12;
    QImage canvas(label->width(), label->height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setFont(label->getFont());
        p.setPen(Qt::white);
        p.drawText(label->getTextRect().translated(0, margin), int(label->getAlignment() | Qt::TextDontClip),
                   label->getText());
    }
    const InkRows ink = Ink(canvas, canvas.rect(), 0);
    if (ink.top < 0)
        return {};
    return {qMax(0, margin - ink.top), qMax(0, ink.bottom - (margin + label->height() - 1))};
}
