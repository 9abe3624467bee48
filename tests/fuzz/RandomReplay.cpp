// Runs the fuzz target linked beside it in the normal build (no fuzzer
// needed): over its corpus, when the target names one, then over
// pseudo-random inputs.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// The target's corpus folder under the source tree, if it names one.
extern "C" const char *FuzzReplayCorpus() __attribute__((weak));

namespace {

// What a target found in the input it runs (a target without the hook
// aborts instead).
std::vector<std::string> findings;

void RunInput(const std::vector<uint8_t> &in, const std::string &what)
{
    findings.clear();
    LLVMFuzzerTestOneInput(in.data(), in.size());
    for (const std::string &f : findings)
        ADD_FAILURE() << what << ": " << f;
}

}  // namespace

extern "C" void FuzzReplayFinding(const char *what)
{
    // The first of each kind (its words before a colon) in an input.
    const std::string f = what;
    const std::string kind = f.substr(0, f.find(':'));
    for (const std::string &had : findings)
        if (had.compare(0, kind.size() + 1, kind + ":") == 0 || had == kind)
            return;
    findings.push_back(f);
}

TEST(FuzzReplay, CorpusThenRandomInputs)
{
    if (FuzzReplayCorpus) {
        const char *src = std::getenv("PHONE_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        const std::string dir = std::string(src) + "/" + FuzzReplayCorpus();
        std::vector<std::string> names;
        if (DIR *d = opendir(dir.c_str())) {
            while (const dirent *e = readdir(d))
                if (e->d_name[0] != '.')
                    names.push_back(e->d_name);
            closedir(d);
        }
        ASSERT_FALSE(names.empty()) << "no corpus in " << dir;
        std::sort(names.begin(), names.end());
        for (const std::string &n : names) {
            std::ifstream f(dir + "/" + n, std::ios::binary);
            ASSERT_TRUE(f) << dir << "/" << n;
            RunInput(std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {}), "corpus " + n);
        }
    }
    std::mt19937 rng(31);
    for (int i = 0; i < 2000; i++) {
        std::vector<uint8_t> in(rng() % 300);
        for (auto &b : in)
            b = (uint8_t)rng();
        // Now and then a plausible RTP header.
        if (in.size() > 13 && i % 3 == 0) {
            in[1] = 0x80;
            in[2] = (uint8_t)(i % 4 ? 8 : 101);
        }
        RunInput(in, "random input " + std::to_string(i));
    }
}
