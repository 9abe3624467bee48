// Button for one feature in a bar along the bottom of a screen (96 x 50):
// centred picture, badge, set indicator, and overlays while pressed,
// hovered or processing. Reports touches with its feature id and sequence
// number.
#pragma once

#include "FeatureLayers.h"

#include <QTimer>
#include <QWidget>

class MenuBarIcon : public QWidget, public FeatureLayers {
    Q_OBJECT
public:
    MenuBarIcon(QWidget *parent, int featureId, int seqNum, bool pressed, bool enabled);
    ~MenuBarIcon() override;

    void setFeatureId(int id);
    void setBagdeText(int count);
    void setBagdeSetFlag(bool set);
    void updateParameters(int featureId, bool setFlag, int badge, bool visible, bool enabled);
    void changeEnable(bool enabled);
    void resizeMenuBarIcon(int width, int height);

signals:
    void sigPressedChanged(bool pressed);
    void sigPressed(QMouseEvent *event, int id, int seqNum);
    void sigRelease(QMouseEvent *event, int id, int seqNum);
    void sigClicked(QMouseEvent *event, int id, int seqNum);
    void sigpressAndHold(QMouseEvent *event, int id, int seqNum);

public slots:
    void isHoverChanged(bool hover);
    void pressedChanged(bool pressed);
    void processingChanged(int processingId);
    void slotPressAndHold();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void rebuild();

    QTimer holdTimer{this};
};
