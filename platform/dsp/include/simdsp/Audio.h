// Sound of the simulated DSP: G.711 coding, WAV files (8 kHz, 16-bit,
// mono), tone synthesis and DTMF detection.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace simdsp {

constexpr int kSampleRate = 8000;

// G.711. The encoders round to the law's resolution before coding.
uint8_t AlawEncode(int16_t v);
int16_t AlawDecode(uint8_t a);
uint8_t UlawEncode(int16_t v);
int16_t UlawDecode(uint8_t u);

// WAV reading: the samples of an 8 kHz 16-bit mono PCM file; false (and
// `why`) for anything else.
bool ReadWav(const std::string &path, std::vector<int16_t> &samples, std::string *why = nullptr);

// A WAV file written as samples come; the header is kept valid after every
// write so that the file can be read while it grows. Past `maxSamples` the
// file starts over. The file is written through a shared mapping and grown
// kGrowBytes at a time: a frame costs no system call. While it is open the
// room ahead of the samples is a "JUNK" chunk, so the file stays a whole
// RIFF file (its size is ahead of the samples by less than kGrowBytes); at
// the end it is cut to the samples. Where it cannot be mapped, each write
// goes to the file (the samples, then the header). The mapped pages the
// samples have passed leave the process kReleaseBytes at a time (their data
// stays in the file), so a writer holds about that much however long it runs.
class WavWriter {
public:
    explicit WavWriter(std::string path, uint64_t maxSamples = 8000ULL * 3600);
    ~WavWriter();
    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;
    void write(const int16_t *s, size_t n);
    const std::string &path() const { return path_; }
    uint64_t samples() const { return count_; }
    static constexpr uint64_t kGrowBytes = 4096;
    static constexpr uint64_t kReleaseBytes = 64 * 1024;

private:
    static constexpr uint64_t kHeader = 44, kJunk = 8;
    bool start();
    // Cuts the file to its samples and closes it.
    void finish();
    // File room for the samples up to dataEnd and the filler's header.
    bool grow(uint64_t dataEnd);
    // The filler chunk behind the samples.
    void tail();
    // Gives back the whole pages the samples have passed: they leave the
    // process (madvise on the shared mapping; their data stays in the file,
    // the mapping stays as it is). The first page is never given back: it
    // holds the header, rewritten on every write, so it would come straight
    // back in.
    void release();
    // The 44-byte header for count_ samples in a file of fileLen bytes.
    void header(uint8_t h[44], uint64_t fileLen) const;
    std::string path_;
    uint64_t max_;
    uint64_t count_ = 0;
    uint64_t fileLen_ = 0;
    uint8_t *map_ = nullptr;
    size_t mapLen_ = 0;
    // Mapped bytes from here up to the samples' end are still in the process.
    uint64_t kept_ = 0;
    // False once the kernel refused to give pages back: they stay mapped.
    bool releasing_ = true;
    int fd_ = -1;
    bool failed_ = false;
};

// A microphone: a WAV file read in a loop; silence while it is missing or
// unreadable. The file is looked at again every second of audio, so a test
// may put it in place while the DSP runs.
class WavLoop {
public:
    explicit WavLoop(std::string path) : path_(std::move(path)) {}
    void read(int16_t *out, size_t n);

private:
    void reload();
    std::string path_;
    std::vector<int16_t> data_;
    size_t pos_ = 0;
    size_t sinceCheck_ = 0;
    bool checked_ = false;
    int64_t mtime_ = -1;
    int64_t size_ = -1;
};

// Sine oscillator (phase kept across calls).
struct Oscillator {
    double freq = 0, amp = 0, phase = 0;
    double next();
};

// DTMF detector (Goertzel over 205-sample blocks). feed() returns the
// digit code (0-15) while a digit is present, -1 otherwise; a digit counts
// as present after two blocks agree and as gone after two blocks without.
class DtmfDetector {
public:
    void feed(const int16_t *s, size_t n);
    int digit() const { return digit_; }
    // Edges since the last call: started (code) / ended (code, ms).
    struct Edge {
        int code;
        bool start;
        unsigned ms;
    };
    std::vector<Edge> takeEdges();

private:
    int block();
    std::vector<int16_t> buf_;
    int digit_ = -1;
    int candidate_ = -1, agree_ = 0, missing_ = 0;
    uint64_t samples_ = 0, startAt_ = 0;
    std::vector<Edge> edges_;
};

// DTMF pair of a digit code (0-9, 10 '*', 11 '#', 12-15 'A'-'D').
bool DtmfPair(int code, double &low, double &high);

}  // namespace simdsp
