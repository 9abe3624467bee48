// Non-blocking name resolution on c-ares, driven from the stack's poll.
#include <ares.h>
#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <netdb.h>

#include <algorithm>
#include <cstring>

#include "Internal.h"
#include "phonesys/SysLog.h"

namespace stk {

namespace {
// Carries one address lookup through c-ares: allocated in DnsResolve, handed over as the callback
// argument, and freed by OnHost whatever the outcome.
struct Query {
    Stack *stack;
    std::function<void(std::vector<std::string>)> done;
};

void OnHost(void *arg, int status, int, struct hostent *he) {
    auto *q = static_cast<Query *>(arg);
    std::vector<std::string> ips;
    // Any failure leaves ips empty, so the caller sees an unresolved name as an empty list, not as
    // an error code.
    if (status == ARES_SUCCESS && he && he->h_addrtype == AF_INET) {
        for (char **p = he->h_addr_list; *p; p++) {
            char text[INET_ADDRSTRLEN];
            inet_ntop(AF_INET, *p, text, sizeof(text));
            ips.push_back(text);
        }
    }
    // ares_destroy ends pending lookups with ARES_EDESTRUCTION. The stack is then closing its
    // resolver, so nothing is posted and only the query is freed.
    if (status != ARES_EDESTRUCTION) {
        Stack *s = q->stack;
        auto done = std::move(q->done);
        // Posting keeps the caller's code out of the c-ares callback; it runs later from poll,
        // after q is gone, hence the move out of q.
        Post(s, [done, ips]() { done(ips); });
    }
    delete q;
}
struct SrvQuery {
    Stack *stack;
    std::function<void(std::vector<ares_srv_reply>)> done;
};

void OnSrv(void *arg, int status, int, unsigned char *abuf, int alen) {
    auto *q = static_cast<SrvQuery *>(arg);
    std::vector<ares_srv_reply> out;
    struct ares_srv_reply *reply = nullptr;
    if (status == ARES_SUCCESS && ares_parse_srv_reply(abuf, alen, &reply) == ARES_SUCCESS) {
        for (auto *r = reply; r; r = r->next) {
            ares_srv_reply copy = *r;
            copy.next = nullptr;
            // ares_free_data below releases the reply's own strings, so each record needs its own
            // host. Later vector copies share that pointer, and it must be freed exactly once: in
            // ResolveTargets at the end of the list, or below on destruction.
            copy.host = strdup(r->host);
            out.push_back(copy);
        }
        ares_free_data(reply);
    }
    if (status != ARES_EDESTRUCTION) {
        Stack *s = q->stack;
        auto done = std::move(q->done);
        Post(s, [done, out]() { done(out); });
    } else {
        for (auto &r : out) free(r.host);
    }
    delete q;
}

void AddIps(DnsList *list, const std::vector<std::string> &ips, StkTransport_e t, uint16_t port) {
    for (auto &ip : ips) {
        StkTransportAddr_t a{};
        a.transport = t;
        snprintf(a.addr, sizeof(a.addr), "%s", ip.c_str());
        a.port = port;
        list->ips.push_back(a);
    }
    // The total over the list, not this call's share: two targets with 2 and 1 addresses leave 3.
    list->counts.ipAddrElements = (uint32_t)list->ips.size();
}

// Resolves the SRV targets one after the other into the list.
void ResolveTargets(Stack *s, std::shared_ptr<std::vector<ares_srv_reply>> srv, size_t i, DnsList list,
                    StkTransport_e t, std::function<void(DnsList)> done) {
    // Past the last target the host strings are no longer needed, so they are freed before the
    // finished list is delivered.
    if (i >= srv->size()) {
        for (auto &r : *srv) free(r.host);
        done(list);
        return;
    }
    std::string host = (*srv)[i].host;
    uint16_t port = (*srv)[i].port;
    // The next target starts only when this one has answered, which keeps addresses in SRV order.
    // DnsResolve posts its result, so the recursion does not deepen the call stack.
    DnsResolve(s, host, [s, srv, i, list, t, done, port](std::vector<std::string> ips) mutable {
        // Counts targets tried, including those that gave no address.
        list.counts.hostNameElements++;
        AddIps(&list, ips, t, port);
        ResolveTargets(s, srv, i + 1, list, t, done);
    });
}

}  // namespace

void DnsResolveSip(Stack *s, const std::string &host, uint16_t port, StkTransport_e t, std::function<void(DnsList)> found) {
    in_addr probe;
    const bool address = inet_pton(AF_INET, host.c_str(), &probe) == 1;
    auto done = [address, host, found](DnsList list) {
        // The name stays empty when the host was already an IPv4 text.
        if (!address) list.name = host;
        found(list);
    };
    auto byName = [s, host, t, done](uint16_t p) {
        DnsResolve(s, host, [t, done, p](std::vector<std::string> ips) {
            DnsList list;
            AddIps(&list, ips, t, p);
            done(list);
        });
    };
    // Port 0 means none was given. An address has no SRV records to look up, so it takes the
    // transport's default port.
    if (port || address) {
        byName(port ? port : DefaultPort(t));
        return;
    }
    // No port: the SIP service records of the domain (RFC 3263), else its address on 5060.
    std::string name = std::string(t == STK_TRANSPORT_TLS ? "_sips._tcp." : t == STK_TRANSPORT_TCP ? "_sip._tcp." : "_sip._udp.") + host;
    auto *q = new SrvQuery{s, [s, t, done, byName](std::vector<ares_srv_reply> srv) {
                               // A failed SRV query and one without records both arrive empty and
                               // fall back to the host's own addresses.
                               if (srv.empty()) {
                                   byName(DefaultPort(t));
                                   return;
                               }
                               // Lower priority first, then higher weight: (10, 5), (20, 0), (10,
                               // 60) become (10, 60), (10, 5), (20, 0).
                               std::stable_sort(srv.begin(), srv.end(), [](const ares_srv_reply &a, const ares_srv_reply &b) {
                                   return a.priority != b.priority ? a.priority < b.priority : a.weight > b.weight;
                               });
                               DnsList list;
                               list.counts.srvElements = (uint32_t)srv.size();
                               ResolveTargets(s, std::make_shared<std::vector<ares_srv_reply>>(srv), 0, list, t, done);
                           }};
    ares_search(static_cast<ares_channel>(s->dns), name.c_str(), ns_c_in, ns_t_srv, OnSrv, q);
}

int DnsInit(Stack *s) {
    // Library setup happens once per process, however many stacks start; a failed attempt is
    // repeated on the next call.
    static bool libInit = false;
    if (!libInit) {
        if (ares_library_init(ARES_LIB_INIT_ALL) != ARES_SUCCESS) return STK_ERR_UNDEFINED;
        libInit = true;
    }
    ares_channel ch;
    struct ares_options opt;
    memset(&opt, 0, sizeof(opt));
    // c-ares reads only the option fields whose bits are in the mask.
    int mask = 0;
    char *domains[STK_MAX_DNS_DOMAINS];
    if (s->cfg.dnsDomainCount > 0) {
        for (uint32_t i = 0; i < s->cfg.dnsDomainCount; i++) domains[i] = s->cfg.dnsDomains[i];
        opt.domains = domains;
        opt.ndomains = (int)s->cfg.dnsDomainCount;
        mask |= ARES_OPT_DOMAINS;
    }
    // In milliseconds, as ARES_OPT_TIMEOUTMS says.
    opt.timeout = 2000;
    opt.tries = 2;
    mask |= ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES;
    if (ares_init_options(&ch, &opt, mask) != ARES_SUCCESS) return STK_ERR_UNDEFINED;
    if (s->cfg.dnsServerCount > 0) {
        std::string csv;
        for (uint32_t i = 0; i < s->cfg.dnsServerCount; i++) {
            const StkDnsServer_t &d = s->cfg.dnsServers[i];
            // The extra byte guarantees a terminator even when the configured text fills its
            // field.
            char addr[sizeof(d.addr) + 1];
            memcpy(addr, d.addr, sizeof(d.addr));
            addr[sizeof(d.addr)] = 0;
            if (!csv.empty()) csv += ",";
            // A server port of 0 becomes 53.
            csv += std::string(addr) + ":" + std::to_string(d.port ? d.port : 53);
        }
        // A rejected list is logged and initialization still succeeds.
        if (ares_set_servers_ports_csv(ch, csv.c_str()) != ARES_SUCCESS)
            SysLog("siptk: bad DNS server list %s", csv.c_str());
    }
    s->dns = ch;
    return STK_OK;
}

void DnsEnd(Stack *s) {
    // Pending callbacks run inside this call and free their queries.
    if (s->dns) ares_destroy(static_cast<ares_channel>(s->dns));
    s->dns = nullptr;
}

int DnsFds(Stack *s, fd_set *rd, fd_set *wr) {
    if (!s->dns) return -1;
    // ares_fds returns the highest descriptor plus one, or 0 for none; subtracting one gives the
    // highest fd, or -1.
    return ares_fds(static_cast<ares_channel>(s->dns), rd, wr) - 1;
}

void DnsRun(Stack *s, fd_set *rd, fd_set *wr) {
    if (!s->dns) return;
    fd_set er, ew;
    // Without fd sets, empty ones let c-ares handle its timeouts alone.
    if (!rd) {
        FD_ZERO(&er);
        FD_ZERO(&ew);
        rd = &er;
        wr = &ew;
    }
    ares_process(static_cast<ares_channel>(s->dns), rd, wr);
}

void DnsResolve(Stack *s, const std::string &host, std::function<void(std::vector<std::string>)> done) {
    in_addr probe;
    if (inet_pton(AF_INET, host.c_str(), &probe) == 1) {
        std::vector<std::string> ips{host};
        // Even an immediate answer is posted, so done never runs before this function returns.
        Post(s, [done, ips]() { done(ips); });
        return;
    }
    auto *q = new Query{s, std::move(done)};
    ares_gethostbyname(static_cast<ares_channel>(s->dns), host.c_str(), AF_INET, OnHost, q);
}

}  // namespace stk
