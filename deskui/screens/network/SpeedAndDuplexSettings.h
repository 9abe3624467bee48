// Link speed and duplex of the LAN and PC ports, each chosen in the shared
// drop-down list. A choice is shown at once, kept by OK, dropped by Back.
#pragma once

#include <QString>
#include <QWidget>

class ComboBoxListModel;
class FieldComboIndicator;

class SpeedAndDuplexSettings : public QWidget {
    Q_OBJECT
public:
    SpeedAndDuplexSettings(QWidget *parent, bool visible, QString name, int x, int y, int width, int height);
    ~SpeedAndDuplexSettings() override;

    Q_INVOKABLE void changeVisibility(bool visible);
    Q_INVOKABLE void loadValuesFromDb(bool fromDb);
    Q_INVOKABLE void setLanTmpSpeedAndDuplexType(int type);
    Q_INVOKABLE void setPcTmpSpeedAndDuplexType(int type);
    Q_INVOKABLE int submitOk();
    // 1 when it only closed a row's list, 2 otherwise.
    Q_INVOKABLE int procBack();
    Q_INVOKABLE bool submitViewData();
    int getLanTmpSpeedAndDuplexType() const { return lanTmpSpeedAndDuplexType; }
    int getPcTmpSpeedAndDuplexType() const { return pcTmpSpeedAndDuplexType; }

    FieldComboIndicator *lanSpeedAndDupComp = nullptr;
    FieldComboIndicator *pcSpeedAndDuplexComp = nullptr;
    ComboBoxListModel *speedAndDuplexModel = nullptr;
    int lanTmpSpeedAndDuplexType = 0;
    int pcTmpSpeedAndDuplexType = 0;
    // Whose list is open: -1 none, 0 the LAN row's, 1 the PC row's.
    int subwindow = -1;
    int keptLanSpeedAndDuplexType = 0;
    int keptPcSpeedAndDuplexType = 0;

public slots:
    void slotLanSpeedAndDupCompClicked();
    void slotPcSpeedAndDuplexCompClicked();
    void slotLanSpeedAndDupCompActiveFocusChanged();
    void slotPcSpeedAndDuplexCompActiveFocusChanged();
    void slotLanguageChanged();

private:
    void refreshModel();
    void setType(FieldComboIndicator *row, int &current, int type);
    void activeFocusChanged(FieldComboIndicator *row, const QString &caption, int type);
    QString optionText(int type) const;
};
