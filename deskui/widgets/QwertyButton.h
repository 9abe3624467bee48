// One key cap of the on-screen keyboards: a box with a centred label that
// reports its current label when tapped or held.
#pragma once

#include "Rectangle.h"
#include "TextLabel.h"

class QwertyButton : public Rectangle {
    Q_OBJECT
public:
    // Height comes before width.
    QwertyButton(QWidget *parent, QString text, bool enabled, int x, int y, int height, int width);
    ~QwertyButton() override;

    TextLabel *label() const { return keyLabel; }
    void updateIsEnable(bool enabled, float disabledOpacity);

signals:
    void sigKeyPressed(QString key);
    void sigKeyLongPressed(QString key);

public slots:
    void slotPressAndHold();
    void slotClicked();
    void slotPressed();
    void slotReleased();

private:
    TextLabel *keyLabel;
};
