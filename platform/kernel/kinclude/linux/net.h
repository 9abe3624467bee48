#ifndef _LINUX_NET_H
#define _LINUX_NET_H

#include <linux/types.h>
#include <linux/socket.h>
#include <linux/uio.h>

/* A kernel socket. Only UDP over IPv4 to loopback addresses
 * (127.0.0.0/8) is offered; other destinations are refused. */
struct socket {
    int fd;   /* kernel bookkeeping */
    int type;
};

#ifdef __cplusplus
extern "C" {
#endif
int sock_create_kern(int family, int type, int protocol, struct socket **res);
void sock_release(struct socket *sock);
/* Bytes sent, or a negative errno (-ENETUNREACH outside loopback). */
int kernel_sendmsg(struct socket *sock, struct msghdr *msg, struct kvec *vec, size_t num, size_t len);
#ifdef __cplusplus
}
#endif

#endif
