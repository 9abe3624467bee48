// Engine figures: datagrams parsed per second on the input path, requests
// answered per second, and out-of-dialog transactions per second on
// loopback against sipp in both directions.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/Peer.h"

using stktest::Peer;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The number goes into the branch, the From tag and the Call-ID, so no two messages of a run
// belong to the same transaction. Content-Length 8 is the size of "LED 3 ON" and must change with
// it.
std::string Message(bool request, int i) {
    std::string id = std::to_string(i);
    std::string head = request ? "INFO sip:200@127.0.0.1 SIP/2.0\r\n" : "SIP/2.0 200 OK\r\n";
    return head + "Via: SIP/2.0/UDP 127.0.0.1:9;branch=z9hG4bK" + id + ";rport\r\n" +
           "From: <sip:pbx@127.0.0.1>;tag=" + id + "\r\nTo: <sip:200@127.0.0.1>\r\nCall-ID: " + id +
           "@bench\r\nCSeq: 1 INFO\r\nMax-Forwards: 70\r\nContent-Type: text/plain\r\nContent-Length: 8\r\n\r\nLED 3 ON";
}

void InputPath(int count) {
    StkTransportAddr_t from{};
    from.transport = STK_TRANSPORT_UDP;
    strcpy(from.addr, "127.0.0.1");
    from.port = 9;
    for (bool request : {false, true}) {
        Peer p(500, 4000, false, 100000);
        p.take["INFO"] = request ? 200 : 0;
        stk_engine_clock_stepped(1);
        std::vector<std::string> msgs;
        // The texts are built before the clock starts, so the figure does not include the cost of
        // making them.
        for (int i = 0; i < count; i++) msgs.push_back(Message(request, i));
        auto t0 = Clock::now();
        for (int i = 0; i < count; i++) {
            stk_engine_input(p.stack, msgs[i].data(), msgs[i].size(), &from);
            if (request) {
                stk_stack_poll(p.stack, 0);
                // 64 * 500 + 1 is 32001 ms, just past the time an answered transaction lingers
                // with the 500 given to Peer. Stepping the clock every 50 requests spares the real
                // wait and keeps the finished transactions from piling up.
                if (i % 50 == 49) {  // let finished transactions go
                    stk_engine_clock_advance(64 * 500 + 1);
                    stk_stack_poll(p.stack, 0);
                }
            }
        }
        double s = Seconds(t0);
        // Back to the real clock before the next run; the exchange with sipp, a process of its
        // own, depends on real time.
        stk_engine_clock_stepped(0);
        printf("%-44s %10.0f /s\n", request ? "INFO requests parsed and answered 200" : "responses parsed and matched (no transaction)",
               count / s);
    }
}

// Keeps polling the stack while the child runs, since sipp waits for the engine's answers and
// would not finish without them. Returns the child's exit status, or -1 when a signal ended it.
int Wait(Peer &p, pid_t pid) {
    for (;;) {
        stk_stack_poll(p.stack, 5);
        int st;
        if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
}

void AgainstSipp(int calls) {
    std::string src = getenv("PHONE_SOURCE_DIR") ? getenv("PHONE_SOURCE_DIR") : ".";
    {
        Peer phone(500, 4000, false, 100000);  // answered transactions linger 64*T1
        phone.take["INFO"] = 200;
        auto t0 = Clock::now();
        pid_t pid = stktest::Spawn({"/usr/bin/sipp", "-sf", src + "/tests/peers/sipp/uac_options_info.xml", "-i", "127.0.0.1",
                          "-m", std::to_string(calls), "-r", "2000", "-l", "200", "-t", "u1", "-s", "200", "-nostdin",
                          "-timeout", "60s", "127.0.0.1:" + std::to_string(phone.udpPort)},
                         phone.root.root(), "sipp");
        int rv = Wait(phone, pid);
        // Each sipp call holds an OPTIONS and an INFO, hence two transactions a call. The time was
        // taken before the spawn, so the start of sipp is part of the figure.
        printf("%-44s %10.0f /s%s\n", "sipp -> engine OPTIONS+INFO transactions", 2.0 * calls / Seconds(t0),
               rv == 0 ? "" : "  (sipp reported failures)");
    }
    {
        Peer phone(500, 4000, false, 100000);
        uint16_t port = stktest::FreePort();
        pid_t pid = stktest::Spawn({"/usr/bin/sipp", "-sf", src + "/tests/peers/sipp/uas_answer.xml", "-i", "127.0.0.1", "-p",
                          std::to_string(port), "-m", std::to_string(calls), "-t", "u1", "-nostdin", "-timeout", "60s"},
                         phone.root.root(), "sipp");
        usleep(300000);  // sipp binds its port
        std::string uri = "sip:200@127.0.0.1:" + std::to_string(port);
        auto t0 = Clock::now();
        int sent = 0, done = 0;
        while (done < calls) {
            // At most 50 requests are under way: with 50 sent and 10 done, 10 more go out. This
            // keeps the line busy without sending everything at once.
            while (sent < calls && sent - done < 50) {
                phone.Send("OPTIONS", uri);
                sent++;
            }
            stk_stack_poll(phone.stack, 1);
            // The events pile up in the peer, so the count starts from 0 on each pass; adding to
            // the old count would take the same answers twice.
            done = 0;
            for (auto &e : phone.events) done += e.state == STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD;
            // Without this limit, one request that never gets its final answer would keep the loop
            // running. The rate is then made from those that finished.
            if (Seconds(t0) > 60) break;
        }
        printf("%-44s %10.0f /s\n", "engine -> sipp OPTIONS transactions", done / Seconds(t0));
        // sipp may still be waiting for calls when the loop ended early. The waitpid after it
        // collects the child in either case.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

}  // namespace

int main(int argc, char **argv) {
    int count = argc > 1 ? atoi(argv[1]) : 20000;
    int calls = argc > 2 ? atoi(argv[2]) : 2000;
    InputPath(count);
    AgainstSipp(calls);
    return 0;
}
