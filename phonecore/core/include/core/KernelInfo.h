/* Waiting kernel image and the running kernel's build date. */
#ifndef CORE_KERNELINFO_H
#define CORE_KERNELINFO_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KERNEL_IMAGE_FILE "/kolven/kernel/ram_zimage.bin"
#define KERNEL_IMAGE_DIR "/kolven/kernel"
#define KERNEL_MTD "/dev/mtd3"
#define KERNEL_VERSION_FILE "/proc/sys/kernel/version"

/* Flashes a waiting kernel image and starts the reboot. Returns 0 when no
 * image waits, 1 when it was flashed, -1 when it was refused or flashing
 * failed (the file is then kept and the phone goes on). */
int KernelUpgrade(void);
int GetKernelBuildDate(uint8_t *day, uint8_t *month, uint16_t *year);
/* Parses a version line; 0 when a word is missing. */
int ParseKernelBuildDate(const char *line, uint8_t *day, uint8_t *month, uint16_t *year);
/* Header checks of a kernel image: image header magic, CRC of the header
 * and of the data, and the image name. 1 when they pass. */
int CheckKernelImage(const uint8_t *img, size_t len);

#ifdef __cplusplus
}
#endif

#endif
