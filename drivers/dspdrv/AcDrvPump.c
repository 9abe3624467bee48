/* Packet pump: network packets to and from the DSP, file playback data on
 * the DSP's request, and host events (digits, playback end, DSP failure)
 * for the media library. */
#include <linux/fs.h>
#include <linux/kernel.h>
#include <linux/sched.h>
#include <linux/string.h>
#include <linux/uaccess.h>
#include <linux/wait.h>

#include "AcDrv.h"

/* Moves packets between user space and the DSP and turns DSP status packets into events. The
   network and host polls each take at most one packet per call through TakePacket, which relies on
   kvAc490ReceivePacket to tell an empty ring from a spoilt slot. Playback requests arrive on the
   network ring and are answered in ServePlaybackRequest; the end of a file is passed through
   filePlayEnded to the next host poll. Both polls share recvPacketBuf and writes share
   TxPacketParams and MediaTempBuff, with no lock taken here, so callers must not let these calls
   overlap. */
#define RECV_BUF_SIZE 6000
/* Room for the largest payload plus the header in front of it; the length check in ProcWriteVoPPNw
   depends on this sum. */
#define MEDIA_TEMP_SIZE (AC49X_PACKET_HEADER_SIZE + AC_MAX_NETWORK_PKT_LEN)
/* Must stay at 50 units of 8 bytes, the limit used in ServePlaybackRequest, because the chunk
   buffer has this size. */
#define PLAY_CHUNK_MAX 400

static u8 recvPacketBuf[RECV_BUF_SIZE];
static u8 MediaTempBuff[MEDIA_TEMP_SIZE];
static Ac49xTxPacketParams TxPacketParams;
unsigned long acDroppedPackets;

/* Sends one RTP or RTCP packet from user space; returns 1 when the library accepted it and 0
   otherwise. */
int ProcWriteVoPPNw(const AcNetworkPktCmd_t *rec)
{
    /* Has to come before the copy, since the length is from the caller and MediaTempBuff holds no
       more than this. */
    if (rec->length > AC_MAX_NETWORK_PKT_LEN) {
        printk(KERN_ERR "AcDrvErr: ProcWriteVoPPNw packet of %u bytes refused\n", rec->length);
        return 0;
    }
    memset(&TxPacketParams, 0, sizeof TxPacketParams);
    TxPacketParams.Device = 0;
    TxPacketParams.Channel = rec->chnl;
    TxPacketParams.Protocol = rec->kind == 0 ? PROTOCOL__RTP : PROTOCOL__RTCP;
    TxPacketParams.TransferMedium = 1;
    TxPacketParams.pOutPacket = MediaTempBuff;
    TxPacketParams.PacketSize = rec->length + AC49X_PACKET_HEADER_SIZE;
    TxPacketParams.HeaderFlagA = 0;
    TxPacketParams.NetworkPacketFlag = 1;
    memset(MediaTempBuff, 0, sizeof MediaTempBuff);
    /* The payload goes behind the header space, which stays zero from the memset, and PacketSize
       counts both parts. A failed copy returns before anything is transmitted. */
    if (copy_from_user(MediaTempBuff + AC49X_PACKET_HEADER_SIZE, rec->packet, rec->length)) {
        printk(KERN_ERR "ProcWriteVoPPNw copy_from_user Failed\n");
        return 0;
    }
    return Ac49xTransmitPacket(&TxPacketParams) == 0 ? 1 : 0;
}

/* Moves the ring's receive index past a spoilt slot: the DSP goes on
 * filling the slots after it, so staying would stall the ring. */
static void SkipRxSlot(int network, u32 slot)
{
    u32 ring = network ? AC49X_NET_RX_RING : AC49X_HOST_RX_RING;
    u32 *index = network ? ac49xNetworkBufferDescriptorCurrentIndex[0] : ac49xHostBufferDescriptorCurrentIndex[0];
    u32 bd;
    /* Reading the descriptor and moving the index belong to one critical section, so nothing else
       that enters it can come in between. */
    Ac49xUserDef_CriticalSection_EnterHpi(0);
    Ac49xRead4Bytes(0, ring + 4 * slot, &bd);
    /* The wrap bit marks the last slot of the ring. After a spoilt slot 4 the index becomes 5, or
       0 if slot 4 carries the bit. */
    index[1] = (bd & AC49X_BD_WRAP) ? 0 : slot + 1;
    Ac49xUserDef_CriticalSection_LeaveHpi(0);
}

/* Returns 1 for a packet and 0 otherwise. Only a ring without packets sets *empty, so the network
   poll can sleep on an empty ring but return at once after an error. */
int kvAc490ReceivePacket(Ac49xRxPacketParams *rx, int *empty)
{
    const char *what = NULL;
    int rc;
    *empty = 0;
    rc = Ac49xReceivePacket(rx);
    if (rc == 0)
        return 1;
    switch (rc) {
    case RX_NO_PACKET:
        *empty = 1;
        return 0;
    case RX_SEQUENCE_ERR: what = "RX_SEQUENCE_ERR critical "; break;
    case RX_CHECKSUM_ERR: what = "RX_CHECKSUM_ERR critical "; break;
    case RX_BD_INDEX_ERR: what = "RX_BD_INDEX_ERR critical "; break;
    case RX_PACKET_SIZE_ERR: what = "RX_PACKET_SIZE_ERR critical"; break;
    case RX_BAD_PACKET_ADDR_ERR: what = "RX_BAD_PACKET_ADDR_ERR critical "; break;
    case RX_BAD_PACKET_HEADER: what = "RX_BAD_PACKET_HEADER critical "; break;
    default:
        /* For a code not listed above nothing is released and the index stays where it is. */
        printk(KERN_ERR "AcDrvErr: voppId[%d]- Failed to read packets critical (Error: 0x%x) \n", rx->Device, rc);
        return 0;
    }
    printk(KERN_ERR "AcDrvErr: voppId[%d]- Failed to read packets from VoPP due to %s\n", rx->Device, what);
    printk(KERN_ERR "AcDrvErr: critical VoPP Rx Packet release called due to error\n");
    if (rc == RX_BD_INDEX_ERR) {
        /* The index lies outside the ring: release nothing, start over at
         * the first slot. */
        u32 *index = rx->TransferMedium ? ac49xNetworkBufferDescriptorCurrentIndex[0]
                                        : ac49xHostBufferDescriptorCurrentIndex[0];
        index[1] = 0;
    } else {
        /* The slot is released first and then stepped over, both with the index the library left
           in rx. */
        Ac49xReleaseRxPacket((int)rx->Device, rx->BdIndex, rx->TransferMedium != 0);
        SkipRxSlot(rx->TransferMedium != 0, rx->BdIndex);
    }
    return 0;
}

/* Takes one packet of a ring into recvPacketBuf: 1 taken, 0 none (*empty
 * 1 when the ring held nothing). */
static int TakePacket(int network, Ac49xRxPacketParams *rx, int *empty)
{
    /* Clearing the whole buffer keeps bytes of an earlier packet from showing through.
       HandleSystemError reads up to byte 17, while the host poll asks for only 12 bytes. */
    memset(recvPacketBuf, 0, sizeof recvPacketBuf);
    memset(rx, 0, sizeof(*rx));
    rx->Device = 0;
    rx->TransferMedium = (u32)network;
    rx->pInPacket = recvPacketBuf;
    return kvAc490ReceivePacket(rx, empty);
}

/* Answers one request for file data. Returns 1 when a chunk was handed to the library, even if
   that call failed, and 0 when there was nothing to play. */
int ServePlaybackRequest(int chnl, const u8 *pkt, int length)
{
    static u8 chunk[PLAY_CHUNK_MAX];
    u32 units, size, len;
    if (length < 10 || (pkt[4] & 7) != 0)
        return 0;
    /* The request counts units of 8 bytes in 15 bits. Bytes 0x00 0x14 give 20 units, thus 160
       bytes; 0x01 0x00 give 256 units, which are cut to 400 bytes. */
    units = (u32)(pkt[8] & 0x7F) * 256 + pkt[9];
    size = units < 50 ? units * 8 : PLAY_CHUNK_MAX;
    /* An empty file must be turned away here, since the loop below would never advance with
       filePlaySize 0. The ended mode stops later requests from reporting the end again. */
    if (!pFilePlayBuff || filePlaySize == 0 || size == 0 || filePlayMode == AC_PLAY_ENDED)
        return 0;
    /* True only if the chunk would run past the end; one that ends exactly there takes the plain
       copy and leaves the offset equal to the size. */
    if ((u32)filePlayOffset + size > filePlaySize) {
        if (filePlayMode == AC_PLAY_ONCE) {
            /* A single play ends at the first request the rest of the file cannot fill. The flag
               is picked up by the next ProcVoPPPollHost. */
            Ac49xPlaybackEnd(0, chnl);
            deviceInfo.filePlayEnded = 1;
            filePlayStarted = 0;
            filePlayMode = AC_PLAY_ENDED;
            return 0;
        }
        /* Loop: from the offset to the end, then from the start as often
         * as the chunk needs. */
        for (len = 0; len < size;) {
            /* With 300 bytes, offset 200 and a chunk of 160, the first pass copies 100 and
               rewinds, the second copies 60 and leaves the offset at 60. If the offset already
               equals the size, n is 0 and the pass only rewinds. */
            u32 n = filePlaySize - filePlayOffset;
            if (n > size - len)
                n = size - len;
            memcpy(chunk + len, pFilePlayBuff + filePlayOffset, n);
            len += n;
            filePlayOffset = (u16)(filePlayOffset + n);
            if (filePlayOffset >= filePlaySize)
                filePlayOffset = 0;
        }
    } else {
        memcpy(chunk, pFilePlayBuff + filePlayOffset, size);
        filePlayOffset = (u16)(filePlayOffset + size);
    }
    if (Ac49xPlaybackPlayVoice(0, chnl, chunk, (int)size) != 0)
        printk(KERN_ERR "AcDrvErr: Ac49xPlaybackPlayVoice cmd fail\n");
    return 1;
}

/* The caller's waiting network read, marked on its open file. */
#define READ_WAITING ((void *)1)

/* Returns 1 when a media packet reached the caller. Playback requests are served on the way and
   count as 0, so 0 does not mean the ring is empty. */
int ProcPollVoPPNw(struct file *filp, AcNetworkPktReq_t __user *ureq)
{
    AcNetworkPktReq_t req;
    Ac49xRxPacketParams rx;
    int empty = 0, type;
    u32 payload;
    if (deviceInfo.runFlag == 0)
        return 0;
    if (copy_from_user(&req, ureq, sizeof req))
        return 0;
    if (TakePacket(1, &rx, &empty)) {
        /* A packet ends the waiting state, so the next call that finds the ring empty starts a
           fresh sleep. */
        filp->private_data = NULL;
        switch (rx.Protocol) {
        case PROTOCOL__RTP:
        case PROTOCOL__RTCP:
            payload = rx.PacketSize - AC49X_PACKET_HEADER_SIZE;
            /* Also catches packets shorter than the header: the unsigned subtraction wraps, so one
               byte too few gives 4294967295. */
            if (payload > AC_MAX_NETWORK_PKT_LEN) {
                acDroppedPackets++;
                printk(KERN_ERR "AcDrvErr: network packet of %u bytes dropped (%lu dropped)\n", payload,
                       acDroppedPackets);
                return 0;
            }
            type = rx.Protocol == PROTOCOL__RTP ? AC_PKT_KIND_RTP : AC_PKT_KIND_RTCP;
            if (copy_to_user(req.buf, recvPacketBuf + AC49X_PACKET_HEADER_SIZE, payload)) {
                printk(KERN_ERR "AcDrvErr: copy_to_user fail for %s Data \n", type ? "Rtcp" : "Rtp");
                return 0;
            }
            req.chnl = (u8)rx.Channel;
            /* Cleared only after the payload copy, which needs the caller's pointer. The record
               then goes back over the request with channel, length and kind filled in. */
            req.buf = NULL;
            req.length = (u16)payload;
            req.kind = (u32)type;
            if (copy_to_user(ureq, &req, sizeof req)) {
                printk(KERN_ERR "AcDrvErr: copy_to_user fail for AcReadWriteNetwork \n");
                return 0;
            }
            return 1;
        case PROTOCOL__PLAYBACK_COMMAND:
            ServePlaybackRequest(rx.Channel, recvPacketBuf, (int)rx.PacketSize);
            return 0;
        default:
            return 0;
        }
    }
    if (!empty || req.noWait)
        return 0;
    /* Sleep until the next 10 ms tick: the call is run again after the
     * wake-up, and then returns. */
    if (filp->private_data == READ_WAITING && deviceInfo.wakeFlag) {
        filp->private_data = NULL;
        return 0;
    }
    /* wakeFlag is cleared only when the wait begins. A call that comes back after a signal still
       carries the mark and must not erase a wake-up that has arrived meanwhile. */
    if (filp->private_data != READ_WAITING) {
        filp->private_data = READ_WAITING;
        deviceInfo.wakeFlag = 0;
    }
    /* Gives 0 after a wake-up and a negative value when a signal interrupts the sleep. The mark
       stays on the file in both cases. */
    return wait_event_interruptible(deviceInfo.readWait, deviceInfo.wakeFlag != 0);
}

static int DeliverEvent(AcHostEventReq_t __user *ureq, int chnl, u32 type, u8 data)
{
    AcHostEventReq_t ev;
    /* Clears the padding as well, so no leftover stack bytes are copied to user space. */
    memset(&ev, 0, sizeof ev);
    ev.req = AC_READ_HOST_EVENT;
    ev.chnl = (u8)chnl;
    ev.type = type;
    ev.data = data;
    return copy_to_user(ureq, &ev, sizeof ev) ? 0 : 1;
}

/* Byte 12 holds the detection point in bits 4 and 5, byte 13 the digit code above and the edge
   below. Bytes 0x10 and 0x51 mean point 1, code 5, edge 1. Returns 1 only if an event was
   delivered. */
static int HandleIbsEvent(AcHostEventReq_t __user *ureq, const u8 *pkt)
{
    int chnl = pkt[1];
    u16 duration = (u16)(pkt[10] << 8 | pkt[11]);
    int point = (pkt[12] >> 4) & 3;
    int code = pkt[13] >> 4;
    int edge = pkt[13] & 0x0F;
    u8 c;
    /* The channel is a raw packet byte of up to 255 and indexes chnlInfo below. */
    if (chnl >= AC_DRV_NUM_CHANNELS) {
        printk(KERN_ERR "AcDrvErr: Invalid chnlId[%d] in handleIbsEventFn \n", chnl);
        return 0;
    }
    c = GetDtmfChar((u16)code);
    if (point == 0 && edge == 1) {
        if (chnlInfo[chnl].dtmfMode == 2 && c != 0xFF) {
            printk(KERN_INFO "AcDrvInfo: chnlId[%d]-digit-%d detected on tdm\n", chnl, c);
            return DeliverEvent(ureq, chnl, AC_HOST_EVENT_TDM_DTMF, c);
        }
    } else if (point == 1 && edge == 1) {
        /* A network digit is only remembered at its start. It is delivered at edge 0, if the code
           is still the same and the duration is at least 10; otherwise the memory is cleared. */
        chnlInfo[chnl].lastNwDigit = c;
    } else if (point == 1 && edge == 0) {
        u8 last = chnlInfo[chnl].lastNwDigit;
        if (last == AC_DRV_NO_DIGIT)
            return 0;
        if (last == c && duration >= 10) {
            printk(KERN_INFO "AcDrvInfo: chnlId[%d]-digit-%d detected on NW\n", chnl, c);
            return DeliverEvent(ureq, chnl, AC_HOST_EVENT_NW_DTMF, c);
        }
        chnlInfo[chnl].lastNwDigit = AC_DRV_NO_DIGIT;
    } else if (point == 1 && edge == 13) {
        if (code == 0) {
            printk(KERN_INFO "AcDrvInfo: chnlId[%d]-digit-FLASH detected on NW\n", chnl);
            return DeliverEvent(ureq, chnl, AC_HOST_EVENT_NW_DTMF, 'F');
        }
        chnlInfo[chnl].lastNwDigit = AC_DRV_NO_DIGIT;
    } else if (point == 2 && edge == 1) {
        printk(KERN_INFO "AcDrvInfo: chnlId[%d]-digit-%d detected on DECODER_OUTPUT\n", chnl, c);
        return DeliverEvent(ureq, chnl, AC_HOST_EVENT_NW_DTMF, c);
    }
    return 0;
}

static void HandleSystemError(const u8 *pkt)
{
    int chnl = pkt[1];
    u8 code = pkt[11];
    if (code == SYS_ERR_PACKET_ERROR) {
        printk(KERN_ERR "AcDrvErr: chnlId[%d]- VoPP SysError: Bad Packet event received\n", chnl);
    } else if (code == SYS_ERR_OPEN_DEVICE_PARAMETERS) {
        printk(KERN_ERR "AcDrvErr: chnlId[%d]- VoPP SysError: Open Device Parameters Error\n", chnl);
    } else if (code == SYS_ERR_RX_TX_HOST_AND_NETWORK_OVERRUN) {
        /* The counters are high byte first: 0x00 0x32 in bytes 14 and 15 is 50, the first value
           that prints the extra overrun line. */
        u16 hostRx = (u16)(pkt[12] << 8 | pkt[13]);
        u16 netRx = (u16)(pkt[14] << 8 | pkt[15]);
        u16 netTx = (u16)(pkt[16] << 8 | pkt[17]);
        printk(KERN_ERR "AcDrvErr: chnlId[%d]- SysOverrun: HostRecv: %d, NetRecv: %d, NetTx: %d \n", chnl, hostRx,
               netRx, netTx);
        if (netRx >= 50)
            printk(KERN_ERR "AcDrvErr: OverRun Error OverRunCount[%d] \n", netRx);
    } else {
        printk(KERN_ERR "AcDrvErr: chnlId[%d]- SysErr: %d, %s\n", chnl, code, GetVoPPSysErrorName(code));
    }
}

/* Returns 1 with one event for the caller, 0 otherwise. Pending flags come before the ring, and
   with the DSP stopped the failure flag is the only thing reported. */
int ProcVoPPPollHost(AcHostEventReq_t __user *ureq)
{
    Ac49xRxPacketParams rx;
    int empty = 0;
    const u8 *pkt = recvPacketBuf;
    if (deviceInfo.runFlag == 0) {
        if (deviceInfo.dspFailPending == 1) {
            /* Cleared before delivery, so the failure is reported once, whether or not the copy to
               the caller succeeds. */
            deviceInfo.dspFailPending = 0;
            return DeliverEvent(ureq, 0, AC_HOST_EVENT_DSP_FAIL, 0);
        }
        return 0;
    }
    if (deviceInfo.filePlayEnded == 1) {
        deviceInfo.filePlayEnded = 0;
        return DeliverEvent(ureq, filePlayChnl, AC_HOST_EVENT_FILE_PLAY_END, 0);
    }
    if (!TakePacket(0, &rx, &empty))
        return 0;
    /* The cases below read byte 11, hence 12 bytes at least; the IBS case reads up to byte 13 and
       checks for 14 itself. In byte 5 the low two bits are the category and the upper six the
       status. */
    if (rx.Protocol != PROTOCOL__PROPRIETARY || rx.PacketSize < 12 ||
        (pkt[5] & 3) != PACKET_CATEGORY__COMMAND_OR_STATUS_PACKET)
        return 0;
    switch (pkt[5] >> 2) {
    case AC49X_STATUS_SYSTEM_ERROR:
        HandleSystemError(pkt);
        return 0;
    case AC49X_STATUS_GENERAL_EVENT:
        printk(KERN_INFO "AcDrvInfo: chnlId[%d]-Event-%s received\n", pkt[1], GetVoPPGenEventName(pkt[11]));
        return 0;
    case AC49X_STATUS_PACKETIZER_EVENT:
        switch (pkt[11]) {
        case 0: case 6: case 8: case 17: case 19:
            break;
        default:
            printk(KERN_INFO "AcDrvInfo: chnlId[%d] Packetizer-%s \n", pkt[1], GetVoPPPacketizerEventName(pkt[11]));
        }
        return 0;
    case AC49X_STATUS_SYNC:
        /* Each sync restarts this count, which starves the sync watchdog as long as the DSP keeps
           reporting and this poll keeps being called. */
        deviceInfo.syncCount = 0;
        return 0;
    case AC49X_STATUS_IBS_EVENT:
        return rx.PacketSize >= 14 ? HandleIbsEvent(ureq, pkt) : 0;
    default:
        return 0;
    }
}
