/*
 * Ties devices to drivers through a bus_type, whose match callback takes one of each, and gives
 * drivers attribute files and class device nodes. A driver is registered with driver_register, and
 * its attributes are attached by driver_create_file. A class from class_simple_create is handed to
 * class_simple_device_add; removal there needs the dev_t alone.
 */
#ifndef _LINUX_DEVICE_H
#define _LINUX_DEVICE_H

#include <linux/types.h>
#include <linux/kdev_t.h>
#include <linux/list.h>
#include <linux/err.h>

struct module;
struct device;
struct device_driver;

#define BUS_ID_SIZE 20

struct bus_type {
    const char *name;
    int (*match)(struct device *dev, struct device_driver *drv);
};

struct device {
    struct device *parent;
    /* Stored in place, so a name has room for 19 characters and its terminating zero. */
    char bus_id[BUS_ID_SIZE];
    struct bus_type *bus;
    struct device_driver *driver;
    void *driver_data;
    void *platform_data;
    void (*release)(struct device *dev);
};

struct device_driver {
    const char *name;
    struct bus_type *bus;
    struct module *owner;
    int (*probe)(struct device *dev);
    int (*remove)(struct device *dev);
    void (*shutdown)(struct device *dev);
};

struct driver_attribute {
    struct {
        const char *name;
        struct module *owner;
        unsigned int mode;
    } attr;
    /* show is given no buffer length, so the handler must bound its own output; store receives its
       length in count. */
    ssize_t (*show)(struct device_driver *driver, char *buf);
    ssize_t (*store)(struct device_driver *driver, const char *buf, size_t count);
};

/* The initializers are positional and follow the field order of driver_attribute.
   DRIVER_ATTR(level, ...) defines driver_attr_level with the file name "level" and a NULL owner. */
#define DRIVER_ATTR(_name, _mode, _show, _store) \
    struct driver_attribute driver_attr_##_name = { { #_name, NULL, _mode }, _show, _store }

/* Simple device classes: a class device with a dev_t gets a node
 * /dev/<name> (as the system's device handling would make it). */
struct class_simple;
struct class_device;

extern struct bus_type platform_bus_type;

#ifdef __cplusplus
extern "C" {
#endif
int driver_register(struct device_driver *drv);
void driver_unregister(struct device_driver *drv);
int driver_create_file(struct device_driver *drv, struct driver_attribute *attr);
void driver_remove_file(struct device_driver *drv, struct driver_attribute *attr);

struct class_simple *class_simple_create(struct module *owner, const char *name);
void class_simple_destroy(struct class_simple *cs);
struct class_device *class_simple_device_add(struct class_simple *cs, dev_t dev, struct device *device,
                                             const char *fmt, ...) __attribute__((format(printf, 4, 5)));
void class_simple_device_remove(dev_t dev);
#ifdef __cplusplus
}
#endif

/* Only the pointer is kept; whoever set the data still has to free it. */
static inline void *dev_get_drvdata(struct device *dev) { return dev->driver_data; }
static inline void dev_set_drvdata(struct device *dev, void *data) { dev->driver_data = data; }

#endif
