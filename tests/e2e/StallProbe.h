// How much a busy host held the phone's programs up while a row ran.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

// The longest a sleeper of 5 ms overslept while it ran, in ms: how long a
// host too busy for its programs held a waiting one up (the phone's loop
// among them); of the programs watched (each runs every 10 ms), the longest
// one of their threads waited on the run queue at once (schedstat's second
// field: the host holding up the phone itself, on a core of its own), and
// the longest stretch one of them did not run at all (held in the kernel:
// a host's disk or memory holding it up).
class StallProbe {
public:
    explicit StallProbe(std::vector<pid_t> watched = {})
        : watched_(std::move(watched)), thread_([this] {
              std::vector<std::map<std::string, Times>> before;
              std::vector<std::chrono::steady_clock::time_point> ran(watched_.size(), std::chrono::steady_clock::now());
              for (pid_t pid : watched_)
                  before.push_back(Sample(pid));
              while (!stop_) {
                  const auto at = std::chrono::steady_clock::now();
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  const auto now = std::chrono::steady_clock::now();
                  const double over = std::chrono::duration<double, std::milli>(now - at).count() - 5;
                  if (over > most_)
                      most_ = over;
                  for (size_t p = 0; p < watched_.size(); p++) {
                      const std::map<std::string, Times> times = Sample(watched_[p]);
                      bool running = false;
                      for (const auto &[tid, t] : times) {
                          const auto was = before[p].find(tid);
                          if (was == before[p].end() || t.ran < was->second.ran || t.waited < was->second.waited)
                              continue;
                          running |= t.ran > was->second.ran || t.waited > was->second.waited;
                          waited_ = std::max<double>(waited_, (t.waited - was->second.waited) / 1e6);
                      }
                      if (running)
                          ran[p] = now;
                      stood_ = std::max<double>(stood_, std::chrono::duration<double, std::milli>(now - ran[p]).count());
                      before[p] = times;
                  }
              }
          })
    {
    }
    ~StallProbe() { Stop(); }
    double Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return most_;
    }
    double Waited() const { return waited_; }
    double Stood() const { return stood_; }

private:
    // A thread's time run and waited on the run queue so far, ns.
    struct Times {
        uint64_t ran = 0, waited = 0;
    };
    static std::map<std::string, Times> Sample(pid_t pid)
    {
        std::map<std::string, Times> times;
        const std::string dir = "/proc/" + std::to_string(pid) + "/task";
        DIR *d = opendir(dir.c_str());
        for (const dirent *e; d && (e = readdir(d));) {
            Times t;
            std::ifstream in(dir + "/" + e->d_name + "/schedstat");
            if (e->d_name[0] != '.' && in >> t.ran >> t.waited)
                times[e->d_name] = t;
        }
        if (d)
            closedir(d);
        return times;
    }

    const std::vector<pid_t> watched_;
    std::atomic<bool> stop_{ false };
    std::atomic<double> most_{ 0 }, waited_{ 0 }, stood_{ 0 };
    std::thread thread_;
};
