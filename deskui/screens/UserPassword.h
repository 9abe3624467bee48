// The change of the user password (feature 33): the old password and a
// new one, checked here and handed to the general settings model through
// the host's save gate.
#pragma once

#include <QWidget>

class Button;
class FieldValue;

class UserPassword : public QWidget {
    Q_OBJECT
public:
    explicit UserPassword(QWidget *parent);
    ~UserPassword() override;

    Q_INVOKABLE void changeVisibility(bool flag);
    Q_INVOKABLE void changeFocus(bool flag);
    Q_INVOKABLE void setFieldValueFromQwerty();
    Q_INVOKABLE bool submitViewData();

    FieldValue *oldRow() const { return oldPassword; }
    FieldValue *newRow() const { return newPassword; }
    Button *saveButton() const { return button; }

signals:
    void sigSaveClicked();

public slots:
    void slotOnLanguageChanged();
    void slotSaveButtonOnSigClicked();
    void slotOldPasswordOnValueFocusChanged(bool flag);
    void slotNewPasswordOnValueFocusChanged(bool flag);
    void slotOldPasswordOnSigOpenQwerty();
    void slotNewPasswordOnSigOpenQwerty();

private:
    bool validateData();
    void procSaveOkClicked();
    void openKeypad(FieldValue *row);

    Button *button = nullptr;
    QWidget *rows = nullptr;
    FieldValue *oldPassword = nullptr;
    FieldValue *newPassword = nullptr;
};
