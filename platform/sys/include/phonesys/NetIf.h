/* Hardware-address read-back of a network interface. On the board (and
 * where PHONE_NETIF=kernel) the kernel answers (SIOCGIFHWADDR); on a PC the
 * stand-in ifconfig keeps the interface's state under PHONE_ROOT
 * (.standin/net/IF/mac), and the wired port "esw0" falls back to the
 * stand-in lease setting's MAC, then to a fixed one. */
#ifndef PHONESYS_NETIF_H
#define PHONESYS_NETIF_H

#ifdef __cplusplus
extern "C" {
#endif

#define SYS_MAC_TEXT_LEN 18

/* 1 when the kernel answers the interface read-backs (board or
 * PHONE_NETIF=kernel), 0 when the stand-in state does. */
int SysNetIfKernelMode(void);

/* Writes the interface's MAC as six lower-case two-digit hexadecimal bytes
 * joined by colons into mac (SYS_MAC_TEXT_LEN bytes). Returns 1, or 0 when
 * the interface has none (mac is then left as it was). Logs nothing. */
int SysNetIfReadMac(const char *ifName, char *mac);

#ifdef __cplusplus
}

#include <string>
/* A stand-in interface state ("addr", "mask", "mac", "link"): the first
 * line of .standin/net/IF/WHAT under PHONE_ROOT; empty when missing. */
std::string SysNetIfState(const char *ifName, const char *what);
#endif

#endif
