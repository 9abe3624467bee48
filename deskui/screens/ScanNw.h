// "Scan for Networks", the Wi-Fi settings window's scan sub-window: asks
// the daemon for a scan, lists the networks found, takes the key of the
// picked secured network and hands the join to the Wi-Fi model.
#pragma once

#include "Flickable.h"

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QString>
#include <QTimer>
#include <QWidget>

class Button;
class FieldValue;
class QListView;
class QMouseEvent;
class ScrollBar;
class TextLabel;

class ScanNw : public QWidget {
    Q_OBJECT
public:
    // Scan states: results shown, searching, none found, timed out.
    enum ScanState_e { RESULTS = -1, SEARCHING = 0, NONE_FOUND = 1, TIMED_OUT = 2 };

    ScanNw(QWidget *parent, bool visible);
    ~ScanNw() override;

    Q_INVOKABLE void changeVisibility(bool state);
    Q_INVOKABLE void changeFocus(bool flag);
    Q_INVOKABLE int procBackClicked();
    Q_INVOKABLE void setQwertyFieldValue();

    // Parts and state, for tests.
    int getScanState() const { return scanState; }
    QString statusText() const;
    QListView *list() const { return listView; }
    QWidget *passwordPage() { return &passwordWindow; }
    FieldValue *password() const { return passwordField; }
    Button *button() const { return rescanButton; }
    TextLabel *status() const { return statusLabel; }
    ScrollBar *indicator() const { return scrollBar; }
    Flickable *scroller() { return &flickable; }
    QString pickedNetwork() const { return selectedSsId; }

public slots:
    void slotLanguageChanged();
    void slotButtonElemClicked();
    void slotPwdFieldOpenQwerty();
    void slotOnValueFocusChanged(bool focus);
    void slotOnScanTimeOut();
    void slotScanResultReceived();
    void slotOnListitemClicked(QModelIndex index);
    void slotOnListItemPressAndHold();
    void slotMousePressed(QMouseEvent *event);
    void slotOnMouseMove(QMouseEvent *event);

private:
    void setScanState(int state);
    void updateStatusText();
    void startScan();
    void updateListGeometry();
    void setAuthMode(uchar code);
    void procItemClicked(QString ssid, uchar authMode);
    void changePassWindowVisibility(bool state);
    void joinNetwork();
    // Picks the row of a press (or hold) unless it is the current network
    // or vanished under the finger.
    void pickRow(const QModelIndex &index);
    // Rows added while results are shown.
    void slotRowsChanged();

    QWidget listPage;
    QWidget listArea;
    QWidget passwordWindow;
    Button *rescanButton = nullptr;
    QString selectedSsId;
    QString passwordText;
    int selectedAuthMode = 4;
    TextLabel *statusLabel = nullptr;
    QListView *listView = nullptr;
    FieldValue *passwordField = nullptr;
    Flickable flickable;
    ScrollBar *scrollBar = nullptr;
    QTimer pressHoldTimer;
    QPersistentModelIndex pressedIndex;
    int pressContentY = -1;
    int listRowCount = 0;
    QTimer resultDelayTimer;
    bool awaitingFirstResult = false;
    bool rowPressed = false;
    int scanState = RESULTS;
    QList<QMetaObject::Connection> connections;
};
