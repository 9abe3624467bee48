// "Network Settings" (menu feature 195): the product MAC, the connection
// type (DHCP, Static or PPPoE) and the rows that open the static IP, PPPoE,
// DNS, server, VLAN, speed and duplex and MAC cloning sub-windows. OK
// checks the open sub-window; Save checks them by connection type, then
// the host has every sub-window stage its values and the model sends the
// record when it changed.
#pragma once

#include "FeatureWindowBase.h"

#include "Flickable.h"

#include <QWidget>

class Button;
class ComboBoxListModel;
class DNSSetting;
class FieldComboIndicator;
class MACCloning;
class PPPoe;
class QScrollArea;
class RowElementType7;
class ScrollBar;
class Separator;
class ServerSetting;
class SpeedAndDuplexSettings;
class StaticIP;
class TextLabel;
class VLANSetting;

class NetworkSetting : public FeatureWindowBase {
    Q_OBJECT
public:
    explicit NetworkSetting(QWidget *parent);
    ~NetworkSetting() override;

    void changeVisibility(bool visible) override;
    void changeFocus(bool focus) override;
    // 1 when Back closed a sub-window or list, 2 when the host closes the window.
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    // -1 the list, 0 the connection-type list, 1-7 a sub-window.
    int getSubWindow() const { return subWindow; }
    void changeConnectType(int type);
    void setDnsType(int type);
    void setSpeedAndDuplexType(int type);
    // Every sub-window stages its values; the model sends the record.
    bool submitViewData() override;

    bool validateViewData();
    void procSaveOkClicked();
    int connectionType() const { return stagedConnectionType; }

    Button *saveButton = nullptr;
    QWidget *listContent = nullptr;
    QWidget *macRow = nullptr;
    QScrollArea *scrollArea = nullptr;
    Flickable flickable;
    TextLabel *macCaption = nullptr;
    TextLabel *macValue = nullptr;
    Separator *macSeparator = nullptr;
    FieldComboIndicator *connectionTypeComp = nullptr;
    RowElementType7 *staticIpElem = nullptr;
    RowElementType7 *pppoeElem = nullptr;
    RowElementType7 *dnsElem = nullptr;
    RowElementType7 *serverElem = nullptr;
    RowElementType7 *vlanElem = nullptr;
    RowElementType7 *speedAndDuplexElem = nullptr;
    RowElementType7 *macCloningElem = nullptr;
    ScrollBar *scrollIndicator = nullptr;
    ComboBoxListModel *connectionTypeModel = nullptr;
    StaticIP *staticIp = nullptr;
    PPPoe *pppoe = nullptr;
    DNSSetting *dnsSetting = nullptr;
    ServerSetting *serverSetting = nullptr;
    VLANSetting *vlanSetting = nullptr;
    MACCloning *macCloning = nullptr;
    SpeedAndDuplexSettings *speedAndDuplex = nullptr;
    int subWindow = -1;
    int stagedConnectionType = 0;
    int pressScrollValue = 0;

public slots:
    void refreshModel();
    void slotSaveButtonClicked();
    void slotFieldComboIndicatorClicked();
    void slotStaticIpElemClicked();
    void slotPppoeElemClicked();
    void slotDnsElemClicked();
    void slotServerElemClicked();
    void slotVlanElemClicked();
    void slotSpeedAndDuplexElemClicked();
    void slotMacCloningClicked();
    void slotChangeActiveFocus();
    void slotMousePressEvent();
    void slotOnLanguageChanged() override;

private:
    void loadValuesFromDb();
    void changenetworkSettingContentRectVisibility(bool visible);
    void closeSubWindow();
    // A row tap that was not a drag of the list.
    bool acceptClick();
    void openSubWindow(int index);
    void showSubWindow(int index, bool visible);
    QString optionText(int type) const;
    // Alert with the failing sub-window's text; false.
    bool refuse(const QString &text);
    QList<RowElementType7 *> rows() const;
};
