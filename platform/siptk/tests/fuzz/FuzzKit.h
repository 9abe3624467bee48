// Helpers of the toolkit's fuzz targets (one target per binary).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "siptk/Engine.h"
#include "siptk/SipTk.h"

namespace fuzzkit {

// The value of the first header of that name in a message text.
inline std::string HeaderOf(const std::string &msg, const char *name) {
    size_t at = msg.find(std::string("\r\n") + name + ": ");
    if (at == std::string::npos) return "";
    at += strlen(name) + 4;
    return msg.substr(at, msg.find("\r\n", at) - at);
}

// A UDP socket on 127.0.0.1 and the port the system gave it.
inline int LoopbackUdp(uint16_t *port) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, (sockaddr *)&sa, sizeof sa);
    socklen_t len = sizeof sa;
    getsockname(fd, (sockaddr *)&sa, &len);
    *port = ntohs(sa.sin_port);
    return fd;
}

// A stack on 127.0.0.1 (a port the system picks) on the stepped clock.
inline StkStack SteppedStack(const char *supported = "", uint32_t provisionalMs = 0) {
    stk_engine_clock_stepped(1);
    StkStackCfg_t cfg;
    stk_stack_cfg_defaults(&cfg, sizeof(cfg));
    strcpy(cfg.udpAddr, "127.0.0.1");
    cfg.udpPort = 0;
    snprintf(cfg.supported, sizeof cfg.supported, "%s", supported);
    if (provisionalMs) cfg.provisionalTimerMs = provisionalMs;
    StkStack s = nullptr;
    if (stk_stack_construct(&cfg, sizeof(cfg), &s) != STK_OK) abort();
    return s;
}

// Credentials and a constant MD5 for every challenge (the hash is never checked).
inline void FixedCredentials(StkStack s) {
    StkAuthMgr auth;
    stk_stack_get_auth_mgr(s, &auth);
    StkAuthHandlers_t ah{};
    ah.getSharedSecret = [](StkAuthMgr, void *, StkAuthObjKind_e, const StkPoolRef *, StkPoolRef *u, StkPoolRef *p) {
        stk_pool_append(u, "100", 4);
        stk_pool_append(p, "pw", 3);
    };
    ah.md5 = [](StkAuthMgr, const StkPoolRef *, uint32_t, StkPoolRef *out) {
        stk_pool_append(out, "0123456789abcdef0123456789abcdef", 33);
    };
    stk_auth_set_handlers(auth, &ah, sizeof ah);
}

}  // namespace fuzzkit

// libosip2 leaks the first Content-Type of a body part that carries two;
// nothing outside the library can free it.
extern "C" const char *__lsan_default_suppressions() { return "leak:osip_content_type_init\n"; }
