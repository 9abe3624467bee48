/*
 * Edits an IP address, subnet mask and gateway in three rows, backed by kept copies of the last
 * loaded or accepted texts. A focused row records its position, 1 to 3, in the window-wide focus
 * position, and the keypad's result is later delivered to the row found there. validateData checks
 * the rows and refreshes the kept copies; submitViewData then sends the row texts without checking
 * them again, so validation must come first. loadValuesFromDb(false) discards edits by restoring
 * the copies.
 */
#include "StaticIP.h"

#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "InputValidators.h"
#include "NetworkKit.h"

namespace {

const int kAddrLen = 15;
const quint8 kIpMode = 6;

}  // namespace

StaticIP::StaticIP(QWidget *parent) : QWidget(parent)
{
    net::Trace(QStringLiteral("StaticIP::StaticIP"));
    setGeometry(0, 0, 479, 225);
    staticIPAddrField = new FieldValue(0, 0, tr("IP Address"), kIpMode, kAddrLen, this, 0, QString(), false, false,
                                       QString(), QString(), true);
    subnetMaskField = new FieldValue(0, 50, tr("Subnet Mask"), kIpMode, kAddrLen, this, 0, QString(), false, false,
                                     QString(), QString(), true);
    gatewayField = new FieldValue(0, 100, tr("Gateway"), kIpMode, kAddrLen, this, 0, QString(), false, false,
                                  QString(), QString(), true);
    // The focus slots record the position that row() maps back to a field, so the numbers in both
    // places must agree.
    connect(staticIPAddrField, &FieldValue::sigValueFocusChanged, this,
            &StaticIP::slotStaticIPAddrValueFocusChanged, Qt::UniqueConnection);
    connect(staticIPAddrField, &FieldValue::sigOpenQwerty, this, &StaticIP::slotOpenQwertyForStaticIPAddr,
            Qt::UniqueConnection);
    connect(subnetMaskField, &FieldValue::sigValueFocusChanged, this, &StaticIP::slotSubnetMaskValueFocusChanged,
            Qt::UniqueConnection);
    connect(subnetMaskField, &FieldValue::sigOpenQwerty, this, &StaticIP::slotOpenQwertyForSubnetMask,
            Qt::UniqueConnection);
    connect(gatewayField, &FieldValue::sigValueFocusChanged, this, &StaticIP::slotGatewayValueFocusChanged,
            Qt::UniqueConnection);
    connect(gatewayField, &FieldValue::sigOpenQwerty, this, &StaticIP::slotOpenQwertyForGateway,
            Qt::UniqueConnection);
}

StaticIP::~StaticIP()
{
    // Stops signals from the rows before they are deleted, so none arrives during teardown.
    for (FieldValue *f : {staticIPAddrField, subnetMaskField, gatewayField})
        disconnect(f, nullptr, this, nullptr);
    delete staticIPAddrField;
    delete subnetMaskField;
    delete gatewayField;
}

// Position 0 means no row is focused. It and any unknown position give null, which callers must
// allow for.
FieldValue *StaticIP::row(int pos) const
{
    switch (pos) {
    case 1: return staticIPAddrField;
    case 2: return subnetMaskField;
    case 3: return gatewayField;
    default: return nullptr;
    }
}

void StaticIP::loadValuesFromDb(bool fromDb)
{
    net::Trace(QStringLiteral("StaticIP::loadValuesFromDb %1").arg(fwin::Bool(fromDb)));
    if (fromDb) {
        // The lambdas take auto so that the same call works on whichever model type the open
        // feature selects.
        staticIPAddrField->changevalueText(net::OnAddressModel<QString>([](auto *model) { return model->ipAddr(); }));
        subnetMaskField->changevalueText(net::OnAddressModel<QString>([](auto *model) { return model->subnetMask(); }));
        gatewayField->changevalueText(net::OnAddressModel<QString>([](auto *model) { return model->gateway(); }));
        // Copied from the rows and not from the model, so a later restore brings back exactly what
        // the rows held after loading.
        keptIpAddr = staticIPAddrField->getValueText();
        keptSubnetMask = subnetMaskField->getValueText();
        keptGateway = gatewayField->getValueText();
        return;
    }
    staticIPAddrField->changevalueText(keptIpAddr);
    subnetMaskField->changevalueText(keptSubnetMask);
    gatewayField->changevalueText(keptGateway);
}

// Always returns false, so validateData can report, move focus to the failing row and leave in one
// statement.
bool StaticIP::refuse(const QString &message, FieldValue *failing)
{
    errorMsgText = message;
    fwin::Alert(errorMsgText);
    failing->setValueFocus(true);
    return false;
}

bool StaticIP::validateData()
{
    net::Trace(QStringLiteral("StaticIP::validateData"));
    const QString ip = staticIPAddrField->getValueText();
    const QString mask = subnetMaskField->getValueText();
    const QString gateway = gatewayField->getValueText();
    // The address is checked before the mask because the mask test takes the address as input.
    // Address and mask are required, while an empty gateway is accepted.
    if (ip.isEmpty() || !isValidIpAddress(ip))
        return refuse(tr("Invalid IP Address"), staticIPAddrField);
    if (mask.isEmpty() || !isValidSubnetAddr(ip, mask))
        return refuse(tr("Invalid Subnet Mask"), subnetMaskField);
    if (!gateway.isEmpty() && !isValidIpAddress(gateway))
        return refuse(tr("Invalid Gateway Address"), gatewayField);
    // Reached only when all three rows pass, so a refused edit leaves the earlier kept copies
    // available for undo.
    keptIpAddr = ip;
    keptSubnetMask = mask;
    keptGateway = gateway;
    // Position 0 makes changeFocus find no row and focus the panel itself. Clearing the rows below
    // does not disturb it, as the focus slots ignore a loss of focus.
    fwin::SetFocusPos(0);
    for (FieldValue *f : {staticIPAddrField, subnetMaskField, gatewayField})
        f->setValueFocus(false);
    changeFocus(true);
    return true;
}

bool StaticIP::submitViewData()
{
    net::Trace(QStringLiteral("StaticIP::submitViewData"));
    // Nothing to stage into without a model.
    return net::OnAddressModel<bool>(
        [this](auto *model) {
            return model->submitStaticIpData(staticIPAddrField->getValueText(), subnetMaskField->getValueText(),
                                             gatewayField->getValueText());
        },
        true);
}

void StaticIP::setFieldValueFromQwerty()
{
    net::Trace(QStringLiteral("StaticIP::setFieldValueFromQwerty"));
    // With no row recorded the keypad's value is dropped.
    if (FieldValue *r = row(fwin::FocusPos()))
        fwin::TakeKeypadValue(r);
}

void StaticIP::changeFocus(bool focus)
{
    net::Trace(QStringLiteral("StaticIP::changeFocus %1").arg(fwin::Bool(focus)));
    // Does nothing when the panel already has the requested focus state, so the call can be
    // repeated.
    if (hasFocus() == focus)
        return;
    net::FocusPanel(this, focus, row(fwin::FocusPos()));
}

void StaticIP::changeVisibility(bool visible)
{
    net::Trace(QStringLiteral("StaticIP::changeVisibility %1").arg(fwin::Bool(visible)));
    if (isVisible() != visible)
        setVisible(visible);
    // Asks again after setVisible, because Qt reports a widget as hidden while its parent is
    // hidden; the title is then left alone. A panel that was already showing sets its title again.
    if (isVisible())
        fwin::SetTitle(tr("Static IP Parameters"));
}

// Only gaining focus is recorded. The position therefore outlives the row's focus, and a keypad
// value that arrives later still finds its row.
void StaticIP::slotStaticIPAddrValueFocusChanged(bool focus)
{
    if (focus && staticIPAddrField->valueFocus)
        fwin::SetFocusPos(1);
}

void StaticIP::slotSubnetMaskValueFocusChanged(bool focus)
{
    if (focus && subnetMaskField->valueFocus)
        fwin::SetFocusPos(2);
}

void StaticIP::slotGatewayValueFocusChanged(bool focus)
{
    if (focus && gatewayField->valueFocus)
        fwin::SetFocusPos(3);
}

void StaticIP::slotOpenQwertyForStaticIPAddr()
{
    net::OpenAddressKeypad(staticIPAddrField, net::KeyboardFeature());
}

void StaticIP::slotOpenQwertyForSubnetMask()
{
    net::OpenAddressKeypad(subnetMaskField, net::KeyboardFeature());
}

void StaticIP::slotOpenQwertyForGateway()
{
    net::OpenAddressKeypad(gatewayField, net::KeyboardFeature());
}

void StaticIP::slotLanguageChanged()
{
    staticIPAddrField->changeFieldText(tr("IP Address"));
    subnetMaskField->changeFieldText(tr("Subnet Mask"));
    gatewayField->changeFieldText(tr("Gateway"));
    // The title is shared by the whole window, so a hidden panel must not overwrite it.
    if (isVisible())
        fwin::SetTitle(tr("Static IP Parameters"));
}
