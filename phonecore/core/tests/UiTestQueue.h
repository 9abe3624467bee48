// The GUI's end of the message queue for the daemon's tests.
#pragma once

#include <cstdint>
#include <vector>

// One item of a message the daemon sent.
struct UiItem {
    uint8_t msgType;
    uint8_t ie;
    uint8_t subIe;
    std::vector<uint8_t> data;
};
// The items of one queue message (one PrepareAndSendLocalMsgToUI call).
using UiCall = std::vector<UiItem>;

// A private message queue standing in for the GUI's, attached as ipcMsgId.
class TestUiQueue {
public:
    TestUiQueue();
    ~TestUiQueue();
    // Payloads (count byte first) the daemon sent, oldest first.
    std::vector<std::vector<uint8_t>> TakeSent();
    // The same, decoded into items.
    std::vector<UiCall> TakeCalls();
    // Queues a frame as the GUI would.
    void SendFromGui(const std::vector<uint8_t> &text);
    int id() const { return id_; }

private:
    int id_;
};
