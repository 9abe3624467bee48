// The daemon's side of the GUI's two-process tests: its real PBX text
// reader, GUI packer and GUI message reader on the queue the GUI test made.
//
//   deskcall_daemon_peer COMMAND...
//     "pbx TEXT"                 a PBX text ("\n" written as backslash n),
//                                packed and sent to the GUI
//     "digit FLAGS DEL COL TEXT" one stored digit message sent to the GUI
//     "recv"                     reads one GUI message and dispatches it;
//                                digit events are printed
#include "core/CoreLinks.h"
#include "core/PbxStore.h"
#include "core/PhoneMain.h"
#include "core/UiBridge.h"
#include "pbx/PbxCmd.h"
#include "phonesys/Path.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/msg.h>
#include <unistd.h>
#include <vector>

// The phone is in service, so the GUI's events reach the call machine's
// queue, where "recv" reads them back.
extern "C" uint32_t GetPhoneState(void)
{
    return PH_STATE_RUNNING;
}

namespace {

bool SendPbxText(std::string text)
{
    for (size_t at; (at = text.find("\\n")) != std::string::npos;)
        text.replace(at, 2, "\n");
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    unsigned char mask = 0;
    if (ProcRcvdCmdMsg(buf.data(), &mask, 0) != 1)
        return false;
    PrepareAndSendServerMsgToUI(&mask);
    unsigned char verdict = 0, led = 0;
    ProcessCallMsg(&verdict, &led);
    return true;
}

void SendDigit(unsigned flags, unsigned del, unsigned column, const char *text)
{
    FreeDigitMsg();
    DigitMsgInfo_t &d = digitMsgInfo[0];
    d.inUse = 1;
    d.updateFlags = uint8_t(flags);
    d.deletePos = uint16_t(del);
    d.column = uint8_t(column);
    std::memcpy(d.digits, text, strnlen(text, sizeof d.digits - 1));
    unsigned char mask = STORE_DIGIT;
    PrepareAndSendServerMsgToUI(&mask);
}

bool ReceiveOne()
{
    UiQueueMsg_t m;
    for (int tries = 0; tries < 500; tries++) {
        const ssize_t n = msgrcv(ipcMsgId, &m, UI_MSG_MAX_TEXT, MSTR_SEND_MSG, IPC_NOWAIT);
        if (n > 1) {
            DispatchUiMsg(m.text + 1, size_t(n) - 1);
            static CallEv_t ev;
            while (GetCallEvQ(&callEvQueue, &ev))
                if (ev.type == CALL_EV_DTMF_KEY)
                    std::printf("digits column %u text %s\n", unsigned(ev.data.raw[CALL_EV_DIGIT_COLUMN_AT]),
                                reinterpret_cast<const char *>(ev.data.raw));
            return true;
        }
        usleep(10000);
    }
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    const key_t key = ftok(SysPath(UI_MSG_QUEUE_DIR).c_str(), UI_MSG_QUEUE_PROJ_ID);
    ipcMsgId = msgget(key, 0);
    if (ipcMsgId < 0) {
        std::fprintf(stderr, "no GUI queue\n");
        return 2;
    }
    for (int i = 1; i < argc; i++) {
        const std::string cmd = argv[i];
        bool ok = true;
        if (cmd.rfind("pbx ", 0) == 0) {
            ok = SendPbxText(cmd.substr(4));
        } else if (cmd.rfind("digit ", 0) == 0) {
            unsigned flags = 0, del = 0, column = 0;
            char text[128] = {};
            ok = std::sscanf(cmd.c_str() + 6, "%x %u %u %127s", &flags, &del, &column, text) >= 3;
            if (ok)
                SendDigit(flags, del, column, text);
        } else if (cmd == "recv") {
            ok = ReceiveOne();
        } else {
            ok = false;
        }
        std::fflush(stdout);
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", cmd.c_str());
            return 1;
        }
    }
    return 0;
}
