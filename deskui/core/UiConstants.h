// Shared UI constants: picture prefix, font family, colour palette, common
// messages, digit key labels, and the few text globals screens share.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Picture resources: prefix + file name (e.g. "App_Background.png").
inline const QString imagePathPrefix = QStringLiteral(":/qml_TK430/images/");

// Font family of every text on screen.
inline const QString uiFontFamily = QStringLiteral("DejaVuSansCondensed");

// Colour palette, positions 1 to 74 at indexes 0 to 73.
inline constexpr int uiPaletteSize = 74;
inline const QString uiPalette[uiPaletteSize] = {
    // 1-6: three theme pairs
    "white", "white", "white", "#d35a00", "white", "#C0C0C0",
    // 7-49
    "#FFFFFF", "#000000", "#FFFFFF", "#FFFFFF", "grey", "#FFFFFF", "white", "white", "black", "blue",
    "black", "red", "blue", "black", "white", "#FFFFFF", "black", "#FFFFFF", "#FFFFFF", "black",
    "#FFFFFF", "#FFFFFF", "#A0A0A0", "red", "black", "black", "#A0A0A0", "#FFFFFF", "white", "#A0A0A0",
    "#FFFFFF", "#FFFFFF", "black", "black", "red", "#FFFFFF", "#B2B2B2", "#99ACBF", "#FFFFFF", "Black",
    "#FFFFFF", "#FFFFFF", "#000000",
    // 50-55: icon, button and switch colours
    "#000000", "#333333", "#d9772f", "#678099", "#793300", "#1ba1e2",
    // 56-57
    "#000000", "#FFFFFF",
    // 58-63: list shades (uiColorList)
    "black", "#232323", "#464646", "#4d5d6a", "#989898", "#929292",
    // 64-66
    "#333333", "#FFFFFF", "#000000",
    // 67-72: greys
    "#1D2E3D", "#6A7986", "#A0A0A0", "#999999", "#666666", "#445b71",
    // 73-74
    "#678099", "grey",
};

// Colour of a palette position (1 to 74); empty outside the palette.
inline QString uiPaletteColor(int position)
{
    return (position >= 1 && position <= uiPaletteSize) ? uiPalette[position - 1] : QString();
}

// Six list shades; the fourth is the scroll-indicator thumb colour.
inline const QStringList uiColorList = {
    uiPalette[57], uiPalette[58], uiPalette[59], uiPalette[60], uiPalette[61], uiPalette[62],
};

// Common messages, translated when built: before any translator is
// installed, so they always hold these source texts.
inline const QString uiMsgRequestPending =
    QObject::tr("Can't process this request until the last one is done");
inline const QString uiMsgCantServe =
    QObject::tr("Can't serve the request. Wait and try again, or restart the phone");
inline const QString uiMsgNotAllowed = QObject::tr("Not Allowed");
inline const QString uiMsgKeypadLocked = QObject::tr("Keypad is locked");
inline const QString uiMsgWifiAdapterMissing =
    QObject::tr("Wi-Fi adapter is not connected. Connect Wi-Fi adapter first.");

// Labels of the numeric keypad, row by row.
inline const QString digitKeyLabels[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};

// Process-wide text globals.
extern QString ssId;                 // current Wi-Fi network name
extern QString passContactToFeature; // number picked from the directory
extern bool isContactViewOpen;       // directory view is open
// Directory hand-over: the feature waiting for a picked number (200 none)
// and the directory's contact-type filter (2 all).
extern quint8 fidOfRedirectedContact;
extern quint8 typeFilterInContact;
// Wi-Fi connection status the Wi-Fi screens write (9 before any).
extern quint8 connectionStatus;

// Function trace switch: non-zero writes the trace lines of the GUI.
extern quint8 gPrintFuncDebug;

// The GUI's own log lines: one debug-level message each, quoted and
// prefixed "[VIEW_DEBUG] ", "[VIEW_WARNING] " or "[VIEW_CRITICAL] ".
void CriticalMsg(QString text);
void DebugMsg(QString text);
void WarningMsg(QString text);

// Registers the condensed sans font and maps the family spellings the
// screens use onto it. Needs the QGuiApplication. Returns false when the
// font file could not be loaded.
bool UiRegisterFonts();
