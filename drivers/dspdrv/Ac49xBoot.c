/* Firmware download, boot, driver initialisation and device set-up. */
#include <linux/delay.h>
#include <linux/kernel.h>
#include <linux/string.h>

#include "dspdrv/Ac49x.h"
#include "Ac49xInternal.h"

/* Word addresses whose first block releases the DSP core. */
#define RELEASE_FIRST_WORD 0x4000u
/* Both bounds belong to the range. */
#define RELEASE_LAST_WORD 0xFFFFu
/* Bytes 0 to 3 hold the address and flags and bytes 4 and 5 the length in words; bytes 6 and 7 are
   skipped. */
#define BLOCK_HEADER_SIZE 8

const Ac49xDriverVersionInfo ac49xDriverVersionInfo = { "680", "06", "17.07.2012", "" };

/* Returns 0 and changes neither *pos nor *block when the header or its data would pass the end. On
   success block->data points into the image, so the image must outlive the block. */
int Ac49xNextImageBlock(const u8 *body, u32 bodySize, u32 *pos, Ac49xImageBlock *block)
{
    const u8 *b;
    u32 words;
    /* The position is compared first, so the unsigned subtraction cannot wrap round. */
    if (*pos > bodySize || bodySize - *pos < BLOCK_HEADER_SIZE)
        return 0;
    b = body + *pos;
    /* The high byte comes first: 0x01 0x00 is 256 words, or 512 bytes of data. */
    words = ((u32)b[4] << 8) | b[5];
    if (bodySize - *pos - BLOCK_HEADER_SIZE < words * 2)
        return 0;
    block->last = (b[0] & 0x80u) != 0;
    block->external = (b[1] & 0x20u) != 0;
    /* Only the top bit, the last-block flag, is masked off. Header bytes 80 00 40 00 thus mean the
       last block, at word address 0x4000. */
    block->address = (((u32)b[0] << 24) | ((u32)b[1] << 16) | ((u32)b[2] << 8) | b[3]) & 0x7FFFFFFFu;
    block->data = b + BLOCK_HEADER_SIZE;
    block->bytes = words * 2;
    *pos += BLOCK_HEADER_SIZE + words * 2;
    return 1;
}

int Ac49xImageWellFormed(const u8 *body, u32 bodySize)
{
    /* Starts behind the first two bytes, as the download does. The walk ends at the first block
       marked last, and bytes after it are not examined. Even a block without data advances by 8,
       so the loop terminates. */
    u32 pos = 2;
    Ac49xImageBlock blk;
    while (Ac49xNextImageBlock(body, bodySize, &pos, &blk))
        if (blk.last)
            return 1;
    return 0;
}

/* Block addresses count 16-bit words and are doubled to bytes: 0x4000 becomes 0x8000. The path
   follows the caller's download state, not the external flag of the block itself. */
void Ac49xWriteImageBlock(int device, const Ac49xImageBlock *block, int internal)
{
    if (internal)
        Ac49xWriteBlock(device, block->address * 2, block->data, (int)block->bytes);
    else
        Ac49xUserDef_EMIF_MEMCPY(block->address * 2, block->data, (int)block->bytes);
}

int Ac49xInitDriver(int debug)
{
    Ac49xUserDef_InitUserDefSection();
    Ac49xResetBufferDescriptors();
    Ac49xSetDebugMode(debug);
    Ac49xHcrfSetHostControlRegisterAddresses();
    Ac49xInitPacketRecordingTable();
    return 0;
}

void Ac49xResetDriver(void) { Ac49xResetBufferDescriptors(); }

/* Without an image the device is only reset. An image too short for its body offset returns 0, the
   same value as a malformed one. */
int Ac49xBoot(int device, const u8 *image, u32 imageSize)
{
    if (!image)
        return Ac49xResetAndRelease(device);
    if (imageSize < AC49X_IMAGE_BODY_OFFSET)
        return 0;
    return Ac49xProgramDownLoad(device, image + AC49X_IMAGE_BODY_OFFSET, imageSize - AC49X_IMAGE_BODY_OFFSET);
}

int Ac49xProgramDownLoad(int device, const u8 *body, u32 bodySize)
{
    u32 pos = 2, zero = 0, booting = 0x03030303u;
    int internal = 0, released = 0;
    Ac49xImageBlock blk;
    (void)device;
    /* A block past the end or no last block: refuse before touching the DSP. */
    if (!Ac49xImageWellFormed(body, bodySize)) {
        printk(KERN_ERR "AcDrvErr: firmware image malformed\n");
        return 0;
    }
    do {
        /* The result needs no test, because the check above walked the same blocks from the same
           position up to the last one. */
        Ac49xNextImageBlock(body, bodySize, &pos, &blk);
        /* The first block without the external flag switches the download to internal memory, once
           and for good: later blocks go there too, whatever their flag says. The registers are
           changed before that first block is written. */
        if (!blk.external && !internal) {
            internal = 1;
            Ac49xUserDef_ClearPdcrRegister();
            Ac49xUserDef_DelayForHostResponse();
            Ac49xUserDef_SetPrcrRegister(0);
        }
        /* The first block in the release range starts the core before its own data is written. The
           boot status and control register are set beforehand, so the core finds them in place,
           and the flag keeps later blocks in the range from repeating the release. */
        if (blk.address >= RELEASE_FIRST_WORD && blk.address <= RELEASE_LAST_WORD && !released) {
            Ac49xWrite4Bytes(0, AC49X_BOOT_STATUS, &booting);
            Ac49xWrite4Bytes(0, AC49X_DEVICE_CONTROL_REGISTER, &zero);
            Ac49xUserDef_DspResetRelease();
            Ac49xUserDef_CodecResetRelease();
            released = 1;
        }
        Ac49xWriteImageBlock(0, &blk, internal);
    } while (!blk.last);
    Ac49xUserDef_InitInstructionCache();
    Ac49xUserDef_InitCodec();
    Ac49xUserDef_InitPcmSerialPort();
    /* Replaces the booting pattern written at the release, ahead of the final wait on the boot
       status. */
    Ac49xWrite4Bytes(0, AC49X_BOOT_STATUS, &zero);
    Ac49xWrite4Bytes(0, AC49X_DEVICE_CONTROL_REGISTER, &zero);
    Ac49xUserDef_InitInstructionCache();
    Ac49xUserDef_SetPrcrRegister(1);
    return Ac49xWaitBootStatus(0);
}

int Ac49xResetAndRelease(int device)
{
    Ac49xUserDef_VoppReset(device, 1);
    Ac49xUserDef_DelayForHostResponse();
    Ac49xUserDef_VoppReset(device, 0);
    /* Not zero, which sets it apart from the 0 that Ac49xBoot returns for a refused image. */
    return 0x10000;
}

void Ac49xKernelDownLoad(void) {}

/* Copies image bytes [from, from + n) and a terminator. */
static void CopyText(char *dst, const u8 *image, int from, int n)
{
    /* The destination needs room for n + 1 characters. */
    memcpy(dst, image + from, (size_t)n);
    dst[n] = '\0';
}

void Ac49xGetDspDownloadInfo(Ac49xDspDownloadInfo *info, const u8 *image, u32 imageSize)
{
    int nameLen;
    memset(info, 0, sizeof *info);
    /* Everything was zeroed first, so a missing or short image leaves empty strings. */
    if (!image || imageSize < AC49X_IMAGE_HEADER_SIZE - 1)
        return;
    /* Puts a point between two pairs of characters: "0680" becomes "06.80". The terminator comes
       from the memset. */
    info->Version[0] = (char)image[0];
    info->Version[1] = (char)image[1];
    info->Version[2] = '.';
    info->Version[3] = (char)image[2];
    info->Version[4] = (char)image[3];
    CopyText(info->Revision, image, 4, 2);
    CopyText(info->Patch, image, 6, 2);
    CopyText(info->PatchNumber, image, 8, 2);
    CopyText(info->Reserved, image, 10, 6);
    CopyText(info->Month, image, 16, 2);
    CopyText(info->Day, image, 18, 2);
    CopyText(info->Year, image, 20, 4);
    /* Byte 31 is the eighth character of the name field that starts at 24; if it is zero, the name
       is the 7 characters before it. */
    nameLen = image[31] ? 11 : 7;
    memcpy(info->Name, "AC49", 4);
    memcpy(info->Name + 4, image + 24, (size_t)nameLen);
    /* Three bytes are copied to include the terminator, so the longest name takes 4 + 11 + 3 = 18
       bytes. */
    memcpy(info->Name + 4 + nameLen, "-S", 3);
}

void Ac49xGetDriverVersionInfo(Ac49xDriverVersionInfo *destination)
{
    memcpy(destination, &ac49xDriverVersionInfo, sizeof *destination);
}

/* Stops at the first step that fails and returns the code of that step. Settings made by earlier
   steps stay in effect. */
int Ac49xSetupDevice(int device, const Ac49xSetupDeviceAttr *attr)
{
    if (Ac49xDeviceSetControlRegister(device, &attr->DeviceControlRegister))
        return AC49X_SETUP_DEVICE_CONTROL_REGISTER;
    if (Ac49xCallProgressDeviceConfiguration(device, &attr->CallProgress))
        return AC49X_SETUP_CALL_PROGRESS;
    if (Ac49xUserDefinedTonesDeviceConfiguration(device, &attr->UserDefinedTones))
        return AC49X_SETUP_USER_DEFINED_TONES;
    if (Ac49xAgcDeviceConfiguration(device, &attr->Agc))
        return AC49X_SETUP_AGC;
    if (Ac49xExtendedDeviceConfiguration(device, &attr->Extended))
        return AC49X_SETUP_EXTENDED;
    /* Both equalizers share one code, and the second is not configured if the first fails. */
    if (Ac49xEchoCancelerEqualizerConfiguration(device, &attr->EchoCancelerEqualizer[0]) ||
        Ac49xEchoCancelerEqualizerConfiguration(device, &attr->EchoCancelerEqualizer[1]))
        return AC49X_SETUP_ECHO_CANCELER_EQUALIZER;
    /* A format other than 0 or 1 skips both calls and still returns AC49X_SETUP_OK. */
    if (attr->OpenDeviceFormat == 0 && Ac49xOpenDeviceConfiguration_Format0(device, &attr->OpenDevice))
        return AC49X_SETUP_OPEN_DEVICE;
    if (attr->OpenDeviceFormat == 1 && Ac49xOpenDeviceConfiguration_Format1(device, &attr->OpenDeviceFormat1))
        return AC49X_SETUP_OPEN_DEVICE;
    return AC49X_SETUP_OK;
}
