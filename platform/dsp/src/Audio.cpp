/*
 * Turns 16-bit samples into A-law and mu-law bytes and back, reads and writes 8 kHz mono WAV
 * files, and makes and recognises DTMF tones. A WavWriter opens its file at the first write, keeps
 * it readable while it grows and trims it in finish(); at its size limit it starts the same file
 * over. A WavLoop repeats a file through ReadWav and picks up changes to it while running. The
 * detector gathers samples into fixed blocks and turns agreeing blocks into start and end edges,
 * which wait until taken.
 */
#include "simdsp/Audio.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace simdsp {

namespace {

// The index of the first range whose end is not below v, so the ends must ascend; 8 means v lies
// beyond the last.
int Segment(int v, const int *ends)
{
    for (int i = 0; i < 8; i++)
        if (v <= ends[i])
            return i;
    return 8;
}

// 16-bit to n-bit, rounding half up and clipping at the top.
int Reduce(int16_t v, int shift)
{
    // With shift 3 the top is 4095: 32767 rounds to 4096, one too many for the encoder's ranges,
    // and is clipped. The bottom, -32768, gives -4096 and is left to the caller.
    int max = (1 << (15 - shift)) - 1;
    int r = ((int)v + (1 << (shift - 1))) >> shift;
    return r > max ? max : r;
}

// Low byte first, as WAV stores its numbers, whatever the host's own byte order; bits above 16 are
// dropped.
void Put16(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

void Put32(uint8_t *p, uint32_t v)
{
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

uint32_t Get16(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
uint32_t Get32(const uint8_t *p) { return Get16(p) | Get16(p + 2) << 16; }

// The page size, asked once.
uint64_t PageBytes()
{
    static const uint64_t page = (uint64_t)sysconf(_SC_PAGESIZE);
    return page;
}

const double kRows[4] = { 697, 770, 852, 941 };
const double kCols[4] = { 1209, 1336, 1477, 1633 };
// Code of each (row, column): 1 2 3 A / 4 5 6 B / 7 8 9 C / * 0 # D.
const int kCodes[4][4] = { { 1, 2, 3, 12 }, { 4, 5, 6, 13 }, { 7, 8, 9, 14 }, { 10, 0, 11, 15 } };
// At 8000 samples a second a block lasts about 25.6 ms, so the two agreeing blocks a digit needs
// take about 51 ms.
constexpr size_t kBlock = 205;

}  // namespace

// For example 1000 reduces to 125, which falls in segment 2 with step bits 15: 0x2F, sent as 0xFA.
// AlawDecode turns that into 1008, the middle of the step.
uint8_t AlawEncode(int16_t s)
{
    static const int ends[8] = { 0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF };
    int v = Reduce(s, 3);
    int mask = 0xD5;
    if (v < 0) {
        mask = 0x55;
        // Negative values are shifted by one, so that -4096 becomes 4095 and still fits the last
        // segment.
        v = -v - 1;
    }
    int seg = Segment(v, ends);
    if (seg >= 8)
        return (uint8_t)(0x7F ^ mask);
    int a = seg << 4;
    // The two lowest segments share one step size, hence the same shift by 1; from segment 2 on
    // the step doubles with the segment.
    a |= seg < 2 ? (v >> 1) & 0xF : (v >> seg) & 0xF;
    return (uint8_t)(a ^ mask);
}

int16_t AlawDecode(uint8_t a)
{
    a ^= 0x55;
    int t = (a & 0xF) << 4;
    int seg = (a & 0x70) >> 4;
    // The 8 added here, and within 0x108, is half a step of 16: the result is the middle of the
    // range the code stands for.
    if (seg == 0)
        t += 8;
    else if (seg == 1)
        t += 0x108;
    else
        t = (t + 0x108) << (seg - 1);
    return (int16_t)((a & 0x80) ? t : -t);
}

// For example 1000 reduces to 250, and with the bias of 33 gives 283: segment 3, step bits 1, code
// 0xCE. UlawDecode returns 988 for it.
uint8_t UlawEncode(int16_t s)
{
    static const int ends[8] = { 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF };
    int v = Reduce(s, 2);
    int mask = 0xFF;
    if (v < 0) {
        v = -v;
        mask = 0x7F;
    }
    // The clipped value plus the bias is 8192, just past the last range, so the loudest samples
    // take the segment 8 branch below: 0x80 for a positive one.
    if (v > 8159)
        v = 8159;
    v += 0x21;
    int seg = Segment(v, ends);
    if (seg >= 8)
        return (uint8_t)(0x7F ^ mask);
    return (uint8_t)(((seg << 4) | ((v >> (seg + 1)) & 0xF)) ^ mask);
}

int16_t UlawDecode(uint8_t u)
{
    u = (uint8_t)~u;
    // 0x84 is the encoder's bias of 33 in 16-bit scale (33 * 4); it goes in before the shift and
    // comes off after it.
    int t = ((u & 0xF) << 3) + 0x84;
    t <<= (u & 0x70) >> 4;
    return (int16_t)((u & 0x80) ? (0x84 - t) : (t - 0x84));
}

// On failure the samples are left as they were and the reason goes to why, which may be null.
bool ReadWav(const std::string &path, std::vector<int16_t> &samples, std::string *why)
{
    auto fail = [why](const char *w) {
        if (why)
            *why = w;
        return false;
    };
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return fail("cannot open");
    std::vector<uint8_t> d;
    uint8_t buf[65536];
    size_t n;
    // Reading stops at 64 MiB; the data chunk of a longer file is then cut to what was read.
    while ((n = fread(buf, 1, sizeof buf, f)) > 0 && d.size() < (64u << 20))
        d.insert(d.end(), buf, buf + n);
    fclose(f);
    if (d.size() < 12 || memcmp(d.data(), "RIFF", 4) != 0 || memcmp(d.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    bool fmtOk = false, haveFmt = false;
    for (size_t at = 12; at + 8 <= d.size();) {
        uint32_t len = Get32(&d[at + 4]);
        size_t body = at + 8;
        // A chunk may claim more than the file holds, such as one whose writer stopped early; what
        // is there is used.
        size_t avail = std::min<size_t>(len, d.size() - body);
        if (memcmp(&d[at], "fmt ", 4) == 0 && avail >= 16) {
            haveFmt = true;
            uint32_t format = Get16(&d[body]);
            // The extensible format keeps its real format code in the first two bytes of the
            // sub-format, 24 bytes into the chunk.
            if (format == 0xFFFE && avail >= 26)
                format = Get16(&d[body + 24]);
            fmtOk = format == 1 && Get16(&d[body + 2]) == 1 && Get32(&d[body + 4]) == (uint32_t)kSampleRate &&
                    Get16(&d[body + 14]) == 16;
        } else if (memcmp(&d[at], "data", 4) == 0) {
            if (!haveFmt || !fmtOk)
                return fail("not 8 kHz 16-bit mono PCM");
            samples.resize(avail / 2);
            for (size_t i = 0; i < samples.size(); i++)
                samples[i] = (int16_t)Get16(&d[body + 2 * i]);
            return true;
        }
        // Chunks start on even offsets, so an odd length is followed by a pad byte.
        at = body + len + (len & 1);
    }
    return fail("no data chunk");
}

WavWriter::WavWriter(std::string path, uint64_t maxSamples) : path_(std::move(path)), max_(maxSamples) {}

WavWriter::~WavWriter() { finish(); }

// fileLen is given apart from count_ because a mapped file also holds the filler behind the
// samples. The RIFF size leaves out its own first 8 bytes: a file of 204 bytes stores 196.
void WavWriter::header(uint8_t h[44], uint64_t fileLen) const
{
    memcpy(h, "RIFF", 4);
    Put32(h + 4, (uint32_t)(fileLen - 8));
    memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, 1);
    Put32(h + 24, kSampleRate);
    Put32(h + 28, kSampleRate * 2);
    Put16(h + 32, 2);
    Put16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    Put32(h + 40, (uint32_t)(2 * count_));
}

// May be called again at any time: without a mapping or an open file it does nothing. The sizes
// are set before the unmapping, for the length the file has once the filler is cut off.
void WavWriter::finish()
{
    if (map_) {
        // The file as it would be without the room kept ahead.
        uint64_t len = kHeader + 2 * count_;
        header(map_, len);
        munmap(map_, mapLen_);
        map_ = nullptr;
        if (ftruncate(fd_, (off_t)len) != 0)
            failed_ = true;
    }
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

bool WavWriter::start()
{
    // Must come before count_ is cleared, since the old file is trimmed by that count.
    finish();
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    count_ = 0;
    fileLen_ = 0;
    if (fd_ < 0) {
        failed_ = true;
        return false;
    }
    // Mapped up to the size limit, the file grown under it as it fills.
    const uint64_t page = PageBytes();
    // Mapping past the end of the file is allowed, but touching a page there raises SIGBUS; so
    // grow() has to succeed before anything is stored.
    mapLen_ = (size_t)((kHeader + 2 * max_ + kJunk + page - 1) / page * page);
    void *p = mmap(nullptr, mapLen_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    map_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t *>(p);
    kept_ = page;  // the header's page stays
    releasing_ = true;
    // When mapping or reserving fails, the file is written with pwrite instead, starting with the
    // plain header below.
    if (map_ && !grow(kHeader)) {
        munmap(map_, mapLen_);
        map_ = nullptr;
    }
    if (map_) {
        header(map_, fileLen_);
        tail();
        return true;
    }
    uint8_t h[44];
    header(h, kHeader);
    if (pwrite(fd_, h, sizeof h, 0) != (ssize_t)sizeof h) {
        failed_ = true;
        return false;
    }
    return true;
}

// Keeps room behind the samples for at least the filler's own header. On failure fileLen_ is
// unchanged, and the file up to it stays valid.
bool WavWriter::grow(uint64_t dataEnd)
{
    if (dataEnd + kJunk <= fileLen_)
        return true;
    uint64_t len = (dataEnd + kJunk + kGrowBytes - 1) / kGrowBytes * kGrowBytes;
    len = std::min<uint64_t>(len, mapLen_);
    // Blocks reserved, so that a full disk fails here and not in a store
    // to the mapping.
    if (len < dataEnd + kJunk || fallocate(fd_, 0, (off_t)fileLen_, (off_t)(len - fileLen_)) != 0)
        return false;
    fileLen_ = len;
    return true;
}

// Covers the reserved rest of the file with a chunk that readers skip. The next samples overwrite
// this header, so it is written anew behind them.
void WavWriter::tail()
{
    uint64_t at = kHeader + 2 * count_;
    memcpy(map_ + at, "JUNK", 4);
    Put32(map_ + at + 4, (uint32_t)(fileLen_ - at - kJunk));
}

void WavWriter::release()
{
    // Rounded down to a whole page, so the page still being filled stays mapped in; with 4096-byte
    // pages, 10000 bytes give 8192.
    uint64_t done = (kHeader + 2 * count_) / PageBytes() * PageBytes();
    if (!releasing_ || done < kept_ + kReleaseBytes)
        return;
    // A shared mapping: the written pages stay in the file.
    if (madvise(map_ + kept_, (size_t)(done - kept_), MADV_DONTNEED) != 0) {
        releasing_ = false;  // the file is still whole; the pages stay in the process
        return;
    }
    kept_ = done;
}

void WavWriter::write(const int16_t *s, size_t n)
{
    if (failed_)
        return;
    // A frame that would pass the limit empties the file and begins again, so what was recorded
    // before is lost. A failed start sets failed_, which silences later writes.
    if ((fd_ < 0 || count_ + n > max_) && !start())
        return;
    if (map_) {
        if (!grow(kHeader + 2 * (count_ + n)))
            return;  // no room (a full disk): the frame is lost
        // The samples, the filler behind them, then the sizes: a reader
        // finds a whole file at any time, with no system call per frame.
        for (size_t i = 0; i < n; i++)
            Put16(map_ + kHeader + 2 * (count_ + i), (uint16_t)s[i]);
        // Counted before tail(), which finds the filler's place from count_.
        count_ += n;
        tail();
        Put32(map_ + 40, (uint32_t)(2 * count_));
        Put32(map_ + 4, (uint32_t)(fileLen_ - 8));
        release();
        return;
    }
    // Without a mapping: the samples, then the sizes in the header, so that
    // a reader sees a whole file at any time.
    std::vector<uint8_t> buf(2 * n);
    for (size_t i = 0; i < n; i++)
        Put16(buf.data() + 2 * i, (uint16_t)s[i]);
    if (pwrite(fd_, buf.data(), buf.size(), (off_t)(kHeader + 2 * count_)) != (ssize_t)buf.size())
        return;
    // Counted only after a full write, so the next frame overwrites a partial one.
    count_ += n;
    uint8_t h[44];
    header(h, kHeader + 2 * count_);
    ssize_t done = pwrite(fd_, h, sizeof h, 0);
    (void)done;
}

void WavLoop::reload()
{
    struct stat st;
    if (stat(path_.c_str(), &st) != 0) {
        data_.clear();
        mtime_ = size_ = -1;
        return;
    }
    int64_t m = (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
    // Both time and size must match to keep the samples. They are stored before the read, so an
    // unusable file is not parsed again until it changes.
    if (m == mtime_ && (int64_t)st.st_size == size_)
        return;
    mtime_ = m;
    size_ = (int64_t)st.st_size;
    data_.clear();
    pos_ = 0;
    if (!ReadWav(path_, data_))
        data_.clear();
}

void WavLoop::read(int16_t *out, size_t n)
{
    // The file is looked at once per second of audio read, not for each frame; with no samples the
    // output is silence.
    if (!checked_ || sinceCheck_ >= (size_t)kSampleRate) {
        reload();
        checked_ = true;
        sinceCheck_ = 0;
    }
    sinceCheck_ += n;
    for (size_t i = 0; i < n; i++) {
        if (data_.empty()) {
            out[i] = 0;
            continue;
        }
        if (pos_ >= data_.size())
            pos_ = 0;
        out[i] = data_[pos_++];
    }
}

double Oscillator::next()
{
    double v = amp * std::sin(phase);
    // Adding to a running phase keeps the wave free of jumps between calls, even when freq
    // changes; the wrap keeps the phase small and precise.
    phase += 2 * M_PI * freq / kSampleRate;
    if (phase > 2 * M_PI)
        phase -= 2 * M_PI;
    return v;
}

// Code 5 gives 770 and 1336 Hz. An unknown code leaves low and high untouched.
bool DtmfPair(int code, double &low, double &high)
{
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            if (kCodes[r][c] == code) {
                low = kRows[r];
                high = kCols[c];
                return true;
            }
    return false;
}

// One block: the digit it holds, or -1.
int DtmfDetector::block()
{
    double energy = 0;
    for (size_t i = 0; i < kBlock; i++)
        energy += (double)buf_[i] * buf_[i];
    // A sine of amplitude 200 has a mean square of 200 * 200 / 2. This test also keeps a zero
    // energy out of the division below.
    if (energy / kBlock < 200.0 * 200.0 / 2)
        return -1;  // too quiet
    // The Goertzel recurrence, which measures one frequency without a full transform. A pure tone
    // at f gives about 1, and two equal tones about 0.5 each.
    auto power = [this, energy](double f) {
        double coeff = 2 * std::cos(2 * M_PI * f / kSampleRate), s1 = 0, s2 = 0;
        for (size_t i = 0; i < kBlock; i++) {
            double s = buf_[i] + coeff * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        // Share of the block's energy at f.
        return 2 * (s1 * s1 + s2 * s2 - coeff * s1 * s2) / ((double)kBlock * energy);
    };
    double rows[4], cols[4];
    int r = 0, c = 0;
    for (int i = 0; i < 4; i++) {
        rows[i] = power(kRows[i]);
        cols[i] = power(kCols[i]);
        if (rows[i] > rows[r])
            r = i;
        if (cols[i] > cols[c])
            c = i;
    }
    // Both tones must be there and together hold most of the energy, which rejects a single tone
    // or wide-band sound.
    if (rows[r] < 0.12 || cols[c] < 0.12 || rows[r] + cols[c] < 0.6)
        return -1;
    // A second row or column above a quarter of the strongest makes the block ambiguous.
    for (int i = 0; i < 4; i++)
        if ((i != r && rows[i] > rows[r] * 0.25) || (i != c && cols[i] > cols[c] * 0.25))
            return -1;
    return kCodes[r][c];
}

void DtmfDetector::feed(const int16_t *s, size_t n)
{
    // A partial block stays in buf_ between calls, so the caller's frame size need not divide the
    // block size.
    for (size_t i = 0; i < n; i++) {
        buf_.push_back(s[i]);
        if (buf_.size() < kBlock)
            continue;
        uint64_t blockStart = samples_;
        samples_ += kBlock;
        int d = block();
        buf_.clear();
        if (digit_ < 0) {
            // Two blocks in a row must agree before a digit starts; its time counts from the first
            // of them.
            if (d >= 0 && d == candidate_) {
                if (++agree_ >= 2) {
                    digit_ = d;
                    missing_ = 0;
                    edges_.push_back({ d, true, 0 });
                }
            } else {
                candidate_ = d;
                agree_ = d >= 0 ? 1 : 0;
                startAt_ = blockStart;
            }
        } else if (d == digit_) {
            missing_ = 0;
        } else if (++missing_ >= 2) {
            // The digit ended where the first of the two missing blocks began. Heard in blocks 0
            // to 3, it is closed in block 5: 1025 - 205 = 820 samples, 102 ms.
            uint64_t end = blockStart - kBlock;
            edges_.push_back({ digit_, false, (unsigned)((end - startAt_) * 1000 / kSampleRate) });
            digit_ = -1;
            // The block that ends one digit may already hold the next, so it counts as that one's
            // first.
            candidate_ = d;
            agree_ = d >= 0 ? 1 : 0;
            startAt_ = blockStart;
        }
    }
}

std::vector<DtmfDetector::Edge> DtmfDetector::takeEdges()
{
    std::vector<Edge> e;
    e.swap(edges_);
    return e;
}

}  // namespace simdsp
