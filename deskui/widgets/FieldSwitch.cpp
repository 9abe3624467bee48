/*
 * Keeps the stored state and caption of a row in step with its switch and label, whose signals
 * lead to slots that copy the new value before anything is passed on.
 */
#include "FieldSwitch.h"

#include "Switch.h"
#include "TextLabel.h"

namespace {

QWidget *SizedRow(QWidget *row, int x, int y)
{
    row->setGeometry(x, y, 480, 50);
    return row;
}

}  // namespace

FieldSwitch::FieldSwitch(int x, int y, QString captionText, bool on, QWidget *parent, bool enabled)
    : QWidget(parent), captionText(captionText), rowPanel(SizedRow(this, x, y)), switchState(on)
{
    QWidget *panel = rowPanel.panel();
    caption = NewFieldCaption(panel, panel->height() / 2, captionText);
    // In a panel of 480 x 50 this puts the switch at x 395, y 9.
    toggle = new Switch(panel->width() - 1 - 84, (panel->height() - 1 - 31) / 2, enabled, on, panel);
    rowPanel.dimRow(enabled ? 1.0f : 0.3f);
    connect(toggle, &Switch::sigOnChanged, this, &FieldSwitch::slotonOnChange);
    connect(caption, &TextLabel::sigTextChanged, this, &FieldSwitch::slotUpdateFieldText);
    show();
}

FieldSwitch::~FieldSwitch()
{
    // Cut first, so that a late signal from a child cannot reach a row that is being destroyed.
    disconnect(toggle, nullptr, this, nullptr);
    disconnect(caption, nullptr, this, nullptr);
}

void FieldSwitch::changeSwitchOnState(bool on)
{
    if (isEnabled() == false)
        return;
    switchState = on;
    toggle->changeSwitchState(on);
}

void FieldSwitch::changeEnabled(bool on)
{
    setEnabled(on);
    rowPanel.dimPanel(on ? 1.0f : 0.2f);
}

void FieldSwitch::changeFieldText(QString text)
{
    captionText = text;
    caption->changeText(text);
}

void FieldSwitch::slotonOnChange()
{
    switchState = toggle->isOn;
    emit sigSwitchToogled();
}

void FieldSwitch::slotUpdateFieldText(QString text)
{
    // Also catches a text set directly on the label from captionLabel, which does not pass through
    // changeFieldText.
    captionText = text;
}
