/* Packet capture: the GUI's capture control over a libpcap wrapper that
 * records the phone's interface into a pcap file in small main-loop steps. */
#ifndef CORE_PCAP_H
#define CORE_PCAP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PCAP_TRACE_FILE "/kolven/ramdisk/trace.pcap"
#define PCAP_MAX_BYTES 1000000
#define MPCAP_MAX_DEVICES 10
#define MPCAP_PACKETS_PER_PASS 5
/* On a PC the phone's interfaces are captured on this host interface
 * (environment; default "lo"). */
#define PCAP_HOST_IF_ENV "PHONE_CAPTURE_IF"

typedef enum { MPCAP_IDLE = 1, MPCAP_RUNNING = 2, MPCAP_STOP_REQUESTED = 3 } MpcapState_e;

/* Capture control. */
int InitPcap(const char *path, const char *prefix);
void StartPcap(void);
void StopPcap(void);
int IsPcapRunning(void);
void ProcPcapRunmodeTask(void);
extern uint8_t pcapRunFlag;
extern uint32_t pcapTimerId;

/* Capture wrapper. */
void mpcap_set_device_name_prefix(const char *prefix);
int mpcap_init(const char *dumpFile);
int mpcap_start(const char *filter, int promiscuous, uint32_t maxBytes);
void mpcap_stop(void);
void mpcap_task_runmode(void);
int mpcap_is_running(void);
/* Packets and bytes recorded by the current or last capture. */
uint32_t mpcap_packet_count(void);
uint32_t mpcap_byte_count(void);

void print_nlstr(const char *text);
void print_str(const char *text);
void print_dec8(uint8_t value);

#ifdef __cplusplus
}
#endif

#endif
