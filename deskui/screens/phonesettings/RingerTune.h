// "Ringtones" child of Ringtones and Alerts: the tune of each of six kinds
// of call, chosen from the shared option list with a preview of every
// candidate before it is accepted.
#pragma once

#include <QWidget>

class ComboBoxListModel;
class FieldComboIndicator;
class Flickable;
class QMouseEvent;
class QScrollArea;
class ScrollBar;

class RingerTune : public QWidget {
    Q_OBJECT
public:
    RingerTune(QWidget *parent, bool visible);
    ~RingerTune() override;

    bool isOptionListOpened = false;
    int pressPosY = 0;
    bool isDragged = false;

    void changeVisibility(bool state);
    void playRing(int selectedIndex);
    int procSaveOk();
    int procBack();

    // The six rows, in order: internal, external, priority, alarm,
    // emergency, callback and notification calls.
    const QList<FieldComboIndicator *> &tuneRows() const { return rows; }
    QScrollArea *scrollArea() const { return scroll; }

public slots:
    void slotInternalCallFieldComboClicked();
    void slotInternalCallActiveFocusChanged();
    void slotExternalCallFieldComboClicked();
    void slotExternalCallActiveFocusChanged();
    void slotPriorityCallFieldComboClicked();
    void slotPriorityCallActiveFocusChanged();
    void slotAlarmCallFieldComboClicked();
    void slotAlarmCallActiveFocusChanged();
    void slotEmergencyCallFieldComboClicked();
    void slotEmergencyCallActiveFocusChanged();
    void slotCbnotificationCallFieldComboClicked();
    void slotCbnotificationCallActiveFocusChanged();
    void slotMousePressed(QMouseEvent *event);
    void slotMouseMoveEvent(QMouseEvent *event);
    void sloMouseReleaseEvent(QMouseEvent *event);
    void slotLanguageChanged();

private:
    void fillTuneList();
    void rowTapped(int row);
    void rowFocusChanged(int row);
    // The first row with active focus, or null.
    FieldComboIndicator *activeRow() const;

    QWidget *contentArea = nullptr;
    QWidget *scrollContent = nullptr;
    QScrollArea *scroll = nullptr;
    Flickable *flick = nullptr;
    ScrollBar *indicator = nullptr;
    ComboBoxListModel *tuneListModel = nullptr;
    FieldComboIndicator *internalCallCombo = nullptr;
    FieldComboIndicator *externalCallCombo = nullptr;
    FieldComboIndicator *priorityCallCombo = nullptr;
    FieldComboIndicator *alarmCallCombo = nullptr;
    FieldComboIndicator *emergencyCallCombo = nullptr;
    FieldComboIndicator *cbNotificationCallCombo = nullptr;
    QList<FieldComboIndicator *> rows;
};
