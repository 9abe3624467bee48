/*
 * Paints a coloured box and turns mouse events into signals for press, release, click and hold. A
 * left press inside starts an 800 ms timer, whose expiry reports a hold if the press still stands;
 * a release inside reports a click. Painting works from stored sizes and colours, so the setters
 * store a value and then request a redraw. The geometry depends on the border width, which has to
 * be set before it.
 */
#include "Rectangle.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>

Rectangle::Rectangle(int x, int y, int width, int height, QString fillColor, QWidget *parent, int radius,
                     int borderWidth, QString borderColor, float opacity)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Rectangle"));
    this->radius = radius;
    this->fillColor = fillColor;
    this->borderColor = borderColor;
    this->borderWidth = borderWidth;
    setOpacity(opacity);
    // Must follow the assignment of borderWidth, which resetGeometry uses for the inner rectangle.
    // The casts to unsigned are undone there, so a negative position survives.
    resetGeometry(unsigned(x), unsigned(y), unsigned(width), unsigned(height));
    setAttribute(Qt::WA_MouseTracking, true);
    setEnabled(true);
    holdTimer.setSingleShot(true);
    connect(&holdTimer, &QTimer::timeout, this, &Rectangle::pressAndHold, Qt::UniqueConnection);
    setVisible(true);
}

// Same box with the arguments in another order: radius and border colour come before the fill
// colour.
Rectangle::Rectangle(int x, int y, int width, int height, int radius, QString borderColor, QString fillColor,
                     QWidget *parent, unsigned char borderWidth, float opacity)
    : Rectangle(x, y, width, height, fillColor, parent, radius, borderWidth, borderColor, opacity)
{
}

Rectangle::~Rectangle() = default;

void Rectangle::changeColor(QString color)
{
    fillColor = color;
    // repaint() draws at once, so a pressed colour shows before the caller goes on; update() would
    // wait for the event loop.
    repaint();
}

void Rectangle::setColor(QString color)
{
    fillColor = color;
    borderColor = color;
    repaint();
}

void Rectangle::changeBorderColor(QString color)
{
    borderColor = color;
    repaint();
}

void Rectangle::setOpacity(float value)
{
    // The value is only stored here and multiplied into the colours at paint time.
    opacity = value;
    // Opacity acts through the colours only; children stay opaque.
    if (graphicsEffect() != nullptr)
        setGraphicsEffect(nullptr);
    update();
}

// The corner points are inclusive, hence the - 1. A 100 x 50 box with border 2 gets an outer
// rectangle from (0, 0) to (99, 49) and an inner one from (2, 2) to (97, 47).
void Rectangle::resetGeometry(unsigned int x, unsigned int y, unsigned int width, unsigned int height)
{
    rectWidth = int(width);
    rectHeight = int(height);
    const int b = borderWidth;
    outerRect = QRect(QPoint(0, 0), QPoint(rectWidth - 1, rectHeight - 1));
    innerRect = QRect(QPoint(b, b), QPoint(rectWidth - b - 1, rectHeight - b - 1));
    setGeometry(int(x), int(y), rectWidth, rectHeight);
}

void Rectangle::resetGeometry(unsigned int width, unsigned int height)
{
    resetGeometry(unsigned(x()), unsigned(y()), width, height);
}

void Rectangle::pressAndHold()
{
    if (isPressed)
        emit sigPressAndHold();
}

// Reports hover for widgets on which this object is installed as an event filter. The event itself
// is passed on to the base unchanged.
bool Rectangle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        emit sigMouseHover(true);
    else if (event->type() == QEvent::Leave)
        emit sigMouseHover(false);
    return QWidget::eventFilter(watched, event);
}

void Rectangle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && contentsRect().contains(event->position().toPoint())) {
        pressPos = event->position().toPoint();
        holdTimer.start(800);
        isPressed = true;
        emit sigPressed();
        emit sigMousePressed(event);
    }
    QWidget::mousePressEvent(event);
}

void Rectangle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A hold does not rule out a click: releasing inside after 800 ms still sends both click
        // signals.
        if (isPressed && contentsRect().contains(event->position().toPoint())) {
            emit sigRectClicked();
            emit sigMouseClicked(event);
        }
        // Sent for a left release outside the box too, so a receiver that changed its look on
        // press can restore it.
        emit sigRelease();
        emit sigMouseRelease(event);
        holdTimer.stop();
        isPressed = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void Rectangle::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second of two quick taps arrives as a double click instead of a press. Through the base
    // call it still counts as a press, so fast typing on a key gives one click per tap.
    if (event->button() == Qt::LeftButton)
        emit sigDoubleClicked();
    // The base handling runs the press handling for the same event.
    QWidget::mouseDoubleClickEvent(event);
}

void Rectangle::mouseMoveEvent(QMouseEvent *event)
{
    if (contentsRect().contains(event->position().toPoint())) {
        movePos = event->position().toPoint();
        isPressed = true;
        emit sigMouseMove();
    } else {
        // Moving out ends the hold for this touch, because coming back does not restart the timer.
        holdTimer.stop();
        isPressed = false;
    }
    QWidget::mouseMoveEvent(event);
}

void Rectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBackgroundMode(Qt::TransparentMode);
    // The opacity scales the colours' own alpha ("transparent" stays so).
    QColor border(borderColor);
    // An opaque colour at opacity 0.3 is painted with alpha 0.3, and one that already has alpha
    // 0.5 with 0.15.
    border.setAlphaF(border.alphaF() * opacity);
    QColor fill(fillColor);
    fill.setAlphaF(fill.alphaF() * opacity);

    // With a border the whole outer shape is filled in the border colour and the inner shape
    // painted over it, so a translucent fill lets the border colour show through.
    painter.setBrush(borderWidth != 0 ? border : fill);
    if (radius != 0)
        painter.drawRoundedRect(QRectF(0, 0, rectWidth, rectHeight), radius, radius, Qt::AbsoluteSize);
    else
        painter.drawRect(outerRect);

    // Without a border the inner shape is the outer one: painting it again
    // would double the alpha of a translucent fill.
    if (borderWidth == 0)
        return;
    painter.setBrush(fill);
    const int b = borderWidth;
    // Subtracting the border keeps both curves concentric: radius 8 with border 2 gives an inner
    // radius of 6.
    const int innerRadius = radius - b;
    if (radius != 0)
        painter.drawRoundedRect(QRectF(b, b, rectWidth - 2 * b, rectHeight - 2 * b), innerRadius, innerRadius,
                                Qt::AbsoluteSize);
    else
        painter.drawRect(innerRect);
}
