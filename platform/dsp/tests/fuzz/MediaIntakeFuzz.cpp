// Random RTP, RTCP and RFC 2833 packets into the simulated DSP's packet
// intake, on two channels with RTP running (RFC 2833 and in-band digits),
// with frames run between them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "simdsp/Commands.h"
#include "simdsp/Media.h"

namespace {

// Every field gets an all-ones mask, which marks all 64 bits of the value as set.
simdsp::Command Make(const char *name, int channel, std::vector<std::pair<std::string, uint64_t>> fields)
{
    simdsp::Command c;
    c.name = name;
    c.channel = channel;
    for (auto &f : fields)
        c.fields[f.first] = { f.second, ~0ULL };
    return c;
}

struct Rig {
    simdsp::Media media;
    uint64_t now = 0;
    Rig()
    {
        for (int ch = 0; ch < 2; ch++) {
            media.command(Make("OpenChannelConfiguration", ch, { { "param06", ch == 0 ? 1u : 2u } }));
            media.command(Make("CodecConfiguration", ch, { { "param19", 1 }, { "param14", 1 } }));
            media.command(Make("ActivateRegularRtpChannelConfiguration", ch,
                               { { "param07", 8 }, { "param08", 8 }, { "param15", 3 }, { "param16", 3 },
                                 { "param12", 0x1234u + ch }, { "param32[0]", 101 }, { "param32[1]", 101 } }));
        }
    }
};

// Built on the first input and kept for the life of the process, so channel state and the clock
// carry over and a result can depend on earlier inputs.
Rig &TheRig()
{
    static Rig *rig = new Rig;
    return *rig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A size of 1 passes: the selector byte alone sends an empty packet.
    if (size < 1 || size > 3000)
        return 0;
    Rig &r = TheRig();
    uint8_t sel = data[0];
    std::vector<uint8_t> pkt(data + 1, data + size);
    if ((sel & 4) && pkt.size() >= 2) {
        // Forces RTP version 2 and keeps the low six bits, so 0xFF becomes 0xBF. The next line
        // keeps the marker bit and picks payload type 101 or 8, the values the channels were
        // configured with.
        pkt[0] = (uint8_t)((pkt[0] & 0x3F) | 0x80);
        pkt[1] = (uint8_t)((pkt[1] & 0x80) | ((sel & 8) ? 101 : 8));
    }
    r.media.network(sel & 1, (sel & 2) ? 2 : 1, pkt);
    if (sel & 16) {
        // The top two selector bits choose a step of 10 to 40 ms: 0xD0 gives 1 + 3, so 40000 us.
        r.now += 10000 * (1 + (sel >> 6));
        r.media.run(r.now);
        r.media.takeOutput();
    }
    return 0;
}
