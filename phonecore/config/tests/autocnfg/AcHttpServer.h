// Test peer: the provisioning web server (tests/peers/prov_http_server.py)
// on 127.0.0.1, started for the life of the object.
//
//   actest::AcHttpServer srv;                 // files served from srv.Root()
//   srv.WriteFile("FileList.xml", xml);
//   srv.WriteRules(R"({"SipCnfg.aes": {"status": 404}})");
//   ... transfers to srv.Address() ...
//   for (const auto &r : srv.Requests()) r.fileName, r.query, r.body ...
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace actest {

struct AcHttpRequest {
    std::string method;    // "GET", "POST"
    std::string page;      // "XmlGetReq.html"
    std::string rawQuery;  // query text as sent
    std::vector<std::pair<std::string, std::string>> query; // in sent order
    std::string fileName;  // value of the fileName key
    std::string user;      // user of the Authorization header
    std::string scheme;    // "Basic", "Digest", "" without one
    bool authorized = false;
    std::string action;    // "file", "status", "redirect", "stall", "close", "challenge"
    int status = 0;
    std::string body;      // POST body bytes

    // Value of a query key, "" when absent.
    std::string Query(const std::string &key) const;
};

class AcHttpServer {
public:
    struct Options {
        std::string root;          // folder of the served files; "" = a private one
        std::string auth = "none"; // "none", "basic", "digest"
        std::string user = "SE";
        std::string password;      // expected password (passed in a file)
        std::string postReply;     // answer body of every POST without a rule
        std::string tlsName;       // https with a self-signed certificate for
                                   // this address or host name; "" = http
        std::string script;        // run by python3 as the server; "" =
                                   // tests/peers/prov_http_server.py
        // Time for its PORT line, met by a loaded machine; past it the
        // server is stopped and does not start.
        std::chrono::seconds startBound{ 180 };
        // The clock the bound is read on; empty = steady_clock.
        std::function<std::chrono::steady_clock::time_point()> clock;
    };

    AcHttpServer();
    explicit AcHttpServer(const Options &opt);
    ~AcHttpServer();
    AcHttpServer(const AcHttpServer &) = delete;
    AcHttpServer &operator=(const AcHttpServer &) = delete;

    // 0 when the server did not start.
    int Port() const { return port_; }
    // Why it did not start, with what the server printed; "" once started.
    const std::string &StartFailure() const { return output_; }
    // "127.0.0.1:<port>", the server text of a provisioning request.
    std::string Address() const;
    const std::string &Root() const { return root_; }
    // The certificate of an https server (its own CA), "" for http.
    std::string CaFile() const;

    // Writes a served file into Root().
    void WriteFile(const std::string &name, const std::string &bytes) const;
    // Replaces the rules (read again by the server on every request).
    void WriteRules(const std::string &json) const;
    // Requests that passed authentication, oldest first.
    std::vector<AcHttpRequest> Requests() const;
    // Every request, including the ones answered with an auth challenge.
    std::vector<AcHttpRequest> AllRequests() const;
    // Forgets the recorded requests.
    void ClearRequests() const;

    // Stops the server; a request its handlers failed on fails the
    // running test, with the handler's traceback.
    void Stop();

private:
    void Start(const Options &opt);
    // Not started: says why, and removes the private folder.
    void Fail(const std::string &why);
    void RemoveDir();

    std::string dir_;   // private folder: record, rules, password, files
    std::string root_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string output_;
};

// A port of 127.0.0.1 with nothing listening on it (a dead server).
int UnusedPort();

}  // namespace actest
