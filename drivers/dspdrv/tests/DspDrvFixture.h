// The dspdrv module on the in-process board (stepped clock), with the
// keypad module it imports from and the simulated DSP behind it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/DspCmd.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Board.h"
#include "simdsp/Dsp.h"
#include "simdsp/Firmware.h"

class DspDrvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The keypad goes first because dspdrv imports from it, and the nodes are made after both
        // loads so that the device path exists when it is opened.
        ASSERT_EQ(b.load("keypad"), 0);
        ASSERT_EQ(b.load("dspdrv"), 0);
        b.makeNodes();
        fd = b.open(AC_DRV_DEVICE_PATH, O_RDWR);
        ASSERT_GE(fd, 0);
    }

    // The length passed is that of the record type, so a test has to hand over the struct that
    // belongs to the code. Read takes a reference because the driver's answer comes back in the
    // same record.
    template <class T> ssize_t Write(const T &rec) { return b.write(fd, &rec, sizeof rec); }
    template <class T> ssize_t Read(T &rec) { return b.read(fd, &rec, sizeof rec); }

    ssize_t Download(const std::vector<uint8_t> &image)
    {
        AcDownloadImageCmd_t rec{};
        rec.cmd = AC_DOWNLOAD_DSP_IMAGE_CMD;
        // Only the address goes into the record, so the image must live until the write returns.
        // The temporary in Start() does, as it lasts to the end of the full expression.
        rec.image = image.data();
        rec.size = (uint32_t)image.size();
        return Write(rec);
    }

    static AcSetupDspCmd_t SetupRecord()
    {
        AcSetupDspCmd_t rec{};
        rec.cmd = AC_SETUP_DSP_CMD;
        rec.setupValue1 = 7;
        rec.deviceOption = 1;
        std::strcpy(rec.clientName, "deskphone");
        rec.chnlSetupValue = 5000;
        // Must cover the definitions filled in below, indexes 0 and 1.
        rec.numTones = 2;
        AcToneDef_t *dial = AcSetupToneDef(&rec, 0);
        dial->freq1 = 350;
        dial->freq2 = 440;
        dial->cadence[0] = 300;
        AcToneDef_t *busy = AcSetupToneDef(&rec, 1);
        busy->freq1 = 480;
        busy->modulation = 1;
        busy->freq2 = 620;
        busy->callWaiting = 1;
        return rec;
    }

    // Download and set-up: the DSP runs with channel 0 in PCM mode.
    void Start()
    {
        ASSERT_EQ(Download(simdsp::firmware::MakeImage()), 0);
        ASSERT_EQ(Write(SetupRecord()), 0);
    }

public:
    static AcRtpCmd_t Rtp(uint8_t chnl, uint32_t coder = 0, uint8_t srtp = 0)
    {
        AcRtpCmd_t r{};
        r.cmd = AC_ACTIVE_RTP_CMD;
        r.chnl = chnl;
        r.ssrc = 0x11223344;
        r.seqNum = 77;
        r.timeStamp = 1000;
        r.remotePayload = 0;
        r.localPayload = 0;
        r.coder = coder;
        r.coder2 = coder;
        r.dtmfMode = 1;
        r.dtmfPayload = 101;
        r.dtmfPayload2 = 101;
        r.txGain = 32;
        r.rxGain = 32;
        r.dspSrtp = srtp;
        // The two keys differ at each index, for example 1 against 0x80 at index 0, so swapping
        // them would show. They are filled in whether or not srtp is set.
        for (int i = 0; i < AC_SRTP_KEY_LEN; i++) {
            r.rxKey[i] = (uint8_t)(i + 1);
            r.txKey[i] = (uint8_t)(0x80 + i);
        }
        r.rtpCipher = 1;
        r.rtpAuth = 1;
        return r;
    }

protected:
    // Works for any record with cmd and chnl fields and leaves the rest zero.
    template <class T> static T Chnl(uint8_t cmd, uint8_t chnl)
    {
        T r{};
        r.cmd = cmd;
        r.chnl = chnl;
        return r;
    }

    simdsp::Dsp &dsp() { return b.hw().dsp(); }
    // Lets the DSP take what the host queued.
    void LetDspRun()
    {
        b.stepMs(1);
        dsp().service();
    }
    // Runs the DSP first, so a command written just before is already seen. The tests take null to
    // mean that it has not arrived.
    const simdsp::Command *Cmd(int chnl, const std::string &name)
    {
        LetDspRun();
        return dsp().command(chnl, name);
    }
    // A line shorter than the prefix compares unequal, so it is skipped without a length check.
    std::vector<std::string> LogStarting(const std::string &prefix) const
    {
        std::vector<std::string> out;
        for (const std::string &l : b.log())
            if (l.compare(0, prefix.size(), prefix) == 0)
                out.push_back(l);
        return out;
    }
    // Compares whole lines, so trailing spaces in the expected text count.
    size_t LogCount(const std::string &line) const
    {
        size_t n = 0;
        for (const std::string &l : b.log())
            n += l == line;
        return n;
    }

    phonetest::TempPhoneRoot root;
    simhw::Board b;
    int fd = -1;
};
