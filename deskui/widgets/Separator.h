// Thin line between list rows: one Rectangle that fills the widget.
#pragma once

#include <QWidget>

class Rectangle;

class Separator : public QWidget {
    Q_OBJECT
public:
    Separator(int x, int y, int width, int height, QWidget *parent, Qt::Orientation orientation);
    ~Separator() override;

    void resetGeometry(int x, int y, int width, int height);
    Qt::Orientation getOrientation() const { return orientation; }
    Rectangle *line() const { return lineRectangle; }

private:
    Qt::Orientation orientation;
    Rectangle *lineRectangle;
};
