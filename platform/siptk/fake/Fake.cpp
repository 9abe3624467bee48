// Scriptable fake of the SIP toolkit contract; see siptk/Fake.h.
#include "siptk/Fake.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>

namespace {

// Answers the SIP toolkit's C functions from memory, so code built on the toolkit can be driven
// and inspected by tests. A handle is the raw address of an Obj owned by the World singleton. A
// toolkit function normally passes through Enter, which records the call and may return a scripted
// error, then checks its handle with Live and reads or writes the Obj's maps. Handlers are not
// called from inside the triggering function: raised states, terminations and sends queue an
// event, and stk_stack_poll runs it. The stkfake functions are the test's side, planting
// attributes, links and failures, and Reset frees the objects, so older handles must not be used
// after it.
struct Obj {
    // Set by the creator and compared as text by HeaderOf, the body part functions and Objects.
    // Handles are plain casts, so this is the one run-time trace of what an object is.
    std::string kind;
    StkAppHandle app = 0;
    // Cleared instead of freeing the memory, so a stale handle gets STK_ERR_NOT_FOUND from Live
    // rather than reading freed storage, until Reset.
    bool alive = true;
    // The enum value for whichever kind of object this is, kept as an int. It holds -100 between a
    // terminate call and the delivery of its event.
    int state = 0;
    // Meaningful for call legs; -1 says that no direction was given.
    int dir = -1;
    int msgType = 0;
    uint16_t status = 0;
    std::string body;
    // Text and numeric attributes live in separate maps, so one key can carry both. "subtype" on a
    // content type, for example, has its wording here and its enum value in num, and setting one
    // leaves the other as it was.
    std::map<std::string, std::string> text;
    std::map<std::string, int64_t> num;
    // The header values of a message. Header objects hold only an index into this list, so
    // removing or reordering entries would make existing header handles point at the wrong value.
    std::vector<stkfake::Header> headers;
    // Not a plain tree: the content depends on the kind. A message lists its header objects, an
    // SDP its media, a body its parts. A header, and a body constructed in a message, keep that
    // message as element 0, which is a link back to the parent.
    std::vector<Obj *> children;
    std::map<std::string, Obj *> links;  // related objects by role
    void *fn = nullptr;  // state handler of connections and transmitters
};

// A scripted result for one function name. A positive times is used up call by call, zero means
// the script is spent, and a negative value never runs out.
struct Script {
    int rv = 0;
    int times = 0;
};

// All state shared between the toolkit functions and the test side, apart from lastCertCheck.
// Nothing here is locked, so calls from several threads at once would race.
struct World {
    // Function names in call order, including calls that went on to fail.
    std::vector<std::string> calls;
    std::map<std::string, Script> scripts;
    // Owns the objects. Holding them through unique_ptr keeps their addresses, and so the handles,
    // stable while the vector grows. Entries are removed only by Reset.
    std::vector<std::unique_ptr<Obj>> objs;
    // Work waiting for stk_stack_poll, first in, first out. The closures hold raw object pointers,
    // so they must not outlive objs.
    std::deque<std::function<void()>> events;
    StkStackCfg_t stackCfg{};
    bool stackAlive = false;
    // -1 means that no value was set, which differs from an explicit 0.
    int tcpTos = -1, udpTos = -1, tlsTos = -1;
    // Indexed by StkResourceKind_e. The literal 5 is repeated in the bounds checks of SetResources
    // and stk_stack_get_resources, so the three must change together.
    StkResourceCount_t res[5]{};
    // Handler tables are copied in by the set_handlers functions. There is one per area for the
    // whole process, so a later registration replaces the earlier one whichever manager handle was
    // used.
    StkRegcHandlers_t regc{};
    StkLegHandlers_t leg{};
    StkTranscHandlers_t transc{};
    StkTransportHandlers_t transport{};
    StkAuthHandlers_t auth{};
};

// Built on first use, so it does not depend on the initialization order of other translation
// units.
World &W() {
    static World w;
    return w;
}

// Logs the call first and looks for a script second, so CallCount also counts calls that were made
// to fail. The name must match the one given to Fail exactly.
int Enter(const char *fn) {
    World &w = W();
    w.calls.emplace_back(fn);
    auto it = w.scripts.find(fn);
    if (it == w.scripts.end() || it->second.times == 0) return STK_OK;
    // With times 2, two calls return rv and bring the count to 0, and the third returns STK_OK.
    // With -1 the count is left alone, so the failure stays until Reset or another Fail for that
    // name.
    if (it->second.times > 0) --it->second.times;
    return it->second.rv;
}

StkTlsCertCheckFn lastCertCheck;  // of the last stk_conn_tls_handshake

// Has to be a macro: __func__ must name the toolkit function, and the return must leave that
// function. Placed first, it lets a scripted error win over the argument checks and prevents side
// effects.
#define ENTER()                            \
    do {                                   \
        int rv_ = Enter(__func__);         \
        if (rv_ != STK_OK) return rv_;     \
    } while (0)

// The returned pointer is borrowed, as World keeps ownership. It is taken before the move, since o
// is empty afterwards.
Obj *NewObj(const std::string &kind, StkAppHandle app = 0) {
    auto o = std::make_unique<Obj>();
    o->kind = kind;
    o->app = app;
    Obj *p = o.get();
    W().objs.push_back(std::move(o));
    return p;
}

// No type check takes place: the handle is the object's address under another type. O reverses
// this, so only handles made here may be passed to O.
template <class H>
H Handle(Obj *o) {
    return reinterpret_cast<H>(o);
}

// Drops const because the toolkit's getters also create links and default map entries in the
// object.
Obj *O(const void *h) { return static_cast<Obj *>(const_cast<void *>(h)); }

// Turns a null handle and a terminated object into two different error codes. It reads through the
// pointer, so a handle from before Reset must not reach it.
int Live(const void *h) {
    if (!h) return STK_ERR_NULL_PTR;
    return O(h)->alive ? STK_OK : STK_ERR_NOT_FOUND;
}

// Returns from the enclosing function, which must therefore return an int status.
#define LIVE(h)                           \
    do {                                  \
        int lv_ = Live(h);                \
        if (lv_ != STK_OK) return lv_;    \
    } while (0)

// Checks out before creating anything, so a null out leaves no orphan object. Callers may
// dereference out once this has returned STK_OK.
template <class H>
int Make(const char *kind, StkAppHandle app, H *out) {
    if (!out) return STK_ERR_NULL_PTR;
    *out = Handle<H>(NewObj(kind, app));
    return STK_OK;
}

// The common text-copy contract: the whole string with its terminator, or an error. For "abc",
// needed becomes 4; a size of 4 succeeds, while a size of 3 returns STK_ERR_BUFFER_TOO_SMALL.
int PutText(const std::string &s, char *buf, size_t size, size_t *needed) {
    // Set before the checks, so a caller can learn the size by passing a null buffer, although
    // that call still returns STK_ERR_NULL_PTR.
    if (needed) *needed = s.size() + 1;
    if (!buf) return STK_ERR_NULL_PTR;
    if (size < s.size() + 1) {
        // Leaves an empty string rather than a cut one. With size 0 there is no byte to write.
        if (size > 0) buf[0] = 0;
        return STK_ERR_BUFFER_TOO_SMALL;
    }
    memcpy(buf, s.c_str(), s.size() + 1);
    return STK_OK;
}

// An attribute that was never set gives STK_ERR_NOT_FOUND and leaves needed untouched, whereas one
// set to an empty text succeeds with needed 1.
int GetText(const void *h, const char *key, char *buf, size_t size, size_t *needed) {
    LIVE(h);
    auto it = O(h)->text.find(key);
    if (it == O(h)->text.end()) return STK_ERR_NOT_FOUND;
    return PutText(it->second, buf, size, needed);
}

// A null value is refused before the assignment, because building a std::string from a null
// pointer is undefined.
int SetText(const void *h, const char *key, const char *value) {
    LIVE(h);
    if (!value) return STK_ERR_NULL_PTR;
    O(h)->text[key] = value;
    return STK_OK;
}

int SetNum(const void *h, const char *key, int64_t v) {
    LIVE(h);
    O(h)->num[key] = v;
    return STK_OK;
}

// Reads a number that SetNum or a test stored, narrowed from int64_t to the caller's type. Unset
// keys are an error here; getters that want a default look into num themselves.
template <class T>
int GetNum(const void *h, const char *key, T *out) {
    LIVE(h);
    if (!out) return STK_ERR_NULL_PTR;
    auto it = O(h)->num.find(key);
    if (it == O(h)->num.end()) return STK_ERR_NOT_FOUND;
    *out = static_cast<T>(it->second);
    return STK_OK;
}

// The object linked to h under key, made (and kept) on first use, so that
// repeated getters return the same object.
template <class H>
int Linked(const void *h, const char *key, const char *kind, H *out) {
    LIVE(h);
    if (!out) return STK_ERR_NULL_PTR;
    // Bound by reference so that the new object is stored back into the map. A null stored through
    // Link counts as missing and is replaced by a fresh object.
    Obj *&link = O(h)->links[key];
    if (!link) link = NewObj(kind);
    *out = Handle<H>(link);
    return STK_OK;
}

// A transport address from the attributes <prefix>Addr, <prefix>Port and
// <prefix>Transport (UDP when unset).
int AddrFrom(const void *h, const std::string &prefix, StkTransportAddr_t *out) {
    LIVE(h);
    if (!out) return STK_ERR_NULL_PTR;
    *out = StkTransportAddr_t{};
    Obj *o = O(h);
    // Cuts an address that is too long for the field, and still terminates it. The operator[]
    // lookups give an empty address and port 0 for attributes that were not set.
    snprintf(out->addr, sizeof out->addr, "%s", o->text[prefix + "Addr"].c_str());
    out->port = static_cast<uint16_t>(o->num[prefix + "Port"]);
    out->transport = static_cast<StkTransport_e>(o->num[prefix + "Transport"]);
    return STK_OK;
}

// Terminating queues the final event; the object goes when it is delivered.
void QueueTermination(Obj *o, std::function<void()> notify) {
    // The object stays alive until the event runs, so calls on the handle still succeed in
    // between, and a state getter sees this value.
    o->state = -100;  // terminating
    W().events.push_back([o, notify]() {
        // Terminating twice queues two events, but the first clears alive, so the second stops
        // here and the final notification is given once.
        if (!o->alive) return;
        // Runs while the object is still alive, so the handler can use the handle, for instance to
        // read the app handle. Clearing alive first would make those calls fail.
        if (notify) notify();
        o->alive = false;
    });
}

// Adds a header in two places: its value in msg->headers and an object that serves as the handle.
Obj *HeaderObj(Obj *msg, const stkfake::Header &h) {
    Obj *o = NewObj("hdr");
    o->num["type"] = h.type;
    // Taken before the push_back, so it is the position the header is about to get: 0 for the
    // first, 1 for the second.
    o->num["index"] = static_cast<int64_t>(msg->headers.size());
    msg->headers.push_back(h);
    msg->children.push_back(o);
    // The link back to the message, which HeaderOf expects as element 0.
    o->children.push_back(msg);
    return o;
}

// Resolves a header handle through its message to the stored value. The pointer goes into a
// vector, so it is valid only until the next header is added to that message. Null handles and
// objects of another kind give nullptr.
stkfake::Header *HeaderOf(const void *h) {
    Obj *o = O(h);
    if (!o || o->kind != "hdr" || o->children.empty()) return nullptr;
    Obj *msg = o->children[0];
    size_t idx = static_cast<size_t>(o->num["index"]);
    return idx < msg->headers.size() ? &msg->headers[idx] : nullptr;
}

// Declares hd in the calling scope, which is why it is not wrapped in a do-while block, and why it
// can be used only once per scope and not as the body of an if.
#define HDR(h)                                      \
    stkfake::Header *hd = HeaderOf(h);              \
    if (!hd) return STK_ERR_NOT_FOUND

}  // namespace

namespace stkfake {

// Meant to run between tests. It frees the objects, so handles kept from an earlier test dangle
// afterwards, and handlers must be registered again.
void Reset() {
    World &w = W();
    w.calls.clear();
    w.scripts.clear();
    // Emptied ahead of objs because queued events refer to objects by raw pointer.
    w.events.clear();
    w.objs.clear();
    w.stackCfg = StkStackCfg_t{};
    w.stackAlive = false;
    w.tcpTos = w.udpTos = w.tlsTos = -1;
    for (auto &r : w.res) r = StkResourceCount_t{};
    w.regc = {};
    w.leg = {};
    w.transc = {};
    w.transport = {};
    w.auth = {};
}

const std::vector<std::string> &Calls() { return W().calls; }

size_t CallCount(const std::string &fn) {
    size_t n = 0;
    for (const auto &c : W().calls) n += (c == fn);
    return n;
}

// Keeps call order and duplicates. A name shorter than the prefix does not match, and an empty
// prefix matches all names.
std::vector<std::string> CallsWith(const std::string &prefix) {
    std::vector<std::string> out;
    for (const auto &c : W().calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

void ClearCalls() { W().calls.clear(); }

// Replaces an earlier script for the same function, including what was left of its count. Passing
// times 0 switches the script off.
void Fail(const std::string &fn, int rv, int times) { W().scripts[fn] = Script{rv, times}; }

const StkStackCfg_t &LastStackCfg() { return W().stackCfg; }
bool StackAlive() { return W().stackAlive; }
int LastTcpTos() { return W().tcpTos; }
int LastUdpTos() { return W().udpTos; }
int LastTlsTos() { return W().tlsTos; }
// A kind outside the array is ignored without notice.
void SetResources(StkResourceKind_e kind, StkResourceCount_t count) {
    if (kind >= 0 && kind < 5) W().res[kind] = count;
}

const StkRegcHandlers_t &RegcHandlers() { return W().regc; }
const StkLegHandlers_t &LegHandlers() { return W().leg; }
const StkTranscHandlers_t &TranscHandlers() { return W().transc; }
const StkTransportHandlers_t &TransportHandlers() { return W().transport; }
const StkAuthHandlers_t &AuthHandlers() { return W().auth; }

// Runs nothing by itself: the event waits for the next stk_stack_poll, behind those already
// queued.
void Post(std::function<void()> event) { W().events.push_back(std::move(event)); }
size_t PendingEvents() { return W().events.size(); }

// Queues a state change as if the network had caused it. State and callback both happen at
// delivery, so the object still shows its old state until the stack is polled, and the handler
// used is the one registered by then.
void RaiseRegcState(StkRegClient rc, StkRegcState_e state, StkRegcReason_e reason) {
    Post([rc, state, reason]() {
        Obj *o = O(rc);
        // A state raised behind a terminate call reaches a dead object and is dropped, so no state
        // follows the final one.
        if (!o->alive) return;
        // Stored before the callback, so a handler that asks for the state gets the new one.
        o->state = state;
        if (W().regc.stateChanged) W().regc.stateChanged(rc, o->app, state, reason);
    });
}

// Same sequence as RaiseRegcState, with the leg handlers.
void RaiseLegState(StkCallLeg leg, StkLegState_e state, StkLegReason_e reason) {
    Post([leg, state, reason]() {
        Obj *o = O(leg);
        if (!o->alive) return;
        o->state = state;
        if (W().leg.stateChanged) W().leg.stateChanged(leg, o->app, state, reason);
    });
}

// Same sequence as RaiseRegcState, with the transaction handlers.
void RaiseTranscState(StkTransc t, StkTranscState_e state, StkTranscReason_e reason) {
    Post([t, state, reason]() {
        Obj *o = O(t);
        if (!o->alive) return;
        o->state = state;
        if (W().transc.stateChanged) W().transc.stateChanged(t, o->app, state, reason);
    });
}

// The attribute functions skip the liveness check, so a test can still read what was stored on a
// terminated object. The handle must not be null.
void SetAttr(const void *h, const std::string &key, const std::string &value) { O(h)->text[key] = value; }
std::string Attr(const void *h, const std::string &key) {
    auto it = O(h)->text.find(key);
    return it == O(h)->text.end() ? std::string() : it->second;
}
void SetNumAttr(const void *h, const std::string &key, int64_t value) { O(h)->num[key] = value; }
// Uses find rather than operator[], so asking does not create the key. That matters where mere
// presence counts, as with "server" on connections.
int64_t NumAttr(const void *h, const std::string &key, int64_t def) {
    auto it = O(h)->num.find(key);
    return it == O(h)->num.end() ? def : it->second;
}
// Plants the object that a later Linked getter returns for this key, for example "received" for
// the received message. Without it the getter creates a blank object.
void Link(const void *h, const std::string &key, const void *target) { O(h)->links[key] = O(target); }
void *LinkOf(const void *h, const std::string &key) {
    auto it = O(h)->links.find(key);
    return it == O(h)->links.end() ? nullptr : it->second;
}

// Valid for terminated objects too, since their memory stays until Reset.
bool Alive(const void *h) { return h && O(h)->alive; }
StkAppHandle AppOf(const void *h) { return h ? O(h)->app : -1; }
int StateOf(const void *h) { return h ? O(h)->state : -1; }
// Changes the state at once and calls no handler; the Raise functions are the way to get a
// notification.
void SetState(const void *h, int state) {
    if (h) O(h)->state = state;
}

StkTlsCertCheckFn LastCertCheck() { return lastCertCheck; }

// Lists live objects in creation order, so a test can pick up handles that the code under test
// created and kept to itself.
std::vector<void *> Objects(const std::string &kind) {
    std::vector<void *> out;
    for (auto &o : W().objs)
        if (o->alive && o->kind == kind) out.push_back(o.get());
    return out;
}

// Creates the object without a toolkit call, so nothing is logged and no script applies.
StkRegClient NewRegClient(StkAppHandle app) { return Handle<StkRegClient>(NewObj("regc", app)); }

// Takes the direction as an argument, which allows incoming legs; stk_leg_create only makes
// outgoing ones.
StkCallLeg NewCallLeg(StkAppHandle app, StkDirection_e dir) {
    Obj *o = NewObj("leg", app);
    o->dir = dir;
    return Handle<StkCallLeg>(o);
}

StkMsg NewMsg(StkMsgType_e type) {
    Obj *o = NewObj("msg");
    o->msgType = type;
    return Handle<StkMsg>(o);
}

// The message helpers expect a handle from this fake and check neither null nor liveness.
void SetStatus(StkMsg msg, uint16_t status) { O(msg)->status = status; }
void SetBodyText(StkMsg msg, const std::string &text) { O(msg)->body = text; }
void AddHeader(StkMsg msg, const Header &h) { HeaderObj(O(msg), h); }
// Returns a copy, so changing the result does not alter the message.
std::vector<Header> Headers(StkMsg msg) { return O(msg)->headers; }

}  // namespace stkfake

using stkfake::Header;

extern "C" {

/* Runtime layer, stack, pools */
int stk_runtime_init(void) { ENTER(); return STK_OK; }
int stk_runtime_construct(const StkRuntimeCfg_t *cfg, size_t, StkRuntime *out) {
    ENTER();
    if (!cfg) return STK_ERR_NULL_PTR;
    return Make("runtime", 0, out);
}
int stk_runtime_prepare_destruct(StkRuntime rt) { ENTER(); LIVE(rt); return STK_OK; }
// Takes effect immediately, with no event: the next call on this handle gets STK_ERR_NOT_FOUND.
int stk_runtime_destruct(StkRuntime rt) {
    ENTER();
    LIVE(rt);
    O(rt)->alive = false;
    return STK_OK;
}
int stk_runtime_thread_clean(void) { ENTER(); return STK_OK; }
int stk_runtime_end(void) { ENTER(); return STK_OK; }

// The size must equal that of the structure here, which catches a caller built with a different
// layout. Fields not assigned below stay zero.
int stk_stack_cfg_defaults(StkStackCfg_t *cfg, size_t size) {
    ENTER();
    if (!cfg || size != sizeof(*cfg)) return STK_ERR_BAD_PARAM;
    *cfg = StkStackCfg_t{};
    cfg->udpPort = 5060;
    cfg->tcpPort = 5060;
    cfg->t1Ms = 500;
    cfg->t2Ms = 4000;
    cfg->t4Ms = 5000;
    cfg->maxMessageSize = 65535;
    return STK_OK;
}
// Calls Enter directly because the macro would return an int. The call is logged, but a scripted
// error has no effect on the result.
const char *stk_stack_version(void) {
    Enter(__func__);
    return "fake-1.0";
}
int stk_stack_construct(const StkStackCfg_t *cfg, size_t size, StkStack *out) {
    ENTER();
    if (!cfg || size != sizeof(*cfg)) return STK_ERR_BAD_PARAM;
    // Copied, so LastStackCfg stays readable after the caller's structure is gone. Pointers inside
    // it still refer to the caller's memory.
    W().stackCfg = *cfg;
    W().stackAlive = true;
    return Make("stack", 0, out);
}
// Marks only the stack object dead. Other objects and queued events stay until Reset, but this
// handle can no longer be polled.
int stk_stack_destruct(StkStack stack) {
    ENTER();
    LIVE(stack);
    O(stack)->alive = false;
    W().stackAlive = false;
    return STK_OK;
}
// Delivers all queued events on the calling thread and ignores the timeout, so it does not wait. A
// scripted error returns before the loop and leaves the queue intact for the next poll.
int stk_stack_poll(StkStack stack, uint32_t) {
    ENTER();
    LIVE(stack);
    // Events raised while delivering (also by nested polls) join the queue.
    while (!W().events.empty()) {
        // Moved out and popped before it runs, so a handler that polls again does not get the same
        // event a second time, and one that queues more cannot disturb the entry in use.
        auto ev = std::move(W().events.front());
        W().events.pop_front();
        ev();
    }
    return STK_OK;
}
// Each call makes a new object, so two calls return different handles. The manager getters below
// work the same way.
int stk_stack_get_log(StkStack s, StkLog *out) { ENTER(); LIVE(s); return Make("log", 0, out); }
int stk_stack_get_regc_mgr(StkStack s, StkRegcMgr *out) { ENTER(); LIVE(s); return Make("mgr", 0, out); }
int stk_stack_get_msg_mgr(StkStack s, StkMsgMgr *out) { ENTER(); LIVE(s); return Make("mgr", 0, out); }
int stk_stack_get_leg_mgr(StkStack s, StkLegMgr *out) { ENTER(); LIVE(s); return Make("mgr", 0, out); }
int stk_stack_get_auth_mgr(StkStack s, StkAuthMgr *out) { ENTER(); LIVE(s); return Make("mgr", 0, out); }
int stk_stack_get_transc_mgr(StkStack s, StkTranscMgr *out) { ENTER(); LIVE(s); return Make("mgr", 0, out); }
int stk_stack_get_transport_mgr(StkStack s, StkTransportMgr *out) {
    ENTER();
    LIVE(s);
    return Make("mgr", 0, out);
}
int stk_stack_get_trx_mgr(StkStack s, StkTrxMgr *out) { ENTER(); LIVE(s); return Make("mgr", 0, out); }
// Returns what SetResources stored for the kind, or zeros when the test set nothing.
int stk_stack_get_resources(StkStack s, StkResourceKind_e kind, StkResourceCount_t *out) {
    ENTER();
    LIVE(s);
    if (!out) return STK_ERR_NULL_PTR;
    if (kind < 0 || kind >= 5) return STK_ERR_BAD_PARAM;
    *out = W().res[kind];
    return STK_OK;
}
int stk_sdp_mgr_construct(void) { ENTER(); return STK_OK; }
int stk_sdp_mgr_destruct(void) { ENTER(); return STK_OK; }
int stk_pool_construct(uint32_t, uint32_t, StkLog, int32_t, const char *name, StkPool *out) {
    ENTER();
    if (!name) return STK_ERR_NULL_PTR;
    return Make("pool", 0, out);
}
int stk_pool_destruct(StkPool pool) {
    ENTER();
    LIVE(pool);
    O(pool)->alive = false;
    return STK_OK;
}
// In the fake a pool reference's page is a std::string.
int stk_pool_copy_out(const StkPoolRef *ref, char *buf, size_t size, size_t *needed) {
    ENTER();
    if (!ref || !ref->page) return STK_ERR_NULL_PTR;
    const std::string &s = *static_cast<const std::string *>(ref->page);
    // The offset must not exceed the page's length, since substr throws std::out_of_range beyond
    // it. An offset equal to the length gives an empty text.
    std::string t = s.substr(static_cast<size_t>(ref->offset));
    // A page can hold several terminated strings. With "abc", a zero byte, "def" and a zero byte,
    // offset 4 gives "def". Without a terminator the rest of the page is taken.
    t = t.substr(0, t.find('\0'));
    return PutText(t, buf, size, needed);
}
// Copies exactly len bytes and adds no terminator, so strings that are to be read separately need
// len to include theirs. The reference's offset is not changed.
int stk_pool_append(StkPoolRef *ref, const void *data, size_t len) {
    ENTER();
    if (!ref || !ref->page || !data) return STK_ERR_NULL_PTR;
    static_cast<std::string *>(ref->page)->append(static_cast<const char *>(data), len);
    return STK_OK;
}

/* Transport manager, local addresses, connections */
int stk_transport_get_local_addr(StkTransportMgr mgr, StkTransport_e t, uint32_t, StkLocalAddr *out) {
    ENTER();
    LIVE(mgr);
    int rv = Make("localaddr", 0, out);
    // Remembered for stk_local_addr_set_tos, which receives only the address handle and has to
    // tell TLS from the rest. Reached only when out was valid.
    if (rv == STK_OK) O(*out)->num["transport"] = t;
    return rv;
}
int stk_local_addr_set_tos(StkLocalAddr a, uint8_t tos) {
    ENTER();
    LIVE(a);
    // Anything that is not TLS is recorded as the UDP value, also a TCP address; tcpTos is written
    // by KvSetTcpQos alone.
    if (O(a)->num["transport"] == STK_TRANSPORT_TLS)
        W().tlsTos = tos;
    else
        W().udpTos = tos;
    return STK_OK;
}
int KvSetTcpQos(uint8_t tos) {
    ENTER();
    W().tcpTos = tos;
    return STK_OK;
}
int stk_conn_create(StkTransportMgr mgr, StkAppHandle app, StkConnStateFn fn, StkConn *out) {
    ENTER();
    LIVE(mgr);
    int rv = Make("conn", app, out);
    // Kept as void * because connections and transmitters have different handler types. It must be
    // cast back to the exact type it came from before it is called.
    if (rv == STK_OK) O(*out)->fn = reinterpret_cast<void *>(fn);
    return rv;
}
int stk_conn_init(StkConn c, StkTransport_e, const char *, uint16_t, const char *host, uint16_t) {
    ENTER();
    LIVE(c);
    if (!host) return STK_ERR_NULL_PTR;
    // Only the state changes; no handler hears of it and no connection is opened. A test moves it
    // further with SetState.
    O(c)->state = STK_CONN_STATE_CONNECTING;
    return STK_OK;
}
int stk_conn_terminate(StkConn c) {
    ENTER();
    LIVE(c);
    Obj *o = O(c);
    // The handler is looked up when the event runs. It gets the app handle current at that moment,
    // so one set after this call is the one reported.
    QueueTermination(o, [c, o]() {
        if (o->fn)
            reinterpret_cast<StkConnStateFn>(o->fn)(c, o->app, STK_CONN_STATE_TERMINATED,
                                                    STK_CONN_REASON_DISCONNECTED);
    });
    return STK_OK;
}
int stk_conn_get_state(StkConn c, StkConnState_e *out) {
    ENTER();
    LIVE(c);
    if (!out) return STK_ERR_NULL_PTR;
    *out = static_cast<StkConnState_e>(O(c)->state);
    return STK_OK;
}
int stk_conn_set_app_handle(StkConn c, StkAppHandle app) { ENTER(); LIVE(c); O(c)->app = app; return STK_OK; }
int stk_conn_get_app_handle(StkConn c, StkAppHandle *out) {
    ENTER();
    LIVE(c);
    if (!out) return STK_ERR_NULL_PTR;
    *out = O(c)->app;
    return STK_OK;
}
int stk_conn_is_client(StkConn c, int32_t *isClient) {
    ENTER();
    LIVE(c);
    // Only the presence of the attribute counts: a test that stores "server" with any number, even
    // 0, makes this a server connection.
    if (!isClient) return STK_ERR_NULL_PTR;
    *isClient = O(c)->num.count("server") ? 0 : 1;
    return STK_OK;
}
int stk_conn_enable(StkConn c) { ENTER(); return SetNum(c, "enabled", 1); }
int stk_conn_enable_by_alias(StkConn c) { ENTER(); return SetNum(c, "aliasEnabled", 1); }
int stk_conn_tls_handshake(StkConn c, StkTlsEngine e, StkTlsCertCheckFn check) {
    ENTER();
    LIVE(c);
    LIVE(e);
    // Lets a test find the engine with LinkOf. No handshake runs and check is not called here; a
    // test fetches it with LastCertCheck and calls it itself.
    O(c)->links["tlsEngine"] = O(e);
    lastCertCheck = check;
    return STK_OK;
}

int stk_transport_set_handlers(StkTransportMgr mgr, const StkTransportHandlers_t *h, size_t size) {
    ENTER();
    LIVE(mgr);
    // The size check, repeated in the other set_handlers functions, rejects a table whose layout
    // differs before it is copied.
    if (!h || size != sizeof(*h)) return STK_ERR_BAD_PARAM;
    W().transport = *h;
    return STK_OK;
}

/* TLS engines */
int stk_tls_engine_construct(StkTransportMgr mgr, const StkTlsEngineCfg_t *cfg, size_t size,
                             StkTlsEngine *out) {
    ENTER();
    LIVE(mgr);
    if (!cfg || size != sizeof(*cfg)) return STK_ERR_BAD_PARAM;
    int rv = Make("tls", 0, out);
    if (rv == STK_OK) O(*out)->num["role"] = cfg->role;
    return rv;
}
int stk_tls_engine_check_key(StkTlsEngine e) { ENTER(); LIVE(e); return STK_OK; }
int stk_tls_engine_add_trusted_ca(StkTlsEngine e, const uint8_t *der, uint32_t len) {
    ENTER();
    LIVE(e);
    if (!der || !len) return STK_ERR_BAD_PARAM;
    // Counts certificates without parsing them; operator[] starts the count at 0. The bytes are
    // not kept.
    O(e)->num["cas"]++;
    return STK_OK;
}

/* DNS lists: entries are set by tests through the "ip<N>" texts. */
int stk_dns_list_counts(StkDnsList l, StkDnsCounts_t *out) {
    ENTER();
    LIVE(l);
    if (!out) return STK_ERR_NULL_PTR;
    *out = StkDnsCounts_t{};
    // Counts text keys that begin with "ip", so "ip0" and "ip1" give 2. Other texts on a DNS list
    // must not begin that way.
    for (auto &kv : O(l)->text) out->ipAddrElements += (kv.first.compare(0, 2, "ip") == 0);
    return STK_OK;
}
int stk_dns_list_get_ip(StkDnsList l, uint32_t index, StkTransportAddr_t *out) {
    ENTER();
    LIVE(l);
    if (!out) return STK_ERR_NULL_PTR;
    // Looks up the exact number, so for a loop from 0 to the count a test must fill "ip0", "ip1"
    // and so on without gaps.
    auto it = O(l)->text.find("ip" + std::to_string(index));
    if (it == O(l)->text.end()) return STK_ERR_NOT_FOUND;
    *out = StkTransportAddr_t{};
    snprintf(out->addr, sizeof out->addr, "%s", it->second.c_str());
    out->port = 5060;
    return STK_OK;
}

/* Registration clients */
int stk_regc_mgr_set_handlers(StkRegcMgr mgr, const StkRegcHandlers_t *h, size_t size) {
    ENTER();
    LIVE(mgr);
    if (!h || size != sizeof(*h)) return STK_ERR_BAD_PARAM;
    W().regc = *h;
    return STK_OK;
}
int stk_regc_create(StkRegcMgr mgr, StkAppHandle app, StkRegClient *out) {
    ENTER();
    LIVE(mgr);
    return Make("regc", app, out);
}
// Recorded only: the object stays alive and keeps its app handle and state.
int stk_regc_detach(StkRegClient rc) { ENTER(); LIVE(rc); return STK_OK; }
int stk_regc_set_app_handle(StkRegClient rc, StkAppHandle app) { ENTER(); LIVE(rc); O(rc)->app = app; return STK_OK; }
int stk_regc_get_app_handle(StkRegClient rc, StkAppHandle *out) {
    ENTER();
    LIVE(rc);
    if (!out) return STK_ERR_NULL_PTR;
    *out = O(rc)->app;
    return STK_OK;
}
int stk_regc_get_state(StkRegClient rc, StkRegcState_e *out) {
    ENTER();
    LIVE(rc);
    if (!out) return STK_ERR_NULL_PTR;
    *out = static_cast<StkRegcState_e>(O(rc)->state);
    return STK_OK;
}
// The header belongs to no client until a setter such as stk_regc_set_to links it.
int stk_regc_new_party_header(StkRegClient rc, StkHeader *out) { ENTER(); LIVE(rc); return Make("party", 0, out); }
// Stores the object itself, not a copy, so later changes to it are visible through the link. Both
// ends must be alive.
static int SetLink(const void *h, const char *key, const void *target) {
    LIVE(h);
    LIVE(target);
    O(h)->links[key] = O(target);
    return STK_OK;
}
int stk_regc_set_to(StkRegClient rc, StkHeader p) { ENTER(); return SetLink(rc, "to", p); }
int stk_regc_set_from(StkRegClient rc, StkHeader p) { ENTER(); return SetLink(rc, "from", p); }
int stk_regc_new_contact(StkRegClient rc, StkHeader *out) { ENTER(); LIVE(rc); return Make("contact", 0, out); }
int stk_regc_set_contact(StkRegClient rc, StkHeader c) { ENTER(); return SetLink(rc, "contact", c); }
int stk_regc_new_expires(StkRegClient rc, StkHeader *out) { ENTER(); LIVE(rc); return Make("expires", 0, out); }
// Uses the same key as stk_regc_set_expires, so it returns the header set there, or makes an empty
// one on first use.
int stk_regc_get_expires(StkRegClient rc, StkHeader *out) { ENTER(); return Linked(rc, "expires", "expires", out); }
int stk_regc_set_expires(StkRegClient rc, StkHeader e) { ENTER(); return SetLink(rc, "expires", e); }
int stk_regc_new_address(StkRegClient rc, StkAddress *out) { ENTER(); LIVE(rc); return Make("addr", 0, out); }
int stk_regc_set_registrar(StkRegClient rc, StkAddress a) { ENTER(); return SetLink(rc, "registrar", a); }
int stk_regc_set_outbound(StkRegClient rc, const StkOutboundDetails_t *d) {
    ENTER();
    LIVE(rc);
    if (!d) return STK_ERR_NULL_PTR;
    // Null strings become empty ones, since assigning a null pointer to a std::string is
    // undefined. A test therefore cannot tell null from empty.
    O(rc)->text["outIp"] = d->ipAddr ? d->ipAddr : "";
    O(rc)->text["outHost"] = d->hostName ? d->hostName : "";
    O(rc)->num["outPort"] = d->port;
    O(rc)->num["outTransport"] = d->transport;
    return STK_OK;
}
int stk_regc_set_local_addr(StkRegClient rc, StkTransport_e t, StkAddrType_e, const char *addr, uint16_t port) {
    ENTER();
    int rv = SetText(rc, "localAddr", addr);
    // Port and transport are written only if the handle and the address were accepted, so a failed
    // call changes nothing.
    if (rv == STK_OK) {
        O(rc)->num["localPort"] = port;
        O(rc)->num["localTransport"] = t;
    }
    return rv;
}
// Moves the state at once and without a callback. The answer from the registrar has to come from
// the test, for example through RaiseRegcState.
int stk_regc_register(StkRegClient rc) { ENTER(); LIVE(rc); O(rc)->state = STK_REGC_STATE_REGISTERING; return STK_OK; }
int stk_regc_authenticate(StkRegClient rc) { ENTER(); LIVE(rc); return STK_OK; }
int stk_regc_terminate(StkRegClient rc) {
    ENTER();
    LIVE(rc);
    // The handle and not the app handle is captured, so the app handle is read when the event is
    // delivered.
    QueueTermination(O(rc), [rc]() {
        if (W().regc.stateChanged)
            W().regc.stateChanged(rc, O(rc)->app, STK_REGC_STATE_TERMINATED,
                                  STK_REGC_REASON_NORMAL_TERMINATION);
    });
    return STK_OK;
}
// Without a message planted under "received", this gives a blank one with status 0 and no headers,
// and the same one on later calls.
int stk_regc_get_received_msg(StkRegClient rc, StkMsg *out) { ENTER(); return Linked(rc, "received", "msg", out); }
int stk_regc_get_conn(StkRegClient rc, StkConn *out) { ENTER(); return Linked(rc, "conn", "conn", out); }
int stk_regc_get_dns_list(StkRegClient rc, StkDnsList *out) { ENTER(); return Linked(rc, "dns", "dns", out); }
int stk_regc_dns_give_up(StkRegClient rc) { ENTER(); LIVE(rc); return STK_OK; }
int stk_regc_dns_continue(StkRegClient rc) { ENTER(); LIVE(rc); return STK_OK; }

/* Call legs */
int stk_leg_mgr_set_handlers(StkLegMgr mgr, const StkLegHandlers_t *h, size_t size) {
    ENTER();
    LIVE(mgr);
    if (!h || size != sizeof(*h)) return STK_ERR_BAD_PARAM;
    W().leg = *h;
    return STK_OK;
}
int stk_leg_create(StkLegMgr mgr, StkAppHandle app, StkCallLeg *out) {
    ENTER();
    LIVE(mgr);
    int rv = Make("leg", app, out);
    // Legs made through the toolkit are outgoing by definition here; out is only dereferenced
    // after Make accepted it.
    if (rv == STK_OK) O(*out)->dir = STK_DIRECTION_OUTGOING;
    return rv;
}
int stk_leg_set_app_handle(StkCallLeg l, StkAppHandle app) { ENTER(); LIVE(l); O(l)->app = app; return STK_OK; }
int stk_leg_get_app_handle(StkCallLeg l, StkAppHandle *out) {
    ENTER();
    LIVE(l);
    if (!out) return STK_ERR_NULL_PTR;
    *out = O(l)->app;
    return STK_OK;
}
int stk_leg_get_state(StkCallLeg l, StkLegState_e *out) {
    ENTER();
    LIVE(l);
    if (!out) return STK_ERR_NULL_PTR;
    *out = static_cast<StkLegState_e>(O(l)->state);
    return STK_OK;
}
// STK_ERR_NOT_FOUND until stk_leg_modify or a test has stored "modify".
int stk_leg_get_modify_state(StkCallLeg l, StkModifyState_e *out) { ENTER(); return GetNum(l, "modify", out); }
int stk_leg_get_direction(StkCallLeg l, StkDirection_e *out) {
    ENTER();
    LIVE(l);
    if (!out) return STK_ERR_NULL_PTR;
    *out = static_cast<StkDirection_e>(O(l)->dir);
    return STK_OK;
}
int stk_leg_get_100rel_status(StkCallLeg l, Stk100Rel_e *out) { ENTER(); return GetNum(l, "100rel", out); }
int stk_leg_set_local_addr(StkCallLeg l, StkTransport_e, StkAddrType_e, const char *addr, uint16_t) {
    ENTER();
    return SetText(l, "localAddr", addr);
}
int stk_leg_new_address(StkCallLeg l, StkAddress *out) { ENTER(); LIVE(l); return Make("addr", 0, out); }
int stk_leg_new_party_header(StkCallLeg l, StkHeader *out) { ENTER(); LIVE(l); return Make("party", 0, out); }
// Copies the text that stk_party_header_parse stored, so later changes to the header do not reach
// the leg. An unparsed header gives an empty text and still succeeds.
int stk_leg_set_from(StkCallLeg l, StkHeader p) { ENTER(); LIVE(l); LIVE(p); O(l)->text["from"] = O(p)->text["text"]; return STK_OK; }
int stk_leg_set_to(StkCallLeg l, StkHeader p) { ENTER(); LIVE(l); LIVE(p); O(l)->text["to"] = O(p)->text["text"]; return STK_OK; }
int stk_leg_get_from(StkCallLeg l, StkHeader *out) { ENTER(); return Linked(l, "from", "party", out); }
int stk_leg_get_to(StkCallLeg l, StkHeader *out) { ENTER(); return Linked(l, "to", "party", out); }
int stk_leg_set_remote_contact(StkCallLeg l, StkAddress a) { ENTER(); LIVE(l); LIVE(a); return STK_OK; }
int stk_leg_get_remote_contact(StkCallLeg l, StkAddress *out) { ENTER(); return Linked(l, "remoteContact", "addr", out); }
int stk_leg_set_local_contact(StkCallLeg l, StkAddress a) { ENTER(); LIVE(l); LIVE(a); return STK_OK; }
int stk_leg_set_outbound(StkCallLeg l, const StkOutboundDetails_t *d) { ENTER(); LIVE(l); return d ? STK_OK : STK_ERR_NULL_PTR; }
int stk_leg_force_outbound(StkCallLeg l, int32_t on) { ENTER(); return SetNum(l, "forceOutbound", on); }
// Like registering, this sets the state directly and tells no handler; the test raises the
// progress that follows.
int stk_leg_connect(StkCallLeg l) { ENTER(); LIVE(l); O(l)->state = STK_LEG_STATE_INVITING; return STK_OK; }
// Provisional, final and rejecting answers share "lastResponse", so only the latest code can be
// read back. The order of answers has to be taken from the call log.
int stk_leg_provisional(StkCallLeg l, uint16_t code) { ENTER(); return SetNum(l, "lastResponse", code); }
int stk_leg_provisional_reliable(StkCallLeg l, uint16_t code) { ENTER(); return SetNum(l, "lastResponse", code); }
int stk_leg_accept(StkCallLeg l) { ENTER(); return SetNum(l, "lastResponse", 200); }
int stk_leg_reject(StkCallLeg l, uint16_t code) { ENTER(); return SetNum(l, "lastResponse", code); }
int stk_leg_ack(StkCallLeg l) { ENTER(); LIVE(l); return STK_OK; }
int stk_leg_disconnect(StkCallLeg l) { ENTER(); LIVE(l); O(l)->state = STK_LEG_STATE_DISCONNECTING; return STK_OK; }
int stk_leg_cancel(StkCallLeg l) { ENTER(); LIVE(l); O(l)->state = STK_LEG_STATE_CANCELLING; return STK_OK; }
// Legs end only through the queue: until the stack is polled the handle still works, and
// afterwards it is dead.
int stk_leg_terminate(StkCallLeg l) {
    ENTER();
    LIVE(l);
    QueueTermination(O(l), [l]() {
        if (W().leg.stateChanged)
            W().leg.stateChanged(l, O(l)->app, STK_LEG_STATE_TERMINATED, STK_LEG_REASON_CALL_TERMINATED);
    });
    return STK_OK;
}
int stk_leg_authenticate(StkCallLeg l) { ENTER(); LIVE(l); return STK_OK; }
// Sets the state that stk_leg_get_modify_state returns; a test has to move it on with SetNumAttr.
int stk_leg_modify(StkCallLeg l) { ENTER(); return SetNum(l, "modify", STK_MODIFY_STATE_REINVITE_SENT); }
int stk_leg_send_prack(StkCallLeg l) { ENTER(); LIVE(l); return STK_OK; }
int stk_leg_respond_prack(StkCallLeg l, uint16_t code) { ENTER(); return SetNum(l, "prackResponse", code); }
int stk_leg_dns_give_up(StkCallLeg l) { ENTER(); LIVE(l); return STK_OK; }
int stk_leg_dns_continue(StkCallLeg l) { ENTER(); LIVE(l); return STK_OK; }
int stk_leg_get_received_msg(StkCallLeg l, StkMsg *out) { ENTER(); return Linked(l, "received", "msg", out); }
int stk_leg_get_outbound_msg(StkCallLeg l, StkMsg *out) { ENTER(); return Linked(l, "outbound", "msg", out); }
// Built from "fromAddr", "fromPort" and "fromTransport", which a test plants on the leg.
int stk_leg_get_received_from(StkCallLeg l, StkTransportAddr_t *out) {
    ENTER();
    return AddrFrom(l, "from", out);
}
// The leg is only checked: the transaction gets no link back to it.
int stk_leg_transc_create(StkCallLeg l, StkAppHandle app, StkTransc *out) { ENTER(); LIVE(l); return Make("transc", app, out); }
int stk_leg_transc_request(StkCallLeg l, StkTransc t, const char *method) {
    ENTER();
    LIVE(l);
    // Stored on the transaction under the key that stk_transc_get_method reads. The state does not
    // change.
    return SetText(t, "method", method);
}
int stk_leg_transc_respond(StkCallLeg l, StkTransc t, uint16_t code) {
    ENTER();
    LIVE(l);
    return SetNum(t, "response", code);
}

/* Stand-alone transactions */
int stk_transc_mgr_set_handlers(StkTranscMgr mgr, const StkTranscHandlers_t *h, size_t size) {
    ENTER();
    LIVE(mgr);
    if (!h || size != sizeof(*h)) return STK_ERR_BAD_PARAM;
    W().transc = *h;
    return STK_OK;
}
int stk_transc_create(StkTranscMgr mgr, StkAppHandle app, StkTransc *out) { ENTER(); LIVE(mgr); return Make("transc", app, out); }
int stk_transc_set_app_handle(StkTransc t, StkAppHandle app) { ENTER(); LIVE(t); O(t)->app = app; return STK_OK; }
int stk_transc_get_app_handle(StkTransc t, StkAppHandle *out) {
    ENTER();
    LIVE(t);
    if (!out) return STK_ERR_NULL_PTR;
    *out = O(t)->app;
    return STK_OK;
}
int stk_transc_get_state(StkTransc t, StkTranscState_e *out) {
    ENTER();
    LIVE(t);
    if (!out) return STK_ERR_NULL_PTR;
    *out = static_cast<StkTranscState_e>(O(t)->state);
    return STK_OK;
}
int stk_transc_get_method(StkTransc t, char *buf, size_t size, size_t *needed) {
    ENTER();
    return GetText(t, "method", buf, size, needed);
}
// Returns a code stored by stk_transc_respond, by stk_leg_transc_respond or by a test playing the
// remote side, as all use the key "response".
int stk_transc_get_response_code(StkTransc t, uint16_t *out) { ENTER(); return GetNum(t, "response", out); }
int stk_transc_get_received_msg(StkTransc t, StkMsg *out) { ENTER(); return Linked(t, "received", "msg", out); }
int stk_transc_get_outbound_msg(StkTransc t, StkMsg *out) { ENTER(); return Linked(t, "outbound", "msg", out); }
int stk_transc_get_received_from(StkTransc t, StkTransportAddr_t *out) {
    ENTER();
    return AddrFrom(t, "from", out);
}
// Reads "destAddr", "destPort" and "destTransport"; with none of them set, it succeeds with an
// empty address and port 0.
int stk_transc_get_current_dest(StkTransc t, StkTransportAddr_t *out) {
    ENTER();
    return AddrFrom(t, "dest", out);
}
int stk_transc_get_transmitter(StkTransc t, StkTransmitter *out) { ENTER(); return Linked(t, "trx", "trx", out); }
int stk_transc_get_dns_list(StkTransc t, StkDnsList *out) { ENTER(); return Linked(t, "dns", "dns", out); }
int stk_transc_set_local_addr(StkTransc t, StkTransport_e, StkAddrType_e, const char *addr, uint16_t) {
    ENTER();
    return SetText(t, "localAddr", addr);
}
int stk_transc_set_to_text(StkTransc t, const char *text) { ENTER(); return SetText(t, "to", text); }
int stk_transc_set_from_text(StkTransc t, const char *text) { ENTER(); return SetText(t, "from", text); }
int stk_transc_new_address(StkTransc t, StkAddress *out) { ENTER(); LIVE(t); return Make("addr", 0, out); }
int stk_transc_set_outbound(StkTransc t, const StkOutboundDetails_t *d) {
    ENTER();
    LIVE(t);
    if (!d) return STK_ERR_NULL_PTR;
    O(t)->text["outIp"] = d->ipAddr ? d->ipAddr : "";
    O(t)->text["outHost"] = d->hostName ? d->hostName : "";
    O(t)->num["outPort"] = d->port;
    O(t)->num["outTransport"] = d->transport;
    return STK_OK;
}
int stk_transc_force_outbound(StkTransc t, int32_t on) { ENTER(); return SetNum(t, "forceOutbound", on); }
int stk_transc_request(StkTransc t, const char *method, StkAddress uri) {
    ENTER();
    // Both the address and the transaction must be alive; SetText checks the latter.
    LIVE(uri);
    int rv = SetText(t, "method", method);
    // A copy of the address text at this moment, so reusing the address object for another request
    // does not alter what was recorded.
    if (rv == STK_OK) O(t)->text["requestUri"] = O(uri)->text["text"];
    return rv;
}
// The reason text is dropped; only the code can be checked.
int stk_transc_respond(StkTransc t, uint16_t code, const char *) { ENTER(); return SetNum(t, "response", code); }
int stk_transc_terminate(StkTransc t) {
    ENTER();
    LIVE(t);
    QueueTermination(O(t), [t]() {
        if (W().transc.stateChanged)
            W().transc.stateChanged(t, O(t)->app, STK_TRANSC_STATE_TERMINATED,
                                    STK_TRANSC_REASON_NORMAL_TERMINATION);
    });
    return STK_OK;
}

/* Transmitters */
int stk_trx_create(StkTrxMgr mgr, StkAppHandle app, StkTrxStateFn fn, StkTransmitter *out) {
    ENTER();
    LIVE(mgr);
    int rv = Make("trx", app, out);
    if (rv == STK_OK) O(*out)->fn = reinterpret_cast<void *>(fn);
    return rv;
}
int stk_trx_set_local_addr(StkTransmitter x, StkTransport_e transport, StkAddrType_e, const char *addr,
                           uint16_t port) {
    ENTER();
    int rv = SetText(x, "localAddr", addr);
    // Each step runs only if the previous one succeeded, so the first error is the one returned.
    if (rv == STK_OK) rv = SetNum(x, "localPort", port);
    if (rv == STK_OK) rv = SetNum(x, "localTransport", transport);
    return rv;
}
int stk_trx_set_dest(StkTransmitter x, const StkTransportAddr_t *d) {
    ENTER();
    if (!d) return STK_ERR_NULL_PTR;
    int rv = SetText(x, "dest", d->addr);
    if (rv == STK_OK) rv = SetNum(x, "destPort", d->port);
    if (rv == STK_OK) rv = SetNum(x, "destTransport", d->transport);
    return rv;
}
int stk_trx_send_raw(StkTransmitter x, const void *data, size_t len) {
    ENTER();
    LIVE(x);
    if (!data) return STK_ERR_NULL_PTR;
    // The explicit length keeps zero bytes inside the data, which a plain C string assignment
    // would cut off.
    O(x)->body.assign(static_cast<const char *>(data), len);
    Obj *o = O(x);
    // Makes the payload readable for tests through Attr. A second send overwrites it.
    o->text["sent"] = o->body;
    W().events.push_back([x, o]() {  // sent: the final state, as the engine reports it
        // A transmitter terminated and delivered before this event gets no report. One that was
        // created without a handler is passed over.
        if (o->alive && o->fn)
            reinterpret_cast<StkTrxStateFn>(o->fn)(x, o->app, STK_TRX_STATE_MSG_SENT);
    });
    return STK_OK;
}
int stk_trx_terminate(StkTransmitter x) {
    ENTER();
    LIVE(x);
    // No notification is passed, so unlike connections, legs and transactions a transmitter
    // disappears without calling its handler.
    QueueTermination(O(x), nullptr);
    return STK_OK;
}

/* Messages and headers */
int stk_msg_get_type(StkMsg m, StkMsgType_e *out) {
    ENTER();
    LIVE(m);
    if (!out) return STK_ERR_NULL_PTR;
    *out = static_cast<StkMsgType_e>(O(m)->msgType);
    return STK_OK;
}
int stk_msg_get_status(StkMsg m, uint16_t *out) {
    ENTER();
    LIVE(m);
    if (!out) return STK_ERR_NULL_PTR;
    *out = O(m)->status;
    return STK_OK;
}
// Reads the numeric "method", while stk_msg_get_method_text reads the text of the same name. A
// test that needs both must set both.
int stk_msg_get_method(StkMsg m, StkMethod_e *out) { ENTER(); return GetNum(m, "method", out); }
int stk_msg_get_method_text(StkMsg m, char *buf, size_t size, size_t *needed) {
    ENTER();
    return GetText(m, "method", buf, size, needed);
}
int stk_msg_get_request_uri(StkMsg m, StkAddress *out) { ENTER(); return Linked(m, "uri", "addr", out); }
int stk_msg_get_header(StkMsg m, StkHeaderType_e type, uint32_t index, StkHeader *out) {
    ENTER();
    LIVE(m);
    if (!out) return STK_ERR_NULL_PTR;
    for (Obj *c : O(m)->children) {
        if (c->num["type"] != type) continue;
        // The index counts only headers of the wanted type. For Allow, Other, Allow and index 1,
        // the first Allow lowers it to 0, Other is skipped and the second Allow is returned.
        if (index-- == 0) {
            *out = Handle<StkHeader>(c);
            return STK_OK;
        }
    }
    return STK_ERR_NOT_FOUND;
}
int stk_msg_find_other(StkMsg m, const char *name, uint32_t index, StkHeader *out) {
    ENTER();
    LIVE(m);
    if (!name || !out) return STK_ERR_NULL_PTR;
    for (Obj *c : O(m)->children) {
        Header *h = HeaderOf(c);
        // The name is read from the stored value at call time, so a header is found under a name
        // set after it was constructed. Case is ignored, as SIP header names require.
        if (!h || h->type != STK_HDR_OTHER || strcasecmp(h->name.c_str(), name) != 0) continue;
        if (index-- == 0) {
            *out = Handle<StkHeader>(c);
            return STK_OK;
        }
    }
    return STK_ERR_NOT_FOUND;
}
int stk_msg_get_body_text(StkMsg m, char *buf, size_t size, size_t *needed) {
    ENTER();
    LIVE(m);
    return PutText(O(m)->body, buf, size, needed);
}
// Returns the body constructed in this message if there is one. Otherwise it wraps the message
// text in a new body object on each call.
int stk_msg_get_body(StkMsg m, StkBody *out) {
    ENTER();
    LIVE(m);
    auto built = O(m)->links.find("body");
    if (built != O(m)->links.end()) {
        if (!out) return STK_ERR_NULL_PTR;
        *out = Handle<StkBody>(built->second);
        return STK_OK;
    }
    // A message without text has no body, unless one was constructed in it, in which case even an
    // empty one is returned.
    if (O(m)->body.empty()) return STK_ERR_NOT_FOUND;
    int rv = Make("body", 0, out);
    // A detached copy: it has no link back, so setting text on this body does not change the
    // message.
    if (rv == STK_OK) O(*out)->body = O(m)->body;
    return rv;
}
int stk_msg_get_content_length(StkMsg m, int32_t *out) {
    ENTER();
    LIVE(m);
    if (!out) return STK_ERR_NULL_PTR;
    *out = static_cast<int32_t>(O(m)->body.size());
    return STK_OK;
}
int stk_other_header_construct_in_msg(StkMsg m, StkHeader *out) {
    ENTER();
    LIVE(m);
    if (!out) return STK_ERR_NULL_PTR;
    // The header joins the message at once with empty name and value; the setters fill it in place
    // through its handle.
    Header h;
    h.type = STK_HDR_OTHER;
    *out = Handle<StkHeader>(HeaderObj(O(m), h));
    return STK_OK;
}
int stk_other_header_set_name(StkHeader h, const char *name) {
    ENTER();
    HDR(h);
    if (!name) return STK_ERR_NULL_PTR;
    hd->name = name;
    return STK_OK;
}
int stk_other_header_set_value(StkHeader h, const char *value) {
    ENTER();
    HDR(h);
    if (!value) return STK_ERR_NULL_PTR;
    hd->value = value;
    return STK_OK;
}
int stk_other_header_get_name(StkHeader h, char *buf, size_t size, size_t *needed) {
    ENTER();
    HDR(h);
    return PutText(hd->name, buf, size, needed);
}
int stk_other_header_get_value(StkHeader h, char *buf, size_t size, size_t *needed) {
    ENTER();
    HDR(h);
    return PutText(hd->value, buf, size, needed);
}
int stk_allow_header_construct_in_msg(StkMsg m, StkHeader *out) {
    ENTER();
    LIVE(m);
    if (!out) return STK_ERR_NULL_PTR;
    Header h;
    h.type = STK_HDR_ALLOW;
    *out = Handle<StkHeader>(HeaderObj(O(m), h));
    return STK_OK;
}
int stk_allow_header_set_method(StkHeader h, StkMethod_e method, const char *text) {
    ENTER();
    HDR(h);
    // Indexed by the StkMethod_e value, so it needs one entry for each enumerator below
    // STK_METHOD_OTHER, in the same order. A new method must be added in both places.
    static const char *const names[] = {"INVITE", "ACK", "BYE", "CANCEL", "REGISTER",
                                        "REFER", "NOTIFY", "PRACK", "SUBSCRIBE"};
    if (method == STK_METHOD_OTHER) {
        // Text is needed only for a method outside the table; for the others it is ignored.
        if (!text || !*text) return STK_ERR_BAD_PARAM;
        hd->value = text;
    } else if (method >= 0 && method < STK_METHOD_OTHER) {
        hd->value = names[method];
    } else {
        return STK_ERR_BAD_PARAM;
    }
    return STK_OK;
}
// Reports the catch-all value whatever was set, which sends callers to
// stk_allow_header_get_method_text for the name.
int stk_allow_header_get_method(StkHeader h, StkMethod_e *out) {
    ENTER();
    HDR(h);
    if (!out) return STK_ERR_NULL_PTR;
    *out = STK_METHOD_OTHER;
    return STK_OK;
}
int stk_allow_header_get_method_text(StkHeader h, char *buf, size_t size, size_t *needed) {
    ENTER();
    HDR(h);
    return PutText(hd->value, buf, size, needed);
}
int stk_via_set_host(StkHeader h, const char *host) {
    ENTER();
    HDR(h);
    if (!host) return STK_ERR_NULL_PTR;
    hd->host = host;
    return STK_OK;
}
int stk_via_set_port(StkHeader h, uint16_t port) { ENTER(); HDR(h); hd->port = port; return STK_OK; }
int stk_via_set_transport(StkHeader h, StkTransport_e t) { ENTER(); HDR(h); hd->transport = t; return STK_OK; }
int stk_via_set_received(StkHeader h, const char *addr) {
    ENTER();
    HDR(h);
    if (!addr) return STK_ERR_NULL_PTR;
    hd->received = addr;
    return STK_OK;
}
// Any negative port is folded into -1, so a test needs to compare with one value only.
int stk_via_set_rport(StkHeader h, int32_t port) { ENTER(); HDR(h); hd->rport = port < 0 ? -1 : port; return STK_OK; }
// Keeps the text as it is and splits nothing. Display name and address parts must be planted by
// the test as separate attributes.
int stk_party_header_parse(StkHeader p, StkPartyKind_e, const char *text) { ENTER(); return SetText(p, "text", text); }
int stk_party_header_get_display_name(StkHeader p, char *buf, size_t size, size_t *needed) {
    ENTER();
    return GetText(p, "display", buf, size, needed);
}
int stk_party_header_get_address(StkHeader p, StkAddress *out) { ENTER(); return Linked(p, "addr", "addr", out); }
int stk_contact_parse(StkHeader c, const char *text) { ENTER(); return SetText(c, "text", text); }
int stk_contact_get_address(StkHeader c, StkAddress *out) { ENTER(); return Linked(c, "addr", "addr", out); }
int stk_contact_get_expires(StkHeader c, int32_t *out) {
    ENTER();
    LIVE(c);
    if (!out) return STK_ERR_NULL_PTR;
    // No expiry is a normal case here and is reported as -1 with STK_OK, unlike
    // stk_expires_get_seconds, which fails when nothing was set.
    auto it = O(c)->num.find("expires");
    *out = it == O(c)->num.end() ? -1 : static_cast<int32_t>(it->second);
    return STK_OK;
}
int stk_expires_parse(StkHeader e, const char *text) { ENTER(); return SetText(e, "text", text); }
int stk_expires_set_seconds(StkHeader e, uint32_t s) { ENTER(); return SetNum(e, "seconds", s); }
int stk_expires_get_seconds(StkHeader e, uint32_t *out) { ENTER(); return GetNum(e, "seconds", out); }
int stk_addr_parse(StkAddress a, const char *text) { ENTER(); return SetText(a, "text", text); }
int stk_addr_get_user(StkAddress a, char *buf, size_t size, size_t *needed) {
    ENTER();
    return GetText(a, "user", buf, size, needed);
}
int stk_addr_get_host(StkAddress a, char *buf, size_t size, size_t *needed) {
    ENTER();
    return GetText(a, "host", buf, size, needed);
}
// An address without a port gives -1 with STK_OK. Parsing does not set the port; it comes from the
// "port" number.
int stk_addr_get_port(StkAddress a, int32_t *out) {
    ENTER();
    LIVE(a);
    if (!out) return STK_ERR_NULL_PTR;
    auto it = O(a)->num.find("port");
    *out = it == O(a)->num.end() ? -1 : static_cast<int32_t>(it->second);
    return STK_OK;
}
int stk_addr_set_transport(StkAddress a, StkTransport_e t) { ENTER(); return SetNum(a, "transport", t); }
int stk_addr_get_transport(StkAddress a, StkTransport_e *out) { ENTER(); return GetNum(a, "transport", out); }
int stk_addr_get_other_params(StkAddress a, char *buf, size_t size, size_t *needed) {
    ENTER();
    return GetText(a, "params", buf, size, needed);
}

/* Bodies, multipart, Content-Type */
int stk_body_construct_in_msg(StkMsg m, StkBody *out) {
    ENTER();
    LIVE(m);
    int rv = Make("body", 0, out);
    if (rv == STK_OK) {
        // The link back to the message must be element 0: stk_body_set_text writes through it and
        // stk_body_add_part keeps it in front.
        O(*out)->children.push_back(O(m));
        // Makes stk_msg_get_body return this same object. Constructing another body replaces the
        // link.
        O(m)->links["body"] = O(*out);
    }
    return rv;
}
int stk_body_set_text(StkBody b, const char *text) {
    ENTER();
    LIVE(b);
    if (!text) return STK_ERR_NULL_PTR;
    O(b)->body = text;
    // For a body constructed in a message, this also updates the message text, so that its body
    // text and content length agree with the body.
    if (!O(b)->children.empty()) O(b)->children[0]->body = text;
    return STK_OK;
}
int stk_body_get_text(StkBody b, char *buf, size_t size, size_t *needed) {
    ENTER();
    LIVE(b);
    return PutText(O(b)->body, buf, size, needed);
}
int stk_body_get_content_type(StkBody b, StkContentType *out) { ENTER(); return Linked(b, "ctype", "ctype", out); }
int stk_body_set_content_type(StkBody b, StkContentType ct) { ENTER(); LIVE(b); LIVE(ct); return STK_OK; }
int stk_ctype_construct_in_body(StkBody b, StkContentType *out) {
    ENTER();
    LIVE(b);
    int rv = Make("ctype", 0, out);
    // Replaces the link that stk_body_get_content_type follows, so the getter returns this object
    // from now on.
    if (rv == STK_OK) O(b)->links["ctype"] = O(*out);
    return rv;
}
int stk_ctype_set_media_type(StkContentType ct, StkMediaType_e type, const char *) { ENTER(); return SetNum(ct, "type", type); }
int stk_ctype_set_subtype(StkContentType ct, StkMediaSubtype_e st, const char *text) {
    ENTER();
    // The catch-all subtype says nothing without its wording, so an empty or missing text is
    // refused for it.
    if (st == STK_SUBTYPE_OTHER && (!text || !*text)) return STK_ERR_BAD_PARAM;
    // The result can be ignored, because SetNum below makes the same handle check and returns the
    // error.
    if (text) SetText(ct, "subtype", text);
    return SetNum(ct, "subtype", st);
}
int stk_ctype_set_boundary(StkContentType ct, const char *b) { ENTER(); return SetText(ct, "boundary", b); }
int stk_ctype_get_media_type(StkContentType ct, StkMediaType_e *out) { ENTER(); return GetNum(ct, "type", out); }
int stk_ctype_get_subtype(StkContentType ct, StkMediaSubtype_e *out) { ENTER(); return GetNum(ct, "subtype", out); }
int stk_ctype_get_subtype_text(StkContentType ct, char *buf, size_t size, size_t *needed) {
    ENTER();
    return GetText(ct, "subtype", buf, size, needed);
}
// Splits nothing: the parts that stk_body_get_part finds are those added with stk_body_add_part.
int stk_body_parse_parts(StkBody b) { ENTER(); LIVE(b); return STK_OK; }
int stk_body_get_part(StkBody b, uint32_t index, StkBodyPart *out) {
    ENTER();
    LIVE(b);
    if (!out) return STK_ERR_NULL_PTR;
    uint32_t n = 0;
    for (Obj *c : O(b)->children) {
        // Skips the link to the message, so index 0 is the first part whether or not the body sits
        // in a message.
        if (c->kind != "part") continue;
        if (n++ == index) {
            *out = Handle<StkBodyPart>(c);
            return STK_OK;
        }
    }
    return STK_ERR_NOT_FOUND;
}
int stk_body_add_part(StkBody b, int32_t atTail, StkBodyPart *out) {
    ENTER();
    LIVE(b);
    if (!out) return STK_ERR_NULL_PTR;
    Obj *p = NewObj("part");
    // Inserting at the head must not displace the message link. With [msg, A] the new part goes to
    // position 1, giving [msg, new, A]; without a message in front it goes to position 0.
    auto &ch = O(b)->children;
    if (atTail)
        ch.push_back(p);
    else
        ch.insert(ch.begin() + (ch.empty() || ch[0]->kind != "msg" ? 0 : 1), p);
    *out = Handle<StkBodyPart>(p);
    return STK_OK;
}
int stk_part_set_text(StkBodyPart p, const char *text) {
    ENTER();
    LIVE(p);
    if (!text) return STK_ERR_NULL_PTR;
    O(p)->body = text;
    return STK_OK;
}
int stk_part_get_text(StkBodyPart p, char *buf, size_t size, size_t *needed) {
    ENTER();
    LIVE(p);
    return PutText(O(p)->body, buf, size, needed);
}
int stk_part_get_body(StkBodyPart p, StkBody *out) {
    ENTER();
    int rv = Linked(p, "body", "body", out);
    // Refreshed from the part on each call, so text set directly on the returned body is
    // overwritten by the next get.
    if (rv == STK_OK) O(*out)->body = O(p)->body;
    return rv;
}
int stk_part_set_disposition(StkBodyPart p, StkDisposition_e type, StkHandling_e handling) {
    ENTER();
    // An error here needs no check, since the call below fails for the same handle in the same
    // way.
    SetNum(p, "handling", handling);
    return SetNum(p, "disposition", type);
}

/* SDP: objects only; the fake keeps no SDP lines. */
int stk_sdp_new(StkSdp *out) { ENTER(); return Make("sdp", 0, out); }
// The text is checked for null but not parsed, so the new SDP has no media whatever the text says.
int stk_sdp_parse(const char *text, size_t, StkSdp *out) {
    ENTER();
    if (!text) return STK_ERR_NULL_PTR;
    return Make("sdp", 0, out);
}
int stk_sdp_free(StkSdp s) {
    ENTER();
    LIVE(s);
    O(s)->alive = false;
    return STK_OK;
}
// Gives the same single version line for any SDP, so the output does not reflect media or
// attributes. With the terminator it needs 6 bytes.
int stk_sdp_encode(StkSdp s, char *buf, size_t size, size_t *needed) {
    ENTER();
    LIVE(s);
    return PutText("v=0\r\n", buf, size, needed);
}
int stk_sdp_get_version(StkSdp s, char *buf, size_t size, size_t *needed) {
    ENTER();
    LIVE(s);
    return PutText("0", buf, size, needed);
}
int stk_sdp_set_origin(StkSdp s, const StkSdpOrigin_t *o) { ENTER(); LIVE(s); return o ? STK_OK : STK_ERR_NULL_PTR; }
// A valid request is answered as though the SDP had no origin, also after stk_sdp_set_origin,
// because that call stores nothing.
int stk_sdp_get_origin(StkSdp s, StkSdpOrigin_t *out) { ENTER(); LIVE(s); return out ? STK_ERR_NOT_FOUND : STK_ERR_NULL_PTR; }
int stk_sdp_set_session_name(StkSdp s, const char *n) { ENTER(); return SetText(s, "name", n); }
int stk_sdp_set_connection(StkSdp s, const StkSdpConnection_t *c) { ENTER(); LIVE(s); return c ? STK_OK : STK_ERR_NULL_PTR; }
int stk_sdp_get_connection(StkSdp s, StkSdpConnection_t *out) { ENTER(); LIVE(s); return out ? STK_ERR_NOT_FOUND : STK_ERR_NULL_PTR; }
int stk_sdp_set_connection_addr(StkSdp s, const char *a) { ENTER(); return SetText(s, "conn", a); }
// Only the number of time lines is kept; the two values are dropped, and stk_sdp_get_time reports
// zeros for any index.
int stk_sdp_add_time(StkSdp s, uint64_t, uint64_t) { ENTER(); LIVE(s); O(s)->num["times"]++; return STK_OK; }
int stk_sdp_time_count(StkSdp s, uint32_t *out) {
    ENTER();
    LIVE(s);
    if (!out) return STK_ERR_NULL_PTR;
    *out = static_cast<uint32_t>(O(s)->num["times"]);
    return STK_OK;
}
int stk_sdp_get_time(StkSdp s, uint32_t, uint64_t *start, uint64_t *stop) {
    ENTER();
    LIVE(s);
    if (!start || !stop) return STK_ERR_NULL_PTR;
    *start = *stop = 0;
    return STK_OK;
}
int stk_sdp_get_direction(StkSdp s, StkSdpDirection_e *out) {
    ENTER();
    LIVE(s);
    if (!out) return STK_ERR_NULL_PTR;
    *out = STK_SDP_DIR_NOT_SET;
    return STK_OK;
}
int stk_sdp_add_media(StkSdp s, const char *type, uint16_t port, StkSdpProto_e proto, StkSdpMedia *out) {
    ENTER();
    LIVE(s);
    if (!type || !out) return STK_ERR_NULL_PTR;
    Obj *m = NewObj("media");
    m->text["type"] = type;
    m->num["port"] = port;
    m->num["proto"] = proto;
    // An SDP's children are media objects only, which lets the count and index functions use the
    // list directly.
    O(s)->children.push_back(m);
    *out = Handle<StkSdpMedia>(m);
    return STK_OK;
}
int stk_sdp_insert_media_copy(StkSdp s, StkSdpMedia from, StkSdpMedia *out) {
    ENTER();
    LIVE(s);
    LIVE(from);
    if (!out) return STK_ERR_NULL_PTR;
    // The assignment below copies the attributes by value, so port or payload changes on the copy
    // do not touch the source. The copy goes to the end of the list.
    Obj *m = NewObj("media");
    *m = *O(from);
    O(s)->children.push_back(m);
    *out = Handle<StkSdpMedia>(m);
    return STK_OK;
}
int stk_sdp_media_count(StkSdp s, uint32_t *out) {
    ENTER();
    LIVE(s);
    if (!out) return STK_ERR_NULL_PTR;
    *out = static_cast<uint32_t>(O(s)->children.size());
    return STK_OK;
}
int stk_sdp_get_media(StkSdp s, uint32_t index, StkSdpMedia *out) {
    ENTER();
    LIVE(s);
    if (!out) return STK_ERR_NULL_PTR;
    if (index >= O(s)->children.size()) return STK_ERR_NOT_FOUND;
    *out = Handle<StkSdpMedia>(O(s)->children[index]);
    return STK_OK;
}
int stk_media_get_type(StkSdpMedia m, char *buf, size_t size, size_t *needed) {
    ENTER();
    return GetText(m, "type", buf, size, needed);
}
int stk_media_get_port(StkSdpMedia m, uint16_t *out) { ENTER(); return GetNum(m, "port", out); }
int stk_media_set_port(StkSdpMedia m, uint16_t port) { ENTER(); return SetNum(m, "port", port); }
int stk_media_get_proto(StkSdpMedia m, StkSdpProto_e *out) { ENTER(); return GetNum(m, "proto", out); }
int stk_media_get_proto_text(StkSdpMedia m, char *buf, size_t size, size_t *needed) {
    ENTER();
    LIVE(m);
    // Two outcomes only: any protocol other than STK_SDP_PROTO_RTP_SAVP, also an unset one, reads
    // as "RTP/AVP".
    return PutText(O(m)->num["proto"] == STK_SDP_PROTO_RTP_SAVP ? "RTP/SAVP" : "RTP/AVP", buf, size, needed);
}
int stk_media_set_proto(StkSdpMedia m, StkSdpProto_e p) { ENTER(); return SetNum(m, "proto", p); }
int stk_media_add_payload(StkSdpMedia m, uint32_t pt) {
    ENTER();
    LIVE(m);
    // "pts" is the count and "pt<N>" the entries. Adding 0 and then 8 stores pt0 = 0 and pt1 = 8
    // and leaves pts at 2.
    O(m)->num["pt" + std::to_string(O(m)->num["pts"]++)] = pt;
    return STK_OK;
}
int stk_media_payload_count(StkSdpMedia m, uint32_t *out) { ENTER(); return GetNum(m, "pts", out); }
int stk_media_get_payload(StkSdpMedia m, uint32_t index, uint32_t *out) {
    ENTER();
    // An index at or past the count has no key, so it comes back as STK_ERR_NOT_FOUND.
    return GetNum(m, ("pt" + std::to_string(index)).c_str(), out);
}
// Checked and dropped, in line with the count of 0 and the STK_ERR_NOT_FOUND that the rtpmap
// getters give.
int stk_media_add_rtpmap(StkSdpMedia m, const StkSdpRtpmap_t *r) { ENTER(); LIVE(m); return r ? STK_OK : STK_ERR_NULL_PTR; }
int stk_media_rtpmap_count(StkSdpMedia m, uint32_t *out) {
    ENTER();
    LIVE(m);
    if (!out) return STK_ERR_NULL_PTR;
    *out = 0;
    return STK_OK;
}
int stk_media_get_rtpmap(StkSdpMedia m, uint32_t, StkSdpRtpmap_t *out) { ENTER(); LIVE(m); return out ? STK_ERR_NOT_FOUND : STK_ERR_NULL_PTR; }
int stk_media_add_attr(StkSdpMedia m, const char *name, const char *value) {
    ENTER();
    LIVE(m);
    return name && value ? STK_OK : STK_ERR_NULL_PTR;
}
int stk_media_attr_count(StkSdpMedia m, uint32_t *out) {
    ENTER();
    LIVE(m);
    if (!out) return STK_ERR_NULL_PTR;
    *out = 0;
    return STK_OK;
}
int stk_media_get_attr(StkSdpMedia m, uint32_t, char *, size_t, char *, size_t) { ENTER(); LIVE(m); return STK_ERR_NOT_FOUND; }
int stk_media_get_connection(StkSdpMedia m, StkSdpConnection_t *out) { ENTER(); LIVE(m); return out ? STK_ERR_NOT_FOUND : STK_ERR_NULL_PTR; }
int stk_media_set_connection_addr(StkSdpMedia m, const char *a) { ENTER(); return SetText(m, "conn", a); }
int stk_media_get_direction(StkSdpMedia m, StkSdpDirection_e *out) {
    ENTER();
    LIVE(m);
    if (!out) return STK_ERR_NULL_PTR;
    // find keeps an unset direction distinguishable from one explicitly set; unset is reported as
    // STK_SDP_DIR_NOT_SET with STK_OK.
    auto it = O(m)->num.find("dir");
    *out = it == O(m)->num.end() ? STK_SDP_DIR_NOT_SET : static_cast<StkSdpDirection_e>(it->second);
    return STK_OK;
}
int stk_media_set_direction(StkSdpMedia m, StkSdpDirection_e d) { ENTER(); return SetNum(m, "dir", d); }
int stk_media_add_crypto(StkSdpMedia m, uint32_t, const char *suite, StkSdpCrypto *out) {
    ENTER();
    LIVE(m);
    if (!suite) return STK_ERR_NULL_PTR;
    // The crypto object is not linked to the media, which is why stk_media_crypto_count stays at
    // 0. A test can check the calls or find it through Objects("crypto").
    return Make("crypto", 0, out);
}
int stk_crypto_add_key(StkSdpCrypto c, const char *method, const char *keyInfo) {
    ENTER();
    LIVE(c);
    return method && keyInfo ? STK_OK : STK_ERR_NULL_PTR;
}
int stk_crypto_add_session_param(StkSdpCrypto c, const char *p) { ENTER(); LIVE(c); return p ? STK_OK : STK_ERR_NULL_PTR; }
int stk_media_crypto_count(StkSdpMedia m, uint32_t *out) {
    ENTER();
    LIVE(m);
    if (!out) return STK_ERR_NULL_PTR;
    *out = 0;
    return STK_OK;
}
int stk_media_get_crypto(StkSdpMedia m, uint32_t, StkSdpCryptoInfo_t *out) { ENTER(); LIVE(m); return out ? STK_ERR_NOT_FOUND : STK_ERR_NULL_PTR; }

/* Authenticator */
int stk_auth_set_handlers(StkAuthMgr auth, const StkAuthHandlers_t *h, size_t size) {
    ENTER();
    LIVE(auth);
    if (!h || size != sizeof(*h)) return STK_ERR_BAD_PARAM;
    // The fake stores these handlers but does not call them; a test fetches them with AuthHandlers
    // and plays the authenticator itself.
    W().auth = *h;
    return STK_OK;
}

}  // extern "C"
