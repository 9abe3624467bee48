/*
 * Feeds hand-built reports to UiStateInfo and checks the state they lead to, the warnings logged
 * and the order of the signals. Feed passes the raw bytes to update(), U32 builds the four-byte
 * values, and StateProbe writes each signal into one list. The table-driven tests make a new
 * object for each case, so each case begins in state 1. The last test covers the instance pointer
 * that the object provides while it lives.
 */
#include "UiStateInfo.h"

#include "LogCapture.h"

#include <QByteArray>
#include <QVariant>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts the lowest byte first: 3 becomes 03 00 00 00 and -5 becomes FB FF FF FF. The cast to
// unsigned keeps the shifts well defined for negative values.
QByteArray U32(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

// The lambdas hold this object's address and have no receiver to end the connection, so the probe
// must not be moved, and nothing may be reported once it is gone. They run directly on emit, so
// the list keeps the order of the signals.
class StateProbe {
public:
    explicit StateProbe(UiStateInfo &s)
    {
        QObject::connect(&s, &UiStateInfo::stateChanged, [this] { events.push_back("changed"); });
        QObject::connect(&s, &UiStateInfo::sigStateChanged,
                         [this](quint8 v) { events.push_back("state " + std::to_string(v)); });
        QObject::connect(&s, &UiStateInfo::sigServerIPChange, [this] { events.push_back("server"); });
        QObject::connect(&s, &UiStateInfo::sigIPConflictMacAdd,
                         [this, &s](QString mac) {
                             // Asks for the state at the moment of the signal, which shows whether
                             // the address came before the change.
                             events.push_back("mac " + mac.toStdString() + " in " + std::to_string(s.state()));
                         });
    }
    std::vector<std::string> events;
};

void Feed(UiStateInfo &s, quint8 ie, quint8 sub, const QByteArray &data)
{
    s.update(ie, sub, data.constData(), quint16(data.size()));
}

TEST(UiStateInfo, EachReportMapsToItsState)
{
    // For ie 0 the value selects the state, 0 giving 2 and 5 giving 7. For ie 1 the sub-IE does so
    // instead, 0 giving 8 and 7 giving 15. An unknown value normally leaves the state alone, but
    // ie 3 falls back to 25, as for 7 and -1.
    const struct {
        quint8 ie, sub;
        qint32 value;
        int state;  // -1: unchanged
    } cases[] = {
        {0, 0, 0, 2}, {0, 0, 3, 5}, {0, 0, 5, 7}, {0, 0, 6, -1}, {0, 0, -1, -1},
        {1, 0, 0, 8}, {1, 1, 0, 9}, {1, 7, 0, 15}, {1, 8, 0, -1},
        {2, 255, 3, 20}, {2, 255, 4, 24}, {2, 255, 5, 16}, {2, 255, 15, 16}, {2, 255, 29, 16},
        {2, 255, 36, 16}, {2, 255, 18, 18}, {2, 255, 28, 18}, {2, 255, 40, 17}, {2, 255, 42, 19},
        {2, 255, 43, 21}, {2, 255, 44, 22}, {2, 255, 45, 23}, {2, 255, 0, -1}, {2, 255, 2, -1},
        {2, 255, 16, -1}, {2, 255, 17, -1}, {2, 255, 37, -1}, {2, 255, 39, -1}, {2, 255, 41, -1},
        {2, 255, 46, -1}, {2, 255, -5, -1},
        {3, 9, 0, 25}, {3, 9, 1, 26}, {3, 9, 2, 27}, {3, 9, 7, 25}, {3, 9, -1, 25},
        {4, 255, 0, 28}, {5, 255, 2, 29}, {5, 255, 3, 30}, {5, 255, 4, 31}, {5, 255, 1, -1},
        {5, 255, 5, -1}, {6, 255, 0, 34}, {7, 255, 0, 32}, {9, 255, 0, -1}, {200, 0, 0, -1},
    };
    for (const auto &c : cases) {
        UiStateInfo s;
        Feed(s, c.ie, c.sub, U32(c.value));
        // A new object is in state 1, so that is what "unchanged" has to compare with.
        EXPECT_EQ(int(s.state()), c.state < 0 ? 1 : c.state)
            << "ie " << int(c.ie) << " sub " << int(c.sub) << " value " << c.value;
    }
}

TEST(UiStateInfo, InvalidReportsAreLoggedAsWarnings)
{
    // The number at the end of a line is the field that was rejected: the sub-IE for ie 1, the ie
    // itself for 11, otherwise the value. The warning for ie 3 comes although the state still
    // changes to its fallback.
    const struct {
        quint8 ie, sub;
        qint32 value;
        const char *line;
    } cases[] = {
        {0, 0, 9, "Invalid sysInfoNw received in update 9"},
        {1, 8, 0, "Invalid subie of WiFi received in update 8"},
        {2, 255, 16, "Invalid autoCnfgState received in update 16"},
        {3, 9, 7, "Invalid autoRegState received in update 7"},
        {5, 255, 1, "Invalid sysFailedState received in update 1"},
        {11, 0, 0, "Invalid IeSysInfo_e received in update 11"},
    };
    for (const auto &c : cases) {
        UiStateInfo s;
        LogCapture cap;
        Feed(s, c.ie, c.sub, U32(c.value));
        bool found = false;
        // Searches for the line, so other output during the update does no harm.
        for (const CapturedLine &l : LogCapture::lines())
            found = found || (l.type == QtWarningMsg && l.text == c.line);
        EXPECT_TRUE(found) << c.line;
    }
}

TEST(UiStateInfo, RepeatRules)
{
    // Repeating a state is normally silent, as with 20 and 34. The missing adapter, state 9, is
    // the exception and is announced again each time. The value 99 is invalid for ie 0, so the
    // object stays in its starting state without a signal.
    const struct {
        const char *name;
        std::vector<std::pair<quint8, qint32>> reports;  // (ie, value); ie 1 uses value as sub-IE
        std::vector<std::string> events;
    } cases[] = {
        {"connecting to the server twice", {{2, 3}, {2, 3}}, {"changed", "state 20", "server"}},
        {"invalid value while connecting", {{2, 3}, {2, 16}}, {"changed", "state 20", "server"}},
        {"adapter missing twice", {{1, 1}, {1, 1}}, {"changed", "state 9", "changed", "state 9"}},
        {"idle twice", {{6, 0}, {6, 0}}, {"changed", "state 34"}},
        {"starting state repeated", {{0, 99}}, {}},
    };
    for (const auto &c : cases) {
        UiStateInfo s;
        StateProbe probe(s);
        for (const auto &r : c.reports) {
            if (r.first == 1)
                Feed(s, 1, quint8(r.second), QByteArray());
            else
                Feed(s, r.first, 255, U32(r.second));
        }
        EXPECT_EQ(probe.events, c.events) << c.name;
    }
}

TEST(UiStateInfo, IpConflictAnnouncesTheAddressBeforeTheState)
{
    // The address is text of at most 18 bytes. It ends at a terminator, at the eighteenth byte
    // when there is none, or where shorter data stops. The lengths are passed explicitly because
    // QByteArray would otherwise stop at the embedded zero.
    const struct {
        const char *name;
        QByteArray data;
        const char *mac;
    } cases[] = {
        {"terminated text", QByteArray("00:11:22:33:44:55\0", 18), "00:11:22:33:44:55"},
        {"text filling all 18 bytes", QByteArray("00:11:22:33:44:55X", 18), "00:11:22:33:44:55X"},
        {"short data", QByteArray("00:11", 5), "00:11"},
    };
    for (const auto &c : cases) {
        UiStateInfo s;
        StateProbe probe(s);
        Feed(s, 8, 255, c.data);
        // "in 1" shows that the old state still held when the address was announced; state 33
        // follows.
        EXPECT_EQ(probe.events, (std::vector<std::string>{std::string("mac ") + c.mac + " in 1", "changed",
                                                          "state 33"}))
            << c.name;
    }
}

TEST(UiStateInfo, ShortDataIsAnInvalidValue)
{
    UiStateInfo s;
    // A single byte is not read as the value 1, so the state stays where it started. The empty
    // report for ie 3 then takes that report's fallback, 25.
    Feed(s, 0, 0, QByteArray("\x01", 1));
    EXPECT_EQ(s.state(), 1);
    Feed(s, 3, 9, QByteArray());
    EXPECT_EQ(s.state(), 25);
}

TEST(UiStateInfo, InstanceExistsOnlyWhileTheRecordDoes)
{
    {
        UiStateInfo s;
        EXPECT_EQ(UiStateInfo::getInstant(), &s);
        EXPECT_EQ(s.property("state").toInt(), 1);
    }
    // The inner block has already destroyed the object. The capture starts before the call so that
    // it catches the one line logged for a null instance.
    LogCapture cap;
    EXPECT_EQ(UiStateInfo::getInstant(), nullptr);
    EXPECT_EQ(cap.texts(), std::vector<std::string>{"UiStateInfo :: Pointer value is Null"});
}

}  // namespace
