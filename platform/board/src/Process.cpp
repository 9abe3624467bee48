/*
 * Runs the simboard program as a child process and talks to it over its control socket, one text
 * line per request. start() forks the child, waits on a pipe for its ready byte and then connects;
 * command() sends a line and collects the answer; stop() ends the child and reaps it. pid_ and
 * ctl_ tell whether the child and the connection exist, and pending_ keeps bytes received beyond
 * the current answer.
 */
#include "simboard/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "phonesys/Path.h"
#include "simboard/Protocol.h"

namespace simhw {

std::string SimboardProcess::program()
{
    const char *bin = getenv("PHONE_BINARY_DIR");
    if (bin && *bin)
        return std::string(bin) + "/platform/board/simboard";
    return SIMBOARD_PROGRAM;
}

SimboardProcess::~SimboardProcess() { stop(); }

bool SimboardProcess::start(const std::vector<std::string> &args)
{
    if (pid_ > 0)
        return true;
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return false;
    std::string prog = program();
    std::string fdArg = std::to_string(ready[1]);
    std::vector<std::string> argv = { prog, "--ready-fd", fdArg };
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char *> cargv;
    for (auto &a : argv)
        cargv.push_back(a.data());
    // execv() finds the end of the arguments by this null. The pointers lead into argv, which must
    // not change from here on.
    cargv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (pid == 0) {
        // Both pipe ends close on exec; the child clears that flag on the write end, whose number
        // it was given.
        fcntl(ready[1], F_SETFD, 0);
        execv(prog.c_str(), cargv.data());
        _exit(127);
    }
    // With this copy left open, the read below would not see end of file when the child dies
    // before it is ready.
    close(ready[1]);
    pid_ = pid;
    char c = 0;
    ssize_t n;
    do {
        n = read(ready[0], &c, 1);
    } while (n < 0 && errno == EINTR);
    close(ready[0]);
    if (n != 1) {
        int status;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return false;
    }
    struct sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    SysPathResolve(proto::kControlSocket, addr.sun_path, sizeof addr.sun_path);
    ctl_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (ctl_ < 0 || connect(ctl_, (struct sockaddr *)&addr, sizeof addr) != 0) {
        stop();
        return false;
    }
    return true;
}

std::string SimboardProcess::command(const std::string &line)
{
    if (ctl_ < 0)
        return "err not running";
    std::string out = line + "\n";
    if (send(ctl_, out.data(), out.size(), MSG_NOSIGNAL) != (ssize_t)out.size())
        return "err send";
    // A log answer has many lines and ends with a lone "."; other answers are one line.
    bool multi = line.rfind("log", 0) == 0;
    std::string answer;
    for (;;) {
        size_t nl = pending_.find('\n');
        if (nl != std::string::npos) {
            std::string l = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            if (!multi)
                return l;
            if (l == ".")
                return answer;
            if (!answer.empty())
                answer += "\n";
            answer += l;
            continue;
        }
        char buf[4096];
        ssize_t n = recv(ctl_, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return "err closed";
        pending_.append(buf, (size_t)n);
    }
}

// Returns the exit status, 128 plus the signal number for a killed child (SIGTERM, 15, gives 143),
// or -1 when none runs.
int SimboardProcess::stop()
{
    if (pid_ <= 0)
        return -1;
    if (ctl_ >= 0) {
        command("quit");
        close(ctl_);
        ctl_ = -1;
    } else {
        kill(pid_, SIGTERM);
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    pending_.clear();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace simhw
