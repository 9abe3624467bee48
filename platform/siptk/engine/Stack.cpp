// Stack, event queue, clock, handle registry, managers and pools.
#include <sys/select.h>
#include <sys/time.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unordered_map>

#include "Internal.h"
#include "phonesys/SysLog.h"
#include "siptk/Engine.h"

namespace stk {

namespace {
// Handles are checked by address alone, so this map decides whether a pointer from the application
// may be used at all. An address holds one kind at a time: two objects that share an address, such
// as a struct and its first member, cannot both be registered.
std::unordered_map<const void *, Kind> &Registry() {
    static std::unordered_map<const void *, Kind> r;
    return r;
}
// While set, NowMs returns gStepMs and real time no longer moves the timers.
bool gStepped = false;
uint64_t gStepMs = 0;
}  // namespace

// Registering an address again replaces its kind. An object has to be taken out before its memory
// is released, because the allocator may hand the same address to something else.
void Register(void *p, Kind k) { Registry()[p] = k; }
void Unregister(void *p) { Registry().erase(p); }
// Compares the address without reading through it, so a pointer to a deleted object may be asked
// about. The kind has to match as well: a live pool passed as a runtime is refused.
bool IsLive(const void *p, Kind k) {
    auto it = Registry().find(p);
    return it != Registry().end() && it->second == k;
}

std::vector<void *> LiveOf(Kind k) {
    // The result is a copy, so a caller may register or destroy objects while walking it. The
    // order is whatever the hash map gives, not order of creation.
    std::vector<void *> out;
    for (auto &e : Registry())
        if (e.second == k) out.push_back(const_cast<void *>(e.first));
    return out;
}

int CopyOut(const std::string &text, char *buf, size_t size, size_t *needed) {
    if (!buf) return STK_ERR_NULL_PTR;
    // The size is reported before the space is checked, so a caller can learn it from a failed
    // call. For "INVITE" with a 4 byte buffer, needed becomes 7, the buffer becomes an empty
    // string and the result is STK_ERR_BUFFER_TOO_SMALL. A null buffer returns earlier and leaves
    // needed untouched.
    if (needed) *needed = text.size() + 1;
    if (size < text.size() + 1) {
        if (size > 0) buf[0] = 0;
        return STK_ERR_BUFFER_TOO_SMALL;
    }
    memcpy(buf, text.c_str(), text.size() + 1);
    return STK_OK;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast.
    for (auto &c : s) c = (char)tolower((unsigned char)c);
    return s;
}
bool IEquals(const std::string &a, const std::string &b) { return Lower(a) == Lower(b); }

// Anything not listed, STK_TRANSPORT_UNDEFINED included, reads as UDP, so the result can go
// straight into a header.
const char *TransportName(StkTransport_e t) {
    switch (t) {
    case STK_TRANSPORT_TCP: return "TCP";
    case STK_TRANSPORT_TLS: return "TLS";
    case STK_TRANSPORT_SCTP: return "SCTP";
    default: return "UDP";
    }
}

// An unknown name gives STK_TRANSPORT_UNDEFINED rather than UDP, which leaves the choice of a
// default to the caller. Case does not matter.
StkTransport_e TransportFromName(const std::string &name) {
    std::string n = Lower(name);
    if (n == "udp") return STK_TRANSPORT_UDP;
    if (n == "tcp") return STK_TRANSPORT_TCP;
    if (n == "tls") return STK_TRANSPORT_TLS;
    if (n == "sctp") return STK_TRANSPORT_SCTP;
    return STK_TRANSPORT_UNDEFINED;
}

uint64_t NowMs() {
    if (gStepped) return gStepMs;
    struct timespec ts;
    // The monotonic clock keeps timers steady when the wall clock is set. Its values are good for
    // differences and deadlines, not as dates.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000 + (uint64_t)ts.tv_nsec / 1000000;
}

Mgr *LiveMgr(const void *h, Mgr Stack::*member) {
    // The managers of a stack share Kind::Mgr, so being live is not enough: the handle must also
    // be the address of the very member asked for. An authentication manager passed where the
    // transport manager belongs gives null.
    Mgr *m = Live<Mgr>(h, Kind::Mgr);
    return m && m == &(m->stack->*member) ? m : nullptr;
}

// Queued work runs in order when DrainEvents reaches it, not inside the code that raised it.
// Objects captured by fn may be gone by then, so fn has to check them with IsLive first.
void Post(Stack *s, std::function<void()> fn) { s->events.push_back(std::move(fn)); }

bool DrainEvents(Stack *s) {
    // A handler may destroy the stack: look before every event.
    while (IsLive(s, Kind::Stack) && !s->events.empty()) {
        // The event leaves the queue before it runs. Its handler may post more events, poll again
        // or destroy the stack, and none of these may find the running event still in front.
        auto fn = std::move(s->events.front());
        s->events.pop_front();
        fn();
    }
    // False tells the caller that the stack was destroyed by a handler and that s must not be
    // touched again.
    return IsLive(s, Kind::Stack);
}

void CountUse(Stack *s, StkResourceKind_e k, int delta) {
    StkResourceCount_t &r = s->res[k];
    // A release at zero is ignored, so the count does not wrap. maxUsed keeps the peak: going from
    // 3 to 4 and back to 3 leaves it at 4.
    if (delta < 0 && r.inUse == 0) return;
    r.inUse += delta;
    r.maxUsed = std::max(r.maxUsed, r.inUse);
}

}  // namespace stk

using namespace stk;

// The transaction machines read the time through this call: the engine's
// clock stands in for it so tests can step it.
extern "C" int osip_gettimeofday(struct timeval *tp, void *) {
    // 12345 ms becomes 12 s and 345000 us. Transc.cpp writes absolute NowMs times into the
    // machines' timers, so both sides have to read this same clock or the timers would fire at the
    // wrong moment.
    uint64_t ms = NowMs();
    tp->tv_sec = (time_t)(ms / 1000);
    tp->tv_usec = (suseconds_t)((ms % 1000) * 1000);
    return 0;
}

extern "C" void stk_engine_clock_stepped(int on) {
    if (on && !gStepped) {
        // Stepping starts from the current time, so timers already armed keep their distance.
        // Switching on twice does not reload the reading. It is kept off zero because TimerMs
        // takes a zero time as a timer that is not armed.
        gStepMs = NowMs();
        if (gStepMs == 0) gStepMs = 1;
    }
    gStepped = on != 0;
}

// Moves the stored reading only. It shows in NowMs while stepping is on, and due timers fire at
// the next poll. Switching stepping on overwrites it, so advance comes after that.
extern "C" void stk_engine_clock_advance(uint32_t ms) { gStepMs += ms; }
extern "C" uint64_t stk_engine_clock_ms(void) { return NowMs(); }

/* Runtime layer: nothing of its own beyond a handle. */
struct StkRuntimeObj {
    StkRuntimeCfg_t cfg;
};

int stk_runtime_init(void) { return STK_OK; }
int stk_runtime_construct(const StkRuntimeCfg_t *cfg, size_t cfgSize, StkRuntime *out) {
    if (!cfg || !out) return STK_ERR_NULL_PTR;
    // The size the caller was built with must match ours. This catches a different layout of the
    // struct before any field is read.
    if (cfgSize != sizeof(StkRuntimeCfg_t)) return STK_ERR_BAD_PARAM;
    auto *rt = new StkRuntimeObj{*cfg};
    Register(rt, Kind::Runtime);
    *out = rt;
    return STK_OK;
}
int stk_runtime_prepare_destruct(StkRuntime rt) {
    // Checks the handle and no more: there is nothing to wind down before the destruct call.
    return Live<StkRuntimeObj>(rt, Kind::Runtime) ? STK_OK : STK_ERR_NOT_FOUND;
}
int stk_runtime_destruct(StkRuntime rt) {
    auto *r = Live<StkRuntimeObj>(rt, Kind::Runtime);
    if (!r) return STK_ERR_NOT_FOUND;
    Unregister(r);
    delete r;
    return STK_OK;
}
int stk_runtime_thread_clean(void) { return STK_OK; }
int stk_runtime_end(void) { return STK_OK; }

int stk_stack_cfg_defaults(StkStackCfg_t *cfg, size_t cfgSize) {
    if (!cfg) return STK_ERR_NULL_PTR;
    if (cfgSize != sizeof(StkStackCfg_t)) return STK_ERR_BAD_PARAM;
    // Clearing first means that fields not set below are zero, among them the DNS server and
    // domain counts, which stk_stack_construct accepts as none.
    memset(cfg, 0, sizeof(*cfg));
    cfg->eventPayloadSize = 23552;
    strcpy(cfg->udpAddr, "0.0.0.0");
    cfg->udpPort = 5060;
    cfg->tcpPort = 5060;
    cfg->tcpEnabled = 0;
    // SIP's usual T1, T2 and T4. An unanswered request over UDP is repeated after 500, 1000, 2000
    // and 4000 ms, then every 4000 ms.
    cfg->t1Ms = 500;
    cfg->t2Ms = 4000;
    cfg->t4Ms = 5000;
    cfg->provisionalTimerMs = 180000;
    // This is 64 x T1 for the default T1 of 500 ms. It does not follow a later change of t1Ms;
    // setting it to 0 makes GeneralTimeoutMs derive it from T1.
    cfg->generalRequestTimeoutMs = 32000;
    cfg->inviteLingerMs = 32000;
    cfg->generalLingerMs = 32000;
    cfg->cancelInviteNoResponseMs = 32000;
    cfg->cancelGeneralNoResponseMs = 32000;
    cfg->tlsPort = 5061;
    cfg->maxCallLegs = 40;
    cfg->maxTransactions = 100;
    cfg->maxRegClients = 20;
    cfg->maxConnections = 32;
    cfg->maxMessageSize = 65535;
    return STK_OK;
}

const char *stk_stack_version(void) { return "siptk 1.0"; }

// The parser's own traces: faults of the library itself go to the system
// log; its complaints about malformed input (ours to drop) stay quiet.
static void OsipTrace(const char *file, int line, osip_trace_level_t, const char *fmt, va_list ap) {
    char text[512];
    // Longer traces are cut to 511 characters and still end in a zero.
    vsnprintf(text, sizeof(text), fmt, ap);
    SysLog("siptk: libosip2 %s:%d: %s", file, line, text);
}

static void QuietOsip() {
    static bool done = false;
    if (done) return;
    done = true;
    // The trace settings belong to the whole process, hence the once-only guard around them. The
    // function is installed first because doing so switches levels on; the loop then switches off
    // OSIP_ERROR and the levels numbered above it.
    osip_trace_initialize_func(OSIP_ERROR, OsipTrace);
    for (int l = OSIP_ERROR; l < END_TRACE_LEVEL; l++) osip_trace_disable_level((osip_trace_level_t)l);
}

static Stack *LiveStack(StkStack h) { return Live<Stack>(h, Kind::Stack); }

// The manager handles the stack hands out.
static std::array<Mgr *, 7> Managers(Stack *s) {
    // Construct and destruct both walk this list. A manager added to Stack has to be added here
    // too, or its handle is not registered and LiveMgr refuses it.
    return {&s->regcMgr, &s->msgMgr, &s->legMgr, &s->authMgr, &s->transcMgr, &s->transportMgr, &s->trxMgr};
}

int stk_stack_construct(const StkStackCfg_t *cfg, size_t cfgSize, StkStack *out) {
    if (!cfg || !out) return STK_ERR_NULL_PTR;
    if (cfgSize != sizeof(StkStackCfg_t)) return STK_ERR_BAD_PARAM;
    // T1 of zero would leave the doubling retransmission interval at zero, and T2 below T1 would
    // cap it under its own first value. Without a single transaction no request could be sent or
    // taken.
    if (cfg->t1Ms == 0 || cfg->t2Ms < cfg->t1Ms || cfg->maxTransactions == 0 ||
        cfg->dnsServerCount > STK_MAX_DNS_SERVERS || cfg->dnsDomainCount > STK_MAX_DNS_DOMAINS)
        return STK_ERR_BAD_PARAM;
    QuietOsip();
    auto *s = new Stack;
    s->cfg = *cfg;
    // Zero stands for the default size. The stack's copy is changed, not the caller's struct.
    if (s->cfg.maxMessageSize == 0) s->cfg.maxMessageSize = 65535;
    s->res[STK_RES_CALL_LEGS].totalAlloc = cfg->maxCallLegs;
    s->res[STK_RES_TRANSACTIONS].totalAlloc = cfg->maxTransactions;
    s->res[STK_RES_REG_CLIENTS].totalAlloc = cfg->maxRegClients;
    s->res[STK_RES_TRANSPORT].totalAlloc = cfg->maxConnections;
    for (Mgr *m : Managers(s)) {
        // The back pointer is how a call that receives only a manager handle finds its stack.
        m->stack = s;
        Register(m, Kind::Mgr);
    }
    if (osip_init(&s->osip) != 0) {
        SysLog("siptk: osip_init failed");
        delete s;
        return STK_ERR_UNDEFINED;
    }
    osip_set_application_context(s->osip, s);
    TranscInit(s);
    // DNS starts only once the transport is open. TransportClose below also runs when
    // TransportOpen itself failed, so it has to cope with a transport that is partly open.
    int rv = TransportOpen(s);
    if (rv == STK_OK) rv = DnsInit(s);
    if (rv != STK_OK) {
        TransportClose(s);
        osip_release(s->osip);
        for (Mgr *m : Managers(s)) Unregister(m);
        delete s;
        return rv;
    }
    // Registered last: until each step above has succeeded, no call accepts this stack.
    Register(s, Kind::Stack);
    *out = reinterpret_cast<StkStack>(s);
    return STK_OK;
}

int stk_stack_destruct(StkStack h) {
    Stack *s = LiveStack(h);
    if (!s) return STK_ERR_NOT_FOUND;
    // Unregistered first, so a handler that comes back with this handle during the teardown gets
    // STK_ERR_NOT_FOUND, and a DrainEvents further up the call chain stops instead of going on
    // with a deleted stack.
    Unregister(s);
    LegDestroyAll(s);
    RegcDestroyAll(s);
    // Transactions have to go before osip_release, because freeing one removes its machine from
    // the osip object.
    TranscDestroyAll(s);
    for (Trx *t : s->trxs) {
        Unregister(t);
        delete t;
    }
    s->trxs.clear();
    TransportClose(s);
    DnsEnd(s);
    osip_release(s->osip);
    // The managers are members of the stack, so their addresses become invalid with the delete
    // below.
    for (Mgr *m : Managers(s)) Unregister(m);
    delete s;
    return STK_OK;
}

int stk_stack_poll(StkStack h, uint32_t timeoutMs) {
    Stack *s = LiveStack(h);
    if (!s) return STK_ERR_NOT_FOUND;
    // Events already queued go first (a nested poll delivers them too).
    if (!DrainEvents(s)) return STK_OK;
    uint64_t until = NowMs() + timeoutMs;
    for (;;) {
        fd_set rd, wr;
        FD_ZERO(&rd);
        FD_ZERO(&wr);
        int maxFd = std::max(TransportFds(s, &rd, &wr), DnsFds(s, &rd, &wr));
        uint64_t now = NowMs();
        // The wait is the shorter of the time left and the time to the next timer. With 100 ms
        // left and a timer due in 30 ms it is 30; an overdue timer makes it 0; with no timer
        // armed, next is UINT64_MAX and the full 100 stays.
        uint64_t wait = until > now ? until - now : 0;
        uint64_t next = TranscNextTimerMs(s);
        if (next <= now) wait = 0;
        else if (next - now < wait) wait = next - now;
        struct timeval tv = {(time_t)(wait / 1000), (suseconds_t)((wait % 1000) * 1000)};
        int n = select(maxFd + 1, &rd, &wr, nullptr, &tv);
        // After a failed select the sets hold nothing usable. The pass still goes on to DNS and
        // the timers, so a wait interrupted by a signal does not fail the poll.
        if (n < 0) {
            FD_ZERO(&rd);
            FD_ZERO(&wr);
        }
        if (n > 0) {
            TransportRun(s, &rd, &wr);
            DnsRun(s, &rd, &wr);
        } else {
            DnsRun(s, nullptr, nullptr);
        }
        // Timers run after the input, so a response that has just arrived is seen before the
        // time-out it beats.
        TranscRunTimers(s);
        if (!DrainEvents(s)) return STK_OK;  // a handler destroyed the stack
        // With the real clock the poll lasts its whole time even if events were handled on the
        // way; a time-out of 0 makes exactly one pass.
        if (gStepped || NowMs() >= until) break;  // a stepped clock never runs on by itself
    }
    return STK_OK;
}

// A manager handle is the address of a member inside the stack. It needs no release and ends with
// the stack.
#define MGR_GETTER(fn, member, type)                              \
    int fn(StkStack h, type *out) {                               \
        Stack *s = LiveStack(h);                                  \
        if (!out) return STK_ERR_NULL_PTR;                        \
        if (!s) return STK_ERR_NOT_FOUND;                         \
        *out = reinterpret_cast<type>(&s->member);                \
        return STK_OK;                                            \
    }
MGR_GETTER(stk_stack_get_regc_mgr, regcMgr, StkRegcMgr)
MGR_GETTER(stk_stack_get_msg_mgr, msgMgr, StkMsgMgr)
MGR_GETTER(stk_stack_get_leg_mgr, legMgr, StkLegMgr)
MGR_GETTER(stk_stack_get_auth_mgr, authMgr, StkAuthMgr)
MGR_GETTER(stk_stack_get_transc_mgr, transcMgr, StkTranscMgr)
MGR_GETTER(stk_stack_get_transport_mgr, transportMgr, StkTransportMgr)
MGR_GETTER(stk_stack_get_trx_mgr, trxMgr, StkTrxMgr)

int stk_stack_get_log(StkStack h, StkLog *out) {
    // The log has no object of its own: its handle is the stack's address and lives as long as the
    // stack.
    Stack *s = LiveStack(h);
    if (!out) return STK_ERR_NULL_PTR;
    if (!s) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkLog>(s);
    return STK_OK;
}

int stk_stack_get_resources(StkStack h, StkResourceKind_e kind, StkResourceCount_t *out) {
    Stack *s = LiveStack(h);
    if (!out) return STK_ERR_NULL_PTR;
    if (!s) return STK_ERR_NOT_FOUND;
    // The kind indexes res directly, so this check relies on call legs being the first value of
    // the enum and subscriptions the last.
    if (kind < STK_RES_CALL_LEGS || kind > STK_RES_SUBSCRIPTIONS) return STK_ERR_BAD_PARAM;
    *out = s->res[kind];
    return STK_OK;
}

int stk_sdp_mgr_construct(void) { return STK_OK; }
int stk_sdp_mgr_destruct(void) { return STK_OK; }

/* Pools: pages of text; a reference names a page and an offset in it. */
struct StkPoolObj {
    uint32_t pageSize, pageCount;
    std::string name;
    // Each page is held by pointer because a StkPoolRef keeps the page's address, which must stay
    // the same when this outer vector grows.
    std::vector<std::unique_ptr<std::vector<char>>> pages;
};

int stk_pool_construct(uint32_t pageSize, uint32_t pageCount, StkLog, int32_t, const char *name,
                       StkPool *out) {
    if (!out) return STK_ERR_NULL_PTR;
    if (pageSize == 0 || pageCount == 0) return STK_ERR_BAD_PARAM;
    auto *p = new StkPoolObj{pageSize, pageCount, name ? name : "", {}};
    Register(p, Kind::Pool);
    *out = p;
    return STK_OK;
}

int stk_pool_destruct(StkPool pool) {
    auto *p = Live<StkPoolObj>(pool, Kind::Pool);
    if (!p) return STK_ERR_NOT_FOUND;
    Unregister(p);
    delete p;
    return STK_OK;
}

static std::vector<char> *PoolPage(const StkPoolRef *ref) {
    auto *p = Live<StkPoolObj>(ref->pool, Kind::Pool);
    if (!p) return nullptr;
    // The page in the reference is compared with the pool's own pages and not followed, so a
    // reference to another pool's page gives null.
    for (auto &pg : p->pages)
        if (pg.get() == ref->page) return pg.get();
    return nullptr;
}

int stk_pool_copy_out(const StkPoolRef *ref, char *buf, size_t size, size_t *needed) {
    if (!ref) return STK_ERR_NULL_PTR;
    std::vector<char> *pg = PoolPage(ref);
    if (!pg) return STK_ERR_NOT_FOUND;
    if (ref->offset < 0 || (size_t)ref->offset >= pg->size()) return STK_ERR_NOT_FOUND;
    const char *start = pg->data() + ref->offset;
    // Appended data need not end in a zero, so the search stops at the end of the page. In a page
    // holding "abc", a zero and "def", offset 4 yields "def".
    size_t len = strnlen(start, pg->size() - ref->offset);
    return CopyOut(std::string(start, len), buf, size, needed);
}

int stk_pool_append(StkPoolRef *ref, const void *data, size_t len) {
    if (!ref || (!data && len)) return STK_ERR_NULL_PTR;
    auto *p = Live<StkPoolObj>(ref->pool, Kind::Pool);
    if (!p) return STK_ERR_NOT_FOUND;
    // A reference without a page, or with one the pool does not know, is given a fresh page and
    // rewritten to point to its start. Later appends through it extend that page.
    std::vector<char> *pg = ref->page ? PoolPage(ref) : nullptr;
    if (!pg) {
        if (p->pages.size() >= p->pageCount) return STK_ERR_OUT_OF_RESOURCES;
        p->pages.push_back(std::make_unique<std::vector<char>>());
        pg = p->pages.back().get();
        pg->reserve(p->pageSize);
        ref->page = pg;
        ref->offset = 0;
    }
    if (pg->size() + len > (size_t)p->pageSize * p->pageCount) return STK_ERR_OUT_OF_RESOURCES;
    pg->insert(pg->end(), (const char *)data, (const char *)data + len);
    return STK_OK;
}

// Stores an application's handler table in the stack of the manager.
template <class H>
static int SetHandlers(const void *mgr, Mgr Stack::*which, H Stack::*slot, const H *h, size_t size) {
    Mgr *m = LiveMgr(mgr, which);
    if (!h) return STK_ERR_NULL_PTR;
    if (!m) return STK_ERR_NOT_FOUND;
    if (size != sizeof(H)) return STK_ERR_BAD_PARAM;
    // The table is copied, so the application's struct may go away after the call. Queued events
    // look the handler up when they run, so they already use the new table.
    m->stack->*slot = *h;
    return STK_OK;
}

int stk_transc_mgr_set_handlers(StkTranscMgr mgr, const StkTranscHandlers_t *h, size_t size) {
    return SetHandlers(mgr, &Stack::transcMgr, &Stack::transcH, h, size);
}

int stk_transport_set_handlers(StkTransportMgr mgr, const StkTransportHandlers_t *h, size_t size) {
    return SetHandlers(mgr, &Stack::transportMgr, &Stack::transportH, h, size);
}

int stk_auth_set_handlers(StkAuthMgr auth, const StkAuthHandlers_t *h, size_t size) {
    return SetHandlers(auth, &Stack::authMgr, &Stack::authH, h, size);
}
