// The window that programs a free soft DSS key as an external-number key
// (250): a name and an outside number, not subscribed.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

class Button;
class FieldValue;

class BlfExternalNumber : public FeatureWindowBase {
    Q_OBJECT
public:
    BlfExternalNumber(QWidget *parent, bool visible);
    ~BlfExternalNumber() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool focus) override;
    void setFieldValueFromQwerty() override;
    bool submitViewData() override;

    FieldValue *nameRow() const { return nameField; }
    FieldValue *numberRow() const { return numberField; }
    Button *saveRow() const { return saveButton; }

public slots:
    void slotOnLanguageChanged() override;
    void slotSaveButtonClicked();
    void slotNameFieldValueFocusChanged(bool focus);
    void slotNameFieldOpenQwerty();
    void slotNumberFieldValueFocusChanged(bool focus);
    void slotNumberFieldOpenQwerty();

private:
    int validateViewData();

    Button *saveButton = nullptr;
    QWidget fieldArea;
    FieldValue *nameField = nullptr;
    FieldValue *numberField = nullptr;
};
