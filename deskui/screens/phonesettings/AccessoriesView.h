// One switch serving two rows of the phone settings: "Use Headset" (the
// accessories model) in headset mode, "Use 24-hour format" (the phone
// model's clock format) in time-format mode.
#pragma once

#include <QWidget>

class FieldSwitch;

class accessories : public QWidget {
    Q_OBJECT
public:
    accessories(QWidget *parent, bool visible);
    ~accessories() override;

    void changeIsHeadsetWindow(bool headset);
    void changeVisibility(bool visible);
    int procSaveOk();

    bool isHeadsetWindow() const { return headsetMode; }
    FieldSwitch *switchRow() const { return row; }

public slots:
    void slotOnSwitchToogled();
    void slotLanguageChanged();

private:
    QString caption() const;
    QString title() const;

    bool headsetMode = true;
    FieldSwitch *row = nullptr;
};
