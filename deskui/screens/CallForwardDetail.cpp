// The call forwarding window: the detail page and the trunk access code
// choice.
#include "CallForward.h"

#include "CallForwardParts.h"
#include "ComboBoxListModel.h"
#include "FeatureWindowKit.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "Image.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QMouseEvent>

using namespace callfwd;

namespace {

const char kOwner[] = "CallForward";

}  // namespace

// --- Detail page ---

void CallForward::slotfieldSwitchOnToggled()
{
    // On means voicemail. The number field gives up focus before it is disabled, and focus
    // position 0 keeps setFieldValueFromQwerty from writing keypad text into it.
    if (fieldSwitch->getSwitchOnState()) {
        inputField->setValueFocus(false);
        inputField->changeEnable(false);
        detailPage->setFocus(Qt::OtherFocusReason);
        fwin::SetFocusPos(0);
    } else {
        // Enabled first, so that the focus request reaches a field that can take it.
        inputField->changeEnable(true);
        inputField->setValueFocus(true);
    }
}

void CallForward::slotinputFieldOnValueFocusChanged(bool flag)
{
    // A loss of focus leaves the position alone, so a keypad value can still find its field
    // afterwards.
    if (flag)
        fwin::SetFocusPos(kNumberRow);
}

void CallForward::slotinputFieldOnSigOpenQwerty()
{
    T(QStringLiteral("slotinputFieldOnSigOpenQwerty"));
    fwin::KeypadSetup keypad = fwin::KeypadFor(inputField, kFeature, 7);
    keypad.star = 1;
    keypad.hash = 1;
    keypad.plus = 1;
    fwin::OpenKeypad(keypad);
}

void CallForward::setFieldValueFromQwerty()
{
    T(QStringLiteral("setFieldValueFromQwerty"));
    // If the position has moved off the number row, for example after a switch to voicemail, the
    // keypad value is dropped.
    if (fwin::FocusPos() == kNumberRow)
        fwin::TakeKeypadValue(inputField);
}

void CallForward::initializeRedirection()
{
    passContactToFeature.clear();
    typeFilterInContact = 2;
    fidOfRedirectedContact = quint8(fwin::OpenedFeature());
}

void CallForward::slotinputFieldOnSigRedirectToContact()
{
    T(QStringLiteral("slotinputFieldOnSigRedirectToContact"));
    // The shared contact state has to be set before the signal, because directly connected slots
    // run inside the emit.
    initializeRedirection();
    emit sigRedirectToContact();
}

// --- Trunk access codes ---

void CallForward::slotOnSigTacCodeChanged()
{
    T(QStringLiteral("slotOnSigTacCodeChanged"));
    // The chosen code is found again by its id after the rebuild.
    const bool chosen = selectedIndex >= 0 && selectedIndex < tacListModel->rowCount();
    // Read before clearModel, since rows shift: with codes 1, 2 and 3, row 2 is id 3, but once
    // code 2 is blank, id 3 sits in row 1.
    const int chosenId = chosen ? tacListModel->getPortType(selectedIndex) : -1;
    tacListModel->clearModel();
    for (int id = 1; id <= 6; ++id) {
        const QString code = TacCode(id);
        if (code.isEmpty()) {
            DebugMsg(QStringLiteral("blank tac received on TACId :%1").arg(id));
            continue;
        }
        tacListModel->addModelData(code, id);
    }
    tacListModel->refresh();
    // With no codes the whole line disappears, so an empty drop-down can't be opened from it.
    tacLine->setVisible(tacListModel->rowCount() > 0);
    // Without an earlier choice selectedIndex stays as it was. If the chosen code has gone,
    // loadSelectedIndex falls back to the first row, or to -1 when the list is empty.
    if (chosen)
        loadSelectedIndex(chosenId);
}

void CallForward::slotMouseAreaonPressed(QMouseEvent *)
{
    tacPressImage->show();
}

void CallForward::slotMouseAreaonReleased(QMouseEvent *)
{
    tacPressImage->hide();
}

void CallForward::slotMouseAreaonClicked(QMouseEvent *)
{
    tacPressImage->hide();
    procCallFwdTacClickEvent();
}

void CallForward::slotMouseAreaonPressAndHold(QMouseEvent *)
{
    // A long press opens the list just as a click does.
    tacPressImage->hide();
    procCallFwdTacClickEvent();
}

void CallForward::procCallFwdTacClickEvent()
{
    isTacListOpen = true;
    fwin::OpenDropDown(tr("Trunk Access Code"), tacListModel, selectedIndex, kOwner);
    fwin::SetFocusPos(0);
}

void CallForward::setSelectedIndex(int index)
{
    T(QStringLiteral("setSelectedIndex >> %1").arg(index));
    // Index and label change together here, so other methods should not assign selectedIndex
    // directly.
    selectedIndex = index;
    tacLabel->changeText(tacText(index));
}

void CallForward::loadSelectedIndex(int tacIndex)
{
    if (tacListModel->rowCount() == 0) {
        setSelectedIndex(-1);
        return;
    }
    // Row 0 is the fallback for an unknown id: with ids 1 and 3 listed, id 5 selects row 0 and so
    // code 1.
    int row = 0;
    for (int r = 0; r < tacListModel->rowCount(); ++r)
        if (tacListModel->getPortType(r) == tacIndex) {
            row = r;
            break;
        }
    setSelectedIndex(row);
}
