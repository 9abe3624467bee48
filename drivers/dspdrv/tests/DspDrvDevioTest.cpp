// The dspdrv device reached from this process through devio, with simboard
// as a separate process: records and the data their addresses point to are
// this process's memory, read by the module as on the board.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/DspCmd.h"
#include "devio/DevIo.h"
#include "devio/DevWire.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"
#include "simdsp/Firmware.h"

namespace {

using Record = std::vector<uint8_t>;

// Copies the object's bytes as they lie in memory, so records of different types fit the one
// Record field of a table row. A pointer in the record is copied as an address and not followed,
// so the data it names must still exist when the record is written.
template <class T> Record Bytes(const T &rec)
{
    const uint8_t *p = reinterpret_cast<const uint8_t *>(&rec);
    return Record(p, p + sizeof rec);
}

// What "dsp last" answers: the DSP's last command and its packet count.
struct DspSeen {
    std::string last;
    unsigned received = 0, refused = 0;
};

class DspDevio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(board.start());
        fd = DevOpen(AC_DRV_DEVICE_PATH, O_RDWR);
        ASSERT_GE(fd, 0);
    }
    // The log is fetched while the board process still runs, since the command has to be answered
    // by it. The check covers whatever the test did, up to and including the close.
    void TearDown() override
    {
        DevClose(fd);
        std::string log = board.command("log");
        EXPECT_EQ(log.find("sleeping function called from invalid context"), std::string::npos);
        board.stop();
    }

    ssize_t Write(const Record &r) { return DevWrite(fd, r.data(), r.size()); }
    // Steps the clock first, so that what the driver has queued is taken by the DSP before the
    // question is asked. The answer is read as words: a status, the command name, then a label and
    // a number twice. If it is cut short, the missing fields keep their empty or zero values.
    DspSeen Seen()
    {
        board.command("step 2");
        std::istringstream in(board.command("dsp last"));
        DspSeen s;
        std::string ok, word;
        in >> ok >> s.last >> word >> s.received >> word >> s.refused;
        return s;
    }

    // Download from this process's memory and set up the DSP.
    void Start()
    {
        AcDownloadImageCmd_t dl{};
        dl.cmd = AC_DOWNLOAD_DSP_IMAGE_CMD;
        // The record carries the address of the fixture's own vector, which outlives the write.
        // The module reads the image through that address, not from the record.
        dl.image = image.data();
        dl.size = (uint32_t)image.size();
        ASSERT_EQ(Write(Bytes(dl)), 0);
        AcSetupDspCmd_t setup{};
        setup.cmd = AC_SETUP_DSP_CMD;
        setup.setupValue1 = 7;
        setup.deviceOption = 1;
        setup.chnlSetupValue = 5000;
        ASSERT_EQ(Write(Bytes(setup)), 0);
        std::string log = board.command("log");
        // The message is matched letter for letter, spelling included, so this text has to change
        // together with the driver's.
        ASSERT_NE(log.find("AcDrvInfo: programDownload Sucess"), std::string::npos) << log;
        board.command("step 2");
        // Set-up alone already opens channel 0. That is why the first row of the write table,
        // which opens it again, expects no packet.
        ASSERT_EQ(board.command("dsp 0 OpenChannelConfiguration"), "ok OpenChannelConfiguration");
    }

    // Declared before the board, so it is constructed first and destroyed after it.
    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
    int fd = -1;
    std::vector<uint8_t> image = simdsp::firmware::MakeImage();
};

// One write and what must follow from it. The rows share a device, so a row's result depends on
// the rows before it.
struct WriteRow {
    const char *name;
    Record record;
    ssize_t result;
    const char *command; // the DSP's last command after it, null: no packet reached the DSP
};

// Serves both the activate and the update record, which differ here in the code alone. The channel
// stays 0 from the initializer.
AcRtpCmd_t Rtp(uint8_t cmd)
{
    AcRtpCmd_t r{};
    r.cmd = cmd;
    r.ssrc = 0x11223344;
    r.seqNum = 77;
    r.coder2 = r.coder = 0;
    r.dtmfMode = 1;
    r.dtmfPayload = r.dtmfPayload2 = 101;
    r.txGain = r.rxGain = 32;
    return r;
}

TEST_F(DspDevio, WriteCodesInCallOrderReachTheDsp)
{
    Start();
    // Only the first byte is 0x55, the other 799 are zero. The data is static, so its address
    // stays good for the writes further down.
    static const uint8_t tune[800] = { 0x55 };
    static const uint8_t rtpPayload[160] = { 0xFF };
    AcToneCmd_t tone{};
    tone.cmd = AC_PLAY_TONE_CMD;
    tone.toneType = 1;
    tone.toneArg = 7;
    AcToneCmd_t stopTone = tone;
    stopTone.cmd = AC_STOP_TONE_CMD;
    AcDtmfCmd_t dtmf{};
    dtmf.cmd = AC_SEND_DTMF_CMD;
    dtmf.digit = 3;
    dtmf.direction = 1;
    dtmf.digitParam = 100;
    AcFileDataCmd_t file{};
    file.cmd = AC_FILE_PLAY_DATA_CMD;
    file.data = tune;
    file.size = sizeof tune;
    file.playMode = 1;
    AcFileDataCmd_t unreadable = file;
    // Address 16 lies in the lowest page, which a process normally does not have mapped, so
    // reading from it must fail instead of delivering bytes.
    unreadable.data = reinterpret_cast<const void *>(uintptr_t{ 16 });
    AcNetworkPktCmd_t pkt{};
    pkt.cmd = AC_WRITE_NETWORK_PKT_CMD;
    pkt.packet = rtpPayload;
    pkt.length = sizeof rtpPayload;
    AcDebugCmd_t debug{};
    debug.cmd = AC_DEBUG_CMD;
    debug.errorFlag = 1;

    // The order is part of the test. The unreadable tune comes before the start without one, which
    // shows that a failed copy leaves nothing to play; the good tune then makes the same start
    // succeed. Update follows activate, and RTP is closed before its channel. Record(8, 16) is
    // eight bytes of value 16, not a list of two, so the code reads as 16 wherever it lies in the
    // record.
    const WriteRow rows[] = {
        { "open channel 0 again", Bytes(AcChnlCmd_t{ AC_OPEN_CHANNEL_CMD, 0 }), 0, nullptr },
        { "speech path 2", Bytes(AcSpeechPathCmd_t{ AC_SET_SPEECH_PATH_CMD, 0, {}, 2 }), 0,
          "AcousticEchoCancelerConfiguration" },
        { "analog gain", Bytes(AcAnalogGainCmd_t{ AC_UPDATE_ANALOG_GAIN_CMD, 0, 9 }), 0, "CodecConfiguration" },
        { "headset while idle", Bytes(AcHeadsetCmd_t{ AC_UPDATE_HEADSET_FLAG, 1, 1 }), 0, "CodecConfiguration" },
        { "key tone flag", Bytes(AcKeyToneCmd_t{ AC_UPDATE_KEYTONE_FLAG, 1 }), 0, nullptr },
        { "key tone channel", Bytes(AcKeyToneChannelCmd_t{ AC_OPEN_CHANNEL_FOR_KEY_TONE_PLAY, {}, 1 }), 0,
          "CodecConfiguration" },
        { "play tone", Bytes(tone), 0, "SendExtendedIbsString_Format0" },
        { "stop tone", Bytes(stopTone), 0, "SendIbsStop" },
        { "send digit", Bytes(dtmf), 0, "SendIbsString" },
        { "unreadable tune", Bytes(unreadable), -1, nullptr },
        { "start without a tune", Bytes(AcChnlCmd_t{ AC_START_FILE_PLAY_CMD, 0 }), -1, nullptr },
        { "tune from this process", Bytes(file), 0, nullptr },
        { "start file play", Bytes(AcChnlCmd_t{ AC_START_FILE_PLAY_CMD, 0 }), 0, "PlaybackTdmStart" },
        { "stop file play", Bytes(AcChnlCmd_t{ AC_STOP_FILE_PLAY_CMD, 0 }), 0, "PlaybackEnd" },
        { "activate RTP", Bytes(Rtp(AC_ACTIVE_RTP_CMD)), 0, "ActivateRegularRtpChannelConfiguration" },
        { "update RTP", Bytes(Rtp(AC_UPDATE_RTP_CMD)), 0, "UpdateRegularRtpChannelConfiguration" },
        { "mute with comfort noise", Bytes(AcMuteCngCmd_t{ AC_MUTE_CNG_CMD, 0, 1, 0, 5 }), 0, "MuteCngCommand" },
        { "conference, partner without RTP", Bytes(AcConferenceCmd_t{ AC_3_WAY_CONFERENCE_CMD, 0, {}, 1, 1, {} }), 0,
          nullptr },
        { "close RTP", Bytes(AcChnlCmd_t{ AC_CLOSE_RTP_CHANNEL_CMD, 0 }), 0, "CloseRegularRtpChannelConfiguration" },
        { "close channel", Bytes(AcChnlCmd_t{ AC_CLOSE_CHANNEL_CMD, 0 }), 0, "CloseChannelConfiguration" },
        { "debug settings", Bytes(debug), 0, nullptr },
        { "code 16", Record(8, 16), -1, nullptr },
        { "code 23", Record(8, 23), -1, nullptr },
        { "channel 24", Bytes(AcChnlCmd_t{ AC_CLOSE_CHANNEL_CMD, 24 }), -1, nullptr },
    };
    for (const WriteRow &r : rows) {
        SCOPED_TRACE(r.name);
        // Taken anew for each row: its clock step also lets packets still under way from the row
        // before arrive, so they are not counted for this one.
        DspSeen before = Seen();
        EXPECT_EQ(Write(r.record), r.result);
        DspSeen after = Seen();
        if (r.command) {
            EXPECT_EQ(after.last, r.command);
            // The name alone would not prove anything where two neighbouring rows expect the same
            // command: the analog gain and headset rows both end in CodecConfiguration. The count
            // tells a new packet from the old one. It is compared with "greater", as one write may
            // send several packets.
            EXPECT_GT(after.received, before.received);
        } else {
            EXPECT_EQ(after.received, before.received) << "nothing reaches the DSP; last " << after.last;
        }
        EXPECT_EQ(after.refused, 0u) << "the DSP refused a command";
    }

    // A network packet from this process's memory: one packet more at the
    // DSP, its RTP command untouched.
    ASSERT_EQ(Write(Bytes(Rtp(AC_ACTIVE_RTP_CMD))), 0);
    DspSeen before = Seen();
    EXPECT_EQ(Write(Bytes(pkt)), 0);
    DspSeen after = Seen();
    // Exactly one more here. The packet raises the count without being a command, so the last
    // command name must stay as it was.
    EXPECT_EQ(after.received, before.received + 1);
    EXPECT_EQ(after.last, before.last);
    pkt.packet = reinterpret_cast<const void *>(uintptr_t{ 16 });
    // Unlike the unreadable tune, which returns -1, this write reports success. The unchanged
    // count and the log line are what show that the payload was not sent.
    EXPECT_EQ(Write(Bytes(pkt)), 0) << "a payload that cannot be read is logged, not sent";
    EXPECT_EQ(Seen().received, after.received);
    EXPECT_NE(board.command("log").find("ProcWriteVoPPNw copy_from_user Failed"), std::string::npos);
}

// Reads that find nothing are answered on this side, as the driver answers
// them; one that has something waiting, or would wait, goes to the driver.
TEST_F(DspDevio, ReadsThatFindNothingDoNotCrossTheSocket)
{
    uint8_t data[AC_MAX_NETWORK_PKT_LEN];
    auto hostRead = [&] {
        AcHostEventReq_t r{};
        r.req = AC_READ_HOST_EVENT;
        return DevRead(fd, &r, sizeof r);
    };
    auto networkRead = [&](uint32_t noWait) {
        AcNetworkPktReq_t r{};
        r.req = AC_READ_NETWORK_PKT;
        r.buf = data;
        r.noWait = noWait;
        return DevRead(fd, &r, sizeof r);
    };
    // Crossings of one read, and its result.
    auto crossings = [&](const std::function<ssize_t()> &read, ssize_t *rc = nullptr) {
        // The counter is cumulative, so the difference over one read is the number of times it
        // went to the driver.
        unsigned long calls = DevWireCalls();
        ssize_t got = read();
        if (rc)
            *rc = got;
        return DevWireCalls() - calls;
    };
    auto host = [&] { return hostRead(); };
    auto network = [&] { return networkRead(1); };

    // This read is not counted, as the setting up it does may itself cross. The counted reads
    // start after it.
    EXPECT_EQ(hostRead(), 0);  // sets up the page's rules
    // Repeated, so that a read answered on this side is also shown to leave the next one answered
    // here.
    for (int i = 0; i < 3; i++) {
        ssize_t rc = -1;
        EXPECT_EQ(crossings(host, &rc), 0u) << "stopped DSP, host read " << i;
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(crossings(network, &rc), 0u) << "stopped DSP, network read " << i;
        EXPECT_EQ(rc, 0);
    }
    // With noWait at 0 the read must cross although nothing is waiting, because only the driver
    // can hold the caller.
    EXPECT_EQ(crossings([&] { return networkRead(0); }), 1u) << "a read that may wait";
    EXPECT_EQ(crossings([&] { return DevRead(fd, data, 0); }), 1u) << "an empty buffer";

    // A running DSP sends its sync to the host every 10 s: the host read
    // crosses until the ring is empty again, the network read stays here.
    Start();
    // The reads happen in the loop condition, so the body is empty. The limit of 20 keeps a ring
    // that never empties from hanging the test; the check after the loop then tells drained from
    // given up.
    for (int i = 0; i < 20 && crossings(host) != 0; i++) {
    }
    EXPECT_EQ(crossings(host), 0u) << "host ring drained";
    // 10000 ms is one full sync period, so a sync must be waiting afterwards. The network read is
    // tried first and must still stay on this side, which shows that the two rings are judged
    // separately.
    board.command("step 10000");
    EXPECT_EQ(crossings(network), 0u);
    EXPECT_EQ(crossings(host), 1u) << "a sync waits";
    for (int i = 0; i < 20 && crossings(host) != 0; i++) {
    }
    EXPECT_EQ(crossings(host), 0u);
}

}  // namespace
