/*
 * Gives each network library test the same start and shows it only its own effects. SetUp empties
 * states, registers Record as the state callback and notes how many tool calls exist already, so
 * NewCalls returns what came later. PumpUntilState and Signal run NW_ProcLeaseEvents for the test,
 * and TearDown stops a discovery that is still running.
 */
#include "NwTestKit.h"

#include <signal.h>
#include <unistd.h>

#include "config/NwCnfgStore.h"

namespace nwtest {

std::vector<uint32_t> states;

namespace {

void Record(uint32_t state)
{
    states.push_back(state);
}

}  // namespace

NwCnfg_t BaseCnfg()
{
    NwCnfg_t rec{};
    rec.nwConnectionType = NW_CONN_DHCP;
    strcpy(rec.ipAddr, "127.0.0.5");
    strcpy(rec.subnetMask, "255.0.0.0");
    strcpy(rec.gateway, "127.0.0.1");
    rec.httpServerPort = 80;
    rec.httpSecServerPort = 80;
    return rec;
}

void NwLibTest::SetUp()
{
    states.clear();
    nwSettleMs = 0;
    ASSERT_EQ(NW_Init(Record, "DORVAN_TK420"), 1);
    ASSERT_EQ(NW_SetInterfaceName("esw0"), 1);
    seenCalls = root.toolCalls().size();
}

void NwLibTest::TearDown()
{
    if (nwInfo.started)
        NW_StopDiscovery();
}

void NwLibTest::WriteCnfg(NwCnfg_t rec)
{
    ASSERT_EQ(UpdateLanCnfgToNwLibCnfg(&rec), 1);
}

std::vector<std::string> NwLibTest::NewCalls()
{
    std::vector<std::string> all = root.toolCalls();
    std::vector<std::string> fresh(all.begin() + (long)std::min(seenCalls, all.size()), all.end());
    seenCalls = all.size();
    return fresh;
}

bool NwLibTest::PumpUntilState(size_t count)
{
    // At most 1000 passes with a sleep of 10 ms, so a missing state gives false after about 10
    // seconds instead of hanging the test.
    for (int i = 0; i < 1000 && states.size() < count; i++) {
        NW_ProcLeaseEvents();
        if (states.size() < count)
            usleep(10000);
    }
    return states.size() >= count;
}

void NwLibTest::Signal(int sig)
{
    raise(sig);
    NW_ProcLeaseEvents();
}

}  // namespace nwtest

// The debug log of the core hands its settings to the SIP and media
// libraries, which these tests leave out.
extern "C" void SetSipLibDebugPara(uint8_t) {}
extern "C" void SetMediaLibDebugPara(const char *, uint16_t, uint8_t, uint8_t) {}
