/*
 * Checks the address, mask, MAC, name and dial text validators, mostly with tables of input and
 * expected verdict. Subnet checks go further: one test walks through the contiguous masks, and
 * another compares generated pairs with the verdicts of a Python process. That last test needs
 * python3 to be startable and fails where it is not.
 */
#include "InputValidators.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    const char *text;
    bool valid;
};

TEST(InputValidators, IpAddress)
{
    const TextCase cases[] = {
        {"192.168.1.10", true},
        {"10.0.0.0", true},
        {"001.2.3.4", true},
        {"10.001.02.3", true},
        {"1.2.3.a", false},
        {"1.2.x.4", false},
        {"+1.2.3.4", false},
        {" 1.2.3.4", false},
        {"1.2.3.4 ", false},
        {"1..2.3", false},
        {"0.1.2.3", false},
        {"a.1.2.3", false},
        {"255.255.255.255", false},
        {"255.255.255.254", true},
        {"192.168.1.", false},
        {".168.1.1", false},
        {"1.2.3", false},
        {"1.2.3.4.5", false},
        {"1.2.3.256", false},
        {"1.2.3.0255", false},
        {"1.2.3.-1", false},
        {"", false},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(isValidIpAddress(QString::fromLatin1(c.text)), c.valid) << c.text;
    // A digit outside ASCII (Arabic-Indic one) is no address digit.
    EXPECT_FALSE(isValidIpAddress(QStringLiteral("1.2.3.") + QChar(0x0661)));
}

struct SubnetCase {
    const char *address;
    const char *mask;
    bool valid;
};

TEST(InputValidators, SubnetAddress)
{
    const SubnetCase cases[] = {
        {"192.168.1.0", "255.255.255.0", false},    // network
        {"192.168.1.255", "255.255.255.0", false},  // broadcast
        {"192.168.1.1", "255.255.255.0", true},
        {"192.168.1.1", "255.255.255.000", true},
        {"192.168.1.1", "255.255.255.00", true},
        {"192.168.1.1", "255.255.255.254", false},
        {"192.168.1.1", "255.255.255.255", false},
        {"192.168.1.1", "255.255.0.255", false},
        {"192.168.1.1", "0.0.0.0", false},
        {"192.168.1.1", "255.255.255.", false},
        {"192.168.1.1", "255.255.255.0.0", false},
        {"192.168.1.1", "255.255.255.0000", false},
        {"10.1.255.255", "255.255.0.0", false},
        {"10.1.255.254", "255.255.0.0", true},
        {"10.1.0.0", "255.255.0.0", false},
        {"3.255.255.255", "254.0.0.0", false},
        {"2.255.255.255", "254.0.0.0", true},
        {"1.255.255.255", "252.0.0.0", true},
        {"192.168.1.4", "255.255.255.252", false},
        {"192.168.1.7", "255.255.255.252", false},
        {"192.168.1.5", "255.255.255.252", true},
        {"128.0.0.0", "128.0.0.0", false},
        {"127.255.255.255", "128.0.0.0", false},
        {"127.255.255.254", "128.0.0.0", true},
        {"1.2.3", "255.255.255.0", false},  // unchecked short address: never read past
        {"192.168.1.1", "255.255.255.;rm", false},
        {"192.168.1.1", "255.255.255.a", false},
        {"192.168.1.1", "255.255.255. 0", false},
        {"192.168.1.1", "255.255.255.+0", false},
    };
    for (const SubnetCase &c : cases)
        EXPECT_EQ(isValidSubnetAddr(QString::fromLatin1(c.address), QString::fromLatin1(c.mask)),
                  c.valid)
            << c.address << " / " << c.mask;
}

TEST(InputValidators, EveryContiguousMaskUpTo30BitsAccepted)
{
    // Prefixes 0, 31 and 32 are included as the cases that must be refused.
    for (int prefix = 0; prefix <= 32; ++prefix) {
        // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined. Prefix 24
        // shifts by 8 and gives 255.255.255.0.
        const quint32 bits = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
        const QString mask = QStringLiteral("%1.%2.%3.%4")
                                 .arg(bits >> 24).arg((bits >> 16) & 0xFF)
                                 .arg((bits >> 8) & 0xFF).arg(bits & 0xFF);
        // 1.1.1.1 is a host address under every mask up to /30
        EXPECT_EQ(isValidSubnetAddr(QStringLiteral("1.1.1.1"), mask), prefix >= 1 && prefix <= 30)
            << prefix;
    }
}

// Python's ipaddress module judges canonical address/mask pairs: a mask it
// takes as a prefix of 1 to 30 bits, and an address that is neither the
// network nor the broadcast address under it.
TEST(InputValidators, SubnetAgreesWithPythonIpaddress)
{
    // The fixed seed makes each run produce the same pairs, so a failure can be repeated.
    QRandomGenerator rng(6801);
    QStringList pairs;
    for (int i = 0; i < 400; ++i) {
        // The bound is exclusive, giving prefixes 0 to 32.
        const int prefix = int(rng.bounded(33));
        quint32 mask = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
        if (i % 7 == 0)
            mask ^= 1u << rng.bounded(32);  // mostly not contiguous any more
        // Addresses near the edges of the subnet as well as anywhere.
        quint32 addr = rng.generate();
        // Odd i gives the network address, with all host bits clear; even i gives the broadcast
        // address, with all host bits set.
        if (i % 3 == 0)
            addr = (addr & mask) | (i % 2 ? 0 : ~mask);
        if (i % 5 == 0)
            addr = (addr & mask) | (i % 2 ? 1 : (~mask - 1));
        if ((addr >> 24) == 0)
            addr |= 1u << 24;
        auto dotted = [](quint32 v) {
            return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
        };
        // Skipped addresses leave fewer than 400 pairs, so the later checks use pairs.size().
        if (!isValidIpAddress(dotted(addr)))
            continue;
        pairs << dotted(addr) + QLatin1Char(' ') + dotted(mask);
    }
    const char *oracle = R"(
import ipaddress, sys
for line in sys.stdin:
    a, m = line.split()
    try:
        n = ipaddress.ip_network(a + '/' + m, strict=False)
    except ValueError:
        print(0); continue
    ip = ipaddress.ip_address(a)
    if n.netmask != ipaddress.ip_address(m):  # taken as a host mask
        print(0); continue
    print(int(1 <= n.prefixlen <= 30 and ip != n.network_address and ip != n.broadcast_address))
)";
    QProcess py;
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(oracle)});
    ASSERT_TRUE(py.waitForStarted(10000));
    py.write(pairs.join(QLatin1Char('\n')).toLatin1() + '\n');
    // The script loops until its input ends; without this close it would keep waiting and the wait
    // below would time out.
    py.closeWriteChannel();
    ASSERT_TRUE(py.waitForFinished(30000));
    const QStringList verdicts = QString::fromLatin1(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Stops before the loop indexes verdicts; if the script broke off early, its error output is
    // shown.
    ASSERT_EQ(verdicts.size(), pairs.size()) << py.readAllStandardError().toStdString();
    int accepted = 0;
    for (int i = 0; i < pairs.size(); ++i) {
        const QStringList p = pairs[i].split(QLatin1Char(' '));
        const bool expected = verdicts[i] == QLatin1String("1");
        accepted += expected;
        EXPECT_EQ(isValidSubnetAddr(p[0], p[1]), expected) << pairs[i].toStdString();
    }
    // Guards against a one-sided sample: more than 20 pairs must be accepted and more than 20
    // refused, or agreement would prove little.
    EXPECT_GT(accepted, 20);
    EXPECT_LT(accepted, pairs.size() - 20);
}

TEST(InputValidators, MacAddress)
{
    // Refusal is expected when the first four groups are all FF or all DD, even if the last two
    // differ. The match is on all upper or all lower case, so Ff groups pass, as does an address
    // whose fourth group is 00.
    const TextCase cases[] = {
        {"00:1A:2B:3C:4D:5E", true},
        {"00:1a:2b:3c:4d:5e", true},
        {"FF:FF:FF:FF:12:34", false},
        {"ff:ff:ff:ff:ff:ff", false},
        {"DD:DD:DD:DD:00:00", false},
        {"dd:dd:dd:dd:00:01", false},
        {"Ff:Ff:Ff:Ff:Ff:Ff", true},
        {"FF:FF:FF:00:FF:FF", true},
        {"00:1A:2B:3C:4D", false},
        {"00:1A:2B:3C:4D:5E:6F", false},
        {"00:1A:2B:3C:4D:5G", false},
        {"0:1A:2B:3C:4D:5E", false},
        {"000:1A:2B:3C:4D:5E", false},
        {"00-1A-2B-3C-4D-5E", false},
        {"", false},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(isValidMacAddr(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(InputValidators, CharacterChecks)
{
    EXPECT_TRUE(isPureNumber(QString()));
    EXPECT_TRUE(isPureNumber(QStringLiteral("0123456789")));
    EXPECT_FALSE(isPureNumber(QStringLiteral("12a")));
    EXPECT_FALSE(isPureNumber(QStringLiteral("-1")));
    EXPECT_FALSE(isPureNumber(QStringLiteral("١٢")));  // other scripts' digits

    EXPECT_TRUE(isValidName(QString()));
    EXPECT_TRUE(isValidName(QStringLiteral("O'Brien & Sons")));
    for (const char *bad : {"a<b", "a>b", "say \"hi\""})
        EXPECT_FALSE(isValidName(QString::fromLatin1(bad))) << bad;

    // Unlike the two checks above, this one refuses empty text.
    EXPECT_FALSE(isContainOnlyHex(QString()));
    EXPECT_TRUE(isContainOnlyHex(QStringLiteral("09afAF")));
    EXPECT_FALSE(isContainOnlyHex(QStringLiteral("0x1F")));
    EXPECT_FALSE(isContainOnlyHex(QStringLiteral("12G")));
}

struct DialCase {
    unsigned min, max;
    const char *text;
    bool valid;
};

TEST(InputValidators, DigitStarHashLength)
{
    // Both bounds are inclusive, so 4..4 takes exactly four characters. Empty text passes only
    // where the minimum is 0.
    const DialCase cases[] = {
        {4, 4, "12*#", true},  {4, 4, "123", false},   {4, 4, "12a4", false},
        {4, 4, "12345", false}, {0, 3, "", true},      {1, 3, "", false},
        {1, 16, "*#0", true},  {1, 16, "1 2", false},  {1, 16, "12+", false},
    };
    for (const DialCase &c : cases) {
        // Copies the literal so that the call gets a writable buffer.
        std::string text = c.text;
        EXPECT_EQ(Utils::inLenDigitStarHash(c.min, c.max, text.data()), c.valid)
            << c.min << ".." << c.max << " " << c.text;
    }
}

}  // namespace
