/*
 * Describes a hardware resource by its start and end, with IORESOURCE_ bits in flags telling
 * ports, memory and interrupts apart.
 */
#ifndef _LINUX_IOPORT_H
#define _LINUX_IOPORT_H
struct resource {
    unsigned long start;
    unsigned long end;
    const char *name;
    unsigned long flags;
};
#define IORESOURCE_IO 0x100
#define IORESOURCE_MEM 0x200
#define IORESOURCE_IRQ 0x400
#endif
