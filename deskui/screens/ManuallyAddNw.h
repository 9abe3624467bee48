// "Manually Add Network", the Wi-Fi settings window's manual entry: SSID,
// security mode and key of a network the scan did not offer, then Join it
// at once or Save it for later.
#pragma once

#include <QWidget>

class Button;
class ComboBoxListModel;
class FieldComboIndicator;
class FieldValue;

class ManuallyAddNw : public QWidget {
    Q_OBJECT
public:
    ManuallyAddNw(QWidget *parent, bool visible);
    ~ManuallyAddNw() override;

    Q_INVOKABLE void changeVisibility(bool visible);
    Q_INVOKABLE void changeFocus(bool focus);
    Q_INVOKABLE int procBackClicked();
    Q_INVOKABLE void setAuthMode(int mode);
    Q_INVOKABLE int setQwertyFieldValue();

    // Parts, for tests.
    int getAuthMode() const { return authMode; }
    Button *joinButton() const { return join; }
    Button *saveButton() const { return save; }
    FieldValue *ssidRow() const { return ssidField; }
    FieldValue *passwordRow() const { return passwordField; }
    FieldComboIndicator *securityRow() const { return authModeField; }
    ComboBoxListModel *options() const { return optionsModel; }

public slots:
    void slotLanguageChanged();
    void slotOnSaveButtonClicked();
    void slotOnJoinButtonClicked();
    void slotSsIdValueFocusChanged(bool focus);
    void slotSsIdOpenQwerty();
    void slotAuthModeFieldClicked();
    void slotAuthModeActiveFocusChanged();
    void slotPwdFieldValueFocusChanged(bool focus);
    void slotPwdFieldOpenQwerty();

private:
    bool validate();
    void sendRequest(quint8 event);
    void fillOptions();
    void openKeyboard(FieldValue *row, bool password);

    int authMode = -1;
    Button *join = nullptr;
    Button *save = nullptr;
    QWidget container;
    QWidget contentPanel;
    FieldValue *ssidField = nullptr;
    FieldValue *passwordField = nullptr;
    FieldComboIndicator *authModeField = nullptr;
    ComboBoxListModel *optionsModel = nullptr;
    QList<QMetaObject::Connection> connections;
};
