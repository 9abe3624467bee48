// Shared state of the kernel layer (one kernel per process).
#pragma once

#include <dlfcn.h>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The kernel headers are C: two of their field names are C++ keywords.
#define private private_
#define class class_
extern "C" {
#include <linux/device.h>
#include <linux/fs.h>
#include <linux/i2c.h>
#include <linux/input.h>
#include <linux/interrupt.h>
#include <linux/module.h>
#include <linux/platform_device.h>
#include <linux/poll.h>
#include <linux/proc_fs.h>
#include <linux/sched.h>
#include <linux/timer.h>
#include <linux/workqueue.h>
#include <asm/io.h>
}
#undef private
#undef class
#undef current
#undef min
#undef max
#include "simkernel/Kernel.h"
#include <unistd.h>

namespace simkernel {

struct Param {
    std::string name, type;
    void *addr;
    unsigned size;
};

struct Module {
    std::string name, path;
    void *handle = nullptr;
    struct module *self = nullptr;
    int (*init)(void) = nullptr;
    void (*exit)(void) = nullptr;
    std::vector<Param> params;
    std::vector<std::pair<std::string, void *>> exports;
    std::map<std::string, std::string> info;
    std::set<std::string> uses;     // modules whose symbols this one imports
    int users = 0;
};

struct LogLine {
    int level;
    std::string text;
};

struct Chrdev {
    std::string name;
    const struct file_operations *fops;
};

struct ProcNode {
    struct proc_dir_entry entry {};
    std::string name;
    bool dir = false;
    ProcNode *parent = nullptr;
    std::vector<ProcNode *> children;
};

struct SysAttr {
    struct device_driver *drv;
    struct driver_attribute *attr;
};

struct InputClient;
struct InputDev {
    struct input_dev *dev;
    std::string node;
    std::set<InputClient *> clients;
    wait_queue_head_t wait;
};

struct Handle {
    struct file file {};
    struct inode inode {};
    enum { Chr, Proc, Sys, Input } kind = Chr;
    const struct file_operations *fops = nullptr;
    ProcNode *proc = nullptr;
    std::string sysText;
    bool sysRead = false;
    InputClient *input = nullptr;
    pid_t owner = 0;
};

struct Kernel {
    const KernelHw_t *hw = nullptr;
    std::string moduleDir;
    std::vector<std::unique_ptr<Module>> modules;  // load order
    Module *loading = nullptr;
    std::vector<LogLine> log;
    std::string partial;
    int partialLevel = -1;
    KernelLogHook_t logHook = nullptr;

    uint64_t nowUs = 0;
    int timerDepth = 0;     // > 0 while a timer, tasklet or interrupt runs
    int bhDisabled = 0;
    unsigned long timerSeq = 0;
    std::set<struct timer_list *> timers;
    // Timers whose handler re-armed them for the next jiffy (pollers).
    std::set<struct timer_list *> tickers;
    struct timer_list *runningTimer = nullptr;
    bool runningTimerDeleted = false;
    std::vector<struct tasklet_struct *> tasklets;
    std::deque<struct work_struct *> work;
    int fileOpDepth = 0;    // > 0 while a file operation runs
    bool workRunning = false;
    int spinDepth = 0;      // spin locks held
    unsigned long contextViolations = 0;
    std::set<int> sockets;  // host sockets behind kernel sockets

    std::map<unsigned, Chrdev> chrdevs;
    std::map<std::string, dev_t> nodes;
    ProcNode procRoot;
    std::map<std::string, SysAttr> sysAttrs;
    std::map<int, std::unique_ptr<Handle>> handles;
    int nextHandle = 3;
    pid_t curPid = 0;
    // The current buffers are this process's own (KernelReadOwn).
    bool ownBuffers = false;
    struct task_struct task {};
    unsigned long wakeups = 0;

    std::vector<struct i2c_adapter *> adapters;
    std::vector<struct i2c_driver *> i2cDrivers;
    std::map<struct i2c_adapter *, std::vector<struct i2c_client *>> clients;
    std::vector<struct device_driver *> drivers;
    std::vector<struct platform_device *> platformDevices;
    std::map<int, std::unique_ptr<InputDev>> inputs;  // by minor
    std::map<dev_t, std::pair<std::string, struct class_device *>> classNodes;

    struct Irq {
        irqreturn_t (*handler)(int, void *, struct pt_regs *);
        void *devId;
        bool enabled;
    };
    std::map<unsigned, Irq> irqs;

    int rootfsClean = 0, rootfsUpdated = 0;
    struct RegRange {
        unsigned long base, size;
        KernelRegRead_t read;
        KernelRegWrite_t write;
        void *ctx;
    };
    std::vector<RegRange> regRanges;
    int failAllocSkip = -1;
    std::set<std::string> failProc;
    std::set<std::string> failChrdev;
};

Kernel &K();
void Logf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
bool AllocShouldFail();
// The module whose code lies at addr, or nullptr.
Module *ModuleAt(const void *addr);
void RunTimers();
void RunTasklets();
// Runs queued work items unless a timer, a file operation or a work item
// is running.
void RunWork();
// Logs a sleeping call made in timer, tasklet or spin-lock context.
void MightSleep(const char *what);
void ResetWork();
// A file operation in progress (work waits until it ends).
struct FileOp {
    FileOp() { K().fileOpDepth++; }
    ~FileOp();
};
void ResetDevices();
void ResetFiles();
// Removes what a module left registered (timers, devices, entries), with a
// log line each.
void ReapModule(Module *m);
int InputOpen(Handle *h, int minor);
ssize_t InputRead(Handle *h, char *buf, size_t len);
unsigned InputPoll(Handle *h, poll_table *pt);
void InputClose(Handle *h);
// Text of /proc/bus/input/devices: one block per input device.
std::string InputDevicesText();
const char *ProcPathOf(ProcNode *n, std::string &out);
ProcNode *ProcLookup(const std::string &path);
void ProcReset();

}  // namespace simkernel
