// The simulated DSP's sound: G.711 against sox, WAV files, DTMF detection.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "phonetest/PhoneRoot.h"
#include "phonetest/SysCalls.h"
#include "simdsp/Audio.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string &path)
{
    std::vector<uint8_t> d;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return d;
    // An int, so that the byte 0xFF stays distinct from EOF. A file that cannot be opened gives
    // the same empty result as an empty one.
    int c;
    while ((c = fgetc(f)) != EOF)
        d.push_back((uint8_t)c);
    fclose(f);
    return d;
}

struct Law {
    const char *sox;
    uint8_t (*encode)(int16_t);
    int16_t (*decode)(uint8_t);
};

TEST(Audio, G711MatchesSoxByteForByte)
{
    phonetest::TempPhoneRoot root;
    // Every 16-bit value once, then a loud sine, as a WAV.
    std::vector<int16_t> s;
    for (int v = -32768; v <= 32767; v++)
        s.push_back((int16_t)v);
    for (int i = 0; i < 8000; i++)
        s.push_back((int16_t)std::lround(30000 * std::sin(2 * M_PI * 1013 * i / 8000.0)));
    std::string wav = root.root() + "/in.wav";
    {
        // The inner scope destroys the writer before sox opens the file, so sox reads the finished
        // form.
        simdsp::WavWriter w(wav);
        w.write(s.data(), s.size());
    }
    for (const Law &law : { Law{ "a-law", simdsp::AlawEncode, simdsp::AlawDecode },
                            Law{ "u-law", simdsp::UlawEncode, simdsp::UlawDecode } }) {
        std::string raw = root.root() + "/out.raw";
        // -D turns off sox's dither, which would add random noise and make a byte comparison
        // meaningless. Raw output has no header, so there is one byte for each sample.
        std::string cmd = "sox -D " + wav + " -t raw -e " + law.sox + " -b 8 " + raw;
        ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
        std::vector<uint8_t> theirs = ReadAll(raw);
        ASSERT_EQ(theirs.size(), s.size()) << law.sox;
        size_t diff = 0;
        // diff counts every mismatch, but only the first five are printed, so a broken table does
        // not flood the log with 73536 lines.
        for (size_t i = 0; i < s.size(); i++)
            if (law.encode(s[i]) != theirs[i] && diff++ < 5)
                ADD_FAILURE() << law.sox << " sample " << s[i] << ": ours " << (int)law.encode(s[i]) << " sox "
                              << (int)theirs[i];
        EXPECT_EQ(diff, 0u) << law.sox;
        // Decoding a code and coding it again gives the code back.
        for (int c = 0; c < 256; c++) {
            uint8_t back = law.encode(law.decode((uint8_t)c));
            // Compares decoded values and not the codes themselves, because two codes can share a
            // value: in u-law both 0x7F and 0xFF decode to 0, and the encoder can return only one
            // of them.
            if (law.decode(back) != law.decode((uint8_t)c))
                ADD_FAILURE() << law.sox << " code " << c;
        }
    }
}

TEST(Audio, WavWrittenInPiecesReadsBackWhole)
{
    phonetest::TempPhoneRoot root;
    std::string wav = root.root() + "/x.wav";
    simdsp::WavWriter w(wav);
    std::vector<int16_t> a = { 1, -2, 3 }, b(500, 7), got;
    w.write(a.data(), a.size());
    ASSERT_TRUE(simdsp::ReadWav(wav, got)) << "valid while still open";
    EXPECT_EQ(got, a);
    w.write(b.data(), b.size());
    ASSERT_TRUE(simdsp::ReadWav(wav, got));
    EXPECT_EQ(got.size(), 503u);
    // Another format is refused, not misread.
    ASSERT_EQ(system(("sox -n -r 16000 -b 16 -c 1 " + root.root() + "/w.wav synth 0.1 sin 440").c_str()), 0);
    std::string why;
    EXPECT_FALSE(simdsp::ReadWav(root.root() + "/w.wav", got, &why));
    EXPECT_NE(why.find("8 kHz"), std::string::npos) << why;
}

uint32_t Le32(const std::vector<uint8_t> &d, size_t at)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more shifted by
    // 24 would overflow into the sign. The caller makes sure that four bytes exist at the offset.
    return (uint32_t)d[at] | (uint32_t)d[at + 1] << 8 | (uint32_t)d[at + 2] << 16 | (uint32_t)d[at + 3] << 24;
}

// The chunks of a RIFF file, each "name:size", checked to fill the file
// exactly as the RIFF size says.
std::string Chunks(const std::vector<uint8_t> &d)
{
    // The RIFF size leaves out its own eight-byte header, hence the subtraction. The length test
    // comes first so that Le32 is not called on a file too short for it.
    if (d.size() < 12 || Le32(d, 4) != d.size() - 8)
        return "RIFF size " + std::to_string(d.size() < 8 ? 0 : Le32(d, 4)) + " in " + std::to_string(d.size());
    std::string out;
    size_t at = 12;
    while (at + 8 <= d.size()) {
        uint32_t len = Le32(d, at + 4);
        out += std::string(d.begin() + (long)at, d.begin() + (long)at + 4) + ":" + std::to_string(len) + " ";
        // An odd-sized chunk is followed by a pad byte that its length does not count: a length of
        // 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    // Both a chunk reaching past the end and a tail of one to seven stray bytes leave the position
    // different from the size.
    return at == d.size() ? out : out + "overrun";
}

// Frames go to the file through its mapping: no system call per frame, a
// whole RIFF file after every frame (the room ahead is a filler chunk), and
// at the end a file of just the samples.
TEST(Audio, WavFramesCostNoSystemCallAndTheFileStaysWhole)
{
    using phonetest::SysCall;
    phonetest::TempPhoneRoot root;
    std::string wav = root.root() + "/out.wav";
    std::vector<int16_t> all;
    const size_t frames = 600, n = 80;
    {
        simdsp::WavWriter w(wav);
        // The window also spans the test's own reads of the file, so the checks below look only at
        // calls that write or resize.
        phonetest::SysCallWindow calls;
        for (size_t f = 0; f < frames; f++) {
            int16_t frame[n];
            for (size_t i = 0; i < n; i++)
                frame[i] = (int16_t)(f * 131 + i * 7 - 20000);
            w.write(frame, n);
            all.insert(all.end(), frame, frame + n);
            // Reading everything back is slow, so it happens on frames 0, 97, 194 and so on up to
            // 582, and on the last, 599.
            if (f % 97 != 0 && f != frames - 1)
                continue;
            SCOPED_TRACE("frame " + std::to_string(f));
            std::vector<uint8_t> d = ReadAll(wav);
            std::string data = "data:" + std::to_string(2 * all.size()) + " ";
            std::string chunks = Chunks(d);
            // rfind from position 0 is a prefix test: whatever follows the data chunk, such as the
            // filler, is allowed here.
            EXPECT_EQ(chunks.rfind("fmt :16 " + data, 0), 0u) << chunks;
            // 44 is the RIFF header (12), the fmt chunk (8 + 16) and the data header (8); the rest
            // is filler with its own 8-byte header. A file shorter than its samples would wrap
            // this unsigned difference to a huge number and fail too.
            EXPECT_LT(d.size() - 44 - 2 * all.size(), simdsp::WavWriter::kGrowBytes + 8) << "size ahead";
            std::vector<int16_t> got;
            ASSERT_TRUE(simdsp::ReadWav(wav, got));
            EXPECT_EQ(got, all);
        }
        EXPECT_EQ(calls[SysCall::Pwrite], 0u);
        EXPECT_EQ(calls[SysCall::Ftruncate], 0u);
        // The bytes needed are 96000 of samples plus 52 of headers, the filler's included; one
        // growth per kGrowBytes, rounded up, is the most allowed.
        EXPECT_LE(calls[SysCall::Fallocate], (2 * all.size() + 52) / simdsp::WavWriter::kGrowBytes + 1);
        // Another reader takes it as it is.
        std::string soxi = "test \"$(soxi -s " + wav + ")\" = " + std::to_string(all.size());
        EXPECT_EQ(system(soxi.c_str()), 0) << soxi;
    }
    std::vector<uint8_t> d = ReadAll(wav);
    // With the writer gone the match is exact, so a leftover filler chunk would fail.
    EXPECT_EQ(Chunks(d), "fmt :16 data:" + std::to_string(2 * all.size()) + " ");
    std::vector<int16_t> got;
    ASSERT_TRUE(simdsp::ReadWav(wav, got));
    EXPECT_EQ(got, all);

    // Past its limit the file starts over.
    {
        simdsp::WavWriter w(wav, 200);
        w.write(all.data(), 150);
        w.write(all.data() + 150, 100);
    }
    ASSERT_TRUE(simdsp::ReadWav(wav, got));
    // The second write does not fit behind the first, so only its 100 samples remain, 200 bytes of
    // data.
    EXPECT_EQ(got, std::vector<int16_t>(all.begin() + 150, all.begin() + 250));
    EXPECT_EQ(Chunks(ReadAll(wav)), "fmt :16 data:200 ");
}

// Resident kB of this process's mappings of a file (from /proc/self/smaps).
size_t MappedKb(const std::string &path)
{
    char real[PATH_MAX];
    // smaps lists resolved paths, so a temporary directory reached through a symlink would not
    // match otherwise.
    if (!realpath(path.c_str(), real))
        return 0;
    FILE *f = fopen("/proc/self/smaps", "r");
    if (!f)
        return 0;
    size_t kb = 0, n;
    bool ours = false;
    unsigned long from, to;
    char line[4096];
    while (fgets(line, sizeof line, f)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n')
            l.pop_back();
        // A mapping's header line starts with an address range and ends with the path; the field
        // lines after it belong to it until the next header. Requiring both numbers tells them
        // apart: "AnonHugePages:" yields one hex digit and then fails at the dash. The length test
        // keeps the suffix offset from wrapping below zero.
        if (sscanf(line, "%lx-%lx ", &from, &to) == 2)
            ours = l.size() > strlen(real) && l.compare(l.size() - strlen(real), std::string::npos, real) == 0;
        else if (ours && sscanf(line, "Rss: %zu kB", &n) == 1)
            kb += n;
    }
    fclose(f);
    return kb;
}

// Hours of calls go through one writer: the pages behind the samples leave
// the process as they fill, and the file still holds every sample.
TEST(Audio, WavWriterHoldsFewPagesOfALongFile)
{
    phonetest::TempPhoneRoot root;
    std::string wav = root.root() + "/earpiece.wav";
    const size_t n = 80, frames = 12000;  // two minutes
    // The pattern repeats only after 20011 samples, which is no whole number of frames or pages,
    // so a page lost or written in the wrong place shows up. Values run from -10000 to 10010.
    auto sample = [](size_t i) { return (int16_t)(i * 37 % 20011 - 10000); };
    size_t page = (size_t)sysconf(_SC_PAGESIZE);
    {
        simdsp::WavWriter w(wav);
        size_t most = 0;
        for (size_t f = 0; f < frames; f++) {
            int16_t frame[n];
            for (size_t i = 0; i < n; i++)
                frame[i] = sample(f * n + i);
            w.write(frame, n);
            if (f % 1000 == 999)
                most = std::max(most, MappedKb(wav));
        }
        // Without this, a path that matched no mapping would read as 0 kB and let the limit below
        // pass unnoticed.
        ASSERT_GT(MappedKb(wav), 0u) << "the file is not mapped where the test looks";
        EXPECT_LE(most * 1024, simdsp::WavWriter::kReleaseBytes + 2 * page)
            << "of " << 2 * n * frames / 1024 << " kB written";
    }
    std::vector<int16_t> got;
    ASSERT_TRUE(simdsp::ReadWav(wav, got));
    ASSERT_EQ(got.size(), n * frames);
    size_t wrong = 0;
    // Counts mismatches and checks once, since a failure for each of 960000 samples would bury the
    // result.
    for (size_t i = 0; i < got.size(); i++)
        wrong += got[i] != sample(i);
    EXPECT_EQ(wrong, 0u);
}

TEST(Audio, WavLoopRepeatsAndIsSilentWithoutFile)
{
    phonetest::TempPhoneRoot root;
    std::string wav = root.root() + "/mic.wav";
    simdsp::WavLoop mic(wav);
    int16_t buf[5];
    mic.read(buf, 5);
    EXPECT_EQ(buf[0], 0);
    {
        simdsp::WavWriter w(wav);
        std::vector<int16_t> v = { 10, 20, 30 };
        w.write(v.data(), v.size());
    }
    // A new loop is built once the file exists and its writer has closed; the first one was built
    // with no file there.
    simdsp::WavLoop mic2(wav);
    mic2.read(buf, 5);
    EXPECT_EQ(std::vector<int16_t>(buf, buf + 5), (std::vector<int16_t>{ 10, 20, 30, 10, 20 }));
}

// Digits of two lengths, with noise, at a low level; speech-like single
// tones are no digit.
TEST(Audio, DtmfDetectorFindsDigitsWithTheirDuration)
{
    struct Case {
        int code;
        double ms, amp;
    } cases[] = { { 1, 80, 3000 }, { 11, 200, 1500 }, { 15, 120, 8000 }, { 0, 400, 600 } };
    for (const Case &c : cases) {
        simdsp::DtmfDetector d;
        double lo = 0, hi = 0;
        ASSERT_TRUE(simdsp::DtmfPair(c.code, lo, hi));
        std::vector<int16_t> s(8000, 0);
        size_t on = (size_t)(c.ms * 8);
        unsigned seed = 1;
        for (size_t i = 0; i < s.size(); i++) {
            // The tone starts at sample 800, 100 ms in, and even the longest (400 ms, 3200
            // samples) ends at 4000, leaving silence in which its end can be detected. Two tones
            // of 8000 peak at 16000, within 16 bits.
            double v = i >= 800 && i < 800 + on ? c.amp * (std::sin(2 * M_PI * lo * i / 8000) + std::sin(2 * M_PI * hi * i / 8000)) : 0;
            // A fixed seed makes the noise, -100 to 99, the same on every run.
            seed = seed * 1103515245 + 12345;
            v += (int)((seed >> 16) % 200) - 100;
            s[i] = (int16_t)std::lround(v);
        }
        for (size_t i = 0; i < s.size(); i += 80)
            d.feed(&s[i], 80);
        auto edges = d.takeEdges();
        ASSERT_EQ(edges.size(), 2u) << "code " << c.code;
        EXPECT_EQ(edges[0].code, c.code);
        EXPECT_TRUE(edges[0].start);
        EXPECT_FALSE(edges[1].start);
        // The 60 ms tolerance is wide for short digits: the 80 ms one may be reported as anything
        // from 20 to 140.
        EXPECT_NEAR(edges[1].ms, c.ms, 60) << "code " << c.code;
    }
    simdsp::DtmfDetector d;
    std::vector<int16_t> s(8000);
    // 770 Hz is a real DTMF row frequency, so this checks that a row without a column is refused.
    // The whole second is fed in one call, unlike the 80-sample frames above.
    for (size_t i = 0; i < s.size(); i++)
        s[i] = (int16_t)std::lround(8000 * std::sin(2 * M_PI * 770 * i / 8000));
    d.feed(s.data(), s.size());
    EXPECT_TRUE(d.takeEdges().empty()) << "one frequency is no digit";
}

}  // namespace
