/*
 * Runs a Python web server as a child process and exchanges everything but its port number with it
 * through files in a private temporary folder. Start writes the password, rules and an empty
 * record, forks the server and waits for its PORT line; any failure ends in Fail, which keeps the
 * reason, sets the port to 0 and removes the folder. While it runs, tests write served files and
 * rules, and read back requests by parsing the record's JSON lines. Stop must come before the
 * folder is removed, since it reads the server's error files from there.
 */
#include "AcHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "../OracleRun.h"

namespace fs = std::filesystem;

namespace actest {

namespace {

// Reader of the record lines: flat JSON objects whose values are texts,
// numbers, booleans or objects (skipped).
class JsonLine {
public:
    explicit JsonLine(const std::string &text) : s_(text) {}

    // Returns at the closing brace without looking at what follows it. A repeated key keeps its
    // last value, and on failure the pairs read so far stay in the map.
    bool Parse(std::map<std::string, std::string> &out)
    {
        Ws();
        if (!Eat('{'))
            return false;
        Ws();
        if (Eat('}'))
            return true;
        for (;;) {
            std::string key, value;
            Ws();
            if (!String(key))
                return false;
            Ws();
            if (!Eat(':'))
                return false;
            Ws();
            // A skipped object or array leaves the value empty, so its key is still stored, with
            // "".
            if (!Value(value))
                return false;
            out[key] = value;
            Ws();
            if (Eat('}'))
                return true;
            if (!Eat(','))
                return false;
        }
    }

private:
    void Ws()
    {
        while (p_ < s_.size() && isspace((unsigned char)s_[p_]))
            p_++;
    }
    bool Eat(char c)
    {
        if (p_ < s_.size() && s_[p_] == c) {
            p_++;
            return true;
        }
        return false;
    }
    bool String(std::string &out)
    {
        if (!Eat('"'))
            return false;
        while (p_ < s_.size()) {
            char c = s_[p_++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (p_ >= s_.size())
                return false;
            char e = s_[p_++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                if (p_ + 4 > s_.size())
                    return false;
                // The code is written as UTF-8 in one to three bytes. For example 00e9 takes the
                // two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
                unsigned cp = (unsigned)strtoul(s_.substr(p_, 4).c_str(), nullptr, 16);
                p_ += 4;
                if (cp < 0x80) {
                    out += (char)cp;
                } else if (cp < 0x800) {
                    out += (char)(0xC0 | (cp >> 6));
                    out += (char)(0x80 | (cp & 0x3F));
                } else {
                    out += (char)(0xE0 | (cp >> 12));
                    out += (char)(0x80 | ((cp >> 6) & 0x3F));
                    out += (char)(0x80 | (cp & 0x3F));
                }
                break;
            }
            default: out += e; break;
            }
        }
        return false;
    }
    bool Value(std::string &out)
    {
        if (p_ >= s_.size())
            return false;
        char c = s_[p_];
        if (c == '"')
            return String(out);
        if (c == '{' || c == '[')
            return Skip();
        size_t start = p_;
        // A bare number or boolean is kept as its text, such as 404 or true. An empty one, as in a
        // comma right after the colon, is refused below.
        while (p_ < s_.size() && s_[p_] != ',' && s_[p_] != '}' && !isspace((unsigned char)s_[p_]))
            p_++;
        out = s_.substr(start, p_ - start);
        return !out.empty();
    }
    // Skips a nested object or array.
    bool Skip()
    {
        int depth = 0;
        while (p_ < s_.size()) {
            char c = s_[p_];
            // Texts are read whole, so a brace or an escaped quote inside one does not disturb the
            // depth.
            if (c == '"') {
                std::string ignored;
                if (!String(ignored))
                    return false;
                continue;
            }
            p_++;
            // The first character is the opening one and takes the depth to 1; the value ends
            // where it returns to 0.
            if (c == '{' || c == '[')
                depth++;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
        return false;
    }

    // A reference, not a copy: the line must outlive the reader.
    const std::string &s_;
    size_t p_ = 0;
};

std::string Base64Decode(const std::string &in)
{
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned acc = 0;
    int bits = 0;
    for (char c : in) {
        size_t v = chars.find(c);
        if (v == std::string::npos)
            continue; // padding
        // Each character adds 6 bits and a byte leaves once 8 are there. "TW" is 19 and 22: 19 *
        // 64 + 22 = 1238 with 12 bits, and 1238 >> 4 = 77 is 'M', with 4 bits left over. Older
        // bits shift out at the top and the mask drops the rest.
        acc = (acc << 6) | (unsigned)v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += (char)((acc >> bits) & 0xFF);
        }
    }
    return out;
}

std::string PercentDecode(const std::string &in)
{
    std::string out;
    for (size_t i = 0; i < in.size(); i++) {
        // A percent sign without two hex digits after it is kept as it stands.
        if (in[i] == '%' && i + 2 < in.size() && isxdigit((unsigned char)in[i + 1]) &&
            isxdigit((unsigned char)in[i + 2])) {
            out += (char)strtoul(in.substr(i + 1, 2).c_str(), nullptr, 16);
            i += 2;
        } else {
            out += in[i] == '+' ? ' ' : in[i];
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> SplitQuery(const std::string &raw)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::stringstream ss(raw);
    for (std::string item; std::getline(ss, item, '&');) {
        if (item.empty())
            continue;
        // The split comes before the decoding, so an encoded & or = stays inside its key or value.
        // An item without = becomes a key with an empty value.
        size_t eq = item.find('=');
        pairs.emplace_back(PercentDecode(item.substr(0, eq)),
                           eq == std::string::npos ? "" : PercentDecode(item.substr(eq + 1)));
    }
    return pairs;
}

void WriteText(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string AcHttpRequest::Query(const std::string &key) const
{
    // With a repeated key the first one sent wins.
    for (const auto &kv : query)
        if (kv.first == key)
            return kv.second;
    return "";
}

AcHttpServer::AcHttpServer()
{
    Start(Options());
}

AcHttpServer::AcHttpServer(const Options &opt)
{
    Start(opt);
}

AcHttpServer::~AcHttpServer()
{
    Stop();
    RemoveDir();
}

void AcHttpServer::RemoveDir()
{
    std::error_code ec;
    // The empty check makes a second call harmless, as when the destructor follows Fail. A root
    // folder given in the options is outside dir_ and stays.
    if (!dir_.empty())
        fs::remove_all(dir_, ec);
    dir_.clear();
}

void AcHttpServer::Fail(const std::string &why)
{
    output_ = why;
    port_ = 0;
    RemoveDir();
}

void AcHttpServer::Start(const Options &opt)
{
    // mkdtemp writes the final name over the X's, hence the writable string. The parent folder
    // follows TMPDIR.
    std::string tmpl = (fs::temp_directory_path() / "provhttp.XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        output_ = "no temporary folder " + tmpl + ": " + strerror(errno);
        return;
    }
    dir_ = tmpl;
    root_ = opt.root.empty() ? dir_ + "/www" : opt.root;
    std::error_code ec;
    fs::create_directories(root_, ec);
    // These files must be there before the fork, as their paths go on the server's command line.
    WriteText(dir_ + "/password", opt.password + "\n");
    WriteText(dir_ + "/rules.json", "{}\n");
    WriteText(dir_ + "/record.jsonl", "");

    const char *src = getenv("PHONE_SOURCE_DIR");
    std::vector<std::string> args = {
        "/usr/bin/python3",
        !opt.script.empty() ? opt.script : std::string(src ? src : ".") + "/tests/peers/prov_http_server.py",
        "--root", root_,
        "--record", dir_ + "/record.jsonl",
        "--rules", dir_ + "/rules.json",
        "--auth", opt.auth,
        "--user", opt.user,
        "--password-file", dir_ + "/password",
        "--errors", dir_ + "/errors",
    };
    if (!opt.postReply.empty()) {
        WriteText(dir_ + "/post_reply", opt.postReply);
        args.push_back("--post-reply");
        args.push_back(dir_ + "/post_reply");
    }
    if (!opt.tlsName.empty()) {
        bool ip = opt.tlsName.find_first_not_of("0123456789.") == std::string::npos;
        oracle::Result r = oracle::Run({ "/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                         "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                                         "/CN=" + opt.tlsName, "-addext",
                                         std::string("subjectAltName=") + (ip ? "IP:" : "DNS:") + opt.tlsName,
                                         "-keyout", dir_ + "/key.pem", "-out", dir_ + "/cert.pem" });
        if (r.status != 0) {
            Fail("openssl made no certificate:\n" + r.out);
            return;
        }
        // Words starting with a dash are options; the others are file names in the private folder.
        for (const char *a : { "--tls-cert", "cert.pem", "--tls-key", "key.pem" })
            args.push_back(a[0] == '-' ? a : dir_ + "/" + a);
    }
    // The pointers lead into the strings of args, so args must not change from here until execv.
    // Building the array before the fork also spares the child any allocation.
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // stdout is read for the PORT line; stderr goes to a file, shown when
    // the server does not start and when it stops.
    int out[2];
    // Close-on-exec drops both pipe ends in the server; the copy made by dup2 on its stdout does
    // not inherit the flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) {
        Fail(std::string("pipe: ") + strerror(errno));
        return;
    }
    const std::string errFile = dir_ + "/server.err";
    pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The server ends with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect would send no signal any more; a changed
        // parent id shows that case.
        if (getppid() != parent)
            _exit(1);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (err >= 0)
            dup2(err, 2);
        dup2(out[1], 1);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the parent's exit handlers and buffered
        // output, which the child has copies of.
        _exit(127);
    }
    // Saved at once, since close may overwrite errno.
    int forkErr = errno;
    // With this end still open here, the read below would never see the end of the server's
    // output.
    close(out[1]);
    if (pid_ < 0) {
        close(out[0]);
        Fail(std::string("fork: ") + strerror(forkErr));
        return;
    }
    // Its first line, "PORT <n>", comes once it listens: waited for until
    // the bound, or until the server ends without it (its pidfd wakes the
    // poll; without one its end is looked for every 100 ms).
    const auto now = opt.clock ? opt.clock : [] { return std::chrono::steady_clock::now(); };
    const auto deadline = now() + opt.startBound;
    const int pidfd = (int)syscall(SYS_pidfd_open, pid_, 0);
    struct pollfd fds[2] = { { out[0], POLLIN, 0 }, { pidfd, POLLIN, 0 } };
    std::string line;
    int status = 0;
    bool ended = false;
    while (line.find('\n') == std::string::npos && !ended) {
        // Rounded up, so that a last fraction of a millisecond is still waited for instead of
        // counting as 0.
        long long left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - now()).count();
        if (left <= 0)
            break;
        // The wait must fit poll's int. With a pidfd the whole remaining time can be slept
        // through, as the server's end wakes the poll.
        int wait = (int)std::min(left, pidfd >= 0 ? (long long)INT_MAX : 100LL);
        if (poll(fds, 2, wait) > 0 && fds[0].revents) {
            char buf[256];
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n > 0)
                line.append(buf, (size_t)n);
            else if (n == 0 || errno != EINTR)
                fds[0].fd = -1; // its stdout closed: it is ending
        }
        // This also reaps the server, so the code below neither kills nor waits for it again when
        // ended is set.
        ended = waitpid(pid_, &status, WNOHANG) == pid_;
    }
    if (pidfd >= 0)
        close(pidfd);
    // Text that is no number gives 0, which counts as not started.
    if (line.compare(0, 5, "PORT ") == 0)
        port_ = atoi(line.c_str() + 5);
    if (port_ > 0) {
        close(out[0]);
        return;
    }
    std::ostringstream why;
    why << "the provisioning web server did not start";
    if (!ended) {
        if (line.find('\n') == std::string::npos)
            why << ": no PORT line within " << opt.startBound.count() << " s, stopped";
        else
            why << ": its first line is no PORT line, stopped";
        // Killed: a hung server may not heed SIGTERM.
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    } else if (WIFEXITED(status)) {
        why << " (exit status " << WEXITSTATUS(status) << ")";
    } else if (WIFSIGNALED(status)) {
        why << " (signal " << WTERMSIG(status) << ")";
    }
    // The process is reaped by now; a kept id would make Stop signal and wait for it again.
    pid_ = -1;
    // What it printed after the last read.
    char buf[256];
    ssize_t n;
    // A zero timeout makes this take only what is already in the pipe, so it cannot block. It is
    // skipped when the end of the output was seen before.
    while (fds[0].fd >= 0 && poll(fds, 1, 0) > 0 && (n = read(out[0], buf, sizeof buf)) > 0)
        line.append(buf, (size_t)n);
    close(out[0]);
    if (!line.empty() && line.back() != '\n')
        line += '\n';
    // The error file must be read before Fail, which removes the folder it lies in.
    why << "; its stdout:\n" << line << "its stderr:\n" << ReadText(errFile);
    Fail(why.str());
}

void AcHttpServer::Stop()
{
    // False when the server never started or was stopped before, so the destructor may call this
    // after a test did.
    if (pid_ > 0) {
        // It ends once the requests it handles have ended.
        kill(pid_, SIGTERM);
        int st;
        // Both files below are read only after this wait, when the server can write nothing more
        // to them.
        waitpid(pid_, &st, 0);
        std::string text = ReadText(dir_ + "/server.err");
        if (!text.empty())
            fprintf(stderr, "provisioning web server:\n%s", text.c_str());
        const std::string failed = ReadText(dir_ + "/errors");
        // A nonfatal failure: the test is marked as failed, but the cleanup goes on.
        if (!failed.empty())
            ADD_FAILURE() << "the provisioning web server's handlers failed:\n" << failed;
    }
    pid_ = -1;
}

std::string AcHttpServer::CaFile() const
{
    // Start makes the certificate only when a TLS name is given, so the file itself tells https
    // from http.
    return fs::exists(dir_ + "/cert.pem") ? dir_ + "/cert.pem" : "";
}

std::string AcHttpServer::Address() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

void AcHttpServer::WriteFile(const std::string &name, const std::string &bytes) const
{
    // Folders within the name are not created; they must exist already.
    WriteText(root_ + "/" + name, bytes);
}

void AcHttpServer::WriteRules(const std::string &json) const
{
    // Written beside and renamed, so the server never reads half a file.
    WriteText(dir_ + "/rules.json.new", json);
    std::error_code ec;
    fs::rename(dir_ + "/rules.json.new", dir_ + "/rules.json", ec);
}

std::vector<AcHttpRequest> AcHttpServer::AllRequests() const
{
    std::vector<AcHttpRequest> list;
    std::string text = ReadText(dir_ + "/record.jsonl");
    size_t start = 0, end;
    // Whole lines only: the server may be writing the last one.
    while ((end = text.find('\n', start)) != std::string::npos) {
        std::string line = text.substr(start, end - start);
        start = end + 1;
        std::map<std::string, std::string> f;
        // A line that does not parse is passed over. In one that does, a missing key reads as "",
        // which gives status 0 and authorized false.
        if (!JsonLine(line).Parse(f))
            continue;
        AcHttpRequest r;
        r.method = f["method"];
        r.page = f["page"];
        r.rawQuery = f["rawQuery"];
        r.query = SplitQuery(r.rawQuery);
        r.fileName = f["fileName"];
        r.user = f["user"];
        r.scheme = f["scheme"];
        r.authorized = f["authorized"] == "true";
        r.action = f["action"];
        r.status = atoi(f["status"].c_str());
        // The record carries the body in base64, which keeps bytes that JSON text could not hold
        // as they are.
        r.body = Base64Decode(f["body"]);
        list.push_back(r);
    }
    return list;
}

std::vector<AcHttpRequest> AcHttpServer::Requests() const
{
    std::vector<AcHttpRequest> list;
    // Leaves out requests not marked as authorized, so a login that begins with a challenge does
    // not add an extra entry.
    for (auto &r : AllRequests())
        if (r.authorized)
            list.push_back(r);
    return list;
}

void AcHttpServer::ClearRequests() const
{
    WriteText(dir_ + "/record.jsonl", "");
}

int UnusedPort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port stays 0 from the initialisation, which lets the kernel choose a free one;
    // getsockname then tells which.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    // The socket is bound but never listens, so nothing here accepts a connection. The result is 0
    // when either call fails.
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

}  // namespace actest
