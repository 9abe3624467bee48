// Utilities: base64, SRTP lifetimes, random text, address checks, SIP
// address texts, shared headers and the tool runner.
#include <string.h>

#include "SipLibFixture.h"

namespace siplibtest {
namespace {

using UtilTest = SipLibTest;

// RFC 4648 section 10 test vectors.
const struct {
    // The lengths cover the three remainders of a division by 3, hence texts with no "=", one and
    // two. Both the encoding and the decoding test walk this table.
    const char *octets, *text;
} kBase64Vectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
    {"ab", "YWI="},   {"a", "YQ=="},
};

TEST_F(UtilTest, Base64EncodesInPlace) {
    for (const auto &v : kBase64Vectors) {
        uint8_t buf[64];
        // Filled with a visible character, so that a result without its closing NUL would show up
        // as trailing "X" in the comparison.
        memset(buf, 'X', sizeof buf);
        size_t n = strlen(v.octets);
        memcpy(buf, v.octets, n);
        ASSERT_EQ(1, ConvertOctetToBase64(buf, static_cast<uint8_t>(n)));
        EXPECT_STREQ(v.text, reinterpret_cast<char *>(buf)) << v.octets;
    }
}

TEST_F(UtilTest, Base64EncodesBinaryKeyOf30Bytes) {
    uint8_t buf[64] = {0};
    // Gives 200, 237, 18 and so on, wrapping at 256, so the input includes bytes above 127 that a
    // signed char would spoil.
    for (int i = 0; i < 30; ++i) buf[i] = static_cast<uint8_t>(i * 37 + 200);
    uint8_t orig[30];
    memcpy(orig, buf, 30);
    ASSERT_EQ(1, ConvertOctetToBase64(buf, 30));
    // 30 octets are ten groups of three, each of which becomes four characters: 40 in total and no
    // padding.
    EXPECT_EQ(40u, strlen(reinterpret_cast<char *>(buf)));
    EXPECT_EQ(30, ConvertBase64ToOctet(reinterpret_cast<char *>(buf)));
    EXPECT_EQ(0, memcmp(orig, buf, 30));
}

TEST_F(UtilTest, Base64DecodesInPlace) {
    for (const auto &v : kBase64Vectors) {
        char buf[64];
        snprintf(buf, sizeof buf, "%s", v.text);
        size_t n = strlen(v.octets);
        // The return value is the number of octets, and the comparison uses that length because
        // decoded data is not a text.
        EXPECT_EQ(n, ConvertBase64ToOctet(buf)) << v.text;
        EXPECT_EQ(0, memcmp(v.octets, buf, n)) << v.text;
    }
    // A return of 0 stands for a failure here, yet the empty text in the table above gives 0 too,
    // so a caller cannot tell them apart by the count.
    const struct {
        const char *text;
        uint16_t bytes;
    } edge[] = {
        {"YWJj=garbage!", 3},  // nothing after "=" is read
        {"YW Jj", 0},          // a foreign character fails
        {"YWJj\n", 0},
        {"Y", 1},              // one character: its bits shifted left by 2
    };
    for (const auto &e : edge) {
        char buf[32];
        snprintf(buf, sizeof buf, "%s", e.text);
        EXPECT_EQ(e.bytes, ConvertBase64ToOctet(buf)) << e.text;
    }
    char y[] = "Y";
    ConvertBase64ToOctet(y);
    // "Y" has the base64 value 24. Its six bits fill the upper part of the octet: 24 << 2 = 96.
    EXPECT_EQ(static_cast<char>(24 << 2), y[0]);
    EXPECT_EQ(0, ConvertBase64ToOctet(nullptr));
    EXPECT_EQ(1u, Logged("SIP_ERR: Null ptr base64InOut in ConvertBase64ToOctetFn\n"));
}

TEST_F(UtilTest, SrtpLifetimes) {
    // Accepted are plain numbers from 1 and powers with base 2, up to 2^31 = 2147483648. One more,
    // or 2^32, is refused. A log line appears where the text has no leading digits or has too many
    // to convert; values merely out of range or followed by other characters fail silently.
    const struct {
        const char *text;
        int ok;
        uint64_t value;
        const char *log;
    } cases[] = {
        {"2^20", 1, 1048576, nullptr},
        {"2^31", 1, 2147483648ull, nullptr},
        {"2^0", 1, 1, nullptr},
        {"1000", 1, 1000, nullptr},
        {"2147483648", 1, 2147483648ull, nullptr},
        {"2147483649", 0, 0, nullptr},
        {"2^32", 0, 0, nullptr},
        {"3^4", 0, 0, nullptr},
        {"0", 0, 0, nullptr},
        {"12x", 0, 0, nullptr},
        {"2^20x", 0, 0, nullptr},
        {"", 0, 0, "lifetime invalid \n"},
        {"x", 0, 0, "lifetime invalid x\n"},
        {"99999999999999999999", 0, 0, "lifetime invalid 99999999999999999999\n"},
        {"2^", 0, 0, "powY invalid \n"},
        {"2^y", 0, 0, "powY invalid y\n"},
    };
    for (const auto &c : cases) {
        // Drops the lines of the previous case, so that both the count of one and the check for
        // silence apply to this case alone.
        Lines().clear();
        // 7 is not the result of an accepted row, so finding it again after a refusal shows that
        // the output was left untouched.
        uint64_t v = 7;
        EXPECT_EQ(c.ok, ParseSrtpMKLifeTime(c.text, &v)) << c.text;
        EXPECT_EQ(c.ok ? c.value : 7u, v) << c.text;
        if (c.log) {
            EXPECT_EQ(1u, Logged(std::string("SIP_ERR: ") + c.log)) << c.text;
        } else {
            EXPECT_TRUE(Lines().empty()) << c.text;
        }
    }
    uint64_t v;
    EXPECT_EQ(0, ParseSrtpMKLifeTime(nullptr, &v));
    EXPECT_EQ(0, ParseSrtpMKLifeTime("10", nullptr));
}

TEST_F(UtilTest, RandStringWritesCountCharactersWithoutNul) {
    char buf[16];
    // The marker behind the seven characters shows that nothing more is written. A caller who
    // wants a C string must add the NUL itself.
    memset(buf, '#', sizeof buf);
    RandString(buf, 7);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(isalnum(static_cast<unsigned char>(buf[i]))) << i;
    EXPECT_EQ('#', buf[7]);
    // A count of 0 is the exception: it does write a NUL, into the first position, so the buffer
    // must have room for one character.
    RandString(buf, 0);
    EXPECT_EQ('\0', buf[0]);
}

// A port after the address is accepted. An octet that is missing, negative, above 255 or too long
// to convert makes the address invalid.
TEST_F(UtilTest, ValidDottedAddresses) {
    const struct {
        const char *text;
        int valid;
    } cases[] = {
        {"10.0.0.1", 1}, {"255.255.255.255", 1}, {"0.0.0.0", 1}, {"10.0.0.1:5060", 1},
        {"256.1.1.1", 0}, {"10.0.1", 0}, {"", 0}, {"a.b.c.d", 0}, {"10..0.1", 0},
        {"10.0.0.999", 0}, {"-1.0.0.1", 0}, {"99999999999999999999.0.0.1", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(c.valid, ChkValidIP(c.text)) << c.text;
    EXPECT_EQ(0, ChkValidIP(nullptr));
}

TEST_F(UtilTest, SameSubnetFollowsTheMask) {
    const struct {
        const char *sys, *mask, *addr;
        int same;
    } cases[] = {
        {"192.168.1.20", "255.255.255.0", "192.168.1.200", 1},
        {"192.168.1.20", "255.255.255.0", "192.168.2.1", 0},
        {"10.1.2.3", "255.0.0.0", "10.200.0.1", 1},
        {"10.1.2.3", "255.255.252.0", "10.1.3.250", 1},
        {"10.1.2.3", "255.255.252.0", "10.1.4.1", 0},
        {"10.1.2.3", "0.0.0.0", "8.8.8.8", 1},
        {"10.1.2.3", "255.255.255.0", "pbx.example", 0},
        {"", "255.255.255.0", "10.1.2.9", 0},
        {"10.1.2.3", "", "10.1.2.9", 0},
    };
    for (const auto &c : cases) {
        snprintf(sipStackCnfg.sysIp, sizeof sipStackCnfg.sysIp, "%s", c.sys);
        snprintf(sipStackCnfg.subnetMask, sizeof sipStackCnfg.subnetMask, "%s", c.mask);
        EXPECT_EQ(c.same, CheckSameSubnet(c.addr)) << c.sys << "/" << c.mask << " " << c.addr;
    }
}

TEST_F(UtilTest, SipAddressTexts) {
    // The type picks the text in front and the form the brackets. Port 5060 is left out unless the
    // transport is 3 or force is set, and port 0 is not written even with force. A host in the
    // user text replaces the host argument, and a port in the host text replaces the port
    // argument.
    const struct {
        uint8_t type, form;
        const char *display, *user, *host;
        uint16_t port;
        uint32_t transport;
        uint8_t force;
        const char *text;
    } cases[] = {
        {2, 1, nullptr, "201", "192.0.2.10", 5060, 0, 0, "To:<sip:201@192.0.2.10>"},
        {2, 1, nullptr, "201", "192.0.2.10", 5060, 3, 0, "To:<sip:201@192.0.2.10:5060>"},
        {1, 1, "\"Desk\"", "201", "pbx", 5070, 0, 0, "From:\"Desk\"<sip:201@pbx:5070>"},
        {1, 1, "", "201", "pbx", 5060, 0, 1, "From:<sip:201@pbx:5060>"},
        {1, 1, nullptr, "201", "pbx", 0, 3, 1, "From:<sip:201@pbx>"},
        {7, 1, nullptr, "300", "pbx", 5060, 0, 0, "Refer-To: <sip:300@pbx;method=INVITE>"},
        {8, 1, nullptr, "300", "pbx", 5060, 0, 0, "Referred-by: <sip:300@pbx>"},
        {9, 1, nullptr, "300", "pbx", 5060, 0, 0, "<sip:300@pbx>"},
        {2, 1, nullptr, "201@10.0.0.5", "pbx", 5080, 0, 0, "To:<sip:201@10.0.0.5:5080>"},
        {2, 1, nullptr, "201", "pbx:5062", 5080, 0, 0, "To:<sip:201@pbx:5062>"},
        {2, 1, nullptr, "", "pbx", 5080, 0, 0, "To:<sip:pbx:5080>"},
        {2, 1, nullptr, nullptr, "pbx", 0, 0, 0, "To:<sip:pbx>"},
        {2, 1, nullptr, "201", "", 5080, 0, 0, "To:<sip:201:5080>"},
        {0, 0, nullptr, "201", "10.0.0.1", 5062, 1, 0, "sip:201@10.0.0.1:5062"},
        {0, 2, nullptr, nullptr, "10.0.0.1", 5060, 0, 0, "sip:10.0.0.1"},
    };
    for (const auto &c : cases) {
        // Must start as an empty string, since the function appends to what the buffer already
        // holds.
        char out[256] = "";
        SipEncodeAddr(c.type, c.form, c.display, c.user, c.host, c.port, out, sizeof out, c.transport, c.force);
        EXPECT_STREQ(c.text, out) << c.text;
    }
    EXPECT_EQ(1u, Logged("SIP_INFO: Invalid Header Type with HEADER_TYPE_GEN\n"));
}

TEST_F(UtilTest, SipAddressAppendsAndNeverOverruns) {
    char out[40] = "Contact:";
    SipEncodeAddr(0, 0, nullptr, "201", "pbx", 0, out, sizeof out, 0, 0);
    EXPECT_STREQ("Contact:sip:201@pbx", out);
    std::string longHost(60, 'h');
    // "sip:201@" and 60 characters of host make 68, more than the whole 40-byte buffer. The
    // function writes nothing rather than a cut address, so the earlier text survives.
    SipEncodeAddr(0, 0, nullptr, "201", longHost.c_str(), 0, out, sizeof out, 0, 0);
    EXPECT_STREQ("Contact:sip:201@pbx", out) << "a text that does not fit is not written";
    EXPECT_EQ(1u, Logged("address too long"));
    SipEncodeAddr(0, 0, nullptr, "201", "pbx", 0, nullptr, 0, 0, 0);
    EXPECT_EQ(1u, Logged("SIP_ERR: pOutBuffer is NULL\n"));
}

// Keeps the order of the headers in the message, so comparing the lists also checks that INFO
// comes before PRACK.
std::vector<std::string> AllowMethods(StkMsg msg) {
    std::vector<std::string> out;
    for (const auto &h : stkfake::Headers(msg))
        if (h.type == STK_HDR_ALLOW) out.push_back(h.value);
    return out;
}

TEST_F(UtilTest, AllowHeadersFollowInfoAndPrackFlags) {
    const struct {
        uint8_t infoDtmf, reliable;
        std::vector<std::string> methods;
    } cases[] = {
        {0, 0, {"INVITE", "ACK", "CANCEL", "BYE"}},
        {1, 0, {"INVITE", "ACK", "CANCEL", "BYE", "INFO"}},
        {0, 1, {"INVITE", "ACK", "CANCEL", "BYE", "PRACK"}},
        {1, 1, {"INVITE", "ACK", "CANCEL", "BYE", "INFO", "PRACK"}},
    };
    for (const auto &c : cases) {
        // INFO depends on a flag of the connection and PRACK on one of the whole stack, so the
        // four combinations are tried independently.
        sipConnInfo[0].infoDtmf = c.infoDtmf;
        sipStackCnfg.reliableFlag = c.reliable;
        StkMsg msg = stkfake::NewMsg(STK_MSG_REQUEST);
        SetAllowHeader(0, msg);
        EXPECT_EQ(c.methods, AllowMethods(msg));
    }
    sipStackCnfg.reliableFlag = 0;
    StkMsg msg = stkfake::NewMsg(STK_MSG_REQUEST);
    SetAllowHeader(7, msg);  // no such connection: no INFO, nothing read
    EXPECT_EQ(4u, AllowMethods(msg).size());
}

TEST_F(UtilTest, SharedHeaders) {
    StkMsg msg = stkfake::NewMsg(STK_MSG_REQUEST);
    SetUserAgentHeader(msg);
    SetAcceptLanguageHeader(msg);
    EXPECT_EQ(1, SetSipOtherHeader(msg, "X-Phone-MAC", "00-11-22-33-44-55"));
    // A blank value and a missing name are both refused with a log line and leave no header
    // behind, which is why the message has three headers below and not five.
    EXPECT_EQ(0, SetSipOtherHeader(msg, "X-Empty", ""));
    EXPECT_EQ(0, SetSipOtherHeader(msg, nullptr, "v"));
    EXPECT_EQ(2u, Logged("SIP_ERR: Failed to set other header\n"));
    auto hs = stkfake::Headers(msg);
    ASSERT_EQ(3u, hs.size());
    EXPECT_EQ("User-Agent", hs[0].name);
    EXPECT_EQ("TK430", hs[0].value);
    EXPECT_EQ("Accept-Language", hs[1].name);
    EXPECT_EQ("en", hs[1].value);
    EXPECT_EQ("X-Phone-MAC", hs[2].name);
    EXPECT_EQ("00-11-22-33-44-55", hs[2].value);

    // Makes the toolkit call fail on request. SetUserAgentHeader() returns nothing, so its log
    // line with the result code -2 is what the test can check.
    stkfake::Fail("stk_other_header_set_value", STK_ERR_OUT_OF_RESOURCES);
    SetUserAgentHeader(msg);
    EXPECT_EQ(1u, Logged("SIP_ERR: Failed to set value of User Agent Value,rv = -2\n"));
}

TEST_F(UtilTest, ReceivedAddressGoesIntoTheFirstVia) {
    StkMsg msg = stkfake::NewMsg(STK_MSG_REQUEST);
    // The message has no Via yet: the function logs this and returns without adding one.
    SetReceivedTransportInVIAHeader(msg, "203.0.113.5", 5088);
    EXPECT_EQ(1u, Logged("SIP_ERR: Failed to get VIAheader(NULL) from hSipMsg\n"));
    stkfake::Header via;
    via.type = STK_HDR_VIA;
    stkfake::AddHeader(msg, via);
    // A second Via, as a proxy on the way would leave behind. Its received field must stay blank,
    // because the address belongs to the nearest sender, whose Via is on top.
    stkfake::AddHeader(msg, via);
    SetReceivedTransportInVIAHeader(msg, "203.0.113.5", 5088);
    auto hs = stkfake::Headers(msg);
    EXPECT_EQ("203.0.113.5", hs[0].received);
    EXPECT_EQ(5088, hs[0].rport);
    EXPECT_EQ("", hs[1].received);
}

TEST_F(UtilTest, ToolsRunFromArgumentVectorsOnly) {
    // A configured name with shell syntax stays one argument.
    const char *argv[] = {"killall", "CreateCertificate.sh; touch /tmp/x", nullptr};
    EXPECT_EQ(0, SipRunTool(argv));
    // One recorded call shows that the semicolon did not start a second command, as it would have
    // in a shell.
    EXPECT_EQ((std::vector<std::string>{"killall CreateCertificate.sh; touch /tmp/x"}), root.toolCalls());
}

}  // namespace
}  // namespace siplibtest
