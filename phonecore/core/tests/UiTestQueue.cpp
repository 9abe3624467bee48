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
    while ((n = msgrcv(id_, &m, UI_MSG_MAX_TEXT, IPC_MSG_FROM_VOIP_TO_UI, IPC_NOWAIT)) >= 0)
        out.emplace_back(m.text, m.text + n);
    return out;
}

void TestUiQueue::SendFromGui(const std::vector<uint8_t> &text)
{
    UiQueueMsg_t m;
    m.mtype = MSTR_SEND_MSG;
    memcpy(m.text, text.data(), text.size());
    msgsnd(id_, &m, text.size(), IPC_NOWAIT);
}

