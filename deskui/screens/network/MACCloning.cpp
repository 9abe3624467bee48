/*
 * Lets the user switch MAC cloning on and enter the address to use, moving both values between the
 * rows, a kept copy and gNetworkSettingsDb. The switch governs the address row: it enables the row
 * and decides whether a bad address is refused or replaced. A successful validateData renews the
 * kept copy, loadValuesFromDb(false) returns to it, and submitViewData passes the rows to the
 * model. The shared focus position is 1 while the address is edited, which is how keyboard text
 * finds its row.
 */
#include "MACCloning.h"

#include "FeatureWindowKit.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "InputValidators.h"
#include "NetworkKit.h"

namespace {

const quint8 kTextMode = 2;
// Six pairs of hex digits with five separators: 6 * 2 + 5 = 17.
const int kMacLen = 17;
const int kAddressRow = 1;

}  // namespace

MACCloning::MACCloning(QWidget *parent, bool visible, QString name, int x, int y, int width, int height)
    : QWidget(parent)
{
    setObjectName(name);
    setGeometry(x, y, width, height);
    setVisible(visible);
    macCloningComp = new FieldSwitch(0, 0, tr("Use Clone MAC"), false, this, true);
    cloneMACAddrComp = new FieldValue(0, macCloningComp->y() + macCloningComp->height(), tr("Clone MAC Address"),
                                      kTextMode, kMacLen, this, 0, QString(), false, false, QString(), QString(),
                                      false);
    // Brings the address row in line with the switch from the start; later changes arrive through
    // the toggle slot.
    cloneMACAddrComp->changeEnable(macCloningComp->getSwitchOnState());
    connect(macCloningComp, &FieldSwitch::sigSwitchToogled, this, &MACCloning::slotmacCloningCompSwitchToggled,
            Qt::UniqueConnection);
    connect(cloneMACAddrComp, &FieldValue::sigOpenQwerty, this, &MACCloning::slotCloneMACAddrCompOpenQwerty,
            Qt::UniqueConnection);
    connect(cloneMACAddrComp, &FieldValue::sigValueFocusChanged, this,
            &MACCloning::slotCloneMACAddrCompValueFocusChanged, Qt::UniqueConnection);
}

MACCloning::~MACCloning()
{
    // The signals are cut before the rows are deleted, so no slot runs on a partly destroyed
    // panel.
    disconnect(macCloningComp, nullptr, this, nullptr);
    disconnect(cloneMACAddrComp, nullptr, this, nullptr);
    delete macCloningComp;
    delete cloneMACAddrComp;
}

// Switching on moves the focus straight to the address, since an address is now required.
// Switching off clears the position first, so that changeFocus gives the focus to the panel and
// not to the disabled row.
void MACCloning::slotmacCloningCompSwitchToggled()
{
    const bool on = macCloningComp->getSwitchOnState();
    net::Trace(QStringLiteral("MACCloning::slotmacCloningCompSwitchToggled %1").arg(fwin::Bool(on)));
    cloneMACAddrComp->changeEnable(on);
    if (!on) {
        fwin::SetFocusPos(0);
        changeFocus(true);
        return;
    }
    cloneMACAddrComp->setValueFocus(true);
    fwin::SetFocusPos(kAddressRow);
}

void MACCloning::slotCloneMACAddrCompOpenQwerty()
{
    // The feature id is fixed here, unlike in the DNS panel, because this panel works on the wired
    // model only.
    net::OpenTextKeyboard(cloneMACAddrComp, net::kWiredFeature, false, false);
}

void MACCloning::setFieldValueFromQwerty()
{
    net::Trace(QStringLiteral("MACCloning::setFieldValueFromQwerty"));
    // Keyboard text is taken only while the address row is the one being edited.
    if (fwin::FocusPos() != kAddressRow)
        return;
    net::TakeKeyboardValue(cloneMACAddrComp);
    // The keyboard had the focus, so it is handed back to the row with the new text.
    cloneMACAddrComp->setValueFocus(true);
    fwin::SetFocusPos(kAddressRow);
}

void MACCloning::slotCloneMACAddrCompValueFocusChanged(bool focus)
{
    // A loss is ignored, so the position still names this row while the keyboard has the focus.
    if (focus)
        fwin::SetFocusPos(kAddressRow);
}

void MACCloning::changeFocus(bool focus)
{
    net::Trace(QStringLiteral("MACCloning::changeFocus %1").arg(fwin::Bool(focus)));
    if (!focus) {
        clearFocus();
        return;
    }
    // A shown alphanumeric keyboard keeps the focus, so that refocusing the panel does not
    // interrupt typing. If that keyboard cannot take it, the code goes on to the row or the panel.
    if (net::KeyboardShown() == 1 && net::FocusShownKeyboard())
        return;
    if (fwin::FocusPos() == kAddressRow)
        cloneMACAddrComp->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

void MACCloning::changeVisibility(bool visible)
{
    net::Trace(QStringLiteral("MACCloning::changeVisibility %1").arg(fwin::Bool(visible)));
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (visible)
        fwin::SetTitle(tr("MAC Cloning"));
}

void MACCloning::loadValuesFromDb(bool fromDb)
{
    net::Trace(QStringLiteral("MACCloning::loadValuesFromDb %1").arg(fwin::Bool(fromDb)));
    if (!fromDb) {
        macCloningComp->changeSwitchOnState(keptCloneEnable);
        cloneMACAddrComp->changevalueText(keptCloneMACAddr);
        return;
    }
    // Without a model the reads below give false and an empty text, so the panel shows cloning as
    // off.
    const NetworkSettings *model = gNetworkSettingsDb;
    macCloningComp->changeSwitchOnState(net::Read(model, &NetworkSettings::isMACCloneEnable));
    cloneMACAddrComp->changevalueText(net::Read(model, &NetworkSettings::cloneMACAddr));
    // The kept copy is taken back from the widgets, so it matches what the rows really hold after
    // loading.
    keptCloneEnable = macCloningComp->getSwitchOnState();
    keptCloneMACAddr = cloneMACAddrComp->getValueText();
}

bool MACCloning::validateData()
{
    net::Trace(QStringLiteral("MACCloning::validateData"));
    const QString text = cloneMACAddrComp->getValueText();
    // An empty address counts as invalid here, while the DNS panel accepts one. With the switch on
    // it is refused; with the switch off it is replaced by the model's address, so half-typed text
    // is not submitted.
    if (text.isEmpty() || !isValidMacAddr(text)) {
        if (macCloningComp->getSwitchOnState()) {
            errorMsgText = tr("Invalid MAC Address");
            fwin::Alert(errorMsgText);
            cloneMACAddrComp->setValueFocus(true);
            return false;
        }
        cloneMACAddrComp->changevalueText(net::Read(gNetworkSettingsDb, &NetworkSettings::cloneMACAddr));
    }
    // Clear the position before changeFocus, which would otherwise focus the address row again.
    // The kept copy below is renewed only on this success path.
    fwin::SetFocusPos(0);
    cloneMACAddrComp->setValueFocus(false);
    changeFocus(true);
    keptCloneEnable = macCloningComp->getSwitchOnState();
    keptCloneMACAddr = cloneMACAddrComp->getValueText();
    return true;
}

bool MACCloning::submitViewData()
{
    net::Trace(QStringLiteral("MACCloning::submitViewData"));
    NetworkSettings *model = gNetworkSettingsDb;
    // Answers false without a model, where the DNS panel answers true.
    return model != nullptr &&
           model->submitMACCloning(macCloningComp->getSwitchOnState(), cloneMACAddrComp->getValueText());
}

void MACCloning::slotLanguageChanged()
{
    macCloningComp->changeFieldText(tr("Use Clone MAC"));
    cloneMACAddrComp->changeFieldText(tr("Clone MAC Address"));
    // Only the panel on screen may set the shared title.
    if (isVisible())
        fwin::SetTitle(tr("MAC Cloning"));
}
