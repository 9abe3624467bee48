/*
 * Keeps a widget and its one child Rectangle at the same size; the orientation is only stored and
 * does not turn the line.
 */
#include "Separator.h"

#include "Rectangle.h"

Separator::Separator(int x, int y, int width, int height, QWidget *parent, Qt::Orientation orientation)
    : QWidget(parent), orientation(orientation)
{
    setGeometry(x, y, width, height);
    lineRectangle = new Rectangle(0, 0, width, height, QStringLiteral("#435a6d"), this, 0, 0,
                                  QStringLiteral("#FFFFFF"), 1.0f);
    show();
}

Separator::~Separator()
{
    delete lineRectangle;
}

void Separator::resetGeometry(int x, int y, int width, int height)
{
    setGeometry(x, y, width, height);
    // Reads the size back, so the line follows any limit setGeometry applied.
    lineRectangle->resetGeometry(0, 0, unsigned(this->width()), unsigned(this->height()));
}
