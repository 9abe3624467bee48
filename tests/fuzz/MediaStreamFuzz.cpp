// The media library's rule of which RTP is the far end's, driven by a
// script of steps: packets from six ports of the SDP's address and two of
// another address, with any sender's source and numbers (their own, a copy
// of the stream heard, jumps); passes of the 10 ms task; the answer (before
// it, packets go to the early keep), re-INVITEs naming another of those
// ports or the same one, and holds between them.
//
// The DSP stands in as a device that takes every record. Each packet carries
// its serial behind the RTP header, so the DSP tells which sent packet it
// heard; the socket is read in order, so one heard tells that every packet
// sent before it was read, and a pass that hears nothing read them all.
// Findings:
// - a packet of the other address heard;
// - a packet from a port an earlier SDP named heard;
// - a packet from a port the far end is not sending on heard while the far
//   end was heard on its port within the quiet time, whatever its source and
//   numbers (a copy of the far end's source, re-synchronisation included);
// - the far end silenced while it sends on its port: the next packet of its
//   stream from the port it was last heard at, or (nothing heard since the
//   SDP) any packet from the SDP's port, not heard;
// - a port of the address that no SDP of the call named, sending one source
//   in sequence alone since the SDP, not taken after a probation well past
//   the rule's (asymmetric RTP, also after a re-INVITE to a new port; a
//   port the far end was taken at, or one that sent shortly before such a
//   re-INVITE, may be kept out by the rule as a stranger's).
// The hand-made seeds of corpus/media_stream come from stream_seeds.py.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "common/DspCmd.h"
#include "devio/DevIo.h"
#include "medialib/MediaLib.h"
#include "FuzzRoot.h"

// The replay takes findings itself (see RandomReplay.cpp); the fuzzer aborts.
extern "C" void FuzzReplayFinding(const char *what) __attribute__((weak));

namespace {

constexpr int kSenders = 8;  // the first six on the SDP's address
constexpr int kOnAddress = 6;
constexpr uint8_t kTag = 0xF5;
constexpr uint32_t kShared = 0x5a5a0001;
constexpr size_t kHeader = 12;
constexpr size_t kPacket = kHeader + 4 + 16;
// Bounds of one input: packets, passes, and packets sent between two passes
// (what the socket's receive buffer holds whole: one the kernel dropped
// would be judged the rule's drop).
constexpr size_t kMaxPackets = 2048;
constexpr uint32_t kMaxPasses = 3000;
constexpr int kMaxQueued = 64;
// Another port heard less than this many passes after the far end was
// heard at its own displaces it: the rule's quiet time (FAR_QUIET_PASSES of
// the media library's source, which keeps it to itself) less a pass of
// slack, as it may count from either end; without one, two (the far end
// heard in the same pass or the one before), which any quiet time of a
// 20 ms packet's time or more forbids.
uint32_t Displacing()
{
    static const uint32_t passes = [] {
        const char *src = getenv("PHONE_SOURCE_DIR");
        std::ifstream f(std::string(src ? src : ".") + "/phonecore/medialib/MediaPort.cpp");
        const std::string key = "#define FAR_QUIET_PASSES ";
        for (std::string line; std::getline(f, line);)
            if (line.compare(0, key.size(), key) == 0 && atoi(line.c_str() + key.size()) > 1)
                return (uint32_t)atoi(line.c_str() + key.size()) - 1;
        return 2u;
    }();
    return passes;
}

// A probation well past the rule's: a port of the address sending one source
// in sequence, alone since the SDP, is the far end's after this.
constexpr uint32_t kProbationPackets = 20;
constexpr uint32_t kProbationPasses = 60;
// Ports that sent this many passes before a re-INVITE to a new port may be
// kept out after it: the rule keeps a stranger sending beside the far end
// (for RECENT_PASSES, 50) with its earlier ports.
constexpr uint32_t kStrangerKept = 60;
// A run with a gap this long starts anew: the rule forgets a port on
// probation not heard for RECENT_PASSES (50).
constexpr uint32_t kRunGap = 40;

int DevOpenAny(void *, const char *, int) { return 7; }
ssize_t DevReadNone(void *, int, void *, size_t) { return 0; }
int DevCloseAny(void *, int) { return 0; }

int Bound(const char *ip, uint16_t *port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, ip, &a.sin_addr);
    bind(fd, (sockaddr *)&a, sizeof a);
    socklen_t l = sizeof a;
    getsockname(fd, (sockaddr *)&a, &l);
    *port = ntohs(a.sin_port);
    return fd;
}

uint16_t FreePair()
{
    for (;;) {
        uint16_t p = 0;
        const int s = Bound("127.0.0.1", &p);
        close(s);
        p = (uint16_t)(p & ~1u);
        if (p > 1024 && p < 65000)
            return p;
    }
}

void Finding(const std::string &what)
{
    if (FuzzReplayFinding) {
        FuzzReplayFinding(what.c_str());
        return;
    }
    fprintf(stderr, "stream rule: %s\n", what.c_str());
    abort();
}

bool Hears(uint32_t mode)
{
    return mode == MEDIA_CONN_SEND_RECV || mode == MEDIA_CONN_RECV_ONLY;
}

// What the harness sent, and what it makes of what the DSP heard.
struct Model {
    struct Sent {
        uint8_t from;
        uint32_t ssrc;
        uint16_t seq;
        uint32_t after;  // passes run when it was sent: read at the next one or later
        bool early;      // sent before the answer
        bool heard;
    };
    static constexpr int kUnknown = -2;  // the harness lost track (a hold, the early keep played)
    static constexpr int kNone = -1;     // nothing heard since the SDP

    std::vector<Sent> sent;
    std::deque<uint32_t> pending;  // serials not known to be read yet
    std::vector<uint32_t> epochAt;  // per pass: the SDP and mode it ran under
    uint32_t epoch = 0;
    uint32_t passes = 0;
    uint32_t mode = MEDIA_CONN_SEND_RECV;
    bool connected = false;
    bool connecting = false;
    int sdp = 0;
    unsigned earlierSdp = 0;  // senders whose port an earlier SDP named
    unsigned keptOut = 0;     // senders the rule may keep out after a re-INVITE to a new port
    unsigned takenAt = 0;     // senders the far end was heard from since the SDP
    int cur = kNone;          // sender the far end was last heard from
    uint32_t curSsrc = 0;
    uint16_t curSeq = 0;
    uint32_t curPass = 0;
    uint32_t heardThisPass = 0;
    // Since the SDP, the answer or a mode change: the senders of the address
    // read, and the run of one source in sequence of the last of them.
    unsigned sentSince = 0;
    int runFrom = -1;
    uint32_t runSsrc = 0;
    uint16_t runSeq = 0;
    uint32_t runLen = 0;
    uint32_t runFirst = 0;
    uint32_t runLast = 0;
    uint16_t nextSeq[kSenders] = {};

    void reset()
    {
        *this = Model();
        epochAt.push_back(0);
    }

    std::string name(const Sent &p) const
    {
        char b[160];
        snprintf(b, sizeof b, "sender %d (source 0x%08x, sequence %u) at pass %u (SDP names sender %d, far end %s%d)",
                 p.from, (unsigned)p.ssrc, (unsigned)p.seq, (unsigned)passes, sdp, cur == kUnknown ? "unknown " : "",
                 cur);
        return b;
    }

    // A packet read at some pass in [p.after + 1, passes].
    void judge(const Sent &p, bool heard)
    {
        if (heard && p.from >= kOnAddress)
            Finding("a stranger of another address heard: " + name(p));
        if (p.early || connecting)
            return;
        const uint32_t first = p.after + 1 < epochAt.size() ? p.after + 1 : passes;
        const bool sure = heard || epochAt[first] == epochAt[passes];
        if (!heard && sure && Hears(mode) && cur == kNone && p.from != sdp &&
            !((earlierSdp | keptOut) >> p.from & 1) && sentSince == 1u << p.from &&
            inRun(p) && runLen >= kProbationPackets && passes - runFirst >= kProbationPasses)
            Finding("a port sending alone since the SDP never taken after its probation: " + name(p));
        note(p, sure);
        // A packet heard was read now; one dropped some time since it was
        // sent, judged only if the SDP and mode held all that time.
        if (heard) {
            if (p.from != sdp && (earlierSdp >> p.from & 1))
                Finding("a port an earlier SDP named heard: " + name(p));
            // The far end stays where it was: what it sends on is judged as
            // its own.
            if (cur >= 0 && p.from != cur && passes - curPass < Displacing()) {
                Finding("heard in the far end's place while it sends: " + name(p) + ", the far end heard " +
                        std::to_string(passes - curPass) + " passes before");
                return;
            }
            cur = p.from;
            takenAt |= 1u << p.from;
            curSsrc = p.ssrc;
            curSeq = p.seq;
            curPass = passes;
            return;
        }
        if (!sure || !Hears(mode))
            return;
        if (cur >= 0 && p.from == cur && p.ssrc == curSsrc && p.seq == (uint16_t)(curSeq + 1))
            Finding("the far end silenced on its port: " + name(p));
        if (cur == kNone && p.from == sdp)
            Finding("the SDP's port silenced, nothing heard since the SDP: " + name(p));
    }

    void heard(uint32_t serial)
    {
        heardThisPass++;
        if (sent[serial].heard) {
            Finding("the DSP heard a packet twice: " + name(sent[serial]));
            return;
        }
        sent[serial].heard = true;
        if (connecting)
            return;  // the early keep plays source by source
        // One the rule held and hears late was judged dropped already:
        // judged again as heard now.
        if (pending.empty() || serial < pending.front()) {
            judge(sent[serial], true);
            return;
        }
        while (pending.front() != serial) {
            judge(sent[pending.front()], false);
            pending.pop_front();
        }
        pending.pop_front();
        judge(sent[serial], true);
    }

    // After a pass: one that heard nothing read everything (while the call
    // hears and is answered).
    void passed()
    {
        if (connected && Hears(mode) && heardThisPass == 0) {
            while (!pending.empty()) {
                judge(sent[pending.front()], false);
                pending.pop_front();
            }
        }
        heardThisPass = 0;
    }

    bool inRun(const Sent &p) const
    {
        return p.from == runFrom && p.ssrc == runSsrc && p.seq == (uint16_t)(runSeq + 1) && passes - runLast < kRunGap;
    }

    // A packet of the address read since the epoch began (a run counts only
    // what surely was).
    void note(const Sent &p, bool sure)
    {
        if (p.from >= kOnAddress)
            return;
        sentSince |= 1u << p.from;
        if (!sure) {
            runFrom = -1;
            return;
        }
        if (inRun(p)) {
            runLen++;
        } else {
            runFrom = p.from;
            runSsrc = p.ssrc;
            runLen = 1;
            runFirst = passes;
        }
        runSeq = p.seq;
        runLast = passes;
    }

    void newEpoch()
    {
        epoch++;
        sentSince = 0;
        runFrom = -1;
    }
};

Model model;

ssize_t DevWriteChecked(void *, int, const void *buf, size_t len)
{
    if (len < sizeof(AcNetworkPktCmd_t) || static_cast<const uint8_t *>(buf)[0] != AC_WRITE_NETWORK_PKT_CMD)
        return 0;
    const auto *r = static_cast<const AcNetworkPktCmd_t *>(buf);
    const auto *p = static_cast<const uint8_t *>(r->packet);
    if (r->kind != AC_PKT_KIND_RTP)
        return 0;
    if (r->length < kHeader + 4 || p[kHeader] != kTag) {
        Finding("the DSP heard a packet the harness did not send");
        return 0;
    }
    const uint32_t serial = (uint32_t)p[kHeader + 2] << 8 | p[kHeader + 3];
    if (serial >= model.sent.size() || p[kHeader + 1] != model.sent[serial].from) {
        Finding("the DSP heard a packet the harness did not send");
        return 0;
    }
    model.heard(serial);
    return 0;
}

struct Rig {
    DevBackend_t backend{};
    uint8_t sid = MEDIA_INVALID_SESSION;
    uint16_t local = 0;
    int fd[kSenders] = {};
    uint16_t port[kSenders] = {};
    MediaRtpInfo_t request{};
    bool live = false;

    Rig()
    {
        backend.open = DevOpenAny;
        backend.write = DevWriteChecked;
        backend.read = DevReadNone;
        backend.close = DevCloseAny;
        DevSetBackend(&backend);
        FuzzOwnRoot();
        Media_Init(nullptr);
        Media_SetIntefaceIp("127.0.0.1");
        Media_SetSpeechPath(MEDIA_SPEECH_HANDSET);
        for (int i = 0; i < kSenders; i++)
            fd[i] = Bound(i < kOnAddress ? "127.0.0.1" : "127.0.0.2", &port[i]);
        local = FreePair();
        MediaRtpInfo_t &r = request;
        r.coder = MEDIA_CODER_ALAW;
        r.localRtpPort = local;
        r.localRtcpPort = (uint16_t)(local + 1);
        strcpy(r.localRtpIp, "127.0.0.1");
        strcpy(r.localRtcpIp, "127.0.0.1");
        strcpy(r.remoteRtpIp, "127.0.0.1");
        strcpy(r.remoteRtcpIp, "127.0.0.1");
    }

    // A new call, not answered yet: what the last one knew of its far end is
    // gone, its port open (in the SDP sent).
    void newCall()
    {
        if (live) {
            Media_DisconnectRtp(sid);
            Media_FreeChannel(sid);
            Media_FreeSession(sid);
        }
        live = true;
        model.reset();
        Media_AllocateSession(&sid);
        Media_AllocateChannel(sid);
        aim(0, MEDIA_CONN_SEND_RECV);
        Media_OpenLocalPort(local, (uint16_t)(local + 1));
    }

    void aim(int sender, uint32_t mode)
    {
        request.remoteRtpPort = port[sender];
        request.remoteRtcpPort = (uint16_t)(port[sender] + 1);
        request.connMode = mode;
    }

    // The far end named before the answer (the phone's own call).
    void nameFarEnd()
    {
        if (!model.connected)
            Media_SetPortFarEnd(local, (uint16_t)(local + 1), "127.0.0.1", request.remoteRtpPort);
    }

    void answer()
    {
        if (model.connected)
            return;
        model.connecting = true;
        const uint32_t before = model.heardThisPass;
        Media_ConnectRtp(sid, &request);
        model.connecting = false;
        model.connected = true;
        unsigned early = 0;
        for (uint32_t serial : model.pending)
            if (model.sent[serial].from < kOnAddress)
                early |= 1u << model.sent[serial].from;
        model.pending.clear();
        // (the rule knows the far end's stream from its early packets, also
        // those the keep let go unheard)
        model.cur = model.heardThisPass != before || (early >> model.sdp & 1) ? Model::kUnknown : Model::kNone;
        model.heardThisPass = before;
        model.newEpoch();
        // (a port heard early may be remembered beside one on probation)
        model.sentSince = early;
    }

    void reinvite(int sender, uint32_t mode)
    {
        answer();
        if (sender != model.sdp) {
            model.keptOut |= model.takenAt;
            for (const Model::Sent &p : model.sent)
                if (p.from < kOnAddress && p.after + kStrangerKept >= model.passes)
                    model.keptOut |= 1u << p.from;
            model.takenAt = 0;
            model.earlierSdp |= 1u << model.sdp;
            model.earlierSdp &= ~(1u << sender);
            model.sdp = sender;
            model.cur = Model::kNone;
        }
        if (!Hears(mode))
            model.cur = Model::kUnknown;
        model.mode = mode;
        model.newEpoch();
        aim(sender, mode);
        Media_UpdateRtp(sid, &request);
    }

    void pass()
    {
        model.passes++;
        model.epochAt.push_back(model.epoch);
        Media_Proc10msTask();
        model.passed();
    }

    // A packet from a sender: its source (its own, a copy of the stream
    // heard last, one shared, another sender's) and sequence number (its
    // own next, following the stream heard, a jump ahead, one back).
    void send(int from, uint8_t how, uint8_t amount)
    {
        Model &m = model;
        uint32_t ssrc = 0x10203000u + (uint32_t)from;
        switch (how & 3) {
        case 1:
            ssrc = m.cur >= 0 ? m.curSsrc : ssrc;
            break;
        case 2:
            ssrc = kShared;
            break;
        case 3:
            ssrc = 0x10203000u + (uint32_t)((amount >> 5) % kSenders);
            break;
        }
        uint16_t &next = m.nextSeq[from];
        uint16_t seq = next;
        switch ((how >> 4) & 3) {
        case 1:
            seq = (uint16_t)(m.curSeq + 1 + amount % 4);
            break;
        case 2:
            seq = (uint16_t)(next + 3001 + amount * 40);
            break;
        case 3:
            seq = (uint16_t)(next - 1 - amount % 8);
            break;
        }
        next = (uint16_t)(seq + 1);
        const uint32_t serial = (uint32_t)m.sent.size();
        const uint32_t ts = (uint32_t)seq * 160;
        uint8_t p[kPacket] = { 0x80, 8, (uint8_t)(seq >> 8), (uint8_t)seq, (uint8_t)(ts >> 24), (uint8_t)(ts >> 16),
                               (uint8_t)(ts >> 8), (uint8_t)ts, (uint8_t)(ssrc >> 24), (uint8_t)(ssrc >> 16),
                               (uint8_t)(ssrc >> 8), (uint8_t)ssrc, kTag, (uint8_t)from, (uint8_t)(serial >> 8),
                               (uint8_t)serial };
        m.sent.push_back({ (uint8_t)from, ssrc, seq, m.passes, !m.connected, false });
        m.pending.push_back(serial);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(local);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sendto(fd[from], p, sizeof p, 0, (sockaddr *)&a, sizeof a);
    }
};

Rig &TheRig()
{
    static Rig *rig = new Rig;
    return *rig;
}

}  // namespace

// Steps, each a byte: its low four bits the step, its high four a count.
// 0-5 a packet from the sender the high bits name, modulo 8 (2 bytes: its
// source and sequence choice, an amount); 6 a pass; 7 a re-INVITE (1 byte:
// the sender whose port it names, modulo 6, and the mode);
// 8 the answer; 9 the far end named before the answer; 10-15 passes, (high
// bits + 1) * (step - 9) of them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    Rig &r = TheRig();
    r.newCall();
    static const uint32_t modes[] = { MEDIA_CONN_SEND_RECV, MEDIA_CONN_SEND_ONLY, MEDIA_CONN_RECV_ONLY,
                                      MEDIA_CONN_INACTIVE };
    int queued = 0;
    for (size_t at = 0; at < size && model.passes < kMaxPasses;) {
        const uint8_t step = data[at] & 0x0F, count = data[at] >> 4;
        at++;
        if (step < 6) {
            if (size - at < 2 || model.sent.size() >= kMaxPackets)
                break;
            if (++queued > kMaxQueued) {
                r.pass();
                queued = 1;
            }
            r.send(count % kSenders, data[at], data[at + 1]);
            at += 2;
        } else if (step == 6) {
            r.pass();
            queued = 0;
        } else if (step == 7) {
            if (size - at < 1)
                break;
            r.reinvite(data[at] % 8 % kOnAddress, modes[(data[at] >> 3) % 4]);
            at++;
        } else if (step == 8) {
            r.answer();
        } else if (step == 9) {
            r.nameFarEnd();
        } else {
            for (int k = 0; k < (count + 1) * (step - 9); k++)
                r.pass();
            queued = 0;
        }
    }
    // What is still in the socket is judged too.
    r.answer();
    for (int k = 0; k < 8 && !model.pending.empty(); k++)
        r.pass();
    return 0;
}

// The replay runs this corpus before its random inputs.
extern "C" const char *FuzzReplayCorpus()
{
    return "tests/fuzz/corpus/media_stream";
}
