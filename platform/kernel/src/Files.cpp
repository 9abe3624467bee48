// Character devices, device nodes, /proc and /sys entries, and the file
// calls a user process makes on them.
#include "KernelState.h"

extern "C" {
#include <linux/slab.h>
#include <linux/uaccess.h>
}

#include <fcntl.h>

#include <cstring>

namespace simkernel {

namespace {

// KernelOpen sends nodes with this major to the input core; nodes with another major are looked up
// in the chrdevs table.
const unsigned kInputMajor = 13;
const unsigned kFirstDynamicMajor = 254;

ProcNode *Child(ProcNode *dir, const std::string &name)
{
    for (auto *c : dir->children)
        if (c->name == name)
            return c;
    return nullptr;
}

// Both null and &proc_root stand for the top of the tree. proc_root is a plain entry with no
// ProcNode around it, so it has to be caught before the cast.
ProcNode *Dir(struct proc_dir_entry *parent)
{
    Kernel &k = K();
    if (!parent || parent == &proc_root)
        return &k.procRoot;
    // The entry is the first member of its node.
    return reinterpret_cast<ProcNode *>(parent);
}

// Frees the whole subtree but does not unlink n from its parent; the callers drop that pointer
// themselves.
void FreeProc(ProcNode *n)
{
    for (auto *c : n->children)
        FreeProc(c);
    n->children.clear();
    delete n;
}

// Shared by the file and directory creators. Null comes back for an empty name, a name with a
// slash, a planned failure or a name already in use, so names stay unique within a directory and
// Child has at most one match.
ProcNode *MakeProc(const char *name, unsigned mode, struct proc_dir_entry *parent, bool dir)
{
    Kernel &k = K();
    if (!name || !*name || strchr(name, '/'))
        return nullptr;
    // erase() returns how many names it removed, so a planned failure fires once and the next
    // attempt can succeed.
    if (k.failProc.erase(name))
        return nullptr;
    ProcNode *d = Dir(parent);
    if (Child(d, name))
        return nullptr;
    auto *n = new ProcNode;
    n->name = name;
    n->dir = dir;
    n->parent = d;
    // The entry borrows the node's own string, so n->name must not change after this.
    n->entry.name = n->name.c_str();
    n->entry.namelen = (unsigned short)n->name.size();
    // A file mode of 0 becomes a read-only regular file. Another mode is stored as given, so 0644
    // stays 0644 with no type bits added.
    n->entry.mode = dir ? (S_IFDIR | 0555) : (mode ? mode : (S_IFREG | 0444));
    n->entry.parent = d == &k.procRoot ? &proc_root : &d->entry;
    d->children.push_back(n);
    return n;
}

// The pointer is borrowed from the handle table and dies when KernelClose or ResetFiles drops the
// handle.
Handle *Get(int h)
{
    auto it = K().handles.find(h);
    return it == K().handles.end() ? nullptr : it->second.get();
}

// Reads a /proc entry through its read_proc handler, at the file position.
ssize_t ProcRead(Handle *h, char *buf, size_t len)
{
    struct proc_dir_entry *e = &h->proc->entry;
    if (!e->read_proc)
        return -EIO;
    std::vector<char> page(PAGE_SIZE + 1, 0);
    long long pos = h->file.f_pos;
    // One call delivers at most a page, however much was asked for; the caller has to read again
    // for the rest.
    int count = (int)std::min<size_t>(len, PAGE_SIZE);
    if (count == 0)
        return 0;
    char *start = nullptr;
    int eof = 0;
    // What the handler leaves in start selects one of three conventions: still null, a small
    // number, or a pointer into the page. Each gives n and the file position a different meaning.
    int n = e->read_proc(page.data(), &start, (off_t)pos, count, &eof, e->data);
    if (n < 0)
        return n;
    if (n == 0)
        return 0;
    const char *from;
    if (!start) {
        // The handler wrote the whole text from offset 0.
        if (pos >= n)
            return 0;
        // With n = 100, pos = 30 and count = 50, the copy starts at byte 30 and takes min(70, 50)
        // = 50 bytes. The position becomes 80, and the next such read gets the last 20.
        from = page.data() + pos;
        n = std::min(n - (int)pos, count);
    } else if (start < page.data() || start >= page.data() + PAGE_SIZE) {
        // A small number: how far to move the position.
        n = std::min(n, count);
        from = page.data();
        if (copy_to_user(buf, from, (unsigned long)n))
            return -EFAULT;
        // The position moves by the number in start, not by the bytes copied: 20 bytes returned
        // with start = 1 advance it by 1. That lets a handler count records instead of bytes, and
        // is why this branch returns before the common code below.
        h->file.f_pos += (long long)(uintptr_t)start;
        return n;
    } else {
        // Here n counts the bytes from start onward, so pos is not subtracted.
        from = start;
        n = std::min(n, count);
    }
    if (n <= 0)
        return 0;
    if (copy_to_user(buf, from, (unsigned long)n))
        return -EFAULT;
    h->file.f_pos += n;
    return n;
}

}  // namespace

// Walks from the node up to the root, putting each name in front. The result points into out, so
// it lasts only as long as out is left unchanged.
const char *ProcPathOf(ProcNode *n, std::string &out)
{
    out.clear();
    for (; n && n != &K().procRoot; n = n->parent)
        out = "/" + n->name + out;
    out = "/proc" + out;
    return out.c_str();
}

// Empty parts are skipped, so "/proc/a//b/" finds the same node as "/proc/a/b". The root itself is
// reported as not found.
ProcNode *ProcLookup(const std::string &path)
{
    if (path.compare(0, 6, "/proc/") != 0)
        return nullptr;
    ProcNode *n = &K().procRoot;
    size_t pos = 6;
    while (n && pos <= path.size()) {
        size_t sl = path.find('/', pos);
        std::string part = path.substr(pos, sl == std::string::npos ? std::string::npos : sl - pos);
        if (!part.empty())
            n = Child(n, part);
        if (sl == std::string::npos)
            break;
        pos = sl + 1;
    }
    return n == &K().procRoot ? nullptr : n;
}

void ProcReset()
{
    Kernel &k = K();
    for (auto *c : k.procRoot.children)
        FreeProc(c);
    k.procRoot.children.clear();
}

// Handles go before the /proc tree because they keep raw pointers to its nodes. Input handles get
// their closing call first, while they still exist.
void ResetFiles()
{
    Kernel &k = K();
    for (auto &h : k.handles)
        if (h.second->kind == Handle::Input)
            InputClose(h.second.get());
    k.handles.clear();
    k.nodes.clear();
    k.chrdevs.clear();
    k.sysAttrs.clear();
    ProcReset();
    k.failProc.clear();
    k.failChrdev.clear();
}

}  // namespace simkernel

using namespace simkernel;

extern "C" {

// Only a marker for callers to pass or compare: Dir recognises its address, and the real children
// hang off the kernel state's procRoot.
struct proc_dir_entry proc_root;

// A fixed major yields 0 on success, while major 0 asks for a free one and yields the number
// chosen.
int register_chrdev(unsigned int major, const char *name, const struct file_operations *fops)
{
    Kernel &k = K();
    if (!name || !fops || major > 511)
        return -EINVAL;
    if (k.failChrdev.erase(name))
        return -EBUSY;
    if (major == 0) {
        // Searches downward, so with 254 and 253 taken the result is 252. It stops before 0, which
        // callers use to mean "pick one".
        for (unsigned m = kFirstDynamicMajor; m > 0; m--)
            if (!k.chrdevs.count(m)) {
                k.chrdevs[m] = { name, fops };
                return (int)m;
            }
        return -EBUSY;
    }
    if (k.chrdevs.count(major))
        return -EBUSY;
    k.chrdevs[major] = { name, fops };
    return 0;
}

// Major and name must both match. Handles already open stay in the table; later calls on them look
// the major up again and notice that it is gone.
int unregister_chrdev(unsigned int major, const char *name)
{
    Kernel &k = K();
    auto it = k.chrdevs.find(major);
    if (it == k.chrdevs.end() || !name || it->second.name != name)
        return -EINVAL;
    k.chrdevs.erase(it);
    return 0;
}

int KernelChrdevMajor(const char *name)
{
    for (auto &c : K().chrdevs)
        if (name && c.second.name == name)
            return (int)c.first;
    return -1;
}

// The major need not be registered yet. KernelOpen resolves it, and returns -ENXIO if no driver
// has it by then.
int KernelMknod(const char *path, unsigned int major, unsigned int minor)
{
    Kernel &k = K();
    if (!path || strncmp(path, "/dev/", 5) != 0)
        return -EINVAL;
    if (k.nodes.count(path))
        return -EEXIST;
    k.nodes[path] = MKDEV(major, minor);
    return 0;
}

// Files already open are unaffected, as KernelOpen copied the device number into the handle's
// inode.
int KernelUnlink(const char *path)
{
    return path && K().nodes.erase(path) ? 0 : -ENOENT;
}

struct proc_dir_entry *create_proc_entry(const char *name, unsigned int mode, struct proc_dir_entry *parent)
{
    ProcNode *n = MakeProc(name, mode, parent, false);
    return n ? &n->entry : nullptr;
}

struct proc_dir_entry *proc_mkdir(const char *name, struct proc_dir_entry *parent)
{
    ProcNode *n = MakeProc(name, 0, parent, true);
    return n ? &n->entry : nullptr;
}

struct proc_dir_entry *create_proc_read_entry(const char *name, unsigned int mode, struct proc_dir_entry *base,
                                              read_proc_t *read_proc, void *data)
{
    struct proc_dir_entry *e = create_proc_entry(name, mode, base);
    if (e) {
        e->read_proc = read_proc;
        e->data = data;
    }
    return e;
}

// Matches a direct child of parent by name, not by path. A directory that still has children is
// logged as busy and then removed with everything below it.
void remove_proc_entry(const char *name, struct proc_dir_entry *parent)
{
    Kernel &k = K();
    if (!name)
        return;
    ProcNode *d = Dir(parent);
    for (auto it = d->children.begin(); it != d->children.end(); ++it) {
        if ((*it)->name != name)
            continue;
        ProcNode *n = *it;
        if (!n->children.empty()) {
            std::string p;
            Logf("<3>remove_proc_entry: %s busy\n", ProcPathOf(n, p));
        }
        for (auto &h : k.handles)
            if (h.second->kind == Handle::Proc && h.second->proc == n)
                h.second->proc = nullptr;  // open files see EIO from now on
        // erase() invalidates the iterator, so the node was saved beforehand and the function
        // returns without continuing the loop.
        d->children.erase(it);
        FreeProc(n);
        return;
    }
}

// Returns 1 when the list changed, 0 when it did not, and a negative error if allocation fails.
// Adding a file that is already listed only updates its descriptor.
int fasync_helper(int fd, struct file *filp, int on, struct fasync_struct **fapp)
{
    struct fasync_struct **fp = fapp;
    // fp holds the address of the link rather than the entry, so the removal below works the same
    // for the head and for later entries.
    for (; *fp; fp = &(*fp)->fa_next)
        if ((*fp)->fa_file == filp)
            break;
    if (on) {
        if (*fp) {
            (*fp)->fa_fd = fd;
            return 0;
        }
        auto *n = static_cast<struct fasync_struct *>(kzalloc(sizeof(struct fasync_struct), GFP_KERNEL));
        if (!n)
            return -ENOMEM;
        n->magic = 0x4601;
        n->fa_fd = fd;
        n->fa_file = filp;
        n->fa_next = *fapp;
        *fapp = n;
        return 1;
    }
    if (!*fp)
        return 0;
    struct fasync_struct *dead = *fp;
    *fp = dead->fa_next;
    kfree(dead);
    return 1;
}

// No signal is delivered. A non-empty list counts as one wakeup, however many files are on it.
void kill_fasync(struct fasync_struct **fp, int sig, int band)
{
    (void)sig;
    (void)band;
    if (fp && *fp)
        K().wakeups++;
}

long long no_llseek(struct file *, long long, int) { return -ESPIPE; }
int nonseekable_open(struct inode *, struct file *) { return 0; }

void init_waitqueue_head(wait_queue_head_t *q)
{
    q->wakeups = 0;
    q->id = 0;
}

// Counted twice on purpose of scope: per queue, and in the global total that KernelWakeups
// reports.
void wake_up(wait_queue_head_t *q)
{
    q->wakeups++;
    K().wakeups++;
}

void __kwait_block(wait_queue_head_t *q) { (void)q; }

void poll_wait(struct file *filp, wait_queue_head_t *wq, poll_table *p)
{
    (void)filp;
    if (p && wq) {
        // registered keeps counting after the array is full, so it can exceed the number of queues
        // stored. Code walking queues has to stop at the array size.
        if (p->registered < (int)(sizeof p->queues / sizeof p->queues[0]))
            p->queues[p->registered] = wq;
        p->registered++;
    }
}

unsigned long KernelWakeups(void) { return K().wakeups; }

// The handle is built privately and enters the table only at the end, so each early return frees
// it and uses up no id.
int KernelOpen(const char *path, int flags)
{
    FileOp op;
    Kernel &k = K();
    if (!path)
        return -EFAULT;
    auto h = std::make_unique<Handle>();
    h->owner = k.curPid ? k.curPid : KernelSelfPid();
    h->file.f_flags = (unsigned)flags;
    // The access mode is a value, not a set of bits: O_RDONLY is 0, so it must be masked out and
    // compared.
    int acc = flags & O_ACCMODE;
    h->file.f_mode = (acc == O_RDONLY ? FMODE_READ : acc == O_WRONLY ? FMODE_WRITE : FMODE_READ | FMODE_WRITE);
    h->file.f_inode = &h->inode;
    h->file.f_owner_pid = h->owner;
    std::string p = path;
    // Has to precede the general /proc/ branch, which would look for this path in the tree of
    // created entries.
    if (p == "/proc/bus/input/devices") {
        // The input core's own entry, made at open as the kernel does.
        if (acc != O_RDONLY)
            return -EACCES;
        h->kind = Handle::Sys;
        h->sysText = InputDevicesText();
    } else if (p.compare(0, 6, "/proc/") == 0) {
        ProcNode *n = ProcLookup(p);
        if (!n)
            return -ENOENT;
        if (n->dir)
            return -EISDIR;
        h->kind = Handle::Proc;
        h->proc = n;
        h->inode.i_mode = n->entry.mode;
        if (n->entry.proc_fops) {
            h->fops = n->entry.proc_fops;
            if (h->fops->open) {
                int rc = h->fops->open(&h->inode, &h->file);
                if (rc < 0)
                    return rc;
            }
        }
    } else if (p.compare(0, 5, "/sys/") == 0) {
        auto it = k.sysAttrs.find(p);
        if (it == k.sysAttrs.end())
            return -ENOENT;
        // Opening for writing needs at least one write bit: 0644 & 0222 is 0200 and passes, 0444 &
        // 0222 is 0 and fails.
        if (acc != O_RDONLY && !(it->second.attr->attr.mode & 0222))
            return -EACCES;
        h->kind = Handle::Sys;
        std::vector<char> page(PAGE_SIZE + 1, 0);
        // show runs once, at open. Reads are served from this saved text, so later changes appear
        // only after reopening. Without a show handler the file reads as empty.
        ssize_t n = it->second.attr->show ? it->second.attr->show(it->second.drv, page.data()) : 0;
        if (n < 0)
            return (int)n;
        h->sysText.assign(page.data(), (size_t)std::min<ssize_t>(n, PAGE_SIZE));
    } else {
        auto it = k.nodes.find(p);
        if (it == k.nodes.end())
            return -ENOENT;
        dev_t dev = it->second;
        h->inode.i_rdev = dev;
        if (MAJOR(dev) == kInputMajor) {
            h->kind = Handle::Input;
            int rc = InputOpen(h.get(), (int)MINOR(dev));
            if (rc < 0)
                return rc;
        } else {
            auto cd = k.chrdevs.find(MAJOR(dev));
            if (cd == k.chrdevs.end())
                return -ENXIO;
            h->kind = Handle::Chr;
            h->fops = cd->second.fops;
            if (h->fops->open) {
                int rc = h->fops->open(&h->inode, &h->file);
                RunTasklets();
                if (rc < 0)
                    return rc;
            }
        }
    }
    int id = k.nextHandle++;
    // Moving the unique_ptr leaves the Handle at the same address, so f_inode and pointers a
    // driver kept to h->file remain valid.
    k.handles[id] = std::move(h);
    return id;
}

ssize_t KernelRead(int hid, void *buf, size_t len)
{
    FileOp op;
    Kernel &k = K();
    Handle *h = Get(hid);
    if (!h)
        return -EBADF;
    if ((h->file.f_flags & O_ACCMODE) == O_WRONLY)
        return -EBADF;
    ssize_t rc;
    switch (h->kind) {
    case Handle::Proc:
        if (!h->proc)
            return -EIO;
        if (h->fops && h->fops->read)
            rc = h->fops->read(&h->file, static_cast<char *>(buf), len, &h->file.f_pos);
        else
            rc = ProcRead(h, static_cast<char *>(buf), len);
        break;
    case Handle::Sys: {
        size_t off = (size_t)h->file.f_pos;
        // Besides signalling end of file, this keeps the unsigned subtraction below from wrapping.
        if (off >= h->sysText.size()) {
            rc = 0;
            break;
        }
        size_t n = std::min(len, h->sysText.size() - off);
        if (copy_to_user(buf, h->sysText.data() + off, n))
            return -EFAULT;
        h->file.f_pos += (long long)n;
        rc = (ssize_t)n;
        break;
    }
    case Handle::Input:
        rc = InputRead(h, static_cast<char *>(buf), len);
        break;
    default:
        // The driver may have unregistered while the handle was open, so its major is checked
        // before h->fops is used.
        if (!k.chrdevs.count(MAJOR(h->inode.i_rdev)))
            return -ENODEV;
        if (!h->fops->read)
            return -EINVAL;
        rc = h->fops->read(&h->file, static_cast<char *>(buf), len, &h->file.f_pos);
        break;
    }
    RunTasklets();
    // A non-blocking caller gets -EAGAIN where the driver would have waited; a blocking caller
    // sees -ERESTARTSYS unchanged.
    if (rc == -ERESTARTSYS && (h->file.f_flags & O_NONBLOCK))
        rc = -EAGAIN;
    return rc;
}

ssize_t KernelWrite(int hid, const void *buf, size_t len)
{
    FileOp op;
    Kernel &k = K();
    Handle *h = Get(hid);
    if (!h)
        return -EBADF;
    if ((h->file.f_flags & O_ACCMODE) == O_RDONLY)
        return -EBADF;
    ssize_t rc;
    switch (h->kind) {
    case Handle::Proc:
        if (!h->proc)
            return -EIO;
        // A write handler in proc_fops takes precedence over write_proc; an entry with neither
        // gives -EIO.
        if (h->fops && h->fops->write)
            rc = h->fops->write(&h->file, static_cast<const char *>(buf), len, &h->file.f_pos);
        else if (h->proc->entry.write_proc)
            rc = h->proc->entry.write_proc(&h->file, static_cast<const char *>(buf), (unsigned long)len,
                                           h->proc->entry.data);
        else
            rc = -EIO;
        break;
    case Handle::Sys:
        rc = -EIO;
        break;
    case Handle::Input:
        rc = -EINVAL;
        break;
    default:
        if (!k.chrdevs.count(MAJOR(h->inode.i_rdev)))
            return -ENODEV;
        if (!h->fops->write)
            return -EINVAL;
        rc = h->fops->write(&h->file, static_cast<const char *>(buf), len, &h->file.f_pos);
        break;
    }
    RunTasklets();
    if (rc == -ERESTARTSYS && (h->file.f_flags & O_NONBLOCK))
        rc = -EAGAIN;
    return rc;
}

// Only character device handles take ioctls; the others get -ENOTTY. The driver's result is passed
// through as it is.
int KernelIoctl(int hid, unsigned int cmd, unsigned long arg)
{
    FileOp op;
    Kernel &k = K();
    Handle *h = Get(hid);
    if (!h)
        return -EBADF;
    if (h->kind != Handle::Chr || !h->fops->ioctl)
        return -ENOTTY;
    if (!k.chrdevs.count(MAJOR(h->inode.i_rdev)))
        return -ENODEV;
    int rc = h->fops->ioctl(&h->inode, &h->file, cmd, arg);
    RunTasklets();
    return rc;
}

// Returns a mask of ready events, and a bad handle shows as POLLNVAL rather than a negative error.
// waits, if given, is set to 1 when the driver registered at least one wait queue.
int KernelPoll(int hid, short events, int *waits)
{
    FileOp op;
    Kernel &k = K();
    if (waits)
        *waits = 0;
    Handle *h = Get(hid);
    if (!h)
        return POLLNVAL;
    poll_table pt {};
    unsigned mask;
    if (h->kind == Handle::Input) {
        mask = InputPoll(h, &pt);
    } else if (h->kind == Handle::Chr) {
        if (!k.chrdevs.count(MAJOR(h->inode.i_rdev)))
            return POLLERR;
        if (!h->fops->poll)
            mask = POLLIN | POLLOUT | POLLRDNORM | POLLWRNORM;  // always ready, as the kernel does
        else
            mask = h->fops->poll(&h->file, &pt);
    } else {
        mask = POLLIN | POLLOUT | POLLRDNORM | POLLWRNORM;
    }
    RunTasklets();
    if (waits)
        *waits = pt.registered > 0;
    // Error bits are reported even if not requested: asking for POLLIN with POLLIN, POLLOUT and
    // POLLHUP set gives POLLIN and POLLHUP. The cast through unsigned short prevents sign
    // extension of events.
    return (int)(mask & ((unsigned)(unsigned short)events | POLLERR | POLLHUP | POLLNVAL));
}

int KernelClose(int hid)
{
    FileOp op;
    Kernel &k = K();
    auto it = k.handles.find(hid);
    if (it == k.handles.end())
        return -EBADF;
    Handle *h = it->second.get();
    int rc = 0;
    if (h->kind == Handle::Input) {
        InputClose(h);
    } else if (h->fops && (h->kind == Handle::Proc || k.chrdevs.count(MAJOR(h->inode.i_rdev)))) {
        // Descriptor -1 with on = 0 asks the driver to take this file off its async list. That
        // must happen before the handle is erased, since list entries point at h->file.
        if (h->fops->fasync)
            h->fops->fasync(-1, &h->file, 0);
        if (h->fops->release)
            rc = h->fops->release(&h->inode, &h->file);
    }
    // The handle goes away even if release reported an error; that error is still returned.
    k.handles.erase(it);
    RunTasklets();
    return rc;
}

void KernelCloseAll(pid_t pid)
{
    // Ids are collected first because KernelClose erases from the table being walked.
    std::vector<int> mine;
    for (auto &h : K().handles)
        if (h.second->owner == pid)
            mine.push_back(h.first);
    for (int id : mine)
        KernelClose(id);
}

pid_t KernelHandleOwner(int hid)
{
    Handle *h = Get(hid);
    return h ? h->owner : -1;
}

// Arms a single failure: the next attempt to create a /proc file or directory with this name uses
// it up.
void KernelFailProcCreate(const char *name)
{
    if (name)
        K().failProc.insert(name);
}

void KernelFailChrdev(const char *name)
{
    if (name)
        K().failChrdev.insert(name);
}

}  // extern "C"

// 0 means the handle is unknown or does not belong to a device.
extern "C" unsigned long KernelHandleDevice(int hid)
{
    Handle *h = Get(hid);
    return h && (h->kind == Handle::Chr || h->kind == Handle::Input) ? (unsigned long)h->inode.i_rdev : 0;
}
