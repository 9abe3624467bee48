#ifndef _LINUX_INET_H
#define _LINUX_INET_H

#include <linux/types.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Dotted IPv4 text to an address in network order (0 when malformed). */
__be32 in_aton(const char *str);
#ifdef __cplusplus
}
#endif

#endif
