// Vertical value picker: up arrow, value box, down arrow. Shows a two-digit
// number, a month name or AM/PM; a held arrow repeats every 100 ms.
#pragma once

#include <QTimer>
#include <QWidget>

class Image;
class TextLabel;

class SpinButton : public QWidget {
    Q_OBJECT
public:
    SpinButton(int x, int y, QWidget *parent, int minimum, int maximum, int value, int useType, bool amPm);
    ~SpinButton() override;

    int getValue() const { return value; }
    int getMaxValue() const { return maxValue; }
    int getSpinUsedType() const { return spinUseType; }
    void ChangeValue(int newValue);
    void changeMinValue(int minimum);
    void changeMaxValue(int maximum);
    void changeSpinUseType(int useType);
    void ChangeHasFocus(bool focus);

    // Shown text, for owners and tests.
    QString getText() const;
    Image *upArrow() const { return upImage; }
    Image *downArrow() const { return downImage; }
    Image *box() const { return boxImage; }

signals:
    void sigSpinClicked();
    void sigValueChanged();

public slots:
    void slotPressAndHoldTimerTrigger();
    void slotNumTextRectClick();
    void slotNumTextRectPressAndHold();
    void slotIncImgPressed();
    void slotIncImgClicked();
    void slotIncImgReleased();
    void slotIncPressAndHold();
    void slotDecImgPressed();
    void slotDecImgClicked();
    void slotDecImgReleased();
    void slotDecPressAndHold();

protected:
    // A hidden arrow gets no release: its repeat stops when it is hidden.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyUseType();
    void showValue();
    void stepUp();
    void stepDown();
    void toggleAmPm();
    void connectArrow(Image *arrow, void (SpinButton::*pressed)(), void (SpinButton::*clicked)(),
                      void (SpinButton::*released)(), void (SpinButton::*hold)());

    int maxValue;
    int minValue;
    int value;
    int spinUseType;
    bool hasFocus = false;
    bool amPmMode;
    bool isAm = false;
    bool numericMode = false;
    bool monthMode = false;
    QTimer repeatTimer{this};
    bool repeatUp = false;
    Image *boxImage = nullptr;
    Image *upImage = nullptr;
    Image *downImage = nullptr;
    TextLabel *valueLabel = nullptr;
};
