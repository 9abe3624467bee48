/* Host side of the kernel layer: what simboard and in-process tests use to
 * load modules, drive the virtual clock, reach files as a user process and
 * connect the simulated hardware. One kernel per process. */
#ifndef SIMKERNEL_KERNEL_H
#define SIMKERNEL_KERNEL_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A call that has to wait returns -KERNEL_ERESTARTSYS. */
#define KERNEL_ERESTARTSYS 512

/* The simulated hardware behind the GPIO calls and register accesses. */
typedef struct KernelHw {
    /* Return 0, or -1 for a pin the board lacks. */
    int (*gpioCtrl)(void *ctx, unsigned int pin, int mode, int direction);
    int (*gpioOut)(void *ctx, unsigned int pin, int level);
    /* The level (0/1), or -1 for a pin the board lacks. */
    int (*gpioIn)(void *ctx, unsigned int pin);
    /* Return 1 when the address is a register of the board. */
    int (*regRead)(void *ctx, unsigned long addr, uint32_t *value);
    int (*regWrite)(void *ctx, unsigned long addr, uint32_t value);
    void *ctx;
} KernelHw_t;

void KernelSetHw(const KernelHw_t *hw);

/* Further simulated hardware (e.g. a DSP's host-port window): 32-bit
 * register accesses to [base, base + size) go to these functions before the
 * board's. The physical and uncached views of an address are the same
 * register. Returns 0, or -EBUSY when the range overlaps a mapped one. */
typedef uint32_t (*KernelRegRead_t)(void *ctx, unsigned long offset);
typedef void (*KernelRegWrite_t)(void *ctx, unsigned long offset, uint32_t value);
int KernelMapRegisters(unsigned long base, unsigned long size, KernelRegRead_t read, KernelRegWrite_t write,
                       void *ctx);
void KernelUnmapRegisters(unsigned long base);

/* Unloads every module (newest first), then clears the log, the clock
 * (jiffies 0), nodes, devices and fault injections. */
void KernelReset(void);

/* ---- modules ---- */
/* Folder of the .ko files; default PHONE_KMODULE_DIR, else the build's. */
void KernelSetModuleDir(const char *dir);
const char *KernelModuleDir(void);
/* params: "name=value name2=value2" or NULL. 0, or a negative errno:
 * -ENOENT no such module or an unknown symbol, -EEXIST already loaded,
 * -EINVAL bad parameter, or the module's init result. */
int KernelLoadModule(const char *name, const char *params);
/* 0, -ENOENT not loaded, -EBUSY in use by another module or no exit. */
int KernelUnloadModule(const char *name);
int KernelModuleLoaded(const char *name);
/* Address of a symbol a loaded module exports, or NULL. */
void *KernelFindSymbol(const char *name);

/* ---- kernel log ---- */
/* The captured log: one line per printk line, without its "<n>" prefix. */
size_t KernelLogCount(void);
/* Line i (0 = oldest) and its level (DEFAULT_MESSAGE_LOGLEVEL when the
 * line had no prefix); NULL past the end. */
const char *KernelLogLine(size_t i, int *level);
void KernelLogClear(void);
/* Called with every completed line (level, text). */
typedef void (*KernelLogHook_t)(int level, const char *line);
void KernelSetLogHook(KernelLogHook_t hook);

/* ---- virtual clock ---- */
/* Microseconds since boot on the virtual clock; jiffies = us / 5000. */
uint64_t KernelNowUs(void);
/* Advances the clock, firing timers and tasklets on each tick passed. */
void KernelAdvanceUs(uint64_t us);
void KernelAdvanceJiffies(unsigned long n);
/* Board time (us) of the jiffy at which the next pending timer fires,
 * UINT64_MAX for none. skipTickers leaves out the timers whose handler last
 * re-armed them for the very next jiffy (pollers); they still fire on every
 * jiffy the clock passes. */
uint64_t KernelNextDueUs(int skipTickers);

/* ---- user side: files as a process sees them ---- */
/* The process file operations run for: copy_from_user/copy_to_user read
 * and write its memory (0: this process). */
void KernelSetCurrent(pid_t pid);
pid_t KernelCurrent(void);
/* This process's id, asked of the system once (again in a forked child). */
pid_t KernelSelfPid(void);
/* open(2) of a /dev node, /proc entry or /sys attribute: a handle >= 0,
 * or a negative errno. Handles are kernel-wide. */
int KernelOpen(const char *path, int flags);
/* read/write/ioctl with buffers and arguments in the current process.
 * -ERESTARTSYS (512): the call must wait; run it again after
 * KernelWakeups() changes. */
ssize_t KernelRead(int h, void *buf, size_t len);
/* A read into a buffer of this process that the caller vouches for (as the
 * kernel reads a file into its own memory): copied in place, without a
 * system call. */
ssize_t KernelReadOwn(int h, void *buf, size_t len);
ssize_t KernelWrite(int h, const void *buf, size_t len);
int KernelIoctl(int h, unsigned int cmd, unsigned long arg);
/* Events ready (POLL* bits), never blocks. *waits is set to 1 when the
 * driver registered a wait queue (so a later wake_up may change it). */
int KernelPoll(int h, short events, int *waits);
int KernelClose(int h);
/* Closes every handle the process opened (a client went away). */
void KernelCloseAll(pid_t pid);
/* The pid that opened a handle, -1 for none. */
pid_t KernelHandleOwner(int h);
/* Device number (major << 20 | minor) of a device-node handle, 0 else. */
unsigned long KernelHandleDevice(int h);
/* Counts wake_up calls and queued input events. */
unsigned long KernelWakeups(void);

/* ---- nodes and devices ---- */
/* Makes a character-device node (as mknod). 0 or -EEXIST. */
int KernelMknod(const char *path, unsigned int major, unsigned int minor);
int KernelUnlink(const char *path);
/* Major a character device registered under name, -1 when none. */
int KernelChrdevMajor(const char *name);
/* Events an input node keeps for each reader. A touch panel reporting
 * five events every jiffy fills it in four seconds; one more event drops
 * what the reader left unread, and its next read starts with SYN_DROPPED. */
#define KERNEL_INPUT_QUEUE 4096
/* Node path of an input device by its name ("touchdev"), NULL if none. */
const char *KernelInputNode(const char *name);

/* ---- root file system marks ---- */
/* Counts of kolven_clean_rootfs and kolven_updated_rootfs calls since the
 * last reset. */
void KernelRootfsMarks(int *clean, int *updated);

/* ---- context check ---- */
/* Sleeping calls (semaphore, sleep, socket send, user copy) made in timer,
 * tasklet or spin-lock context since the last reset; each also writes a
 * "sleeping function called from invalid context" log line. */
unsigned long KernelContextViolations(void);

/* ---- interrupts and faults ---- */
void KernelRaiseIrq(unsigned int irq);
/* The allocation (kmalloc, vmalloc, input_allocate_device) after `skip`
 * more successful ones fails once. -1 cancels. */
void KernelFailAlloc(int skip);
/* Fails the next proc_mkdir/create_proc_entry whose name matches. */
void KernelFailProcCreate(const char *name);
/* Fails the next register_chrdev of that name with -EBUSY. */
void KernelFailChrdev(const char *name);

#ifdef __cplusplus
}
#endif

#endif
