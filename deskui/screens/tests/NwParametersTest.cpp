// The Wi-Fi network parameters window inside the Wi-Fi settings window,
// over the shared static IP, DNS and server panels and the real Wi-Fi
// model: what Save sends to the daemon's end of the queue (only a change),
// the alerts, and the list/sub-window flow.
#include "FeatureWindowFixture.h"

#include "Button.h"
#include "ComboBoxList.h"
#include "DNSSetting.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "NwParameters.h"
#include "RowElementType7.h"
#include "ServerSetting.h"
#include "StaticIP.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "WiFiSetting.h"

#include "common/NwCnfg.h"
#include "common/UiMsg.h"

#include <sys/msg.h>

namespace {

// Drives the parameters window by touch and reads the result at both ends: fields, captions and
// alerts on screen, and the raw bytes that Save puts on a System V message queue. SetUp opens the
// window through the host and drains the queue, so a test body starts on the list page with
// nothing pending. Bodies then edit the shared panels directly and tap the one button that serves
// as Save on the list and as OK inside a panel. records() consumes what it reads, so it must be
// called before an action to discard older messages and again afterwards to see the new ones.
class NwParametersTest : public FeatureWindowTest {
protected:
    void SetUp() override
    {
        FeatureWindowTest::SetUp();
        start({});
        host()->openWindow(196);
        // A fatal failure in SetUp keeps the test body from running, so the bodies use wifi() and
        // para() without checking them again.
        ASSERT_NE(wifi(), nullptr);
        tapOn(wifi()->parametersRow());
        ASSERT_TRUE(para()->isVisible());
        records();
    }

    WiFiSetting *wifi() const { return win<WiFiSetting>(W_WIFI_SETTING); }
    NwParameters *para() const { return qobject_cast<NwParameters *>(wifi()->parametersWindow()); }
    StaticIP *ip() const { return para()->staticIpPanel(); }
    DNSSetting *dns() const { return para()->dnsPanel(); }
    ServerSetting *server() const { return para()->serverPanel(); }
    ComboBoxList *list() const { return qobject_cast<ComboBoxList *>(gComboBoxList); }
    // The finger works in window coordinates, so the widget's centre is mapped there first; the
    // widget must be on screen for the tap to reach it.
    void tapOn(QWidget *w) { finger->tap(w->mapTo(window, w->rect().center())); }
    void tapSave() { tapOn(para()->saveButton()); }
    QString title() const { return gMenuTitleBar->titleLine()->getText(); }
    // Opens the list with a real tap but picks through the host instead of touching a row. An
    // ASSERT in here leaves only this helper, and the calling test carries on.
    void chooseType(int type)
    {
        tapOn(para()->typeRow());
        ASSERT_TRUE(list()->isVisible());
        host()->setSlectedOptionIndex(type);
        ASSERT_FALSE(list()->isVisible());
    }

    // Wi-Fi records (Config IE 36 sets) since the last call.
    std::vector<QByteArray> records()
    {
        // msgrcv needs a buffer that starts with the long message type; the size passed to it
        // counts the text alone.
        struct {
            long mtype;
            char mtext[UI_MSG_MAX_TEXT];
        } m;
        std::vector<QByteArray> out;
        ssize_t n;
        // IPC_NOWAIT makes msgrcv return -1 once no message of this type is left, which ends the
        // loop instead of blocking the test.
        while ((n = msgrcv(ctl->commMgr()->queueId(), &m, sizeof(m.mtext), MSTR_SEND_MSG, IPC_NOWAIT)) >= 0) {
            const QByteArray f(m.mtext, int(n));
            // The size test comes first so that bytes 1, 6 and 7 exist. Other messages of this
            // type are taken off the queue and dropped; a match is kept without its ten leading
            // bytes.
            if (f.size() >= 10 && f[1] == 0 && f[6] == 36 && f[7] == 10)
                out.push_back(f.mid(10));
        }
        return out;
    }
};

TEST_F(NwParametersTest, ListStartsOnDhcpAndUnchangedSaveSendsNothing)
{
    EXPECT_EQ(title(), "Network Parameters");
    EXPECT_EQ(gMenuTitleBar->width(), 390);
    EXPECT_EQ(para()->saveButton()->captionLabel()->getText(), "Save");
    EXPECT_EQ(para()->typeRow()->getValueText(), "DHCP");
    GrabToPng(window, "wifi_parameters");

    // The type list: titled, the current type marked.
    tapOn(para()->typeRow());
    EXPECT_EQ(list()->m_titleLabel->getText(), "Connection Type");
    EXPECT_EQ(list()->m_selectedOptionIndex, 0);
    // With the type list open, this closes just the list and returns false; the parameters window
    // stays for the Save below.
    EXPECT_EQ(host()->closeFeature(false), false);
    EXPECT_FALSE(list()->isVisible());

    // Unchanged: nothing sent, no toast, back to the Wi-Fi list.
    toasts();
    tapSave();
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_FALSE(para()->isVisible());
    EXPECT_TRUE(wifi()->listBody()->isVisible());
    EXPECT_EQ(gMenuTitleBar->width(), 480);
}

TEST_F(NwParametersTest, SaveValidatesByTypeAndSendsTheChange)
{
    struct Row {
        const char *name;
        int type;
        const char *ipAddr;
        const char *serverAddr;
        const char *alert;  // empty: sent
    };
    // Each refused row lacks exactly one entry, so the alert shows which check fired. The DHCP row
    // shows that the same empty entries are accepted there.
    const Row rows[] = {
        {"static, empty IP", 1, "", "prov.example", "Invalid IP Address"},
        {"static, no server", 1, "10.1.2.3", "", "Invalid Server Address"},
        {"dhcp, empty entries", 0, "", "", ""},
        {"static, complete", 1, "10.1.2.3", "prov.example", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        clearAlert();
        // A refused row leaves the window open with its edits, so each row closes and reopens it
        // to start from the model's values.
        host()->closeWindow(true);
        host()->openWindow(196);
        tapOn(wifi()->parametersRow());
        records();
        chooseType(r.type);
        ip()->staticIPAddrField->changevalueText(r.ipAddr);
        server()->addrComp.changevalueText(r.serverAddr);
        // Left empty in the complete static row too, which shows that Save does not require it.
        server()->secServerAddrComp.changevalueText(QString());
        tapSave();
        const std::vector<QByteArray> sent = records();
        EXPECT_EQ(alert(), r.alert);
        if (*r.alert != '\0') {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(para()->isVisible());
            continue;
        }
        EXPECT_FALSE(para()->isVisible());
        // DHCP may equal what is stored, and then no record is right. A static row gets no such
        // allowance and must send exactly one.
        if (r.type == 0 && sent.empty())
            continue;  // DHCP as stored: nothing changed
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].size(), 297);
        EXPECT_EQ(int(sent[0][0]), 2);
        // Offsets are written as 1 plus the place in the body, since one byte precedes it: 297
        // bytes are 1 + 296, and the type is read at byte 5.
        EXPECT_EQ(int(sent[0][1 + 4]), r.type);
        EXPECT_EQ(sent[0].mid(1 + 8, int(std::strlen(r.ipAddr)) + 1), QByteArray(r.ipAddr, int(std::strlen(r.ipAddr)) + 1));
    }
}

TEST_F(NwParametersTest, StaticGreysTheDnsTypeAndForcesManual)
{
    const int loaded = dns()->getDnsServerType();
    chooseType(1);
    EXPECT_EQ(para()->typeRow()->getValueText(), "Static");
    EXPECT_FALSE(dns()->getDnsTypeEnable());
    // Saving without opening the DNS panel keeps the loaded DNS type.
    EXPECT_EQ(dns()->getDnsServerType(), loaded);

    tapOn(para()->dnsRow());
    ASSERT_TRUE(dns()->isVisible());
    EXPECT_EQ(para()->saveButton()->captionLabel()->getText(), "OK");
    EXPECT_EQ(title(), "DNS Settings");
    // Opening the panel under Static is what sets type 1; nothing was picked from the DNS list.
    EXPECT_EQ(dns()->getDnsServerType(), 1);
    GrabToPng(window, "wifi_parameters_dns");
    // Inside a panel the button only accepts the panel and returns to the list.
    tapSave();
    EXPECT_FALSE(dns()->isVisible());
    EXPECT_TRUE(para()->listPanel()->isVisible());
    EXPECT_EQ(para()->saveButton()->captionLabel()->getText(), "Save");
}

TEST_F(NwParametersTest, BackDropsEditsOkKeepsThemUntilReload)
{
    tapOn(para()->staticIpRow());
    ASSERT_TRUE(ip()->isVisible());
    EXPECT_EQ(title(), "Static IP Parameters");
    GrabToPng(window, "wifi_parameters_static");
    const QString before = ip()->staticIPAddrField->getValueText();
    ip()->staticIPAddrField->changevalueText("10.9.9.9");
    EXPECT_EQ(para()->procBackClicked(), 1);
    EXPECT_FALSE(ip()->isVisible());
    EXPECT_EQ(ip()->staticIPAddrField->getValueText(), before);

    tapOn(para()->staticIpRow());
    ip()->staticIPAddrField->changevalueText("10.9.9.9");
    tapSave();
    EXPECT_TRUE(para()->listPanel()->isVisible());
    EXPECT_EQ(ip()->staticIPAddrField->getValueText(), "10.9.9.9");
    // Shown again: values from the model.
    host()->closeFeature(false);
    tapOn(wifi()->parametersRow());
    EXPECT_EQ(ip()->staticIPAddrField->getValueText(), before);

    // Left inside the server panel and back again: the list and "Save".
    tapOn(para()->serverRow());
    ASSERT_TRUE(server()->isVisible());
    GrabToPng(window, "wifi_parameters_server");
    // Closes everything with the server panel still open, so the next opening has to reset the
    // page, the caption and the sub-window state.
    host()->closeWindow(true);
    host()->openWindow(196);
    tapOn(wifi()->parametersRow());
    EXPECT_TRUE(para()->listPanel()->isVisible());
    EXPECT_FALSE(server()->isVisible());
    EXPECT_EQ(para()->saveButton()->captionLabel()->getText(), "Save");
    EXPECT_EQ(para()->getOpenSubWindow(), NwParameters::LIST);
}

TEST_F(NwParametersTest, OkWithTheDnsTypeListOpenClosesOnlyTheList)
{
    tapOn(para()->dnsRow());
    ASSERT_TRUE(dns()->isVisible());
    // The connection type is still DHCP, so the DNS type can be chosen here.
    tapOn(dns()->dnsServerComp);
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->m_titleLabel->getText(), "DNS Server");
    host()->setSlectedOptionIndex(1);
    EXPECT_EQ(dns()->getDnsServerType(), 1);
    tapOn(dns()->dnsServerComp);
    ASSERT_TRUE(list()->isVisible());
    // The first tap is spent on closing the open list; the second one, below, acts as OK for the
    // panel.
    tapSave();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(dns()->isVisible());
    tapSave();
    EXPECT_FALSE(dns()->isVisible());
    EXPECT_TRUE(para()->listPanel()->isVisible());
}

TEST_F(NwParametersTest, RefusedSaveToastsAndCloses)
{
    chooseType(1);
    // Address and server satisfy the static checks, and the type differs from the DHCP it started
    // on, so Save gets as far as sending.
    ip()->staticIPAddrField->changevalueText("10.1.2.3");
    server()->addrComp.changevalueText("prov.example");
    // Removing the queue makes the send fail, since its id is no longer valid.
    msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    toasts();
    tapSave();
    EXPECT_EQ(toasts(), QStringList{uiMsgCantServe});
    // Unlike an invalid entry, which keeps the window open for correction, a failed send still
    // closes it.
    EXPECT_FALSE(para()->isVisible());
    EXPECT_TRUE(wifi()->listBody()->isVisible());
}

}  // namespace
