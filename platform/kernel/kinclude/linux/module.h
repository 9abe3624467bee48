/* Kernel layer of the simulated board: the services a board module calls,
 * with the 2.6 kernel's names and shapes, in user space.
 *
 * Building a module: in the module's folder,
 *     phone_add_kmodule(NAME leddev SOURCES leddev.c)
 * builds <build>/kmodules/leddev.ko, a shared object compiled as C11 with
 * these headers (KBUILD_MODNAME is the NAME). The module uses module_init,
 * module_exit, module_param, EXPORT_SYMBOL and MODULE_* as usual; plain
 * `extern` declarations import other modules' exported symbols.
 *
 * Loading: the kernel loads a module by name from the module folder
 * (PHONE_KMODULE_DIR, else <build>/kmodules). A module that refers to a
 * symbol no loaded module exports is refused ("<name>: Unknown symbol
 * <sym>", -ENOENT); a module others use cannot be unloaded (-EBUSY).
 * simboard loads the board's modules in the board's order (keypad,
 * touchdev, hookdev, tickdev, leddev, dacdev) and makes the device nodes.
 *
 * Testing a module in-process (no socket): link the test with `simhw`
 * (platform/board) and use simhw::Board (simboard/Board.h): it resets the
 * kernel and the simulated hardware, loads/unloads modules by name, opens
 * /dev and /proc paths and calls their file operations as a user process
 * would (pointers are checked like user pointers: a bad one gives -EFAULT),
 * reads the kernel log, sets and reads GPIO lines and pin-mux registers,
 * drives the touch controller, hook and keys, and steps the virtual clock
 * (a stepped clock: mdelay/msleep advance it without wall time). Add the
 * module targets as dependencies of the test (add_dependencies).
 * The C interface underneath is simkernel/Kernel.h. */
#ifndef _LINUX_MODULE_H
#define _LINUX_MODULE_H

#include <linux/kernel.h>
#include <linux/init.h>
#include <linux/stringify.h>
#include <linux/types.h>

#ifndef KBUILD_MODNAME
#define KBUILD_MODNAME "kernel"
#endif

#define MODULE_NAME_LEN 60

struct module {
    char name[MODULE_NAME_LEN];
};

/* One per module; defined by module_init. */
extern struct module __this_module __attribute__((weak, visibility("hidden")));
#define THIS_MODULE (&__this_module)

/* Registration calls made while a module is being loaded. */
void __kmod_register_init(struct module *mod, int (*fn)(void));
void __kmod_register_exit(struct module *mod, void (*fn)(void));
void __kmod_register_param(const char *name, const char *type, void *addr, unsigned int size);
void __kmod_export(const char *name, void *addr);
void __kmod_info(const char *tag, const char *value);

#define __KMOD_CTOR(id) static void __attribute__((constructor, used)) id(void)

#define module_init(fn)                                                        \
    struct module __this_module __attribute__((visibility("hidden"))) = { KBUILD_MODNAME }; \
    __KMOD_CTOR(__kmod_init_reg_##fn) { __kmod_register_init(&__this_module, fn); }

#define module_exit(fn) \
    __KMOD_CTOR(__kmod_exit_reg_##fn) { __kmod_register_exit(&__this_module, fn); }

#define EXPORT_SYMBOL(sym) \
    __KMOD_CTOR(__kmod_export_##sym) { __kmod_export(#sym, (void *)&(sym)); }
#define EXPORT_SYMBOL_GPL(sym) EXPORT_SYMBOL(sym)
#define EXPORT_SYMBOL_NOVERS(sym) EXPORT_SYMBOL(sym)

#define __KMOD_INFO_ID2(a, b) a##b
#define __KMOD_INFO_ID(a, b) __KMOD_INFO_ID2(a, b)
#define __KMOD_INFO(tag, value) \
    __KMOD_CTOR(__KMOD_INFO_ID(__kmod_info_, __COUNTER__)) { __kmod_info(tag, value); }
#define MODULE_LICENSE(x) __KMOD_INFO("license", x)
#define MODULE_DESCRIPTION(x) __KMOD_INFO("description", x)
#define MODULE_AUTHOR(x) __KMOD_INFO("author", x)
#define MODULE_VERSION(x) __KMOD_INFO("version", x)
#define MODULE_PARM_DESC(p, x) __KMOD_INFO("parmdesc", #p ":" x)
#define MODULE_SUPPORTED_DEVICE(x)
#define MODULE_ALIAS(x)

/* Load-time parameters, "name=value" at load. Types: int, uint, long,
 * ulong, short, ushort, byte, bool, charp. */
#define module_param(name, type, perm) \
    __KMOD_CTOR(__kmod_param_##name) { __kmod_register_param(#name, #type, (void *)&(name), sizeof(name)); }
#define module_param_named(pname, var, type, perm) \
    __KMOD_CTOR(__kmod_param_##pname) { __kmod_register_param(#pname, #type, (void *)&(var), sizeof(var)); }
/* 2.6.10's older form: MODULE_PARM(var, "i"). */
#define MODULE_PARM(var, fmt) \
    __KMOD_CTOR(__kmod_param_##var) { __kmod_register_param(#var, fmt, (void *)&(var), sizeof(var)); }

static inline int try_module_get(struct module *m) { (void)m; return 1; }
static inline void module_put(struct module *m) { (void)m; }
#define __module_get(m) ((void)(m))

#endif
