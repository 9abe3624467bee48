// Passive scroll indicator: a thin thumb in a strip at the right edge of
// the parent that follows a scroll bar's value.
#pragma once

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

class Rectangle;

class ScrollBar : public QWidget {
    Q_OBJECT
public:
    ScrollBar(QWidget *parent, QScrollBar *bar, float range, float ratio);
    ~ScrollBar() override;

    void setScrollBar(QScrollBar *bar, float ratio, float range);
    void setThumbWidth(int width);
    int getThumbLength() const { return thumbLength; }
    float getRatio() const { return ratio; }
    float getRange() const { return range; }
    Rectangle *getThumb() const { return thumb; }

public slots:
    int yPosition();
    int heightSize();

private:
    void computeThumbLength();

    float range;
    float ratio;
    int thumbLength = 0;
    QPointer<QScrollBar> sourceBar;
    Rectangle *thumb;
};

// Thumb offset for a source value: value x travel / range, rounded (or
// truncated) and kept at most at the travel; 0 for a range of 0 or less.
int ScrollThumbOffset(int value, int travel, float range, bool truncate);
