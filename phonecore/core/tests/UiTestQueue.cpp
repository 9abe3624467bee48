/*
 * Plays the GUI's part on a System V message queue so that tests can watch and feed the daemon.
 * The constructor creates a private queue and publishes its id in ipcMsgId, and the destructor
 * removes it and resets that id to -1. TakeCalls decodes what TakeSent drains, so a payload is
 * seen by one of them only.
 */
#include "UiTestQueue.h"

#include <sys/ipc.h>
#include <sys/msg.h>

#include <cstring>

#include "common/UiMsg.h"
#include "core/PhoneMain.h"

TestUiQueue::TestUiQueue() : id_(msgget(IPC_PRIVATE, IPC_CREAT | 0600))
{
    ipcMsgId = id_;
}

TestUiQueue::~TestUiQueue()
{
    msgctl(id_, IPC_RMID, nullptr);
    ipcMsgId = -1;
}

std::vector<std::vector<uint8_t>> TestUiQueue::TakeSent()
{
    std::vector<std::vector<uint8_t>> out;
    UiQueueMsg_t m;
    ssize_t n;
    // IPC_NOWAIT makes msgrcv fail on an empty queue, which ends the loop. A message without text
    // returns 0 and is kept as an empty payload.
    while ((n = msgrcv(id_, &m, UI_MSG_MAX_TEXT, IPC_MSG_FROM_VOIP_TO_UI, IPC_NOWAIT)) >= 0)
        out.emplace_back(m.text, m.text + n);
    return out;
}

std::vector<UiCall> TestUiQueue::TakeCalls()
{
    std::vector<UiCall> calls;
    for (const std::vector<uint8_t> &payload : TakeSent()) {
        if (payload.empty())
            continue;
        UiCall call;
        size_t p = 1;
        for (uint8_t i = 0; i < payload[0] && p + UI_MSG_MIN_LEN <= payload.size(); i++) {
            const uint8_t *msg = payload.data() + p;
            const uint8_t *ie = msg + UI_MSG_OFF_FIRST_IE;
            uint16_t len = UiMsgGetU16(ie + UI_IE_OFF_LEN);
            UiItem item{ msg[UI_MSG_OFF_TYPE], ie[UI_IE_OFF_IE], ie[UI_IE_OFF_SUB],
                         std::vector<uint8_t>(ie + UI_IE_OFF_DATA, ie + UI_IE_OFF_DATA + len) };
            call.push_back(item);
            p += UI_MSG_MIN_LEN + len + 1;
        }
        calls.push_back(call);
    }
    return calls;
}

void TestUiQueue::SendFromGui(const std::vector<uint8_t> &text)
{
    UiQueueMsg_t m;
    m.mtype = MSTR_SEND_MSG;
    memcpy(m.text, text.data(), text.size());
    msgsnd(id_, &m, text.size(), IPC_NOWAIT);
}

