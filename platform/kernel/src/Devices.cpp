// Device services: the I2C core, platform devices and drivers, simple
// classes, the input core with its event nodes, the board's GPIO calls and
// register access.
#include "KernelState.h"

extern "C" {
#include <asm/io.h>
#include <board/pal.h>
#include <linux/slab.h>
#include <linux/uaccess.h>
}

#include <fcntl.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <deque>

namespace simkernel {

// One open of an event node, with the events it has not read yet. The handle owns it, and it can
// outlive the device: dev is then null, which makes reads fail with -ENODEV.
struct InputClient {
    InputDev *dev;
    std::deque<struct input_event> queue;
};

namespace {

const unsigned kInputMajor = 13;
// Minor 64 belongs to event0, 65 to event1 and so on; InputOpen subtracts this to get the key in
// the inputs map.
const unsigned kEvdevMinorBase = 64;
const size_t kInputQueueMax = KERNEL_INPUT_QUEUE;

// Removes every copy of x and does nothing when there is none.
template <class T> void Erase(std::vector<T> &v, const T &x)
{
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// The result is the front part of the sysAttrs key, such as "/sys/bus/platform/drivers/foo".
// Adding and removing an attribute both build the key here, so the driver's name and bus must not
// change in between.
std::string DriverDir(struct device_driver *drv)
{
    std::string bus = drv->bus && drv->bus->name ? drv->bus->name : "none";
    return "/sys/bus/" + bus + "/drivers/" + (drv->name ? drv->name : "");
}

// Compares the plain name and not bus_id, so one driver serves several devices that differ in
// their id.
bool PlatformMatch(struct platform_device *pd, struct device_driver *drv)
{
    return drv->name && pd->name && strcmp(drv->name, pd->name) == 0;
}

// The driver is set before probe so that probe sees a bound device, and is taken back when probe
// fails. A driver without a probe routine binds on the name alone, and a device that already has a
// driver is left alone.
void Bind(struct platform_device *pd, struct device_driver *drv)
{
    if (pd->dev.driver || !PlatformMatch(pd, drv))
        return;
    pd->dev.driver = drv;
    if (drv->probe && drv->probe(&pd->dev) != 0)
        pd->dev.driver = nullptr;
}

// The list holds pairs of bus number and address and ends at I2C_CLIENT_END in either place. A
// null list ignores nothing.
bool Ignored(unsigned short *list, int busNr, unsigned short addr)
{
    for (; list && list[0] != I2C_CLIENT_END && list[1] != I2C_CLIENT_END; list += 2)
        if ((list[0] == ANY_I2C_BUS || list[0] == busNr) && list[1] == addr)
            return true;
    return false;
}

// Sends a write of length zero, which addresses the device without passing it data. One completed
// message means that something acknowledged.
bool Answers(struct i2c_adapter *adap, unsigned short addr)
{
    u8 dummy = 0;
    struct i2c_msg msg = { addr, 0, 0, &dummy };
    return i2c_transfer(adap, &msg, 1) == 1;
}

bool AddressBusy(struct i2c_adapter *adap, unsigned short addr)
{
    for (auto *c : K().clients[adap])
        if (c->addr == addr)
            return true;
    return false;
}

// A driver hears of adapters only if it has both set the flag and supplied the callback.
void Notify(struct i2c_driver *drv, struct i2c_adapter *adap)
{
    if ((drv->flags & I2C_DF_NOTIFY) && drv->attach_adapter)
        drv->attach_adapter(adap);
}

}  // namespace

// Minor 69 leads to event5. The new client joins the device's set, which is how input_event finds
// it, and InputClose must take it out again.
int InputOpen(Handle *h, int minor)
{
    Kernel &k = K();
    auto it = k.inputs.find(minor - (int)kEvdevMinorBase);
    if (it == k.inputs.end())
        return -ENODEV;
    auto *c = new InputClient { it->second.get(), {} };
    it->second->clients.insert(c);
    h->input = c;
    return 0;
}

// Hands out whole events only, as many as fit. An empty queue gives -ERESTARTSYS, so that the read
// is run again after a wake_up on the queue which InputPoll registers.
ssize_t InputRead(Handle *h, char *buf, size_t len)
{
    InputClient *c = h->input;
    if (!c || !c->dev)
        return -ENODEV;
    if (len < sizeof(struct input_event))
        return -EINVAL;
    if (c->queue.empty())
        return -ERESTARTSYS;
    size_t done = 0;
    while (!c->queue.empty() && done + sizeof(struct input_event) <= len) {
        // An event leaves the queue only after it was copied, so a failed copy loses none. If
        // earlier events got through, their byte count is returned instead of the error.
        if (copy_to_user(buf + done, &c->queue.front(), sizeof(struct input_event)))
            return done ? (ssize_t)done : -EFAULT;
        c->queue.pop_front();
        done += sizeof(struct input_event);
    }
    return (ssize_t)done;
}

unsigned InputPoll(Handle *h, poll_table *pt)
{
    InputClient *c = h->input;
    if (!c || !c->dev)
        return POLLHUP | POLLERR;
    poll_wait(&h->file, &c->dev->wait, pt);
    return c->queue.empty() ? 0 : (POLLIN | POLLRDNORM);
}

// A client whose device is gone has a null dev and sits in no set, so it is simply deleted.
void InputClose(Handle *h)
{
    if (h->input && h->input->dev)
        h->input->dev->clients.erase(h->input);
    delete h->input;
    h->input = nullptr;
}

// Builds one block of text per registered device, laid out like /proc/bus/input/devices. The
// handler name is the node without its directory, such as "event3", and the EV line shows the
// first word of the event bits.
std::string InputDevicesText()
{
    std::string text;
    char line[160];
    for (auto &in : K().inputs) {
        struct input_dev *d = in.second->dev;
        snprintf(line, sizeof line, "I: Bus=%04x Vendor=%04x Product=%04x Version=%04x\n", d->id.bustype,
                 d->id.vendor, d->id.product, d->id.version);
        text += line;
        snprintf(line, sizeof line, "N: Name=\"%s\"\nP: Phys=%s\n", d->name ? d->name : "", d->phys ? d->phys : "");
        text += line;
        snprintf(line, sizeof line, "H: Handlers=%s \nB: EV=%lx\n\n", in.second->node.c_str() + strlen("/dev/input/"),
                 d->evbit[0]);
        text += line;
    }
    return text;
}

// Drops the lists without calling any driver, so modules have to be unloaded or reaped before.
// Platform devices and class devices are freed here because this layer allocated them; adapters,
// drivers and I2C clients are merely forgotten.
void ResetDevices()
{
    Kernel &k = K();
    k.adapters.clear();
    k.i2cDrivers.clear();
    k.clients.clear();
    k.drivers.clear();
    for (auto *pd : k.platformDevices)
        kfree(pd);
    k.platformDevices.clear();
    // Open handles may still hold these clients, so they are cut off from the device before it is
    // destroyed.
    for (auto &in : k.inputs)
        for (auto *c : in.second->clients)
            c->dev = nullptr;
    k.inputs.clear();
    for (auto &c : k.classNodes)
        kfree(c.second.second);
    k.classNodes.clear();
    k.irqs.clear();
    k.tasklets.clear();
    k.timers.clear();
    k.tickers.clear();
}

// Removes and logs whatever a module left registered, judging by whether a handler or object
// address lies inside the module. This has to run before the module is unmapped, since a pointer
// left in these lists would then lead to memory that is gone.
void ReapModule(Module *m)
{
    Kernel &k = K();
    // A null callback belongs to no module, so unset handlers do not match.
    auto mine = [m](const void *p) { return p && ModuleAt(p) == m; };
    for (auto it = k.timers.begin(); it != k.timers.end();) {
        // The handler and the timer itself are tested separately, because either one may lie in
        // the module while the other does not.
        if (mine((const void *)(*it)->function) || mine(*it)) {
            Logf("<3>%s: timer still armed at unload, deleted\n", m->name.c_str());
            (*it)->pending = 0;
            k.tickers.erase(*it);
            it = k.timers.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = k.work.begin(); it != k.work.end();) {
        if (mine((const void *)(*it)->func) || mine(*it)) {
            Logf("<3>%s: work still queued at unload, cancelled\n", m->name.c_str());
            (*it)->pending = 0;
            it = k.work.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = k.tasklets.begin(); it != k.tasklets.end();) {
        if (mine((const void *)(*it)->func)) {
            Logf("<3>%s: tasklet still scheduled at unload, killed\n", m->name.c_str());
            it = k.tasklets.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = k.irqs.begin(); it != k.irqs.end();) {
        if (mine((const void *)it->second.handler)) {
            Logf("<3>%s: irq %u still requested at unload, freed\n", m->name.c_str(), it->first);
            it = k.irqs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = k.chrdevs.begin(); it != k.chrdevs.end();) {
        if (mine(it->second.fops)) {
            Logf("<3>%s: character device %s (major %u) still registered at unload, removed\n", m->name.c_str(),
                 it->second.name.c_str(), it->first);
            it = k.chrdevs.erase(it);
        } else {
            ++it;
        }
    }
    // Walks the tree with a stack of its own and gathers the matches first, since removing an
    // entry during the walk would change the child lists being read. The walk does not go below a
    // match.
    std::vector<ProcNode *> stack(k.procRoot.children.begin(), k.procRoot.children.end());
    std::vector<std::pair<ProcNode *, ProcNode *>> dead;
    while (!stack.empty()) {
        ProcNode *n = stack.back();
        stack.pop_back();
        if (mine((const void *)n->entry.read_proc) || mine((const void *)n->entry.write_proc) ||
            mine(n->entry.proc_fops)) {
            dead.emplace_back(n->parent, n);
            continue;
        }
        stack.insert(stack.end(), n->children.begin(), n->children.end());
    }
    for (auto &d : dead) {
        std::string p;
        Logf("<3>%s: %s still present at unload, removed\n", m->name.c_str(), ProcPathOf(d.second, p));
        // A parent of null stands for the root of the tree.
        remove_proc_entry(d.second->name.c_str(), d.first == &k.procRoot ? nullptr : &d.first->entry);
    }
    for (auto it = k.sysAttrs.begin(); it != k.sysAttrs.end();) {
        if (mine((const void *)it->second.attr->show) || mine(it->second.attr)) {
            Logf("<3>%s: %s still present at unload, removed\n", m->name.c_str(), it->first.c_str());
            it = k.sysAttrs.erase(it);
        } else {
            ++it;
        }
    }
    // Runs over a copy of the list, because Erase changes the real one.
    for (auto *drv : std::vector<struct i2c_driver *>(k.i2cDrivers))
        if (mine(drv)) {
            Logf("<3>%s: i2c driver %s still registered at unload, removed\n", m->name.c_str(), drv->name);
            Erase(k.i2cDrivers, drv);
        }
    for (auto &ac : k.clients)
        for (auto *c : std::vector<struct i2c_client *>(ac.second))
            if (mine(c->driver) || mine(c)) {
                Logf("<3>%s: i2c client 0x%02x still attached at unload, removed\n", m->name.c_str(), c->addr);
                Erase(ac.second, c);
            }
    for (auto *drv : std::vector<struct device_driver *>(k.drivers))
        if (mine(drv)) {
            Logf("<3>%s: driver %s still registered at unload, removed\n", m->name.c_str(), drv->name);
            Erase(k.drivers, drv);
        }
    for (auto it = k.inputs.begin(); it != k.inputs.end();) {
        struct input_dev *d = it->second->dev;
        // The device structure may come from the heap and so lie outside the module; its private
        // data can still point into it.
        if (mine(d) || mine(d->private_)) {
            Logf("<3>%s: input device %s still registered at unload, removed\n", m->name.c_str(),
                 d->name ? d->name : "");
            k.nodes.erase(it->second->node);
            for (auto *c : it->second->clients)
                c->dev = nullptr;
            it = k.inputs.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace simkernel

using namespace simkernel;

extern "C" {

struct bus_type platform_bus_type = { "platform", nullptr };
struct bus_type i2c_bus_type = { "i2c", nullptr };

/* ---- hardware ---- */

void KernelSetHw(const KernelHw_t *hw) { K().hw = hw; }

// The three pin calls pass through to the installed hardware callbacks and return -1 when there is
// no hardware or it lacks that callback.
int PAL_sysGpioCtrl(unsigned int gpio_pin, int pin_mode, int pin_direction)
{
    const KernelHw_t *hw = K().hw;
    return hw && hw->gpioCtrl ? hw->gpioCtrl(hw->ctx, gpio_pin, pin_mode, pin_direction) : -1;
}

int PAL_sysGpioOutBit(unsigned int gpio_pin, int value)
{
    const KernelHw_t *hw = K().hw;
    return hw && hw->gpioOut ? hw->gpioOut(hw->ctx, gpio_pin, value ? 1 : 0) : -1;
}

int PAL_sysGpioInBit(unsigned int gpio_pin)
{
    const KernelHw_t *hw = K().hw;
    return hw && hw->gpioIn ? hw->gpioIn(hw->ctx, gpio_pin) : -1;
}

// Works on physical addresses, so different kernel views of one register find the same range.
// Subtracting the base before comparing with the size avoids a sum that could wrap: for base
// 0x1000 and size 0x100, 0x10ff is inside and 0x1100 is not.
static const Kernel::RegRange *Range(unsigned long addr)
{
    unsigned long phys = PHYSADDR(addr);
    for (const auto &r : K().regRanges)
        if (phys >= r.base && phys - r.base < r.size)
            return &r;
    return nullptr;
}

// Mapped ranges come before the general hardware callback. Their callbacks get an offset from the
// base, while the general one gets the whole address. A range without a read callback reads as 0
// and still counts as answered.
static bool MappedRead(unsigned long aligned, uint32_t *v)
{
    const Kernel::RegRange *r = Range(aligned);
    if (r) {
        *v = r->read ? r->read(r->ctx, PHYSADDR(aligned) - r->base) : 0;
        return true;
    }
    const KernelHw_t *hw = K().hw;
    return hw && hw->regRead && hw->regRead(hw->ctx, aligned, v);
}

static bool MappedWrite(unsigned long aligned, uint32_t v)
{
    const Kernel::RegRange *r = Range(aligned);
    if (r) {
        // A range without a write callback swallows the write, and the access still counts as
        // handled.
        if (r->write)
            r->write(r->ctx, PHYSADDR(aligned) - r->base, v);
        return true;
    }
    const KernelHw_t *hw = K().hw;
    return hw && hw->regWrite && hw->regWrite(hw->ctx, aligned, v);
}

// The callbacks see aligned 32-bit words only; narrower reads are cut out of the word, lowest
// address in the lowest bits. A byte at offset 2 is shifted down by 16 and masked with 0xff. An
// address nobody answers is logged and reads as 0.
static u32 RegRead(unsigned long addr, unsigned width)
{
    unsigned long aligned = addr & ~3UL;
    uint32_t v = 0;
    if (!MappedRead(aligned, &v)) {
        Logf("<1>Unhandled kernel unaligned access or bad address: read of 0x%08lx\n", addr);
        return 0;
    }
    unsigned shift = (unsigned)(addr & 3UL) * 8;
    // Full words return early in the expression because shifting 1U by 32 is undefined.
    return width == 32 ? v : (v >> shift) & ((1U << width) - 1);
}

// A narrow write reads the word, replaces its part and writes the word back. Writing byte 0xAB at
// offset 1 over 0x11223344 uses mask 0xff00 and stores 0x1122AB44. The register's read callback
// therefore runs too, which matters if reading has side effects.
static void RegWrite(unsigned long addr, u32 value, unsigned width)
{
    unsigned long aligned = addr & ~3UL;
    uint32_t v = value;
    if (width != 32) {
        uint32_t old = 0;
        MappedRead(aligned, &old);
        unsigned shift = (unsigned)(addr & 3UL) * 8;
        uint32_t mask = ((1U << width) - 1) << shift;
        v = (old & ~mask) | ((value << shift) & mask);
    }
    if (!MappedWrite(aligned, v))
        Logf("<1>Unhandled kernel unaligned access or bad address: write of 0x%08lx\n", addr);
}

// Refuses a range that overlaps an existing one, so an address has at most one owner. Ranges that
// only touch are fine: 0x100 to 0x1ff and a new one from 0x200. ctx is handed to both callbacks
// and must stay valid until the range is unmapped.
int KernelMapRegisters(unsigned long base, unsigned long size, KernelRegRead_t read, KernelRegWrite_t write,
                       void *ctx)
{
    unsigned long phys = PHYSADDR(base);
    for (const auto &r : K().regRanges)
        if (phys < r.base + r.size && r.base < phys + size)
            return -EBUSY;
    K().regRanges.push_back({ phys, size, read, write, ctx });
    return 0;
}

// Removes the range that starts exactly at this base; an address in its middle does nothing.
void KernelUnmapRegisters(unsigned long base)
{
    auto &v = K().regRanges;
    unsigned long phys = PHYSADDR(base);
    v.erase(std::remove_if(v.begin(), v.end(), [phys](const Kernel::RegRange &r) { return r.base == phys; }),
            v.end());
}

// The target is a register address and not real memory, so the bytes go through the register layer
// one at a time, each as a read and write of its whole word.
void memcpy_toio(void *dst, const void *src, unsigned long n)
{
    for (unsigned long i = 0; i < n; i++)
        __kreg_write8((unsigned long)dst + i, static_cast<const u8 *>(src)[i]);
}

void memcpy_fromio(void *dst, const void *src, unsigned long n)
{
    for (unsigned long i = 0; i < n; i++)
        static_cast<u8 *>(dst)[i] = __kreg_read8((unsigned long)src + i);
}

void memset_io(void *dst, int value, unsigned long n)
{
    for (unsigned long i = 0; i < n; i++)
        __kreg_write8((unsigned long)dst + i, (u8)value);
}

u32 __kreg_read32(unsigned long addr) { return RegRead(addr, 32); }
void __kreg_write32(unsigned long addr, u32 value) { RegWrite(addr, value, 32); }
u16 __kreg_read16(unsigned long addr) { return (u16)RegRead(addr, 16); }
void __kreg_write16(unsigned long addr, u16 value) { RegWrite(addr, value, 16); }
u8 __kreg_read8(unsigned long addr) { return (u8)RegRead(addr, 8); }
void __kreg_write8(unsigned long addr, u8 value) { RegWrite(addr, value, 8); }
// Nothing is recorded: the result is just the uncached kernel address of phys, and Range turns it
// back with PHYSADDR. That is why iounmap has nothing to undo.
void *ioremap(unsigned long phys, unsigned long size)
{
    (void)size;
    return (void *)KSEG1ADDR(phys);
}
void *ioremap_nocache(unsigned long phys, unsigned long size) { return ioremap(phys, size); }
void iounmap(void *addr) { (void)addr; }

/* ---- platform devices and drivers ---- */

struct platform_device *platform_device_register_simple(const char *name, int id, struct resource *res,
                                                        unsigned int num)
{
    Kernel &k = K();
    // Errors come back as ERR_PTR values and not as null, so callers must test with IS_ERR.
    if (!name)
        return (struct platform_device *)ERR_PTR(-EINVAL);
    auto *pd = static_cast<struct platform_device *>(kzalloc(sizeof(struct platform_device), GFP_KERNEL));
    if (!pd)
        return (struct platform_device *)ERR_PTR(-ENOMEM);
    // The name and the resources are kept as pointers, so they have to outlive the device.
    pd->name = name;
    pd->id = id;
    pd->resource = res;
    pd->num_resources = num;
    pd->dev.bus = &platform_bus_type;
    // An id of -1 marks a device that is the only one of its kind and gets the bare name; id 0 of
    // "foo" becomes "foo0".
    if (id == -1)
        snprintf(pd->dev.bus_id, BUS_ID_SIZE, "%s", name);
    else
        snprintf(pd->dev.bus_id, BUS_ID_SIZE, "%s%d", name, id);
    // The full bus_id has to be unique, so the same name may be used again with another id.
    for (auto *o : k.platformDevices)
        if (strcmp(o->dev.bus_id, pd->dev.bus_id) == 0) {
            kfree(pd);
            return (struct platform_device *)ERR_PTR(-EEXIST);
        }
    k.platformDevices.push_back(pd);
    for (auto *drv : k.drivers)
        if (drv->bus == &platform_bus_type)
            Bind(pd, drv);
    return pd;
}

// The pointer is looked up in the list before it is followed, so a device that is not registered
// is ignored. The driver's remove runs while the device is still intact; after that the memory is
// freed and the caller's pointer is dead.
void platform_device_unregister(struct platform_device *pdev)
{
    Kernel &k = K();
    if (!pdev || IS_ERR(pdev))
        return;
    if (std::find(k.platformDevices.begin(), k.platformDevices.end(), pdev) == k.platformDevices.end())
        return;
    if (pdev->dev.driver && pdev->dev.driver->remove)
        pdev->dev.driver->remove(&pdev->dev);
    Erase(k.platformDevices, pdev);
    kfree(pdev);
}

// Names must be unique within a bus. Registration succeeds even when no device matches or a probe
// fails, since Bind does not report either.
int driver_register(struct device_driver *drv)
{
    Kernel &k = K();
    if (!drv || !drv->name)
        return -EINVAL;
    for (auto *o : k.drivers)
        if (o->bus == drv->bus && strcmp(o->name, drv->name) == 0)
            return -EEXIST;
    k.drivers.push_back(drv);
    if (drv->bus == &platform_bus_type)
        for (auto *pd : k.platformDevices)
            Bind(pd, drv);
    return 0;
}

// Bound devices get their remove call and stay registered without a driver, so a driver registered
// later can bind to them.
void driver_unregister(struct device_driver *drv)
{
    Kernel &k = K();
    for (auto *pd : k.platformDevices)
        if (pd->dev.driver == drv) {
            if (drv->remove)
                drv->remove(&pd->dev);
            pd->dev.driver = nullptr;
        }
    Erase(k.drivers, drv);
}

// The attribute is stored by pointer under its path, so it must stay valid until
// driver_remove_file takes it out.
int driver_create_file(struct device_driver *drv, struct driver_attribute *attr)
{
    if (!drv || !attr || !attr->attr.name)
        return -EINVAL;
    std::string path = DriverDir(drv) + "/" + attr->attr.name;
    if (K().sysAttrs.count(path))
        return -EEXIST;
    K().sysAttrs[path] = { drv, attr };
    return 0;
}

void driver_remove_file(struct device_driver *drv, struct driver_attribute *attr)
{
    if (drv && attr && attr->attr.name)
        K().sysAttrs.erase(DriverDir(drv) + "/" + attr->attr.name);
}

// These names forward to the plain functions, so drivers using either set share the same lists and
// matching.
struct platform_device *ti_platform_device_register_simple(const char *name, int id, struct resource *res,
                                                           unsigned int num)
{
    return platform_device_register_simple(name, id, res, num);
}
void ti_platform_device_unregister(struct platform_device *pdev) { platform_device_unregister(pdev); }
int ti_driver_register(struct device_driver *drv) { return driver_register(drv); }
void ti_driver_unregister(struct device_driver *drv) { driver_unregister(drv); }
int ti_driver_create_file(struct device_driver *drv, struct driver_attribute *attr)
{
    return driver_create_file(drv, attr);
}
void ti_driver_remove_file(struct device_driver *drv, struct driver_attribute *attr)
{
    driver_remove_file(drv, attr);
}

/* ---- simple classes ---- */

struct class_simple {
    char name[32];
    struct module *owner;
};

// Handed to the caller as a token for the added device. The classNodes entry owns it, and
// class_simple_device_remove frees it.
struct class_device {
    dev_t dev;
};

struct class_simple *class_simple_create(struct module *owner, const char *name)
{
    if (!name)
        return (struct class_simple *)ERR_PTR(-EINVAL);
    auto *cs = static_cast<struct class_simple *>(kzalloc(sizeof(struct class_simple), GFP_KERNEL));
    if (!cs)
        return (struct class_simple *)ERR_PTR(-ENOMEM);
    snprintf(cs->name, sizeof cs->name, "%s", name);
    cs->owner = owner;
    return cs;
}

// Frees the class alone. Devices added through it are kept under their device number and need
// their own class_simple_device_remove.
void class_simple_destroy(struct class_simple *cs)
{
    if (cs && !IS_ERR(cs))
        kfree(cs);
}

// The format and its arguments give the node's name below /dev. A device number or a path already
// in use is refused with -EEXIST, so no existing node is replaced.
struct class_device *class_simple_device_add(struct class_simple *cs, dev_t dev, struct device *device,
                                             const char *fmt, ...)
{
    (void)device;
    Kernel &k = K();
    if (!cs || IS_ERR(cs) || !fmt)
        return (struct class_device *)ERR_PTR(-ENODEV);
    char name[64];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(name, sizeof name, fmt, ap);
    va_end(ap);
    std::string node = std::string("/dev/") + name;
    if (k.classNodes.count(dev) || k.nodes.count(node))
        return (struct class_device *)ERR_PTR(-EEXIST);
    auto *cd = static_cast<struct class_device *>(kzalloc(sizeof(struct class_device), GFP_KERNEL));
    if (!cd)
        return (struct class_device *)ERR_PTR(-ENOMEM);
    cd->dev = dev;
    k.classNodes[dev] = { node, cd };
    // The system's device handling makes the node for the class device.
    k.nodes[node] = dev;
    return cd;
}

void class_simple_device_remove(dev_t dev)
{
    Kernel &k = K();
    auto it = k.classNodes.find(dev);
    if (it == k.classNodes.end())
        return;
    // The path is stored in the entry itself, so the node goes first and the entry last.
    k.nodes.erase(it->second.first);
    kfree(it->second.second);
    k.classNodes.erase(it);
}

/* ---- I2C core ---- */

int i2c_add_adapter(struct i2c_adapter *adap)
{
    Kernel &k = K();
    if (!adap || !adap->algo)
        return -EINVAL;
    // Finds the lowest free bus number by trying again as long as an adapter holds nr. With 0 and
    // 1 in use, taken raises nr twice, and the third pass ends the loop at 2.
    int nr = 0;
    for (bool taken = true; taken; nr += taken) {
        taken = false;
        for (auto *a : k.adapters)
            taken |= a->nr == nr;
    }
    adap->nr = nr;
    snprintf(adap->dev.bus_id, BUS_ID_SIZE, "i2c-%d", nr);
    k.adapters.push_back(adap);
    // Creates the empty client list; i2c_attach_client accepts only adapters that have one. It
    // must exist before the drivers are told, because they attach clients from their callback.
    k.clients[adap];
    for (auto *drv : std::vector<struct i2c_driver *>(k.i2cDrivers))
        Notify(drv, adap);
    return 0;
}

// Drivers are told first, then the clients still attached are asked to go. One that refuses stops
// the removal with -EBUSY and the adapter stays registered.
int i2c_del_adapter(struct i2c_adapter *adap)
{
    Kernel &k = K();
    for (auto *drv : k.i2cDrivers)
        if (drv->detach_adapter)
            drv->detach_adapter(adap);
    // Uses a copy, because detach_client normally calls i2c_detach_client, which shortens the real
    // list.
    for (auto *c : std::vector<struct i2c_client *>(k.clients[adap]))
        if (c->driver && c->driver->detach_client && c->driver->detach_client(c) != 0) {
            Logf("<3>i2c-core: client at 0x%02x of adapter %s could not be detached\n", c->addr, adap->name);
            return -EBUSY;
        }
    Erase(k.adapters, adap);
    k.clients.erase(adap);
    return 0;
}

// Fills in the embedded generic driver, which attached clients point to, and then offers each
// adapter already present. The order of adding adapters and drivers thus does not matter.
int i2c_add_driver(struct i2c_driver *driver)
{
    Kernel &k = K();
    if (!driver)
        return -EINVAL;
    if (std::find(k.i2cDrivers.begin(), k.i2cDrivers.end(), driver) != k.i2cDrivers.end())
        return -EBUSY;
    driver->driver.name = driver->name;
    driver->driver.bus = &i2c_bus_type;
    driver->driver.owner = driver->owner;
    k.i2cDrivers.push_back(driver);
    for (auto *a : std::vector<struct i2c_adapter *>(k.adapters))
        Notify(driver, a);
    return 0;
}

// A driver with detach_adapter is left to clean up each adapter itself; for others, their clients
// are detached one by one. Any failure, including a client with no detach_client to call, returns
// -EBUSY and leaves the driver registered.
int i2c_del_driver(struct i2c_driver *driver)
{
    Kernel &k = K();
    if (std::find(k.i2cDrivers.begin(), k.i2cDrivers.end(), driver) == k.i2cDrivers.end())
        return -ENODEV;
    for (auto *a : std::vector<struct i2c_adapter *>(k.adapters)) {
        if (driver->detach_adapter) {
            if (driver->detach_adapter(a) != 0) {
                Logf("<3>i2c-core: detach_adapter failed for driver %s\n", driver->name);
                return -EBUSY;
            }
            continue;
        }
        for (auto *c : std::vector<struct i2c_client *>(k.clients[a])) {
            if (c->driver != driver)
                continue;
            if (!driver->detach_client || driver->detach_client(c) != 0) {
                Logf("<3>i2c-core: while unregistering driver `%s', the client at address %02x of adapter `%s' "
                     "could not be detached; driver not unloaded!\n",
                     driver->name, c->addr, a->name);
                return -EBUSY;
            }
        }
    }
    Erase(k.i2cDrivers, driver);
    return 0;
}

// The adapter must be registered and the address free on it. The client is kept by pointer and
// remains the caller's memory. Address 0x50 on bus 1 gets the bus_id "1-0050".
int i2c_attach_client(struct i2c_client *client)
{
    Kernel &k = K();
    if (!client || !client->adapter || !k.clients.count(client->adapter))
        return -EINVAL;
    if (AddressBusy(client->adapter, client->addr))
        return -EBUSY;
    k.clients[client->adapter].push_back(client);
    client->usage_count = 0;
    client->dev.parent = &client->adapter->dev;
    client->dev.bus = &i2c_bus_type;
    client->dev.driver = client->driver ? &client->driver->driver : nullptr;
    snprintf(client->dev.bus_id, BUS_ID_SIZE, "%d-%04x", client->adapter->nr, client->addr);
    return 0;
}

// Only takes the client off the list; freeing it is up to the caller.
int i2c_detach_client(struct i2c_client *client)
{
    Kernel &k = K();
    if (!client || !k.clients.count(client->adapter))
        return -ENODEV;
    auto &v = k.clients[client->adapter];
    if (std::find(v.begin(), v.end(), client) == v.end())
        return -ENODEV;
    Erase(v, client);
    return 0;
}

// Tries the forced addresses, then the normal list, the normal ranges and the probe list.
// found_proc gets 0 as its last argument for a forced address and -1 for a detected one. A nonzero
// result ends the search, except that -ENODEV for a detected address means "not mine" and the
// search goes on.
int i2c_probe(struct i2c_adapter *adapter, struct i2c_client_address_data *ad,
              int (*found_proc)(struct i2c_adapter *, int, int))
{
    if (!adapter || !ad || !found_proc)
        return -EINVAL;
    int bus = adapter->nr;
    // Forced addresses first, without checking that a device answers.
    for (unsigned short *f = ad->force; f && f[0] != I2C_CLIENT_END && f[1] != I2C_CLIENT_END; f += 2)
        if ((f[0] == ANY_I2C_BUS || f[0] == bus) && !AddressBusy(adapter, f[1])) {
            int rc = found_proc(adapter, f[1], 0);
            if (rc)
                return rc;
        }
    // Returns 0 to go on with the next address. Busy and ignored addresses are sorted out before
    // Answers, so nothing is sent to them on the bus. An address listed twice is skipped the
    // second time once a client is attached.
    auto tryAddr = [&](unsigned short addr) -> int {
        if (AddressBusy(adapter, addr) || Ignored(ad->ignore, bus, addr))
            return 0;
        // Entries are triples of bus, first address and last address, both ends included.
        for (unsigned short *r = ad->ignore_range; r && r[0] != I2C_CLIENT_END; r += 3)
            if ((r[0] == ANY_I2C_BUS || r[0] == bus) && addr >= r[1] && addr <= r[2])
                return 0;
        if (!Answers(adapter, addr))
            return 0;
        int rc = found_proc(adapter, addr, -1);
        return rc == -ENODEV ? 0 : rc;
    };
    for (unsigned short *a = ad->normal_i2c; a && *a != I2C_CLIENT_END; a++)
        if (int rc = tryAddr(*a))
            return rc;
    // Entries are pairs of first and last address, without a bus number. The counter is wider than
    // the entries, so it can pass the last address and end the loop.
    for (unsigned short *r = ad->normal_i2c_range; r && r[0] != I2C_CLIENT_END && r[1] != I2C_CLIENT_END; r += 2)
        for (unsigned a = r[0]; a <= r[1]; a++)
            if (int rc = tryAddr((unsigned short)a))
                return rc;
    for (unsigned short *p = ad->probe; p && p[0] != I2C_CLIENT_END && p[1] != I2C_CLIENT_END; p += 2)
        if (p[0] == ANY_I2C_BUS || p[0] == bus)
            if (int rc = tryAddr(p[1]))
                return rc;
    return 0;
}

// The adapter's result is passed on as it is; the callers here read it as the number of messages
// completed, with negative values as errors.
int i2c_transfer(struct i2c_adapter *adap, struct i2c_msg *msgs, int num)
{
    if (!adap || !adap->algo || !adap->algo->master_xfer)
        return -ENOSYS;
    return adap->algo->master_xfer(adap, msgs, num);
}

// Turns "one message done" into the byte count that callers expect; other results pass through
// unchanged.
int i2c_master_send(struct i2c_client *client, const char *buf, int count)
{
    struct i2c_msg msg = { client->addr, (u16)(client->flags & I2C_M_TEN), (u16)count, (u8 *)buf };
    int rc = i2c_transfer(client->adapter, &msg, 1);
    return rc == 1 ? count : rc;
}

int i2c_master_recv(struct i2c_client *client, char *buf, int count)
{
    struct i2c_msg msg = { client->addr, (u16)((client->flags & I2C_M_TEN) | I2C_M_RD), (u16)count, (u8 *)buf };
    int rc = i2c_transfer(client->adapter, &msg, 1);
    return rc == 1 ? count : rc;
}

// True only if the adapter offers all the requested bits, not just some of them.
int i2c_check_functionality(struct i2c_adapter *adap, u32 func)
{
    return (i2c_get_functionality(adap) & func) == func;
}

// Writes the register number and reads the value in a single transfer, so no other transfer can
// come between and move the register pointer. The result is 0 to 255, or negative; an incomplete
// transfer becomes -EIO.
s32 i2c_smbus_read_byte_data(struct i2c_client *client, u8 command)
{
    u8 reg = command, val = 0;
    struct i2c_msg msgs[2] = { { client->addr, 0, 1, &reg }, { client->addr, I2C_M_RD, 1, &val } };
    int rc = i2c_transfer(client->adapter, msgs, 2);
    return rc == 2 ? val : (rc < 0 ? rc : -EIO);
}

// The register number and the value travel in one message, the number first. Returns 0 on success,
// unlike i2c_master_send, which returns a count.
s32 i2c_smbus_write_byte_data(struct i2c_client *client, u8 command, u8 value)
{
    u8 buf[2] = { command, value };
    struct i2c_msg msg = { client->addr, 0, 2, buf };
    int rc = i2c_transfer(client->adapter, &msg, 1);
    return rc == 1 ? 0 : (rc < 0 ? rc : -EIO);
}

// Takes no reference, which is why i2c_put_adapter has nothing to release. Null means that no
// adapter has this number.
struct i2c_adapter *i2c_get_adapter(int id)
{
    for (auto *a : K().adapters)
        if (a->nr == id)
            return a;
    return nullptr;
}

void i2c_put_adapter(struct i2c_adapter *adap) { (void)adap; }

/* ---- input core ---- */

void init_input_dev(struct input_dev *dev) { (void)dev; }

struct input_dev *input_allocate_device(void)
{
    auto *d = static_cast<struct input_dev *>(kzalloc(sizeof(struct input_dev), GFP_KERNEL));
    // Tells input_unregister_device that the memory came from here and is to be freed there.
    if (d)
        d->allocated = 1;
    return d;
}

// Meant for a device that was never registered, as on a failed setup. A registered one is left
// alone, because unregistering frees it.
void input_free_device(struct input_dev *dev)
{
    if (dev && !dev->registered)
        kfree(dev);
}

// Takes the lowest free number N, so the number of a removed device is used again, and publishes
// the node eventN.
int input_register_device(struct input_dev *dev)
{
    Kernel &k = K();
    if (!dev || dev->registered)
        return -EINVAL;
    int n = 0;
    while (k.inputs.count(n))
        n++;
    auto in = std::make_unique<InputDev>();
    in->dev = dev;
    in->node = "/dev/input/event" + std::to_string(n);
    init_waitqueue_head(&in->wait);
    // Holds the event number N and not the node's minor, which is 64 + N. Later lookups in the
    // inputs map use this value.
    dev->minor = n;
    dev->registered = 1;
    // input_event drops types that are not set here, so without this bit a driver that forgot it
    // would have its sync events lost.
    set_bit(EV_SYN, dev->evbit);
    k.nodes[in->node] = MKDEV(kInputMajor, kEvdevMinorBase + n);
    Logf("<6>input: %s as %s\n", dev->name ? dev->name : "Unspecified device", in->node.c_str());
    k.inputs[n] = std::move(in);
    return 0;
}

// Clients still open are cut off from the device and get -ENODEV from their next read. After this
// call a pointer from input_allocate_device must not be used any more.
void input_unregister_device(struct input_dev *dev)
{
    Kernel &k = K();
    if (!dev || !dev->registered)
        return;
    auto it = k.inputs.find(dev->minor);
    if (it == k.inputs.end() || it->second->dev != dev)
        return;
    k.nodes.erase(it->second->node);
    for (auto *c : it->second->clients)
        c->dev = nullptr;
    k.inputs.erase(it);
    dev->registered = 0;
    // Devices from input_allocate_device are freed by their unregistration.
    if (dev->allocated)
        kfree(dev);
}

// Queues the event for each open client and wakes the readers. Events of a type the device did not
// announce are dropped, while the code is not checked.
void input_event(struct input_dev *dev, unsigned int type, unsigned int code, int value)
{
    Kernel &k = K();
    if (!dev || !dev->registered || type > EV_MAX || !test_bit((int)type, dev->evbit))
        return;
    auto it = k.inputs.find(dev->minor);
    if (it == k.inputs.end())
        return;
    uint64_t us = k.nowUs;
    // Stamped with the virtual clock, split into seconds and microseconds: 2500000 us becomes 2
    // and 500000.
    struct input_event ev = { (long long)(us / 1000000), (long long)(us % 1000000), (u16)type, (u16)code, value };
    for (auto *c : it->second->clients) {
        // A full queue: everything unread goes and the reader is told, so
        // it never reads a report without its first events.
        if (c->queue.size() >= kInputQueueMax) {
            c->queue.clear();
            // After an overflow the queue thus holds this marker followed by the new event.
            c->queue.push_back({ ev.tv_sec, ev.tv_usec, EV_SYN, SYN_DROPPED, 0 });
        }
        c->queue.push_back(ev);
    }
    if (!it->second->clients.empty())
        wake_up(&it->second->wait);
}

// Finds the first device with this name. The text belongs to the device's entry and is valid until
// the device is unregistered.
const char *KernelInputNode(const char *name)
{
    for (auto &in : K().inputs)
        if (name && in.second->dev->name && strcmp(in.second->dev->name, name) == 0)
            return in.second->node.c_str();
    return nullptr;
}

/* ---- whole kernel ---- */

void KernelReset(void)
{
    Kernel &k = K();
    // Unloads the newest module first, since later modules may use earlier ones.
    while (!k.modules.empty()) {
        Module *m = k.modules.back().get();
        m->users = 0;
        // The use counts are cleared so that a module still in use is not kept from unloading.
        for (auto &o : k.modules)
            o->users = 0;
        if (KernelUnloadModule(m->name.c_str()) != 0) {
            // No exit routine: drop it as it stands.
            ReapModule(m);
            if (m->handle)
                dlclose(m->handle);
            k.modules.pop_back();
        }
    }
    ResetFiles();
    ResetDevices();
    k.log.clear();
    k.partial.clear();
    k.partialLevel = -1;
    k.nowUs = 0;
    jiffies = 0;
    k.timerDepth = 0;
    k.bhDisabled = 0;
    ResetWork();
    k.curPid = 0;
    k.failAllocSkip = -1;
    k.wakeups = 0;
    k.rootfsClean = k.rootfsUpdated = 0;
    // Mapped register ranges have to be set up again after a reset.
    k.regRanges.clear();
}

}  // extern "C"
