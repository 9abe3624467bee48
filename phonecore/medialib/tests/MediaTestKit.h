// Test kit of the media library: a recording stand-in of the DSP driver
// device behind the device-call layer, and a fixture that starts the
// library on it with a fresh PHONE_ROOT.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "common/DspCmd.h"
#include "medialib/MediaLib.h"
#include "phonetest/PhoneRoot.h"

namespace mediatest {

using Bytes = std::vector<uint8_t>;

// One record the library wrote, with what its address fields pointed to.
struct Written {
    Bytes rec;
    Bytes payload; // bytes behind the address of codes 0, 8 and 12
    uint8_t code() const { return rec.empty() ? 0xFF : rec[0]; }
};

struct FakeDsp {
    std::vector<Written> writes;
    std::set<uint8_t> failCodes;    // writes of these codes return -1
    bool openFails = false;
    std::deque<AcHostEventReq_t> hostEvents;
    struct Pkt {
        uint8_t chnl;
        uint32_t kind;
        Bytes data;
    };
    std::deque<Pkt> nwPackets;
    int hostReads = 0;

    std::vector<uint8_t> codes() const;
    std::vector<Written> ofCode(uint8_t code) const;
    void clear() { writes.clear(); }
    void install();
    static void uninstall();
};

// An even loopback UDP port whose odd neighbour is free too.
uint16_t FreePortPair();

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the library; debug flags on so that log lines are seen.
    void startLib(bool debug = true);
    bool logged(const std::string &text) const;
    // Session with a channel, as the daemon makes them.
    uint8_t sessionWithChannel();
    // A media request for a pair on 127.0.0.1 that the library opened.
    MediaRtpInfo_t openedRequest(uint16_t rtpPort);
    static uint16_t freePortPair();

    phonetest::TempPhoneRoot root;
    FakeDsp dsp;
    static std::vector<std::string> logs;
    static std::vector<MediaEvent_t> events;
    static std::vector<uint32_t> leds;
};

// 127.0.0.1 at port (0: any free port).
sockaddr_in LoopbackAddr(uint16_t port);

// Little-endian field readers over recorded bytes.
uint32_t Le32(const Bytes &b, size_t off);
uint16_t Le16(const Bytes &b, size_t off);

} // namespace mediatest
