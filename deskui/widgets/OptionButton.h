// Small captioned choice button (90 x 34) that reports its index on a
// click and on a press-and-hold.
#pragma once

#include "Rectangle.h"

class TextLabel;

class OptionButton : public Rectangle {
    Q_OBJECT
public:
    OptionButton(QWidget *parent, QString text, int index);
    ~OptionButton() override;

    int getIndex() const { return optionIndex; }
    TextLabel *captionLabel() const { return caption; }

signals:
    void sigClicked(int index);

public slots:
    void slotRectClicked();
    void slotPressed();
    void slotReleased();

private:
    int optionIndex;
    QString optionText;
    TextLabel *caption = nullptr;
};
