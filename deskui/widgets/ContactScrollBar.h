// The directory's scroll indicator: a wider strip, a 3 px thumb and its
// own thumb-length rule.
#pragma once

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

class Rectangle;

class ContactScrollBar : public QWidget {
    Q_OBJECT
public:
    ContactScrollBar(QWidget *parent, QScrollBar *bar, float range, float ratio, bool fixedThumb);
    ~ContactScrollBar() override;

    void changeValues(QScrollBar *bar, float range, float ratio, bool fixedThumb);
    int getThumbLength() const { return thumbLength; }
    Rectangle *getThumb() const { return thumb; }

public slots:
    int yPosition();
    int heightSize();

private:
    void computeThumbLength();

    float range;
    float ratio;
    float fixedThumbOnce;
    int thumbLength = 0;
    QPointer<QScrollBar> sourceBar;
    Rectangle *thumb;
};
