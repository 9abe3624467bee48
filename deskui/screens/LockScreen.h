// "User Password" window of the Keypad Lock (42) and Dynamic Lock (15)
// features: one password row, checked against the user password as soon
// as it holds four characters.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

class FieldValue;

class LockScreen : public FeatureWindowBase {
    Q_OBJECT
public:
    LockScreen(QWidget *parent, bool visible);
    ~LockScreen() override;

    void setIsKeyPadLockScreen(bool flag);
    bool getIsKeyPadLockScreen() const { return isKeyPadLockScreen; }
    void changeVisibility(bool flag) override;
    void changeFocus(bool flag) override;
    void setFieldValueFromQwerty() override;
    QString getKeypadPassword() const;
    bool submitViewData() override;

    FieldValue *passwordRow() const { return passwordField; }

public slots:
    void slotOnLanguageChanged() override;
    void slotonSigOpenQwerty();
    void slotonValueFocusChanged(bool flag);
    void slotonSigMatchLen();

private:
    void processOKClicked();
    void setFocusedField(int index);
    int focusedField() const;
    void clearAndFocus();

    bool isKeyPadLockScreen = false;
    QWidget *fieldArea = nullptr;
    FieldValue *passwordField = nullptr;
};
