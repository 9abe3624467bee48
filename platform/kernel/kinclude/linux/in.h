/*
 * Gives the IPv4 socket address layout and the byte-order conversions for its port and address
 * fields.
 */
#ifndef _LINUX_IN_H
#define _LINUX_IN_H

#include <linux/types.h>
#include <linux/socket.h>

#define IPPROTO_UDP 17

struct in_addr {
    __be32 s_addr;
};

struct sockaddr_in {
    unsigned short sin_family;
    __be16 sin_port;
    struct in_addr sin_addr;
    /* Pads the structure to 16 bytes, the size of the generic struct sockaddr. */
    unsigned char __pad[8];
};

/* Swaps unconditionally, as a little-endian host needs: 0x1234 becomes 0x3412. A second swap
   restores the value, so ntohs uses the same function. */
static inline __be16 __kcpu_to_be16(u16 v) { return (__be16)((v >> 8) | (v << 8)); }
static inline __be32 __kcpu_to_be32(u32 v)
{
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}
#define htons(v) __kcpu_to_be16((u16)(v))
#define ntohs(v) __kcpu_to_be16((u16)(v))
#define htonl(v) __kcpu_to_be32((u32)(v))
#define ntohl(v) __kcpu_to_be32((u32)(v))

#endif
