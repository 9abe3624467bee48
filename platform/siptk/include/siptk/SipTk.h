/*
 * SIP toolkit contract.
 *
 * The SIP client library (phonecore/siplib) talks to the SIP toolkit only
 * through this header. The toolkit owns the stack, transports, transactions,
 * registration clients, call legs, message/header/body objects, SDP objects,
 * the authenticator and the TLS engines; the library owns everything above.
 *
 * Conventions
 *  - Every call returns STK_OK (0) or a negative STK_ERR_* code.
 *  - Handles are opaque pointer-width values; NULL is "no object".
 *  - Every long-lived object (stack managers aside) carries an application
 *    handle (StkAppHandle, an integer the library chooses) that the toolkit
 *    hands back with every event of that object.
 *  - Text getters take (buf, size, needed): on success the text and its NUL
 *    are written and *needed (when not NULL) is set to strlen + 1. When the
 *    buffer is too short nothing but buf[0] = 0 is written, *needed gets the
 *    length the text needs (with its NUL) and STK_ERR_BUFFER_TOO_SMALL is
 *    returned. A missing item gives STK_ERR_NOT_FOUND.
 *  - Texts handed to setters are copied; the caller's buffer need not live on.
 *  - Numbers of states, reasons and kinds are part of the contract: the
 *    library logs and switches on them.
 *
 * Event delivery
 *  - Handlers run only inside stk_stack_poll(). No other call of this header
 *    calls a handler: a call that changes an object's state queues the event,
 *    and the next poll delivers it.
 *  - Events are delivered in the order they were raised. A handler may call
 *    stk_stack_poll() itself (nested poll): the nested call delivers the
 *    events still queued, including those the handler's own calls raised, in
 *    the same order, and returns; the outer poll then goes on with what is
 *    left. No event is delivered twice.
 *  - Terminating an object (stk_*_terminate) raises its final state event
 *    (Terminated, or the transmitter's final state); the handle stays valid
 *    until that event has been delivered. After it, calls on the handle
 *    return STK_ERR_NOT_FOUND; stk_leg_get_app_handle() and
 *    stk_regc_get_app_handle() are the documented way to ask whether the
 *    toolkit still knows an object.
 *  - Handlers installed with a NULL member are not called for that event;
 *    the toolkit then does its own default (for a created transaction: the
 *    toolkit handles it alone).
 */
#ifndef SIPTK_SIPTK_H
#define SIPTK_SIPTK_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------ */
/* Results                                                             */
/* ------------------------------------------------------------------ */

#define STK_OK 0
#define STK_ERR_UNDEFINED (-1)         /* any other failure */
#define STK_ERR_OUT_OF_RESOURCES (-2)  /* a pool or object table is full */
#define STK_ERR_BAD_PARAM (-3)         /* an argument out of its range */
#define STK_ERR_NULL_PTR (-4)          /* a required pointer is NULL */
#define STK_ERR_BAD_STATE (-5)         /* the object's state forbids the call */
#define STK_ERR_BUFFER_TOO_SMALL (-6)  /* text getter: see *needed */
#define STK_ERR_NOT_FOUND (-7)         /* object gone, item absent, end of list */
#define STK_ERR_NETWORK (-8)           /* socket or address failure */
#define STK_ERR_NOT_SUPPORTED (-9)
#define STK_ERR_PARSE (-10)            /* a text did not parse */

/* ------------------------------------------------------------------ */
/* Handles                                                             */
/* ------------------------------------------------------------------ */

typedef intptr_t StkAppHandle;

typedef struct StkRuntimeObj *StkRuntime;          /* runtime layer (timers, sockets) */
typedef struct StkStackObj *StkStack;
typedef struct StkLogObj *StkLog;
typedef struct StkPoolObj *StkPool;                /* application memory pool */
typedef struct StkRegcMgrObj *StkRegcMgr;
typedef struct StkMsgMgrObj *StkMsgMgr;
typedef struct StkLegMgrObj *StkLegMgr;
typedef struct StkAuthMgrObj *StkAuthMgr;
typedef struct StkTranscMgrObj *StkTranscMgr;
typedef struct StkTransportMgrObj *StkTransportMgr;
typedef struct StkTrxMgrObj *StkTrxMgr;            /* transmitter manager */

typedef struct StkRegClientObj *StkRegClient;
typedef struct StkCallLegObj *StkCallLeg;
typedef struct StkTranscObj *StkTransc;
typedef struct StkTransmitterObj *StkTransmitter;
typedef struct StkConnObj *StkConn;                /* TCP/TLS connection */
typedef struct StkLocalAddrObj *StkLocalAddr;      /* a listening local address */
typedef struct StkDnsListObj *StkDnsList;
typedef struct StkTlsEngineObj *StkTlsEngine;

typedef struct StkMsgObj *StkMsg;
typedef struct StkHeaderObj *StkHeader;            /* any header of a message */
typedef struct StkAddressObj *StkAddress;          /* a SIP URI */
typedef struct StkBodyObj *StkBody;
typedef struct StkBodyPartObj *StkBodyPart;
typedef struct StkContentTypeObj *StkContentType;

typedef struct StkSdpObj *StkSdp;                  /* SDP message */
typedef struct StkSdpMediaObj *StkSdpMedia;        /* one m= description of an StkSdp */
typedef struct StkSdpCryptoObj *StkSdpCrypto;      /* one a=crypto of a media description */

/* ------------------------------------------------------------------ */
/* Shared enumerations and records                                     */
/* ------------------------------------------------------------------ */

typedef enum {
    STK_TRANSPORT_UNDEFINED = -1,
    STK_TRANSPORT_UDP = 0,
    STK_TRANSPORT_TCP = 1,
    STK_TRANSPORT_SCTP = 2,  /* never used by the phone */
    STK_TRANSPORT_TLS = 3
} StkTransport_e;

typedef enum {
    STK_ADDR_IPV4 = 0,
    STK_ADDR_IPV6 = 1
} StkAddrType_e;

#define STK_ADDR_TEXT 48  /* room for any address text */
#define STK_HOST_TEXT 256

/* A transport address: where a message came from or goes to. */
typedef struct {
    StkTransport_e transport;
    StkAddrType_e addrType;
    char addr[STK_ADDR_TEXT];  /* dotted IPv4 text */
    uint16_t port;
} StkTransportAddr_t;

/* Outbound destination of a client's requests (registration client, call
 * leg, transaction): exactly one of ipAddr and hostName is given (the other
 * NULL or empty). port 0 lets the toolkit choose (5060/5061 or DNS). */
typedef struct {
    const char *ipAddr;
    const char *hostName;
    uint16_t port;
    StkTransport_e transport;
} StkOutboundDetails_t;

typedef enum {
    STK_MSG_REQUEST = 0,
    STK_MSG_RESPONSE = 1
} StkMsgType_e;

typedef enum {
    STK_METHOD_UNDEFINED = -1,
    STK_METHOD_INVITE = 0,
    STK_METHOD_ACK = 1,
    STK_METHOD_BYE = 2,
    STK_METHOD_CANCEL = 3,
    STK_METHOD_REGISTER = 4,
    STK_METHOD_REFER = 5,
    STK_METHOD_NOTIFY = 6,
    STK_METHOD_PRACK = 7,
    STK_METHOD_SUBSCRIBE = 8,
    STK_METHOD_OTHER = 9  /* given or read as text (INFO, OPTIONS, ...) */
} StkMethod_e;

/* Memory-pool text reference: where the toolkit keeps an input text or
 * wants an output appended (authenticator handlers). */
typedef struct {
    StkPool pool;
    void *page;
    int32_t offset;
} StkPoolRef;

/* ------------------------------------------------------------------ */
/* Runtime layer, stack, pools                                         */
/* ------------------------------------------------------------------ */

/* Runtime layer: timers and sockets of the application beside the stack's. */
typedef struct {
    uint32_t maxUserTimers;   /* the library passes 2 */
    uint32_t maxUserSockets;  /* the library passes 10 */
    uint32_t reserved;        /* 0 */
} StkRuntimeCfg_t;

int stk_runtime_init(void);
int stk_runtime_construct(const StkRuntimeCfg_t *cfg, size_t cfgSize, StkRuntime *out);
int stk_runtime_prepare_destruct(StkRuntime rt);
int stk_runtime_destruct(StkRuntime rt);
int stk_runtime_thread_clean(void);  /* drop the calling thread's toolkit state */
int stk_runtime_end(void);

/* DNS server entry (68 bytes, the layout the library fills). */
typedef struct {
    int32_t transport;  /* 0 */
    int32_t addrType;   /* 0: IPv4 */
    uint16_t port;      /* 53 */
    char addr[58];      /* dotted text */
} StkDnsServer_t;

#define STK_MAX_DNS_SERVERS 2
#define STK_MAX_DNS_DOMAINS 1
#define STK_DNS_DOMAIN_TEXT 64
#define STK_SUPPORTED_TEXT 64
#define STK_ACCEPT_TEXT 128

/* Stack configuration. stk_stack_cfg_defaults() fills every member with the
 * toolkit's defaults; the library then sets what it needs. */
typedef struct {
    uint32_t eventPayloadSize;        /* bytes; the library passes 23552 */
    char udpAddr[STK_ADDR_TEXT];      /* local UDP address */
    uint16_t udpPort;
    char tcpAddr[STK_ADDR_TEXT];      /* local TCP address; empty: none */
    uint16_t tcpPort;
    int32_t tcpEnabled;               /* 1: TCP transport (also needed for TLS) */
    uint32_t t1Ms;                    /* retransmission timer T1 */
    uint32_t t2Ms;                    /* retransmission timer T2 */
    uint32_t t4Ms;                    /* wait for retransmissions, toolkit default */
    uint32_t provisionalTimerMs;      /* wait for a final response after a provisional one */
    uint32_t generalRequestTimeoutMs; /* non-INVITE client transaction time-out */
    uint32_t inviteLingerMs;          /* time a finished INVITE transaction lingers */
    uint32_t generalLingerMs;         /* time a finished non-INVITE transaction lingers */
    uint32_t cancelInviteNoResponseMs;/* wait for a final response after CANCEL */
    uint32_t cancelGeneralNoResponseMs;
    char supported[STK_SUPPORTED_TEXT]; /* Supported header text, e.g. "100rel" or "" */
    int32_t reliableProvisional;      /* 1: PRACK supported */
    uint32_t tlsAddrCount;            /* 0 or 1 */
    char tlsAddr[STK_ADDR_TEXT];
    uint16_t tlsPort;
    uint32_t dnsServerCount;          /* 0 to STK_MAX_DNS_SERVERS */
    StkDnsServer_t dnsServers[STK_MAX_DNS_SERVERS];
    uint32_t dnsDomainCount;          /* 0 or 1 */
    char dnsDomains[STK_MAX_DNS_DOMAINS][STK_DNS_DOMAIN_TEXT];
    uint32_t maxCallLegs;             /* the library passes 40 */
    uint32_t maxTransactions;         /* 100 */
    uint32_t maxRegClients;           /* 20 */
    uint32_t maxConnections;          /* toolkit default */
    uint32_t maxMessageSize;          /* largest message accepted or sent */
    /* Content types the transaction handlers read, e.g. "text/plain,
     * application/pidf+xml": other bodies of requests they take get 415.
     * "": any. */
    char accept[STK_ACCEPT_TEXT];
} StkStackCfg_t;

int stk_stack_cfg_defaults(StkStackCfg_t *cfg, size_t cfgSize);
const char *stk_stack_version(void);
int stk_stack_construct(const StkStackCfg_t *cfg, size_t cfgSize, StkStack *out);
int stk_stack_destruct(StkStack stack);
/* Runs due timers and ready sockets, calling the handlers, then returns.
 * timeoutMs 0: never waits (the library always passes 0). */
int stk_stack_poll(StkStack stack, uint32_t timeoutMs);

int stk_stack_get_log(StkStack stack, StkLog *out);
int stk_stack_get_regc_mgr(StkStack stack, StkRegcMgr *out);
int stk_stack_get_msg_mgr(StkStack stack, StkMsgMgr *out);
int stk_stack_get_leg_mgr(StkStack stack, StkLegMgr *out);
int stk_stack_get_auth_mgr(StkStack stack, StkAuthMgr *out);
int stk_stack_get_transc_mgr(StkStack stack, StkTranscMgr *out);
int stk_stack_get_transport_mgr(StkStack stack, StkTransportMgr *out);
int stk_stack_get_trx_mgr(StkStack stack, StkTrxMgr *out);

typedef enum {
    STK_RES_CALL_LEGS = 0,
    STK_RES_TRANSACTIONS = 1,
    STK_RES_REG_CLIENTS = 2,
    STK_RES_TRANSPORT = 3,
    STK_RES_SUBSCRIPTIONS = 4
} StkResourceKind_e;

typedef struct {
    uint32_t totalAlloc;
    uint32_t inUse;
    uint32_t maxUsed;
} StkResourceCount_t;

int stk_stack_get_resources(StkStack stack, StkResourceKind_e kind, StkResourceCount_t *out);

/* SDP manager: built after the stack, destroyed before it. */
int stk_sdp_mgr_construct(void);
int stk_sdp_mgr_destruct(void);

/* Application memory pool: pages of pageSize bytes, at most pageCount. */
int stk_pool_construct(uint32_t pageSize, uint32_t pageCount, StkLog log, int32_t reserved,
                       const char *name, StkPool *out);
int stk_pool_destruct(StkPool pool);
/* Copies a pool text (NUL-terminated in the pool) into buf (text getter rules). */
int stk_pool_copy_out(const StkPoolRef *ref, char *buf, size_t size, size_t *needed);
/* Appends len bytes (include the NUL when the reader wants it) at ref. */
int stk_pool_append(StkPoolRef *ref, const void *data, size_t len);

/* ------------------------------------------------------------------ */
/* Transport manager, local addresses, connections                     */
/* ------------------------------------------------------------------ */

/* index 0 is the first local address of that transport. */
int stk_transport_get_local_addr(StkTransportMgr mgr, StkTransport_e transport, uint32_t index,
                                 StkLocalAddr *out);
int stk_local_addr_set_tos(StkLocalAddr addr, uint8_t tos);

/* Type-of-service byte of the stack's TCP sockets; imported by phonecore
 * beside the toolkit. Its result is not used by the library. */
int KvSetTcpQos(uint8_t tos);

typedef enum {
    STK_CONN_STATE_UNDEFINED = -1,
    STK_CONN_STATE_IDLE = 0,
    STK_CONN_STATE_READY = 1,
    STK_CONN_STATE_CONNECTING = 2,
    STK_CONN_STATE_TCP_CONNECTED = 3,
    STK_CONN_STATE_CLOSING = 4,
    STK_CONN_STATE_CLOSED = 5,
    STK_CONN_STATE_TERMINATED = 6,
    STK_CONN_STATE_SCTP_CONNECTED = 7
} StkConnState_e;

/* Reasons of connection and TLS state changes. */
typedef enum {
    STK_CONN_REASON_UNDEFINED = -1,
    STK_CONN_REASON_ERROR = 0,
    STK_CONN_REASON_CLIENT_CONNECTED = 1,
    STK_CONN_REASON_SERVER_CONNECTED = 2,
    STK_CONN_REASON_TLS_POST_CONNECTION_ASSERTION_FAILED = 3,
    STK_CONN_REASON_DISCONNECTED = 4
} StkConnReason_e;

typedef enum {
    STK_TLS_STATE_UNDEFINED = -1,
    STK_TLS_STATE_HANDSHAKE_COMPLETED = 0,
    STK_TLS_STATE_HANDSHAKE_READY = 1,
    STK_TLS_STATE_HANDSHAKE_STARTED = 2,
    STK_TLS_STATE_HANDSHAKE_FAILED = 3,
    STK_TLS_STATE_CLOSE_SEQUENCE_STARTED = 4,
    STK_TLS_STATE_CONNECTED = 5,
    STK_TLS_STATE_TERMINATED = 6
} StkTlsState_e;

typedef void (*StkConnStateFn)(StkConn conn, StkAppHandle app, StkConnState_e state,
                               StkConnReason_e reason);

/* A connection object not yet connected; its state handler is given here. */
int stk_conn_create(StkTransportMgr mgr, StkAppHandle app, StkConnStateFn stateFn, StkConn *out);
/* Opens transport (TCP or TLS) from the local address to host:port. */
int stk_conn_init(StkConn conn, StkTransport_e transport, const char *localAddr, uint16_t localPort,
                  const char *destHost, uint16_t destPort);
int stk_conn_terminate(StkConn conn);
int stk_conn_get_state(StkConn conn, StkConnState_e *out);
int stk_conn_set_app_handle(StkConn conn, StkAppHandle app);
int stk_conn_get_app_handle(StkConn conn, StkAppHandle *out);
int stk_conn_is_client(StkConn conn, int32_t *isClient);  /* 1: the phone opened it */
/* A connection the stack opened for one object's request serves other
 * objects' requests to that peer only once enabled; one the application
 * made with stk_conn_create serves them from the start. */
int stk_conn_enable(StkConn conn);           /* usable for requests of any object */
int stk_conn_enable_by_alias(StkConn conn);  /* reusable by its alias (server side) */

/* Certificate check of a TLS handshake: preverifyOk is the verdict of the
 * certificate store, verifyError its error number and errorText its text.
 * Returns 1 to accept the certificate, 0 to reject it. */
typedef int (*StkTlsCertCheckFn)(int32_t preverifyOk, int32_t verifyError, const char *errorText);

/* On a client connection the server's certificate must name the host name
 * the destination was resolved from, or the address when it was given as
 * one (or the connection was made with stk_conn_init). */
int stk_conn_tls_handshake(StkConn conn, StkTlsEngine engine, StkTlsCertCheckFn check);

/* Transport-manager handlers. */
typedef struct {
    /* A connection was made (either side); may set *app. */
    void (*connCreated)(StkConn conn, StkAppHandle *app);
    void (*connStateChanged)(StkConn conn, StkAppHandle app, StkConnState_e state,
                             StkConnReason_e reason);
    /* A server connection is offered for reuse. */
    void (*connReuse)(StkConn conn, StkAppHandle app);
    void (*tlsStateChanged)(StkConn conn, StkAppHandle app, StkTlsState_e state,
                            StkConnReason_e reason);
    /* After a handshake: *asserted = 1 accepts the peer (host name check). */
    void (*tlsPostConnectionAssert)(StkConn conn, StkAppHandle app, const char *peerHost,
                                    int32_t *asserted);
    /* The engine asks which engine to use for a server connection; return
     * 0 to keep the connection's own. */
    int (*tlsSelectEngine)(StkConn conn, StkAppHandle app, StkTlsEngine *engine);
} StkTransportHandlers_t;

int stk_transport_set_handlers(StkTransportMgr mgr, const StkTransportHandlers_t *h, size_t size);

/* ------------------------------------------------------------------ */
/* TLS engines                                                         */
/* ------------------------------------------------------------------ */

typedef enum {
    STK_TLS_ROLE_SERVER = 1,
    STK_TLS_ROLE_CLIENT = 2
} StkTlsRole_e;

typedef struct {
    StkTlsRole_e role;
    const uint8_t *privateKey;  /* DER */
    int32_t keyType;            /* 0: RSA */
    uint32_t keyLen;
    const uint8_t *cert;        /* DER */
    uint32_t certLen;
    uint32_t verifyDepth;       /* the library passes 5 */
} StkTlsEngineCfg_t;

int stk_tls_engine_construct(StkTransportMgr mgr, const StkTlsEngineCfg_t *cfg, size_t cfgSize,
                             StkTlsEngine *out);
int stk_tls_engine_check_key(StkTlsEngine engine);  /* key and certificate match */
int stk_tls_engine_add_trusted_ca(StkTlsEngine engine, const uint8_t *der, uint32_t len);

/* ------------------------------------------------------------------ */
/* DNS lists                                                           */
/* ------------------------------------------------------------------ */

typedef struct {
    uint32_t srvElements;
    uint32_t hostNameElements;
    uint32_t ipAddrElements;
} StkDnsCounts_t;

int stk_dns_list_counts(StkDnsList list, StkDnsCounts_t *out);
/* IP entries by index from 0 (resolution order); STK_ERR_NOT_FOUND past the end. */
int stk_dns_list_get_ip(StkDnsList list, uint32_t index, StkTransportAddr_t *out);

/* ------------------------------------------------------------------ */
/* Registration clients                                                */
/* ------------------------------------------------------------------ */

typedef enum {
    STK_REGC_STATE_UNDEFINED = -1,
    STK_REGC_STATE_IDLE = 0,
    STK_REGC_STATE_TERMINATED = 1,
    STK_REGC_STATE_REGISTERING = 2,
    STK_REGC_STATE_REDIRECTED = 3,
    STK_REGC_STATE_UNAUTHENTICATED = 4,
    STK_REGC_STATE_REGISTERED = 5,
    STK_REGC_STATE_FAILED = 6,
    STK_REGC_STATE_MSG_SEND_FAILURE = 7
} StkRegcState_e;

typedef enum {
    STK_REGC_REASON_UNDEFINED = -1,
    STK_REGC_REASON_USER_REQUEST = 0,
    STK_REGC_REASON_RESPONSE_SUCCESSFUL = 1,
    STK_REGC_REASON_RESPONSE_REDIRECTION = 2,
    STK_REGC_REASON_RESPONSE_UNAUTHENTICATED = 3,
    STK_REGC_REASON_RESPONSE_REQUEST_FAILURE = 4,  /* 4xx */
    STK_REGC_REASON_RESPONSE_SERVER_FAILURE = 5,   /* 5xx */
    STK_REGC_REASON_RESPONSE_GLOBAL_FAILURE = 6,   /* 6xx */
    STK_REGC_REASON_LOCAL_FAILURE = 7,
    STK_REGC_REASON_TRANSACTION_TIMEOUT = 8,
    STK_REGC_REASON_NORMAL_TERMINATION = 9,
    STK_REGC_REASON_GIVE_UP_DNS = 10,
    STK_REGC_REASON_NETWORK_ERROR = 11,
    STK_REGC_REASON_503_RECEIVED = 12,
    STK_REGC_REASON_CONTINUE_DNS = 13
} StkRegcReason_e;

typedef struct {
    void (*stateChanged)(StkRegClient rc, StkAppHandle app, StkRegcState_e state,
                         StkRegcReason_e reason);
    /* A REGISTER of this client is about to leave; headers may be added. */
    int (*msgToSend)(StkRegClient rc, StkAppHandle app, StkMsg msg);
    /* The request's destination was chosen (DNS done); the transaction's
     * transmitter may still be redirected, the message's Via changed. */
    int (*finalDestResolved)(StkRegClient rc, StkAppHandle app, StkTransc transc, StkMsg msg);
} StkRegcHandlers_t;

int stk_regc_mgr_set_handlers(StkRegcMgr mgr, const StkRegcHandlers_t *h, size_t size);
int stk_regc_create(StkRegcMgr mgr, StkAppHandle app, StkRegClient *out);
/* The client no longer counts against the manager's own client list. */
int stk_regc_detach(StkRegClient rc);
int stk_regc_set_app_handle(StkRegClient rc, StkAppHandle app);
int stk_regc_get_app_handle(StkRegClient rc, StkAppHandle *out);
int stk_regc_get_state(StkRegClient rc, StkRegcState_e *out);
/* Header objects owned by the client, filled with stk_party_header_parse etc. */
int stk_regc_new_party_header(StkRegClient rc, StkHeader *out);
int stk_regc_set_to(StkRegClient rc, StkHeader party);
int stk_regc_set_from(StkRegClient rc, StkHeader party);
int stk_regc_new_contact(StkRegClient rc, StkHeader *out);
int stk_regc_set_contact(StkRegClient rc, StkHeader contact);  /* replaces all Contacts */
int stk_regc_new_expires(StkRegClient rc, StkHeader *out);
int stk_regc_get_expires(StkRegClient rc, StkHeader *out);      /* the client's Expires */
int stk_regc_set_expires(StkRegClient rc, StkHeader expires);
int stk_regc_new_address(StkRegClient rc, StkAddress *out);
int stk_regc_set_registrar(StkRegClient rc, StkAddress registrar);  /* Request-URI */
int stk_regc_set_outbound(StkRegClient rc, const StkOutboundDetails_t *d);
int stk_regc_set_local_addr(StkRegClient rc, StkTransport_e transport, StkAddrType_e type,
                            const char *addr, uint16_t port);
int stk_regc_register(StkRegClient rc);      /* send (or re-send) the REGISTER */
int stk_regc_authenticate(StkRegClient rc);  /* re-send with credentials */
int stk_regc_terminate(StkRegClient rc);
int stk_regc_get_received_msg(StkRegClient rc, StkMsg *out);  /* last response */
int stk_regc_get_conn(StkRegClient rc, StkConn *out);
int stk_regc_get_dns_list(StkRegClient rc, StkDnsList *out);
int stk_regc_dns_give_up(StkRegClient rc);
int stk_regc_dns_continue(StkRegClient rc);

/* ------------------------------------------------------------------ */
/* Call legs                                                           */
/* ------------------------------------------------------------------ */

typedef enum {
    STK_LEG_STATE_UNDEFINED = -1,
    STK_LEG_STATE_IDLE = 0,
    STK_LEG_STATE_INVITING = 1,
    STK_LEG_STATE_REDIRECTED = 2,
    STK_LEG_STATE_UNAUTHENTICATED = 3,
    STK_LEG_STATE_OFFERING = 4,
    STK_LEG_STATE_ACCEPTED = 5,
    STK_LEG_STATE_CONNECTED = 6,
    STK_LEG_STATE_DISCONNECTED = 7,
    STK_LEG_STATE_DISCONNECTING = 8,
    STK_LEG_STATE_TERMINATED = 9,
    STK_LEG_STATE_REMOTE_ACCEPTED = 10,
    STK_LEG_STATE_CANCELLED = 11,
    STK_LEG_STATE_CANCELLING = 12,
    STK_LEG_STATE_PROCEEDING = 13,
    STK_LEG_STATE_PROCEEDING_TIMEOUT = 14,
    STK_LEG_STATE_MSG_SEND_FAILURE = 15
} StkLegState_e;

typedef enum {
    STK_LEG_REASON_UNDEFINED = -1,
    STK_LEG_REASON_LOCAL_INVITING = 0,
    STK_LEG_REASON_REMOTE_INVITING = 1,
    STK_LEG_REASON_LOCAL_REFER = 2,
    STK_LEG_REASON_REMOTE_REFER = 3,
    STK_LEG_REASON_LOCAL_REFER_NOTIFY = 4,
    STK_LEG_REASON_REMOTE_REFER_NOTIFY = 5,
    STK_LEG_REASON_LOCAL_ACCEPTED = 6,
    STK_LEG_REASON_REMOTE_ACCEPTED = 7,
    STK_LEG_REASON_REMOTE_ACK = 8,
    STK_LEG_REASON_REDIRECTED = 9,
    STK_LEG_REASON_LOCAL_REJECT = 10,
    STK_LEG_REASON_REQUEST_FAILURE = 11,
    STK_LEG_REASON_SERVER_FAILURE = 12,
    STK_LEG_REASON_GLOBAL_FAILURE = 13,
    STK_LEG_REASON_LOCAL_DISCONNECTING = 14,
    STK_LEG_REASON_DISCONNECTED = 15,
    STK_LEG_REASON_REMOTE_DISCONNECTED = 16,
    STK_LEG_REASON_LOCAL_FAILURE = 17,
    STK_LEG_REASON_TIME_OUT = 18,
    STK_LEG_REASON_CALL_TERMINATED = 19,
    STK_LEG_REASON_AUTH_NEEDED = 20,
    STK_LEG_REASON_UNSUPPORTED_AUTH_PARAMS = 21,
    STK_LEG_REASON_LOCAL_CANCELLING = 22,
    STK_LEG_REASON_REMOTE_CANCELED = 23,
    STK_LEG_REASON_ACK_SENT = 24,
    STK_LEG_REASON_CALL_CONNECTED = 25,
    STK_LEG_REASON_REMOTE_PROVISIONAL_RESP = 26,
    STK_LEG_REASON_REMOTE_REFER_REPLACES = 27,
    STK_LEG_REASON_REMOTE_INVITE_REPLACES = 28,
    STK_LEG_REASON_REMOTE_DISCONNECT_REQUEST = 29,
    STK_LEG_REASON_DISCONNECT_LOCAL_REJECT = 30,
    STK_LEG_REASON_DISCONNECT_REMOTE_REJECT = 31,
    STK_LEG_REASON_DISCONNECT_LOCAL_ACCEPT = 32,
    STK_LEG_REASON_NETWORK_ERROR = 33,
    STK_LEG_REASON_503_RECEIVED = 34,
    STK_LEG_REASON_GIVE_UP_DNS = 35,
    STK_LEG_REASON_CONTINUE_DNS = 36,
    STK_LEG_REASON_OUT_OF_RESOURCES = 37,
    STK_LEG_REASON_FORKED_NO_FINAL_RESPONSE = 38
} StkLegReason_e;

/* re-INVITE (modify) states; reasons are StkLegReason_e. */
typedef enum {
    STK_MODIFY_STATE_UNDEFINED = -1,
    STK_MODIFY_STATE_IDLE = 0,
    STK_MODIFY_STATE_REINVITE_RCVD = 1,
    STK_MODIFY_STATE_RESPONSE_SENT = 2,
    STK_MODIFY_STATE_REINVITE_SENT = 3,
    STK_MODIFY_STATE_RESPONSE_RCVD = 4,
    STK_MODIFY_STATE_REMOTE_ACCEPTED = 5,
    STK_MODIFY_STATE_CANCELLING = 6,
    STK_MODIFY_STATE_PROCEEDING = 7,
    STK_MODIFY_STATE_CANCELLED = 8,
    STK_MODIFY_STATE_PROCEEDING_TIMEOUT = 9,
    STK_MODIFY_STATE_MSG_SEND_FAILURE = 10,
    STK_MODIFY_STATE_ACK_SENT = 11,
    STK_MODIFY_STATE_ACK_RCVD = 12,
    STK_MODIFY_STATE_TERMINATED = 13
} StkModifyState_e;

typedef enum {
    STK_PRACK_STATE_UNDEFINED = -1,
    STK_PRACK_STATE_REL_PROV_RESP_RCVD = 0,
    STK_PRACK_STATE_PRACK_SENT = 1,
    STK_PRACK_STATE_PRACK_FINAL_RESP_RCVD = 2,
    STK_PRACK_STATE_PRACK_RCVD = 3,
    STK_PRACK_STATE_PRACK_FINAL_RESP_SENT = 4
} StkPrackState_e;

typedef enum {
    STK_DIRECTION_UNDEFINED = -1,
    STK_DIRECTION_INCOMING = 0,
    STK_DIRECTION_OUTGOING = 1
} StkDirection_e;

/* 100rel in the received INVITE. */
typedef enum {
    STK_100REL_UNDEFINED = -1,
    STK_100REL_SUPPORTED = 0,
    STK_100REL_REQUIRED = 1,
    STK_100REL_ABSENT = 2
} Stk100Rel_e;

/* Transaction states (out-of-dialog and in-dialog transactions). The
 * library acts on GENERAL_REQUEST_RCVD, MSG_SEND_FAILURE,
 * GENERAL_FINAL_RESPONSE_RCVD and TERMINATED; the others are informative. */
typedef enum {
    STK_TRANSC_STATE_UNDEFINED = -1,
    STK_TRANSC_STATE_IDLE = 0,
    STK_TRANSC_STATE_GENERAL_REQUEST_RCVD = 1,
    STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_SENT = 2,
    STK_TRANSC_STATE_GENERAL_REQUEST_SENT = 5,
    STK_TRANSC_STATE_GENERAL_PROCEEDING = 6,
    STK_TRANSC_STATE_MSG_SEND_FAILURE = 7,
    STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD = 23,
    STK_TRANSC_STATE_TERMINATED = 27
} StkTranscState_e;

typedef enum {
    STK_TRANSC_REASON_UNDEFINED = -1,
    STK_TRANSC_REASON_NEW_REQUEST_RCVD = 0,
    STK_TRANSC_REASON_RESPONSE_SUCCESSFUL = 1,
    STK_TRANSC_REASON_RESPONSE_FAILURE = 2,
    STK_TRANSC_REASON_TIME_OUT = 3,
    STK_TRANSC_REASON_NORMAL_TERMINATION = 4,
    STK_TRANSC_REASON_LOCAL_FAILURE = 5,
    STK_TRANSC_REASON_NETWORK_ERROR = 6,
    STK_TRANSC_REASON_503_RECEIVED = 7,
    STK_TRANSC_REASON_GIVE_UP_DNS = 8
} StkTranscReason_e;

typedef struct {
    /* A new incoming leg (INVITE); may set *app (the library sets 255). */
    void (*created)(StkCallLeg leg, StkAppHandle *app);
    void (*stateChanged)(StkCallLeg leg, StkAppHandle app, StkLegState_e state,
                         StkLegReason_e reason);
    int (*msgToSend)(StkCallLeg leg, StkAppHandle app, StkMsg msg);
    int (*msgReceived)(StkCallLeg leg, StkAppHandle app, StkMsg msg);
    void (*modifyStateChanged)(StkCallLeg leg, StkAppHandle app, StkModifyState_e state,
                               StkLegReason_e reason);
    void (*prackStateChanged)(StkCallLeg leg, StkAppHandle app, StkPrackState_e state,
                              StkLegReason_e reason, int16_t responseCode, int32_t rseq);
    /* A new in-dialog transaction: set *appTakes = 1 to handle it (then the
     * library answers it), and optionally *transcApp. */
    void (*transcCreated)(StkCallLeg leg, StkAppHandle app, StkTransc transc,
                          StkAppHandle *transcApp, int32_t *appTakes);
    void (*transcStateChanged)(StkCallLeg leg, StkAppHandle app, StkTransc transc,
                               StkAppHandle transcApp, StkTranscState_e state,
                               StkTranscReason_e reason);
    int (*finalDestResolved)(StkCallLeg leg, StkAppHandle app, StkTransc transc, StkMsg msg);
} StkLegHandlers_t;

int stk_leg_mgr_set_handlers(StkLegMgr mgr, const StkLegHandlers_t *h, size_t size);
int stk_leg_create(StkLegMgr mgr, StkAppHandle app, StkCallLeg *out);  /* outgoing leg */
int stk_leg_set_app_handle(StkCallLeg leg, StkAppHandle app);
/* STK_ERR_NOT_FOUND once the toolkit has dropped the leg. */
int stk_leg_get_app_handle(StkCallLeg leg, StkAppHandle *out);
int stk_leg_get_state(StkCallLeg leg, StkLegState_e *out);
int stk_leg_get_modify_state(StkCallLeg leg, StkModifyState_e *out);
int stk_leg_get_direction(StkCallLeg leg, StkDirection_e *out);
int stk_leg_get_100rel_status(StkCallLeg leg, Stk100Rel_e *out);
int stk_leg_set_local_addr(StkCallLeg leg, StkTransport_e transport, StkAddrType_e type,
                           const char *addr, uint16_t port);
int stk_leg_new_address(StkCallLeg leg, StkAddress *out);         /* an empty SIP URI */
int stk_leg_new_party_header(StkCallLeg leg, StkHeader *out);     /* an empty To/From */
int stk_leg_set_from(StkCallLeg leg, StkHeader party);
int stk_leg_set_to(StkCallLeg leg, StkHeader party);
int stk_leg_get_from(StkCallLeg leg, StkHeader *out);
int stk_leg_get_to(StkCallLeg leg, StkHeader *out);
int stk_leg_set_remote_contact(StkCallLeg leg, StkAddress addr);  /* Request-URI */
int stk_leg_get_remote_contact(StkCallLeg leg, StkAddress *out);  /* e.g. Contact of a 3xx */
int stk_leg_set_local_contact(StkCallLeg leg, StkAddress addr);
int stk_leg_set_outbound(StkCallLeg leg, const StkOutboundDetails_t *d);
int stk_leg_force_outbound(StkCallLeg leg, int32_t on);
int stk_leg_connect(StkCallLeg leg);                    /* send the INVITE */
int stk_leg_provisional(StkCallLeg leg, uint16_t code); /* 1xx */
int stk_leg_provisional_reliable(StkCallLeg leg, uint16_t code);
int stk_leg_accept(StkCallLeg leg);                     /* 200 to INVITE or re-INVITE */
int stk_leg_reject(StkCallLeg leg, uint16_t code);
int stk_leg_ack(StkCallLeg leg);
int stk_leg_disconnect(StkCallLeg leg);                 /* BYE */
int stk_leg_cancel(StkCallLeg leg);
int stk_leg_terminate(StkCallLeg leg);                  /* drop without signalling */
int stk_leg_authenticate(StkCallLeg leg);               /* re-send with credentials */
int stk_leg_modify(StkCallLeg leg);                     /* send a re-INVITE */
int stk_leg_send_prack(StkCallLeg leg);
int stk_leg_respond_prack(StkCallLeg leg, uint16_t code);
int stk_leg_dns_give_up(StkCallLeg leg);
int stk_leg_dns_continue(StkCallLeg leg);
int stk_leg_get_received_msg(StkCallLeg leg, StkMsg *out);
int stk_leg_get_outbound_msg(StkCallLeg leg, StkMsg *out);  /* next message to leave */
int stk_leg_get_received_from(StkCallLeg leg, StkTransportAddr_t *out);
/* In-dialog transactions of a leg (INFO, UPDATE, ...). */
int stk_leg_transc_create(StkCallLeg leg, StkAppHandle app, StkTransc *out);
int stk_leg_transc_request(StkCallLeg leg, StkTransc transc, const char *method);
int stk_leg_transc_respond(StkCallLeg leg, StkTransc transc, uint16_t code);

/* ------------------------------------------------------------------ */
/* Stand-alone transactions                                            */
/* ------------------------------------------------------------------ */

typedef struct {
    /* A new server transaction: *appTakes = 1 to handle it (the library
     * then answers it); 0 leaves it to the toolkit. */
    void (*created)(StkTransc transc, StkAppHandle *app, int32_t *appTakes);
    void (*stateChanged)(StkTransc transc, StkAppHandle app, StkTranscState_e state,
                         StkTranscReason_e reason);
    int (*msgToSend)(StkTransc transc, StkAppHandle app, StkMsg msg);
    int (*msgReceived)(StkTransc transc, StkAppHandle app, StkMsg msg);
    int (*finalDestResolved)(StkTransc transc, StkAppHandle app, StkMsg msg);
} StkTranscHandlers_t;

int stk_transc_mgr_set_handlers(StkTranscMgr mgr, const StkTranscHandlers_t *h, size_t size);
int stk_transc_create(StkTranscMgr mgr, StkAppHandle app, StkTransc *out);
int stk_transc_set_app_handle(StkTransc transc, StkAppHandle app);
int stk_transc_get_app_handle(StkTransc transc, StkAppHandle *out);
int stk_transc_get_state(StkTransc transc, StkTranscState_e *out);
int stk_transc_get_method(StkTransc transc, char *buf, size_t size, size_t *needed);
int stk_transc_get_response_code(StkTransc transc, uint16_t *out);
int stk_transc_get_received_msg(StkTransc transc, StkMsg *out);
int stk_transc_get_outbound_msg(StkTransc transc, StkMsg *out);
int stk_transc_get_received_from(StkTransc transc, StkTransportAddr_t *out);
int stk_transc_get_current_dest(StkTransc transc, StkTransportAddr_t *out);
int stk_transc_get_transmitter(StkTransc transc, StkTransmitter *out);
int stk_transc_get_dns_list(StkTransc transc, StkDnsList *out);
int stk_transc_set_local_addr(StkTransc transc, StkTransport_e transport, StkAddrType_e type,
                              const char *addr, uint16_t port);
/* To and From of a client transaction, as header texts ("To:<sip:...>"). */
int stk_transc_set_to_text(StkTransc transc, const char *text);
int stk_transc_set_from_text(StkTransc transc, const char *text);
int stk_transc_new_address(StkTransc transc, StkAddress *out);
/* A request outside a dialog (To without tag) goes to the outbound details;
 * one inside goes to its first Route, else its Request-URI, unless the
 * outbound address is forced. */
int stk_transc_set_outbound(StkTransc transc, const StkOutboundDetails_t *d);
int stk_transc_force_outbound(StkTransc transc, int32_t on);
/* Sends the request: method text, Request-URI. */
int stk_transc_request(StkTransc transc, const char *method, StkAddress requestUri);
int stk_transc_respond(StkTransc transc, uint16_t code, const char *reason);  /* reason may be NULL */
int stk_transc_terminate(StkTransc transc);

/* ------------------------------------------------------------------ */
/* Transmitters (raw sends)                                            */
/* ------------------------------------------------------------------ */

typedef enum {
    STK_TRX_STATE_UNDEFINED = -1,
    STK_TRX_STATE_IDLE = 0,
    STK_TRX_STATE_RESOLVING = 1,
    STK_TRX_STATE_DEST_RESOLVED = 2,
    STK_TRX_STATE_READY = 3,
    STK_TRX_STATE_CONNECTING = 4,
    STK_TRX_STATE_SENDING = 5,
    STK_TRX_STATE_MSG_SENT = 6,          /* final */
    STK_TRX_STATE_MSG_SEND_FAILURE = 7,  /* final */
    STK_TRX_STATE_TERMINATED = 8
} StkTrxState_e;

typedef void (*StkTrxStateFn)(StkTransmitter trx, StkAppHandle app, StkTrxState_e state);

int stk_trx_create(StkTrxMgr mgr, StkAppHandle app, StkTrxStateFn stateFn, StkTransmitter *out);
int stk_trx_set_local_addr(StkTransmitter trx, StkTransport_e transport, StkAddrType_e type,
                           const char *addr, uint16_t port);
/* Also redirects the request of a transaction's transmitter before it leaves. */
int stk_trx_set_dest(StkTransmitter trx, const StkTransportAddr_t *dest);
int stk_trx_send_raw(StkTransmitter trx, const void *data, size_t len);
int stk_trx_terminate(StkTransmitter trx);

/* ------------------------------------------------------------------ */
/* Messages and headers                                                */
/* ------------------------------------------------------------------ */

typedef enum {
    STK_HDR_OTHER = 0,          /* by name, see stk_msg_find_other */
    STK_HDR_VIA = 1,
    STK_HDR_CONTACT = 2,
    STK_HDR_EXPIRES = 3,
    STK_HDR_ALLOW = 4,
    STK_HDR_CONTENT_LENGTH = 5,
    STK_HDR_ROUTE = 6,
    STK_HDR_RECORD_ROUTE = 7,
    STK_HDR_TO = 8,
    STK_HDR_FROM = 9,
    STK_HDR_RSEQ = 10,
    STK_HDR_REQUIRE = 11,
    STK_HDR_SUPPORTED = 12,
    STK_HDR_CONTENT_DISPOSITION = 13
} StkHeaderType_e;

int stk_msg_get_type(StkMsg msg, StkMsgType_e *out);
int stk_msg_get_status(StkMsg msg, uint16_t *out);            /* responses */
int stk_msg_get_method(StkMsg msg, StkMethod_e *out);         /* requests */
int stk_msg_get_method_text(StkMsg msg, char *buf, size_t size, size_t *needed);
int stk_msg_get_request_uri(StkMsg msg, StkAddress *out);
/* index-th header of a type (0 first); STK_ERR_NOT_FOUND past the last. */
int stk_msg_get_header(StkMsg msg, StkHeaderType_e type, uint32_t index, StkHeader *out);
/* index-th header of the given name, any letter case. */
int stk_msg_find_other(StkMsg msg, const char *name, uint32_t index, StkHeader *out);
/* The whole body text (multipart bodies with their boundaries). */
int stk_msg_get_body_text(StkMsg msg, char *buf, size_t size, size_t *needed);
int stk_msg_get_body(StkMsg msg, StkBody *out);               /* STK_ERR_NOT_FOUND: none */
int stk_msg_get_content_length(StkMsg msg, int32_t *out);     /* -1: no header */

/* Extension headers (name: value). */
int stk_other_header_construct_in_msg(StkMsg msg, StkHeader *out);  /* appended */
int stk_other_header_set_name(StkHeader h, const char *name);
int stk_other_header_set_value(StkHeader h, const char *value);
int stk_other_header_get_name(StkHeader h, char *buf, size_t size, size_t *needed);
int stk_other_header_get_value(StkHeader h, char *buf, size_t size, size_t *needed);

/* Allow headers, one method each. */
int stk_allow_header_construct_in_msg(StkMsg msg, StkHeader *out);  /* appended */
/* methodText is used (and required) for STK_METHOD_OTHER. */
int stk_allow_header_set_method(StkHeader h, StkMethod_e method, const char *methodText);
int stk_allow_header_get_method(StkHeader h, StkMethod_e *out);
int stk_allow_header_get_method_text(StkHeader h, char *buf, size_t size, size_t *needed);

/* Via. */
int stk_via_set_host(StkHeader via, const char *host);
int stk_via_set_port(StkHeader via, uint16_t port);
int stk_via_set_transport(StkHeader via, StkTransport_e transport);
int stk_via_set_received(StkHeader via, const char *addr);
/* port < 0: an empty rport parameter. */
int stk_via_set_rport(StkHeader via, int32_t port);

/* To/From (party headers). */
typedef enum {
    STK_PARTY_FROM = 0,
    STK_PARTY_TO = 1
} StkPartyKind_e;

int stk_party_header_parse(StkHeader party, StkPartyKind_e kind, const char *text);
int stk_party_header_get_display_name(StkHeader party, char *buf, size_t size, size_t *needed);
int stk_party_header_get_address(StkHeader party, StkAddress *out);

/* Contact. */
int stk_contact_parse(StkHeader contact, const char *text);
int stk_contact_get_address(StkHeader contact, StkAddress *out);
int stk_contact_get_expires(StkHeader contact, int32_t *out);  /* -1: no expires parameter */

/* Expires. */
int stk_expires_parse(StkHeader expires, const char *text);
int stk_expires_set_seconds(StkHeader expires, uint32_t seconds);
int stk_expires_get_seconds(StkHeader expires, uint32_t *out);

/* SIP URIs. */
int stk_addr_parse(StkAddress addr, const char *text);
int stk_addr_get_user(StkAddress addr, char *buf, size_t size, size_t *needed);
int stk_addr_get_host(StkAddress addr, char *buf, size_t size, size_t *needed);
int stk_addr_get_port(StkAddress addr, int32_t *out);  /* -1: no port */
int stk_addr_set_transport(StkAddress addr, StkTransport_e transport);
int stk_addr_get_transport(StkAddress addr, StkTransport_e *out);  /* UNDEFINED: none */
/* The URI's parameters other than transport, as written and joined by ";"
 * ("rinstance=4f2a;ob"); "" when there are none. */
int stk_addr_get_other_params(StkAddress addr, char *buf, size_t size, size_t *needed);

/* ------------------------------------------------------------------ */
/* Bodies, multipart, Content-Type                                     */
/* ------------------------------------------------------------------ */

typedef enum {
    STK_MEDIA_UNDEFINED = -1,
    STK_MEDIA_TEXT = 0,
    STK_MEDIA_IMAGE = 1,
    STK_MEDIA_AUDIO = 2,
    STK_MEDIA_VIDEO = 3,
    STK_MEDIA_APPLICATION = 4,
    STK_MEDIA_MULTIPART = 5,
    STK_MEDIA_MESSAGE = 6,
    STK_MEDIA_OTHER = 7
} StkMediaType_e;

typedef enum {
    STK_SUBTYPE_UNDEFINED = -1,
    STK_SUBTYPE_PLAIN = 0,
    STK_SUBTYPE_SDP = 1,
    STK_SUBTYPE_ISUP = 2,
    STK_SUBTYPE_QSIG = 3,
    STK_SUBTYPE_MIXED = 4,
    STK_SUBTYPE_ALTERNATIVE = 5,
    STK_SUBTYPE_DIGEST = 6,
    STK_SUBTYPE_RELATED = 7,
    STK_SUBTYPE_OTHER = 8  /* given or read as text */
} StkMediaSubtype_e;

typedef enum {
    STK_DISPOSITION_RENDER = 0,
    STK_DISPOSITION_SESSION = 1,
    STK_DISPOSITION_ICON = 2,
    STK_DISPOSITION_ALERT = 3,
    STK_DISPOSITION_SIGNAL = 4
} StkDisposition_e;

typedef enum {
    STK_HANDLING_OPTIONAL = 0,
    STK_HANDLING_REQUIRED = 1
} StkHandling_e;

int stk_body_construct_in_msg(StkMsg msg, StkBody *out);  /* replaces the message's body */
int stk_body_set_text(StkBody body, const char *text);
int stk_body_get_text(StkBody body, char *buf, size_t size, size_t *needed);
int stk_body_get_content_type(StkBody body, StkContentType *out);
int stk_body_set_content_type(StkBody body, StkContentType ct);

int stk_ctype_construct_in_body(StkBody body, StkContentType *out);
int stk_ctype_set_media_type(StkContentType ct, StkMediaType_e type, const char *text);
/* text is used (and required) for STK_SUBTYPE_OTHER. */
int stk_ctype_set_subtype(StkContentType ct, StkMediaSubtype_e subtype, const char *text);
int stk_ctype_set_boundary(StkContentType ct, const char *boundary);
int stk_ctype_get_media_type(StkContentType ct, StkMediaType_e *out);
int stk_ctype_get_subtype(StkContentType ct, StkMediaSubtype_e *out);
int stk_ctype_get_subtype_text(StkContentType ct, char *buf, size_t size, size_t *needed);

/* Multipart: parse a received multipart body into parts, walk them by
 * index; build one by adding parts at the head or the tail. */
int stk_body_parse_parts(StkBody body);
int stk_body_get_part(StkBody body, uint32_t index, StkBodyPart *out);  /* NOT_FOUND past last */
int stk_body_add_part(StkBody body, int32_t atTail, StkBodyPart *out);  /* a new empty part */
int stk_part_set_text(StkBodyPart part, const char *text);
int stk_part_get_text(StkBodyPart part, char *buf, size_t size, size_t *needed);
int stk_part_get_body(StkBodyPart part, StkBody *out);  /* the part as a body (Content-Type) */
int stk_part_set_disposition(StkBodyPart part, StkDisposition_e type, StkHandling_e handling);

/* ------------------------------------------------------------------ */
/* SDP                                                                 */
/* ------------------------------------------------------------------ */

typedef enum {
    STK_SDP_PROTO_UNKNOWN = 0,
    STK_SDP_PROTO_RTP_AVP = 1,
    STK_SDP_PROTO_RTP_SAVP = 2
} StkSdpProto_e;

/* Direction attribute of a description (or of the session). */
typedef enum {
    STK_SDP_DIR_NOT_SET = -1,
    STK_SDP_DIR_INACTIVE = 0,
    STK_SDP_DIR_SENDONLY = 1,
    STK_SDP_DIR_RECVONLY = 2,
    STK_SDP_DIR_SENDRECV = 3
} StkSdpDirection_e;

#define STK_SDP_TEXT 128

typedef struct {
    char user[STK_SDP_TEXT];
    char sessionId[32];
    char version[32];
    char netType[16];
    char addrType[16];
    char addr[STK_SDP_TEXT];
} StkSdpOrigin_t;

typedef struct {
    char netType[16];
    char addrType[16];
    char addr[STK_SDP_TEXT];
} StkSdpConnection_t;

typedef struct {
    uint32_t payload;
    char name[32];
    uint32_t rate;
} StkSdpRtpmap_t;

/* One a=crypto line: "tag suite method:keyInfo [sessionParams...]". */
typedef struct {
    uint32_t tag;
    char suite[48];
    char keyMethod[16];          /* "inline" */
    char keyInfo[STK_SDP_TEXT];  /* key|lifetime|MKI as written */
    uint32_t sessionParamCount;
    char sessionParams[4][48];
} StkSdpCryptoInfo_t;

int stk_sdp_new(StkSdp *out);
/* Parses an SDP text of len bytes; STK_ERR_PARSE on a malformed text. */
int stk_sdp_parse(const char *text, size_t len, StkSdp *out);
int stk_sdp_free(StkSdp sdp);
int stk_sdp_encode(StkSdp sdp, char *buf, size_t size, size_t *needed);

int stk_sdp_get_version(StkSdp sdp, char *buf, size_t size, size_t *needed);
int stk_sdp_set_origin(StkSdp sdp, const StkSdpOrigin_t *o);
int stk_sdp_get_origin(StkSdp sdp, StkSdpOrigin_t *out);  /* NOT_FOUND: no o= line */
int stk_sdp_set_session_name(StkSdp sdp, const char *name);
int stk_sdp_set_connection(StkSdp sdp, const StkSdpConnection_t *c);
int stk_sdp_get_connection(StkSdp sdp, StkSdpConnection_t *out);  /* session c= line */
int stk_sdp_set_connection_addr(StkSdp sdp, const char *addr);
int stk_sdp_add_time(StkSdp sdp, uint64_t start, uint64_t stop);
int stk_sdp_time_count(StkSdp sdp, uint32_t *out);
int stk_sdp_get_time(StkSdp sdp, uint32_t index, uint64_t *start, uint64_t *stop);
int stk_sdp_get_direction(StkSdp sdp, StkSdpDirection_e *out);

int stk_sdp_add_media(StkSdp sdp, const char *mediaType, uint16_t port, StkSdpProto_e proto,
                      StkSdpMedia *out);
/* Inserts a copy of a description of another SDP message at the end. */
int stk_sdp_insert_media_copy(StkSdp sdp, StkSdpMedia from, StkSdpMedia *out);
int stk_sdp_media_count(StkSdp sdp, uint32_t *out);
int stk_sdp_get_media(StkSdp sdp, uint32_t index, StkSdpMedia *out);
int stk_media_get_type(StkSdpMedia m, char *buf, size_t size, size_t *needed);  /* "audio" */
int stk_media_get_port(StkSdpMedia m, uint16_t *out);  /* STK_ERR_PARSE: not a number 0-65535 */
int stk_media_set_port(StkSdpMedia m, uint16_t port);
int stk_media_get_proto(StkSdpMedia m, StkSdpProto_e *out);
int stk_media_get_proto_text(StkSdpMedia m, char *buf, size_t size, size_t *needed);
int stk_media_set_proto(StkSdpMedia m, StkSdpProto_e proto);
int stk_media_add_payload(StkSdpMedia m, uint32_t payload);
int stk_media_payload_count(StkSdpMedia m, uint32_t *out);
int stk_media_get_payload(StkSdpMedia m, uint32_t index, uint32_t *out);
int stk_media_add_rtpmap(StkSdpMedia m, const StkSdpRtpmap_t *r);
int stk_media_rtpmap_count(StkSdpMedia m, uint32_t *out);
int stk_media_get_rtpmap(StkSdpMedia m, uint32_t index, StkSdpRtpmap_t *out);
/* Generic a=name:value lines, kept in insertion order. value may be "". */
int stk_media_add_attr(StkSdpMedia m, const char *name, const char *value);
int stk_media_attr_count(StkSdpMedia m, uint32_t *out);
int stk_media_get_attr(StkSdpMedia m, uint32_t index, char *name, size_t nameSize, char *value,
                       size_t valueSize);
int stk_media_get_connection(StkSdpMedia m, StkSdpConnection_t *out);  /* NOT_FOUND: none */
int stk_media_set_connection_addr(StkSdpMedia m, const char *addr);
int stk_media_get_direction(StkSdpMedia m, StkSdpDirection_e *out);
int stk_media_set_direction(StkSdpMedia m, StkSdpDirection_e dir);
int stk_media_add_crypto(StkSdpMedia m, uint32_t tag, const char *suite, StkSdpCrypto *out);
int stk_crypto_add_key(StkSdpCrypto c, const char *method, const char *keyInfo);
int stk_crypto_add_session_param(StkSdpCrypto c, const char *param);
int stk_media_crypto_count(StkSdpMedia m, uint32_t *out);
/* STK_ERR_PARSE: a malformed line, or more session parameters than the record holds. */
int stk_media_get_crypto(StkSdpMedia m, uint32_t index, StkSdpCryptoInfo_t *out);

/* ------------------------------------------------------------------ */
/* Authenticator                                                       */
/* ------------------------------------------------------------------ */

/* Kind of the object whose request was challenged. */
typedef enum {
    STK_AUTH_OBJ_CALL_LEG = 0,
    STK_AUTH_OBJ_SUBSCRIPTION = 1,
    STK_AUTH_OBJ_NOTIFICATION = 2,
    STK_AUTH_OBJ_TRANSACTION = 3,  /* stand-alone transaction */
    STK_AUTH_OBJ_PUBLISH = 4,
    STK_AUTH_OBJ_REG_CLIENT = 5
} StkAuthObjKind_e;

typedef struct {
    /* Credentials for a challenge: append the user name and then the
     * password (each with its NUL) to userOut and passwordOut. obj is the
     * StkCallLeg or StkRegClient (as void*) of the request. */
    void (*getSharedSecret)(StkAuthMgr auth, void *obj, StkAuthObjKind_e kind,
                            const StkPoolRef *realm, StkPoolRef *userOut,
                            StkPoolRef *passwordOut);
    /* MD5 of the NUL-terminated input of length len: append 32 lowercase
     * hex characters and a NUL to out. */
    void (*md5)(StkAuthMgr auth, const StkPoolRef *input, uint32_t len, StkPoolRef *out);
} StkAuthHandlers_t;

int stk_auth_set_handlers(StkAuthMgr auth, const StkAuthHandlers_t *h, size_t size);

#ifdef __cplusplus
}
#endif

#endif
