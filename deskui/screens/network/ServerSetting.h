// Provisioning servers panel: primary and secondary server address and
// port. Shared by the wired network settings window and the Wi-Fi network
// parameters; the open feature picks the model and the keyboard's id.
#pragma once

#include "FieldValue.h"

#include <QString>
#include <QWidget>

class ServerSetting : public QWidget {
    Q_OBJECT
public:
    ServerSetting(QWidget *parent, bool visible, QString name, int x, int y, int width, int height);
    ~ServerSetting() override;

    Q_INVOKABLE void changeVisibility(bool visible);
    Q_INVOKABLE void onFocusChanged(bool focus);
    Q_INVOKABLE void loadValuesFromDb(bool fromDbFlag);
    // Connection type 0 (DHCP) lets both addresses be empty.
    Q_INVOKABLE bool validateData(int connectionType);
    Q_INVOKABLE QString geterrorMsgText() const { return errorMsgText; }
    Q_INVOKABLE bool submitViewData();
    Q_INVOKABLE void setFieldValueFromQwerty();

    QString errorMsgText;
    QString keptServerAddr;
    QString keptServerPort;
    QString keptSecServerAddr;
    QString keptSecServerPort;
    FieldValue addrComp;
    FieldValue portComp;
    FieldValue secServerAddrComp;
    FieldValue secServerPortComp;

public slots:
    void slotOnLanguageChanged();
    void slotAddrCompOnValueFocusChanged(bool focus);
    void slotAddrCompOnSigOpenQwerty();
    void slotPortCompOnValueFocusChanged(bool focus);
    void slotPortCompOnSigOpenQwerty();
    void slotSecServerAddrCompOnValueFocusChanged(bool focus);
    void slotSecServerAddrCompOnSigOpenQwerty();
    void slotSecServerPortCompOnValueFocusChanged(bool focus);
    void slotSecServerPortCompOnSigOpenQwerty();

private:
    FieldValue *row(int pos);
    bool refuse(const QString &message, FieldValue &failing);
};
