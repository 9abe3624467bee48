/* Host port of the DSP: window accesses with their byte order, memory
 * test, host-control registers and the device control register. */
#include <linux/delay.h>
#include <linux/kernel.h>
#include <linux/string.h>
#include <asm/io.h>

#include "dspdrv/Ac49x.h"
#include "Ac49xInternal.h"

/* Moves words and blocks between host memory and the DSP through a memory-mapped window, and runs
   a command handshake over two host-control registers on top of it. For halt, resume and the
   dumps, a code goes to the command register, the status register is cleared, the device is
   interrupted and the status is polled for a response code. The Ac49xHcrf wrappers chain such
   commands and check the codes. The register addresses are globals that start at zero, so
   Ac49xHcrfSetHostControlRegisterAddresses has to run before a command is issued. */
u8 ac49xDeviceControlRegister[AC49X_NUMBER_OF_DEVICES][4];
u32 ac49xHcrfCommandRegisterAddress;
u32 ac49xHcrfStatusRegisterAddress;
const u8 acHcrfIntEntry[8] = { 0xEA, 0x78, 0x00, 0x00, 0x5E, 0x80, 0x5F, 0x80 };

/* Polls of 1 ms for host-control responses and register acknowledgement. */
#define HCRF_POLLS 100
#define BOOT_STATUS_POLLS 1999

/* Host-control command codes and success responses. */
enum {
    HCRF_CMD_HALT = 1,
    HCRF_CMD_RESUME = 2,
    HCRF_CMD_RELOAD = 3,
    HCRF_CMD_COMPARE = 4,
    HCRF_CMD_CPU_REGISTERS = 5,
    HCRF_CMD_TRACE_BUFFER = 6,
    HCRF_CMD_CRASH = 8
};

void Ac49xWriteWindowWord(unsigned long addr, const u8 *source, int avail)
{
    /* Zeroed so a short tail is padded with defined bytes: with avail 2 and source 12 34 the word
       written is 0x12340000, which also overwrites the other two bytes of that DSP word. */
    u8 b[4] = { 0, 0, 0, 0 };
    memcpy(b, source, avail < 4 ? (size_t)avail : 4u);
    REG32_WRITE(addr, ((u32)b[0] << 24) | ((u32)b[1] << 16) | ((u32)b[2] << 8) | b[3]);
    Ac49xBarrier();
}

void Ac49xReadWindowWord(unsigned long addr, u8 *destination, int avail)
{
    u32 v = REG32_READ(addr);
    u8 b[4] = { (u8)(v >> 24), (u8)(v >> 16), (u8)(v >> 8), (u8)v };
    Ac49xBarrier();
    memcpy(destination, b, avail < 4 ? (size_t)avail : 4u);
}

static unsigned long WindowAddress(int device, u32 offset)
{
    /* The OR acts as an addition only while the base address has no bits in common with the
       offset. */
    return ac49xUserDef_HpiPhysicalAddress[Ac49xDev(device)] | offset;
}

void Ac49xWriteBlock(int device, u32 offset, const void *source, int length)
{
    const u8 *src = source;
    int step;
    /* A length of 6 gives two accesses, with 6 and then 2 bytes available; zero or a negative
       length gives none. */
    for (step = 0; step < length; step += 4)
        Ac49xWriteWindowWord(WindowAddress(device, offset + (u32)step), src + step, length - step);
}

void Ac49xReadBlock(int device, u32 offset, void *destination, int length)
{
    u8 *dst = destination;
    int step;
    for (step = 0; step < length; step += 4)
        Ac49xReadWindowWord(WindowAddress(device, offset + (u32)step), dst + step, length - step);
}

void Ac49xWrite4Bytes(int device, u32 offset, const u32 *value)
{
    /* The value goes out as a number, without byte assembly: 0x12345678 produces the same word as
       the bytes 12 34 56 78 passed to Ac49xWriteWindowWord. */
    REG32_WRITE(WindowAddress(device, offset), *value);
    Ac49xBarrier();
}

void Ac49xRead4Bytes(int device, u32 offset, u32 *destination)
{
    *destination = REG32_READ(WindowAddress(device, offset));
    Ac49xBarrier();
}

u32 Ac49xHpiAccessForXaramTimingTest(int device, u32 firstOffset, u32 endOffset)
{
    u32 off, v;
    /* Each word receives its own offset, and the whole range is written before reading starts, so
       a write that lands on another address shows up as a mismatch. A tail shorter than 4 bytes is
       left out. */
    for (off = firstOffset; off + 4 <= endOffset; off += 4)
        Ac49xWrite4Bytes(device, off, &off);
    for (off = firstOffset; off + 4 <= endOffset; off += 4) {
        Ac49xRead4Bytes(device, off, &v);
        if (v != off)
            return off;
    }
    return 0;
}

int Ac49xHpiAccessTimingTest(void) { return 0; }
void Ac49xDeviceInitHPI(void) {}
int Ac49xByteOrderingTest(void) { return 0; }

void Ac49xHcrfSetHostControlRegisterAddresses(void)
{
    ac49xHcrfCommandRegisterAddress = AC49X_HCRF_COMMAND_REGISTER;
    ac49xHcrfStatusRegisterAddress = AC49X_HCRF_STATUS_REGISTER;
}

static u32 HcrfAddress(int select)
{
    return select ? ac49xHcrfStatusRegisterAddress : ac49xHcrfCommandRegisterAddress;
}

void Ac49xHcrfReadRegister(int select, int device, u32 *destination)
{
    Ac49xRead4Bytes(device, HcrfAddress(select), destination);
}

void Ac49xHcrfWriteRegister(int select, int device, const u32 *source)
{
    Ac49xWrite4Bytes(device, HcrfAddress(select), source);
}

void Ac49xHcrfSetCommandRegister(int device, int command)
{
    /* Only the low four bits of the command are kept, under a fixed bit 14: halt is sent as
       0x4001, reload as 0x4003. */
    u32 v = 0x4000u | ((u32)command & 0xFu);
    Ac49xUserDef_CriticalSection_EnterHpi(device);
    Ac49xHcrfWriteRegister(0, device, &v);
    Ac49xUserDef_CriticalSection_LeaveHpi(device);
}

void HcrfSendInterrupt(int device)
{
    u32 zero = 0;
    Ac49xUserDef_CriticalSection_EnterHpi(device);
    /* The status is cleared before the interrupt, otherwise the following poll could take the
       previous command's code for the new response. */
    Ac49xHcrfWriteRegister(1, device, &zero);
    Ac49xUserDef_InterruptMips();
    Ac49xUserDef_CriticalSection_LeaveHpi(device);
}

/* Drops bit 15 and everything above it, so a status of 0x8001 yields code 1. */
static int ResponseCode(u32 status) { return (int)(status & 0x7FFFu); }

/* Reads a host-control register 1 ms apart, up to 100 times, until its
 * value (masked) is non-zero or zero as asked; returns the last value. */
static u32 HcrfPoll(int device, int select, u32 mask, int untilNonZero)
{
    int n;
    u32 v = 0;
    for (n = 0; n < HCRF_POLLS; n++) {
        /* The delay comes before the first read too, and lies outside the critical section so that
           other users of the host port can get in between polls. */
        Ac49xUserDef_DelayForDeviceResponse();
        Ac49xUserDef_CriticalSection_EnterHpi(device);
        Ac49xHcrfReadRegister(select, device, &v);
        Ac49xUserDef_CriticalSection_LeaveHpi(device);
        if (((v & mask) != 0) == (untilNonZero != 0))
            break;
    }
    return v;
}

/* Returns 1 when the code is still zero after the last poll. The status is stored in either case,
   unmasked. */
int HcrfWaitForResponse(int device, u32 *status)
{
    u32 v = HcrfPoll(device, 1, 0x7FFFu, 1);
    if (status)
        *status = v;
    return ResponseCode(v) ? 0 : 1;
}

/* Zero means the register has emptied and is ready; a non-zero result is what it still held after
   the last poll. */
u32 HcrfCommandRegisterReady(int device) { return HcrfPoll(device, 0, 0xFFFFFFFFu, 0); }

/* Waits for a response; its code goes to *response. */
static int HcrfAwait(int device, int *response)
{
    u32 status = 0;
    int r = HcrfWaitForResponse(device, &status);
    if (response)
        *response = ResponseCode(status);
    return r;
}

/* Command, interrupt and wait; the response code goes to *response. */
static int HcrfCommand(int device, int command, int *response)
{
    Ac49xHcrfSetCommandRegister(device, command);
    HcrfSendInterrupt(device);
    return HcrfAwait(device, response);
}

/* A return of 0 only says that some response arrived; the caller has to compare the code, which is
   1 for a completed halt in the wrappers below. */
int HcrfDeviceHalt(int device, int *response)
{
    /* The entry bytes must be in place before HcrfCommand raises the interrupt. */
    Ac49xWriteBlock(device, AC49X_HCRF_INTERRUPT_ENTRY, acHcrfIntEntry, sizeof acHcrfIntEntry);
    return HcrfCommand(device, HCRF_CMD_HALT, response);
}

int HcrfDeviceResume(int device, int *response) { return HcrfCommand(device, HCRF_CMD_RESUME, response); }

static int HcrfFetch(int device, int command, int expected, u8 *data, int size, int *response)
{
    int resp = 0;
    int r = HcrfCommand(device, command, &resp);
    if (response)
        *response = resp;
    /* Data is copied only for the expected code. Any other response still returns 0 with the
       buffer untouched, so callers need to look at the response code as well. */
    if (!r && resp == expected && data)
        Ac49xReadBlock(device, AC49X_HCRF_RESPONSE_DATA, data, size);
    return r;
}

int HcrfGetCpuRegisters(int device, u8 *data, int *response)
{
    return HcrfFetch(device, HCRF_CMD_CPU_REGISTERS, 7, data, AC49X_HCRF_CPU_REGISTERS_SIZE, response);
}

int HcrfGetDspTraceBuffer(int device, u8 *data, int *response)
{
    return HcrfFetch(device, HCRF_CMD_TRACE_BUFFER, 8, data, AC49X_HCRF_TRACE_BUFFER_SIZE, response);
}

void HcrfDeviceCrash(int device)
{
    Ac49xHcrfSetCommandRegister(device, HCRF_CMD_CRASH);
    HcrfSendInterrupt(device);
}

int HcrfCompareLocalMemory(int device, int otherDevice, u32 *result, int *response)
{
    u32 value = 0;
    int r, code = 0;
    (void)otherDevice;
    /* Non-zero here means the previous command is still in the register, so no new one is written
       over it. */
    if (HcrfCommandRegisterReady(device))
        return 1;
    Ac49xHcrfSetCommandRegister(device, HCRF_CMD_COMPARE);
    r = HcrfAwait(device, &code);
    if (response)
        *response = code;
    /* Only code 6 comes with a result word; for other codes the caller's result is set to 0. */
    if (!r && code == 6)
        Ac49xRead4Bytes(device, AC49X_HCRF_RESPONSE_DATA, &value);
    if (result)
        *result = value;
    return r;
}

/* Reads the boot status word until byte 1 is non-zero; returns byte 1. */
int Ac49xWaitBootStatus(int device)
{
    u32 v = 0;
    int n;
    for (n = 0; n < BOOT_STATUS_POLLS; n++) {
        Ac49xRead4Bytes(device, AC49X_BOOT_STATUS, &v);
        /* Byte 1 is bits 23 to 16, so 0x00010000 gives 1. The test precedes the delay, so a status
           already set returns at once; 0 is returned when the polls run out. */
        if ((v >> 16) & 0xFFu)
            break;
        Ac49xUserDef_DelayForDeviceResponse();
    }
    return (int)((v >> 16) & 0xFFu);
}

int HcrfDeviceReload(int device, const u8 *image, u32 imageSize, int *response)
{
    const u8 *body;
    u32 bodySize, pos = 2, zero = 0;
    int internal = 0;
    Ac49xImageBlock blk;
    if (!image || imageSize < AC49X_IMAGE_HEADER_SIZE)
        return 1;
    body = image + AC49X_IMAGE_BODY_OFFSET;
    bodySize = imageSize - AC49X_IMAGE_BODY_OFFSET;
    /* The whole image is checked before the first device write. The loop below depends on this: it
       ignores the result of Ac49xNextImageBlock and stops only at a block marked last. */
    if (!Ac49xImageWellFormed(body, bodySize))
        return 1;
    Ac49xWrite4Bytes(device, AC49X_DEVICE_CONTROL_REGISTER, &zero);
    do {
        Ac49xNextImageBlock(body, bodySize, &pos, &blk);
        /* Stays set for the rest of the image once a block without the external mark is met. */
        if (!blk.external)
            internal = 1;
        Ac49xWriteImageBlock(device, &blk, internal);
    } while (!blk.last);
    Ac49xHcrfSetCommandRegister(device, HCRF_CMD_RELOAD);
    /* Cleared before the interrupt, so that the final wait cannot see a boot status left from an
       earlier start. */
    Ac49xWrite4Bytes(device, AC49X_BOOT_STATUS, &zero);
    HcrfSendInterrupt(device);
    if (HcrfAwait(device, response))
        return 1;
    return Ac49xWaitBootStatus(device) == 1 ? 0 : 1;
}

int Ac49xHcrfDeviceReload(int device, const u8 *image, u32 imageSize, int *response)
{
    int resp = 0;
    /* The device has to confirm the halt with code 1 before its memory is rewritten. The caller's
       response is written only when the whole sequence succeeds. */
    if (HcrfDeviceHalt(device, &resp) || resp != 1)
        return 1;
    if (HcrfDeviceReload(device, image, imageSize, &resp) || (resp != 3 && resp != 4))
        return 1;
    if (response)
        *response = resp;
    return 0;
}

int Ac49xHcrfCompareLocalMemory(int device, int otherDevice, u32 *result, int *response)
{
    int other = 0, own = 0, cmp = 0;
    if (HcrfDeviceHalt(otherDevice, &other) || other != 1)
        return 1;
    /* The other device's code is known to be 1 here, so equality also proves that this one halted.
       The resume checks below use the same scheme with code 2. */
    if (HcrfDeviceHalt(device, &own) || own != other)
        return 1;
    if (HcrfCompareLocalMemory(device, otherDevice, result, &cmp) || (cmp != 5 && cmp != 6))
        return 1;
    if (HcrfDeviceResume(otherDevice, &other) || other != 2)
        return 1;
    if (HcrfDeviceResume(device, &own) || own != other)
        return 1;
    if (response)
        *response = cmp;
    return 0;
}

int Ac49xDeviceSetControlRegister(int device, const Ac49xDeviceControlRegisterAttr *attr)
{
    u8 *img = ac49xDeviceControlRegister[Ac49xDev(device)];
    u32 v;
    int n;
    img[0] = attr->NetworkSlotSize;
    img[1] = attr->HostSlotSize;
    /* Request 1, DebugBit1 0 and DebugBit2 1 give 0xA0; the low five bits stay zero. */
    img[2] = (u8)(((attr->Request & 1u) << 7) | ((attr->DebugBit1 & 1u) << 6) | ((attr->DebugBit2 & 1u) << 5));
    img[3] = 0;
    v = ((u32)img[0] << 24) | ((u32)img[1] << 16) | ((u32)img[2] << 8) | img[3];
    Ac49xWrite4Bytes(device, AC49X_DEVICE_CONTROL_REGISTER, &v);
    for (n = 0; n < HCRF_POLLS; n++) {
        Ac49xUserDef_DelayForDeviceResponse();
        Ac49xRead4Bytes(device, AC49X_DEVICE_CONTROL_REGISTER, &v);
        /* The saved image is replaced by what the device reports, so after the call it holds the
           last value read and not the one requested. */
        img[0] = (u8)(v >> 24);
        img[1] = (u8)(v >> 16);
        img[2] = (u8)(v >> 8);
        img[3] = (u8)v;
        /* The device acknowledges by clearing the request bit; if it is still set after the last
           poll, the call returns the error code. */
        if (!(img[2] & 0x80u))
            break;
    }
    return (img[2] & 0x80u) ? DEVICE_CONTROL_REGISTER_ERR : 0;
}
