// Tile of one feature on the home screen's shortcut pages and in the menu
// grids (92 x 82): picture, caption below it, badge, set indicator, and overlays
// while pressed, hovered or processing. Reports touches with its feature
// id and sequence number; feature 200 is an empty slot.
#pragma once

#include "FeatureLayers.h"

#include <QTimer>
#include <QWidget>

class FeatureIcon : public QWidget, public FeatureLayers {
    Q_OBJECT
public:
    FeatureIcon(QWidget *parent, int featureId, int seqNum);
    ~FeatureIcon() override;

    void setFeatureId(int id);
    void setBagdeText(int count);
    void setBagdeTextFlag(bool set);
    void updateParameters(int featureId, bool setFlag, int badge, bool visible, bool enabled);
    void changeEnable(bool enabled);

    TextLabel *captionLabel() const { return caption; }

signals:
    void sigPressedChanged(bool pressed);
    void sigPressEvent(int id, QMouseEvent *evt, int seqNum);
    void sigReleaseEvent(int id, QMouseEvent *evt, int seqNum);
    void sigIconPressAndHold(int id, QMouseEvent *evt, int seqNum);
    void sigClickEvent(int id, QMouseEvent *evt, int seqNum);

public slots:
    void isHoverChanged(bool hover);
    void pressedChanged(bool pressed);
    void processingChanged(int processingId);
    void slotPressAndHold();
    void languageChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void rebuild();
    void placeCaption();
    void dim(float opacity);

    TextLabel *caption = nullptr;
    QTimer holdTimer{this};
};
