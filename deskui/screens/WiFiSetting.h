// "Wi-Fi Settings" (feature 196): the connectivity switch, the connection
// status line with its Connect / Disconnect / Remove list, and the rows
// that open the scan, manual entry and network parameters sub-windows.
// The window also keeps connectionStatus in step with the daemon's Wi-Fi
// states and owns the connecting dialog and the adapter notice; all of it
// runs whether the window is shown or not.
#pragma once

#include "FeatureWindowBase.h"

#include "Flickable.h"

#include <QScrollArea>
#include <QString>
#include <QWidget>

class ComboBoxListModel;
class FieldComboIndicator;
class FieldSwitch;
class ManuallyAddNw;
class NwParameters;
class QMouseEvent;
class RowElementType7;
class ScanNw;
class ScrollBar;

class WiFiSetting : public FeatureWindowBase {
    Q_OBJECT
public:
    // Dialog kinds of wifiDialogType.
    enum Dialog_e { CONNECTING = 0, ADAPTER_NOTICE = 1, SCAN_CONFIRM = 2, NO_DIALOG = 3 };

    WiFiSetting(QWidget *parent, bool visible);
    ~WiFiSetting() override;

    int wifiDialogType = NO_DIALOG;
    int getWifiDialogType() const { return wifiDialogType; }
    int selectedOptionIndex = -1;
    // -1 nothing, 0 scan, 1 manual entry, 2 parameters, 3 options list.
    int activeSubWindow = -1;

    void changeVisibility(bool visible) override;
    void changeFocus(bool focus) override;
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    void setComboListIndex(int index);
    void accessScanView();
    bool getWifiConnectivityFlag() const { return wifiConnectivityFlag; }
    void openConnectingDialog();
    void sendReqCancel();
    void closeDialog();
    void fillModelValue();

    // Parts, for tests.
    QWidget *listBody() { return &wifiContentRect; }
    QScrollArea *scroller() { return &scrollArea; }
    ScrollBar *indicator() const { return scrollBar; }
    FieldSwitch *switchRow() const { return wifiConnectivityField; }
    FieldComboIndicator *statusRow() const { return connectionStatusField; }
    RowElementType7 *scanRow() const { return scanNwElem; }
    RowElementType7 *manualRow() const { return manuallyAddNwElem; }
    RowElementType7 *parametersRow() const { return nwParaElem; }
    ComboBoxListModel *options() const { return optionsModel; }
    ScanNw *scanWindow() const { return scanNw; }
    ManuallyAddNw *manualWindow() const { return manuallyAddNw; }
    NwParameters *parametersWindow() const { return nwParameters; }

public slots:
    void slotOnLanguageChanged() override;
    void slotWifiEnableFlagChanged();
    void slotJoinTimeout();
    void slotSSidChanged(QString name);
    void slotOnStateChanged(quint8 state);
    void slotWifiSwitchToogled();
    void slotFieldValueFocusChanged();
    void slotonFieldComboClicked();
    void slotOnScanNwElemClicked();
    void slotOnManuallyAddNwElemClicked();
    void slotOnNwParaElemClicked();
    void slotOnNwParaSaveClicked();
    void slotMousePressed(QMouseEvent *event);
    void slotMouseMoveEvent(QMouseEvent *event);
    void slotMousereleaseEvent(QMouseEvent *event);

private:
    void changeWifiContentRectVisibility(bool visible);
    void changeWifiConnectivityFlag(bool on);
    void refreshConnectionStatus();
    void openAdapterNotConnectedDialog();
    void fillDefaultOptions();
    void performSelectedOption();
    // True (and the flag cleared) when the click ended a drag.
    bool dragged();
    // The shown sub-window hidden and the list back with the focus.
    void backToList(QWidget *sub);
    QWidget *visibleSubWindow() const;

    QWidget wifiContentRect;
    FieldSwitch *wifiConnectivityField = nullptr;
    FieldComboIndicator *connectionStatusField = nullptr;
    RowElementType7 *scanNwElem = nullptr;
    RowElementType7 *manuallyAddNwElem = nullptr;
    RowElementType7 *nwParaElem = nullptr;
    QScrollArea scrollArea;
    Flickable flickable;
    ScrollBar *scrollBar = nullptr;
    ComboBoxListModel *optionsModel = nullptr;
    ScanNw *scanNw = nullptr;
    ManuallyAddNw *manuallyAddNw = nullptr;
    NwParameters *nwParameters = nullptr;
    int pressPosY = 0;
    bool isMouseMoved = false;
    bool wifiConnectivityFlag = false;
    // The status the options list was filled for: its rows mean what they
    // said only while the status stays.
    quint8 optionsStatus = 9;
    QList<QMetaObject::Connection> connections;
};

// The one Wi-Fi settings window, set by its constructor.
extern WiFiSetting *gWifiSetting;
