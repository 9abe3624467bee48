// Static IP parameters panel: IP address, subnet mask and gateway. Shared
// by the wired network settings window and the Wi-Fi network parameters;
// the open feature picks the model and the keyboard's feature id.
#pragma once

#include <QString>
#include <QWidget>

class FieldValue;

class StaticIP : public QWidget {
    Q_OBJECT
public:
    explicit StaticIP(QWidget *parent);
    ~StaticIP() override;

    Q_INVOKABLE void changeVisibility(bool visible);
    Q_INVOKABLE void changeFocus(bool focus);
    // True: rows and kept copies from the model; false: rows from the copies.
    Q_INVOKABLE void loadValuesFromDb(bool fromDb);
    Q_INVOKABLE bool validateData();
    Q_INVOKABLE bool submitViewData();
    Q_INVOKABLE void setFieldValueFromQwerty();
    Q_INVOKABLE QString getErrorMsgText() const { return errorMsgText; }

    QString errorMsgText;
    QString keptIpAddr;
    QString keptSubnetMask;
    QString keptGateway;
    FieldValue *staticIPAddrField = nullptr;
    FieldValue *subnetMaskField = nullptr;
    FieldValue *gatewayField = nullptr;

public slots:
    void slotStaticIPAddrValueFocusChanged(bool focus);
    void slotOpenQwertyForStaticIPAddr();
    void slotSubnetMaskValueFocusChanged(bool focus);
    void slotOpenQwertyForSubnetMask();
    void slotGatewayValueFocusChanged(bool focus);
    void slotOpenQwertyForGateway();
    void slotLanguageChanged();

private:
    FieldValue *row(int pos) const;
    bool refuse(const QString &message, FieldValue *failing);
};
