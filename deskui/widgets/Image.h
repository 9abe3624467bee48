// A picture from the resources, placed by an anchor point, that reports
// touches with its index.
#pragma once

#include "NavigationControl.h"

#include <QGraphicsOpacityEffect>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class QMouseEvent;
class QTimer;

// Which point of the picture lies on the anchor point.
enum pointParaType_e {
    IMAGE_CENTER = 0,
    IMAGE_TOP_LEFT = 1,
    IMAGE_LEFT_CENTER = 2,
    IMAGE_BOTTOM_LEFT = 3,
    IMAGE_BOTTOM_RIGHT = 4,
    IMAGE_RIGHT_CENTER = 5,
    IMAGE_TOP_RIGHT = 6,
    IMAGE_TOP_CENTER = 8,
};

// Top-left corner of a w x h picture anchored at (x, y). Kinds without a
// rule (7 and unknown values) place the top-left corner on the anchor.
QPoint ImageAnchorTopLeft(int kind, int x, int y, int w, int h);

class Image : public QWidget, public NavigationControl {
    Q_OBJECT
public:
    Image(int x, int y, QString source, QWidget *parent, pointParaType_e anchor, int index = 0, bool enabled = true,
          bool loadImage = true, bool navigationFlag = true, bool earlyClick = false);
    ~Image() override;

    QString getImageSource() const { return imageSource; }
    void updateImageSource(QString source, bool force);
    void resetGeometry(int x, int y);
    void scale(int width, int height);
    void setOpacity(float value);
    void setEnableState(bool enabled) override;
    QPixmap getPixmap() const { return pixmap; }
    // Opacity set through setOpacity (1.0 before any).
    float getOpacity() const { return float(opacityEffect->opacity()); }

signals:
    void sigImagePressed(int indexInPage);
    void sigImageClicked(int indexInPage);
    void sigImageRelease(int indexInPage);
    void sigImageDoubleClicked(int indexInPage);
    void sigImageMouseHover(int indexInPage, bool isImageCantain);
    void sigImagePressAndHold(int indexInPage);
    void sigPressed(int pageIndex, QMouseEvent *event);
    void sigRelease(int pageIndex, QMouseEvent *event);
    void sigClicked(int pageIndex, QMouseEvent *event);
    void sigImagePressAndHold(int indexInPage, QMouseEvent *event);

public slots:
    void slotmouseButtonPressTimerTimeout();
    void slotclickeffctTimerTimeout();
    void slotPressAndHoldTimerTimeout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void reload(bool force);
    void place();
    void saveEvent(QMouseEvent *event);
    void emitClick();

    pointParaType_e anchorKind;
    int imageLeft = 0;
    int imageTop = 0;
    int anchorX;
    int anchorY;
    QString imageSource;
    QPixmap pixmap;
    QRect imageRect;
    bool loadImage;
    bool isHovered = false;
    bool earlyClick;
    QTimer *earlyClickTimer = nullptr;
    QTimer *clickEffectTimer = nullptr;
    QTimer *holdTimer = nullptr;
    QGraphicsOpacityEffect *opacityEffect;
    QMouseEvent *savedEvent = nullptr;
};
