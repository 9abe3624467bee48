// Starts the local PBX stand-in (pbx.py: provisioning web server and
// kamailio on free ports of 127.0.0.1) for a test's PHONE_ROOT, writes the
// lease setting that names its web server, and stops it by its pid.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kamailio/Kamailio.h"

namespace peers {

// A loopback address of this process alone (distinct for every pid below
// 16 million, never x.x.x.0, .255 or 127.0.0.1): the phone's SIP port 5060 on
// it is free whatever else runs beside it.
inline std::string OwnLoopbackAddress()
{
    unsigned pid = (unsigned)getpid();
    unsigned last = 1 + pid % 254, rest = pid / 254;
    return "127." + std::to_string((rest >> 8) & 0xff) + "." + std::to_string(rest & 0xff) + "." +
           std::to_string(last);
}

class Pbx {
public:
    struct Options {
        std::string ip = "127.0.0.1";  // the leased address
        std::string mac = "02:00:00:00:00:01";
        unsigned maxExpires = 3600;
        bool tls = false;  // the phone registers over TLS (pbx.py --tls)
        // The alarms' clock: the minute written in this file (SetClock),
        // else the host's; how long an alarm call rings and lasts answered.
        std::string clock;
        int alarmRing = 60, alarmTalk = 10;
    };

    Pbx(const std::string &root, const Options &o) : dir_(root + "/pbx")
    {
        const char *src = getenv("PHONE_SOURCE_DIR");
        std::string script = std::string(src ? src : ".") + "/tests/peers/pbx/pbx.py";
        std::vector<std::string> args = { "/usr/bin/python3", script, "--root", root, "--lease", o.ip, "--mac", o.mac,
                                          "--max-expires", std::to_string(o.maxExpires), "--watch-pid",
                                          std::to_string(getpid()) };
        if (o.tls)
            args.push_back("--tls");
        if (!o.clock.empty())
            args.insert(args.end(), { "--clock", o.clock });
        args.insert(args.end(), { "--alarm-ring", std::to_string(o.alarmRing), "--alarm-talk",
                                  std::to_string(o.alarmTalk) });
        clock_ = o.clock;
        pid_ = Spawn(args, root, "pbx");
        // A generous bound: with TLS it makes keys first, slow on a loaded host.
        for (int i = 0; i < 3000 && pid_ > 0; i++) {
            std::string info = Read(dir_ + "/pbx.json");
            if (!info.empty() && info.find('}') != std::string::npos) {
                httpPort_ = Number(info, "http_port");
                sipPort_ = Number(info, "sip_port");
                tlsPort_ = Number(info, "tls_port");
                ctl_ = "unix:" + dir_ + "/kamailio.ctl";
                break;
            }
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            usleep(20000);
        }
        if (!ok()) {
            // Say why: the script's own output and kamailio's log.
            fprintf(stderr, "pbx did not start\n--- pbx.out\n%s\n--- kamailio.log\n%s\n", Read(root + "/pbx.out").c_str(),
                    KamailioLog().c_str());
        }
    }
    // pbx.py stops kamailio and the web server (each in its own session)
    // before it ends: time for both on a loaded machine.
    ~Pbx() { Stop(pid_, 10); }
    Pbx(const Pbx &) = delete;
    Pbx &operator=(const Pbx &) = delete;

    bool ok() const { return httpPort_ > 0 && sipPort_ > 0; }
    int httpPort() const { return httpPort_; }
    int sipPort() const { return sipPort_; }
    int tlsPort() const { return tlsPort_; }
    // A kamcmd command's output ("ul.dump"), its words as arguments.
    std::string Rpc(const std::vector<std::string> &words) const
    {
        std::vector<std::string> args = { "/usr/sbin/kamcmd", "-s", ctl_ };
        args.insert(args.end(), words.begin(), words.end());
        return RunCapture(args);
    }
    // The next 200 OK to a REGISTER carries this text.
    void SetRegisterReplyBody(const std::string &text) const { Rpc({ "pv.shvSet", "reg_body", "str", text }); }
    // File names the phone asked for with valid credentials, in order.
    std::vector<std::string> AuthorizedRequests() const
    {
        std::vector<std::string> names;
        std::istringstream in(Read(dir_ + "/requests.jsonl"));
        static const std::regex file("\"fileName\": \"([^\"]*)\"");
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (line.find("\"authorized\": true") != std::string::npos && std::regex_search(line, m, file))
                names.push_back(m[1]);
        return names;
    }
    // Rules of the web server (prov_http_server.py): {"NAME": {"status": 500}}.
    void SetRules(const std::string &json) const
    {
        std::ofstream(dir_ + "/rules.json.tmp") << json;
        rename((dir_ + "/rules.json.tmp").c_str(), (dir_ + "/rules.json").c_str());
    }
    // The web server's answer to every XmlPostReq.html POST.
    void SetPostReply(const std::string &xml) const
    {
        std::ofstream(dir_ + "/post_reply.xml.tmp") << xml;
        rename((dir_ + "/post_reply.xml.tmp").c_str(), (dir_ + "/post_reply.xml").c_str());
    }
    // The requests the web server recorded, one JSON line each.
    std::string Requests() const { return Read(dir_ + "/requests.jsonl"); }
    std::string KamailioLog() const { return Read(dir_ + "/kamailio.log"); }
    // The authorized XmlPostReq.html POSTs that carry the element (e.g.
    // "ALARM"), in order: each body and the body it was answered.
    std::vector<std::pair<std::string, std::string>> Posts(const std::string &element) const
    {
        std::vector<std::pair<std::string, std::string>> posts;
        std::istringstream in(Requests());
        std::smatch m, a;
        const std::regex body("\"body\": \"([A-Za-z0-9+/=]*)\""), answer("\"answer\": \"([A-Za-z0-9+/=]*)\"");
        for (std::string line; std::getline(in, line);)
            if (line.find("\"page\": \"XmlPostReq.html\"") != std::string::npos &&
                line.find("\"authorized\": true") != std::string::npos && std::regex_search(line, m, body))
                if (std::string text = Base64(m[1]); text.find("<" + element + ">") != std::string::npos)
                    posts.emplace_back(text, std::regex_search(line, a, answer) ? Base64(a[1]) : std::string());
        return posts;
    }
    std::vector<std::string> Posted(const std::string &element) const
    {
        std::vector<std::string> bodies;
        for (const auto &post : Posts(element))
            bodies.push_back(post.first);
        return bodies;
    }

    // The alarms' clock set to a minute ("YYYY-MM-DD HH:MM"), the file put
    // in place whole; true once the stand-in has looked at that minute.
    // calls: how many alarm and reminder calls it brought.
    bool SetClock(const std::string &minute, int *calls = nullptr, int seconds = 10) const
    {
        std::ofstream(clock_ + ".tmp") << minute << "\n";
        rename((clock_ + ".tmp").c_str(), clock_.c_str());
        for (int i = 0; i < seconds * 50; i++) {
            const std::string seen = Read(dir_ + "/clock.seen");
            if (seen.rfind(minute + " ", 0) == 0) {
                if (calls)
                    *calls = std::stoi(seen.substr(minute.size() + 1));
                return true;
            }
            usleep(20000);
        }
        return false;
    }
    // The alarm and reminder calls placed so far, one JSON line each.
    std::string AlarmCalls() const { return Read(dir_ + "/alarms.jsonl"); }

    static std::string Read(const std::string &path)
    {
        std::ifstream f(path);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

private:
    static std::string Base64(const std::string &text)
    {
        static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        unsigned bits = 0;
        int count = 0;
        for (char c : text) {
            const size_t v = digits.find(c);
            if (v == std::string::npos)
                break;
            bits = bits << 6 | unsigned(v);
            if ((count += 6) >= 8) {
                count -= 8;
                out += char((bits >> count) & 0xff);
            }
        }
        return out;
    }
    static int Number(const std::string &json, const std::string &key)
    {
        std::smatch m;
        std::regex re("\"" + key + "\": ([0-9]+)");
        return std::regex_search(json, m, re) ? std::stoi(m[1]) : 0;
    }

    std::string dir_, ctl_, clock_;
    pid_t pid_ = -1;
    int httpPort_ = 0, sipPort_ = 0, tlsPort_ = 0;
};

}  // namespace peers
