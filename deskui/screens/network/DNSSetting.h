// DNS settings panel: the server type (Automatic or Manual, from the shared
// drop-down list) and the primary and secondary DNS addresses. Shared by
// the wired network settings window and the Wi-Fi network parameters; the
// open feature picks the model and the keyboard's id.
#pragma once

#include <QString>
#include <QWidget>

class ComboBoxListModel;
class FieldComboIndicator;
class FieldValue;

class DNSSetting : public QWidget {
    Q_OBJECT
public:
    DNSSetting(QWidget *parent, bool visible, QString name, int x, int y, int width, int height);
    ~DNSSetting() override;

    Q_INVOKABLE void changeVisibility(bool visible);
    Q_INVOKABLE void changeFocus(bool focus);
    // Connection type 1 (static) forces the type to Manual.
    Q_INVOKABLE void loadValuesFromDb(bool fromDbFlag, int connectionType);
    Q_INVOKABLE void changeDnsTypeEnable(bool enable);
    Q_INVOKABLE void changeDnsServerType(int type);
    Q_INVOKABLE bool validateData();
    // OK: validates, or only closes the type list while it is open.
    Q_INVOKABLE bool procSaveOk();
    // Back: 1 when it only closed the type list, 2 otherwise.
    Q_INVOKABLE int procBack();
    Q_INVOKABLE bool submitViewData();
    Q_INVOKABLE void setFieldValueFromQwerty();
    Q_INVOKABLE QString getErrorMsgText() const { return errorMsgText; }

    void setSubWindow(int index) { subWindow = index; }
    int getSubWindow() const { return subWindow; }
    int getDnsServerType() const { return dnsServerType; }
    void setKeptDnsServerType(int type);
    int getKeptDnsServerType() const { return keptDnsServerType; }
    bool getDnsTypeEnable() const { return dnsTypeEnable; }

    QString errorMsgText;
    QString keptPriDnsAddr;
    QString keptSecDnsAddr;
    QWidget *dnsContentRect = nullptr;
    FieldComboIndicator *dnsServerComp = nullptr;
    FieldValue *priDNSComp = nullptr;
    FieldValue *secDNSComp = nullptr;
    ComboBoxListModel *dnsServerModel = nullptr;
    int subWindow = -1;
    int dnsServerType = 1;
    int keptDnsServerType = 1;
    bool dnsTypeEnable = true;

public slots:
    void slotDnsServerCompClicked();
    void slotPriDNSCompOpenQwerty();
    void slotSecDNSCompOpenQwerty();
    void changeActiveFocus();
    void preDNSCompValueFocusChanged(bool focus);
    void secDNSCompValueFocusChanged(bool focus);
    void slotLanguageChanged();

private:
    void refreshModel();
    void closeDnsServerList();
    // One address row: an invalid text is refused under Manual and quietly
    // replaced by the model's under any other type.
    bool checkAddress(FieldValue *row, bool primary, const QString &message);
};
