// Painted box: fill, optional border and rounded corners, opacity through
// the colours' alpha; reports touches as signals.
#pragma once

#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

class QMouseEvent;

// Subclasses and owners react through the signals. Change the size with resetGeometry, because
// painting uses the size recorded there and a plain resize() would not update it.
class Rectangle : public QWidget {
    Q_OBJECT
public:
    Rectangle(int x, int y, int width, int height, QString fillColor, QWidget *parent, int radius,
              int borderWidth, QString borderColor, float opacity);
    Rectangle(int x, int y, int width, int height, int radius, QString borderColor, QString fillColor,
              QWidget *parent, unsigned char borderWidth, float opacity);
    ~Rectangle() override;

    void changeColor(QString color);
    void setColor(QString color);
    void changeBorderColor(QString color);
    // Affects only this box's own colours; child widgets such as labels keep theirs.
    void setOpacity(float value);
    void resetGeometry(unsigned int x, unsigned int y, unsigned int width, unsigned int height);
    void resetGeometry(unsigned int width, unsigned int height);

    QString getFillColor() const { return fillColor; }
    QString getBorderColor() const { return borderColor; }
    float getOpacity() const { return opacity; }
    // Both rectangles are in widget coordinates, starting at (0, 0), and not in those of the
    // parent.
    QRect getOuterRect() const { return outerRect; }
    QRect getInnerRect() const { return innerRect; }
    // Last accepted press and last move inside, in widget coordinates.
    QPoint getPressPos() const { return pressPos; }
    QPoint getMovePos() const { return movePos; }
    bool getIsPressed() const { return isPressed; }

signals:
    // A left release inside sends sigRectClicked, sigMouseClicked, sigRelease and sigMouseRelease,
    // in that order.
    void sigRectClicked();
    void sigDoubleClicked();
    void sigPressed();
    void sigRelease();
    void sigPressAndHold();
    void sigMouseHover(bool inside);
    void sigMouseMove();
    // The event belongs to the running handler, so receivers must not keep the pointer.
    void sigMouseClicked(QMouseEvent *event);
    void sigMousePressed(QMouseEvent *event);
    void sigMouseRelease(QMouseEvent *event);

public slots:
    // Runs when the hold timer expires; without a standing press it emits nothing.
    void pressAndHold();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool isPressed = false;
    int rectWidth = 0;
    int rectHeight = 0;
    int radius = 0;
    int borderWidth = 0;
    float opacity = 1.0f;
    QString borderColor;
    QString fillColor;
    // As a member it is destroyed before the QWidget base deletes its children, so having the
    // widget as parent does not delete it twice. The parent link also lets subclasses find it with
    // findChildren.
    QTimer holdTimer{this};
    QRect outerRect;
    QRect innerRect;
    QPoint movePos;
    QPoint pressPos;
};
