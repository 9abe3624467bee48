/*
 * Edits the screen brightness and two timers, the backlight one in seconds and the inactivity one
 * in minutes. Brightness goes to the display model as the slider changes, while the timers wait
 * for procSaveOk, which pads them, validates them and then submits all three values. The active
 * row is kept outside the class through FocusPos and SetFocusPos; it steers both the focus and the
 * field that receives the keypad's value. Loading is a separate call from showing.
 */
#include "DisplaySetting.h"

#include "DisplayControl.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "HomeScreenBase.h"
#include "MainWindow.h"
#include "SettingsKit.h"
#include "Slider.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>

using namespace settings;

namespace {

// Focus positions; any other value, such as the 0 set after a slider change, means the page
// itself.
const int kBackLightRow = 1;
const int kInActiveRow = 2;

}  // namespace

DisplaySetting::DisplaySetting(QWidget *parent, bool visible) : QWidget(parent)
{
    setGeometry(0, 46, 480, 226);
    setObjectName(QStringLiteral("DisplaySetting Control"));
    setVisible(visible);
    slider = new Slider(this, tr("Brightness Level"), 1, 4, 1);
    slider->move(0, 0);
    backLightTimer = new FieldValue(0, 50, tr("Backlight Off Timer"), kDigitsOnly, 3, this, 0, QString(), false,
                                    false, tr("(sec)"), QString(), false);
    inActiveTimer = new FieldValue(0, 100, tr("Inactivity Timer"), kDigitsOnly, 2, this, 0, QString(), false, false,
                                   tr("(min)"), QString(), false);
    // Two signals with similar names do different work: sigSliderPositionChanged moves the focus,
    // sigSliderPosChanged sends the level to the model.
    connect(slider, &Slider::sigSliderPositionChanged, this, &DisplaySetting::slotSigSliderPositionChanged);
    connect(slider, &Slider::sigSliderPosChanged, this, &DisplaySetting::slotOnSliderPosChanged);
    connect(backLightTimer, &FieldValue::sigValueFocusChanged, this, &DisplaySetting::slotTimerValueFocusChanged);
    connect(backLightTimer, &FieldValue::sigValueActiveFocusChanged, this,
            &DisplaySetting::slotTimerValueActiveFocusChanged);
    connect(backLightTimer, &FieldValue::sigOpenQwerty, this, &DisplaySetting::slotTimerOpenQwerty);
    connect(inActiveTimer, &FieldValue::sigValueFocusChanged, this,
            &DisplaySetting::slotOnInActiveTimerValueFocusChanged);
    connect(inActiveTimer, &FieldValue::sigValueActiveFocusChanged, this,
            &DisplaySetting::slotInActiveValueActiveFocusChanged);
    connect(inActiveTimer, &FieldValue::sigOpenQwerty, this, &DisplaySetting::slotInActiveOpenQwerty);
}

DisplaySetting::~DisplaySetting()
{
    // Disconnected before the deletes, so that no slot here runs on behalf of a row being
    // destroyed.
    disconnect(slider, nullptr, this, nullptr);
    disconnect(backLightTimer, nullptr, this, nullptr);
    disconnect(inActiveTimer, nullptr, this, nullptr);
    delete slider;
    delete backLightTimer;
    delete inActiveTimer;
}

void DisplaySetting::loadValuesFromDb()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " DisplaySetting::loadValuesFromDb";
    const DisplayControl *display = gDisplayControlDb;
    slider->setSliderPosition(display != nullptr ? display->backLightLev() : 0);
    backLightTimer->changevalueText(QString::number(display != nullptr ? display->backLightOffTimer() : 0));
    inActiveTimer->changevalueText(QString::number(display != nullptr ? display->getInactiveTimer() : 0));
    // Padding works on the text already in the fields, so it has to follow the two assignments
    // above.
    padBackLightOffTimer();
    padInActiveTimer();
}

void DisplaySetting::padBackLightOffTimer()
{
    // The width 3 matches the 3 given to this field in the constructor; the inactivity timer uses
    // 2 in both places.
    backLightTimer->changevalueText(Padded(backLightTimer->getValueText(), 3));
}

void DisplaySetting::padInActiveTimer()
{
    inActiveTimer->changevalueText(Padded(inActiveTimer->getValueText(), 2));
}

void DisplaySetting::slotOnSliderPosChanged()
{
    // Applies the level at once, without waiting for a save; procSaveOk submits the slider
    // position again with the timers.
    if (DisplayControl *display = gDisplayControlDb)
        display->backLightLevelChanged(quint8(slider->getPosition()));
}

void DisplaySetting::slotSigSliderPositionChanged()
{
    // Takes the focus position off a timer row, so that changeFocus gives focus to the page.
    SetFocusPos(0);
    changeFocus(true);
}

void DisplaySetting::slotTimerValueFocusChanged(bool focus)
{
    // Only a gain is recorded. A loss keeps the last row, which setFieldValueFromQwerty needs to
    // choose the field.
    if (focus)
        SetFocusPos(kBackLightRow);
}

void DisplaySetting::slotOnInActiveTimerValueFocusChanged(bool focus)
{
    if (focus)
        SetFocusPos(kInActiveRow);
}

void DisplaySetting::slotTimerValueActiveFocusChanged(bool focus)
{
    // Pads when editing ends rather than during it, so the text does not change under the user's
    // typing.
    if (!focus)
        padBackLightOffTimer();
}

void DisplaySetting::slotInActiveValueActiveFocusChanged(bool focus)
{
    if (!focus)
        padInActiveTimer();
}

void DisplaySetting::slotTimerOpenQwerty()
{
    OpenKeypad(backLightTimer, kDigitsOnly);
}

void DisplaySetting::slotInActiveOpenQwerty()
{
    OpenKeypad(inActiveTimer, kDigitsOnly);
}

void DisplaySetting::setFieldValueFromQwerty()
{
    // At any other position the keypad's value is not taken.
    if (FocusPos() == kBackLightRow)
        fwin::TakeKeypadValue(backLightTimer);
    else if (FocusPos() == kInActiveRow)
        fwin::TakeKeypadValue(inActiveTimer);
}

void DisplaySetting::changeFocus(bool focus)
{
    if (!FocusChild(this, focus))
        return;
    if (FocusPos() == kBackLightRow)
        backLightTimer->setValueFocus(true);
    else if (FocusPos() == kInActiveRow)
        inActiveTimer->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

void DisplaySetting::changeVisibility(bool state)
{
    ShowChild(this, state, tr("Display"));
}

int DisplaySetting::validateViewData()
{
    // Zero seconds passes here; only empty text is refused. The checks stop at the first failure,
    // so one alert is raised and its field gets the focus.
    if (backLightTimer->getValueText().isEmpty()) {
        Alert(tr("Invalid Backlight Off Timer"));
        SetFocusPos(kBackLightRow);
        backLightTimer->setValueFocus(true);
        return 0;
    }
    const QString minutes = inActiveTimer->getValueText();
    // Accepts 1 to 60 minutes: "05" reads as 5 and passes, while "00" and "61" are refused.
    const int value = minutes.toInt(nullptr, 10);
    if (minutes.isEmpty() || value == 0 || value > 60) {
        Alert(tr("Invalid Inactivity Timer value"));
        SetFocusPos(kInActiveRow);
        inActiveTimer->setValueFocus(true);
        return 0;
    }
    // Success also resets the focus, so this is more than a check. Position 0 has to be set before
    // changeFocus, or a timer would get the focus again.
    SetFocusPos(0);
    backLightTimer->setValueFocus(false);
    inActiveTimer->setValueFocus(false);
    changeFocus(true);
    return 1;
}

int DisplaySetting::procSaveOk()
{
    // Pads first, so that validation and the submit below read the same text; a field may still be
    // in editing when save is pressed.
    padBackLightOffTimer();
    padInActiveTimer();
    if (validateViewData() == 0)
        return 0;
    // Base 10 is explicit, so leading zeros do not matter: "045" gives 45.
    const int seconds = backLightTimer->getValueText().toInt(nullptr, 10);
    if (DisplayControl *display = gDisplayControlDb)
        display->submitViewData(quint8(slider->getPosition()), quint16(seconds),
                                quint16(inActiveTimer->getValueText().toInt(nullptr, 10)));
    // The home screen receives the same backlight seconds, even when there is no display model to
    // store them.
    if (gHomeScreen != nullptr)
        gHomeScreen->setIntervalTime(seconds);
    return 1;
}

void DisplaySetting::slotLanguageChanged()
{
    slider->titleLabel()->changeText(tr("Brightness Level"));
    backLightTimer->changeFieldText(tr("Backlight Off Timer"));
    backLightTimer->changeFormatText(tr("(sec)"));
    inActiveTimer->changeFieldText(tr("Inactivity Timer"));
    inActiveTimer->changeFormatText(tr("(min)"));
    if (isVisible())
        fwin::SetTitle(tr("Display"));
}
