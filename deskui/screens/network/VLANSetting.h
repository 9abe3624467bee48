// VLAN tagging of the phone's LAN port and of the PC port: a switch, a
// VLAN ID (shown with four digits) and a class of service for each,
// checked only while the port's switch is on.
#pragma once

#include "Flickable.h"

#include <QString>
#include <QWidget>

class FieldSwitch;
class FieldValue;
class QScrollArea;
class ScrollBar;

class VLANSetting : public QWidget {
    Q_OBJECT
public:
    VLANSetting(QWidget *parent, bool visible, QString name, int x, int y, int width, int height);
    ~VLANSetting() override;

    Q_INVOKABLE void changeVisibility(bool visible);
    Q_INVOKABLE void changeFocus(bool focus);
    Q_INVOKABLE void loadValuesFromDb(bool fromDbFlag);
    Q_INVOKABLE bool validateData();
    Q_INVOKABLE QString getErrorMsgText() const { return errorMsgText; }
    Q_INVOKABLE bool submitViewData();
    Q_INVOKABLE void setFieldValueFromQwerty();
    // Leading zeros up to four digits.
    Q_INVOKABLE void adjustPhoneVLANId();
    Q_INVOKABLE void adjustPcVLANId();

    QScrollArea *scrollArea = nullptr;
    QWidget *contentWidget = nullptr;
    FieldSwitch *phoneVLANComp = nullptr;
    FieldSwitch *pcVLANComp = nullptr;
    FieldValue *phoneVLANIdComp = nullptr;
    FieldValue *phoneCosComp = nullptr;
    FieldValue *pcVLANIdComp = nullptr;
    FieldValue *pcCosComp = nullptr;
    ScrollBar *scrollBar = nullptr;
    Flickable flickable;
    QString errorMsgText;
    QString keptPhoneVLANId;
    QString keptPhoneCos;
    QString keptPcVLANId;
    QString keptPcCos;
    bool keptPhoneVLANEnable = false;
    bool keptPcVLANEnable = false;

public slots:
    void slotPhoneVLANCompSwitchToggled();
    void slotPcVLANCompSwitchToggled();
    void slotPhoneVLANIdCompOpenQwerty();
    void slotPhoneCosCompOpenQwerty();
    void slotPcVLANIdCompOpenQwerty();
    void slotPcCosCompOpenQwerty();
    void phoneVLANIdCompValueFocusChanged(bool focus);
    void phoneCosCompValueFocusChanged(bool focus);
    void pcVLANIdCompValueFocusChanged(bool focus);
    void pcCosCompValueFocusChanged(bool focus);
    void slotPhoneVLANIdCompValueActiveFocusChanged();
    void slotPcVLANIdActiveFocusChanged();
    void slotLanguageChanged();

private:
    FieldValue *row(int pos) const;
    void takeKeptCopies();
    // A failing value: alert and focus while its switch is on.
    bool refuse(const QString &message, FieldValue *failing, int scrollTo);
    void toggled(FieldSwitch *sw, FieldValue *id, FieldValue *cos);
};
