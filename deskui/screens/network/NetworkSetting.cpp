/*
 * Runs the wired network settings window: a scrolling list of rows, the panels they open, and one
 * button that reads Save over the list and OK over a panel. subWindow is the central state, and
 * focus, Back, OK and keyboard text are all routed by it. OK validates a panel and renews its kept
 * values, and Back restores them. Save on the list validates across the panels and emits
 * sigSaveClicked, while submitViewData is a separate call that passes everything to the models.
 * The staged connection type steers the DNS panel and decides which checks apply.
 */
#include "NetworkSetting.h"

#include "BaseConfig.h"
#include "Button.h"
#include "ComboBoxListModel.h"
#include "DNSSetting.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "MACCloning.h"
#include "MainWindow.h"
#include "NetworkKit.h"
#include "PPPoe.h"
#include "RowElementType7.h"
#include "ScrollBar.h"
#include "Separator.h"
#include "ServerSetting.h"
#include "SettingsKit.h"
#include "SpeedAndDuplexSettings.h"
#include "StaticIP.h"
#include "SystemInfo.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "VLANSetting.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

// How far the list may scroll between press and release for the gesture still to count as a click.
const int kDragSlack = 5;
const int kButtonWidth = 90;
// Connection types are indexes into the list built by refreshModel, so these two must follow its
// order; 0 is DHCP.
const int kStatic = 1;
const int kPppoe = 2;

// What lies over the list. SUB_CONNECTION_LIST is the drop-down of the connection type; the values
// from 1 up are full panels. Their order is not that of the rows on screen, where speed and duplex
// comes before MAC cloning.
enum SubWindow_e {
    SUB_LIST = -1,
    SUB_CONNECTION_LIST = 0,
    SUB_STATIC_IP = 1,
    SUB_PPPOE = 2,
    SUB_DNS = 3,
    SUB_SERVER = 4,
    SUB_VLAN = 5,
    SUB_MAC_CLONING = 6,
    SUB_SPEED_DUPLEX = 7,
};

// The texts are kept untranslated and passed through tr() on use, so a language change can
// translate them again. y counts within the list page: the MAC and connection type rows take 0 to
// 99, so the first of these rows starts at 100 and the last at 400.
struct RowText {
    int y;
    const char *header;
    const char *hint;
};

// The seven rows, in member order.
const RowText kRows[] = {
    {100, QT_TRANSLATE_NOOP("NetworkSetting", "Static IP Parameters"),
     QT_TRANSLATE_NOOP("NetworkSetting", "Configure IP Address, Subnet Mask and Gateway Address")},
    {150, QT_TRANSLATE_NOOP("NetworkSetting", "PPPoE Parameters"),
     QT_TRANSLATE_NOOP("NetworkSetting", "Configure PPPoE User ID, Password")},
    {200, QT_TRANSLATE_NOOP("NetworkSetting", "DNS Settings"),
     QT_TRANSLATE_NOOP("NetworkSetting", "Configure DNS Server")},
    {250, QT_TRANSLATE_NOOP("NetworkSetting", "Server Settings"),
     QT_TRANSLATE_NOOP("NetworkSetting", "Configure Server Address and Port")},
    {300, QT_TRANSLATE_NOOP("NetworkSetting", "VLAN Settings"),
     QT_TRANSLATE_NOOP("NetworkSetting", "Configure VLAN ID and CoS")},
    {350, QT_TRANSLATE_NOOP("NetworkSetting", "Speed and Duplex Settings"),
     QT_TRANSLATE_NOOP("NetworkSetting", "Configure Link Speed and Duplex Mode")},
    {400, QT_TRANSLATE_NOOP("NetworkSetting", "MAC Cloning"),
     QT_TRANSLATE_NOOP("NetworkSetting", "Configure Clone MAC Address")},
};

// The y of 25 is half the height of the 50-high MAC row. x is the edge the text is anchored to: 15
// for the caption on the left, 480 - 15 = 465 for the value on the right.
TextLabel *RowLabel(int x, int size, const QString &text, QWidget *parent, TextLabelAlignment_e anchor)
{
    return new TextLabel(x, 25, size, text, parent, QStringLiteral("#FFFFFF"), QStringLiteral("DejaVuSansCondensed"),
                         anchor, 0, false, 225, 0, true, 1, false, Qt::ElideRight, Qt::AlignJustify);
}

}  // namespace

NetworkSetting::NetworkSetting(QWidget *parent) : FeatureWindowBase(parent), flickable(this)
{
    setObjectName(QStringLiteral("Network Setting"));
    DebugMsg(QStringLiteral("NetWork Setting Constructor Started"));
    setGeometry(0, 0, 480, 272);
    setMouseTracking(false);
    // Relies on setGeometry having run, as width() is read here: the button starts at 480 - 90 =
    // 390.
    saveButton = new Button(this, width() - kButtonWidth, 0, kButtonWidth, 46, tr("Save"), QStringLiteral("#FFFFFF"));

    listContent = new QWidget(nullptr);
    // Nine rows of 50 make 450, more than the 226 of the visible area, so the page scrolls.
    listContent->resize(480, 450);
    scrollArea = settings::ListArea(this, listContent, QRect(0, 46, 480, 226));
    flickable.activateOn(scrollArea);

    macRow = new QWidget(listContent);
    macRow->setGeometry(0, 0, 480, 50);
    macCaption = RowLabel(15, 16, tr("MAC Address"), macRow, TEXT_LEFT_CENTER);
    macValue = RowLabel(macRow->width() - 15, 14, QString(), macRow, TEXT_RIGHT_CENTER);
    macSeparator = new Separator(0, 49, 480, 1, macRow, Qt::Horizontal);

    connectionTypeComp = new FieldComboIndicator(0, 50, QStringLiteral("NetworkSetting"), tr("Connection Type"),
                                                 tr("Default"), true, true, listContent, -1, false);
    connectionTypeComp->setIsActiveFocus(false);
    // The addresses of the members let one loop create the rows and another connect them. This
    // order has to agree with kRows, rowSlots and rows(), since all four are matched by index.
    RowElementType7 **rowMembers[] = {&staticIpElem, &pppoeElem,          &dnsElem,       &serverElem,
                                      &vlanElem,     &speedAndDuplexElem, &macCloningElem};
    for (int i = 0; i < 7; ++i) {
        *rowMembers[i] = new RowElementType7(listContent, tr(kRows[i].header), tr(kRows[i].hint), true);
        (*rowMembers[i])->move(0, kRows[i].y);
    }
    // Page height less viewport height, each counted bottom minus top.
    scrollIndicator = new ScrollBar(scrollArea, scrollArea->verticalScrollBar(), 224.0f, 0.502f);

    connectionTypeModel = new ComboBoxListModel(nullptr);
    // The list must be filled before optionText can look up the staged type.
    refreshModel();
    if (stagedConnectionType != -1)
        connectionTypeComp->changeValueText(optionText(stagedConnectionType));

    // The panels are children of the window, not of the list page, so they stay in place while the
    // list scrolls. They fill the area under the title bar: 272 - 46 = 226.
    staticIp = new StaticIP(this);
    staticIp->move(0, 46);
    staticIp->hide();
    pppoe = new PPPoe(this, false, QStringLiteral("PPPoe Screen"), 0, 46, 480, 226);
    dnsSetting = new DNSSetting(this, false, QStringLiteral("DNS Stting"), 0, 46, 480, 226);
    serverSetting = new ServerSetting(this, false, QStringLiteral("Server Setting"), 0, 46, 480, 226);
    vlanSetting = new VLANSetting(this, false, QStringLiteral("VLAN Setting"), 0, 46, 480, 226);
    macCloning = new MACCloning(this, false, QStringLiteral("MAC Clonning"), 0, 46, 480, 226);
    speedAndDuplex = new SpeedAndDuplexSettings(this, false, QStringLiteral("Speed And Duplex Settings"), 0, 0, 480, 226);
    speedAndDuplex->move(0, 46);

    connect(saveButton, &Button::sigRectClicked, this, &NetworkSetting::slotSaveButtonClicked, Qt::UniqueConnection);
    connect(connectionTypeComp, &FieldComboIndicator::sigClicked, this,
            &NetworkSetting::slotFieldComboIndicatorClicked, Qt::UniqueConnection);
    using Slot = void (NetworkSetting::*)();
    // Matched by index with rowMembers: a slot out of place would make a row open another row's
    // panel.
    const Slot rowSlots[] = {&NetworkSetting::slotStaticIpElemClicked, &NetworkSetting::slotPppoeElemClicked,
                             &NetworkSetting::slotDnsElemClicked,      &NetworkSetting::slotServerElemClicked,
                             &NetworkSetting::slotVlanElemClicked,     &NetworkSetting::slotSpeedAndDuplexElemClicked,
                             &NetworkSetting::slotMacCloningClicked};
    for (int i = 0; i < 7; ++i)
        connect(*rowMembers[i], &RowElementType7::sigClicked, this, rowSlots[i], Qt::UniqueConnection);
    connect(connectionTypeComp, &FieldComboIndicator::sigIsActiveFocusChanged, this,
            &NetworkSetting::slotChangeActiveFocus, Qt::UniqueConnection);
    // sigMousePress is overloaded; qOverload<>() picks the form without arguments, which fits the
    // slot.
    connect(&flickable, qOverload<>(&Flickable::sigMousePress), this, &NetworkSetting::slotMousePressEvent,
            Qt::UniqueConnection);
}

NetworkSetting::~NetworkSetting()
{
    // The signals are cut before the deletes below, so a widget that goes away cannot call back
    // into the window.
    disconnect(saveButton, nullptr, this, nullptr);
    disconnect(connectionTypeComp, &FieldComboIndicator::sigClicked, this, nullptr);
    for (RowElementType7 *row : rows())
        disconnect(row, nullptr, this, nullptr);
    disconnect(&flickable, nullptr, this, nullptr);
    delete saveButton;
    // Children go before their parents: the labels and the separator before macRow, and the rows
    // before listContent. The other way round, the parent would already have destroyed them and
    // these deletes would hit freed memory.
    delete macCaption;
    delete macValue;
    delete macSeparator;
    delete macRow;
    delete connectionTypeComp;
    qDeleteAll(rows());
    delete scrollIndicator;
    delete connectionTypeModel;
    delete staticIp;
    delete pppoe;
    delete dnsSetting;
    delete serverSetting;
    delete vlanSetting;
    delete macCloning;
    delete speedAndDuplex;
    delete listContent;
    delete scrollArea;
}

// Same order as kRows, which slotOnLanguageChanged relies on when it pairs the two by index.
QList<RowElementType7 *> NetworkSetting::rows() const
{
    return {staticIpElem, pppoeElem, dnsElem, serverElem, vlanElem, speedAndDuplexElem, macCloningElem};
}

QString NetworkSetting::optionText(int type) const
{
    return connectionTypeModel->getData(type);
}

// The order of the additions defines the type numbers: DHCP 0, Static 1, PPPoE 2. The texts are
// translated when added, so a language change has to rebuild the list.
void NetworkSetting::refreshModel()
{
    connectionTypeModel->clearModel();
    connectionTypeModel->addModelData(tr("DHCP"), QString());
    connectionTypeModel->addModelData(tr("Static"), QString());
    connectionTypeModel->addModelData(tr("PPPoE"), QString());
    connectionTypeModel->refresh();
}

// --- Host calls ---

void NetworkSetting::changeVisibility(bool visible)
{
    net::Trace(QStringLiteral("NetworkSetting::changeVisibility %1").arg(fwin::Bool(visible)));
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (!visible) {
        // The title gets the full width back on leaving, because the next screen may have no
        // button beside it.
        fwin::SetTitleWidth(width());
        return;
    }
    fwin::SetFocusPos(0);
    // Leaves room for the button: 480 - 90 = 390.
    fwin::SetTitleWidth(width() - saveButton->width());
    fwin::SetTitle(tr("Network Settings"));
    saveButton->changeButtonText(tr("Save"));
    subWindow = SUB_LIST;
    // Each showing starts from the models, so edits staged earlier but not submitted are dropped
    // here.
    loadValuesFromDb();
    // This has to follow setVisible(true). The DNS and MAC panels compare the request with
    // isVisible(), which is false for a child of a hidden window, so an earlier call would return
    // at once and a panel left open would reappear with the window.
    staticIp->changeVisibility(false);
    pppoe->changeVisibility(false);
    dnsSetting->changeVisibility(false);
    serverSetting->changeVisibility(false);
    vlanSetting->changeVisibility(false);
    macCloning->changeVisibility(false);
    speedAndDuplex->changeVisibility(false);
    connectionTypeComp->setIsActiveFocus(false);
    changenetworkSettingContentRectVisibility(true);
    scrollArea->verticalScrollBar()->setValue(0);
}

void NetworkSetting::loadValuesFromDb()
{
    net::Trace(QStringLiteral("NetworkSetting::loadValuesFromDb"));
    const QString mac = net::Read(gSystemInfoDb, &SystemInfo::productMacAddr);
    macValue->changeText(mac.isEmpty() ? tr("Not available") : mac);
    // The connection type is loaded before the panels because the DNS panel needs it. Without a
    // model it comes back as 0, DHCP.
    changeConnectType(net::Read(gNetworkSettingsDb, &NetworkSettings::nwConnectionType));
    // Repeated here because changeConnectType returns early when the type is unchanged and would
    // then skip it.
    dnsSetting->changeDnsTypeEnable(stagedConnectionType != kStatic);
    staticIp->loadValuesFromDb(true);
    pppoe->loadValuesFromDb(true);
    dnsSetting->loadValuesFromDb(true, stagedConnectionType);
    serverSetting->loadValuesFromDb(true);
    vlanSetting->loadValuesFromDb(true);
    macCloning->loadValuesFromDb(true);
    speedAndDuplex->loadValuesFromDb(true);
}

// Stages the type and locks the DNS type row for Static. The DNS type itself is not touched here;
// it is forced to Manual when the DNS panel next loads its values with this type. Type -1 has no
// list entry and shows "Default".
void NetworkSetting::changeConnectType(int type)
{
    net::Trace(QStringLiteral("NetworkSetting::changeConnectType %1").arg(type));
    if (type == stagedConnectionType)
        return;
    stagedConnectionType = type;
    connectionTypeComp->changeValueText(type == -1 ? tr("Default") : optionText(type));
    dnsSetting->changeDnsTypeEnable(type != kStatic);
}

void NetworkSetting::setDnsType(int type)
{
    dnsSetting->changeDnsServerType(type);
}

// The pick goes to the list that is open in the speed and duplex panel: 0 for the LAN port, 1 for
// the PC port. With neither open it is dropped.
void NetworkSetting::setSpeedAndDuplexType(int type)
{
    if (speedAndDuplex->subwindow == 0)
        speedAndDuplex->setLanTmpSpeedAndDuplexType(type);
    else if (speedAndDuplex->subwindow == 1)
        speedAndDuplex->setPcTmpSpeedAndDuplexType(type);
}

void NetworkSetting::changenetworkSettingContentRectVisibility(bool visible)
{
    // Uses isHidden(), which reflects the page's own flag, instead of isVisible(), which is also
    // false whenever the window is hidden.
    if (visible == !listContent->isHidden())
        return;
    listContent->setVisible(visible);
    scrollIndicator->setVisible(visible);
    if (!visible)
        return;
    // An open panel has set its own title and the button reads OK, so both are put back along with
    // the list.
    fwin::SetTitle(tr("Network Settings"));
    saveButton->changeButtonText(tr("Save"));
}

void NetworkSetting::changeFocus(bool focus)
{
    net::Trace(QStringLiteral("NetworkSetting::changeFocus %1 %2").arg(fwin::Bool(focus)).arg(subWindow));
    // A loss of focus needs no action here; showSubWindow clears a panel's focus when it hides it.
    if (!focus)
        return;
    switch (subWindow) {
    case SUB_CONNECTION_LIST: setFocus(Qt::OtherFocusReason); break;
    case SUB_STATIC_IP: staticIp->changeFocus(true); break;
    case SUB_PPPOE: pppoe->changeFocus(true); break;
    case SUB_DNS: dnsSetting->changeFocus(true); break;
    case SUB_SERVER: serverSetting->onFocusChanged(true); break;
    case SUB_VLAN: vlanSetting->changeFocus(true); break;
    case SUB_MAC_CLONING: macCloning->changeFocus(true); break;
    case SUB_SPEED_DUPLEX: speedAndDuplex->setFocus(Qt::OtherFocusReason); break;
    default:
        // A value without a case above is treated as the plain list, and subWindow is corrected to
        // say so.
        subWindow = SUB_LIST;
        setFocus(Qt::OtherFocusReason);
        break;
    }
}

// --- Sub-windows ---

void NetworkSetting::showSubWindow(int index, bool visible)
{
    // A panel is made visible before it is given the focus, since Qt does not give keyboard focus
    // to a hidden widget straight away.
    switch (index) {
    case SUB_STATIC_IP:
        staticIp->changeVisibility(visible);
        staticIp->changeFocus(visible);
        break;
    case SUB_PPPOE:
        pppoe->changeVisibility(visible);
        pppoe->changeFocus(visible);
        break;
    case SUB_DNS:
        dnsSetting->changeVisibility(visible);
        dnsSetting->changeFocus(visible);
        // Reloads the kept values on opening so that a connection type staged since the last load
        // takes effect: after a switch to Static the panel comes up with type Manual.
        if (visible)
            dnsSetting->loadValuesFromDb(false, stagedConnectionType);
        break;
    case SUB_SERVER:
        serverSetting->changeVisibility(visible);
        serverSetting->onFocusChanged(visible);
        break;
    case SUB_VLAN:
        vlanSetting->changeVisibility(visible);
        vlanSetting->changeFocus(visible);
        break;
    case SUB_MAC_CLONING:
        macCloning->changeVisibility(visible);
        macCloning->changeFocus(visible);
        break;
    case SUB_SPEED_DUPLEX:
        speedAndDuplex->changeVisibility(visible);
        if (visible)
            speedAndDuplex->setFocus(Qt::OtherFocusReason);
        else
            speedAndDuplex->clearFocus();
        break;
    default: break;
    }
}

// Tells a tap from a drag by how far the list moved since the press. Pressed at 40 and released at
// 43, the difference is 3 and the click counts; released at 46 it is 6, more than 5, and the click
// is ignored.
bool NetworkSetting::acceptClick()
{
    const int now = scrollArea->verticalScrollBar()->value();
    if (qAbs(now - pressScrollValue) > kDragSlack)
        return false;
    pressScrollValue = 0;
    return true;
}

void NetworkSetting::openSubWindow(int index)
{
    net::Trace(QStringLiteral("NetworkSetting::openSubWindow %1").arg(index));
    if (!acceptClick())
        return;
    // Set before the panel is shown, so that focus and keyboard calls are already routed to it.
    subWindow = index;
    saveButton->changeButtonText(tr("OK"));
    showSubWindow(index, true);
    // The list is hidden only now, after the panel is up. Hiding it leaves the title alone, so the
    // one set by the panel stays.
    changenetworkSettingContentRectVisibility(false);
}

void NetworkSetting::slotStaticIpElemClicked()
{
    openSubWindow(SUB_STATIC_IP);
}

void NetworkSetting::slotPppoeElemClicked()
{
    openSubWindow(SUB_PPPOE);
}

void NetworkSetting::slotDnsElemClicked()
{
    openSubWindow(SUB_DNS);
}

void NetworkSetting::slotServerElemClicked()
{
    openSubWindow(SUB_SERVER);
}

void NetworkSetting::slotVlanElemClicked()
{
    openSubWindow(SUB_VLAN);
}

void NetworkSetting::slotSpeedAndDuplexElemClicked()
{
    openSubWindow(SUB_SPEED_DUPLEX);
}

void NetworkSetting::slotMacCloningClicked()
{
    openSubWindow(SUB_MAC_CLONING);
}

// Opens the drop-down indirectly: setting the active focus raises the signal that
// slotChangeActiveFocus answers. A drag that ends on the row is ignored, as for the other rows.
void NetworkSetting::slotFieldComboIndicatorClicked()
{
    net::Trace(QStringLiteral("NetworkSetting::slotFieldComboIndicatorClicked"));
    if (!acceptClick())
        return;
    subWindow = SUB_CONNECTION_LIST;
    connectionTypeComp->setIsActiveFocus(true);
    fwin::SetFocusPos(1);
}

void NetworkSetting::slotChangeActiveFocus()
{
    if (connectionTypeComp->getIsActiveFocus())
        fwin::OpenDropDown(tr("Connection Type"), connectionTypeModel, stagedConnectionType, objectName());
    else
        fwin::CloseDropDown();
}

void NetworkSetting::slotMousePressEvent()
{
    // The reference point for acceptClick, taken at each press on the list.
    pressScrollValue = scrollArea->verticalScrollBar()->value();
}

// Only leaves the sub-window and goes back to the list. It neither keeps nor restores values, so
// the caller must have validated or reloaded the panel first.
void NetworkSetting::closeSubWindow()
{
    net::Trace(QStringLiteral("NetworkSetting::closeSubWindow %1").arg(subWindow));
    if (subWindow == SUB_LIST)
        return;
    if (subWindow == SUB_CONNECTION_LIST)
        connectionTypeComp->setIsActiveFocus(false);
    else
        showSubWindow(subWindow, false);
    // Has to be reset before changeFocus(true), which would otherwise send the focus to the panel
    // just closed.
    subWindow = SUB_LIST;
    fwin::SetFocusPos(0);
    changenetworkSettingContentRectVisibility(true);
    changeFocus(true);
}

// On a panel, Back puts the kept values back and closes it; on the plain list it is left to the
// caller. An open connection type list has no values to restore and is just closed.
int NetworkSetting::procBackClicked()
{
    net::Trace(QStringLiteral("NetworkSetting::procBackClicked %1").arg(subWindow));
    switch (subWindow) {
    case SUB_LIST: return net::NOT_HANDLE_LOCALLY;
    case SUB_STATIC_IP: staticIp->loadValuesFromDb(false); break;
    case SUB_PPPOE: pppoe->loadValuesFromDb(false); break;
    case SUB_DNS:
        // While the panel's own type list is open, Back closes only that list and the panel stays.
        // Speed and duplex below works the same way.
        if (dnsSetting->procBack() == net::HANDLE_LOCALLY)
            return net::HANDLE_LOCALLY;
        dnsSetting->loadValuesFromDb(false, stagedConnectionType);
        break;
    case SUB_SERVER: serverSetting->loadValuesFromDb(false); break;
    case SUB_VLAN: vlanSetting->loadValuesFromDb(false); break;
    case SUB_MAC_CLONING: macCloning->loadValuesFromDb(false); break;
    case SUB_SPEED_DUPLEX:
        if (speedAndDuplex->procBack() == net::HANDLE_LOCALLY)
            return net::HANDLE_LOCALLY;
        speedAndDuplex->loadValuesFromDb(false);
        break;
    default: break;
    }
    closeSubWindow();
    return net::HANDLE_LOCALLY;
}

// --- OK and Save ---

void NetworkSetting::slotSaveButtonClicked()
{
    // The button lies outside the list, so a scroll value from an earlier press has no meaning for
    // it.
    pressScrollValue = 0;
    procSaveOkClicked();
}

// On the list this is Save, on a panel it is OK. A refused OK leaves the panel open for
// correction. With the connection type list open no check applies, accepted stays true and the
// list closes.
void NetworkSetting::procSaveOkClicked()
{
    net::Trace(QStringLiteral("NetworkSetting::procSaveOkClicked %1").arg(subWindow));
    bool accepted = true;
    switch (subWindow) {
    case SUB_LIST:
        // Only announces the save. Passing the values to the models takes a separate call to
        // submitViewData.
        if (validateViewData())
            emit sigSaveClicked();
        return;
    case SUB_STATIC_IP: accepted = staticIp->validateData(); break;
    case SUB_PPPOE: accepted = pppoe->validateData(); break;
    // Goes through procSaveOk because the panel may have its type list open; that OK answers false
    // and so closes just the list.
    case SUB_DNS: accepted = dnsSetting->procSaveOk(); break;
    // The server check needs the staged type, not the stored one, since the user may have changed
    // it in this visit.
    case SUB_SERVER: accepted = serverSetting->validateData(stagedConnectionType); break;
    case SUB_VLAN:
        // The two VLAN ids are adjusted before validateData, so the check sees the adjusted
        // values.
        vlanSetting->adjustPhoneVLANId();
        vlanSetting->adjustPcVLANId();
        accepted = vlanSetting->validateData();
        break;
    case SUB_MAC_CLONING: accepted = macCloning->validateData(); break;
    case SUB_SPEED_DUPLEX: accepted = speedAndDuplex->submitOk() != 0; break;
    default: break;
    }
    if (accepted)
        closeSubWindow();
}

// Always returns false, so a failed check can alert and leave in a single return statement.
bool NetworkSetting::refuse(const QString &text)
{
    fwin::Alert(text);
    return false;
}

// Checks the panels in a fixed order and stops at the first refusal. A pass also renews the kept
// values of the DNS and MAC panels, and may replace an invalid text that does not matter in the
// current mode.
bool NetworkSetting::validateViewData()
{
    net::Trace(QStringLiteral("NetworkSetting::validateViewData %1").arg(stagedConnectionType));
    // PPPoE has its own parameters checked. Every other type, DHCP included, goes through the
    // static IP panel's check.
    if (stagedConnectionType == kPppoe) {
        if (!pppoe->validateData())
            return refuse(pppoe->getErrorMsgText());
    } else if (!staticIp->validateData()) {
        return refuse(staticIp->errorMsgText);
    }
    if (!dnsSetting->validateData())
        return refuse(dnsSetting->errorMsgText);
    // With DHCP (0) the server panel is not checked at all; with Static or PPPoE it is checked
    // against that type.
    if (stagedConnectionType != 0 && !serverSetting->validateData(stagedConnectionType))
        return refuse(serverSetting->geterrorMsgText());
    if (!vlanSetting->validateData())
        return refuse(vlanSetting->getErrorMsgText());
    if (!macCloning->validateData())
        return refuse(macCloning->errorMsgText);
    return true;
}

// The panels hand over their values first and the connection type goes last. The answer is that of
// the last step alone, and false without a wired model.
bool NetworkSetting::submitViewData()
{
    net::Trace(QStringLiteral("NetworkSetting::submitViewData %1").arg(stagedConnectionType));
    staticIp->submitViewData();
    pppoe->submitViewData();
    dnsSetting->submitViewData();
    serverSetting->submitViewData();
    vlanSetting->submitViewData();
    macCloning->submitViewData();
    speedAndDuplex->submitViewData();
    NetworkSettings *model = gNetworkSettingsDb;
    return model != nullptr && model->submitViewData(quint8(stagedConnectionType));
}

void NetworkSetting::setFieldValueFromQwerty()
{
    net::Trace(QStringLiteral("NetworkSetting::setFieldValueFromQwerty %1").arg(subWindow));
    // Keyboard text goes to the open panel, which picks the row by the focus position. The plain
    // list, the connection type list and the speed and duplex panel take none.
    switch (subWindow) {
    case SUB_STATIC_IP: staticIp->setFieldValueFromQwerty(); break;
    case SUB_PPPOE: pppoe->setFieldValueFromQwerty(); break;
    case SUB_DNS: dnsSetting->setFieldValueFromQwerty(); break;
    case SUB_SERVER: serverSetting->setFieldValueFromQwerty(); break;
    case SUB_VLAN: vlanSetting->setFieldValueFromQwerty(); break;
    case SUB_MAC_CLONING: macCloning->setFieldValueFromQwerty(); break;
    default: break;
    }
}

void NetworkSetting::slotOnLanguageChanged()
{
    macCaption->changeText(tr("MAC Address"));
    connectionTypeComp->changeFieldText(tr("Connection Type"));
    // Header and hint are translated afresh from kRows, matched by index with rows().
    const QList<RowElementType7 *> list = rows();
    for (int i = 0; i < list.size(); ++i) {
        list[i]->changeHeaderText(tr(kRows[i].header));
        list[i]->changeHintText(tr(kRows[i].hint));
    }
    // Rebuild the list first, or the next line would show the type in the old language.
    refreshModel();
    connectionTypeComp->changeValueText(optionText(stagedConnectionType));
    staticIp->slotLanguageChanged();
    pppoe->slotLanguageChanged();
    dnsSetting->slotLanguageChanged();
    serverSetting->slotOnLanguageChanged();
    vlanSetting->slotLanguageChanged();
    speedAndDuplex->slotLanguageChanged();
    macCloning->slotLanguageChanged();
    // The button's text depends on what is showing: Save over the list, OK over a panel. The title
    // is set only for the list, as an open panel renews its own.
    if (!listContent->isHidden()) {
        fwin::SetTitle(tr("Network Settings"));
        saveButton->changeButtonText(tr("Save"));
    } else {
        saveButton->changeButtonText(tr("OK"));
    }
}
