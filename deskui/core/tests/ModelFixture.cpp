/*
 * Supplies the shared state behind the model tests: one application object, a call recorder, a log
 * search and a reader for the message queue.
 */
#include "ModelFixture.h"

#include "common/UiMsg.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstring>

void EnsureTestApp()
{
    static int argc = 1;
    static char name[] = "deskmodel_tests";
    static char *argv[] = {name, nullptr};
    // Qt allows one application object per process, so an existing one is kept.
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv);
}

std::vector<std::string> &TestCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void TestCall(const std::string &line)
{
    TestCalls().push_back(line);
}

bool Logged(const LogCapture &log, const std::string &text)
{
    for (const std::string &line : log.texts())
        if (line == text)
            return true;
    return false;
}

std::vector<std::string> QueueFrames(int queueId)
{
    struct {
        long mtype;
        char mtext[UI_MSG_MAX_TEXT];
    } m;
    std::vector<std::string> out;
    ssize_t n;
    // Reading removes the frames, so a second call returns only newer ones. IPC_NOWAIT makes an
    // empty queue end the loop with -1 instead of blocking.
    while ((n = msgrcv(queueId, &m, sizeof(m.mtext), MSTR_SEND_MSG, IPC_NOWAIT)) >= 0)
        out.push_back(QByteArray(m.mtext, int(n)).toHex().toStdString());
    return out;
}
