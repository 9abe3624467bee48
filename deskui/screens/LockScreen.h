// "User Password" window of the Keypad Lock (42) and Dynamic Lock (15)
// features: one password row, checked against the user password as soon
// as it holds four characters.
#pragma once

#include <QWidget>

class FieldValue;

class LockScreen : public QWidget {
    Q_OBJECT
public:
    LockScreen(QWidget *parent, bool visible);
    ~LockScreen() override;

    Q_INVOKABLE void setIsKeyPadLockScreen(bool flag);
    Q_INVOKABLE bool getIsKeyPadLockScreen() const { return isKeyPadLockScreen; }
    Q_INVOKABLE void changeVisibility(bool flag);
    Q_INVOKABLE void changeFocus(bool flag);
    Q_INVOKABLE void setFieldValueFromQwerty();
    Q_INVOKABLE QString getKeypadPassword() const;
    Q_INVOKABLE bool submitViewData();

    FieldValue *passwordRow() const { return passwordField; }

signals:
    void sigOkClicked();

public slots:
    void slotOnLanguageChanged();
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
