// The PIN the PBX asks for (feature 112): one four-digit row and OK.
#pragma once

#include <QWidget>

class Button;
class FieldValue;

class PinDialing : public QWidget {
    Q_OBJECT
public:
    explicit PinDialing(QWidget *parent);
    ~PinDialing() override;

    Q_INVOKABLE void changeVisibility(bool flag);
    Q_INVOKABLE void changeFocus(bool flag);
    Q_INVOKABLE void setFieldValueFromQwerty();
    Q_INVOKABLE void processCallClicked();

    FieldValue *pinRow() const { return pinField; }
    Button *okButton() const { return button; }

signals:
    void sigCallClicked();

public slots:
    void slotOnLanguageChanged();
    void slotSaveButtonOnSigClicked();
    void slotinputFieldOnSigOpenQwerty();
    void slotinputFieldOnValueFocusChanged(bool flag);

private:
    bool validateViewData();

    Button *button = nullptr;
    QWidget fieldPanel;
    FieldValue *pinField = nullptr;
};
