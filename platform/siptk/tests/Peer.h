// A toolkit stack on 127.0.0.1 for tests, recording every transaction event.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../../../tests/peers/kamailio/Kamailio.h"
#include "phonetest/PhoneRoot.h"
#include "siptk/Engine.h"
#include "siptk/SipTk.h"

namespace stktest {

// Runs real SIP stacks inside a test process and lets the test drive them by polling. A test
// builds a Peer, sends requests through it, then polls until its predicate holds; the stack's
// handlers add to the peer's event and body lists, which the test inspects. Handlers reach their
// peer through one global pointer, so that pointer must name the peer whose stack is being polled.
// Helper processes and loopback ports supply the other end of a call, and a table-driven DNS
// server can stand behind a peer's look-ups.
struct Event {
    StkTransc transc;
    StkTranscState_e state;
    StkTranscReason_e reason;
    uint16_t code;
    std::string method;
};

// Starts a peer program in dir; its output goes to dir/<name>.out.
inline pid_t Spawn(const std::vector<std::string> &args, const std::string &dir, const std::string &name) {
    // Returns without waiting for the program to start. The caller owns the child and must reap
    // it; a failed fork comes back as -1.
    pid_t pid = fork();
    if (pid == 0) {
        // The directory changes before the open and the exec, so the output file lands in dir and
        // a relative args[0] is resolved against dir as well.
        if (chdir(dir.c_str()) != 0) _exit(126);
        int fd = open((name + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char *> argv;
        for (auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        // execv does no PATH search, so args[0] must be a path. It returns only on failure, and
        // _exit then ends the child without running the test process's exit handlers or flushing
        // its copied stdio buffers.
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// A socket bound to 127.0.0.1 on a port the system picks.
inline int BoundLoopback(int type, uint16_t *port) {
    // The socket is bound but not listening, so a TCP caller still has to call listen. The caller
    // closes the descriptor.
    int fd = socket(AF_INET, type, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, (sockaddr *)&sa, sizeof(sa));
    // sin_port was left at zero, which makes bind choose a port; getsockname is the way to learn
    // which one.
    socklen_t len = sizeof(sa);
    getsockname(fd, (sockaddr *)&sa, &len);
    *port = ntohs(sa.sin_port);
    return fd;
}

// A loopback port free for UDP and TCP a moment ago, kept from the other
// tests' pickers (peers::FreeUdpTcpPort).
inline uint16_t FreePort() { return peers::FreeUdpTcpPort(); }

// One stack per test; handlers find it through a global (the contract's
// handlers carry no context).
class Peer {
public:
    // On failure the constructor leaves ok false and the current peer unchanged, so a test checks
    // ok before using the stack.
    explicit Peer(uint32_t t1 = 500, uint32_t t2 = 4000, bool tcp = true, uint32_t maxTransactions = 100,
                  uint16_t dnsPort = 9, uint32_t provisionalMs = 0, const char *supported = "",
                  const char *accept = "") {
        StkStackCfg_t cfg;
        // Defaults go in first because the call fills the whole structure; the assignments below
        // then override single fields.
        stk_stack_cfg_defaults(&cfg, sizeof(cfg));
        strcpy(cfg.udpAddr, "127.0.0.1");
        cfg.udpPort = 0;
        strcpy(cfg.tcpAddr, "127.0.0.1");
        cfg.tcpPort = 0;
        cfg.tcpEnabled = tcp;
        cfg.t1Ms = t1;
        cfg.t2Ms = t2;
        // Scales with t1, so a test that shortens t1 also shortens the timeout: 500 gives 32000
        // ms, 50 gives 3200 ms.
        cfg.generalRequestTimeoutMs = 64 * t1;
        cfg.maxTransactions = maxTransactions;
        // Zero keeps the stack's default.
        if (provisionalMs) cfg.provisionalTimerMs = provisionalMs;
        snprintf(cfg.supported, sizeof cfg.supported, "%s", supported);
        snprintf(cfg.accept, sizeof cfg.accept, "%s", accept);
        // Name look-ups never leave the host: the only DNS server is local
        // (by default a closed port).
        cfg.dnsServerCount = 1;
        strcpy(cfg.dnsServers[0].addr, "127.0.0.1");
        cfg.dnsServers[0].port = dnsPort;
        ok = stk_stack_construct(&cfg, sizeof(cfg), &stack) == STK_OK;
        if (!ok) return;
        StkTranscMgr mgr;
        stk_stack_get_transc_mgr(stack, &mgr);
        transcMgr = mgr;
        StkTranscHandlers_t h{};
        // A method is taken when it has an entry in take, even one whose answer is 0.
        h.created = [](StkTransc t, StkAppHandle *app, int32_t *takes) {
            char m[64];
            stk_transc_get_method(t, m, sizeof(m), nullptr);
            *takes = Current()->take.count(m) ? 1 : 0;
            *app = 7;
        };
        // The event is recorded before any reply or termination, so state changes which those
        // calls set off are listed after it.
        h.stateChanged = [](StkTransc t, StkAppHandle, StkTranscState_e st, StkTranscReason_e r) {
            Peer *p = Current();
            Event e{t, st, r, 0, ""};
            char m[64];
            if (stk_transc_get_method(t, m, sizeof(m), nullptr) == STK_OK) e.method = m;
            stk_transc_get_response_code(t, &e.code);
            p->events.push_back(e);
            if (st == STK_TRANSC_STATE_GENERAL_REQUEST_RCVD) {
                StkMsg msg;
                if (stk_transc_get_received_msg(t, &msg) == STK_OK) {
                    // Only bodies that could be read are added, so indexes in bodies don't match
                    // those in events. The text ends at the first zero byte.
                    std::vector<char> body(65536);
                    if (stk_msg_get_body_text(msg, body.data(), body.size(), nullptr) == STK_OK) p->bodies.push_back(body.data());
                }
                // With take["MESSAGE"] = 200 a MESSAGE is answered 200 at once. With 0 it is taken
                // but left open, and the test responds itself using the handle in the event.
                auto it = p->take.find(e.method);
                if (it != p->take.end() && it->second) stk_transc_respond(t, it->second, nullptr);
            }
            if (st == STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD) stk_transc_terminate(t);
        };
        h.msgToSend = [](StkTransc, StkAppHandle, StkMsg msg) {
            StkHeader hd;
            if (stk_other_header_construct_in_msg(msg, &hd) == STK_OK) {
                stk_other_header_set_name(hd, "User-Agent");
                stk_other_header_set_value(hd, "deskphone-test");
            }
            return 0;
        };
        // Runs once the destination is resolved, so the override replaces the look-up's result. A
        // zero port leaves that result alone.
        h.finalDestResolved = [](StkTransc t, StkAppHandle, StkMsg) {
            Peer *p = Current();
            StkTransmitter trx;
            if (p->redirect.port && stk_transc_get_transmitter(t, &trx) == STK_OK) stk_trx_set_dest(trx, &p->redirect);
            return 0;
        };
        stk_transc_mgr_set_handlers(mgr, &h, sizeof(h));
        StkTransportMgr tm;
        stk_stack_get_transport_mgr(stack, &tm);
        StkLocalAddr la;
        if (stk_transport_get_local_addr(tm, STK_TRANSPORT_UDP, 0, &la) == STK_OK) udpPort = LocalPort(la);
        if (tcp && stk_transport_get_local_addr(tm, STK_TRANSPORT_TCP, 0, &la) == STK_OK) tcpPort = LocalPort(la);
        // The newest peer becomes current. With two peers alive, set this again before polling the
        // older one, or use PollBoth.
        Current() = this;
    }
    ~Peer() {
        // The stack goes down while the peer's members still exist, so handlers called during the
        // teardown can still record.
        if (ok) stk_stack_destruct(stack);
        if (Current() == this) Current() = nullptr;
    }

    static Peer *&Current() {
        static Peer *p = nullptr;
        return p;
    }

    // Sends an out-of-dialog request with an optional text body.
    StkTransc Send(const std::string &method, const std::string &uri, const std::string &body = "",
                   StkTransport_e transport = STK_TRANSPORT_UDP) {
        // Returns null if the transaction can't be created or the request is refused. Otherwise
        // the request is under way, and its outcome shows up in events through later polls.
        StkTransc t = nullptr;
        if (stk_transc_create(transcMgr, 0, &t) != STK_OK) return nullptr;
        if (!body.empty()) {
            StkMsg msg;
            StkBody b;
            StkContentType ct;
            stk_transc_get_outbound_msg(t, &msg);
            stk_body_construct_in_msg(msg, &b);
            stk_body_set_text(b, body.c_str());
            stk_ctype_construct_in_body(b, &ct);
            stk_ctype_set_media_type(ct, STK_MEDIA_TEXT, nullptr);
            stk_ctype_set_subtype(ct, STK_SUBTYPE_OTHER, "plain; charset=UTF-8");
        }
        stk_transc_set_to_text(t, ("To:<" + uri + ">").c_str());
        stk_transc_set_from_text(t, ("From:<sip:100@127.0.0.1:" + std::to_string(udpPort) + ">").c_str());
        StkAddress ru;
        stk_transc_new_address(t, &ru);
        stk_addr_parse(ru, uri.c_str());
        // UDP is not forced: a transport named in the URI itself stays in effect.
        if (transport != STK_TRANSPORT_UDP) stk_addr_set_transport(ru, transport);
        if (stk_transc_request(t, method.c_str(), ru) != STK_OK) return nullptr;
        return t;
    }

    // Connections the stack opens serve every request once connected, as
    // the phone's SIP library enables them.
    void EnableConnections() {
        StkTransportMgr tm;
        stk_stack_get_transport_mgr(stack, &tm);
        StkTransportHandlers_t h{};
        h.connStateChanged = [](StkConn c, StkAppHandle, StkConnState_e st, StkConnReason_e) {
            // Needed for connections opened after this call; the handler acts as each one reaches
            // the connected state.
            if (st == STK_CONN_STATE_TCP_CONNECTED) stk_conn_enable(c);
        };
        stk_transport_set_handlers(tm, &h, sizeof h);
    }

    // The outbound message of a new transaction that is never sent.
    StkMsg NewMessage() {
        StkTransc t = nullptr;
        StkMsg msg = nullptr;
        if (stk_transc_create(transcMgr, 0, &t) == STK_OK) stk_transc_get_outbound_msg(t, &msg);
        return msg;
    }

    // Polls until pred holds or `rounds` polls of stepMs passed.
    template <class F>
    bool PollUntil(F pred, int rounds = 300, uint32_t stepMs = 10) {
        // Polls before testing, so even a predicate that already holds costs one poll, and zero
        // rounds returns false untested. The defaults allow about 3 seconds: 300 rounds of 10 ms.
        for (int i = 0; i < rounds; i++) {
            stk_stack_poll(stack, stepMs);
            if (pred()) return true;
        }
        return false;
    }

    // Gives the earliest match, or null. The pointer goes stale once another event is appended, so
    // don't keep it across a poll.
    const Event *Find(StkTranscState_e st) const {
        for (auto &e : events)
            if (e.state == st) return &e;
        return nullptr;
    }

    static uint16_t LocalPort(StkLocalAddr la) {
        uint16_t port = 0;
        stk_engine_local_port(la, &port);
        return port;
    }

    // As a member it is built before the constructor body starts the stack and removed after the
    // destructor body has ended it.
    phonetest::TempPhoneRoot root;
    bool ok = false;
    StkStack stack = nullptr;
    StkTranscMgr transcMgr = nullptr;
    uint16_t udpPort = 0, tcpPort = 0;
    std::vector<Event> events;
    std::vector<std::string> bodies;
    std::map<std::string, uint16_t> take;  // methods the application takes, and its answer (0: none)
    StkTransportAddr_t redirect{};         // port set: requests leave for this address instead
};

// A DNS server on 127.0.0.1 answering from a table (tests/peers/dns_peer.py).
class DnsPeer {
public:
    // Blocks until the server reports its port, so look-ups can start right after construction. A
    // port of 0 means it didn't start.
    explicit DnsPeer(const std::vector<std::string> &records) {
        std::string src = getenv("PHONE_SOURCE_DIR") ? getenv("PHONE_SOURCE_DIR") : ".";
        std::vector<std::string> args = {"/usr/bin/python3", src + "/tests/peers/dns_peer.py"};
        args.insert(args.end(), records.begin(), records.end());
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            std::vector<char *> argv;
            for (auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        // The parent must drop its write end, or the read below would hang forever if the child
        // died without printing.
        close(out[1]);
        char buf[16] = {0};
        ssize_t n = read(out[0], buf, sizeof(buf) - 1);  // the port, once it is bound
        close(out[0]);
        port_ = n > 0 ? (uint16_t)atoi(buf) : 0;
    }
    ~DnsPeer() {
        // The guard matters: kill with -1 would signal every process the user may signal. Waiting
        // afterwards leaves no zombie.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    uint16_t port() const { return port_; }

private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

// Polls two stacks in turn until pred holds.
template <class F>
bool PollBoth(Peer &a, Peer &b, F pred, int rounds = 300) {
    for (int i = 0; i < rounds; i++) {
        // Each stack's handlers record into whichever peer is current, so the pointer switches
        // before each poll. Afterwards b stays current. 300 rounds of 5 ms per stack come to about
        // 3 seconds.
        Peer::Current() = &a;
        stk_stack_poll(a.stack, 5);
        Peer::Current() = &b;
        stk_stack_poll(b.stack, 5);
        if (pred()) return true;
    }
    return false;
}

}  // namespace stktest
