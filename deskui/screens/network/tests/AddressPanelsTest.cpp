// The static IP, server and DNS panels over the real main window, host,
// keyboards and models: checks, kept copies, keyboards and the model the
// open feature picks.
#include "NetworkFixture.h"

#include "AlertNotification.h"
#include "ComboBoxList.h"
#include "DNSSetting.h"
#include "EditBox.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "KeyboardHost.h"
#include "MenuScreen.h"
#include "NetworkSettings.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "ServerSetting.h"
#include "StaticIP.h"
#include "TitleBar.h"
#include "WiFiSettings.h"

namespace {

// Works on one panel at a time, built directly on the main window and not through the Network
// Settings window. The opened feature is written by hand as 195, which makes the panels use the
// wired model; a test that wants the Wi-Fi model changes it to 196.
class AddressPanels : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        start();
        setOpenedFeature(195);
    }
    // A panel over the window's list area, shown.
    template <class P>
    P *shown(P *panel)
    {
        // StaticIP is built without a geometry, so it gets its place here, at the same 0, 46 that
        // the other panels receive in their constructors. raise() puts the panel above its
        // siblings so that taps land on it.
        panel->move(0, 46);
        panel->raise();
        panel->changeVisibility(true);
        return panel;
    }
    // An accepted check raises no alert, so the alert of the case before has to be hidden first or
    // alert() would still return its text.
    void clearAlert() { gAlertNotification->hide(); }
};

TEST_F(AddressPanels, StaticIpStopsAtTheFirstFaultAndKeepsTheAcceptedCopies)
{
    StaticIP *p = shown(new StaticIP(window));
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Static IP Parameters");
    // The address and the gateway are values that no case types, so a kept copy tells whether it
    // came from this load or from an accepted check.
    wired()->submitStaticIpData("10.0.0.2", "255.0.0.0", "10.0.0.1");

    struct Case {
        const char *ip, *mask, *gateway;
        const char *alert;  // "" accepted
        // Focus position after the check: 1 address, 2 mask, 3 gateway, 0 for no row.
        int row;
    } cases[] = {
        {"192.168.1.16", "255.255.255.0", "", "", 0},
        {"", "255.255.255.0", "", "Invalid IP Address", 1},
        {"0.1.2.3", "bad", "", "Invalid IP Address", 1},
        {"255.255.255.255", "255.0.0.0", "", "Invalid IP Address", 1},
        {"1.2.x.4", "255.0.0.0", "", "Invalid IP Address", 1},
        {"192.168.1.16", "", "", "Invalid Subnet Mask", 2},
        {"192.168.1.0", "255.255.255.0", "", "Invalid Subnet Mask", 2},
        {"192.168.1.255", "255.255.255.0", "", "Invalid Subnet Mask", 2},
        {"10.255.255.255", "255.0.0.0", "", "Invalid Subnet Mask", 2},
        {"192.168.1.16", "255.255.255.254", "", "Invalid Subnet Mask", 2},
        {"192.168.1.16", "255.255.255.;rm", "", "Invalid Subnet Mask", 2},
        {"10.0.0.1", "255.255.255.252", "", "", 0},
        {"9.255.255.255", "252.0.0.0", "", "", 0},
        {"192.168.1.16", "255.255.255.00", "10.1.1.1", "", 0},
        {"192.168.1.16", "255.255.255.0", "192.168.1.16", "", 0},
        {"192.168.1.16", "255.255.255.0", "0.0.0.1", "Invalid Gateway Address", 3},
        {"192.168.1.16", "255.255.255.0", "255.255.255.255", "Invalid Gateway Address", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.ip) + " " + c.mask + " " + c.gateway);
        p->loadValuesFromDb(true);
        // A marker. An accepted check leaves errorMsgText as it was, so a caller has to go by the
        // return value and not by this text.
        p->errorMsgText = QStringLiteral("earlier");
        clearAlert();
        p->staticIPAddrField->changevalueText(c.ip);
        p->subnetMaskField->changevalueText(c.mask);
        p->gatewayField->changevalueText(c.gateway);
        const bool ok = p->validateData();
        // The first character of an empty string is the terminating zero, so this reads as
        // "accepted exactly when no alert is expected".
        EXPECT_EQ(ok, *c.alert == 0);
        EXPECT_EQ(alert(), c.alert);
        EXPECT_EQ(focusPos(), c.row);
        EXPECT_EQ(p->errorMsgText, ok ? QString("earlier") : QString(c.alert));
        // Accepted values become the copies Back restores; a refusal keeps the loaded ones.
        EXPECT_EQ(p->keptIpAddr, ok ? QString(c.ip) : QString("10.0.0.2"));
        EXPECT_EQ(p->keptGateway, ok ? QString(c.gateway) : QString("10.0.0.1"));
        EXPECT_EQ(p->subnetMaskField->getValueText(), c.mask);  // typed text stays
    }
    delete p;
}

// loadValuesFromDb(true) fills rows and kept copies from the model, and loadValuesFromDb(false)
// puts the copies back into the rows, which is what Back needs. A successful validateData()
// replaces the copies; submitViewData() writes the rows to the model.
TEST_F(AddressPanels, StaticIpBackRestoresWhatWasLastLoadedOrAcceptedAndSaveStagesTheRows)
{
    StaticIP *p = shown(new StaticIP(window));
    wired()->submitStaticIpData("10.0.0.2", "255.0.0.0", "");
    p->loadValuesFromDb(true);
    // Edit, Back: the model's values.
    p->staticIPAddrField->changevalueText("10.0.0.9");
    p->loadValuesFromDb(false);
    EXPECT_EQ(p->staticIPAddrField->getValueText(), "10.0.0.2");
    // OK, edit, Back: the accepted values.
    p->staticIPAddrField->changevalueText("10.0.0.9");
    ASSERT_TRUE(p->validateData());
    p->staticIPAddrField->changevalueText("10.0.0.7");
    p->loadValuesFromDb(false);
    EXPECT_EQ(p->staticIPAddrField->getValueText(), "10.0.0.9");
    // A failed OK, Back: the values from before the attempt.
    p->subnetMaskField->changevalueText("255.255.255.255");
    EXPECT_FALSE(p->validateData());
    p->loadValuesFromDb(false);
    EXPECT_EQ(p->subnetMaskField->getValueText(), "255.0.0.0");
    // Staging takes the rows, checked or not.
    p->gatewayField->changevalueText("1.2.3");
    // Staging does not check: "1.2.3" has three parts and still reaches the model. The caller has
    // to run validateData() first.
    EXPECT_TRUE(p->submitViewData());
    EXPECT_EQ(wired()->gateway(), "1.2.3");
    EXPECT_EQ(wired()->ipAddr(), "10.0.0.9");
    delete p;
}

TEST_F(AddressPanels, TheNumericKeypadEditsTheFocusedAddressRowForTheOpenFeature)
{
    StaticIP *p = shown(new StaticIP(window));
    // 200 is neither of the two settings features; the keypad then gets 195, as it does for any
    // value here other than 196.
    for (int feature : {195, 196, 200}) {
        SCOPED_TRACE(feature);
        setOpenedFeature(feature);
        // The tap sets the focus position to 2, and setFieldValueFromQwerty() uses that position
        // to find the row that receives the text.
        focus(p->subnetMaskField);
        EXPECT_EQ(focusPos(), 2);
        // A half-typed mask shows that the keypad starts from the text of the row and not from the
        // model.
        p->subnetMaskField->changevalueText("255.0");
        openKeyboard(p->subnetMaskField);
        ASSERT_FALSE(gPureNumQwertyComp->isHidden());  // its layer opens with the window
        EXPECT_EQ(gPureNumQwertyComp->getFeatureId(), feature == 196 ? 196 : 195);
        EXPECT_EQ(gPureNumQwertyComp->getEditMode(), 6);
        EXPECT_EQ(gPureNumQwertyComp->getFieldValueText(), "255.0");
        gPureNumQwertyComp->setFieldValue("255.255.0.0");
        gMainWindow->changeCurrentQwertyType(3);
        p->setFieldValueFromQwerty();
        EXPECT_EQ(p->subnetMaskField->getValueText(), "255.255.0.0");
        // With no row focused the keyboard's text is dropped.
        menuHost()->focusedFieldIndex = 0;
        gPureNumQwertyComp->setFieldValue("1.1.1.1");
        p->setFieldValueFromQwerty();
        EXPECT_EQ(p->subnetMaskField->getValueText(), "255.255.0.0");
    }
    delete p;
}

// Both models are filled with different values before the panels load, so a panel that read or
// staged the wrong record would show it. The opened feature stays 196 from the construction of the
// panels to their staging.
TEST_F(AddressPanels, InsideWiFiSettingsThePanelsReadAndStageTheWiFiRecord)
{
    wired()->submitStaticIpData("10.0.0.2", "255.0.0.0", "");
    wifi()->submitStaticIpData("172.16.0.5", "255.255.0.0", "172.16.0.1");
    wifi()->submitHttpServerSettings("prov.wifi", 8080u, "", 80u);
    wifi()->submitDnsSettingsData(quint8(0), "172.16.0.53", "");
    setOpenedFeature(196);
    StaticIP *ip = new StaticIP(window);
    ServerSetting *server = new ServerSetting(window, false, "serverSetting", 0, 46, 480, 226);
    DNSSetting *dns = new DNSSetting(window, false, "DNS Setting", 0, 46, 480, 226);
    ip->loadValuesFromDb(true);
    server->loadValuesFromDb(true);
    dns->loadValuesFromDb(true, 0);
    EXPECT_EQ(ip->staticIPAddrField->getValueText(), "172.16.0.5");
    EXPECT_EQ(server->addrComp.getValueText(), "prov.wifi");
    EXPECT_EQ(server->portComp.getValueText(), "8080");
    EXPECT_EQ(dns->dnsServerType, 0);
    EXPECT_EQ(dns->priDNSComp->getValueText(), "172.16.0.53");

    // One value is changed in each panel, by direct calls without a keyboard or a list, and then
    // looked for in the Wi-Fi model.
    ip->gatewayField->changevalueText("172.16.0.254");
    server->secServerAddrComp.changevalueText("backup.wifi");
    dns->changeDnsServerType(1);
    EXPECT_TRUE(ip->submitViewData());
    EXPECT_TRUE(server->submitViewData());
    EXPECT_TRUE(dns->submitViewData());
    EXPECT_EQ(wifi()->gateway(), "172.16.0.254");
    EXPECT_EQ(wifi()->httpSecServerAddr(), "backup.wifi");
    EXPECT_EQ(wifi()->dnsServerType(), 1);
    // The wired record is untouched.
    EXPECT_EQ(wired()->ipAddr(), "10.0.0.2");
    EXPECT_EQ(wired()->httpSecServerAddr(), "");
    delete ip;
    delete server;
    delete dns;
}

// The types are 0 DHCP, 1 static and 2 PPPoE. Under DHCP both addresses may be empty; otherwise
// one of the two is enough, as the case with only "backup" shows. The ports are checked under DHCP
// too, where 79 is refused.
TEST_F(AddressPanels, ServerAddressesAndPortsByConnectionType)
{
    ServerSetting *p = shown(new ServerSetting(window, false, "Server Setting", 0, 46, 480, 226));
    EXPECT_EQ(p->objectName(), "Server Setting");
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Server Settings");
    EXPECT_TRUE(p->addrComp.getServerAddrMode());
    EXPECT_FALSE(p->portComp.getServerAddrMode());
    // Read from the model and not written as a number, as the kept port must equal whatever was
    // loaded when a check is refused.
    const QString modelPort = QString::number(wired()->httpServerPort());
    // A port may be 80 or lie from 1024 to 65535: 81 and 1023 fail, 1024 and 65535 pass. "0080"
    // passes because its value counts and not its text. With "0" in both ports the primary one is
    // reported, being checked first.
    struct Case {
        const char *addr, *secAddr, *port, *secPort;
        int type;
        const char *alert;
        int row;
    } cases[] = {
        {"", "", "8080", "8080", 0, "", 0},
        {"", "", "8080", "8080", 1, "Invalid Server Address", 1},
        {"", "", "8080", "8080", 2, "Invalid Server Address", 1},
        {"", "backup", "8080", "8080", 1, "", 0},
        {"", "", "79", "8080", 0, "Invalid Primary Server Port", 2},
        {"prov", "", "80", "8080", 1, "", 0},
        {"prov", "", "81", "8080", 1, "Invalid Primary Server Port", 2},
        {"prov", "", "1023", "8080", 1, "Invalid Primary Server Port", 2},
        {"prov", "", "1024", "65535", 1, "", 0},
        {"prov", "", "65536", "8080", 1, "Invalid Primary Server Port", 2},
        {"prov", "", "0080", "8080", 1, "", 0},
        {"prov", "", "", "8080", 1, "Invalid Primary Server Port", 2},
        {"prov", "", "0", "0", 1, "Invalid Primary Server Port", 2},
        {"prov", "", "8080", "65536", 1, "Invalid Secondary Server Port", 4},
        {"prov", "", "8080", "", 1, "Invalid Secondary Server Port", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.addr) + "|" + c.secAddr + "|" + c.port + "|" + c.secPort);
        p->loadValuesFromDb(true);
        clearAlert();
        p->addrComp.changevalueText(c.addr);
        p->secServerAddrComp.changevalueText(c.secAddr);
        p->portComp.changevalueText(c.port);
        p->secServerPortComp.changevalueText(c.secPort);
        // The connection type comes from the caller, because it is chosen outside this panel and
        // may not be saved yet.
        const bool ok = p->validateData(c.type);
        EXPECT_EQ(ok, *c.alert == 0);
        EXPECT_EQ(alert(), c.alert);
        EXPECT_EQ(focusPos(), c.row);
        EXPECT_EQ(p->keptServerPort, ok ? QString(c.port) : modelPort);
    }
    // "0080" is staged as 80; an address holds 40 characters, not 41.
    p->portComp.changevalueText("0080");
    // The row cuts the text when it is set, so validation and staging do not see the 41st
    // character.
    p->addrComp.changevalueText(QString(41, QLatin1Char('a')));
    EXPECT_EQ(p->addrComp.getValueText(), QString(40, QLatin1Char('a')));
    EXPECT_TRUE(p->submitViewData());
    EXPECT_EQ(wired()->httpServerPort(), 80u);
    EXPECT_EQ(wired()->httpServerAddr(), QString(40, QLatin1Char('a')));
    // Edit, Back: the copies; the address keyboard opens on its number layout
    // with 40 characters for 195.
    p->loadValuesFromDb(true);
    p->addrComp.changevalueText("edited");
    p->loadValuesFromDb(false);
    EXPECT_EQ(p->addrComp.getValueText(), QString(40, QLatin1Char('a')));
    focus(&p->addrComp);
    openKeyboard(&p->addrComp);
    ASSERT_FALSE(gAlphaNumQwertyComp->isHidden());
    EXPECT_EQ(gAlphaNumQwertyComp->getFeatureId(), 195);
    EXPECT_EQ(gAlphaNumQwertyComp->getInputFieldLength(), 40);
    gAlphaNumQwertyComp->setFieldValueText("prov.example.com");
    gMainWindow->changeCurrentQwertyType(3);
    p->setFieldValueFromQwerty();
    EXPECT_EQ(p->addrComp.getValueText(), "prov.example.com");
    delete p;
}

// DNS type 1 is Manual and 0 is Automatic. Manual refuses a bad address and leaves the typed text
// for correction; Automatic returns true and puts the model's address back, since the user cannot
// edit the disabled rows.
TEST_F(AddressPanels, DnsManualRefusesAutomaticRestoresQuietly)
{
    // Although true is passed for visible, the panel stays hidden until changeVisibility(true). It
    // starts as Manual with its rows enabled and no list open, which subWindow gives as -1.
    DNSSetting *p = new DNSSetting(window, true, "DNS Stting", 0, 46, 480, 226);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->dnsServerComp->getValueText(), "Manual");
    EXPECT_TRUE(p->priDNSComp->getEnable());
    EXPECT_EQ(p->subWindow, -1);
    shown(p);
    wired()->submitDnsSettingsData(quint8(1), "10.0.0.53", "10.0.0.54");
    struct Case {
        const char *text;
        bool valid;
    } cases[] = {{"", true},        {"10.0.0.1", true},  {"0.0.0.0", false},   {"0.1.2.3", false},
                 {"255.255.255.255", false}, {"256.1.1.1", false}, {"1.2.3", false}, {"1.2.3.4.5", false}};
    for (const Case &c : cases) {
        // Each text is tried in one row while the other holds a good address from the model, so
        // the alert can come only from the row under test.
        for (int secondary : {0, 1}) {
            SCOPED_TRACE(std::string(c.text) + (secondary ? " secondary" : " primary"));
            // The second argument is the connection type. With 0, DHCP, the DNS type is taken from
            // the model; with 1, static, it is shown as Manual.
            p->loadValuesFromDb(true, 0);
            clearAlert();
            FieldValue *row = secondary ? p->secDNSComp : p->priDNSComp;
            row->changevalueText(c.text);
            EXPECT_EQ(p->validateData(), c.valid);
            EXPECT_EQ(alert(), c.valid ? QString() : secondary ? QString("Invalid Secondary DNS Server Address")
                                                               : QString("Invalid Primary DNS Server Address"));
            // Position 1 belongs to the DNS type selector, so the primary address is 2 and the
            // secondary 3.
            EXPECT_EQ(focusPos(), c.valid ? 0 : secondary ? 3 : 2);
            EXPECT_EQ(row->getValueText(), c.text);
        }
    }
    // Automatic: the model's address comes back without a word.
    wired()->submitDnsSettingsData(quint8(0), "10.0.0.53", "10.0.0.54");
    p->loadValuesFromDb(true, 0);
    EXPECT_FALSE(p->priDNSComp->getEnable());
    p->priDNSComp->changevalueText("1.2.3");
    clearAlert();
    EXPECT_TRUE(p->validateData());
    EXPECT_EQ(alert(), "");
    EXPECT_EQ(p->priDNSComp->getValueText(), "10.0.0.53");
    // A type the list does not have: empty text, rows enabled, restored quietly.
    wired()->submitDnsSettingsData(quint8(2), "10.0.0.53", "");
    p->loadValuesFromDb(true, 0);
    EXPECT_EQ(p->dnsServerComp->getValueText(), "");
    EXPECT_TRUE(p->priDNSComp->getEnable());
    p->priDNSComp->changevalueText("x");
    EXPECT_TRUE(p->validateData());
    EXPECT_EQ(p->priDNSComp->getValueText(), "10.0.0.53");
    delete p;
}

// Follows the DNS type through its list. What Back restores depends on when the type was last
// copied, and opening the list is one of the moments that copy it.
TEST_F(AddressPanels, DnsTypeListStaticConnectionAndBack)
{
    DNSSetting *p = shown(new DNSSetting(window, false, "DNS Stting", 0, 46, 480, 226));
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "DNS Settings");
    wired()->submitDnsSettingsData(quint8(0), "10.0.0.53", "");
    // Static: the type shows Manual at the load and the selector takes no tap.
    p->loadValuesFromDb(true, 1);
    p->changeDnsTypeEnable(false);
    EXPECT_EQ(p->dnsServerComp->getValueText(), "Manual");
    EXPECT_TRUE(p->priDNSComp->getEnable());
    Finger(window).tap(at(p->dnsServerComp));
    EXPECT_EQ(p->subWindow, -1);
    EXPECT_FALSE(gComboBoxList->isVisible());

    // DHCP: the list opens with both options; Automatic disables the rows.
    p->changeDnsTypeEnable(true);
    p->loadValuesFromDb(true, 0);
    Finger(window).tap(at(p->dnsServerComp));
    EXPECT_EQ(p->subWindow, 0);
    EXPECT_EQ(focusPos(), 1);
    ASSERT_TRUE(gComboBoxList->isVisible());
    auto *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    EXPECT_EQ(list->m_selectedOptionIndex, 0);
    // The type is set directly while the list is still open, so closing the list with Back must
    // not undo it.
    p->changeDnsServerType(1);
    // procBack() returns 1 when it closed just the list and 2 when no list was open and the panel
    // itself may close.
    EXPECT_EQ(p->procBack(), 1);
    EXPECT_FALSE(gComboBoxList->isVisible());
    EXPECT_EQ(p->subWindow, -1);
    EXPECT_TRUE(p->priDNSComp->getEnable());
    // Back on the panel puts the kept type back ...
    EXPECT_EQ(p->procBack(), 2);
    p->loadValuesFromDb(false, 0);
    EXPECT_EQ(p->dnsServerType, 0);
    // ... unless the list was opened again after the choice.
    p->changeDnsServerType(1);
    // Opening the list takes the current type 1 as the kept one, replacing 0, so the later restore
    // gives 1.
    Finger(window).tap(at(p->dnsServerComp));
    EXPECT_FALSE(p->procSaveOk());  // OK with the list open only closes it
    EXPECT_FALSE(gComboBoxList->isVisible());
    p->loadValuesFromDb(false, 0);
    EXPECT_EQ(p->dnsServerType, 1);
    // With no list open the answer is true, which lets the caller go on with OK.
    EXPECT_TRUE(p->procSaveOk());
    delete p;
}

}  // namespace
