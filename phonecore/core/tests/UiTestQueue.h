// The GUI's end of the message queue for the daemon's tests.
#pragma once

#include <cstdint>
#include <vector>

// A private message queue standing in for the GUI's, attached as ipcMsgId.
class TestUiQueue {
public:
    TestUiQueue();
    ~TestUiQueue();
    // Payloads (count byte first) the daemon sent, oldest first.
    std::vector<std::vector<uint8_t>> TakeSent();
    // Queues a frame as the GUI would.
    void SendFromGui(const std::vector<uint8_t> &text);
    int id() const { return id_; }

private:
    int id_;
};
