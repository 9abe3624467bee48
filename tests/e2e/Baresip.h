// baresip as a user of the local PBX stand-in (the configuration ./run
// writes: a sine file as its microphone, what it hears dumped to WAV),
// driven by its control port; and what a WAV holds.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <glob.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "PhoneFixture.h"

namespace e2e {

inline double Seconds(const std::string &wav)
{
    return atof(peers::RunCapture({ "/usr/bin/soxi", "-D", wav }).c_str());
}

// Samples a WAV file written as it grows holds, from its header (kept
// valid after every write, 16-bit mono); -1 when it cannot be read.
inline long WavSamples(const std::string &path)
{
    uint8_t h[44];
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool read = fd >= 0 && pread(fd, h, sizeof h, 0) == (ssize_t)sizeof h && !memcmp(h + 36, "data", 4);
    if (fd >= 0)
        close(fd);
    return read ? (long)((uint32_t)h[40] | (uint32_t)h[41] << 8 | (uint32_t)h[42] << 16 | (uint32_t)h[43] << 24) / 2
                : -1;
}

// The strongest frequency of a stretch of a WAV (first channel).
inline double Dominant(const std::string &wav, double start, double length)
{
    std::istringstream in(peers::RunCapture({ "/usr/bin/sox", wav, "-n", "remix", "1", "trim", std::to_string(start),
                                              std::to_string(length), "stat", "-freq" }));
    double best = 0, bestMag = 0, f, m;
    std::string line;
    while (std::getline(in, line))
        if (sscanf(line.c_str(), "%lf %lf", &f, &m) == 2 && f > 0 && m > bestMag) {
            best = f;
            bestMag = m;
        }
    return best;
}

// baresip as user 202, dialling dial when it is not empty. Its microphone
// is a 440 Hz sine of toneSeconds: baresip hangs up when the file ends, so
// a call that is to last longer asks for a longer one. With lateAckMs, it
// is a far end that takes the ACKs sent to it late: it is reached through
// a relay of its own (kamailio, tests/peers/kamailio/late_ack.cfg) that
// holds each ACK to it that long.
class Baresip {
public:
    static constexpr int kToneSeconds = 60;
    Baresip(const std::string &dir, const peers::Pbx &pbx, const std::string &password, const std::string &dial,
            int toneSeconds = kToneSeconds, int lateAckMs = 0)
        : dir_(dir)
    {
        peers::RunCapture({ "/bin/mkdir", "-p", dir });
        Sine(dir + "/tone440.wav", 440, toneSeconds);
        std::string outbound;
        if (lateAckMs > 0) {
            sip_ = peers::FreeUdpTcpPort();
            const uint16_t relay = peers::FreeUdpTcpPort();
            const char *src = getenv("PHONE_SOURCE_DIR");
            relay_ = peers::Spawn({ "/usr/sbin/kamailio", "-f",
                                    std::string(src ? src : ".") + "/tests/peers/kamailio/late_ack.cfg", "-DD", "-E",
                                    "-m", "16", "-M", "4", "-P", dir + "/relay.pid", "-Y", dir, "-w", dir, "-A",
                                    "SIP_PORT=" + std::to_string(relay), "-A", "PBX_PORT=" + std::to_string(pbx.sipPort()),
                                    "-A", "UA_PORT=" + std::to_string(sip_), "-A",
                                    "ACK_DELAY_MS=" + std::to_string(lateAckMs) },
                                  dir, "relay");
            EXPECT_TRUE(peers::WaitListening(relay, false, relay_)) << peers::Pbx::Read(dir + "/relay.out");
            outbound = ";outbound=\"sip:127.0.0.1:" + std::to_string(relay) + "\"";
        }
        std::ofstream(dir + "/accounts") << "\"Softphone 202\" <sip:202@127.0.0.1:" << pbx.sipPort()
                                         << ";transport=udp>;auth_pass=" << password << outbound << ";regint=600\n";
        chmod((dir + "/accounts").c_str(), 0600);
        // Its control port was free a moment ago: taken in between, it
        // starts again on another.
        for (int tries = 0; tries < 5; tries++) {
            if (tries > 0)
                ctrl_ = peers::FreeUdpTcpPort();
            start(dial);
            if (!WaitFor([&] { return Has(out(), "baresip is ready") || Has(out(), "ctrl_tcp: failed"); }, 20) ||
                !Has(out(), "ctrl_tcp: failed"))
                break;
            stop();
        }
    }
    ~Baresip()
    {
        stop();
        peers::Stop(relay_);
    }
    void stop()
    {
        peers::Stop(pid_);
        pid_ = -1;
    }
    pid_t pid() const { return pid_; }
    std::string out() const { return peers::Pbx::Read(dir_ + "/baresip.out"); }
    // A menu command ("accept", "hold", "resume", "hangup", "listcalls",
    // "dial" with the URI as params) by its control port, a netstring of
    // JSON; true once baresip answered it
    // as done (its answer's text in *data). baresip tells its events on the
    // same connection: the answer is read past them, so that the command is
    // never dropped by closing the connection on an event.
    bool command(const std::string &cmd, std::string *data = nullptr, const std::string &params = "")
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(ctrl_);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval tv{ 10, 0 };
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        bool ok = connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        const std::string json = "{\"command\":\"" + cmd + "\",\"params\":\"" + params + "\",\"token\":\"e2e\"}";
        const std::string msg = std::to_string(json.size()) + ":" + json + ",";
        ok = ok && write(fd, msg.data(), msg.size()) == ssize_t(msg.size());
        std::string in, answer, events;
        char buf[1024];
        for (ssize_t n; ok && answer.empty() && (n = read(fd, buf, sizeof buf)) > 0;) {
            in.append(buf, size_t(n));
            // Whole netstrings "<length>:<json>,", one at a time.
            for (size_t colon; answer.empty() && (colon = in.find(':')) != std::string::npos;) {
                const size_t length = strtoul(in.c_str(), nullptr, 10);
                if (in.size() < colon + 1 + length + 1)
                    break;
                const std::string message = in.substr(colon + 1, length);
                in.erase(0, colon + 1 + length + 1);
                if (message.find("\"response\":true") != std::string::npos)
                    answer = message;
                else
                    events += "  " + message + "\n";
            }
        }
        close(fd);
        if (data)
            *data = JsonString(answer, "data");
        std::ofstream(dir_ + "/commands.log", std::ios::app)
            << "> " << cmd << (params.empty() ? "" : " " + params) << "\n"
            << events << "< " << (answer.empty() ? "(no answer)" : answer) << "\n";
        return answer.find("\"ok\":true") != std::string::npos;
    }
    // The call ringing at baresip answered, and up at both ends: baresip
    // says so once the phone's ACK reached it. A hangup before that (a
    // busy host) rejects the call instead of ending it.
    bool accept()
    {
        const size_t up = Count(out(), "Call established");
        return command("accept") && WaitFor([&] { return Count(out(), "Call established") > up; });
    }
    // Its call hung up (ringing out, or talking): hangup, sent again while
    // baresip does not say it ended a call. Counted from before the first:
    // on a busy host the line of one sent before may come late, and a
    // hangup sent after it is refused (no call left).
    bool hangUp()
    {
        const size_t ended = Count(out(), "terminate call");
        for (int tries = 0; tries < 5; tries++) {
            command("hangup");
            if (WaitFor([&] { return Count(out(), "terminate call") > ended; }, 10))
                return true;
        }
        return false;
    }
    // What it heard (closed once the call has ended).
    std::string heard() const
    {
        glob_t g;
        std::string path;
        if (glob((dir_ + "/dump-*-dec.wav").c_str(), 0, nullptr, &g) == 0)
            path = g.gl_pathv[0];
        globfree(&g);
        return path;
    }

private:
    void start(const std::string &dial)
    {
        std::ofstream(dir_ + "/config") << "poll_method\t\tpoll\nsip_listen\t\t127.0.0.1:" << sip_ << "\n"
                                        << "net_interface\t\t127.0.0.1\n"
                                        << "audio_source\t\taufile," << dir_ << "/tone440.wav\n"
                                        << "audio_player\t\taubridge,nil\naudio_alert\t\taubridge,nil\n"
                                        << "snd_path\t\t" << dir_ << "\nmodule_path\t\t/usr/lib/baresip/modules\n"
                                        << "module\t\t\tg711.so\nmodule\t\t\taufile.so\nmodule\t\t\taubridge.so\n"
                                        << "module\t\t\tsndfile.so\nmodule_app\t\taccount.so\nmodule_app\t\tmenu.so\n"
                                        << "module_app\t\tctrl_tcp.so\nctrl_tcp_listen\t\t127.0.0.1:" << ctrl_ << "\n";
        std::vector<std::string> args = { "/usr/bin/baresip", "-f", dir_ };
        if (!dial.empty())
            args.insert(args.end(), { "-e", "/dial " + dial });
        pid_ = peers::Spawn(args, dir_, "baresip");
    }

    // The text of a string field of a JSON object (its escapes undone).
    static std::string JsonString(const std::string &json, const std::string &field)
    {
        const std::string key = "\"" + field + "\":\"";
        size_t at = json.find(key);
        std::string text;
        if (at == std::string::npos)
            return text;
        for (at += key.size(); at < json.size() && json[at] != '"'; at++) {
            if (json[at] == '\\' && at + 1 < json.size()) {
                const char e = json[++at];
                text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                text += json[at];
            }
        }
        return text;
    }

    std::string dir_;
    uint16_t ctrl_ = peers::FreeUdpTcpPort();
    // Its SIP port (0: the kernel's pick), and its relay's pid.
    uint16_t sip_ = 0;
    pid_t pid_ = -1, relay_ = -1;
};

}  // namespace e2e
