// Settings row for an on/off setting (480 x 50): caption at the left, a
// Switch at the right, a separator along the bottom. Every change of the
// switch, by touch or by changeSwitchOnState, emits sigSwitchToogled after
// the row has taken the new state over.
#pragma once

#include "RowParts.h"

#include <QString>
#include <QWidget>

class Switch;
class TextLabel;

class FieldSwitch : public QWidget {
    Q_OBJECT
public:
    FieldSwitch(int x, int y, QString caption, bool on, QWidget *parent, bool enabled);
    ~FieldSwitch() override;

    bool getSwitchOnState() const { return switchState; }
    // Ignored while the row is disabled.
    void changeSwitchOnState(bool on);
    void changeEnabled(bool on);
    void changeFieldText(QString text);
    QString getFieldText() const { return captionText; }
    TextLabel *captionLabel() const { return caption; }

    Switch *onOffSwitch() const { return toggle; }
    const RowPanel &content() const { return rowPanel; }

signals:
    void sigSwitchToogled();

public slots:
    void slotonOnChange();
    void slotUpdateFieldText(QString text);

private:
    Switch *toggle = nullptr;
    QString captionText;
    RowPanel rowPanel;
    TextLabel *caption = nullptr;
    bool switchState;
};
