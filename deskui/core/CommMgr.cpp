/*
 * Runs the GUI's end of a System V message queue: it recreates the queue, sends an outgoing
 * message as a frame of one, and turns received frames into Qt signals. Reading goes from
 * msgHandler through processFrame to walkFrame, walkIes and dispatchIe, first as a dry run and
 * then with signals. registerService has to succeed first, because sending and receiving both use
 * the queue id it stores. A frame starts with a message count; a message carries a type, a 24-bit
 * length and an IE count, and an IE its own header and data.
 */
#include "CommMgr.h"

#include "common/UiMsg.h"
#include "phonesys/Path.h"

#include <QDebug>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/msg.h>

namespace {

const char kServiceName[] = "deskui";
// The queue is the GUI's and the daemon's only: owner read and write.
const int kQueueMode = 0600;

struct QueueMsg {
    long mtype;
    char mtext[UI_MSG_MAX_TEXT];
};

}  // namespace

const char *UiMsgTypeName(unsigned type)
{
    static const char *const names[] = {"Config", "Notification", "SysInfo", "DSSKey", "Digit",
                                        "DigitAck", "Call", "Feature", "Signal"};
    return type < sizeof(names) / sizeof(names[0]) ? names[type] : "Invalid";
}

CommMgr::CommMgr(QObject *parent) : QObject(parent)
{
}

void CommMgr::setVoipApplReady(bool ready)
{
    const bool was = voipApplReady;
    voipApplReady = ready;
    if (ready && !was)
        emit sigVoipApplReady();
    else if (!ready && was)
        emit sigVoipApplGone();
}

bool CommMgr::registerService()
{
    // ftok builds the key from an existing path, so the directory has to be there first.
    SysMakeDirs(UI_MSG_QUEUE_DIR);
    const key_t key = ftok(SysPath(UI_MSG_QUEUE_DIR).c_str(), UI_MSG_QUEUE_PROJ_ID);
    if (key == -1) {
        perror("ftok");
        exit(-1);
    }
    // A new queue means the next frame counts as the first again and repeats sigVoipApplAttached.
    daemonSeen = false;
    // Without IPC_CREAT this only looks up a queue left from an earlier run. Removing it also
    // throws away its unread messages, so the new queue starts empty.
    msgQueueId = msgget(key, kQueueMode);
    if (msgQueueId != -1 && msgctl(msgQueueId, IPC_RMID, nullptr) != 0) {
        qDebug() << "IPC_ERROR: Failed to delete existing msg queue,error" << strerror(errno);
        return false;
    }
    msgQueueId = msgget(key, kQueueMode | IPC_CREAT | IPC_EXCL);
    if (msgQueueId == -1) {
        qDebug() << "IPC_ERROR: Failed to Create msg queue,error" << strerror(errno);
        return false;
    }
    // Set directly, not through setVoipApplReady, so the signal goes out even when the flag was
    // already true.
    voipApplReady = true;
    emit sigVoipApplReady();
    qDebug() << "CommMgr:" << "registering service successfully" << kServiceName;
    return true;
}

bool CommMgr::submitData(const QByteArray &msg)
{
    // One byte of the frame is taken by the message count, so the message may fill UI_MSG_MAX_TEXT
    // - 1 bytes at most.
    if (msg.isEmpty() || msg.size() > UI_MSG_MAX_TEXT - 1) {
        qDebug() << "Failed to Send Msg, err" << "message size" << msg.size();
        return false;
    }
    QueueMsg out;
    out.mtype = MSTR_SEND_MSG;
    out.mtext[0] = 1;
    memcpy(out.mtext + 1, msg.constData(), static_cast<size_t>(msg.size()));
    if (msgsnd(msgQueueId, &out, static_cast<size_t>(msg.size()) + 1, IPC_NOWAIT) != 0) {
        qDebug() << "Failed to Send Msg, err" << strerror(errno);
        return false;
    }
    return true;
}

bool CommMgr::msgHandler()
{
    // Left unfilled: an empty queue (every idle pass) writes nothing into
    // it, and what a read brings is zero-padded below.
    QueueMsg in;
    ssize_t n = msgrcv(msgQueueId, &in, sizeof(in.mtext), IPC_MSG_FROM_VOIP_TO_UI, IPC_NOWAIT);
    if (n < 0 && errno == E2BIG) {
        // Too long for any frame: take it off the queue so it cannot block
        // every later frame, and drop it.
        n = msgrcv(msgQueueId, &in, sizeof(in.mtext), IPC_MSG_FROM_VOIP_TO_UI, IPC_NOWAIT | MSG_NOERROR);
        // True although nothing was dispatched: a frame did leave the queue, and more may wait
        // behind it.
        if (n >= 0) {
            qWarning() << "CommMgr: frame longer than" << int(UI_MSG_MAX_TEXT) << "bytes dropped";
            return true;
        }
    }
    if (n < 0) {
        if (errno != ENOMSG)
            qDebug() << "Failed to Receive Msg, err" << strerror(errno);
        return false;
    }
    // Signals hand out pointers into this local buffer. The zeros keep the bytes past the frame
    // defined, and receivers must copy what they want to keep before their slot returns.
    memset(in.mtext + n, 0, sizeof(in.mtext) - static_cast<size_t>(n));
    if (!daemonSeen) {
        daemonSeen = true;
        emit sigVoipApplAttached();
    }
    processFrame(reinterpret_cast<const std::uint8_t *>(in.mtext), static_cast<std::size_t>(n));
    return true;
}

bool CommMgr::processFrame(const std::uint8_t *text, std::size_t n)
{
    // Only WalkOutOfBounds drops the frame; WalkFailed concerns a single message, and the others
    // can still be delivered.
    if (n == 0 || walkFrame(text, n, false) == WalkOutOfBounds) {
        qWarning() << "CommMgr: malformed frame of" << n << "bytes dropped";
        return false;
    }
    if (text[0] == 0) {
        printf("null msg received\n");
        fflush(stdout);
        return true;
    }
    walkFrame(text, n, true);
    return true;
}

// Both passes take the same path through the frame: the first only checks
// that every read stays inside the n received bytes, the second emits.
CommMgr::WalkResult CommMgr::walkFrame(const std::uint8_t *text, std::size_t n, bool dispatch)
{
    const std::uint8_t count = text[0];
    std::size_t start = 1;
    for (std::uint8_t i = 0; i < count; ++i) {
        // Covers just the fields before the IE count; a message shorter than UI_MSG_MIN_LEN is
        // skipped without that byte being read.
        if (start + UI_MSG_OFF_IE_COUNT > n)
            return WalkOutOfBounds;
        const std::uint8_t type = text[start + UI_MSG_OFF_TYPE];
        const std::uint32_t len = UiMsgGetLen24(text + start + UI_MSG_OFF_LEN);
        if (len < UI_MSG_MIN_LEN) {
            if (dispatch)
                qWarning() << "CommMgr: decode" << int(i) << "msg" << int(type) << UiMsgTypeName(type)
                           << "invalid msg len" << len;
            // A length of 0 leaves start where it is; the loop still ends after count rounds, at
            // most 255.
            start += len;
            continue;
        }
        if (start + UI_MSG_HDR_LEN > n)
            return WalkOutOfBounds;
        const std::uint8_t ieCount = text[start + UI_MSG_OFF_IE_COUNT];
        if (ieCount == 0) {
            if (dispatch)
                qWarning() << "CommMgr: decode" << int(i) << "msg" << int(type) << UiMsgTypeName(type)
                           << "no ie present";
            start += len;
            continue;
        }
        const WalkResult r = walkIes(text, n, start + UI_MSG_OFF_FIRST_IE, type, ieCount, dispatch);
        if (r == WalkOutOfBounds)
            return r;
        if (r == WalkFailed && dispatch)
            qDebug() << "CommMgr: parsing" << "msg" << int(type) << UiMsgTypeName(type) << "failed";
        // The step after a message with IEs is len + 1: at start 1, a len of 20 puts the next
        // message at 22.
        start += std::size_t(len) + 1;
    }
    return WalkOk;
}

CommMgr::WalkResult CommMgr::walkIes(const std::uint8_t *text, std::size_t n, std::size_t first,
                                     std::uint8_t type, std::uint8_t ieCount, bool dispatch)
{
    bool callView = false;
    std::size_t o = 0;
    for (std::uint8_t k = 0; k < ieCount; ++k) {
        const std::size_t at = first + o;
        if (at + UI_IE_HDR_LEN > n)
            return WalkOutOfBounds;
        const std::uint8_t ie = text[at + UI_IE_OFF_IE];
        const std::uint8_t subIe = text[at + UI_IE_OFF_SUB];
        const quint16 dataLen = UiMsgGetU16(text + at + UI_IE_OFF_LEN);
        // A slot may read dataLen bytes: the IE is refused when its data would pass the end of the
        // frame.
        if (at + UI_IE_HDR_LEN + dataLen > n)
            return WalkOutOfBounds;
        if (!dispatchIe(type, ie, subIe, text + at + UI_IE_OFF_DATA, dataLen, dispatch)) {
            if (dispatch)
                qWarning() << "CommMgr: parsing failed for ie" << int(ie);
            // Gives up the rest of this message's IEs; walkFrame goes on with the next message by
            // its length.
            return WalkFailed;
        }
        // IE 0 of a call message is remembered and sigUpdateCallView is sent once after the loop,
        // when the IE data of the message has gone out.
        if (type == MSG_TYPE_CALL && ie == 0)
            callView = true;
        o += std::size_t(dataLen) + UI_IE_HDR_LEN + 1;
    }
    if (callView && dispatch)
        emit sigUpdateCallView();
    return WalkOk;
}

bool CommMgr::dispatchIe(std::uint8_t type, std::uint8_t ie, std::uint8_t subIe, const std::uint8_t *data,
                         quint16 dataLen, bool dispatch)
{
    // This check runs in both passes so that the dry run stops at the same IE as the emitting one.
    if (type > MSG_TYPE_SIGNAL) {
        if (dispatch)
            qDebug() << "CommMgr: Error: Invalid MsgType received from dbus" << int(type);
        return false;
    }
    if (!dispatch)
        return true;
    switch (type) {
    case MSG_TYPE_CONFIG:
        emit sigUpdateConfigData(ie, subIe, data, dataLen);
        break;
    case MSG_TYPE_NOTIFICATION:
        emit sigUpdateNotificationData(ie, subIe, data, dataLen);
        break;
    case MSG_TYPE_SYSINFO:
        emit sigUpdateSysInfoData(ie, subIe, data, dataLen);
        break;
    case MSG_TYPE_DSS_KEY:
        emit sigUpdateDssKeyData(ie, subIe, data, dataLen);
        break;
    case MSG_TYPE_DIGIT:
        emit sigUpdateDigitData(ie, subIe, data, dataLen);
        break;
    case MSG_TYPE_DIGIT_ACK:
        emit sigUpdateDigitAckData(ie, subIe, data, dataLen);
        break;
    case MSG_TYPE_CALL:
        emit sigUpdateCallData(ie, subIe, data, dataLen);
        break;
    case MSG_TYPE_FEATURE:
        qDebug() << "CommMgr: Error: MSG_TYPE_FEATURE Not handle";
        break;
    case MSG_TYPE_SIGNAL:
        emit sigUpdateSignalData(ie, subIe, data, dataLen);
        break;
    }
    return true;
}

void CommMgr::serviceOwnerMonitor(QString, QString, QString)
{
}
