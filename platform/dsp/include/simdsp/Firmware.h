// The simulated DSP's firmware: the meanings the host side leaves to the
// firmware are fixed here, in one place, and synthetic firmware images in
// the download format are built here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace simdsp {
namespace firmware {

// Entry record a firmware image must place at internal byte offset 0x8000
// (word address 0x4000, where the core starts): "SDSP", then the number of
// channels the firmware offers (16-bit big-endian), then 2 reserved bytes.
// Without it the core never reports a start (boot status stays 0).
constexpr uint32_t kEntryOffset = 0x8000;
constexpr uint32_t kEntrySize = 8;
constexpr char kEntryMagic[4] = { 'S', 'D', 'S', 'P' };

// The core runs while the DSP reset register's bit 7 and the peripheral
// reset register's bit 5 are both set; it reports a start this long after
// the later of the two.
constexpr uint64_t kBootTimeUs = 20000;
// Boot status byte 1 written once started.
constexpr uint8_t kBootStarted = 1;

// Sync status period. Sync starts when an open-device configuration is
// accepted and stops when the device control register restarts the packet
// interface, so it never lands between a configuration and its echo.
constexpr uint64_t kSyncPeriodUs = 10ULL * 1000 * 1000;
// Sync status packet: 12 bytes, bytes 8-11 a running count (big-endian).
constexpr size_t kSyncSize = 12;
// System error status packet: 18 bytes; byte 11 the code; for code 4 bytes
// 12-17 the host receive, network receive and network transmit overruns.
constexpr size_t kSystemErrorSize = 18;
// Packets waiting for a free receive slot; more are dropped and counted as
// host or network receive overruns, reported in one system error status
// (code 4, counts since the previous report) once the host ring has room.
constexpr size_t kOutboxLimit = 64;

// Transmit buffers: before the device control register is written each
// slot gets the ring area divided evenly; afterwards each slot holds the
// slot size the host announced (rounded up to 4), and the wrap flag sits on
// the last slot that fits in the area. Receive buffers are taken from the
// area in turn, one packet per slot, as packets arrive.

// Host-control answers: compare reports 5 (local memories equal); CPU
// registers and trace buffer fill their areas with bytes 0, 1, 2, ...; a
// reload answers 3 and boots again from memory; a halt whose interrupt
// entry differs from the expected bytes crashes the core (no answer).
// The DSP takes a host-control command on its next millisecond whether or
// not an interrupt came; the interrupt is counted only.
constexpr uint8_t kInterruptEntry[8] = { 0xEA, 0x78, 0x00, 0x00, 0x5E, 0x80, 0x5F, 0x80 };
constexpr int kCompareEqual = 5;
constexpr int kReloadFailed = 9;

// Open device is refused (system error 5) when its channel count is 0,
// above the firmware's channel count, or disagrees with the packet length.
// Any other configuration of the wrong length, or of an unknown opcode, is
// refused with system error 0 (packet error); so is a packet from the host
// without the header marker or whose buffer lies outside the ring's area.

// Media. Every 10 ms the firmware moves one frame (80 samples) through
// each open channel; RTP goes out every 20 ms (160 samples), RTCP sender
// reports every 5 s. Audio in and out lives per speech path as WAV files
// (8 kHz, 16-bit, mono) under PHONE_ROOT/.standin/audio/: microphone
// "<path>-mic.wav" (read in a loop; silence when absent) and the path's
// sink "earpiece.wav", "speaker.wav" or "headset.wav". A sink is written
// while a channel on its path carries a call (RTP), a tone or digits, or a
// playback, and kSinkTailFrames after; an open channel with none of these
// writes nothing, so the stretches follow one another in the file, which
// starts over after an hour of audio. The path comes from the codec
// configuration: output bits param19 handset, param20 speaker, param18
// headset; input bits param14 handset, param13 speaker, param15 headset.
constexpr uint64_t kFrameUs = 10000;
constexpr uint64_t kSinkTailFrames = 100;
constexpr int kFrameSamples = 80;
constexpr int kPacketSamples = 160;
constexpr uint64_t kRtcpPeriodUs = 5000000;
// Frames caught up at most in one go; a longer gap is skipped.
constexpr uint64_t kMaxCatchUpFrames = 1000;
// Coder codes the firmware plays (others are silence).
constexpr int kCoderAlaw = 3, kCoderUlaw = 4;
// In-band signal generator codes (IBS strings and call progress tones).
enum Generator { kGenLocal = 0, kGenRfc2833 = 1, kGenInband = 2, kGenLocalRfc2833 = 3, kGenLocalInband = 4 };
// IBS string: param03 tone on time and param04 pause after it, in ms.
// Extended IBS entry: second field the call-progress table row, third its
// duration in ms. In-band signal events (status opcode 2) are 16 bytes;
// digit durations in them are in ms. Detection points: 0 the local input
// (microphone), 1 network RFC 2833 events, 2 the decoded network audio
// (DTMF transport in-band only).
constexpr size_t kIbsEventSize = 16;
// Tone and digit amplitude of a level of 0 (dBm0 steps below it).
constexpr double kFullLevelAmplitude = 22000;
constexpr double kDtmfAmplitude = 6000;
// Playback voice is A-law; the firmware asks for 20 ms (20 units of 8
// bytes) while less than 40 ms wait, with a playback request packet of
// 16 bytes (byte 4 bits 2-0 = 0, bytes 8-9 the units).
constexpr int kPlayRequestUnits = 20;
constexpr size_t kPlayRequestSize = 16;
// Received RTP plays through a playout buffer of a fixed depth: the first
// packet of a stream is heard once this much audio could have gathered
// (its own length included), later packets at their timestamp's place.
constexpr int kPlayoutDepthMs = 60;

// One program block of an image. Bit 21 of the word address selects the
// external memory; `last` marks the final block.
struct Block {
    uint32_t wordAddress;
    std::vector<uint8_t> data;  // an even number of bytes
    bool last = false;
};

// Header text fields of an image.
struct Header {
    std::string version = "0100";
    std::string revision = "01";
    std::string patch = "00";
    std::string patchNumber = "00";
    std::string reserved = "SIMFW ";
    std::string month = "12";
    std::string day = "13";
    std::string year = "2026";
    std::string name = "SM4-SIM";  // up to 11 characters; byte 26 = channels
};

constexpr uint32_t kExternal = 1u << 21;

// An image in the download format from a header and blocks.
std::vector<uint8_t> BuildImage(const Header &header, const std::vector<Block> &blocks);
// Entry record for `channels` channels.
std::vector<uint8_t> EntryRecord(uint16_t channels);
// A bootable image: one external block, the entry block at word 0x4000 and
// a data block at word 0x10000 (last).
std::vector<uint8_t> MakeImage(uint16_t channels = 4);

}  // namespace firmware
}  // namespace simdsp
