/*
 * Gives the constants, generic address and message header used with kernel sockets.
 */
#ifndef _LINUX_SOCKET_H
#define _LINUX_SOCKET_H

#include <linux/types.h>
#include <linux/uio.h>

#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_DGRAM 2
#define MSG_DONTWAIT 0x40
#define MSG_NOSIGNAL 0x4000

/* The family comes first here and in sockaddr_in, so it can be read before the concrete address
   type is known. */
struct sockaddr {
    unsigned short sa_family;
    char sa_data[14];
};

struct msghdr {
    void *msg_name;
    int msg_namelen;
    struct kvec *msg_iov;
    size_t msg_iovlen;
    void *msg_control;
    size_t msg_controllen;
    unsigned int msg_flags;
};

#endif
