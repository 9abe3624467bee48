/*
 * Edits the automatic answer switch, its delay and two waiting-beep switches, and saves them
 * together through the call-answer model. Showing the page does not itself load the values;
 * loadValuesFromDb is a separate call. Which row is active is kept outside the class and reached
 * through FocusPos and SetFocusPos, where kTimerRow stands for the delay and other positions give
 * focus to the page itself. Saving first passes timerAccepted, which may refuse the input or
 * rewrite the delay field.
 */
#include "CallAnswerView.h"

#include "BaseConfig.h"
#include "CallAnswerType.h"
#include "FeatureWindowKit.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "MainWindow.h"
#include "SettingsKit.h"
#include "UiConstants.h"

#include <QDebug>

using namespace settings;

namespace {

const int kTimerRow = 1;

}  // namespace

callAnswerType::callAnswerType(QWidget *parent, bool visible) : QWidget(parent)
{
    setGeometry(0, 46, 480, 226);
    setObjectName(QStringLiteral("Call Answer Type"));
    setVisible(visible);
    autoAnswer = new FieldSwitch(0, 0, tr("Auto Answer"), false, this, true);
    timer = new FieldValue(0, 50, tr("Auto Answer Timer"), kDigitsOnly, 1, this, 0, QString(), false, false,
                           tr("(sec)"), QString(), false);
    // Sets the starting state by hand; later changes come through slotOnAutoAnswerSwitchToogled.
    timer->changeEnable(autoAnswer->getSwitchOnState());
    icwt = new FieldSwitch(0, 100, tr("Play waiting beeps - Internal calls"), false, this, true);
    ccwt = new FieldSwitch(0, 150, tr("Play waiting beeps - External calls"), false, this, true);
    connect(autoAnswer, &FieldSwitch::sigSwitchToogled, this, &callAnswerType::slotOnAutoAnswerSwitchToogled);
    connect(timer, &FieldValue::sigValueFocusChanged, this, &callAnswerType::slotAutoAnswerFieldValueFocusChanged);
    connect(timer, &FieldValue::sigOpenQwerty, this, &callAnswerType::slotOpenQwerty);
    connect(icwt, &FieldSwitch::sigSwitchToogled, this, &callAnswerType::slotIcwtFieldSwitchToogled);
    connect(ccwt, &FieldSwitch::sigSwitchToogled, this, &callAnswerType::slotCcwtFieldSwitchToogled);
}

callAnswerType::~callAnswerType()
{
    // The casts give the braced list one element type, which FieldSwitch and FieldValue pointers
    // do not share by themselves.
    for (QObject *row : {static_cast<QObject *>(autoAnswer), static_cast<QObject *>(timer),
                         static_cast<QObject *>(icwt), static_cast<QObject *>(ccwt)})
        disconnect(row, nullptr, this, nullptr);
    delete autoAnswer;
    delete timer;
    delete icwt;
    delete ccwt;
}

void callAnswerType::loadValuesFromDb()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " callAnswerType::loadValuesFromDb";
    const CallAnswerType *answer = gCallAnswerTypeDb;
    // Without the model the switches load as off and the timer as 0.
    autoAnswer->changeSwitchOnState(answer != nullptr && answer->autoAnswerEnableFlag());
    timer->changevalueText(QString::number(answer != nullptr ? answer->autoAnswerTimer() : 0));
    icwt->changeSwitchOnState(answer != nullptr && answer->icwtFlag());
    ccwt->changeSwitchOnState(answer != nullptr && answer->ccwtFlag());
}

void callAnswerType::changeVisibility(bool visible)
{
    ShowChild(this, visible, tr("Call"));
}

void callAnswerType::changeFocus(bool focus)
{
    if (!FocusChild(this, focus))
        return;
    if (FocusPos() == kTimerRow)
        timer->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

void callAnswerType::slotOnAutoAnswerSwitchToogled()
{
    // The delay can be edited just while automatic answer is on.
    timer->changeEnable(autoAnswer->getSwitchOnState());
    // Position 0 must be set before changeFocus, which would otherwise put the focus back into the
    // timer.
    SetFocusPos(0);
    changeFocus(true);
}

void callAnswerType::slotIcwtFieldSwitchToogled()
{
    SetFocusPos(0);
    changeFocus(true);
}

void callAnswerType::slotCcwtFieldSwitchToogled()
{
    SetFocusPos(0);
    changeFocus(true);
}

void callAnswerType::slotAutoAnswerFieldValueFocusChanged(bool focus)
{
    // Losing focus leaves the position alone, so it still names the timer when
    // setFieldValueFromQwerty asks for it.
    if (focus)
        SetFocusPos(kTimerRow);
}

void callAnswerType::slotOpenQwerty()
{
    OpenKeypad(timer, kDigitsOnly);
}

void callAnswerType::setFieldValueFromQwerty()
{
    // The keypad's value is taken only if the timer is still the active row.
    if (FocusPos() == kTimerRow)
        fwin::TakeKeypadValue(timer);
}

bool callAnswerType::timerAccepted()
{
    // toInt gives 0 for empty text as well as for "0", so this one test covers both.
    if (timer->getValueText().toInt(nullptr, 10) != 0)
        return true;
    if (autoAnswer->getSwitchOnState()) {
        Alert(tr("Invalid Timer"));
        SetFocusPos(kTimerRow);
        timer->setValueFocus(true);
        return false;
    }
    // With answering off, an empty field and a stored timer of 5, the field becomes "5" and
    // procSaveOk then submits 5 along with the switch off.
    const CallAnswerType *answer = gCallAnswerTypeDb;
    timer->changevalueText(QString::number(answer != nullptr ? answer->autoAnswerTimer() : 0));
    return true;
}

int callAnswerType::procSaveOk()
{
    if (!timerAccepted())
        return 0;
    // Reached only once the timer is accepted; on refusal the focus stays on the timer and 0 tells
    // the caller that nothing was saved.
    SetFocusPos(0);
    timer->setValueFocus(false);
    changeFocus(true);
    // Reads the field again, since timerAccepted may have replaced its text.
    if (CallAnswerType *answer = gCallAnswerTypeDb)
        answer->submitViewData(autoAnswer->getSwitchOnState(), quint8(timer->getValueText().toInt(nullptr, 10)),
                               icwt->getSwitchOnState(), ccwt->getSwitchOnState());
    return 1;
}

void callAnswerType::slotLanguageChanged()
{
    autoAnswer->changeFieldText(tr("Auto Answer"));
    timer->changeFieldText(tr("Auto Answer Timer"));
    timer->changeFormatText(tr("(sec)"));
    icwt->changeFieldText(tr("Play waiting beeps - Internal calls"));
    ccwt->changeFieldText(tr("Play waiting beeps - External calls"));
    if (isVisible())
        fwin::SetTitle(tr("Call"));
}
