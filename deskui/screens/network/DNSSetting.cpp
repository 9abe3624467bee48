/*
 * Shows a server type row above two address rows and moves their values between the widgets, a
 * kept copy and the settings model of the open feature. loadValuesFromDb(true, ...) fills the rows
 * and the kept copy from the model. validateData renews the kept copy once both addresses pass,
 * and loadValuesFromDb(false, ...) puts it back, which undoes an abandoned edit. submitViewData
 * hands the rows to the model. The shared focus position says which row is being edited (2
 * primary, 3 secondary), while subWindow is 0 with the type list open and -1 otherwise.
 */
#include "DNSSetting.h"

#include "ComboBoxListModel.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "InputValidators.h"
#include "NetworkKit.h"
#include "UiConstants.h"

namespace {

// Room for the longest dotted IPv4 text: four groups of three digits and three dots, 4 * 3 + 3 =
// 15.
const int kAddrLen = 15;
const quint8 kIpMode = 6;
// The two type values double as indexes into the list built by refreshModel, so its order must
// match them.
const int kAutomatic = 0;
const int kManual = 1;
// A connection type, as passed to loadValuesFromDb. It equals kManual by value but belongs to a
// different list.
const int kStatic = 1;

}  // namespace

DNSSetting::DNSSetting(QWidget *parent, bool visible, QString name, int x, int y, int width, int height)
    : QWidget(parent)
{
    setObjectName(name);
    DebugMsg(QStringLiteral("DNS Setting Screen Constructor Start"));
    setVisible(visible);
    setGeometry(x, y, width, height);
    dnsContentRect = new QWidget(this);
    dnsContentRect->setGeometry(0, 0, width, height);
    // The rows are built from the member defaults, before a model is read: type 1 (Manual), type
    // row enabled. Each address row is placed at the y plus height of the row above it.
    dnsServerComp = new FieldComboIndicator(0, 0, QStringLiteral("DNSSetting"), tr("DNS Server"), tr("Default"), true,
                                            dnsTypeEnable, dnsContentRect, -1, false);
    priDNSComp = new FieldValue(0, dnsServerComp->y() + dnsServerComp->height(), tr("Primary DNS Address"), kIpMode,
                                kAddrLen, dnsContentRect, 0, QString(), false, false, QString(), QString(), false);
    secDNSComp = new FieldValue(0, priDNSComp->y() + priDNSComp->height(), tr("Secondary DNS Address"), kIpMode,
                                kAddrLen, dnsContentRect, 0, QString(), false, false, QString(), QString(), false);
    priDNSComp->changeEnable(dnsServerType != kAutomatic);
    secDNSComp->changeEnable(dnsServerType != kAutomatic);
    // Has no parent, so the destructor must delete it. It has to be filled before the getData call
    // below can find a text.
    dnsServerModel = new ComboBoxListModel(nullptr);
    refreshModel();
    if (dnsServerType != -1)
        dnsServerComp->changeValueText(dnsServerModel->getData(dnsServerType));
    connect(dnsServerComp, &FieldComboIndicator::sigClicked, this, &DNSSetting::slotDnsServerCompClicked,
            Qt::UniqueConnection);
    connect(priDNSComp, &FieldValue::sigOpenQwerty, this, &DNSSetting::slotPriDNSCompOpenQwerty,
            Qt::UniqueConnection);
    connect(secDNSComp, &FieldValue::sigOpenQwerty, this, &DNSSetting::slotSecDNSCompOpenQwerty,
            Qt::UniqueConnection);
    // The drop-down opens and closes from this signal. The click and close handlers only set the
    // active focus flag and leave the list itself to changeActiveFocus.
    connect(dnsServerComp, &FieldComboIndicator::sigIsActiveFocusChanged, this, &DNSSetting::changeActiveFocus,
            Qt::UniqueConnection);
    connect(priDNSComp, &FieldValue::sigValueFocusChanged, this, &DNSSetting::preDNSCompValueFocusChanged,
            Qt::UniqueConnection);
    connect(secDNSComp, &FieldValue::sigValueFocusChanged, this, &DNSSetting::secDNSCompValueFocusChanged,
            Qt::UniqueConnection);
    // The panel ends up hidden whatever the visible argument said; changeVisibility(true) shows it
    // later.
    hide();
}

DNSSetting::~DNSSetting()
{
    // Cut the signals first, so that nothing a row emits while it is being destroyed reaches a
    // slot of this half-dismantled panel.
    disconnect(dnsServerComp, nullptr, this, nullptr);
    disconnect(priDNSComp, nullptr, this, nullptr);
    disconnect(secDNSComp, nullptr, this, nullptr);
    // The rows go before dnsContentRect, their parent. Deleting the parent first would destroy
    // them too and leave these pointers dangling for a second delete.
    delete dnsServerComp;
    delete priDNSComp;
    delete secDNSComp;
    delete dnsServerModel;
    delete dnsContentRect;
}

// The order of the additions fixes the indexes: Automatic 0, Manual 1. The entries hold translated
// text, so a language change has to rebuild the list.
void DNSSetting::refreshModel()
{
    dnsServerModel->clearModel();
    dnsServerModel->addModelData(tr("Automatic"), QString());
    dnsServerModel->addModelData(tr("Manual"), QString());
    dnsServerModel->refresh();
}

void DNSSetting::setKeptDnsServerType(int type)
{
    if (keptDnsServerType != type)
        keptDnsServerType = type;
}

// Changes the type in force but not the kept one, so the change can still be undone. Type -1 has
// no list entry and shows "Default"; as it differs from kAutomatic, it leaves the address rows
// enabled.
void DNSSetting::changeDnsServerType(int type)
{
    net::Trace(QStringLiteral("DNSSetting::changeDnsServerType %1").arg(type));
    if (type == dnsServerType)
        return;
    dnsServerType = type;
    dnsServerComp->changeValueText(type == -1 ? tr("Default") : dnsServerModel->getData(type));
    priDNSComp->changeEnable(dnsServerType != kAutomatic);
    secDNSComp->changeEnable(dnsServerType != kAutomatic);
}

// Affects the type row alone. Whether the address rows can be edited depends on the type, not on
// this flag.
void DNSSetting::changeDnsTypeEnable(bool enable)
{
    net::Trace(QStringLiteral("DNSSetting::changeDnsTypeEnable %1").arg(fwin::Bool(enable)));
    if (enable == dnsTypeEnable)
        return;
    dnsTypeEnable = enable;
    dnsServerComp->setEnable(enable);
}

void DNSSetting::slotDnsServerCompClicked()
{
    net::Trace(QStringLiteral("DNSSetting::slotDnsServerCompClicked"));
    subWindow = 0;
    dnsServerComp->setIsActiveFocus(true);
    // Position 1 is neither address row, so changeFocus below finds no row to focus and gives the
    // focus to the panel itself.
    fwin::SetFocusPos(1);
    priDNSComp->setValueFocus(false);
    secDNSComp->setValueFocus(false);
    changeFocus(true);
}

void DNSSetting::changeActiveFocus()
{
    if (!dnsServerComp->getIsActiveFocus()) {
        fwin::CloseDropDown();
        return;
    }
    fwin::OpenDropDown(tr("DNS Server"), dnsServerModel, dnsServerType, objectName());
    // Remembers the type in force as the list opens. changeDnsServerType leaves this copy alone,
    // so loadValuesFromDb(false, ...) can return to it after a pick.
    keptDnsServerType = dnsServerType;
}

// Does the closing work only while the list is open (subWindow 0). Otherwise it just leaves the
// marker at -1.
void DNSSetting::closeDnsServerList()
{
    if (subWindow == 0) {
        dnsServerComp->setIsActiveFocus(false);
        changeFocus(true);
        fwin::SetFocusPos(0);
    }
    subWindow = -1;
}

// Back works in two steps: with the list open it is used up by closing the list, and the next one
// is left to the caller, which then restores the kept values.
int DNSSetting::procBack()
{
    net::Trace(QStringLiteral("DNSSetting::procBack"));
    if (subWindow == -1)
        return net::NOT_HANDLE_LOCALLY;
    closeDnsServerList();
    return net::HANDLE_LOCALLY;
}

// Returns false after closing the list, although nothing was invalid, so that the caller keeps the
// panel open instead of treating the OK as accepted.
bool DNSSetting::procSaveOk()
{
    net::Trace(QStringLiteral("DNSSetting::procSaveOk"));
    if (subWindow == -1)
        return validateData();
    closeDnsServerList();
    return false;
}

void DNSSetting::slotPriDNSCompOpenQwerty()
{
    // The feature id is looked up at each opening because the panel serves two features: 196
    // inside Wi-Fi settings, 195 otherwise.
    net::OpenAddressKeypad(priDNSComp, net::KeyboardFeature());
}

void DNSSetting::slotSecDNSCompOpenQwerty()
{
    net::OpenAddressKeypad(secDNSComp, net::KeyboardFeature());
}

void DNSSetting::setFieldValueFromQwerty()
{
    net::Trace(QStringLiteral("DNSSetting::setFieldValueFromQwerty"));
    // The position was recorded when a row gained the focus. With a position other than 2 or 3 the
    // keypad's text is not taken.
    if (fwin::FocusPos() == 2)
        fwin::TakeKeypadValue(priDNSComp);
    else if (fwin::FocusPos() == 3)
        fwin::TakeKeypadValue(secDNSComp);
}

void DNSSetting::preDNSCompValueFocusChanged(bool focus)
{
    // Only a gain is recorded. When the row loses the focus to the keypad the position must stay,
    // or setFieldValueFromQwerty could not tell where the text belongs.
    if (focus)
        fwin::SetFocusPos(2);
}

void DNSSetting::secDNSCompValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(3);
}

void DNSSetting::changeFocus(bool focus)
{
    net::Trace(QStringLiteral("DNSSetting::changeFocus %1").arg(fwin::Bool(focus)));
    const int pos = fwin::FocusPos();
    net::FocusPanel(this, focus, pos == 2 ? priDNSComp : pos == 3 ? secDNSComp : nullptr);
}

// An empty text passes under every type, Manual included, so an address may be left out.
bool DNSSetting::checkAddress(FieldValue *row, bool primary, const QString &message)
{
    const QString text = row->getValueText();
    if (text.isEmpty() || isValidIpAddress(text))
        return true;
    if (dnsServerType == kManual) {
        errorMsgText = message;
        row->setValueFocus(true);
        fwin::Alert(errorMsgText);
        return false;
    }
    // The getter is picked in a generic lambda because the model may be of either of two classes.
    // Without a model the row becomes empty.
    row->changevalueText(net::OnAddressModel<QString>(
        [primary](auto *model) { return primary ? model->dnsPrimaryAddress() : model->dnsSecondaryAddress(); }));
    return true;
}

bool DNSSetting::validateData()
{
    net::Trace(QStringLiteral("DNSSetting::validateData"));
    // The primary row is checked first and a failure stops there, so at most one address is
    // reported per call.
    if (!checkAddress(priDNSComp, true, tr("Invalid Primary DNS Server Address")))
        return false;
    if (!checkAddress(secDNSComp, false, tr("Invalid Secondary DNS Server Address")))
        return false;
    // The position must be cleared before changeFocus reads it, or an address row would get the
    // focus back.
    fwin::SetFocusPos(0);
    priDNSComp->setValueFocus(false);
    secDNSComp->setValueFocus(false);
    changeFocus(true);
    // Reached only when both rows passed, so a refused edit leaves the previous kept values
    // intact. The texts are read after the checks, which may have replaced them.
    keptDnsServerType = dnsServerType;
    keptPriDnsAddr = priDNSComp->getValueText();
    keptSecDnsAddr = secDNSComp->getValueText();
    return true;
}

void DNSSetting::loadValuesFromDb(bool fromDbFlag, int connectionType)
{
    net::Trace(QStringLiteral("DNSSetting::loadValuesFromDb %1 %2").arg(fwin::Bool(fromDbFlag)).arg(connectionType));
    if (fromDbFlag) {
        // Without a model the type comes back as 0, Automatic, and both addresses as empty texts.
        changeDnsServerType(net::OnAddressModel<int>([](auto *model) { return int(model->dnsServerType()); }));
        keptDnsServerType = dnsServerType;
        priDNSComp->changevalueText(
            net::OnAddressModel<QString>([](auto *model) { return model->dnsPrimaryAddress(); }));
        secDNSComp->changevalueText(
            net::OnAddressModel<QString>([](auto *model) { return model->dnsSecondaryAddress(); }));
        keptPriDnsAddr = priDNSComp->getValueText();
        keptSecDnsAddr = secDNSComp->getValueText();
    } else {
        changeDnsServerType(keptDnsServerType);
        priDNSComp->changevalueText(keptPriDnsAddr);
        secDNSComp->changevalueText(keptSecDnsAddr);
    }
    // Applied last so that it overrides both sources. With a stored type of 0 and connection type
    // 1, the type goes to 0 and then to 1, the address rows are enabled again and the kept type is
    // 1 as well.
    if (connectionType == kStatic) {
        changeDnsServerType(kManual);
        keptDnsServerType = kManual;
    }
}

bool DNSSetting::submitViewData()
{
    net::Trace(QStringLiteral("DNSSetting::submitViewData"));
    // Nothing to stage into without a model.
    return net::OnAddressModel<bool>(
        [this](auto *model) {
            // Sends what the rows hold now, not the kept copy, so validateData should have run
            // first.
            return model->submitDnsSettingsData(quint8(dnsServerType), priDNSComp->getValueText(),
                                                secDNSComp->getValueText());
        },
        true);
}

void DNSSetting::changeVisibility(bool visible)
{
    net::Trace(QStringLiteral("DNSSetting::changeVisibility %1").arg(fwin::Bool(visible)));
    if (visible == isVisible())
        return;
    setVisible(visible);
    dnsContentRect->setVisible(visible);
    if (!visible)
        return;
    // The panel starts with its list marked closed each time it is shown, whatever state it was
    // hidden in.
    subWindow = -1;
    fwin::SetTitle(tr("DNS Settings"));
    dnsServerComp->setIsActiveFocus(false);
}

void DNSSetting::slotLanguageChanged()
{
    dnsServerComp->changeFieldText(tr("DNS Server"));
    priDNSComp->changeFieldText(tr("Primary DNS Address"));
    secDNSComp->changeFieldText(tr("Secondary DNS Address"));
    // The list must be rebuilt in the new language before the type's text is read from it again.
    refreshModel();
    dnsServerComp->changeValueText(dnsServerModel->getData(dnsServerType));
    // A hidden panel must not replace the title of the screen that is showing.
    if (isVisible())
        fwin::SetTitle(tr("DNS Settings"));
}
