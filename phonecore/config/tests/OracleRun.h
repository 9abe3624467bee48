// Runs an outside reference program (openssl, python3) from an argument
// vector, feeding stdin and collecting stdout. Tests only.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace oracle {

// Starts a program with fork and execv, passes the input as its stdin, gathers its stdout through
// a pipe and then waits for it to end. The first argument must be a path, as execv does not search
// PATH. The status is -1 if the input file or the pipe cannot be set up or a signal ended the
// program, and 127 if it could not be started.
struct Result {
    int status = -1;
    std::string out;
};

inline Result Run(const std::vector<std::string> &args, const std::string &input = "")
{
    Result r;
    char inPath[] = "/tmp/oracle-in.XXXXXX";
    int inFd = mkstemp(inPath);
    if (inFd < 0)
        return r;
    unlink(inPath);
    if (write(inFd, input.data(), input.size()) != (ssize_t)input.size() || lseek(inFd, 0, SEEK_SET) != 0) {
        close(inFd);
        return r;
    }
    int out[2];
    if (pipe(out) != 0) {
        close(inFd);
        return r;
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(inFd, 0);
        dup2(out[1], 1);
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        close(out[0]);
        std::vector<char *> argv;
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(inFd);
    // The parent must close its own writing end, or the read loop below would never see the end of
    // the output.
    close(out[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof(buf))) > 0)
        r.out.append(buf, (size_t)n);
    close(out[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace oracle
