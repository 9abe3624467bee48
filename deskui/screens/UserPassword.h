// The change of the user password (feature 33): the old password and a
// new one, checked here and handed to the general settings model through
// the host's save gate.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

class Button;
class FieldValue;

class UserPassword : public FeatureWindowBase {
    Q_OBJECT
public:
    explicit UserPassword(QWidget *parent);
    ~UserPassword() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool flag) override;
    void setFieldValueFromQwerty() override;
    bool submitViewData() override;

    FieldValue *oldRow() const { return oldPassword; }
    FieldValue *newRow() const { return newPassword; }
    Button *saveButton() const { return button; }

public slots:
    void slotOnLanguageChanged() override;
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
