// "Notifications" child of Ringtones and Alerts: the notification tone,
// chosen from four alert tunes with a preview of each, and whether it
// plays.
#pragma once

#include <QWidget>

class ComboBoxListModel;
class FieldComboIndicator;
class FieldSwitch;

class Notifications : public QWidget {
    Q_OBJECT
public:
    Notifications(QWidget *parent, bool visible);
    ~Notifications() override;

    int alertTuneIndex = -1;

    void changeVisibility(bool state);
    int playAlertTone(int selectedIndex);
    int procSaveOk();
    int procBack();

    FieldComboIndicator *toneRow() const { return alertTuneComp; }
    FieldSwitch *playRow() const { return notificationPlayComp; }

public slots:
    void slotSigClicked();
    void slotIsActiveFocusChanged();
    void slotLanguageChanged();

private:
    void fillAlertTuneList();
    void setAlertTuneIndex(int index);
    QString shownTune() const;

    QWidget *contentArea = nullptr;
    FieldComboIndicator *alertTuneComp = nullptr;
    FieldSwitch *notificationPlayComp = nullptr;
    ComboBoxListModel *alertTuneListModel = nullptr;
};
