// "Fixed Transfer Number" child of the phone settings: the extension the
// one-touch transfer key sends a call to, typed or picked from Contacts.
#pragma once

#include <QWidget>

class FieldValue;

class OneTouchXfer : public QWidget {
    Q_OBJECT
public:
    OneTouchXfer(QWidget *parent, bool visible);
    ~OneTouchXfer() override;

    void changeVisibility(bool visible);
    void changeFocus(bool focus);
    void setFieldValueFromQwerty();
    int procSaveOk();

    FieldValue *numberRow() const { return number; }

signals:
    void sigRedirectToContact();

public slots:
    void visibleChanged();
    void slotValueFocusChanged(bool focus);
    void slotOpenQwerty();
    void slotRedirectToContact();
    void slotLanguageChanged();

private:
    QWidget *contentArea = nullptr;
    FieldValue *number = nullptr;
};
