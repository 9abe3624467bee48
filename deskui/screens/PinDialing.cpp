/*
 * Shows a one-row window that collects a four-digit PIN and passes it to the call handler. OK runs
 * validateViewData, and only a PIN of full length emits sigCallClicked. The separate
 * processCallClicked then sends whatever text the field still holds. Keypad input comes back
 * through setFieldValueFromQwerty, which depends on the shared focus position still naming the PIN
 * row.
 */
#include "PinDialing.h"

#include "Button.h"
#include "CallHandler.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "MainWindow.h"
#include "UiConstants.h"

#include <QDebug>

namespace {

// Focus position of the PIN row; validateViewData sets 0 once no row should hold it.
const int kPinRow = 1;
const int kPinLength = 4;

void T(const QString &method)
{
    fwin::Trace(QStringLiteral(" PinDialing::") + method);
}

}  // namespace

PinDialing::PinDialing(QWidget *parent) : FeatureWindowBase(parent)
{
    qDebug().noquote() << " PinDialing >> Constructor";
    fwin::FitToParent(this);
    button = new Button(this, width() - 90, 0, 90, 46, tr("OK"), QStringLiteral("#FFFFFF"));
    fieldPanel.setParent(this);
    fieldPanel.setGeometry(0, 46, width(), height() - 46);
    pinField = new FieldValue(0, 0, tr("PIN"), 5, kPinLength, &fieldPanel, 0, QString(), false, false, QString(),
                              QString(), false);
    connect(pinField, &FieldValue::sigValueFocusChanged, this, &PinDialing::slotinputFieldOnValueFocusChanged);
    connect(pinField, &FieldValue::sigOpenQwerty, this, &PinDialing::slotinputFieldOnSigOpenQwerty);
    connect(button, &Button::sigRectClicked, this, &PinDialing::slotSaveButtonOnSigClicked);
    setVisible(false);
}

PinDialing::~PinDialing()
{
    qDebug().noquote() << " PinDialing >> Destructor";
    // Cut first, so that nothing the children emit while being deleted reaches a slot of a window
    // that is already going down.
    disconnect(pinField, nullptr, this, nullptr);
    disconnect(button, nullptr, this, nullptr);
    delete pinField;
    delete button;
}

void PinDialing::changeVisibility(bool flag)
{
    T(QStringLiteral("changeVisibility >> flag %1 isVisible :%2").arg(fwin::Bool(flag), fwin::Bool(isVisible())));
    if (!fwin::ShowWindow(this, flag))
        return;
    fwin::SetTitleWidth(480 - button->width());
    fwin::SetFocusPos(kPinRow);
    // Each showing starts with an empty row, so an earlier PIN cannot be sent by a bare press of
    // OK.
    pinField->changevalueText(QString());
    fwin::SetTitle(tr("Enter PIN"));
}

void PinDialing::changeFocus(bool flag)
{
    T(QStringLiteral("changeFocus >> flag :%1 currentFocusPos :%2").arg(fwin::Bool(flag)).arg(fwin::FocusPos()));
    if (!flag)
        return;
    // An open keypad takes the focus before the row does.
    if (fwin::NumericKeypadUp())
        fwin::FocusKeypad();
    else if (fwin::FocusPos() == kPinRow)
        pinField->setValueFocus(true);
}

void PinDialing::slotinputFieldOnValueFocusChanged(bool flag)
{
    T(QStringLiteral("slotinputFieldOnValueFocusChanged >> flag %1").arg(fwin::Bool(flag)));
    if (flag)
        fwin::SetFocusPos(kPinRow);
}

void PinDialing::slotinputFieldOnSigOpenQwerty()
{
    T(QStringLiteral("slotinputFieldOnSigOpenQwerty "));
    fwin::OpenKeypad(fwin::KeypadFor(pinField, fwin::OpenedFeature(), 5));
}

void PinDialing::setFieldValueFromQwerty()
{
    T(QStringLiteral("setFieldValueFromQwerty "));
    // Keypad text is dropped when the focus position has moved away from the row since the keypad
    // was opened.
    if (fwin::FocusPos() != kPinRow)
        return;
    fwin::TakeKeypadValue(pinField);
    pinField->setValueFocus(true);
}

void PinDialing::slotSaveButtonOnSigClicked()
{
    T(QStringLiteral("slotSaveButtonOnSigClicked "));
    if (validateViewData())
        emit sigCallClicked();
}

bool PinDialing::validateViewData()
{
    T(QStringLiteral("validateViewData "));
    // The length must match exactly: three digits raise the alert and put the focus back in the
    // row for correction.
    if (pinField->getValueText().size() != kPinLength) {
        fwin::Alert(tr("Invalid PIN"));
        pinField->setValueFocus(true);
        return false;
    }
    // With the position at 0, a later changeFocus(true) does not put the cursor back into the
    // accepted PIN.
    fwin::SetFocusPos(0);
    pinField->setValueFocus(false);
    setFocus(Qt::OtherFocusReason);
    return true;
}

bool PinDialing::processCallClicked()
{
    T(QStringLiteral("processCallClicked "));
    // A missing handler and a refused send end the same way, in the toast and false; the call
    // screen takes over only after a successful send.
    if (gCallHandlerDb != nullptr && gCallHandlerDb->sendCallDataPinDialing(pinField->getValueText()))
    {
        fwin::CallScreenTakes(fwin::OpenedFeature());
        return true;
    }
    fwin::Toast(uiMsgCantServe);
    return false;
}

void PinDialing::slotOnLanguageChanged()
{
    T(QStringLiteral("slotOnLanguageChanged "));
    button->changeButtonText(tr("OK"));
    pinField->changeFieldText(tr("PIN"));
}
