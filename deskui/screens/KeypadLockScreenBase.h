// What the main window reaches on the keypad-lock overlay. The overlay
// implements it; tests put a fake of it in its place.
#pragma once

#include <QWidget>

class KeypadLockScreenBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void changeVisible(bool visible) = 0;
    virtual void slotLanguageChanged() = 0;
};
