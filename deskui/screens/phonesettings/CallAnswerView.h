// "Call" child of the phone settings: automatic answer with its delay and
// the waiting beeps of internal and external calls, saved through the
// call-answer model.
#pragma once

#include <QWidget>

class FieldSwitch;
class FieldValue;

class callAnswerType : public QWidget {
    Q_OBJECT
public:
    callAnswerType(QWidget *parent, bool visible);
    ~callAnswerType() override;

    void changeVisibility(bool visible);
    void changeFocus(bool focus);
    void loadValuesFromDb();
    void setFieldValueFromQwerty();
    int procSaveOk();

    FieldSwitch *autoAnswerRow() const { return autoAnswer; }
    FieldValue *timerRow() const { return timer; }
    FieldSwitch *icwtRow() const { return icwt; }
    FieldSwitch *ccwtRow() const { return ccwt; }

public slots:
    void slotOnAutoAnswerSwitchToogled();
    void slotAutoAnswerFieldValueFocusChanged(bool focus);
    void slotOpenQwerty();
    void slotIcwtFieldSwitchToogled();
    void slotCcwtFieldSwitchToogled();
    void slotLanguageChanged();

private:
    // Refuses an empty or zero timer while answering is on; puts the stored
    // timer back while it is off.
    bool timerAccepted();

    FieldSwitch *autoAnswer = nullptr;
    FieldValue *timer = nullptr;
    FieldSwitch *icwt = nullptr;
    FieldSwitch *ccwt = nullptr;
};
