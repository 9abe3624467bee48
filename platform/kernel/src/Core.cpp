// Core services: kernel log, virtual clock and timers, tasklets and
// interrupts, memory, user-memory copies, locks and delays.
#include "KernelState.h"

extern "C" {
#include <linux/delay.h>
#include <linux/slab.h>
#include <linux/spinlock.h>
#include <linux/uaccess.h>
#include <linux/vmalloc.h>
#include <asm/semaphore.h>
}

#include <pthread.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
// KernelAdvanceUs raises this one tick at a time, so timers due at one tick run before the next
// tick begins.
volatile unsigned long jiffies = 0;
}

namespace simkernel {

// The state is built on the first call, so callers do not depend on the order in which static
// objects of different files are set up.
Kernel &K()
{
    static Kernel kernel;
    return kernel;
}

namespace {

const uint64_t kUsPerJiffy = 1000000 / HZ;

// Copies the line out and resets the partial state before calling the hook, so a hook that logs
// starts a fresh line instead of adding to this one.
void CommitLine(Kernel &k)
{
    std::string text = k.partial;
    int level = k.partialLevel < 0 ? DEFAULT_MESSAGE_LOGLEVEL : k.partialLevel;
    k.partial.clear();
    k.partialLevel = -1;
    k.log.push_back({ level, text });
    if (k.logHook)
        k.logHook(level, text.c_str());
}

// Collects text until a newline commits it, so one line may come from several calls. A prefix
// counts only at the start of a line: "<3>abc\n" is stored as "abc" at level 3, while in "<3><4>x"
// the second prefix stays as text.
void Append(Kernel &k, const char *text)
{
    for (const char *p = text; *p; p++) {
        if (k.partial.empty() && k.partialLevel < 0 && p[0] == '<' && p[1] >= '0' && p[1] <= '7' && p[2] == '>') {
            k.partialLevel = p[1] - '0';
            p += 2;
            continue;
        }
        if (*p == '\n') {
            CommitLine(k);
            continue;
        }
        if (k.partialLevel < 0)
            k.partialLevel = DEFAULT_MESSAGE_LOGLEVEL;
        k.partial += *p;
    }
}

// Timers with the same expiry run in the order they were armed, which seq records.
bool TimerLess(const struct timer_list *a, const struct timer_list *b)
{
    if (a->expires != b->expires)
        return time_before(a->expires, b->expires);
    return a->seq < b->seq;
}

// A timer that its own handler arms again for the very next jiffy is marked as a ticker, which
// KernelNextDueUs can leave out. Arming it in another way takes the mark off.
void Arm(struct timer_list *t, unsigned long expires)
{
    Kernel &k = K();
    t->expires = expires;
    t->seq = ++k.timerSeq;
    t->pending = 1;
    k.timers.insert(t);
    if (k.runningTimer == t && expires == jiffies + 1)
        k.tickers.insert(t);
    else
        k.tickers.erase(t);
}

}  // namespace

// Goes through the same line buffer as printk, so the text is stored only once a newline arrives.
// Output is cut at 1023 characters.
void Logf(const char *fmt, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    Append(K(), buf);
}

// A negative failAllocSkip means no failure is planned. With 2, two allocations succeed, the third
// fails, and the counter goes to -1 so that later ones succeed again.
bool AllocShouldFail()
{
    Kernel &k = K();
    if (k.failAllocSkip < 0)
        return false;
    if (k.failAllocSkip == 0) {
        k.failAllocSkip = -1;
        return true;
    }
    k.failAllocSkip--;
    return false;
}

// Runs due timers one by one, earliest first, and searches again after each because a handler may
// add or delete timers. A nested call, such as from a handler that uses udelay, returns at once
// and leaves newly due timers to the outer loop.
void RunTimers()
{
    Kernel &k = K();
    if (k.timerDepth > 0 || k.bhDisabled > 0)
        return;
    for (;;) {
        struct timer_list *next = nullptr;
        for (auto *t : k.timers)
            if (time_after_eq(jiffies, t->expires) && (!next || TimerLess(t, next)))
                next = t;
        if (!next)
            break;
        // The timer leaves the set before its handler runs, so the handler can call add_timer on
        // it without hitting the "already pending" panic.
        k.timers.erase(next);
        next->pending = 0;
        k.timerDepth++;
        k.runningTimer = next;
        // Handlers run on behalf of no process, so the current pid is put aside and restored
        // afterwards.
        pid_t saved = k.curPid;
        k.curPid = 0;
        next->function(next->data);
        k.curPid = saved;
        k.runningTimer = nullptr;
        k.timerDepth--;
    }
    RunTasklets();
    RunWork();
}

void RunTasklets()
{
    Kernel &k = K();
    if (k.timerDepth > 0 || k.bhDisabled > 0)
        return;
    while (!k.tasklets.empty()) {
        auto *t = k.tasklets.front();
        k.tasklets.erase(k.tasklets.begin());
        if (t->count != 0) {
            continue;  // stays scheduled (state 1) until enabled
        }
        // Cleared before the call so that the function can schedule its own tasklet again; this
        // loop then runs it once more.
        t->state = 0;
        k.timerDepth++;
        t->func(t->data);
        k.timerDepth--;
    }
}

}  // namespace simkernel

using namespace simkernel;

extern "C" {

/* ---- log ---- */

int vprintk(const char *fmt, va_list args)
{
    char buf[1024];
    int n = vsnprintf(buf, sizeof buf, fmt, args);
    Append(K(), buf);
    return n;
}

int printk(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vprintk(fmt, ap);
    va_end(ap);
    return n;
}

// The newline commits the message to the log, and so to the hook, before abort ends the process.
void panic(const char *fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    Logf("<0>Kernel panic: %s\n", buf);
    fprintf(stderr, "Kernel panic: %s\n", buf);
    abort();
}

size_t KernelLogCount(void) { return K().log.size(); }

// The text belongs to the log and is gone after KernelLogClear. An index past the end gives null,
// and a line still without its newline is not included.
const char *KernelLogLine(size_t i, int *level)
{
    Kernel &k = K();
    if (i >= k.log.size())
        return nullptr;
    if (level)
        *level = k.log[i].level;
    return k.log[i].text.c_str();
}

void KernelLogClear(void)
{
    K().log.clear();
}

void KernelSetLogHook(KernelLogHook_t hook) { K().logHook = hook; }

// Base 0 picks the base from the prefix: "0x1f" gives 31, "017" gives 15 and "17" gives 17.
// Parsing stops at the first character that is no digit of the base, and endp is set there.
unsigned long simple_strtoul(const char *cp, char **endp, unsigned int base)
{
    unsigned long result = 0;
    if (base == 0) {
        base = 10;
        if (cp[0] == '0') {
            base = 8;
            cp++;
            // A digit must follow the x. Otherwise "0xg" reads as octal 0 and endp is left on the
            // x.
            if ((cp[0] == 'x' || cp[0] == 'X') && isxdigit((unsigned char)cp[1])) {
                cp++;
                base = 16;
            }
        }
    } else if (base == 16 && cp[0] == '0' && (cp[1] == 'x' || cp[1] == 'X')) {
        cp += 2;
    }
    for (;; cp++) {
        unsigned value;
        unsigned char c = (unsigned char)*cp;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            break;
        if (value >= base)
            break;
        result = result * base + value;
    }
    if (endp)
        *endp = (char *)cp;
    return result;
}

long simple_strtol(const char *cp, char **endp, unsigned int base)
{
    if (*cp == '-')
        return -(long)simple_strtoul(cp + 1, endp, base);
    return (long)simple_strtoul(cp, endp, base);
}

/* ---- clock and timers ---- */

unsigned int jiffies_to_msecs(unsigned long j) { return (unsigned int)(j * (1000 / HZ)); }
// Rounds up so that a short delay does not become zero jiffies. With 10 ms per jiffy, 15 ms gives
// 2.
unsigned long msecs_to_jiffies(unsigned int m) { return (m + (1000 / HZ) - 1) / (1000 / HZ); }

uint64_t KernelNowUs(void) { return K().nowUs; }

// Walks from one jiffy boundary to the next and sets the clock to the boundary before running
// timers, so handlers see the time of their tick. With 10000 us per jiffy, advancing 25000 from 0
// ticks at 10000 and 20000 and ends at 25000.
void KernelAdvanceUs(uint64_t us)
{
    Kernel &k = K();
    uint64_t target = k.nowUs + us;
    for (;;) {
        uint64_t boundary = ((uint64_t)jiffies + 1) * kUsPerJiffy;
        if (boundary > target)
            break;
        k.nowUs = boundary;
        jiffies = jiffies + 1;
        RunTimers();
    }
    k.nowUs = target;
}

// Gives an absolute time on the KernelNowUs scale, or UINT64_MAX when no timer qualifies. Skipping
// tickers keeps a timer that re-arms itself each jiffy from hiding the next real event.
uint64_t KernelNextDueUs(int skipTickers)
{
    Kernel &k = K();
    uint64_t due = UINT64_MAX;
    for (auto *t : k.timers) {
        if (skipTickers && k.tickers.count(t))
            continue;
        // A timer already due fires at the next jiffy.
        unsigned long at = time_after(t->expires, jiffies) ? t->expires : jiffies + 1;
        due = std::min(due, (uint64_t)at * kUsPerJiffy);
    }
    return due;
}

// Counts from the start of the current jiffy, not from now. At 25000 us with 10000 us jiffies, n =
// 1 ends at 30000, which is 5000 us later.
void KernelAdvanceJiffies(unsigned long n)
{
    uint64_t base = (uint64_t)jiffies * kUsPerJiffy;
    KernelAdvanceUs(base + (uint64_t)n * kUsPerJiffy - K().nowUs);
}

// Drops an entry left in the set under the same address, for instance when memory is used again.
// The handler, data and expiry are not touched.
void init_timer(struct timer_list *timer)
{
    K().timers.erase(timer);
    timer->pending = 0;
    timer->entry.next = timer->entry.prev = nullptr;
}

void add_timer(struct timer_list *timer)
{
    if (K().timers.count(timer))
        panic("add_timer: timer already pending");
    Arm(timer, timer->expires);
}

// Works for pending and idle timers alike and returns 1 when the timer was pending. Arming again
// gives a new seq, so it goes behind others with the same expiry.
int mod_timer(struct timer_list *timer, unsigned long expires)
{
    Kernel &k = K();
    int was = k.timers.erase(timer) ? 1 : 0;
    Arm(timer, expires);
    return was;
}

// Returns 0 when called from the timer's own handler, unless that armed it again, because
// RunTimers has already taken it out.
int del_timer(struct timer_list *timer)
{
    Kernel &k = K();
    timer->pending = 0;
    return k.timers.erase(timer) ? 1 : 0;
}

int del_timer_sync(struct timer_list *timer)
{
    // One handler runs at a time: a handler is never running while another
    // context deletes its timer, so deleting it is synchronous.
    return del_timer(timer);
}

/* ---- tasklets and interrupts ---- */

void tasklet_init(struct tasklet_struct *t, void (*func)(unsigned long), unsigned long data)
{
    t->next = nullptr;
    t->state = 0;
    t->count = 0;
    t->func = func;
    t->data = data;
}

// Only queues; RunTasklets does the work later. A nonzero state means already scheduled, which
// keeps the tasklet from being queued twice.
void tasklet_schedule(struct tasklet_struct *t)
{
    if (t->state)
        return;
    t->state = 1;
    K().tasklets.push_back(t);
}

void tasklet_hi_schedule(struct tasklet_struct *t) { tasklet_schedule(t); }

// Clearing the state also stops a later tasklet_enable from queueing it again.
void tasklet_kill(struct tasklet_struct *t)
{
    auto &v = K().tasklets;
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
    t->state = 0;
}

void tasklet_disable(struct tasklet_struct *t) { t->count++; }

// Disables nest, so the count must come back to 0. RunTasklets drops a disabled tasklet from the
// queue but leaves its state at 1, and this puts it back; the search avoids a double entry.
void tasklet_enable(struct tasklet_struct *t)
{
    if (t->count > 0)
        t->count--;
    if (t->count == 0 && t->state) {
        auto &v = K().tasklets;
        if (std::find(v.begin(), v.end(), t) == v.end())
            v.push_back(t);
    }
}

// One handler per line: flags are ignored, so a second request gets -EBUSY even if it asks for
// sharing.
int request_irq(unsigned int irq, irqreturn_t (*handler)(int, void *, struct pt_regs *), unsigned long flags,
                const char *devname, void *dev_id)
{
    (void)flags;
    (void)devname;
    Kernel &k = K();
    if (!handler)
        return -EINVAL;
    if (k.irqs.count(irq))
        return -EBUSY;
    k.irqs[irq] = { handler, dev_id, true };
    return 0;
}

// The dev_id must be the one given to request_irq; otherwise the handler stays.
void free_irq(unsigned int irq, void *dev_id)
{
    Kernel &k = K();
    auto it = k.irqs.find(irq);
    if (it != k.irqs.end() && it->second.devId == dev_id)
        k.irqs.erase(it);
}

// This is a flag and not a count, so one enable_irq undoes several disables. An interrupt raised
// meanwhile is dropped, not kept for later.
void disable_irq(unsigned int irq)
{
    auto it = K().irqs.find(irq);
    if (it != K().irqs.end())
        it->second.enabled = false;
}

void enable_irq(unsigned int irq)
{
    auto it = K().irqs.find(irq);
    if (it != K().irqs.end())
        it->second.enabled = true;
}

// Raising timerDepth holds back timers and tasklets while the handler runs. Tasklets it scheduled
// run right after, or later from the outer loop if the interrupt was raised inside a timer
// handler.
void KernelRaiseIrq(unsigned int irq)
{
    Kernel &k = K();
    auto it = k.irqs.find(irq);
    if (it == k.irqs.end() || !it->second.enabled)
        return;
    k.timerDepth++;
    pid_t saved = k.curPid;
    k.curPid = 0;
    it->second.handler((int)irq, it->second.devId, nullptr);
    k.curPid = saved;
    k.timerDepth--;
    RunTasklets();
}

/* ---- memory ---- */

void *kmalloc(size_t size, gfp_t flags)
{
    (void)flags;
    // The size is tested first, so an empty request does not use up a planned failure.
    if (size == 0 || AllocShouldFail())
        return nullptr;
    return malloc(size);
}

void *kzalloc(size_t size, gfp_t flags)
{
    void *p = kmalloc(size, flags);
    if (p)
        memset(p, 0, size);
    return p;
}

void *kcalloc(size_t n, size_t size, gfp_t flags)
{
    // Refuses a product that would wrap around and give a block smaller than asked for.
    if (size && n > (size_t)-1 / size)
        return nullptr;
    return kzalloc(n * size, flags);
}

void kfree(const void *p) { free(const_cast<void *>(p)); }

void *vmalloc(unsigned long size) { return kmalloc(size, GFP_KERNEL); }
void vfree(void *addr) { free(addr); }

void KernelFailAlloc(int skip) { K().failAllocSkip = skip; }

/* ---- user memory ---- */

namespace {
pid_t selfPid;
pthread_once_t selfOnce = PTHREAD_ONCE_INIT;
}  // namespace

// Caches getpid. The fork handler, registered once, clears the cache in the child so that the
// child does not go on using its parent's pid.
pid_t KernelSelfPid(void)
{
    if (selfPid == 0) {
        pthread_once(&selfOnce, [] { pthread_atfork(nullptr, nullptr, [] { selfPid = 0; }); });
        selfPid = getpid();
    }
    return selfPid;
}

void KernelSetCurrent(pid_t pid) { K().curPid = pid; }
pid_t KernelCurrent(void) { return K().curPid; }

// With no current process, user addresses are taken to lie in this process.
static pid_t UserPid()
{
    pid_t p = K().curPid;
    return p ? p : KernelSelfPid();
}

// One task structure is shared by all callers; its pid is refreshed here, so a kept pointer shows
// whoever was current at the latest call.
struct task_struct *__kcurrent(void)
{
    Kernel &k = K();
    k.task.pid = UserPid();
    return &k.task;
}

// The buffer lies in this process, so ownBuffers turns the user copies into plain memcpy. Both old
// values are restored, which lets calls nest.
ssize_t KernelReadOwn(int h, void *buf, size_t len)
{
    Kernel &k = K();
    pid_t saved = k.curPid;
    bool savedOwn = k.ownBuffers;
    k.curPid = 0;
    k.ownBuffers = true;
    ssize_t rc = KernelRead(h, buf, len);
    k.ownBuffers = savedOwn;
    k.curPid = saved;
    return rc;
}

// Returns the number of bytes not copied, so 0 is success. If 60 of 100 bytes could be read from
// the process, the result is 40.
unsigned long copy_from_user(void *to, const void __user *from, unsigned long n)
{
    MightSleep("copy_from_user");
    if (n == 0)
        return 0;
    if (!from || !to)
        return n;
    if (K().ownBuffers) {
        memcpy(to, from, n);
        return 0;
    }
    struct iovec local = { to, n };
    struct iovec remote = { const_cast<void *>(from), n };
    ssize_t got = process_vm_readv(UserPid(), &local, 1, &remote, 1, 0);
    if (got < 0)
        return n;
    return n - (unsigned long)got;
}

unsigned long copy_to_user(void __user *to, const void *from, unsigned long n)
{
    MightSleep("copy_to_user");
    if (n == 0)
        return 0;
    if (!from || !to)
        return n;
    if (K().ownBuffers) {
        memcpy(to, from, n);
        return 0;
    }
    struct iovec local = { const_cast<void *>(from), n };
    struct iovec remote = { to, n };
    ssize_t put = process_vm_writev(UserPid(), &local, 1, &remote, 1, 0);
    if (put < 0)
        return n;
    return n - (unsigned long)put;
}

// Refuses the first 4096 addresses, which catches null and small offsets from it, and ranges that
// wrap past the top. It does not tell whether the memory is mapped.
int access_ok(int type, const void __user *addr, unsigned long size)
{
    (void)type;
    uintptr_t a = (uintptr_t)addr;
    return a >= 4096 && a + size >= a;
}

unsigned long clear_user(void __user *to, unsigned long n)
{
    std::vector<char> zero(n, 0);
    return copy_to_user(to, zero.data(), n);
}

// Copies byte by byte so that nothing past the terminator is read. Returns the length without the
// terminator, or count when none was found, and then dst is not terminated.
long strncpy_from_user(char *dst, const char __user *src, long count)
{
    for (long i = 0; i < count; i++) {
        if (copy_from_user(dst + i, src + i, 1))
            return -EFAULT;
        if (dst[i] == '\0')
            return i;
    }
    return count;
}

/* ---- locks ---- */

void __kspin_lock(volatile int *l, const char *what)
{
    // Handlers run one at a time, so nobody could release a held lock while this one waits;
    // spinning would hang.
    if (*l)
        panic("%s: lock already held (deadlock)", what);
    *l = 1;
    K().spinDepth++;
}

void __kspin_unlock(volatile int *l, const char *what)
{
    if (!*l)
        panic("%s: lock not held", what);
    *l = 0;
    if (K().spinDepth > 0)
        K().spinDepth--;
}

void __klocal_bh_disable(void) { K().bhDisabled++; }

// The outermost enable runs the timers and tasklets that were held back in the meantime.
void __klocal_bh_enable(void)
{
    Kernel &k = K();
    if (k.bhDisabled > 0)
        k.bhDisabled--;
    if (k.bhDisabled == 0)
        RunTimers();
}

/* ---- semaphores ---- */

void sema_init(struct semaphore *sem, int val) { sem->count = val; }

// Cannot block here, so an unavailable semaphore is logged and taken anyway. The count may go
// below zero until the matching up.
void down(struct semaphore *sem)
{
    MightSleep("down");
    if (sem->count <= 0)
        Logf("<3>down: semaphore %p would sleep; going on\n", (void *)sem);
    sem->count--;
}

// Leaves the count alone when it cannot take the semaphore, so the whole call can be run again.
int down_interruptible(struct semaphore *sem)
{
    MightSleep("down_interruptible");
    if (sem->count <= 0)
        return -ERESTARTSYS;
    sem->count--;
    return 0;
}

// Returns 0 when the semaphore was taken and 1 when not, the reverse of a usual truth value.
int down_trylock(struct semaphore *sem)
{
    if (sem->count <= 0)
        return 1;
    sem->count--;
    return 0;
}

void up(struct semaphore *sem)
{
    sem->count++;
    K().wakeups++;
}

/* ---- delays ---- */

void mdelay(unsigned long ms) { KernelAdvanceUs((uint64_t)ms * 1000); }
// Busy waits move the virtual clock, so timers can fire inside them.
void udelay(unsigned long us) { KernelAdvanceUs(us); }
// Rounds up to whole microseconds: 1500 ns advances the clock by 2.
void ndelay(unsigned long ns) { KernelAdvanceUs((ns + 999) / 1000); }

void msleep(unsigned int ms)
{
    MightSleep("msleep");
    if (K().timerDepth > 0)
        panic("msleep in timer context");
    KernelAdvanceUs((uint64_t)ms * 1000);
}

unsigned long msleep_interruptible(unsigned int ms)
{
    msleep(ms);
    return 0;
}

// The full timeout passes, so no time is left over and the result is 0.
signed long schedule_timeout(signed long timeout)
{
    MightSleep("schedule_timeout");
    if (timeout > 0)
        KernelAdvanceJiffies((unsigned long)timeout);
    return 0;
}

void schedule(void) {}

int signal_pending(struct task_struct *p)
{
    (void)p;
    return 0;
}

}  // extern "C"

extern "C" {

/* The board kernel's root-file-system marks: counted here. */
int kolven_clean_rootfs(void)
{
    K().rootfsClean++;
    return 0;
}

int kolven_updated_rootfs(void)
{
    K().rootfsUpdated++;
    return 0;
}

void KernelRootfsMarks(int *clean, int *updated)
{
    if (clean)
        *clean = K().rootfsClean;
    if (updated)
        *updated = K().rootfsUpdated;
}

}  // extern "C"
