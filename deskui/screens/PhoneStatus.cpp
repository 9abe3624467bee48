/*
 * Shows a scrolling page of 18 text lines about the phone: network addresses, firmware, Wi-Fi and
 * SIP registration. The constructor fills the lines with placeholders, and loadValuesFromDb
 * replaces them with values from the system information model each time changeVisibility turns a
 * hidden page visible. Between loads only the signal strength line follows the model, through its
 * change signal. Lines are numbered from 1 in the methods but stored from 0.
 */
#include "PhoneStatus.h"

#include "BaseConfig.h"
#include "FeatureWindowKit.h"
#include "HomeScreenParts.h"
#include "MainWindow.h"
#include "ScrollBar.h"
#include "SystemInfo.h"
#include "TextLabel.h"
#include "TextLookup.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "WiFiSetting.h"

#include <QDebug>
#include <QScrollBar>

namespace {

const int kNotHandleLocally = 2;
// Value connectionStatus must have before the Wi-Fi strength and address are read from the model.
const quint8 kWifiConnected = 7;
// Vertical centre of each line in the scrolled content. Lines in a group are 20 apart and groups
// 40, so the gap from 30 to 70 starts a new group.
const int kLineY[PhoneStatus::kLineCount] = {10, 30, 70, 90, 130, 150, 170, 190, 210, 230, 250, 290, 310, 330,
                                             370, 390, 410, 430};

// A value of the system information model; empty or 0 without it.
template <class R>
R Info(R (SystemInfo::*getter)() const)
{
    // R is deduced from the getter, so a missing model gives an empty string or 0 and callers need
    // no null check of their own.
    const SystemInfo *info = gSystemInfoDb;
    return info != nullptr ? (info->*getter)() : R();
}

// label + value, or label + "Not available" for an empty value.
QString Available(const QString &label, const QString &value)
{
    // Suits text values only: a number of 0 turned into text is not empty and would be shown as
    // "0".
    return label + (value.isEmpty() ? PhoneStatus::tr("Not available") : value);
}

}  // namespace

PhoneStatus::PhoneStatus(int x, int y, QWidget *parent) : FeatureWindowBase(parent), flickable(this)
{
    // The page shows 226 pixels of a content widget that is later made 450 high, which leaves 224
    // to scroll.
    setGeometry(x, y, 480, 226);
    contentRect.setGeometry(0, 0, 480, 226);
    const QString construction[kLineCount] = {
        tr("MAC Address: ") + " " + tr("Not available"),
        tr("Current Connection: ") + tr("On Ethernet") + " ",
        tr("Firmware Version: ") + " ",
        tr("Kernel Date: ") + " ",
        tr("IP Address: ") + " " + tr("Not available"),
        tr("Subnet Mask: ") + " " + tr("Not available"),
        tr("Gateway: ") + " " + tr("Not available"),
        tr("Primary DNS Address: ") + " " + tr("Not available"),
        tr("Secondary DNS Address: ") + " " + tr("Not available"),
        tr("Server Address: ") + " " + tr("Not available"),
        tr("Server Port: ") + " " + tr("Not available"),
        tr("Wi-Fi Connection Status: "),
        tr("Wi-Fi Signal Strength: ") + tr("Not available"),
        tr("Wi-Fi MAC Address: ") + tr("Not available"),
        tr("SIP ID: ") + tr("Not available"),
        tr("Registrar Server Address: ") + tr("Not available"),
        tr("Registration Time: ") + tr("Not available"),
        tr("Active Server Address: ") + tr("Not available"),
    };
    // Labels are centred on x 240, half the page width. Only index 11, the Wi-Fi status line, is
    // given a width of 480; the others pass 0.
    for (int i = 0; i < kLineCount; ++i)
        lines[i] = new TextLabel(240, kLineY[i], 14, construction[i], &contentRect, "#FFFFFF", "DejaVuSansCondensed",
                                 TEXT_CENTER, 0, false, i == 11 ? 480 : 0, 0, true, 1, false, Qt::ElideRight,
                                 Qt::AlignJustify);
    // Grown to its full height before it goes into the scroll area, which keeps a widget's own
    // size by default. The last line's centre at 430 leaves 20 below it.
    contentRect.resize(480, 450);
    scrollArea.setParent(this);
    scrollArea.setGeometry(0, 0, 480, 226);
    scrollArea.setFrameShape(QFrame::NoFrame);
    scrollArea.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal(QColor(0x000009), QColor(Qt::transparent));
    scrollArea.setPalette(pal);
    scrollArea.setWidget(&contentRect);
    flickable.activateOn(&scrollArea);
    scrollBar = new ScrollBar(&scrollArea, scrollArea.verticalScrollBar(), 224, 0.46f);
    qDebug() << "Phone status Created";
    signalStrength = Info(&SystemInfo::signalStrength);
    // The handle is kept so that the destructor can end exactly this connection. Without a model
    // it stays empty, and disconnecting an empty handle does nothing.
    if (SystemInfo *info = gSystemInfoDb)
        strengthConnection =
            connect(info, &SystemInfo::sigSignalStrengthChanged, this, &PhoneStatus::slotSignalStrengthChanged);
    setVisible(true);
}

PhoneStatus::~PhoneStatus()
{
    disconnect(strengthConnection);
    // Taken by reference so that the array entry itself is set to null after the delete.
    for (TextLabel *&line : lines) {
        delete line;
        line = nullptr;
    }
    delete scrollBar;
    // setWidget gave the scroll area ownership of contentRect, which is a member of this object.
    // Taking it back stops the scroll area from deleting memory it did not allocate.
    scrollArea.takeWidget();
}

// Accepts 1 to 18 and gives an empty string for anything else.
QString PhoneStatus::lineText(int line) const
{
    return (line >= 1 && line <= kLineCount) ? lines[line - 1]->getText() : QString();
}

void PhoneStatus::setLine(int line, const QString &text)
{
    fwin::Trace(QStringLiteral(" PhoneStatus::setLine %1 %2").arg(line).arg(text));
    lines[line - 1]->changeText(text);
}

QString PhoneStatus::signalLine() const
{
    // The strength is shown as a percentage followed by its category text. The cast to signed char
    // holds values up to 127, enough for 0 to 100.
    return tr("Wi-Fi Signal Strength: ") + QString::number(signalStrength) + "% " +
           getCategoryText(static_cast<signed char>(signalStrength));
}

void PhoneStatus::changeVisibility(bool visible)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " PhoneStatus::changeVisibility state" << home::Bool(visible) << " isVisible : "
                           << home::Bool(isVisible());
    // isVisible also depends on the parents, so it is false while one of them is hidden. A call
    // that changes nothing returns here without reloading or scrolling.
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (!visible)
        return;
    if (gMenuTitleBar != nullptr)
        gMenuTitleBar->updateText(tr("Phone Info"));
    loadValuesFromDb();
    // Each showing starts at the top line, whatever the position was before.
    scrollArea.verticalScrollBar()->setValue(0);
}

int PhoneStatus::procBackClicked()
{
    return kNotHandleLocally;
}

void PhoneStatus::loadValuesFromDb()
{
    // An empty address leaves the line's current text in place, which is the "Not available"
    // placeholder until a first address arrives.
    const QString mac = Info(&SystemInfo::macAddr);
    if (!mac.isEmpty())
        setLine(1, tr("MAC Address: ") + mac);
    const bool onWifi = gWifiSetting != nullptr && gWifiSetting->getWifiConnectivityFlag();
    setLine(2, tr("Current Connection: ") + " " + (onWifi ? tr("On Wi-Fi") : tr("On Ethernet")));
    // Version 2 and revision 15 read "V2R15".
    setLine(3, tr("Firmware Version: ") + " V" + QString::number(Info(&SystemInfo::firmwareVersion)) + "R" +
                   QString::number(Info(&SystemInfo::firmwareRevision)));
    setLine(4, tr("Kernel Date: ") + " " + getMonthText(Info(&SystemInfo::kernalDateMonth)) +
                   " " + QString::number(Info(&SystemInfo::kernalDateDay)) + ", " +
                   QString::number(Info(&SystemInfo::kernalDateYear)));
    // Pairs a line number with its label and getter so that six address lines share one loop.
    // QT_TR_NOOP only marks the label for translation; tr(a.label) looks it up when the line is
    // built.
    const struct {
        int line;
        const char *label;
        QString (SystemInfo::*getter)() const;
    } addresses[] = {
        {5, QT_TR_NOOP("IP Address: "), &SystemInfo::ipAddr},
        {6, QT_TR_NOOP("Subnet Mask: "), &SystemInfo::subnetMask},
        {7, QT_TR_NOOP("Gateway: "), &SystemInfo::gatewayAddr},
        {8, QT_TR_NOOP("Primary DNS Address: "), &SystemInfo::dnsPrimaryAddress},
        {9, QT_TR_NOOP("Secondary DNS Address: "), &SystemInfo::dnsSecondaryAddress},
        {10, QT_TR_NOOP("Server Address: "), &SystemInfo::serverAddr},
    };
    for (const auto &a : addresses)
        setLine(a.line, Available(tr(a.label) + " ", Info(a.getter)));
    setLine(11, tr("Server Port: ") + " " + QString::number(Info(&SystemInfo::serverPort)));
    setLine(12, tr("Wi-Fi Connection Status: ") + getConnectionStatusText(connectionStatus));
    if (connectionStatus == kWifiConnected) {
        signalStrength = Info(&SystemInfo::signalStrength);
        setLine(13, signalLine());
        setLine(14, tr("Wi-Fi MAC Address: ") + Info(&SystemInfo::wlanMacAddr));
    }
    setLine(15, Available(tr("SIP ID: "), Info(&SystemInfo::sipId)));
    setLine(16, Available(tr("Registrar Server Address: "), Info(&SystemInfo::registrarServerAddr)));
    setLine(17, tr("Registration Time: ") + QString::number(Info(&SystemInfo::registrationTime)));
    const QString active = Info(&SystemInfo::activeServerAddr);
    // The server type is added only after an address, so it never stands next to "Not available".
    setLine(18, active.isEmpty() ? tr("Active Server Address: ") + tr("Not available")
                                 : tr("Active Server Address: ") + active + " " + Info(&SystemInfo::activeServerType));
    // The title bar is shared, so a load while this page is hidden must not change its text.
    if (isVisible() && gMenuTitleBar != nullptr)
        gMenuTitleBar->updateText(tr("Phone Info"));
}

void PhoneStatus::slotSignalStrengthChanged()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " PhoneStatus::slotSignalStrengthChanged";
    // The value is stored in any connection state, but the line shows it only when connected.
    signalStrength = Info(&SystemInfo::signalStrength);
    setLine(13, connectionStatus == kWifiConnected ? signalLine()
                                                   : tr("Wi-Fi Signal Strength: ") + tr("Not available"));
}
