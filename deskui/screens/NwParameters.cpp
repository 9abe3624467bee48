/*
 * Shows the Wi-Fi addressing settings as a list and opens the static IP, DNS and server panels in
 * its place. openSubWindow records which view is open and decides what Save, Back and a drop-down
 * choice act on, so it has to change together with the view. Each time the window is shown, the
 * panels are loaded from the database and the list comes up first. Save in a panel checks it and
 * returns to the list; Save on the list checks the panels together and emits sigSaveClicked. The
 * values go out only through the separate call to submitViewData.
 */
#include "NwParameters.h"

#include "Button.h"
#include "ComboBoxListModel.h"
#include "DNSSetting.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "MainWindow.h"
#include "RowElementType7.h"
#include "ServerSetting.h"
#include "StaticIP.h"
#include "WifiKit.h"

#include <QDebug>

using fwin::Bool;
using fwin::Trace;

namespace {

// Index of "Static" in kOptions. The same number is compared with connectionType and sent by
// submitViewData, so the options cannot be reordered on their own.
const int kStatic = 1;

// The macro only marks the text for translation. The lookup happens in tr() at each use, which
// lets slotLanguageChanged fetch the texts again.
const char *const kOptions[] = {QT_TRANSLATE_NOOP("NwParameters", "DHCP"),
                                QT_TRANSLATE_NOOP("NwParameters", "Static")};

// Rows under the connection type: header and hint.
const char *const kRowTexts[3][2] = {
    {QT_TRANSLATE_NOOP("NwParameters", "Static IP Parameters"),
     QT_TRANSLATE_NOOP("NwParameters", "Configure IP Address, Subnet Mask and Gateway Address")},
    {QT_TRANSLATE_NOOP("NwParameters", "DNS Settings"), QT_TRANSLATE_NOOP("NwParameters", "Configure DNS Server")},
    {QT_TRANSLATE_NOOP("NwParameters", "Server Settings"),
     QT_TRANSLATE_NOOP("NwParameters", "Configure Server Address and Port")},
};

}  // namespace

// nwParaRect is a member, yet has this widget as its Qt parent. That is sound because members are
// destroyed before the QWidget base deletes its remaining children, and by then nwParaRect has
// removed itself from them.
NwParameters::NwParameters(QWidget *parent, bool visible) : QWidget(parent), nwParaRect(this)
{
    qDebug() << "Nw Parameters created";
    setObjectName(QStringLiteral("Network Parameters"));
    fwin::FitToParent(this);
    setVisible(visible);
    openSubWindow = LIST;
    connectionType = 0;

    save = new Button(this, width() - 90, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    connections << connect(save, &Button::sigRectClicked, this, &NwParameters::slotSaveButtonClicked);
    nwParaRect.setGeometry(0, 46, 480, 226);
    nwParaRect.hide();

    connTypeField = new FieldComboIndicator(0, 0, QStringLiteral("NwParameters"), tr("Connection Type"),
                                            tr("Default"), true, true, &nwParaRect, -1, false);
    connections << connect(connTypeField, &FieldComboIndicator::sigClicked, this,
                           &NwParameters::slotConnTypeClicked);
    connections << connect(connTypeField, &FieldComboIndicator::sigIsActiveFocusChanged, this,
                           &NwParameters::slotConnTypeActiveFocusChanged);
    RowElementType7 **rows[] = {&staticIpElem, &dnsElem, &serverElem};
    using Slot = void (NwParameters::*)();
    const Slot rowSlots[] = {&NwParameters::slotStaticIPElemClicked, &NwParameters::slotDnsElemClicked,
                             &NwParameters::slotServerElemClicked};
    // rows, rowSlots and kRowTexts run in parallel, so a new row needs an entry in each and a
    // higher loop bound. The connection type field takes y 0, and the rows follow at 50, 100 and
    // 150.
    for (int i = 0; i < 3; ++i) {
        *rows[i] = new RowElementType7(&nwParaRect, tr(kRowTexts[i][0]), tr(kRowTexts[i][1]), true);
        (*rows[i])->move(0, 50 * (i + 1));
        connections << connect(*rows[i], &RowElementType7::sigClicked, this, rowSlots[i]);
    }

    // Created without a parent, so the destructor has to delete it. It must exist before
    // fillOptions runs.
    optionsModel = new ComboBoxListModel(nullptr);
    fillOptions();
    connTypeField->changeValueText(tr(kOptions[connectionType]));

    staticIP = new StaticIP(this);
    staticIP->move(0, 46);
    staticIP->hide();
    dnsSetting = new DNSSetting(this, false, QStringLiteral("DNS Setting"), 0, 0, 480, 226);
    dnsSetting->move(0, 46);
    serverSetting = new ServerSetting(this, false, QStringLiteral("serverSetting"), 0, 0, 480, 226);
    serverSetting->move(0, 46);
}

NwParameters::~NwParameters()
{
    // Disconnected before anything is deleted, so that a signal sent while the children go away
    // cannot reach a slot that uses an already deleted one.
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    delete save;
    delete connTypeField;
    delete staticIpElem;
    delete dnsElem;
    delete serverElem;
    delete optionsModel;
    delete staticIP;
    delete dnsSetting;
    delete serverSetting;
}

// Rebuilds the whole list in the order of kOptions, so a position in the drop-down equals a
// connectionType value.
void NwParameters::fillOptions()
{
    optionsModel->clearModel();
    for (const char *option : kOptions)
        optionsModel->addModelData(tr(option), QString());
    optionsModel->refresh();
}

// --- Views ---

void NwParameters::changeVisibility(bool visible)
{
    Trace(QStringLiteral(" NwParameters::changeVisibility : state %1 %2").arg(Bool(visible), Bool(isVisible())));
    // A repeated call with the same state does nothing, so it does not reload the panels over
    // edits in progress.
    if (visible == isVisible())
        return;
    setVisible(visible);
    // visibleChanged asks isVisible() again, which is also false while a parent is hidden. The
    // parent therefore has to be showing first for the values to be loaded.
    visibleChanged();
}

void NwParameters::visibleChanged()
{
    if (!isVisible()) {
        fwin::SetTitleWidth(480);
        return;
    }
    // The title gives up 90 of its 480 pixels, the width of the Save button at the right edge.
    fwin::SetTitleWidth(390);
    applyConnectionType(wifi::ConnectionType());
    // Needed although applyConnectionType does the same: that method returns early when the type
    // has not changed, and the DNS panel would then not be set.
    dnsSetting->changeDnsTypeEnable(connectionType != kStatic);
    staticIP->loadValuesFromDb(true);
    dnsSetting->loadValuesFromDb(true, connectionType);
    serverSetting->loadValuesFromDb(true);
    staticIP->changeVisibility(false);
    dnsSetting->changeVisibility(false);
    serverSetting->changeVisibility(false);
    connTypeField->setIsActiveFocus(false);
    openSubWindow = LIST;
    changeNwParaRectVisibility(true);
    fwin::SetFocusPos(0);
}

void NwParameters::changeNwParaRectVisibility(bool visible)
{
    Trace(QStringLiteral(" NwParameters::changeNwParaRectVisibility : state %1").arg(Bool(visible)));
    // The title and button text are set only when the list goes from hidden to shown. This turns
    // the "OK" that openSub put on the button back into "Save".
    if (nwParaRect.isVisible() == visible)
        return;
    nwParaRect.setVisible(visible);
    if (!visible)
        return;
    fwin::SetTitle(tr("Network Parameters"));
    save->changeButtonText(tr("Save"));
}

void NwParameters::applyConnectionType(int index)
{
    if (index == connectionType)
        return;
    connectionType = index;
    // An index outside the two options is still stored, but the row keeps its earlier text because
    // kOptions has no entry for it.
    if (index >= 0 && index < 2)
        connTypeField->changeValueText(tr(kOptions[index]));
    dnsSetting->changeDnsTypeEnable(index != kStatic);
}

// The open panel must be hidden before this is called, since changeFocus gives the focus to a
// visible panel ahead of the list.
void NwParameters::returnToList()
{
    fwin::SetFocusPos(0);
    changeNwParaRectVisibility(true);
    changeFocus(true);
}

void NwParameters::changeFocus(bool focus)
{
    Trace(QStringLiteral(" NwParameters::changeFocus : focus %1 %2").arg(Bool(focus), Bool(hasFocus())));
    if (focus == hasFocus())
        return;
    if (!focus) {
        nwParaRect.clearFocus();
        return;
    }
    if (staticIP->isVisible())
        staticIP->changeFocus(true);
    else if (dnsSetting->isVisible())
        dnsSetting->changeFocus(true);
    else if (serverSetting->isVisible())
        serverSetting->setFocus(Qt::OtherFocusReason);
    else
        nwParaRect.setFocus(Qt::OtherFocusReason);
}

// --- Connection type ---

void NwParameters::slotConnTypeClicked()
{
    // Set before the focus changes, because the focus signal opens the drop-down and
    // setNetwokIndex uses openSubWindow to tell whose choice comes back.
    openSubWindow = TYPE_LIST;
    connTypeField->setIsActiveFocus(true);
}

void NwParameters::slotConnTypeActiveFocusChanged()
{
    if (connTypeField->getIsActiveFocus())
        fwin::OpenDropDown(tr("Connection Type"), optionsModel, connectionType, QStringLiteral("NwParameters"));
    else
        fwin::CloseDropDown();
}

// Routes a drop-down choice by the open view: index 1 selects Static while the type list is open,
// but goes to the DNS panel as its server type while that is open. The view stays as it is; Save
// or Back closes it.
int NwParameters::setNetwokIndex(int index)
{
    switch (openSubWindow) {
    case TYPE_LIST:
        applyConnectionType(index);
        return fwin::HANDLE_LOCALLY;
    case DNS:
        dnsSetting->changeDnsServerType(index);
        return fwin::HANDLE_LOCALLY;
    default:
        return fwin::NOT_HANDLE_LOCALLY;
    }
}

// --- Sub-windows ---

void NwParameters::openSub(int index)
{
    openSubWindow = index;
    save->changeButtonText(tr("OK"));
    switch (index) {
    case STATIC_IP:
        staticIP->changeVisibility(true);
        staticIP->changeFocus(true);
        break;
    case DNS:
        // The type may have been changed on the list since the last load, so the DNS panel is
        // loaded again with the current one. The other two panels open with the values they hold.
        dnsSetting->loadValuesFromDb(false, connectionType);
        dnsSetting->changeVisibility(true);
        dnsSetting->changeFocus(true);
        break;
    default:
        serverSetting->changeVisibility(true);
        serverSetting->setFocus(Qt::OtherFocusReason);
        break;
    }
    // The list is hidden only after the panel is up and focused.
    changeNwParaRectVisibility(false);
}

void NwParameters::slotStaticIPElemClicked()
{
    openSub(STATIC_IP);
}

void NwParameters::slotDnsElemClicked()
{
    openSub(DNS);
}

void NwParameters::slotServerElemClicked()
{
    openSub(SERVER);
}

// In a panel, a failed check returns early and leaves the panel open with its values. On the list,
// the signal goes out only if every check passes, and the list stays open either way.
void NwParameters::slotSaveButtonClicked()
{
    switch (openSubWindow) {
    case TYPE_LIST:
        openSubWindow = LIST;
        connTypeField->setIsActiveFocus(false);
        break;
    case STATIC_IP:
        if (!staticIP->validateData())
            return;
        openSubWindow = LIST;
        staticIP->changeVisibility(false);
        staticIP->changeFocus(false);
        break;
    case DNS:
        if (!dnsSetting->procSaveOk())
            return;
        openSubWindow = LIST;
        dnsSetting->changeVisibility(false);
        dnsSetting->changeFocus(false);
        break;
    case SERVER:
        if (!serverSetting->validateData(connectionType))
            return;
        openSubWindow = LIST;
        serverSetting->changeVisibility(false);
        serverSetting->clearFocus();
        break;
    default:
        if (validateViewData())
            emit sigSaveClicked();
        return;
    }
    returnToList();
}

// Back from a panel reloads its values from the database, which drops the edits made there. On the
// list the call is reported as not handled, leaving the step back to the caller.
int NwParameters::procBackClicked()
{
    switch (openSubWindow) {
    case TYPE_LIST:
        // Only the drop-down is closed; a type already picked stays selected.
        connTypeField->setIsActiveFocus(false);
        break;
    case STATIC_IP:
        staticIP->loadValuesFromDb(false);
        staticIP->changeVisibility(false);
        staticIP->changeFocus(false);
        break;
    case DNS:
        // The DNS panel gets Back first. If it uses it up, the panel stays open and openSubWindow
        // must stay DNS.
        if (dnsSetting->procBack() == fwin::HANDLE_LOCALLY)
            return fwin::HANDLE_LOCALLY;
        dnsSetting->loadValuesFromDb(false, connectionType);
        dnsSetting->changeVisibility(false);
        dnsSetting->changeFocus(false);
        break;
    case SERVER:
        serverSetting->loadValuesFromDb(false);
        serverSetting->changeVisibility(false);
        serverSetting->clearFocus();
        break;
    default:
        return fwin::NOT_HANDLE_LOCALLY;
    }
    openSubWindow = LIST;
    returnToList();
    return fwin::HANDLE_LOCALLY;
}

// Stops at the first failure, so one alert is shown at a time. The static IP and server values are
// checked only for Static, while DNS is checked for both types.
bool NwParameters::validateViewData()
{
    if (connectionType == kStatic && !staticIP->validateData()) {
        fwin::Alert(staticIP->getErrorMsgText());
        return false;
    }
    if (!dnsSetting->validateData()) {
        fwin::Alert(dnsSetting->getErrorMsgText());
        return false;
    }
    if (connectionType == kStatic && !serverSetting->validateData(kStatic)) {
        fwin::Alert(serverSetting->geterrorMsgText());
        return false;
    }
    return true;
}

// Does no checks of its own; those run before sigSaveClicked is emitted. The panels hand over
// their values first, then the type is sent, and the result is that of the last call alone.
bool NwParameters::submitViewData()
{
    staticIP->submitViewData();
    dnsSetting->submitViewData();
    serverSetting->submitViewData();
    return wifi::SubmitParameters(quint8(connectionType));
}

// Passes the typed text to whichever panel is visible. With only the list showing, no field can
// take it and the caller is told so.
int NwParameters::setQwertyFieldValue()
{
    if (serverSetting->isVisible())
        serverSetting->setFieldValueFromQwerty();
    else if (dnsSetting->isVisible())
        dnsSetting->setFieldValueFromQwerty();
    else if (staticIP->isVisible())
        staticIP->setFieldValueFromQwerty();
    else
        return fwin::NOT_HANDLE_LOCALLY;
    return fwin::HANDLE_LOCALLY;
}

void NwParameters::slotLanguageChanged()
{
    Trace(QStringLiteral(" NwParameters::slotLanguageChanged"));
    fillOptions();
    // Follows the same rule as openSub: "Save" on the list and its drop-down, "OK" in a panel.
    save->changeButtonText(openSubWindow == LIST || openSubWindow == TYPE_LIST ? tr("Save") : tr("OK"));
    connTypeField->changeFieldText(tr("Connection Type"));
    if (connectionType >= 0 && connectionType < 2)
        connTypeField->changeValueText(tr(kOptions[connectionType]));
    RowElementType7 *const rows[] = {staticIpElem, dnsElem, serverElem};
    for (int i = 0; i < 3; ++i) {
        rows[i]->changeHeaderText(tr(kRowTexts[i][0]));
        rows[i]->changeHintText(tr(kRowTexts[i][1]));
    }
    staticIP->slotLanguageChanged();
    dnsSetting->slotLanguageChanged();
    serverSetting->slotOnLanguageChanged();
    // With a panel open the list's title must not be put back; changeNwParaRectVisibility sets it
    // on return.
    if (nwParaRect.isVisible())
        fwin::SetTitle(tr("Network Parameters"));
}
