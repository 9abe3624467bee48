// The window that programs a free soft DSS key as an extension (103), an
// extension with intercom (48) or a corporate-directory key (249): one value
// row, typed on the keypad or picked from the directory.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

class Button;
class FieldValue;

class BlfExtensionIntercom : public FeatureWindowBase {
    Q_OBJECT
public:
    BlfExtensionIntercom(QWidget *parent, bool visible);
    ~BlfExtensionIntercom() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool focus) override;
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    bool submitViewData() override;

    FieldValue *valueRow() const { return valueField; }
    Button *saveRow() const { return saveButton; }
    int getBlfType() const { return blfType; }

public slots:
    void slotOnLanguageChanged() override;
    void slotSaveButtonClicked();
    void slotValueFocusChanged(bool focus);
    void slotOpenQwerty();
    void slotRedirectToContact();

private:
    int validateViewData();
    int upperIndex() const;
    void refuse(const QString &text);

    int blfType = 5;
    int serverType = 0;
    Button *saveButton = nullptr;
    QWidget fieldArea;
    FieldValue *valueField = nullptr;
};
