// The window that programs a free soft DSS key as an external-number key
// (250): a name and an outside number, not subscribed.
#pragma once

#include <QWidget>

class Button;
class FieldValue;

class BlfExternalNumber : public QWidget {
    Q_OBJECT
public:
    BlfExternalNumber(QWidget *parent, bool visible);
    ~BlfExternalNumber() override;

    Q_INVOKABLE int changeVisibility(bool flag);
    Q_INVOKABLE void changeFocus(bool focus);
    Q_INVOKABLE void setFieldValueFromQwerty();
    Q_INVOKABLE int submitViewData();

    FieldValue *nameRow() const { return nameField; }
    FieldValue *numberRow() const { return numberField; }
    Button *saveRow() const { return saveButton; }

signals:
    void sigSaveClicked();

public slots:
    void slotLanguageChanged();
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
