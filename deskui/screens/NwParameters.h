// "Network Parameters", the Wi-Fi settings window's sub-window for the Wi-Fi
// port's addressing: the connection type (DHCP or Static) and the static
// IP, DNS and server panels the wired settings share. Nothing reaches the
// daemon before Save on the list, and then only what changed.
#pragma once

#include <QWidget>

class Button;
class ComboBoxListModel;
class DNSSetting;
class FieldComboIndicator;
class RowElementType7;
class ServerSetting;
class StaticIP;

class NwParameters : public QWidget {
    Q_OBJECT
public:
    // Open sub-window: -1 the list, 0 the type list, 1 static IP, 2 DNS,
    // 3 server.
    enum Open_e { LIST = -1, TYPE_LIST = 0, STATIC_IP = 1, DNS = 2, SERVER = 3 };

    NwParameters(QWidget *parent, bool visible);
    ~NwParameters() override;

    Q_INVOKABLE void changeVisibility(bool visible);
    Q_INVOKABLE void changeFocus(bool focus);
    Q_INVOKABLE int procBackClicked();
    Q_INVOKABLE int setNetwokIndex(int index);
    Q_INVOKABLE int setQwertyFieldValue();
    Q_INVOKABLE bool submitViewData();

    // Parts and state, for tests.
    int getConnectionType() const { return connectionType; }
    int getOpenSubWindow() const { return openSubWindow; }
    Button *saveButton() const { return save; }
    QWidget *listPanel() { return &nwParaRect; }
    FieldComboIndicator *typeRow() const { return connTypeField; }
    RowElementType7 *staticIpRow() const { return staticIpElem; }
    RowElementType7 *dnsRow() const { return dnsElem; }
    RowElementType7 *serverRow() const { return serverElem; }
    StaticIP *staticIpPanel() const { return staticIP; }
    DNSSetting *dnsPanel() const { return dnsSetting; }
    ServerSetting *serverPanel() const { return serverSetting; }

signals:
    void sigSaveClicked();

public slots:
    void slotLanguageChanged();
    void slotSaveButtonClicked();
    void slotConnTypeClicked();
    void slotConnTypeActiveFocusChanged();
    void slotStaticIPElemClicked();
    void slotDnsElemClicked();
    void slotServerElemClicked();
    void visibleChanged();

private:
    void changeNwParaRectVisibility(bool visible);
    void applyConnectionType(int index);
    void fillOptions();
    void returnToList();
    bool validateViewData();
    // A sub-window opened over the hidden list.
    void openSub(int index);

    Button *save = nullptr;
    QWidget nwParaRect;
    FieldComboIndicator *connTypeField = nullptr;
    RowElementType7 *staticIpElem = nullptr;
    RowElementType7 *dnsElem = nullptr;
    RowElementType7 *serverElem = nullptr;
    ComboBoxListModel *optionsModel = nullptr;
    StaticIP *staticIP = nullptr;
    DNSSetting *dnsSetting = nullptr;
    ServerSetting *serverSetting = nullptr;
    int connectionType = 0;
    int openSubWindow = LIST;
    QList<QMetaObject::Connection> connections;
};
