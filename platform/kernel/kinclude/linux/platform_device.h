/*
 * Describes a platform device and declares the calls that register one with its resources in a
 * single step and later remove it.
 */
#ifndef _LINUX_PLATFORM_DEVICE_H
#define _LINUX_PLATFORM_DEVICE_H

#include <linux/device.h>
#include <linux/ioport.h>

struct platform_device {
    const char *name;
    int id;
    struct device dev;
    unsigned int num_resources;
    struct resource *resource;
};

#ifdef __cplusplus
extern "C" {
#endif
/* An error pointer on failure. */
struct platform_device *platform_device_register_simple(const char *name, int id, struct resource *res,
                                                        unsigned int num);
void platform_device_unregister(struct platform_device *pdev);
#ifdef __cplusplus
}
#endif

/* Steps back from the embedded dev to the structure holding it, so x must point to the dev of a
   platform_device; another struct device would give a meaningless pointer. */
#define to_platform_device(x) container_of((x), struct platform_device, dev)

#endif
