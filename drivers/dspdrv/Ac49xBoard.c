/* Board hooks of the DSP driver library: delays, the two sections, reset,
 * clock and codec controls, the external-memory copy and register access. */
#include <linux/delay.h>
#include <linux/kernel.h>
#include <linux/spinlock.h>
#include <linux/string.h>
#include <asm/io.h>

#include "dspdrv/Ac49x.h"
#include "Ac49xInternal.h"

/* Initialisation fills in entry 0. */
unsigned long ac49xUserDef_HpiPhysicalAddress[AC49X_NUMBER_OF_DEVICES];

/* Both sections are short and never sleep inside, so they are spin locks
 * with bottom halves off: the 10 ms timer may take them without sleeping,
 * and it cannot run while a read or write holds one. */
static spinlock_t gCriticalSection_Command;
/* One lock for each device, so access to one does not hold up another. */
static spinlock_t gCriticalSection_Hpi[AC49X_NUMBER_OF_DEVICES];

/* Bound of the clock-lock waits, in 1 ms steps. */
#define AC49X_PLL_WAIT_MS 100

/* mdelay waits busily instead of sleeping, so these delays may also be used where sleeping is
   forbidden. */
void Ac49xUserDef_DelayForHostResponse(void) { mdelay(1); }
void Ac49xUserDef_DelayForDeviceResponse(void) { mdelay(1); }

/* Spin locks do not nest: entering a section again before leaving it hangs the processor. Each
   enter needs its leave on every path. */
void Ac49xUserDef_CriticalSection_EnterCommand(void) { spin_lock_bh(&gCriticalSection_Command); }
void Ac49xUserDef_CriticalSection_LeaveCommand(void) { spin_unlock_bh(&gCriticalSection_Command); }
void Ac49xUserDef_CriticalSection_EnterHpi(int device) { spin_lock_bh(&gCriticalSection_Hpi[Ac49xDev(device)]); }
void Ac49xUserDef_CriticalSection_LeaveHpi(int device) { spin_unlock_bh(&gCriticalSection_Hpi[Ac49xDev(device)]); }
/* The FIFO section takes no lock, so it gives no exclusion between callers. */
void Ac49xUserDef_CriticalSection_EnterFifo(void) {}
void Ac49xUserDef_CriticalSection_LeaveFifo(void) {}

/* Has to run before any section is entered, because it initialises the locks. Ac49xInitDriver
   therefore calls it first. */
void Ac49xUserDef_InitUserDefSection(void)
{
    int d;
    ac49xUserDef_HpiPhysicalAddress[0] = AC49X_HPI_BASE_DEVICE0;
    spin_lock_init(&gCriticalSection_Command);
    for (d = 0; d < AC49X_NUMBER_OF_DEVICES; d++)
        spin_lock_init(&gCriticalSection_Hpi[d]);
}

int Ac49xUserDef_Boot(int device, const u8 *image, u32 imageSize, int unused)
{
    (void)unused;
    return Ac49xBoot(device, image, imageSize);
}

/* Does nothing on this board, so Ac49xResetAndRelease comes down to its delay. */
void Ac49xUserDef_VoppReset(int device, int level)
{
    (void)device;
    (void)level;
}

int Ac49xUserDef_GetGpio0(void) { return 0; }
void Ac49xUserDef_RaffleAndTrashPacketBits(void) {}

void Ac49xUserDef_EMIF_MEMCPY(u32 byteOffset, const u8 *source, int length)
{
    int step;
    /* Copies in 4-byte steps and passes on the number of bytes left, so the word writer can tell a
       short tail: a length of 6 gives calls with 6 and then 2. A length of zero writes nothing. */
    for (step = 0; step < length; step += 4)
        Ac49xWriteWindowWord(AC49X_EMIF_BASE + byteOffset + (u32)step, source + step, length - step);
}

/* Takes an address that can be accessed directly, unlike WriteRegister, which maps a physical one
   first. */
static void RegWrite(unsigned long addr, u32 value)
{
    REG32_WRITE(addr, value);
    Ac49xBarrier();
}

static u32 RegRead(unsigned long addr)
{
    u32 v = REG32_READ(addr);
    Ac49xBarrier();
    return v;
}

/* Writes the codec reset register and returns without waiting; Ac49xUserDef_CodecResetRelease
   writes the 0 that ends it. */
void Ac49xUserDef_HardResetAssertFor16Cycles(void) { RegWrite(AC49X_REG_CODEC_RESET, 1); }
/* Sets all 32 bits and returns at once, so any settling time is up to the caller. */
void Ac49xUserDef_HardResetReleaseAndWait150Cycles(void) { RegWrite(AC49X_REG_PRCR, 0xFFFFFFFFu); }
void Ac49xUserDef_CodecResetRelease(void) { RegWrite(AC49X_REG_CODEC_RESET, 0); }
/* Reads first and adds bit 7, so reset bits released earlier stay released. */
void Ac49xUserDef_DspResetRelease(void) { RegWrite(AC49X_REG_DSP_RESET, RegRead(AC49X_REG_DSP_RESET) | 0x80u); }
void Ac49xUserDef_MifAndPeripheralsResetRelease(void)
{
    RegWrite(AC49X_REG_DSP_RESET, RegRead(AC49X_REG_DSP_RESET) | 0x763u);
}

/* Returns 0 when bit 0 of the clock register is set at the end and 1 when it is not. The value
   written drops the upper 16 bits and bit 1. It is written once to wait for bit 0 to fall and
   again to wait for it to rise, each wait bounded at about 100 ms. A timeout in the first wait
   does not end the function; the final read alone decides the result. */
int Ac49xUserDef_PllProgramTo125_MHz(void)
{
    u32 v = RegRead(AC49X_REG_PLL) & 0xFFFFu & ~2u;
    int n;
    RegWrite(AC49X_REG_PLL, v);
    for (n = 0; n < AC49X_PLL_WAIT_MS && (RegRead(AC49X_REG_PLL) & 1u); n++)
        mdelay(1);
    RegWrite(AC49X_REG_PLL, v);
    for (n = 0; n < AC49X_PLL_WAIT_MS && !(RegRead(AC49X_REG_PLL) & 1u); n++)
        mdelay(1);
    return (RegRead(AC49X_REG_PLL) & 1u) ? 0 : 1;
}

void Ac49xUserDef_InitCache(void) { RegWrite(AC49X_REG_CACHE, 0x6F); }
void Ac49xUserDef_InitInstructionCache(void) { RegWrite(AC49X_REG_ICACHE, 0x6F); }
void Ac49xUserDef_InitCodec(void) { RegWrite(AC49X_REG_CODEC_INIT, 0); }
void Ac49xUserDef_InitPcmSerialPort(void)
{
    /* Replaces bits 8 to 15 with 0x55 and keeps the others. */
    RegWrite(AC49X_REG_PCM_PORT, (RegRead(AC49X_REG_PCM_PORT) & ~0xFF00u) | 0x5500u);
}
void Ac49xUserDef_InterruptMips(void) { RegWrite(AC49X_REG_DSP_INTERRUPT, 1); }
void Ac49xUserDef_EnableWatchdog(void) { RegWrite(AC49X_REG_WATCHDOG, RegRead(AC49X_REG_WATCHDOG) | 1u); }

/* Takes a physical address and reads it through KSEG1, the uncached MIPS segment, so the value
   comes from the device and not from the cache. */
void ReadRegister(unsigned long physicalAddress, u32 *destination)
{
    *destination = RegRead(KSEG1ADDR(physicalAddress));
}

void WriteRegister(unsigned long physicalAddress, u32 value) { RegWrite(KSEG1ADDR(physicalAddress), value); }
void ReadPrcrRegister(u32 *destination) { ReadRegister(AC49X_REG_PRCR, destination); }
void WritePrcrRegister(u32 value) { WriteRegister(AC49X_REG_PRCR, value); }
void ReadPdcrRegister(u32 *destination) { ReadRegister(AC49X_REG_PDCR, destination); }
void WritePdcrRegister(u32 value) { WriteRegister(AC49X_REG_PDCR, value); }

void Ac49xUserDef_ClearPdcrRegister(void)
{
    u32 v;
    ReadPdcrRegister(&v);
    /* The mask clears bits 5, 9, 11, 12, 17, 21, 24 and 26 and keeps the rest. */
    WritePdcrRegister(v & 0xFADDE5DFu);
}

/* The seven listed bits are set in either case; the flag decides bit 5 alone. The download calls
   this with 0 on entering internal memory and with 1 once all blocks are written. */
void Ac49xUserDef_SetPrcrRegister(int flag)
{
    u32 v;
    ReadPrcrRegister(&v);
    v |= (1u << 10) | (1u << 11) | (1u << 12) | (1u << 16) | (1u << 18) | (1u << 20) | (1u << 29);
    if (flag)
        v |= 1u << 5;
    else
        v &= ~(1u << 5);
    WritePrcrRegister(v);
}
