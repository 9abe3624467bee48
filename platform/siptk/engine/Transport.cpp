// UDP and TCP transports, connections, local addresses and transmitters.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Internal.h"
#include "phonesys/SysLog.h"
#include "siptk/Engine.h"

namespace stk {

namespace {
// Shared by every stack in the process. -1 means no value was set yet, so ApplyTcpTos leaves
// sockets alone; 0 is a real value and is applied.
int gTcpTos = -1;

// The current flags are read first so that adding O_NONBLOCK keeps the others.
void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// TCP sockets carry the type of service set by KvSetTcpQos, once set.
void ApplyTcpTos(int fd) {
    if (gTcpTos >= 0) setsockopt(fd, IPPROTO_IP, IP_TOS, &gTcpTos, sizeof(gTcpTos));
}

// The address TCP listens and connects on.
const char *TcpLocalAddr(const Stack *s) { return s->cfg.tcpAddr[0] ? s->cfg.tcpAddr : s->cfg.udpAddr; }

// Takes the port in host order. A null or empty address becomes the wildcard address and succeeds;
// other text must be a numeric IPv4 address, so a host name gives false. Some callers use it with
// a throwaway result just to validate text.
bool MakeSockAddr(const char *addr, uint16_t port, sockaddr_in *sa) {
    memset(sa, 0, sizeof(*sa));
    sa->sin_family = AF_INET;
    sa->sin_port = htons(port);
    if (!addr || !*addr) {
        sa->sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return inet_pton(AF_INET, addr, &sa->sin_addr) == 1;
}

StkTransportAddr_t FromSockAddr(const sockaddr_in &sa, StkTransport_e t) {
    StkTransportAddr_t a{};
    a.transport = t;
    a.addrType = STK_ADDR_IPV4;
    inet_ntop(AF_INET, &sa.sin_addr, a.addr, sizeof(a.addr));
    a.port = ntohs(sa.sin_port);
    return a;
}

// Sets la.fd and la.addr only once the socket is bound (and listening, for streams). On failure
// the new descriptor is closed and la keeps its earlier fd, so fd >= 0 stays the sign of an open
// local address.
int OpenSocket(LocalAddr &la, StkTransport_e t, const char *addr, uint16_t port) {
    la.transport = t;
    sockaddr_in sa;
    if (!MakeSockAddr(addr, port, &sa)) return STK_ERR_BAD_PARAM;
    int fd = socket(AF_INET, t == STK_TRANSPORT_UDP ? SOCK_DGRAM : SOCK_STREAM, 0);
    if (fd < 0) return STK_ERR_NETWORK;
    // A listener rebinds its port past old connections' TIME_WAIT. A
    // datagram socket must not share its port: with SO_REUSEADDR the system
    // may give two of them one port (port 0 too), and one then gets the
    // other's messages.
    int one = 1;
    if (t != STK_TRANSPORT_UDP) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    if (bind(fd, (sockaddr *)&sa, sizeof(sa)) != 0 ||
        (t != STK_TRANSPORT_UDP && listen(fd, 16) != 0)) {
        SysLog("siptk: cannot bind %s %s:%u: %s", TransportName(t), addr, port, strerror(errno));
        close(fd);
        return STK_ERR_NETWORK;
    }
    SetNonBlocking(fd);
    if (t != STK_TRANSPORT_UDP) ApplyTcpTos(fd);
    socklen_t len = sizeof(sa);
    // With port 0 the system picks the port, so the bound address is read back.
    // stk_engine_local_port reports this value, not the configured one.
    getsockname(fd, (sockaddr *)&sa, &len);
    la.fd = fd;
    la.addr = FromSockAddr(sa, t);
    return STK_OK;
}

// Changes c->state at once but leaves the callback to Post. The callback gets the captured st,
// because c->state may have moved on by then: ConnClose raises CLOSED and TERMINATED back to back,
// and the CLOSED callback must still say CLOSED.
void RaiseConnState(Conn *c, StkConnState_e st, StkConnReason_e reason) {
    c->state = st;
    Stack *s = c->stack;
    Post(s, [s, c, st, reason]() {
        // TransportClose may have deleted the connection since this was posted, so the pointer is
        // looked up before it is used.
        if (!IsLive(c, Kind::Conn)) return;
        // A callback given to stk_conn_create replaces the manager-wide handler for that
        // connection; the two are not both called.
        if (c->fn) c->fn(reinterpret_cast<StkConn>(c), c->app, st, reason);
        else if (s->transportH.connStateChanged)
            s->transportH.connStateChanged(reinterpret_cast<StkConn>(c), c->app, st, reason);
        // TERMINATED is the end of the object: it is freed here, after the application has heard
        // of it. ConnClose and TransportSend still read c after raising states, so they count on
        // this work not running inside Post itself.
        if (st == STK_CONN_STATE_TERMINATED) {
            Unregister(c);
            s->conns.erase(std::remove(s->conns.begin(), s->conns.end(), c), s->conns.end());
            CountUse(s, STK_RES_TRANSPORT, -1);
            delete c;
        }
    });
}

// Tells the application about a connection the stack made.
void RaiseCreated(Conn *c) {
    // The handler may store its own handle through &c->app. This has to be posted ahead of the
    // first RaiseConnState for the connection, since state callbacks read c->app when they run and
    // should find that handle.
    Stack *s = c->stack;
    Post(s, [s, c]() {
        if (IsLive(c, Kind::Conn) && s->transportH.connCreated)
            s->transportH.connCreated(reinterpret_cast<StkConn>(c), &c->app);
    });
}

// Fills in only the owner, handle and callback; the caller still sets the transport, socket and
// peer. From here on the connection counts against maxConnections, even before it has a socket.
Conn *NewConn(Stack *s, StkAppHandle app, StkConnStateFn fn) {
    auto *c = new Conn;
    c->stack = s;
    c->app = app;
    c->fn = fn;
    Register(c, Kind::Conn);
    s->conns.push_back(c);
    CountUse(s, STK_RES_TRANSPORT, 1);
    return c;
}

// Compares the address text and port but not the transport, which TransportSend checks separately.
bool SameAddr(const StkTransportAddr_t &a, const StkTransportAddr_t &b) {
    return a.port == b.port && strcmp(a.addr, b.addr) == 0;
}

// Errors found before a socket exists are returned and leave c unchanged. Once there is a socket
// the result is STK_OK, and success or failure is told through state events.
int ConnConnect(Conn *c, const char *localAddr, uint16_t localPort, const StkTransportAddr_t &dest) {
    sockaddr_in sa;
    if (!MakeSockAddr(dest.addr, dest.port, &sa)) return STK_ERR_BAD_PARAM;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return STK_ERR_NETWORK;
    // Must come before connect(), which would otherwise block the whole loop until the peer
    // answers.
    SetNonBlocking(fd);
    ApplyTcpTos(fd);
    // Binds only when the caller asks for a particular address or port. A wildcard address with
    // port 0 leaves both choices to the system.
    if ((localAddr && *localAddr && strcmp(localAddr, "0.0.0.0") != 0) || localPort) {
        sockaddr_in la;
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        if (MakeSockAddr(localAddr, localPort, &la)) bind(fd, (sockaddr *)&la, sizeof(la));
    }
    c->fd = fd;
    c->client = true;
    c->peer = dest;
    c->peer.transport = c->transport;
    // EINPROGRESS is the normal answer from a non-blocking connect. Even an immediate success goes
    // through CONNECTING: TransportRun sees the socket writable and makes the move to
    // TCP_CONNECTED in one place.
    if (connect(fd, (sockaddr *)&sa, sizeof(sa)) != 0 && errno != EINPROGRESS) {
        ConnClose(c, STK_CONN_REASON_ERROR);
        return STK_OK;  // the failure arrives as a state event
    }
    RaiseConnState(c, STK_CONN_STATE_CONNECTING, STK_CONN_REASON_UNDEFINED);
    return STK_OK;
}

// Length of the first whole message in a stream buffer; 0: not yet; -1: bad;
// -2: the header is there but its Content-Length is unusable (negative, not a
// number): the stream cannot be framed any further.
long StreamMessageLength(const std::string &in, size_t maxSize) {
    // Leading line breaks are skipped for parsing but counted in the returned length, so the
    // caller can erase them too. With 4 such bytes, a 100-byte header (blank line included) and
    // Content-Length 20, start is 4, end is 100 and the result is 100 + 4 + 20 = 124.
    size_t start = 0;
    while (start < in.size() && (in[start] == '\r' || in[start] == '\n')) start++;  // keep-alive CRLFs
    size_t end = in.find("\r\n\r\n", start);
    // Without a header end the buffer may grow only up to maxSize, so a peer that never finishes
    // its header cannot make it grow without limit.
    if (end == std::string::npos) return in.size() > maxSize ? -1 : 0;
    long clen = 0;
    size_t pos = start;
    // The last header line ends exactly at end, so pos becomes end + 2 and the loop stops. If no
    // length header is found, clen stays 0 and the message ends at the blank line.
    while (pos < end) {
        size_t eol = in.find("\r\n", pos);
        std::string line = in.substr(pos, eol - pos);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            // Blanks are removed from the name because SIP allows them before the colon; "l" is
            // the compact form of Content-Length.
            name.erase(std::remove_if(name.begin(), name.end(), ::isspace), name.end());
            if (IEquals(name, "Content-Length") || IEquals(name, "l")) {
                char *e = nullptr;
                clen = strtol(line.c_str() + colon + 1, &e, 10);
                while (*e == ' ' || *e == '\t') e++;
                // "20" and "20  " pass, while an empty value, "20x" and "-1" give -2. A number too
                // big for strtol comes back as LONG_MAX and is then refused by the size check
                // below.
                if (clen < 0 || e == line.c_str() + colon + 1 || *e) return -2;
            }
        }
        pos = eol + 2;
    }
    size_t total = end + 4 + (size_t)clen;
    // Tested before the body has arrived, so an oversized message is refused as soon as its header
    // is complete. Adding start keeps the leading line breaks out of the limit: in the example
    // above a maxSize of 120 still accepts 124.
    if (total > maxSize + start) return -1;
    return in.size() >= total ? (long)total : 0;
}

// Does one read, then takes every whole message out of c->in, since one read can hold several
// messages or only part of one.
void ConnRead(Conn *c) {
    char buf[8192];
    long n = ConnRecv(c, buf, sizeof(buf));
    // -1 means nothing to read for now, so the connection stays as it is; 0 is the peer's close,
    // and other negative values are errors.
    if (n == -1) return;
    if (n <= 0) {
        ConnClose(c, n == 0 ? STK_CONN_REASON_DISCONNECTED : STK_CONN_REASON_ERROR);
        return;
    }
    c->in.append(buf, (size_t)n);
    for (;;) {
        long len = StreamMessageLength(c->in, c->stack->cfg.maxMessageSize);
        if (len == -2) {
            // Answered (400) before the connection goes.
            size_t end = c->in.find("\r\n\r\n");
            size_t skip = c->in.find_first_not_of("\r\n");
            const char *head = c->in.data() + skip;
            size_t headLen = end + 4 - skip;
            if (InputChecked(c->stack, head, headLen, c->peer, c))
                InputUnreadable(c->stack, head, headLen, c->peer, c, "Malformed Content-Length");
            if (!IsLive(c, Kind::Conn) || c->fd < 0) return;
            // ConnClose drops whatever is still in c->out, so the answer has to be pushed out
            // before falling through to the close below.
            ConnFlush(c);
            if (!IsLive(c, Kind::Conn) || c->fd < 0) return;
        }
        if (len < 0) {
            SysLog("siptk: oversized or bad message on TCP from %s:%u", c->peer.addr, c->peer.port);
            ConnClose(c, STK_CONN_REASON_ERROR);
            return;
        }
        // The partial message stays in c->in and is completed by a later read.
        if (len == 0) return;
        // The message is copied out and removed from the buffer before it is handled, so its bytes
        // stay valid even if handling it closes or frees the connection.
        std::string msg = c->in.substr(0, (size_t)len);
        c->in.erase(0, (size_t)len);
        size_t skip = msg.find_first_not_of("\r\n");
        if (skip == std::string::npos) continue;
        InputMessage(c->stack, msg.data() + skip, msg.size() - skip, c->peer, c);
        // Handling a message may end the connection. IsLive comes first because c->fd may only be
        // read while c still exists.
        if (!IsLive(c, Kind::Conn) || c->fd < 0) return;
    }
}

void AcceptConn(Stack *s, const LocalAddr &la) {
    sockaddr_in sa;
    socklen_t len = sizeof(sa);
    int fd = accept(la.fd, (sockaddr *)&sa, &len);
    if (fd < 0) return;
    // At the limit the connection is still accepted and then closed. Left in the queue, it would
    // keep the listener readable and select() would return at once each time.
    if (s->conns.size() >= s->cfg.maxConnections) {
        close(fd);
        return;
    }
    SetNonBlocking(fd);
    ApplyTcpTos(fd);
    // There is no application callback here, so events go to the manager-wide handler, which first
    // learns of the connection through RaiseCreated.
    Conn *c = NewConn(s, 0, nullptr);
    c->fd = fd;
    c->transport = la.transport;
    c->peer = FromSockAddr(sa, la.transport);
    c->state = STK_CONN_STATE_TCP_CONNECTED;
    RaiseCreated(c);
    RaiseConnState(c, STK_CONN_STATE_TCP_CONNECTED, STK_CONN_REASON_SERVER_CONNECTED);
    if (c->transport == STK_TRANSPORT_TLS) TlsTcpConnected(c, STK_CONN_REASON_SERVER_CONNECTED);
}

}  // namespace

// Sends as much as the socket takes. On -1 the rest stays in c->out, which makes TransportFds
// watch for writability so that TransportRun calls this again; a result of 0 or another negative
// value closes the connection.
void ConnFlush(Conn *c) {
    if (c->transport == STK_TRANSPORT_TLS && !c->tlsUp) return;  // sent once the peer is verified
    while (!c->out.empty() && c->fd >= 0) {
        long n = ConnSend(c, c->out.data(), c->out.size());
        if (n == -1) return;
        if (n <= 0) {
            ConnClose(c, STK_CONN_REASON_ERROR);
            return;
        }
        c->out.erase(0, (size_t)n);
    }
}

// Whatever is neither TCP nor TLS, STK_TRANSPORT_UNDEFINED included, maps to the UDP address.
const LocalAddr &OwnLocal(const Stack *s, StkTransport_e t) {
    return t == STK_TRANSPORT_TCP ? s->tcp : t == STK_TRANSPORT_TLS ? s->tls : s->udp;
}

// TCP and TLS count as usable only while their listener is open. UDP and undefined pass without a
// look at the socket; SCTP is refused.
bool TransportUsable(const Stack *s, StkTransport_e t) {
    if (t == STK_TRANSPORT_SCTP) return false;
    return (t != STK_TRANSPORT_TCP && t != STK_TRANSPORT_TLS) || OwnLocal(s, t).fd >= 0;
}

uint16_t DefaultPort(StkTransport_e t) { return t == STK_TRANSPORT_TLS ? 5061 : 5060; }

// May be called again on the same connection: the socket part is harmless when repeated, and the
// dead flag makes sure transactions and the application are told only once. The object itself
// lives on until its TERMINATED event has been handled.
void ConnClose(Conn *c, StkConnReason_e reason) {
    TlsFreeConn(c);
    if (c->fd >= 0) {
        close(c->fd);
        c->fd = -1;
    }
    if (c->dead) return;
    c->dead = true;
    TranscConnClosed(c->stack, c);
    if (c->transport == STK_TRANSPORT_TLS) RaiseTlsState(c, STK_TLS_STATE_TERMINATED, reason);
    RaiseConnState(c, STK_CONN_STATE_CLOSED, reason);
    RaiseConnState(c, STK_CONN_STATE_TERMINATED, reason);
}

// UDP is opened always, TCP only if enabled. The first failure returns at once and leaves the
// sockets opened so far in place; TransportClose closes those that have a descriptor.
int TransportOpen(Stack *s) {
    s->udp.stack = s;
    s->tcp.stack = s;
    s->tls.stack = s;
    int rv = OpenSocket(s->udp, STK_TRANSPORT_UDP, s->cfg.udpAddr, s->cfg.udpPort);
    if (rv != STK_OK) return rv;
    Register(&s->udp, Kind::LocalAddr);
    if (s->cfg.tcpEnabled) {
        rv = OpenSocket(s->tcp, STK_TRANSPORT_TCP, TcpLocalAddr(s), s->cfg.tcpPort);
        if (rv != STK_OK) return rv;
        Register(&s->tcp, Kind::LocalAddr);
    }
    // The TLS listener opens only when exactly one address is configured. An empty TLS address
    // falls back to the TCP one, which itself falls back to the UDP one.
    if (s->cfg.tlsAddrCount == 1) {
        rv = OpenSocket(s->tls, STK_TRANSPORT_TLS, s->cfg.tlsAddr[0] ? s->cfg.tlsAddr : TcpLocalAddr(s), s->cfg.tlsPort);
        if (rv != STK_OK) return rv;
        Register(&s->tls, Kind::LocalAddr);
    }
    return STK_OK;
}

// Deletes connections directly, with no CLOSED or TERMINATED callbacks. Events already posted for
// them find IsLive false and do nothing. Per-connection TLS data is released before the engines.
void TransportClose(Stack *s) {
    for (Conn *c : s->conns) {
        TlsFreeConn(c);
        if (c->fd >= 0) close(c->fd);
        Unregister(c);
        delete c;
    }
    s->conns.clear();
    TlsFreeEngines(s);
    for (LocalAddr *la : {&s->udp, &s->tcp, &s->tls}) {
        if (la->fd >= 0) close(la->fd);
        la->fd = -1;
        Unregister(la);
    }
}

// Adds to the caller's sets without clearing them and returns the highest descriptor added, or -1
// if there was none.
int TransportFds(Stack *s, fd_set *rd, fd_set *wr) {
    int maxFd = -1;
    auto add = [&](int fd, fd_set *set) {
        // FD_SET outside 0 to FD_SETSIZE - 1 would write beyond the set, so such a descriptor is
        // not watched.
        if (fd < 0 || fd >= FD_SETSIZE) return;
        FD_SET(fd, set);
        maxFd = std::max(maxFd, fd);
    };
    add(s->udp.fd, rd);
    add(s->tcp.fd, rd);
    add(s->tls.fd, rd);
    for (Conn *c : s->conns) {
        if (c->fd < 0) continue;
        add(c->fd, rd);
        // Writability is asked for only when there is something to do with it. An idle connected
        // socket is nearly always writable, and watching it would turn the select loop into a busy
        // loop. Data queued before TLS is up does not count, as ConnFlush would not send it.
        if (c->state == STK_CONN_STATE_CONNECTING || (c->handshaking && c->wantWrite) ||
            (!c->out.empty() && (c->transport != STK_TRANSPORT_TLS || c->tlsUp)))
            add(c->fd, wr);
    }
    return maxFd;
}

void TransportRun(Stack *s, fd_set *rd, fd_set *wr) {
    if (s->udp.fd >= 0 && FD_ISSET(s->udp.fd, rd)) {
        // recvfrom cuts a long datagram to the buffer size without an error, so the buffer has one
        // byte more than the limit. With a limit of 4000, a 5000-byte datagram returns 4001 and is
        // dropped below instead of being parsed cut short.
        std::vector<char> buf(std::max<uint32_t>(s->cfg.maxMessageSize, 1500) + 1);
        // At most 64 datagrams are taken per pass so that heavy UDP traffic does not hold up the
        // connections; the rest keep the socket readable for the next pass.
        for (int i = 0; i < 64; i++) {
            sockaddr_in sa;
            socklen_t len = sizeof(sa);
            ssize_t n = recvfrom(s->udp.fd, buf.data(), buf.size(), 0, (sockaddr *)&sa, &len);
            if (n <= 0) break;
            if ((size_t)n > s->cfg.maxMessageSize) {
                SysLog("siptk: dropped oversized datagram (%zd bytes)", n);
                continue;
            }
            InputMessage(s, buf.data(), (size_t)n, FromSockAddr(sa, STK_TRANSPORT_UDP), nullptr);
        }
    }
    if (s->tcp.fd >= 0 && FD_ISSET(s->tcp.fd, rd)) AcceptConn(s, s->tcp);
    if (s->tls.fd >= 0 && FD_ISSET(s->tls.fd, rd)) AcceptConn(s, s->tls);
    // Works on a copy because handling a message can add connections to s->conns, which would
    // invalidate the iterator. IsLive then skips those freed in the meantime.
    std::vector<Conn *> conns = s->conns;
    for (Conn *c : conns) {
        if (!IsLive(c, Kind::Conn) || c->fd < 0) continue;
        if (FD_ISSET(c->fd, wr)) {
            if (c->state == STK_CONN_STATE_CONNECTING) {
                int err = 0;
                socklen_t len = sizeof(err);
                // Writable only says that the connect attempt is over; SO_ERROR says whether it
                // worked.
                getsockopt(c->fd, SOL_SOCKET, SO_ERROR, &err, &len);
                if (err) {
                    ConnClose(c, STK_CONN_REASON_ERROR);
                    continue;
                }
                RaiseConnState(c, STK_CONN_STATE_TCP_CONNECTED, STK_CONN_REASON_CLIENT_CONNECTED);
                if (c->transport == STK_TRANSPORT_TLS) TlsTcpConnected(c, STK_CONN_REASON_CLIENT_CONNECTED);
                continue;
            }
            if (c->handshaking) TlsStep(c);
            else ConnFlush(c);
        }
        // The write step above may have closed the connection.
        if (c->fd < 0 || !FD_ISSET(c->fd, rd)) continue;
        // A handshake step may wait for either direction, so both kinds of readiness lead to
        // TlsStep.
        if (c->handshaking) TlsStep(c);
        else if (c->transport != STK_TRANSPORT_TLS || c->tlsUp) ConnRead(c);
    }
}

// Returns 1 or 0, not an STK code. For UDP, 1 means the system took the whole datagram; for TCP
// and TLS it may only mean that the data is queued on a connection. connIo, if given, offers a
// connection to use and receives the one chosen.
int TransportSend(Stack *s, const std::string &data, const StkTransportAddr_t &dest, Conn **connIo,
                  const std::string &name) {
    if (data.size() > s->cfg.maxMessageSize) {
        SysLog("siptk: message of %zu bytes exceeds the size limit", data.size());
        return 0;
    }
    if (dest.transport == STK_TRANSPORT_UDP || dest.transport == STK_TRANSPORT_UNDEFINED) {
        sockaddr_in sa;
        if (!MakeSockAddr(dest.addr, dest.port, &sa) || s->udp.fd < 0) return 0;
        return sendto(s->udp.fd, data.data(), data.size(), 0, (sockaddr *)&sa, sizeof(sa)) ==
               (ssize_t)data.size();
    }
    if (dest.transport != STK_TRANSPORT_TCP && dest.transport != STK_TRANSPORT_TLS) return 0;
    Conn *c = connIo ? *connIo : nullptr;
    // The caller's pointer may outlive the connection, so it is looked up before c->dead is read.
    // A lost connection is replaced by the search or a new one below.
    if (c && (!IsLive(c, Kind::Conn) || c->dead)) c = nullptr;
    if (!c) {
        // Reuse a connection to the same peer once it serves other objects
        // (the application enabled it, or made it itself), or a server one
        // enabled for reuse by its alias.
        for (Conn *x : s->conns)
            if (!x->dead && x->fd >= 0 && x->transport == dest.transport &&
                ((x->enabled && SameAddr(x->peer, dest)) || (x->aliasEnabled && x->haveAlias && SameAddr(x->alias, dest)))) {
                c = x;
                break;
            }
    }
    if (!c) {
        if (s->conns.size() >= s->cfg.maxConnections) return 0;
        // The new connection is not enabled, so later sends to this peer find it only through
        // connIo until the application enables it.
        c = NewConn(s, 0, nullptr);
        c->transport = dest.transport;
        c->serverName = name;
        RaiseCreated(c);
        ConnConnect(c, TcpLocalAddr(s), 0, dest);
        if (c->dead) return 0;
    }
    if (connIo) *connIo = c;
    // Data always goes through c->out, which keeps messages in order. While the connect is pending
    // it just waits there, and TransportRun flushes it later.
    c->out += data;
    if (c->state == STK_CONN_STATE_TCP_CONNECTED) ConnFlush(c);
    return IsLive(c, Kind::Conn) && !c->dead;
}

// Only checks and records the address; no socket is opened or bound. Empty text is accepted as no
// particular address, and *local is untouched on error.
int SetLocalAddr(StkTransportAddr_t *local, StkTransport_e transport, StkAddrType_e type, const char *addr,
                 uint16_t port) {
    if (!addr) return STK_ERR_NULL_PTR;
    if (type != STK_ADDR_IPV4) return STK_ERR_NOT_SUPPORTED;
    in_addr probe;
    if (*addr && inet_pton(AF_INET, addr, &probe) != 1) return STK_ERR_BAD_PARAM;
    *local = StkTransportAddr_t{};
    local->transport = transport;
    snprintf(local->addr, sizeof(local->addr), "%s", addr);
    local->port = port;
    return STK_OK;
}

}  // namespace stk

using namespace stk;

extern "C" int stk_engine_input(StkStack stack, const void *data, size_t len, const StkTransportAddr_t *from) {
    Stack *s = Live<Stack>(stack, Kind::Stack);
    if (!s) return STK_ERR_NOT_FOUND;
    if (!data || !from) return STK_ERR_NULL_PTR;
    if (len > s->cfg.maxMessageSize) return STK_ERR_BAD_PARAM;
    // Takes the same path as a received datagram, with no connection attached.
    InputMessage(s, (const char *)data, len, *from, nullptr);
    return STK_OK;
}

int stk_transport_get_local_addr(StkTransportMgr mgr, StkTransport_e transport, uint32_t index,
                                 StkLocalAddr *out) {
    Mgr *m = LiveMgr(mgr, &Stack::transportMgr);
    if (!out) return STK_ERR_NULL_PTR;
    if (!m) return STK_ERR_NOT_FOUND;
    // There is one local address per transport, so 0 is the only valid index. The handle points at
    // a member of the stack itself and stops being valid at TransportClose.
    if (index != 0) return STK_ERR_NOT_FOUND;
    LocalAddr *la = transport == STK_TRANSPORT_UDP ? &m->stack->udp
                    : transport == STK_TRANSPORT_TCP ? &m->stack->tcp
                    : transport == STK_TRANSPORT_TLS ? &m->stack->tls : nullptr;
    if (!la || la->fd < 0) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkLocalAddr>(la);
    return STK_OK;
}

// Affects this one socket. gTcpTos is not changed, so sockets opened later do not pick the value
// up from there.
int stk_local_addr_set_tos(StkLocalAddr addr, uint8_t tos) {
    LocalAddr *la = Live<LocalAddr>(addr, Kind::LocalAddr);
    if (!la) return STK_ERR_NOT_FOUND;
    int v = tos;
    return setsockopt(la->fd, IPPROTO_IP, IP_TOS, &v, sizeof(v)) == 0 ? STK_OK : STK_ERR_NETWORK;
}

extern "C" int stk_engine_local_port(StkLocalAddr addr, uint16_t *port) {
    LocalAddr *la = Live<LocalAddr>(addr, Kind::LocalAddr);
    if (!port) return STK_ERR_NULL_PTR;
    if (!la) return STK_ERR_NOT_FOUND;
    *port = la->addr.port;
    return STK_OK;
}

int KvSetTcpQos(uint8_t tos) {
    gTcpTos = tos;
    // Sockets already open take it too (the listener's SYN-ACKs included).
    for (void *h : LiveOf(Kind::Stack)) {
        Stack *s = static_cast<Stack *>(h);
        if (s->tcp.fd >= 0) ApplyTcpTos(s->tcp.fd);
        if (s->tls.fd >= 0) ApplyTcpTos(s->tls.fd);
        for (Conn *c : s->conns)
            if (c->fd >= 0) ApplyTcpTos(c->fd);
    }
    return STK_OK;
}

int stk_conn_create(StkTransportMgr mgr, StkAppHandle app, StkConnStateFn stateFn, StkConn *out) {
    Mgr *m = LiveMgr(mgr, &Stack::transportMgr);
    if (!out) return STK_ERR_NULL_PTR;
    if (!m) return STK_ERR_NOT_FOUND;
    if (m->stack->conns.size() >= m->stack->cfg.maxConnections) return STK_ERR_OUT_OF_RESOURCES;
    // Created without a socket; stk_conn_init opens it.
    Conn *c = NewConn(m->stack, app, stateFn);
    c->enabled = true;  // the application makes it for its requests to that peer
    *out = reinterpret_cast<StkConn>(c);
    return STK_OK;
}

int stk_conn_init(StkConn conn, StkTransport_e transport, const char *localAddr, uint16_t localPort,
                  const char *destHost, uint16_t destPort) {
    Conn *c = Live<Conn>(conn, Kind::Conn);
    if (!c) return STK_ERR_NOT_FOUND;
    if (!destHost) return STK_ERR_NULL_PTR;
    if (transport != STK_TRANSPORT_TCP && transport != STK_TRANSPORT_TLS) return STK_ERR_BAD_PARAM;
    // A connection can be started only while it has no socket and is not closing. The checks all
    // come before c is changed, so a refused call can be repeated with better arguments.
    if (c->fd >= 0 || c->dead) return STK_ERR_BAD_STATE;
    StkTransportAddr_t dest{};
    dest.transport = transport;
    snprintf(dest.addr, sizeof(dest.addr), "%s", destHost);
    dest.port = destPort ? destPort : DefaultPort(transport);
    sockaddr_in probe;
    if (!MakeSockAddr(dest.addr, dest.port, &probe)) return STK_ERR_BAD_PARAM;  // IP text only
    // Must be set before ConnConnect, which copies it into c->peer.
    c->transport = transport;
    return ConnConnect(c, localAddr, localPort, dest);
}

int stk_conn_terminate(StkConn conn) {
    Conn *c = Live<Conn>(conn, Kind::Conn);
    if (!c) return STK_ERR_NOT_FOUND;
    if (c->dead) return STK_OK;
    // A connection that was never started has nothing to close, so the application gets TERMINATED
    // alone, without CLOSED. Setting dead here keeps a later ConnClose from raising the events
    // again.
    if (c->fd < 0 && c->state == STK_CONN_STATE_IDLE) {
        c->dead = true;
        RaiseConnState(c, STK_CONN_STATE_TERMINATED, STK_CONN_REASON_UNDEFINED);
        return STK_OK;
    }
    ConnClose(c, STK_CONN_REASON_DISCONNECTED);
    return STK_OK;
}

int stk_conn_get_state(StkConn conn, StkConnState_e *out) {
    Conn *c = Live<Conn>(conn, Kind::Conn);
    if (!out) return STK_ERR_NULL_PTR;
    if (!c) return STK_ERR_NOT_FOUND;
    *out = c->state;
    return STK_OK;
}

int stk_conn_set_app_handle(StkConn conn, StkAppHandle app) {
    Conn *c = Live<Conn>(conn, Kind::Conn);
    if (!c) return STK_ERR_NOT_FOUND;
    c->app = app;
    return STK_OK;
}

int stk_conn_get_app_handle(StkConn conn, StkAppHandle *out) {
    Conn *c = Live<Conn>(conn, Kind::Conn);
    if (!out) return STK_ERR_NULL_PTR;
    if (!c) return STK_ERR_NOT_FOUND;
    *out = c->app;
    return STK_OK;
}

int stk_conn_is_client(StkConn conn, int32_t *isClient) {
    Conn *c = Live<Conn>(conn, Kind::Conn);
    if (!isClient) return STK_ERR_NULL_PTR;
    if (!c) return STK_ERR_NOT_FOUND;
    *isClient = c->client ? 1 : 0;
    return STK_OK;
}

int stk_conn_enable(StkConn conn) {
    Conn *c = Live<Conn>(conn, Kind::Conn);
    if (!c) return STK_ERR_NOT_FOUND;
    // From now on TransportSend may pick this connection for any message to the same peer and
    // transport.
    c->enabled = true;
    return STK_OK;
}

int stk_conn_enable_by_alias(StkConn conn) {
    Conn *c = Live<Conn>(conn, Kind::Conn);
    if (!c) return STK_ERR_NOT_FOUND;
    // TransportSend also needs haveAlias and a matching alias address before it reuses the
    // connection this way.
    c->aliasEnabled = true;
    Stack *s = c->stack;
    Post(s, [s, c]() {
        if (IsLive(c, Kind::Conn) && s->transportH.connReuse)
            s->transportH.connReuse(reinterpret_cast<StkConn>(c), c->app);
    });
    return STK_OK;
}

/* Transmitters. */

static void RaiseTrxState(Trx *t, StkTrxState_e st) {
    // Works like RaiseConnState: the state changes now, the callback is posted with its own copy
    // of st, and the TERMINATED event frees a dead transmitter after its callback.
    t->state = st;
    Stack *s = t->stack;
    Post(s, [s, t, st]() {
        if (!IsLive(t, Kind::Trx)) return;
        if (t->fn) t->fn(reinterpret_cast<StkTransmitter>(t), t->app, st);
        if (t->dead && (st == STK_TRX_STATE_TERMINATED)) {
            Unregister(t);
            s->trxs.erase(std::remove(s->trxs.begin(), s->trxs.end(), t), s->trxs.end());
            delete t;
        }
    });
}

int stk_trx_create(StkTrxMgr mgr, StkAppHandle app, StkTrxStateFn stateFn, StkTransmitter *out) {
    Mgr *m = LiveMgr(mgr, &Stack::trxMgr);
    if (!out) return STK_ERR_NULL_PTR;
    if (!m) return STK_ERR_NOT_FOUND;
    auto *t = new Trx;
    t->stack = m->stack;
    t->app = app;
    t->fn = stateFn;
    Register(t, Kind::Trx);
    m->stack->trxs.push_back(t);
    *out = reinterpret_cast<StkTransmitter>(t);
    return STK_OK;
}

int stk_trx_set_local_addr(StkTransmitter trx, StkTransport_e transport, StkAddrType_e type,
                           const char *addr, uint16_t port) {
    Trx *t = Live<Trx>(trx, Kind::Trx);
    if (!t) return STK_ERR_NOT_FOUND;
    int rv = SetLocalAddr(&t->local, transport, type, addr, port);
    if (rv == STK_OK) t->haveLocal = true;
    return rv;
}

int stk_trx_set_dest(StkTransmitter trx, const StkTransportAddr_t *dest) {
    Trx *t = Live<Trx>(trx, Kind::Trx);
    if (!t) return STK_ERR_NOT_FOUND;
    if (!dest) return STK_ERR_NULL_PTR;
    sockaddr_in probe;
    // Unlike stk_conn_init, port 0 is refused here and gets no default.
    if (!MakeSockAddr(dest->addr, dest->port, &probe) || dest->port == 0) return STK_ERR_BAD_PARAM;
    t->dest = *dest;
    t->haveDest = true;
    return STK_OK;
}

int stk_trx_send_raw(StkTransmitter trx, const void *data, size_t len) {
    Trx *t = Live<Trx>(trx, Kind::Trx);
    if (!t) return STK_ERR_NOT_FOUND;
    if (!data) return STK_ERR_NULL_PTR;
    // A transmitter that belongs to a transaction cannot send raw data.
    if (t->dead || t->transc) return STK_ERR_BAD_STATE;
    if (!t->haveDest) return STK_ERR_BAD_STATE;
    RaiseTrxState(t, STK_TRX_STATE_SENDING);
    // The connection used is not remembered, so each call searches for a reusable one or makes a
    // new one.
    Conn *c = nullptr;
    int ok = TransportSend(t->stack, std::string((const char *)data, len), t->dest, &c);
    // Over TCP or TLS, MSG_SENT can come while the bytes are still queued, as TransportSend also
    // reports success then.
    RaiseTrxState(t, ok ? STK_TRX_STATE_MSG_SENT : STK_TRX_STATE_MSG_SEND_FAILURE);
    return ok ? STK_OK : STK_ERR_NETWORK;
}

int stk_trx_terminate(StkTransmitter trx) {
    Trx *t = Live<Trx>(trx, Kind::Trx);
    if (!t) return STK_ERR_NOT_FOUND;
    if (t->transc) return STK_ERR_BAD_STATE;  // ends with its transaction
    if (t->dead) return STK_OK;
    // Blocks further sends at once, while the handle stays valid until the posted TERMINATED event
    // has run.
    t->dead = true;
    RaiseTrxState(t, STK_TRX_STATE_TERMINATED);
    return STK_OK;
}

/* DNS lists. */

int stk_dns_list_counts(StkDnsList list, StkDnsCounts_t *out) {
    DnsList *d = Live<DnsList>(list, Kind::DnsList);
    if (!out) return STK_ERR_NULL_PTR;
    if (!d) return STK_ERR_NOT_FOUND;
    *out = d->counts;
    return STK_OK;
}

int stk_dns_list_get_ip(StkDnsList list, uint32_t index, StkTransportAddr_t *out) {
    DnsList *d = Live<DnsList>(list, Kind::DnsList);
    if (!out) return STK_ERR_NULL_PTR;
    if (!d) return STK_ERR_NOT_FOUND;
    // Indexes start at 0: with two addresses, 0 and 1 succeed and 2 gives not found, which is how
    // a caller can detect the end.
    if (index >= d->ips.size()) return STK_ERR_NOT_FOUND;
    *out = d->ips[index];
    return STK_OK;
}
