/* Packet capture: the GUI's capture control and the libpcap wrapper under
 * it. Capture runs in small steps from the main loop on non-blocking
 * handles, at most 5 packets per device and pass. */
#include "core/Pcap.h"

#include <arpa/inet.h>
#include <pcap/pcap.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "core/DebugLog.h"
#include "core/IpMonitor.h"
#include "core/SysTimer.h"
#include "core/UiBridge.h"
#include "PhoneFsmInt.h"
#include "phonesys/Path.h"

// Lets ProcPcapRunmodeTask do its work; set by StartPcap and cleared by StopPcap or the watch
// timer.
uint8_t pcapRunFlag;
uint32_t pcapTimerId = TIMER_INDEX_NONE;

namespace {

// NAME_LEN is 31: 19 for the prefix, up to 11 for a printed int and 1 for the terminator.
enum { PREFIX_MAX = 19, NAME_LEN = PREFIX_MAX + 12, /* prefix and index */ PATH_MAX_LEN = 100, STATUS_LEN = 100, SNAP_LEN = 0x40000,
       READ_TIMEOUT_MS = 1000, WATCH_TICKS = 5 };

struct Mpcap {
    // Goes from idle to running in mpcap_start, to stop requested in mpcap_stop, and back to idle
    // in CloseCapture.
    int state = MPCAP_IDLE;
    int devCount = 1;
    char prefix[PREFIX_MAX + 1] = "eth";
    char devName[MPCAP_MAX_DEVICES][NAME_LEN] = {};
    pcap_t *dev[MPCAP_MAX_DEVICES] = {};
    bpf_u_int32 net[MPCAP_MAX_DEVICES] = {};
    bpf_u_int32 mask[MPCAP_MAX_DEVICES] = {};
    char filter[256] = {};
    struct bpf_program code[MPCAP_MAX_DEVICES] = {};
    // Tells whether code[i] holds a compiled filter, so that each one is freed exactly once.
    bool codeSet[MPCAP_MAX_DEVICES] = {};
    pcap_dumper_t *dumper = nullptr;
    char dumpPath[PATH_MAX_LEN + 1] = {};
    bool initialised = false;
    int promiscuous = 1;
    uint32_t maxBytes = PCAP_MAX_BYTES;
    uint32_t packets = 0;
    uint32_t bytes = 0;
    char err[PCAP_ERRBUF_SIZE] = {};
    char status[STATUS_LEN] = {};
};

Mpcap mp;

/* The status line (cut to its 100 bytes), printed. */
template <class... A> void SetStatus(const char *fmt, A... a)
{
    char line[512];
    snprintf(line, sizeof line, fmt, a...);
    snprintf(mp.status, sizeof mp.status, "%.*s", (int)sizeof mp.status - 1, line);
    print_nlstr(mp.status);
}

/* The host interface captured for a device of the phone: on a PC the
 * phone's interfaces are loopback (or what the setting names). */
std::string HostDevice(const char *name)
{
    if (!SysRoot()[0])
        return name;
    const char *host = getenv(PCAP_HOST_IF_ENV);
    // An empty setting counts as none.
    return host && host[0] ? host : "lo";
}

// Releases whatever is open and clears each pointer, so it can be called in any state. It must not
// run inside a pcap callback, where the handle is still in use. The counters and the status line
// survive it.
void CloseCapture()
{
    if (mp.dumper) {
        pcap_dump_close(mp.dumper);
        mp.dumper = nullptr;
    }
    for (int i = 0; i < MPCAP_MAX_DEVICES; i++) {
        if (mp.codeSet[i]) {
            pcap_freecode(&mp.code[i]);
            mp.codeSet[i] = false;
        }
        if (mp.dev[i]) {
            pcap_close(mp.dev[i]);
            mp.dev[i] = nullptr;
        }
    }
    mp.state = MPCAP_IDLE;
}

void DumpPacket(u_char *, const struct pcap_pkthdr *hdr, const u_char *bytes)
{
    if (!mp.dumper)
        return;
    pcap_dump(reinterpret_cast<u_char *>(mp.dumper), hdr, bytes);
    mp.packets++;
    // Counts the length on the wire, without the headers of the dump file. The limit is tested
    // after the packet is written: with a limit of 1000 and two packets of 600 bytes, both are
    // recorded and the count ends at 1200.
    mp.bytes += hdr->len;
    if (mp.bytes >= mp.maxBytes)
        mpcap_stop();
}

/* Opens one device; 1 when it captures. */
int OpenDevice(int i)
{
    std::string host = HostDevice(mp.devName[i]);
    /* pcap_open_live's settings, plus immediate delivery: a packet reaches
     * the run task on the pass it arrives, not when a buffer block fills. */
    pcap_t *h = pcap_create(host.c_str(), mp.err);
    // Only negative results of pcap_activate are failures, as positive ones are warnings and the
    // handle still captures.
    if (h && (pcap_set_snaplen(h, SNAP_LEN) != 0 || pcap_set_promisc(h, mp.promiscuous == 1) != 0 ||
              pcap_set_timeout(h, READ_TIMEOUT_MS) != 0 || pcap_set_immediate_mode(h, 1) != 0 ||
              pcap_activate(h) < 0)) {
        // Copied before pcap_close, because the text from pcap_geterr belongs to the handle.
        snprintf(mp.err, sizeof mp.err, "%s", pcap_geterr(h));
        pcap_close(h);
        h = nullptr;
    }
    if (!h) {
        SetStatus("**Err** : mpcap_start : Couldn't open device : %s : %s", mp.devName[i], mp.err);
        return 0;
    }
    if (pcap_datalink(h) != DLT_EN10MB)
        SetStatus("**Warn** : mpcap_start : device is not Ethernet : %s", mp.devName[i]);
    // From here on, each failure undoes what was set up before it, so a failed device leaves
    // neither a handle nor a filter in mp.
    if (pcap_compile(h, &mp.code[i], mp.filter, 0, mp.mask[i]) < 0) {
        SetStatus("**Err** : mpcap_start : Could not parse filter : %s ", pcap_geterr(h));
        pcap_close(h);
        return 0;
    }
    mp.codeSet[i] = true;
    if (pcap_setfilter(h, &mp.code[i]) < 0) {
        SetStatus("**Err** : mpcap_start : Could not install filter : %s", pcap_geterr(h));
        pcap_freecode(&mp.code[i]);
        mp.codeSet[i] = false;
        pcap_close(h);
        return 0;
    }
    // Makes pcap_dispatch return 0 at once when no packet is waiting; otherwise the main loop
    // could be held up for the read timeout.
    pcap_setnonblock(h, 1, mp.err);
    mp.dev[i] = h;
    SetStatus("PCAP started on %s", mp.devName[i]);
    return 1;
}

void SendCaptureStopped()
{
    uint8_t v[4];
    UiMsgPutU32(v, 1);
    SendLocalItemToUI(MSG_TYPE_SIGNAL, IE_SIGNAL_PCAP, UI_IE_NO_SUB, v, sizeof v);
}

// Notices a capture that ended by itself, through the byte limit, a read error or a failed start,
// and then tells the UI and brings the IP monitor back. StopPcap cancels this timer, so a stop by
// request does not get here.
int PcapWatchCallBack(uint32_t)
{
    if (mpcap_is_running() == 1)
        return 1;
    StopHeldTimer(&pcapTimerId);
    pcapRunFlag = 0;
    SendCaptureStopped();
    StopIpMonitor();
    StartIpMonitor();
    return 1;
}

}  // namespace

void print_nlstr(const char *text)
{
    // The newline goes in front, so that print_str calls can continue the same line.
    app_log_msg("\n");
    app_log_msg(text);
}

void print_str(const char *text)
{
    app_log_msg(text);
}

void print_dec8(uint8_t value)
{
    // Three digits at most, as in 255, and the terminator.
    char text[4];
    snprintf(text, sizeof text, "%u", value);
    app_log_msg(text);
}

void mpcap_set_device_name_prefix(const char *prefix)
{
    if (!prefix)
        return;
    if (strlen(prefix) > PREFIX_MAX)
        print_nlstr("mpcap: Device name prefix length exceeds max length");
    // A longer prefix is cut to 19 characters and still used.
    snprintf(mp.prefix, sizeof mp.prefix, "%s", prefix);
    print_nlstr("mpcap: Using device name prefix = ");
    print_str(mp.prefix);
}

// Ends any current capture and prepares names, netmasks and the dump path for the next one. It
// returns 0 even when the path is refused; that shows up in mpcap_start, which checks initialised.
int mpcap_init(const char *dumpFile)
{
    CloseCapture();
    const bool pathFits = dumpFile && strlen(dumpFile) <= PATH_MAX_LEN;
    snprintf(mp.dumpPath, sizeof mp.dumpPath, "%s", pathFits ? dumpFile : "");
    if (!pathFits)
        print_nlstr("mpcap_init : **Err** dump file path missing or too long");
    mp.maxBytes = PCAP_MAX_BYTES;
    mp.packets = mp.bytes = 0;
    mp.filter[0] = 0;
    for (int i = 0; i < mp.devCount; i++) {
        snprintf(mp.devName[i], NAME_LEN, "%s%d", mp.prefix, i);
        std::string host = HostDevice(mp.devName[i]);
        if (pcap_lookupnet(host.c_str(), &mp.net[i], &mp.mask[i], mp.err) < 0) {
            print_nlstr("mpcap_init : **Warn** Couldn't get netmask for device : ");
            print_str(mp.devName[i]);
            print_str(" : ");
            print_str(mp.err);
            // A missing netmask is no obstacle to capturing, so the device stays in use with
            // zeros.
            mp.net[i] = mp.mask[i] = 0;
        }
        print_nlstr("mpcap_init : device : ");
        print_str(mp.devName[i]);
        struct in_addr net = { mp.net[i] }, mask = { mp.mask[i] };
        char netText[INET_ADDRSTRLEN], maskText[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &net, netText, sizeof netText);
        inet_ntop(AF_INET, &mask, maskText, sizeof maskText);
        SetStatus("mpcap_init : done : net = %s, mask = %s", netText, maskText);
    }
    mp.initialised = mp.dumpPath[0] != 0;
    return 0;
}

// Returns 0 when capturing and -1 otherwise. A null filter becomes an empty one, which accepts all
// packets, and text beyond 255 characters is cut.
int mpcap_start(const char *filter, int promiscuous, uint32_t maxBytes)
{
    if (mp.state != MPCAP_IDLE) {
        SetStatus("**Err** : mpcap_start : capture already running");
        return -1;
    }
    if (!mp.initialised) {
        SetStatus("**Err** : mpcap_start : no device and no dump file set");
        return -1;
    }
    mp.promiscuous = promiscuous;
    snprintf(mp.filter, sizeof mp.filter, "%s", filter ? filter : "");
    mp.maxBytes = maxBytes;
    int first = -1;
    // One device that opens is enough. The first of them also supplies the link type for the dump
    // file, which the others share.
    for (int i = 0; i < mp.devCount; i++)
        if (OpenDevice(i) && first < 0)
            first = i;
    if (first < 0)
        return -1;
    mp.dumper = pcap_dump_open(mp.dev[first], SysPath(mp.dumpPath).c_str());
    if (!mp.dumper) {
        /* Nothing is recorded without a file to record into. */
        SetStatus("**Err** : mpcap_start : Couldn't open dump file : %s : %s", mp.dumpPath, pcap_geterr(mp.dev[first]));
        CloseCapture();
        return -1;
    }
    mp.state = MPCAP_RUNNING;
    mp.packets = mp.bytes = 0;
    SetStatus("mpcap : running");
    return 0;
}

// Only asks for the stop, since DumpPacket calls it from within pcap_dispatch. The handles are
// closed afterwards by mpcap_task_runmode or StopPcap.
void mpcap_stop(void)
{
    if (mp.state != MPCAP_RUNNING)
        return;
    for (int i = 0; i < MPCAP_MAX_DEVICES; i++)
        if (mp.dev[i])
            pcap_breakloop(mp.dev[i]);
    mp.state = MPCAP_STOP_REQUESTED;
}

void mpcap_task_runmode(void)
{
    if (mp.state == MPCAP_IDLE)
        return;
    for (int i = 0; i < MPCAP_MAX_DEVICES; i++) {
        if (!mp.dev[i])
            continue;
        for (int n = 0; n < MPCAP_PACKETS_PER_PASS; n++) {
            // One packet per call, so the number handled in a pass is bounded however busy the
            // network is.
            int r = pcap_dispatch(mp.dev[i], 1, DumpPacket, nullptr);
            if (r == 0)
                break;
            if (r < 0) {
                // A negative result covers both errors and the break set by mpcap_stop. It ends
                // the capture for all devices, but they are closed only after the loop.
                mp.state = MPCAP_IDLE;
                SetStatus("mpcap : off for %d", i);
                break;
            }
        }
    }
    /* A stop requested by the byte limit closes within this pass. */
    if (mp.state != MPCAP_RUNNING)
        CloseCapture();
}

int mpcap_is_running(void)
{
    return mp.state == MPCAP_RUNNING;
}

uint32_t mpcap_packet_count(void)
{
    return mp.packets;
}

uint32_t mpcap_byte_count(void)
{
    return mp.bytes;
}

int InitPcap(const char *path, const char *prefix)
{
    // The prefix comes first because mpcap_init builds the device names from it.
    if (prefix)
        mpcap_set_device_name_prefix(prefix);
    return mpcap_init(path);
}

int IsPcapRunning(void)
{
    return mpcap_is_running();
}

void StartPcap(void)
{
    if (mpcap_is_running()) {
        DebugPrint(DBG_SYS_INFO, "PcapInfo: Pcap already running, start ignored\n");
        return;
    }
    // The watcher is kept off while a capture runs and is started again when it ends.
    StopIpMonitor();
    // The result is not checked here: after a failed start the watch timer finds nothing running
    // and cleans up.
    mpcap_start("", 1, PCAP_MAX_BYTES);
    DebugPrint(DBG_SYS_INFO, "PcapInfo: Pcap Started\n");
    // Drops a timer left from an earlier capture before its index is overwritten.
    StopHeldTimer(&pcapTimerId);
    TimerConf_t conf = { WATCH_TICKS, 0, TIMER_PERIODIC, PcapWatchCallBack };
    if (!StartTimer(conf, &pcapTimerId)) {
        pcapTimerId = TIMER_INDEX_NONE;
        DebugPrint(DBG_SYS_ERR, "PcapErr: Failed to start hPcapTimer for PCAP\n");
    }
    pcapRunFlag = 1;
}

void StopPcap(void)
{
    if (mpcap_is_running()) {
        mpcap_stop();
        // Outside the packet callback, so the capture can be closed at once instead of waiting for
        // the next pass.
        CloseCapture();
        DebugPrint(DBG_SYS_INFO, "PcapInfo: Pcap Stopped\n");
        StopIpMonitor();
        StartIpMonitor();
    } else {
        DebugPrint(DBG_SYS_INFO, "PcapInfo: Pcap Stopped. Max Bytes.\n");
    }
    StopHeldTimer(&pcapTimerId);
    pcapRunFlag = 0;
}

void ProcPcapRunmodeTask(void)
{
    if (pcapRunFlag)
        mpcap_task_runmode();
}
