/*
 * Turns small numeric codes into the texts shown on screen, and a few codes into other codes. The
 * tables keep untranslated source strings; the getters pick an entry by index or by searching for
 * an id, and translate it through Tr at the time of the call, so the result follows the translator
 * then installed. Codes without an entry give a fallback, which differs by getter: dashes, an
 * invalid-port text or an empty string. Only the connection status depends on changing state, as
 * it appends the current ssId.
 */
#include "TextLookup.h"

#include "UiConstants.h"

#include <QObject>

#include <iterator>

namespace {

const QString kNone = QStringLiteral("---");

// Translated text of a table entry; null entries give the empty text.
QString Tr(const char *text)
{
    // QObject::tr looks texts up in the "QObject" context, so the table entries must be marked
    // with that same context or their translations are not found.
    return text ? QObject::tr(text) : QString();
}

// N is deduced from the array, so the bound follows the table when entries are added. The fallback
// covers only indexes past the end; a null entry inside the table gives empty text instead.
template <size_t N>
QString TableText(const char *const (&table)[N], unsigned index, const QString &fallback)
{
    return index < N ? Tr(table[index]) : fallback;
}

// Position 0 is January, while getMonthText takes months from 1 and subtracts one.
const char *const kMonths[] = {
    QT_TRANSLATE_NOOP("QObject", "Jan"), QT_TRANSLATE_NOOP("QObject", "Feb"),
    QT_TRANSLATE_NOOP("QObject", "Mar"), QT_TRANSLATE_NOOP("QObject", "Apr"),
    QT_TRANSLATE_NOOP("QObject", "May"), QT_TRANSLATE_NOOP("QObject", "Jun"),
    QT_TRANSLATE_NOOP("QObject", "Jul"), QT_TRANSLATE_NOOP("QObject", "Aug"),
    QT_TRANSLATE_NOOP("QObject", "Sep"), QT_TRANSLATE_NOOP("QObject", "Oct"),
    QT_TRANSLATE_NOOP("QObject", "Nov"), QT_TRANSLATE_NOOP("QObject", "Dec"),
};

// The week starts on Monday: day 1 is position 0 and day 7, Sunday, is position 6.
const char *const kWeekDays[] = {
    QT_TRANSLATE_NOOP("QObject", "Mon"), QT_TRANSLATE_NOOP("QObject", "Tue"),
    QT_TRANSLATE_NOOP("QObject", "Wed"), QT_TRANSLATE_NOOP("QObject", "Thu"),
    QT_TRANSLATE_NOOP("QObject", "Fri"), QT_TRANSLATE_NOOP("QObject", "Sat"),
    QT_TRANSLATE_NOOP("QObject", "Sun"),
};

// The position is the security code itself, so the order must not change and new kinds go at the
// end.
const char *const kSecurity[] = {
    QT_TRANSLATE_NOOP("QObject", "Open"),
    QT_TRANSLATE_NOOP("QObject", "WEP"),
    QT_TRANSLATE_NOOP("QObject", "WPA PSK"),
    QT_TRANSLATE_NOOP("QObject", "WPA2 PSK"),
};

// Communication-server edition, 0 to 25; null entries are the empty text.
const char *const kQrbPorts[26] = {
    QT_TRANSLATE_NOOP("QObject", "None"),
    QT_TRANSLATE_NOOP("QObject", "Department Group"),
    QT_TRANSLATE_NOOP("QObject", "Quick Dial"),
    QT_TRANSLATE_NOOP("QObject", "Loop"),
    QT_TRANSLATE_NOOP("QObject", "Macro"),
    QT_TRANSLATE_NOOP("QObject", "TAC"),
    QT_TRANSLATE_NOOP("QObject", "Trunk Group"),
    nullptr, nullptr, nullptr, nullptr,
    QT_TRANSLATE_NOOP("QObject", "VMS"),
    nullptr, nullptr, nullptr,
    QT_TRANSLATE_NOOP("QObject", "SIP Trunk"),
    nullptr, nullptr, nullptr,
    QT_TRANSLATE_NOOP("QObject", "SIP Extension"),
    QT_TRANSLATE_NOOP("QObject", "Virtual Extension"),
    nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Also a marker: getTrunkPortStrings recognises it by address, not by content, so table entries
// must name this array rather than repeat the text as a literal. It is not marked for translation
// and is returned as it stands.
const char kInvalidPort[] = "Invalid Port";

// PBX, 0 to 38; kInvalidPort marks the invalid numbers inside the range.
const char *const kPbxPorts[39] = {
    QT_TRANSLATE_NOOP("QObject", "None"),
    QT_TRANSLATE_NOOP("QObject", "SLT"),
    QT_TRANSLATE_NOOP("QObject", "DKP"),
    QT_TRANSLATE_NOOP("QObject", "CO"),
    QT_TRANSLATE_NOOP("QObject", "BRI"),
    QT_TRANSLATE_NOOP("QObject", "T1E1"),
    QT_TRANSLATE_NOOP("QObject", "E&M"),
    QT_TRANSLATE_NOOP("QObject", "AIP"),
    QT_TRANSLATE_NOOP("QObject", "AOP"),
    QT_TRANSLATE_NOOP("QObject", "DIP"),
    QT_TRANSLATE_NOOP("QObject", "DOP"),
    QT_TRANSLATE_NOOP("QObject", "Department Group"),
    QT_TRANSLATE_NOOP("QObject", "Quick Dial"),
    QT_TRANSLATE_NOOP("QObject", "Loop"),
    QT_TRANSLATE_NOOP("QObject", "Macro"),
    QT_TRANSLATE_NOOP("QObject", "TAC"),
    QT_TRANSLATE_NOOP("QObject", "Trunk Group"),
    kInvalidPort,  // 17
    nullptr, nullptr,
    kInvalidPort,  // 20
    QT_TRANSLATE_NOOP("QObject", "VMS"),
    nullptr, nullptr, nullptr,
    QT_TRANSLATE_NOOP("QObject", "Mobile"),
    QT_TRANSLATE_NOOP("QObject", "SIP Trunk"),
    nullptr,
    QT_TRANSLATE_NOOP("QObject", "ISDN Terminal"),
    QT_TRANSLATE_NOOP("QObject", "Magneto"),
    nullptr, nullptr, nullptr,
    QT_TRANSLATE_NOOP("QObject", "Door Phone"),
    QT_TRANSLATE_NOOP("QObject", "SIP Extension"),
    QT_TRANSLATE_NOOP("QObject", "LD"),
    QT_TRANSLATE_NOOP("QObject", "Virtual Extension"),
    nullptr, nullptr,
};

// Ties an id to its text, as the ids have gaps and cannot serve as positions. The id is one byte,
// so 255 is the highest that fits.
struct FeatureName {
    unsigned char feature;
    const char *text;
};

// Some ids share a text, such as 51 and 52 or 192 and 252, so a text cannot be turned back into
// its id. The ids from 249 up lie beyond the range of FeatureKind, which reports kind 0 for them.
const FeatureName kFeatureNames[] = {
    {6, QT_TRANSLATE_NOOP("QObject", "Contacts")},
    {7, QT_TRANSLATE_NOOP("QObject", "Call Logs")},
    {8, QT_TRANSLATE_NOOP("QObject", "Redial")},
    {9, QT_TRANSLATE_NOOP("QObject", "Pickup")},
    {11, QT_TRANSLATE_NOOP("QObject", "Selective Pickup")},
    {12, QT_TRANSLATE_NOOP("QObject", "Forward")},
    {14, QT_TRANSLATE_NOOP("QObject", "Follow Me")},
    {15, QT_TRANSLATE_NOOP("QObject", "Dynamic Lock")},
    {16, QT_TRANSLATE_NOOP("QObject", "Hotline")},
    {17, QT_TRANSLATE_NOOP("QObject", "Alarm & Reminder")},
    {21, QT_TRANSLATE_NOOP("QObject", "DND")},
    {22, QT_TRANSLATE_NOOP("QObject", "Dial-In Conference")},
    {25, QT_TRANSLATE_NOOP("QObject", "Call Retrieve")},
    {28, QT_TRANSLATE_NOOP("QObject", "Room Monitoring")},
    {29, QT_TRANSLATE_NOOP("QObject", "Last Caller Recall")},
    {30, QT_TRANSLATE_NOOP("QObject", "Call Supervision")},
    {31, QT_TRANSLATE_NOOP("QObject", "Live Call Screening")},
    {32, QT_TRANSLATE_NOOP("QObject", "Walk-In")},
    {33, QT_TRANSLATE_NOOP("QObject", "User Password")},
    {34, QT_TRANSLATE_NOOP("QObject", "Paging")},
    {35, QT_TRANSLATE_NOOP("QObject", "Meet Me Paging")},
    {36, QT_TRANSLATE_NOOP("QObject", "Cancel All Features")},
    {37, QT_TRANSLATE_NOOP("QObject", "Selective Port Access")},
    {39, QT_TRANSLATE_NOOP("QObject", "Account Code")},
    {42, QT_TRANSLATE_NOOP("QObject", "Keypad Lock")},
    {43, QT_TRANSLATE_NOOP("QObject", "CLIR")},
    {44, QT_TRANSLATE_NOOP("QObject", "Call Cost Display")},
    {45, QT_TRANSLATE_NOOP("QObject", "Message Wait")},
    {46, QT_TRANSLATE_NOOP("QObject", "Messages")},
    {47, QT_TRANSLATE_NOOP("QObject", "Voicemail")},
    {48, QT_TRANSLATE_NOOP("QObject", "Extension with Intercom")},
    {51, QT_TRANSLATE_NOOP("QObject", "Callback")},
    {52, QT_TRANSLATE_NOOP("QObject", "Callback")},
    {53, QT_TRANSLATE_NOOP("QObject", "Auto Redial")},
    {54, QT_TRANSLATE_NOOP("QObject", "Auto Redial")},
    {55, QT_TRANSLATE_NOOP("QObject", "DND - Override")},
    {56, QT_TRANSLATE_NOOP("QObject", "Interrupt Request")},
    {57, QT_TRANSLATE_NOOP("QObject", "Barge-In")},
    {58, QT_TRANSLATE_NOOP("QObject", "Raid")},
    {59, QT_TRANSLATE_NOOP("QObject", "Trunk Reservation")},
    {60, QT_TRANSLATE_NOOP("QObject", "Trunk Reservation")},
    {61, QT_TRANSLATE_NOOP("QObject", "Conference")},
    {62, QT_TRANSLATE_NOOP("QObject", "Add Party")},
    {65, QT_TRANSLATE_NOOP("QObject", "Include Party")},
    {67, QT_TRANSLATE_NOOP("QObject", "Rejoin Conference")},
    {68, QT_TRANSLATE_NOOP("QObject", "Terminate Conference")},
    {69, QT_TRANSLATE_NOOP("QObject", "Leave Temporarily")},
    {72, QT_TRANSLATE_NOOP("QObject", "Personal Park")},
    {73, QT_TRANSLATE_NOOP("QObject", "General Park")},
    {74, QT_TRANSLATE_NOOP("QObject", "Flashing on Trunk")},
    {75, QT_TRANSLATE_NOOP("QObject", "Record")},
    {76, QT_TRANSLATE_NOOP("QObject", "Forced Answer")},
    {77, QT_TRANSLATE_NOOP("QObject", "Forced Disconnection")},
    {78, QT_TRANSLATE_NOOP("QObject", "Hold")},
    {79, QT_TRANSLATE_NOOP("QObject", "Global Hold")},
    {80, QT_TRANSLATE_NOOP("QObject", "Mute")},
    {81, QT_TRANSLATE_NOOP("QObject", "Unmute")},
    {82, QT_TRANSLATE_NOOP("QObject", "Chaining")},
    {83, QT_TRANSLATE_NOOP("QObject", "Transfer")},
    {84, QT_TRANSLATE_NOOP("QObject", "Transfer to Voicemail")},
    {85, QT_TRANSLATE_NOOP("QObject", "Open a Door")},
    {86, QT_TRANSLATE_NOOP("QObject", "Acknowledge")},
    {90, QT_TRANSLATE_NOOP("QObject", "Release")},
    {91, QT_TRANSLATE_NOOP("QObject", "Answer")},
    {92, QT_TRANSLATE_NOOP("QObject", "Unhold")},
    {93, QT_TRANSLATE_NOOP("QObject", "Conference")},
    {95, QT_TRANSLATE_NOOP("QObject", "Reject")},
    {103, QT_TRANSLATE_NOOP("QObject", "Extension")},
    {104, QT_TRANSLATE_NOOP("QObject", "Trunk")},
    {111, QT_TRANSLATE_NOOP("QObject", "Stop recording")},
    {112, QT_TRANSLATE_NOOP("QObject", "PIN Dialing")},
    {131, QT_TRANSLATE_NOOP("QObject", "Department Call Forward")},
    {132, QT_TRANSLATE_NOOP("QObject", "SA Mode")},
    {189, QT_TRANSLATE_NOOP("QObject", "Open Tolva Door")},
    {192, QT_TRANSLATE_NOOP("QObject", "Settings")},
    {193, QT_TRANSLATE_NOOP("QObject", "Maintenance")},
    {194, QT_TRANSLATE_NOOP("QObject", "Phone Settings")},
    {195, QT_TRANSLATE_NOOP("QObject", "Network Settings")},
    {196, QT_TRANSLATE_NOOP("QObject", "Wi-Fi Settings")},
    {197, QT_TRANSLATE_NOOP("QObject", "Debug")},
    {198, QT_TRANSLATE_NOOP("QObject", "PCAP")},
    {199, QT_TRANSLATE_NOOP("QObject", "Phone Info")},
    {249, QT_TRANSLATE_NOOP("QObject", "Corporate Directory")},
    {250, QT_TRANSLATE_NOOP("QObject", "External Number")},
    {252, QT_TRANSLATE_NOOP("QObject", "Settings")},
    {254, QT_TRANSLATE_NOOP("QObject", "Menu")},
    {255, QT_TRANSLATE_NOOP("QObject", "More")},
};

}  // namespace

// Tests run from the highest limit down, so each one needs only its lower bound: 100 and above is
// 4, 24 to 99 is 3, 1 to 23 is 2, exactly 0 is 1, and negative values are 0.
unsigned char getCategoryValue(signed char percentage)
{
    if (percentage >= 100)
        return 4;
    if (percentage >= 24)
        return 3;
    if (percentage >= 1)
        return 2;
    if (percentage == 0)
        return 1;
    return 0;
}

QString getCategoryText(signed char percentage)
{
    // Indexed by the result of getCategoryValue, so the two must change together. Entry 0 only
    // holds the place of the negative case, which is answered before the table is read.
    static const char *const texts[] = {
        nullptr,
        QT_TRANSLATE_NOOP("QObject", "(Poor)"),
        QT_TRANSLATE_NOOP("QObject", "(Average)"),
        QT_TRANSLATE_NOOP("QObject", "(Good)"),
        QT_TRANSLATE_NOOP("QObject", "(Excellent)"),
    };
    // For example, 23 falls in category 2 and gives "(Average)", while -1 falls in category 0 and
    // gives the untranslated "( )".
    const unsigned char category = getCategoryValue(percentage);
    return category == 0 ? QStringLiteral("( )") : Tr(texts[category]);
}

// Not an identity mapping: 0 stays 0, 2 becomes 1, and everything else, including 1, becomes 2.
unsigned char hotlineToContactType(unsigned char type)
{
    if (type == 0)
        return 0;
    if (type == 2)
        return 1;
    return 2;
}

QString getMonthText(unsigned char month)
{
    // Month 0 is turned away here and months above 12 by TableText: 13 becomes index 12, which is
    // not below 12. Both give the dashes.
    return month >= 1 ? TableText(kMonths, month - 1u, kNone) : kNone;
}

QString getWeekDayText(unsigned char weekDay)
{
    // Works as in getMonthText: 7 gives index 6, Sunday, while 0 and 8 give the dashes.
    return weekDay >= 1 ? TableText(kWeekDays, weekDay - 1u, kNone) : kNone;
}

QString getQRBTrunkPortStrings(unsigned char portType)
{
    // Port 11 gives "VMS", port 7 has a null entry and gives empty text, and 26 or more gives the
    // invalid-port text. The numbering is not that of getTrunkPortStrings, where 11 is "Department
    // Group".
    return TableText(kQrbPorts, portType, QString::fromLatin1(kInvalidPort));
}

QString getTrunkPortStrings(unsigned char portType)
{
    // The range test must come first, since it keeps the table from being read past its end.
    // Catching the marker here keeps it away from Tr, so 17 inside the table and 39 beyond it give
    // the same untranslated text.
    if (portType < std::size(kPbxPorts) && kPbxPorts[portType] == kInvalidPort)
        return QString::fromLatin1(kInvalidPort);
    return TableText(kPbxPorts, portType, QString::fromLatin1(kInvalidPort));
}

QString getMenuFeatureText(unsigned char feature)
{
    // A linear search, so the rows need no particular order; if an id were entered twice, the
    // first row would win. An id without a row gives empty text, not the dashes.
    for (const FeatureName &entry : kFeatureNames) {
        if (entry.feature == feature)
            return Tr(entry.text);
    }
    return QString();
}

QString getSecurityText(unsigned char security)
{
    // Codes 0 to 3 have a text; 4 and above give the dashes.
    return TableText(kSecurity, security, kNone);
}

// States 3 to 7 carry the network name and the others do not. ssId is read during the call, so a
// text already returned does not follow a later change of name.
QString getConnectionStatusText(unsigned char state)
{
    switch (state) {
    case 0:
        return QObject::tr("Wi-Fi is disabled");
    case 1:
        return QObject::tr("Wi-Fi adapter not found");
    case 2:
        return QObject::tr("Not Configured");
    case 3:
        // The name is joined on after translation, so a translated text has to keep its trailing
        // space and the name always comes last.
        return QObject::tr("Connecting with ") + ssId;
    case 4:
    // States 4 and 6 read the same to the user, so the text alone does not tell them apart.
    case 6:
        return QObject::tr("Not Connected - ") + ssId;
    case 5:
        return QObject::tr("Disconnecting - ") + ssId;
    case 7:
        return QObject::tr("Connected with ") + ssId;
    case 8:
        return QObject::tr("Detecting Wi-Fi adapter...");
    default:
        return kNone;
    }
}
