#ifndef _BOARD_PAL_H
#define _BOARD_PAL_H

/* The board's platform layer: GPIO pins and the platform-driver wrappers.
 * GPIO calls never sleep and may be made from timer context. */
#include <linux/types.h>
#include <linux/device.h>
#include <linux/platform_device.h>
#include <asm/io.h>

#define GPIO_PIN 1              /* mode: the pin's GPIO function */
#define FUNCTIONAL_PIN 0        /* mode: the pin's other function */
#define GPIO_OUTPUT_PIN 0       /* direction */
#define GPIO_INPUT_PIN 1        /* direction */
#define GPIO_FALSE 0
#define GPIO_TRUE 1

#ifdef __cplusplus
extern "C" {
#endif
/* mode 1: GPIO function; direction 0 output, 1 input. Returns 0, or -1 for
 * a pin the board lacks. */
int PAL_sysGpioCtrl(unsigned int gpio_pin, int pin_mode, int pin_direction);
/* Drives an output pin; returns 0, or -1 for a pin the board lacks. */
int PAL_sysGpioOutBit(unsigned int gpio_pin, int value);
/* The present level of a pin (0 or 1), -1 for a pin the board lacks. */
int PAL_sysGpioInBit(unsigned int gpio_pin);

struct platform_device *ti_platform_device_register_simple(const char *name, int id, struct resource *res,
                                                           unsigned int num);
void ti_platform_device_unregister(struct platform_device *pdev);
int ti_driver_register(struct device_driver *drv);
void ti_driver_unregister(struct device_driver *drv);
int ti_driver_create_file(struct device_driver *drv, struct driver_attribute *attr);
void ti_driver_remove_file(struct device_driver *drv, struct driver_attribute *attr);
#ifdef __cplusplus
}
#endif

#endif
