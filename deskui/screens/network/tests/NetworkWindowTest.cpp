// Network Settings over the real main window, host, keyboards and models:
// the list, the connection choice, OK, Back and Save of the sub-windows and
// the record that reaches the queue.
#include "NetworkFixture.h"

#include "AlertNotification.h"
#include "BaseConfig.h"
#include "Button.h"
#include "ComboBoxList.h"
#include "DNSSetting.h"
#include "FieldComboIndicator.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "KeyboardHost.h"
#include "LogCapture.h"
#include "MACCloning.h"
#include "MenuScreen.h"
#include "NetworkSetting.h"
#include "PPPoe.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "RowElementType7.h"
#include "ServerSetting.h"
#include "SpeedAndDuplexSettings.h"
#include "StaticIP.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "EditBox.h"
#include "VLANSetting.h"
#include "NetworkSettings.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cstring>
#include <functional>

using standin::Journal;

namespace {

// The toast expected when Save cannot hand the record to the queue.
const char *const kCantServe = "Can't serve the request. Wait and try again, or restart the phone";

// Goes through the host with openNetwork(), so list, sub-windows, button and title bar work
// together. The panels belong to the window, and the tests do not delete them.
class NetworkWindow : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        start();
    }
    QString title() const { return gMenuTitleBar->titleLine()->getText(); }
    // One button serves both levels: it reads "Save" over the list and "OK" over a sub-window, and
    // pressSave() does whichever applies.
    QString button() const { return nw()->saveButton->captionLabel()->getText(); }
    // A tap on a list row, scrolled into view first.
    void tapRow(QWidget *row)
    {
        // A tap on a row outside the visible part would miss it. The scrolling is over before the
        // press, so it does not count as a drag.
        nw()->scrollArea->ensureWidgetVisible(row, 0, 0);
        tap(row);
    }
};

TEST_F(NetworkWindow, ListShowsTheReportedMacAndTheConnectionChoice)
{
    openNetwork();
    NetworkSetting *w = nw();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(title(), "Network Settings");
    EXPECT_EQ(button(), "Save");
    // The title bar is shared by the windows: opening this one narrows it from 480 to 390, and
    // closing has to give the width back.
    EXPECT_EQ(gMenuTitleBar->width(), 390);
    EXPECT_EQ(w->macValue->getText(), "Not available");
    EXPECT_EQ(w->connectionTypeComp->getValueText(), "DHCP");
    GrabToPng(window, "network_list_no_mac");
    menuHost()->closeWindow(false);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gMenuTitleBar->width(), 480);

    setProductMac("00:1A:2B:3C:4D:5E");
    // The MAC is read when the window opens, so the new one shows after reopening, in the same
    // window object.
    openNetwork();
    EXPECT_EQ(w->macValue->getText(), "00:1A:2B:3C:4D:5E");
    GrabToPng(window, "network_list");

    // The choice list; Static disables the DNS type at once, DHCP and PPPoE enable it.
    tapRow(w->connectionTypeComp);
    ASSERT_TRUE(gComboBoxList->isVisible());
    // Sub-window 0 is the connection list, 1 to 7 are the panels and -1 means that neither is
    // open.
    EXPECT_EQ(w->getSubWindow(), 0);
    EXPECT_EQ(focusPos(), 1);
    EXPECT_EQ(qobject_cast<ComboBoxList *>(gComboBoxList)->m_selectedOptionIndex, 0);
    GrabToPng(window, "network_connection_list");
    // Static comes twice, because choosing the option already selected must still close the list
    // and leave the DNS type disabled.
    struct Choice {
        int option;
        const char *shown;
        bool dnsTypeEnabled;
    } choices[] = {{1, "Static", false}, {1, "Static", false}, {2, "PPPoE", true}, {0, "DHCP", true}};
    for (const Choice &c : choices) {
        SCOPED_TRACE(c.shown);
        // The list is still open from the tap above for the first choice and has to be opened
        // again for the later ones.
        if (!gComboBoxList->isVisible())
            tapRow(w->connectionTypeComp);
        chooseOption(c.option);
        EXPECT_FALSE(gComboBoxList->isVisible());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->getSubWindow(), -1);
        EXPECT_EQ(focusPos(), 0);
        EXPECT_TRUE(w->hasFocus());
        EXPECT_EQ(w->connectionTypeComp->getValueText(), c.shown);
        EXPECT_EQ(w->dnsSetting->getDnsTypeEnable(), c.dnsTypeEnabled);
    }
    // Back with the list open closes only the list.
    tapRow(w->connectionTypeComp);
    menuHost()->closeWindow(false);
    EXPECT_FALSE(gComboBoxList->isVisible());
    EXPECT_TRUE(w->isVisible());
    menuHost()->closeWindow(false);
    EXPECT_FALSE(w->isVisible());
    // 200 is the value of openedFeature once no window is open.
    EXPECT_EQ(menuHost()->openedFeature, 200);
}

// The list position at the press is compared with the one at the click, in both directions. From
// 20, a click at 25 opens the row, while 26 and 14 count as drags and do not.
TEST_F(NetworkWindow, ARowOpensItsSubWindowUnlessTheListWasDraggedMoreThanFive)
{
    openNetwork();
    NetworkSetting *w = nw();
    QScrollBar *bar = w->scrollArea->verticalScrollBar();
    struct Case {
        int moved;
        bool opens;
    } cases[] = {{0, true}, {5, true}, {6, false}, {-6, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moved);
        bar->setValue(20);
        // The press is where the position is noted, so it has to follow the setting of the bar to
        // 20 and come before the move.
        w->slotMousePressEvent();
        bar->setValue(20 + c.moved);
        emit w->vlanElem->sigClicked();
        EXPECT_EQ(w->getSubWindow(), c.opens ? 5 : -1);
        EXPECT_EQ(w->vlanSetting->isVisible(), c.opens);
        if (c.opens) {
            EXPECT_EQ(button(), "OK");
            EXPECT_EQ(title(), "VLAN Settings");
            EXPECT_FALSE(w->listContent->isVisible());
            menuHost()->closeWindow(false);
            EXPECT_EQ(button(), "Save");
            EXPECT_EQ(title(), "Network Settings");
        }
    }
    // Each row opens its own sub-window with its title.
    struct Row {
        RowElementType7 *row;
        int sub;
        QWidget *panel;
        const char *title;
    } rows[] = {{w->staticIpElem, 1, w->staticIp, "Static IP Parameters"},
                {w->pppoeElem, 2, w->pppoe, "PPPoE Parameters"},
                {w->dnsElem, 3, w->dnsSetting, "DNS Settings"},
                {w->serverElem, 4, w->serverSetting, "Server Settings"},
                {w->vlanElem, 5, w->vlanSetting, "VLAN Settings"},
                {w->macCloningElem, 6, w->macCloning, "MAC Cloning"},
                {w->speedAndDuplexElem, 7, w->speedAndDuplex, "Speed and Duplex Settings"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.title);
        bar->setValue(0);
        // A fresh press at position 0 is needed here too, or the distance would be measured from
        // the press of the loop before.
        w->slotMousePressEvent();
        emit r.row->sigClicked();
        EXPECT_EQ(w->getSubWindow(), r.sub);
        EXPECT_TRUE(r.panel->isVisible());
        EXPECT_EQ(title(), r.title);
        GrabToPng(window, QStringLiteral("network_sub_%1").arg(r.sub));
        EXPECT_EQ(menuHost()->closeFeature(false), false);  // Back: the sub-window goes, the window stays
        EXPECT_FALSE(r.panel->isVisible());
        EXPECT_EQ(w->getSubWindow(), -1);
    }
}

// One Save attempt: the connection type, the edits made after it is set, and the alert expected,
// empty when Save goes through.
struct SaveCase {
    const char *name;
    int type;
    std::function<void(NetworkSetting *)> spoil;
    const char *alert;
};

// DHCP checks the static panel but not the servers; PPPoE checks its own panel in place of the
// static one. VLAN and MAC cloning follow, in that order. The first refusal stops Save before
// anything is sent.
TEST_F(NetworkWindow, SaveChecksTheSubWindowsByConnectionTypeAndStopsAtTheFirst)
{
    auto badStatic = [](NetworkSetting *w) { w->staticIp->staticIPAddrField->changevalueText("1.2.3"); };
    // Port 1 is bad as well as the empty addresses. The server panel refuses low ports even under
    // DHCP, so the DHCP case passes only because Save does not ask that panel.
    auto noServer = [](NetworkSetting *w) {
        w->serverSetting->addrComp.changevalueText("");
        w->serverSetting->secServerAddrComp.changevalueText("");
        w->serverSetting->portComp.changevalueText("1");
    };
    auto noUser = [](NetworkSetting *w) { w->pppoe->userIdComp->changevalueText(""); };
    // The switch has to be on, since the values of a switched-off port are not refused. 4095 is
    // one above the highest accepted ID.
    auto badVlan = [](NetworkSetting *w) {
        w->vlanSetting->phoneVLANComp->changeSwitchOnState(true);
        w->vlanSetting->phoneVLANIdComp->changevalueText("4095");
    };
    auto badMac = [](NetworkSetting *w) {
        w->macCloning->macCloningComp->changeSwitchOnState(true);
        w->macCloning->cloneMACAddrComp->changevalueText("FF:FF:FF:FF:12:34");
    };
    auto goodPppoe = [](NetworkSetting *w) {
        w->pppoe->userIdComp->changevalueText("user");
        w->pppoe->passwordComp->setAlphaNumPwd("pw");
    };
    NwCnfg_t stored;
    // Copied before the first Save and sent back after each case, so that values saved by one case
    // do not reach the next.
    std::memcpy(&stored, gNetworkSettingsDb->getDbPtr(), sizeof(stored));
    const SaveCase cases[] = {
        {"dhcp checks static", 0, badStatic, "Invalid IP Address"},
        {"dhcp skips servers", 0, noServer, ""},
        {"static passes", 1, [](NetworkSetting *w) { w->serverSetting->addrComp.changevalueText("prov"); }, ""},
        {"static checks servers", 1, noServer, "Invalid Server Address"},
        {"pppoe checks pppoe, not static", 2, [&](NetworkSetting *w) { badStatic(w); noUser(w); }, "Invalid User ID"},
        {"pppoe skips static", 2, [&](NetworkSetting *w) { badStatic(w); goodPppoe(w); w->serverSetting->addrComp.changevalueText("prov"); }, ""},
        {"vlan", 1, [&](NetworkSetting *w) { w->serverSetting->addrComp.changevalueText("prov"); badVlan(w); }, "Invalid LAN VLAN ID"},
        {"mac last", 0, [&](NetworkSetting *w) { badMac(w); badVlan(w); }, "Invalid LAN VLAN ID"},
        {"mac", 0, badMac, "Invalid MAC Address"},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        openNetwork();
        NetworkSetting *w = nw();
        // Set before the edits, as the type decides which of them Save will look at.
        w->changeConnectType(c.type);
        c.spoil(w);
        gAlertNotification->hide();
        // Discards earlier frames, so the count below covers this Save alone.
        sent();
        pressSave();
        EXPECT_EQ(alert(), c.alert);
        EXPECT_EQ(w->isVisible(), *c.alert != 0);
        if (*c.alert != 0) {
            // The bad panel is not opened: the alert appears over the list, and the window stays
            // for another try.
            EXPECT_EQ(w->getSubWindow(), -1);
            EXPECT_TRUE(records().isEmpty());
            menuHost()->closeWindow(true);
        } else {
            EXPECT_EQ(records().size(), 1);
        }
        // Back to the stored record.
        EXPECT_TRUE(daemonRecord(stored));
    }
}

// Follows typed values through keyboard, panel and model into the record. OK in a panel returns to
// the list and sends nothing; the Save on the list sends one record with everything in it.
TEST_F(NetworkWindow, AStaticAddressTypedOnTheKeypadIsSentOnceAsTheWholeRecord)
{
    openNetwork();
    NetworkSetting *w = nw();
    // Nothing changed: nothing sent, closed, no toast.
    pressSave();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(records().isEmpty());
    EXPECT_TRUE(toasts().isEmpty());

    openNetwork();
    tap(w->connectionTypeComp);
    chooseOption(1);
    tapRow(w->staticIpElem);
    ASSERT_EQ(w->getSubWindow(), 1);
    // Closing the keypad brings the user back to the panel and not to the list, so the next two
    // rows can be typed straight away.
    typeOnKeypad(w->staticIp->staticIPAddrField, "10.1.2.3");
    EXPECT_EQ(gPureNumQwertyComp->getFeatureId(), 195);
    EXPECT_EQ(w->staticIp->staticIPAddrField->getValueText(), "10.1.2.3");
    EXPECT_TRUE(w->staticIp->isVisible());
    typeOnKeypad(w->staticIp->subnetMaskField, "255.0.0.0");
    typeOnKeypad(w->staticIp->gatewayField, "10.0.0.1");
    GrabToPng(window, "network_static_typed");
    pressSave();  // OK
    EXPECT_EQ(w->getSubWindow(), -1);
    EXPECT_EQ(button(), "Save");
    tapRow(w->serverElem);
    typeOnKeyboard(&w->serverSetting->addrComp, "prov.example.com");
    pressSave();
    // If the server panel were still open, the next press would be another OK and not the Save
    // this test needs.
    ASSERT_EQ(w->getSubWindow(), -1);
    pressSave();
    EXPECT_FALSE(w->isVisible());
    const QList<NwRecord> recs = records();
    ASSERT_EQ(recs.size(), 1);
    const NwRecord &r = recs[0];
    EXPECT_EQ(r["size"], "332");
    EXPECT_EQ(r["nwConnectionType"], "1");
    EXPECT_EQ(r["ipAddr"], "10.1.2.3");
    EXPECT_EQ(r["subnetMask"], "255.0.0.0");
    EXPECT_EQ(r["gateway"], "10.0.0.1");
    EXPECT_EQ(r["dnsServerType"], "0");  // the type shown; Manual only at the next load
    EXPECT_EQ(r["httpServerAddr"], "prov.example.com");
    EXPECT_EQ(r["httpServerPort"], "80");
    // The VLAN values were not touched; they are in the record because it goes out whole.
    EXPECT_EQ(r["phoneVlanId"], "1");
    EXPECT_EQ(r["phoneVlanCos"], "6");
    EXPECT_EQ(r["lanSpeedAndDuplexOption"], "0");
    EXPECT_TRUE(toasts().isEmpty());

    // The link down: a toast, and the window closes all the same.
    removeQueue();
    openNetwork();
    // The last Save sent DNS type 0, but loading with a static connection shows Manual, which is
    // 1.
    EXPECT_EQ(w->dnsSetting->dnsServerType, 1);
    tap(w->connectionTypeComp);
    chooseOption(0);
    pressSave();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("toast ") + kCantServe});
}

// Edits live at three levels: the rows, the copies that OK accepts, and the model that Save
// writes. Back in a panel returns to the copies; closing the whole window drops the copies too,
// even those accepted with OK.
TEST_F(NetworkWindow, BackDropsEditsOkKeepsThemAndReopeningShowsTheModel)
{
    NwCnfg_t rec;
    // Starting from the stored bytes keeps the fields not set below as they are, and the padding
    // as well, which daemonRecord() compares.
    std::memcpy(&rec, gNetworkSettingsDb->getDbPtr(), sizeof(rec));
    std::strcpy(rec.ipAddr, "192.168.5.20");
    // 9 is not among the options of the list, so its row has no text to show.
    rec.lanSpeedAndDuplexOption = 9;
    rec.pcSpeedAndDuplexOption = 4;
    rec.dnsServerType = 0;
    ASSERT_TRUE(daemonRecord(rec));
    openNetwork();
    NetworkSetting *w = nw();
    // The host keeps the window object between closing and opening, so this pointer stays good
    // over the whole test.
    FieldValue *ip = w->staticIp->staticIPAddrField;
    // Edit, Back.
    tapRow(w->staticIpElem);
    ip->changevalueText("192.168.5.21");
    menuHost()->closeWindow(false);
    tapRow(w->staticIpElem);
    EXPECT_EQ(ip->getValueText(), "192.168.5.20");
    // OK, edit, Back.
    ip->changevalueText("192.168.5.22");
    pressSave();
    tapRow(w->staticIpElem);
    ip->changevalueText("192.168.5.23");
    menuHost()->closeWindow(false);
    EXPECT_EQ(ip->getValueText(), "192.168.5.22");
    // A failed OK, Back.
    tapRow(w->staticIpElem);
    ip->changevalueText("0.0.0.1");
    pressSave();
    EXPECT_EQ(alert(), "Invalid IP Address");
    // After a refused OK the panel stays open with its alert, unlike a refused Save, which stays
    // on the list.
    EXPECT_EQ(w->getSubWindow(), 1);
    GrabToPng(window, "network_static_alert");
    menuHost()->closeWindow(false);
    EXPECT_EQ(ip->getValueText(), "192.168.5.22");
    // Reopening shows the model.
    menuHost()->closeWindow(false);
    openNetwork();
    EXPECT_EQ(ip->getValueText(), "192.168.5.20");

    // Speed and duplex: 9 shows empty; a choice then Back is dropped; OK then Save sends it.
    SpeedAndDuplexSettings *s = w->speedAndDuplex;
    EXPECT_EQ(s->lanSpeedAndDupComp->getValueText(), "");
    EXPECT_EQ(s->pcSpeedAndDuplexComp->getValueText(), "10 Mbps and Half Duplex");
    tapRow(w->speedAndDuplexElem);
    tap(s->pcSpeedAndDuplexComp);
    EXPECT_EQ(qobject_cast<ComboBoxList *>(gComboBoxList)->m_selectedOptionIndex, 4);
    chooseOption(3);
    EXPECT_EQ(s->pcSpeedAndDuplexComp->getValueText(), "10 Mbps and Full Duplex");
    EXPECT_EQ(s->subwindow, -1);
    EXPECT_TRUE(s->isVisible());
    // Back on the panel drops option 3, although the list had already closed with that choice.
    menuHost()->closeWindow(false);
    EXPECT_EQ(s->pcSpeedAndDuplexComp->getValueText(), "10 Mbps and Half Duplex");
    tapRow(w->speedAndDuplexElem);
    tap(s->lanSpeedAndDupComp);
    chooseOption(0);
    EXPECT_EQ(s->lanSpeedAndDupComp->getValueText(), "Auto Negotiation");
    pressSave();
    EXPECT_EQ(w->getSubWindow(), -1);
    sent();
    pressSave();
    const QList<NwRecord> recs = records();
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0]["lanSpeedAndDuplexOption"], "0");
    EXPECT_EQ(recs[0]["pcSpeedAndDuplexOption"], "4");
    EXPECT_EQ(recs[0]["ipAddr"], "192.168.5.20");
}

// Two rules are covered: user ID and password may hold anything but nothing at all, and the
// password has to reach the record without appearing in the log.
TEST_F(NetworkWindow, PppoeChecksOnlyEmptinessAndItsPasswordReachesNoLog)
{
    openNetwork();
    NetworkSetting *w = nw();
    PPPoe *p = w->pppoe;
    tapRow(w->pppoeElem);
    // Three blanks, quotes and backslashes are accepted, as the contents are not judged. With both
    // texts empty the user ID is reported, being checked first.
    struct Case {
        const char *user, *password, *service;
        const char *alert;
        int row;
    } cases[] = {
        {"", "", "", "Invalid User ID", 1},
        {"user", "", "isp", "Wrong Password", 2},
        {"   ", "pw", "", "", 0},
        {"a\"b\\c", "p'w\"\\", "", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        gAlertNotification->hide();
        p->userIdComp->changevalueText(c.user);
        p->passwordComp->setAlphaNumPwd(c.password);
        p->serviceNameComp->changevalueText(c.service);
        EXPECT_EQ(p->validateData(), *c.alert == 0);
        EXPECT_EQ(alert(), c.alert);
        EXPECT_EQ(focusPos(), c.row);
    }
    // The password keyboard: masked, 24 characters; the row shows one star each.
    gPrintFuncDebug = 1;
    LogCapture log;
    typeOnKeyboard(p->passwordComp, "S3cretPass");
    EXPECT_EQ(p->passwordComp->getActualValueText(), "S3cretPass");
    focus(p->passwordComp);
    openKeyboard(p->passwordComp);
    EXPECT_EQ(gAlphaNumQwertyComp->getInputFieldLength(), 24);
    EXPECT_EQ(gAlphaNumQwertyComp->getInputFieldText(), QString(10, QLatin1Char('*')));
    GrabToPng(window, "network_pppoe_password_keyboard");
    // The keyboard is closed with its ten stars unchanged. The record below must still have the
    // real password, so the stars must not be taken as a new one.
    menuHost()->slotClosingQwerty(195);
    p->userIdComp->changevalueText("user");
    pressSave();  // OK
    // PPPoE needs a server address; without one Save would be refused.
    w->serverSetting->addrComp.changevalueText("prov");
    tap(w->connectionTypeComp);
    chooseOption(2);
    pressSave();
    // Reset before the asserts: a failing ASSERT leaves the test at once, and tracing would stay
    // on for the tests after it.
    gPrintFuncDebug = 0;
    const QList<NwRecord> recs = records();
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0]["pppoePassword"], "S3cretPass");
    EXPECT_EQ(recs[0]["nwConnectionType"], "2");
    std::string all;
    for (const std::string &line : log.texts())
        all += line + "\n";
    // Searching for the first six characters also catches a password that was logged cut short.
    EXPECT_EQ(all.find("S3cret"), std::string::npos) << all;
    // Shows that tracing really wrote lines; an empty log would pass the check above without
    // proving anything.
    EXPECT_NE(all.find("PPPoe::validateData"), std::string::npos);
}

// An ID may be 0 to 4094 and a class of service 0 to 7, checked just for a port that is switched
// on. A refusal in the lower rows also scrolls the panel so that the bad row comes into view.
TEST_F(NetworkWindow, VlanZeroesScrollingAndSwitchedOffPorts)
{
    openNetwork();
    NetworkSetting *w = nw();
    VLANSetting *v = w->vlanSetting;
    tapRow(w->vlanElem);
    QScrollBar *bar = v->scrollArea->verticalScrollBar();
    struct Case {
        bool phoneOn, pcOn;
        const char *phoneId, *phoneCos, *pcId, *pcCos;
        const char *alert;
        int row;
        int scrolled;
    } cases[] = {
        {true, false, "0", "0", "", "", "", 0, 0},
        {true, false, "4094", "7", "", "", "", 0, 0},
        {true, false, "4095", "7", "", "", "Invalid LAN VLAN ID", 1, 0},
        {true, false, "", "7", "", "", "Invalid LAN VLAN ID", 1, 0},
        {true, false, "1", "8", "", "", "Invalid CoS", 2, 0},
        {true, true, "1", "1", "4095", "1", "Invalid PC VLAN ID", 3, 50},
        {true, true, "1", "1", "1", "9", "Invalid CoS", 4, 74},
        {false, false, "9999", "9", "9999", "9", "", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.phoneId) + "/" + c.phoneCos + " " + c.pcId + "/" + c.pcCos);
        // Back to the top, so that the position read afterwards is the one set by the refusal.
        bar->setValue(0);
        gAlertNotification->hide();
        // Switches before values, because the values of a port count only while its switch is on.
        v->phoneVLANComp->changeSwitchOnState(c.phoneOn);
        v->pcVLANComp->changeSwitchOnState(c.pcOn);
        EXPECT_EQ(v->pcCosComp->getEnable(), c.pcOn);
        v->phoneVLANIdComp->changevalueText(c.phoneId);
        v->phoneCosComp->changevalueText(c.phoneCos);
        v->pcVLANIdComp->changevalueText(c.pcId);
        v->pcCosComp->changevalueText(c.pcCos);
        pressSave();
        EXPECT_EQ(alert(), c.alert);
        EXPECT_EQ(focusPos(), c.row);
        EXPECT_EQ(bar->value(), c.scrolled);
        if (c.scrolled == 74)
            GrabToPng(window, "network_vlan_scrolled");
        // An accepted case closed the panel with OK, so it is opened again for the next one; a
        // refused case left it open.
        if (*c.alert == 0)
            tapRow(w->vlanElem);
    }
    // A switched-off port took the model's values back.
    EXPECT_EQ(v->phoneVLANIdComp->getValueText(), "0001");
    EXPECT_EQ(v->phoneCosComp->getValueText(), "6");
    // 0 is shown as 0000 and sent as 0; switching off puts the model's back.
    v->phoneVLANComp->changeSwitchOnState(true);
    v->phoneVLANIdComp->changevalueText("0");
    v->phoneCosComp->changevalueText("5");
    pressSave();
    // Padding changes just the text shown: "0" becomes "0000" in the row, and the record below
    // still carries 0.
    EXPECT_EQ(v->phoneVLANIdComp->getValueText(), "0000");
    sent();
    pressSave();
    const QList<NwRecord> recs = records();
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0]["phoneVlanEnableFlag"], "1");
    EXPECT_EQ(recs[0]["phoneVlanId"], "0");
    EXPECT_EQ(recs[0]["phoneVlanCos"], "5");
}

// The address is six pairs of hex digits with colons, in either case. Dashes, a missing digit and
// an empty text are refused while the switch is on; with the switch off, even "bad" lets OK
// through.
TEST_F(NetworkWindow, MacCloningChecksOnlyWhileOn)
{
    openNetwork();
    NetworkSetting *w = nw();
    MACCloning *m = w->macCloning;
    tapRow(w->macCloningElem);
    EXPECT_FALSE(m->cloneMACAddrComp->getEnable());
    struct Case {
        bool on;
        const char *mac;
        bool ok;
    } cases[] = {
        {true, "00:1A:2b:3C:4d:5E", true},  {true, "Ff:FF:FF:FF:FF:FF", true},  {true, "FF:FF:FF:FF:12:34", false},
        {true, "dd:dd:dd:dd:00:00", false}, {true, "", false},                   {true, "0:11:22:33:44:55", false},
        {true, "00-11-22-33-44-55", false}, {true, "00:11:22:33:44:5:", false}, {false, "bad", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mac);
        gAlertNotification->hide();
        // Set the other way first, so that the switch really changes in each case, whatever state
        // the last one left.
        m->macCloningComp->changeSwitchOnState(!c.on);
        m->macCloningComp->changeSwitchOnState(c.on);
        EXPECT_EQ(m->cloneMACAddrComp->getEnable(), c.on);
        // Switching on moves the focus to the address row, ready for typing; switching off takes
        // it away.
        EXPECT_EQ(focusPos(), c.on ? 1 : 0);
        m->cloneMACAddrComp->changevalueText(c.mac);
        pressSave();
        EXPECT_EQ(alert(), c.ok ? QString() : QString("Invalid MAC Address"));
        EXPECT_EQ(w->getSubWindow(), c.ok ? -1 : 6);
        if (c.ok)
            tapRow(w->macCloningElem);
    }
    // Switched off: the model's (empty) address came back without a word.
    EXPECT_EQ(m->cloneMACAddrComp->getValueText(), "");
    // The keyboard: 17 characters, feature 195; Back restores switch and address.
    m->macCloningComp->changeSwitchOnState(true);
    typeOnKeyboard(m->cloneMACAddrComp, "02:00:00:00:00:01");
    EXPECT_EQ(gAlphaNumQwertyComp->getInputFieldLength(), 17);
    EXPECT_EQ(m->cloneMACAddrComp->getValueText(), "02:00:00:00:00:01");
    menuHost()->closeWindow(false);
    // The switch was turned on after the last accepted OK, so Back turns it off again, and the
    // address row is disabled along with it.
    EXPECT_FALSE(m->macCloningComp->getSwitchOnState());
    EXPECT_FALSE(m->cloneMACAddrComp->getEnable());
}

// Changing the language sets the button and the title anew, and both depend on the open
// sub-window. Setting them as for the list would turn OK into Save while the DNS panel is still in
// front.
TEST_F(NetworkWindow, ALanguageChangeWithASubWindowOpenKeepsOkAndItsTitle)
{
    openNetwork();
    NetworkSetting *w = nw();
    tapRow(w->dnsElem);
    w->slotOnLanguageChanged();
    EXPECT_EQ(button(), "OK");
    EXPECT_EQ(title(), "DNS Settings");
    menuHost()->closeWindow(false);
    // The same call with no sub-window open has to give the texts of the list.
    w->slotOnLanguageChanged();
    EXPECT_EQ(button(), "Save");
    EXPECT_EQ(title(), "Network Settings");
}

}  // namespace
