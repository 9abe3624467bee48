// The PIN the PBX asks for (feature 112): one four-digit row and OK.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

// Declares a feature window that takes a PIN in one row, checks its length when OK is pressed and
// sends it when processCallClicked is called.
class Button;
class FieldValue;

class PinDialing : public FeatureWindowBase {
    Q_OBJECT
public:
    explicit PinDialing(QWidget *parent);
    ~PinDialing() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool flag) override;
    void setFieldValueFromQwerty() override;
    bool processCallClicked() override;

    FieldValue *pinRow() const { return pinField; }
    Button *okButton() const { return button; }

public slots:
    void slotOnLanguageChanged() override;
    void slotSaveButtonOnSigClicked();
    void slotinputFieldOnSigOpenQwerty();
    void slotinputFieldOnValueFocusChanged(bool flag);

private:
    bool validateViewData();

    Button *button = nullptr;
    // Held by value though parented to the window: members are destroyed before the QWidget base,
    // so the base finds no child left to delete.
    QWidget fieldPanel;
    FieldValue *pinField = nullptr;
};
