// Volume pop-up: a framed panel with the speech-path icon, a bar filled in
// proportion to the level and a thumb that carries the level as a number.
// Takes no input; hides itself 2000 ms after the last change. The owner
// writes the level members and the icon directly.
#pragma once

#include "Image.h"

#include <QString>
#include <QTimer>
#include <QWidget>

class Rectangle;
class TextLabel;

class SliderNotification : public QWidget {
    Q_OBJECT
public:
    SliderNotification(QWidget *parent, int minValue, int maxValue, int value, QString iconPath, int width,
                       int height, bool isRingerMode);
    ~SliderNotification() override;

    // Range check, shows the level, shows the pop-up and restarts the
    // 2000 ms. A level outside the range falls back to the last valid one.
    Q_INVOKABLE void makeVisible();

    int minValue;
    int maxValue;
    int currentValue;
    int lastValidValue;
    // Kept for the owner; the pop-up never reads it.
    bool isRingerMode;
    Image *iconImage = nullptr;

    TextLabel *levelLabel() const { return level; }
    Image *emptyBar() const { return empty; }
    Image *fillBar() const { return fill; }
    Image *thumb() const { return thumbImage; }
    QTimer *visibleTimer() { return &timer; }

public slots:
    void slotVisibleTimerTimeOut();

private:
    // Fill width for the current level, within the bar.
    int fillWidth() const;
    void showLevel();

    Rectangle *background = nullptr;
    Image *empty = nullptr;
    Image *fill = nullptr;
    Image *thumbImage = nullptr;
    TextLabel *level = nullptr;
    QWidget *inputShield = nullptr;
    QTimer timer{this};
};
