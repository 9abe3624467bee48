/*
 * Turns each UI state number into a startup screen made of a status text, an alert picture where
 * needed and a settings icon. slotCurrentStateChanged looks the number up in kStates, completes
 * the text with an address, network name or MAC address and passes it to showProgress or
 * showAlert; the two share the same widgets, so each sets what the other may have changed. The
 * conflicting MAC address comes by its own signal and is kept until the state that shows it.
 * Pressing the settings icon swaps its picture, while a click or a hold emits sigSettingClicked.
 */
#include "Startup.h"

#include "BaseConfig.h"
#include "Image.h"
#include "MainWindow.h"
#include "SystemInfo.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "UiStateInfo.h"

#include <QDebug>

namespace {

const int kWidth = 480;
const int kHeight = 272;
const int kTextX = 22;
const int kTextWidth = 375;
// Bounds the index into kStates. A new state needs both a row at its own position and a higher
// count, since a row's place is its state number.
const quint8 kStateCount = 35;
// Layout 2 leaves the screen as it is for this state, and it is the one valid state that isn't
// logged.
const quint8 kWifiConnected = 15;

// What a state's text is followed by.
enum Tail { NoTail, ActiveServer, WifiName, Registrar, ConflictMac, SharedWifiText };

// One state's screen and log line. The text is stored untranslated so that the same row can serve
// the label, through tr(), and the log, in English.
struct StateRow {
    int layout;           // 0 progress, 1 alert, 2 unchanged
    // Alert rows don't use this, because showAlert shows the settings icon in every case.
    bool settingsShown;   // progress rows
    const char *picture;  // alert rows
    const char *text;     // translated in the context Startup
    Tail tail;
    // Needed where the shown text is unfit for the log, as when it comes from another constant or
    // ends in an address.
    const char *log;      // null: the shown text; "" none
};

// One row per UI state, 0 to 34.
const StateRow kStates[kStateCount] = {
    {0, false, nullptr, QT_TRANSLATE_NOOP("Startup", "Rebooting the phone..."), NoTail, nullptr},
    {0, false, nullptr, QT_TRANSLATE_NOOP("Startup", "Starting DORVAN TK420..."), NoTail, nullptr},
    {0, true, nullptr, QT_TRANSLATE_NOOP("Startup", "Applying Network Parameters..."), NoTail, nullptr},
    {0, true, nullptr, QT_TRANSLATE_NOOP("Startup", "Obtaining Network Parameters..."), NoTail, nullptr},
    {0, true, nullptr,
     QT_TRANSLATE_NOOP("Startup", "Couldn't apply Network Parameters.Please Check Network Settings"), NoTail, nullptr},
    {0, true, nullptr, QT_TRANSLATE_NOOP("Startup", "Obtaining Network Parameters..."), NoTail, nullptr},
    {0, true, nullptr,
     QT_TRANSLATE_NOOP("Startup", "Couldn't apply Network Parameters.Please Check Network Settings"), NoTail, nullptr},
    {1, true, "Alert_Icon.png",
     QT_TRANSLATE_NOOP("Startup", "Server Address not found.Tap \"Settings\" to configure."), NoTail, nullptr},
    {0, true, nullptr, QT_TRANSLATE_NOOP("Startup", "Detecting Wi-Fi Adapter..."), NoTail, nullptr},
    {1, true, "Alert_Icon.png", "", SharedWifiText,
     "Wi-Fi adapter is not connected. Connect Wi-Fi adapter first."},
    {1, true, "Alert_Icon.png",
     QT_TRANSLATE_NOOP("Startup", "Wi-Fi Network is not configured. Tap \"Settings\" to configure."), NoTail, nullptr},
    {0, true, nullptr, QT_TRANSLATE_NOOP("Startup", "Connecting with "), WifiName, nullptr},
    {1, true, "Alert_Icon.png",
     QT_TRANSLATE_NOOP("Startup", "Can't connect with Wi-Fi Network. Please verify configuration."), NoTail, nullptr},
    {1, true, "Alert_Icon.png", QT_TRANSLATE_NOOP("Startup", "Disconnecting - "), WifiName, nullptr},
    {1, true, "Alert_Icon.png",
     QT_TRANSLATE_NOOP("Startup", "Wi-Fi Network is not connected. Connect it manually from \"Settings\"."), NoTail,
     nullptr},
    {2, false, nullptr, "", NoTail, ""},
    {0, true, nullptr, QT_TRANSLATE_NOOP("Startup", "Configuring from "), ActiveServer, "Configuring the from"},
    {0, false, nullptr, QT_TRANSLATE_NOOP("Startup", "Updating firmware..."), NoTail, nullptr},
    {1, true, "Alert_Icon.png", QT_TRANSLATE_NOOP("Startup", "Sorry! Couldn't configure the phone"), NoTail, nullptr},
    {1, true, "Alert_Icon.png", QT_TRANSLATE_NOOP("Startup", "Sorry! Couldn't update firmware"), NoTail, nullptr},
    {0, true, nullptr, QT_TRANSLATE_NOOP("Startup", "Connecting to "), ActiveServer, "Connecting to..."},
    {1, true, "Alert_Icon.png", QT_TRANSLATE_NOOP("Startup", "Request timed out"), NoTail, nullptr},
    {1, true, "Alert_Icon.png", QT_TRANSLATE_NOOP("Startup", "Request failed. Check configuration in Server."),
     NoTail, "Request failed"},
    {1, true, "Alert_Icon.png", QT_TRANSLATE_NOOP("Startup", "Request failed. Check firmware in Server."), NoTail,
     nullptr},
    {0, true, nullptr, QT_TRANSLATE_NOOP("Startup", "Downloading firmware from "), ActiveServer,
     "Updating firmware..."},
    {0, true, nullptr, QT_TRANSLATE_NOOP("Startup", "Registering with "), Registrar, nullptr},
    {1, true, "Alert_Icon.png", QT_TRANSLATE_NOOP("Startup", "Registration failed. Check configuration in Server."),
     NoTail, "Registration failed. Check configuration in Server "},
    {1, true, "Alert_Icon.png", QT_TRANSLATE_NOOP("Startup", "Registration timed out"), NoTail, nullptr},
    {1, true, "LAN_Link.png", QT_TRANSLATE_NOOP("Startup", "A network cable is unplugged"), NoTail, nullptr},
    {1, true, "Alert_Icon.png",
     QT_TRANSLATE_NOOP("Startup", "Sorry! Couldn't start the phone.Please contact Kolven Technical Support"), NoTail,
     nullptr},
    {1, true, "Alert_Icon.png",
     QT_TRANSLATE_NOOP("Startup", "Couldn't apply Network Parameters.Please Check Network Settings"), NoTail, nullptr},
    {1, true, "Alert_Icon.png",
     QT_TRANSLATE_NOOP("Startup", "Sorry! Couldn't start the phone.Please contact Kolven Technical Support"), NoTail,
     nullptr},
    {0, false, nullptr, QT_TRANSLATE_NOOP("Startup", "Rebooting the phone..."), NoTail, nullptr},
    {1, true, "Alert_Icon.png", QT_TRANSLATE_NOOP("Startup", "IP Address conflicted with MAC Address "), ConflictMac,
     "IP Address conflicted with MAC Address "},
    {2, false, nullptr, "", NoTail, "current state: System Idle"},
};

// A text of the system information; empty without the model.
template <typename T>
QString SystemText(T (SystemInfo::*getter)() const)
{
    // The value goes through QVariant, so getters with different return types can share this
    // helper: a number such as 5060 becomes the text 5060.
    const SystemInfo *info = gSystemInfoDb;
    return info == nullptr ? QString() : QVariant::fromValue((info->*getter)()).toString();
}

}  // namespace

Startup::Startup(QWidget *parent) : StartupBase(parent)
{
    qDebug() << "Startup Constructor Start";
    setObjectName(QStringLiteral("Startup Screen"));
    resize(kWidth, kHeight);
    logo = new Image(kWidth / 2, 50, imagePathPrefix + QStringLiteral("Kolven_Logo.png"), this, IMAGE_TOP_CENTER);
    alertImage = new Image(kTextX, kHeight - 25, imagePathPrefix + QStringLiteral("Alert_Icon.png"), this,
                           IMAGE_LEFT_CENTER);
    // Alert picture and settings icon start hidden, which with the text below equals the screen of
    // state 1 before any state has been signalled.
    alertImage->hide();
    textArea = new QWidget(this);
    // One row more than two 15 px lines: two wrapped lines of 13 px text
    // need 31 and would lose their descenders.
    textArea->setGeometry(kTextX, kHeight - 40, kTextWidth, 31);
    status = new TextLabel(0, 15, 13, tr("Starting DORVAN TK420..."), textArea, QStringLiteral("#FFFFFF"),
                           uiFontFamily, TEXT_LEFT_CENTER, 0, false, kTextWidth, 0, true, 2, false, Qt::ElideRight,
                           Qt::AlignJustify);
    settingIcon = new Image(kWidth - 16, kHeight - 8, imagePathPrefix + QStringLiteral("Settings_Startup_Normal.png"),
                            this, IMAGE_BOTTOM_RIGHT);
    settingIcon->hide();

    // gUiStateInfoDb must exist by now: connecting from a null sender only prints a warning, and
    // the screen would then never follow the states.
    connections << connect(gUiStateInfoDb, &UiStateInfo::sigIPConflictMacAdd, this, &Startup::slotIPConflictMacAdd,
                           Qt::UniqueConnection)
                << connect(gUiStateInfoDb, &UiStateInfo::sigServerIPChange, this, &Startup::slotServerIPChange,
                           Qt::UniqueConnection)
                << connect(gUiStateInfoDb, &UiStateInfo::sigStateChanged, this, &Startup::slotCurrentStateChanged,
                           Qt::UniqueConnection);
    // A long hold and a plain click lead to the same slot, so a slow press opens the settings too.
    connections << connect(settingIcon, &Image::sigImagePressed, this, &Startup::slotSettingIconImagePressed,
                           Qt::UniqueConnection)
                << connect(settingIcon, &Image::sigImageRelease, this, &Startup::slotSettingIconImageReleased,
                           Qt::UniqueConnection)
                << connect(settingIcon, qOverload<int>(&Image::sigImagePressAndHold), this,
                           &Startup::slotSettingIconImageClicked, Qt::UniqueConnection)
                << connect(settingIcon, &Image::sigImageClicked, this, &Startup::slotSettingIconImageClicked,
                           Qt::UniqueConnection);
    // An explicitly hidden child stays hidden when its parent is shown, so the screen waits for
    // changeVisibility(true).
    hide();
}

Startup::~Startup()
{
    // The connections go first, so that no state change or icon signal reaches the screen while
    // its widgets are being deleted.
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    delete logo;
    delete settingIcon;
    delete alertImage;
    // Must be deleted before textArea, its parent, which would otherwise delete it too and leave
    // this pointer dangling.
    delete status;
    delete textArea;
}

void Startup::changeVisibility(bool visible)
{
    // A repeated request returns here, so sigVisibilityChanged is emitted only for a real change.
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (visible)
        setFocus(Qt::OtherFocusReason);
    else if (hasFocus())
        clearFocus();
    // Sent last, when visibility and focus are already in their new state.
    emit sigVisibilityChanged(visible);
}

void Startup::slotIPConflictMacAdd(QString macAddress)
{
    // Only stored, not shown. State 33 appends it to its text, so the address has to arrive before
    // that state does.
    conflictMacText = macAddress;
}

void Startup::slotServerIPChange()
{
    // Replaces just the text, built the same way as that of state 20; picture, text position and
    // settings icon stay as the last state left them.
    status->changeText(tr("Connecting to ") + SystemText(&SystemInfo::activeServerAddr) + QStringLiteral("..."));
}

void Startup::slotCurrentStateChanged(quint8 state)
{
    // Keeps the index inside the table: 34 is the last valid state, and from 35 on the number is
    // logged as invalid and the screen stays unchanged.
    if (state >= kStateCount) {
        DebugMsg(QStringLiteral("current state: Invalid"));
        return;
    }
    const StateRow &row = kStates[state];
    QString text = tr(row.text);
    QString log;
    // Completes the fixed part of the text. Server addresses are followed by dots, while a network
    // name or MAC address ends the text as it is.
    switch (row.tail) {
    case NoTail:
        break;
    case ActiveServer:
        text += SystemText(&SystemInfo::activeServerAddr) + QStringLiteral("...");
        break;
    case WifiName:
        text += ssId;
        break;
    case Registrar: {
        const QString addr = SystemText(&SystemInfo::registrarServerAddr);
        const QString port = SystemText(&SystemInfo::registrarServerPort);
        text += addr + QLatin1Char(':') + port + QStringLiteral("...");
        // The log line is built here because it holds address and port; being filled, it is not
        // replaced by the row's log text further down.
        log = QStringLiteral("Registering the phone...") + addr + QStringLiteral(" port ") + port;
        break;
    }
    case ConflictMac:
        text += conflictMacText;
        break;
    case SharedWifiText:
        // Replaces the text instead of extending it, as this row's own text is empty.
        text = uiMsgWifiAdapterMissing;
        break;
    }
    // Layout 2 matches neither branch, so states 15 and 34 leave the last screen standing.
    if (row.layout == Progress)
        showProgress(row.settingsShown, text);
    else if (row.layout == Alert)
        showAlert(QLatin1String(row.picture), text);
    // Without a log text of its own, a row logs its English text, plus the network name where one
    // was shown: state 11 gives "Connecting with " and the name. An address is not added this way.
    if (log.isEmpty())
        log = row.log == nullptr ? QString::fromLatin1(row.text) + (row.tail == WifiName ? ssId : QString())
                                 : QString::fromLatin1(row.log);
    if (state != kWifiConnected)
        DebugMsg(log);
}

void Startup::showProgress(bool settingsShown, const QString &text)
{
    alertImage->hide();
    // Moves the text back to the left edge, since a preceding alert may have shifted it to make
    // room for its picture.
    textArea->move(kTextX, textArea->y());
    settingIcon->setVisible(settingsShown);
    status->changeText(text);
}

void Startup::showAlert(const QString &picture, const QString &text)
{
    // The picture is changed first because the text position below depends on its width.
    alertImage->updateImageSource(imagePathPrefix + picture, false);
    alertImage->show();
    // The picture starts at x 22, so adding 25 to its width leaves a gap of 3 pixels: a picture 24
    // wide puts the text at 49.
    textArea->move(alertImage->width() + 25, textArea->y());
    settingIcon->show();
    status->changeText(text);
}

void Startup::slotSettingIconImagePressed()
{
    settingIcon->updateImageSource(imagePathPrefix + QStringLiteral("Settings_Startup_Tap.png"), false);
}

void Startup::slotSettingIconImageReleased()
{
    // Restores the normal picture on release, whether or not the press also counts as a click.
    settingIcon->updateImageSource(imagePathPrefix + QStringLiteral("Settings_Startup_Normal.png"), false);
}

void Startup::slotSettingIconImageClicked()
{
    emit sigSettingClicked();
}
