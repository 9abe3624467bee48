/*
 * Checks the functions that turn numeric codes into display texts, mostly with tables that hold
 * named codes, the edges of their ranges and values just outside. The connection texts also depend
 * on the global ssId, which the tests set before asking. The last test installs a translator that
 * upper-cases everything and records each request, which separates names that go through
 * translation from fallback texts that do not.
 */
#include "TextLookup.h"

#include "HelperApp.h"
#include "UiConstants.h"

#include <QApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

struct CategoryCase {
    int percentage;
    unsigned char value;
    const char *text;
};

// The cases stand on both sides of each edge: 100 and 99, 24 and 23, 1 and 0, 0 and -1. A negative
// strength falls outside the bands and gets category 0 with an empty bracket.
TEST(TextLookup, SignalStrengthBands)
{
    const CategoryCase cases[] = {
        {127, 4, "(Excellent)"}, {100, 4, "(Excellent)"}, {99, 3, "(Good)"},
        {24, 3, "(Good)"},       {23, 2, "(Average)"},    {1, 2, "(Average)"},
        {0, 1, "(Poor)"},        {-1, 0, "( )"},          {-128, 0, "( )"},
        // 200 arrives as the signed value -56
        {static_cast<signed char>(200), 0, "( )"},
    };
    for (const CategoryCase &c : cases) {
        // The table keeps the percentage as an int so that a failure prints a number and not a
        // character; it is narrowed just for the call.
        const signed char p = static_cast<signed char>(c.percentage);
        EXPECT_EQ(getCategoryValue(p), c.value) << c.percentage;
        EXPECT_EQ(getCategoryText(p), QString::fromLatin1(c.text)) << c.percentage;
    }
}

TEST(TextLookup, HotlineContactType)
{
    // The mapping is not the identity: 0 stays 0, 2 becomes 1, and the other types tried become 2,
    // including the out-of-range 255.
    const unsigned char expected[] = {0, 2, 1, 2, 2};
    for (unsigned char type = 0; type < 5; ++type)
        EXPECT_EQ(hotlineToContactType(type), expected[type]) << int(type);
    EXPECT_EQ(hotlineToContactType(255), 2);
}

TEST(TextLookup, MonthAndWeekDayNames)
{
    const char *months[] = {"---", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                            "Aug", "Sep", "Oct", "Nov", "Dec", "---"};
    // The index is the month number itself, so 0 and 13 test the placeholder on either side of the
    // twelve names.
    for (unsigned char m = 0; m <= 13; ++m)
        EXPECT_EQ(getMonthText(m), QString::fromLatin1(months[m])) << int(m);
    EXPECT_EQ(getMonthText(255), "---");

    // The week starts with Monday as 1 and ends with Sunday as 7.
    const char *days[] = {"---", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "---"};
    for (unsigned char d = 0; d <= 8; ++d)
        EXPECT_EQ(getWeekDayText(d), QString::fromLatin1(days[d])) << int(d);
}

// The feature-name test uses this pair too, so the value is not always a port.
struct PortCase {
    unsigned char value;
    const char *name;
};

TEST(TextLookup, PbxPortNames)
{
    // An unnamed code has two different outcomes that must stay apart: 18 gives an empty text,
    // while 17 gives "Invalid Port". Codes such as 20 and 39 are invalid although named ones lie
    // on both sides or just below.
    const PortCase cases[] = {
        {0, "None"},         {1, "SLT"},          {5, "T1E1"},           {6, "E&M"},
        {10, "DOP"},         {11, "Department Group"}, {16, "Trunk Group"},
        {17, "Invalid Port"}, {18, ""},           {19, ""},              {20, "Invalid Port"},
        {21, "VMS"},         {22, ""},            {24, ""},              {25, "Mobile"},
        {26, "SIP Trunk"},   {27, ""},            {28, "ISDN Terminal"}, {29, "Magneto"},
        {30, ""},            {32, ""},            {33, "Door Phone"},    {34, "SIP Extension"},
        {35, "LD"},          {36, "Virtual Extension"}, {37, ""},        {38, ""},
        {39, "Invalid Port"}, {40, "Invalid Port"}, {255, "Invalid Port"},
    };
    for (const PortCase &c : cases)
        EXPECT_EQ(getTrunkPortStrings(c.value), QString::fromLatin1(c.name)) << int(c.value);
}

TEST(TextLookup, CommunicationServerPortNames)
{
    // The numbering differs from the other port table, so the two functions cannot stand in for
    // each other: 6 is "Trunk Group" here and "E&M" there, and 26 is invalid here but "SIP Trunk"
    // there.
    const PortCase cases[] = {
        {0, "None"}, {1, "Department Group"}, {2, "Quick Dial"}, {3, "Loop"}, {4, "Macro"},
        {5, "TAC"},  {6, "Trunk Group"},      {7, ""},           {10, ""},    {11, "VMS"},
        {12, ""},    {14, ""},                {15, "SIP Trunk"}, {16, ""},    {18, ""},
        {19, "SIP Extension"}, {20, "Virtual Extension"},        {21, ""},    {25, ""},
        {26, "Invalid Port"},  {255, "Invalid Port"},
    };
    for (const PortCase &c : cases)
        EXPECT_EQ(getQRBTrunkPortStrings(c.value), QString::fromLatin1(c.name)) << int(c.value);
}

TEST(TextLookup, FeatureNames)
{
    // Several codes may share one text, as 51 and 52 do with "Callback", so a text cannot be
    // mapped back to its code.
    const PortCase cases[] = {
        {0, ""},         {5, ""},           {6, "Contacts"},        {7, "Call Logs"},
        {10, ""},        {17, "Alarm & Reminder"},                  {51, "Callback"},
        {52, "Callback"}, {61, "Conference"}, {93, "Conference"},   {94, ""},
        {189, "Open Tolva Door"},           {192, "Settings"},      {200, ""},
        {252, "Settings"}, {253, ""},       {254, "Menu"},          {255, "More"},
    };
    for (const PortCase &c : cases)
        EXPECT_EQ(getMenuFeatureText(c.value), QString::fromLatin1(c.name)) << int(c.value);

    // Counting the non-empty texts over the whole byte range catches a name added or lost at a
    // code the table does not sample. The counter is an int because an unsigned char would wrap
    // from 255 to 0 and the loop would not end.
    int named = 0;
    for (int f = 0; f <= 255; ++f)
        named += getMenuFeatureText(static_cast<unsigned char>(f)).isEmpty() ? 0 : 1;
    EXPECT_EQ(named, 87);
}

TEST(TextLookup, SecurityAndConnectionTexts)
{
    const char *security[] = {"Open", "WEP", "WPA PSK", "WPA2 PSK", "---"};
    for (unsigned char s = 0; s < 5; ++s)
        EXPECT_EQ(getSecurityText(s), QString::fromLatin1(security[s])) << int(s);

    // The name is global, so it is saved here and put back at the end. The checks between are
    // EXPECTs, which do not return early, so the restoring line is reached.
    const QString saved = ssId;
    ssId.clear();
    EXPECT_EQ(getConnectionStatusText(7), "Connected with ");

    ssId = QStringLiteral("office");
    // States 3 to 7 carry the network name, and 4 and 6 read the same. From 9 on the placeholder
    // is returned without it.
    const char *status[] = {"Wi-Fi is disabled", "Wi-Fi adapter not found", "Not Configured",
                            "Connecting with office", "Not Connected - office",
                            "Disconnecting - office", "Not Connected - office",
                            "Connected with office", "Detecting Wi-Fi adapter...", "---", "---"};
    for (unsigned char s = 0; s < 11; ++s)
        EXPECT_EQ(getConnectionStatusText(s), QString::fromLatin1(status[s])) << int(s);
    EXPECT_EQ(getConnectionStatusText(255), "---");
    ssId = saved;
}

// Translates everything asked in the QObject context to upper case and
// records the contexts it was asked for.
class UpperTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Inserting replaces an earlier entry, so for a text asked more than once the last context
        // is kept.
        asked.insert(QString::fromUtf8(source), QString::fromLatin1(context));
        return QString::fromUtf8(source).toUpper();
    }
    // A QTranslator with nothing loaded reports itself empty, and installTranslator then returns
    // false, which would stop the test at its ASSERT.
    bool isEmpty() const override { return false; }
    mutable QHash<QString, QString> asked;  // source text -> context
};

TEST(TextLookup, NamesTranslatedFallbacksNot)
{
    // Comes before installTranslator, which fails when there is no application object.
    HelperApp();
    UpperTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));

    EXPECT_EQ(getMonthText(1), "JAN");
    EXPECT_EQ(getWeekDayText(7), "SUN");
    EXPECT_EQ(getMenuFeatureText(6), "CONTACTS");
    // This name is upper case already, so the comparison proves nothing about translation; the
    // recorded context checked below does.
    EXPECT_EQ(getTrunkPortStrings(1), "SLT");
    EXPECT_EQ(getCategoryText(50), "(GOOD)");
    ssId = QStringLiteral("lab");
    // The network name stays in lower case because it is added after the fixed part has been
    // translated.
    EXPECT_EQ(getConnectionStatusText(7), "CONNECTED WITH lab");
    ssId.clear();

    EXPECT_EQ(getMonthText(0), "---");
    EXPECT_EQ(getCategoryText(-1), "( )");
    EXPECT_EQ(getTrunkPortStrings(17), "Invalid Port");
    EXPECT_EQ(getQRBTrunkPortStrings(30), "Invalid Port");
    EXPECT_EQ(getMenuFeatureText(10), "");

    QCoreApplication::removeTranslator(&translator);
    // A text that was not asked for yields an empty context and fails here.
    for (const char *source : {"Jan", "Sun", "Contacts", "SLT", "(Good)", "Connected with "})
        EXPECT_EQ(translator.asked.value(QString::fromLatin1(source)), "QObject") << source;
    for (const char *fallback : {"---", "( )", "Invalid Port"})
        EXPECT_FALSE(translator.asked.contains(QString::fromLatin1(fallback))) << fallback;
}

}  // namespace
