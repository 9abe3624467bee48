// Random command records and read requests to /dev/kvAcDrv in process, on
// the stepped clock, with the DSP downloaded and set up once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "common/DspCmd.h"
#include "simboard/Board.h"
#include "simdsp/Firmware.h"
#include "simkernel/Kernel.h"

namespace {

struct Rig {
    std::unique_ptr<simhw::Board> board;
    int fd = -1;
    std::vector<uint8_t> image = simdsp::firmware::MakeImage();
    std::vector<uint8_t> user = std::vector<uint8_t>(70000, 0x5A);  // user buffers the records point at

    Rig()
    {
        board = std::make_unique<simhw::Board>();
        board->load("keypad");
        board->load("dspdrv");
        board->makeNodes();
        fd = board->open(AC_DRV_DEVICE_PATH, O_RDWR | O_NONBLOCK);
        AcDownloadImageCmd_t d{};
        d.cmd = AC_DOWNLOAD_DSP_IMAGE_CMD;
        d.image = image.data();
        d.size = (uint32_t)image.size();
        board->write(fd, &d, sizeof d);
        AcSetupDspCmd_t s{};
        s.cmd = AC_SETUP_DSP_CMD;
        s.chnlSetupValue = 5000;
        board->write(fd, &s, sizeof s);
    }
};

// Kept for the whole run: never torn down at exit, after the simulated
// DSP's own tables.
Rig &TheRig()
{
    static Rig *rig = new Rig;
    return *rig;
}

// Address fields point into the rig's buffer (or at an unmapped page), so
// the driver's user copies never reach the fuzzer's own memory.
void FixPointers(Rig &r, uint8_t code, uint8_t *rec, uint8_t pick)
{
    const void *p = (pick & 1) ? r.user.data() : reinterpret_cast<const void *>(uintptr_t{ 16 });
    switch (code) {
    case AC_DOWNLOAD_DSP_IMAGE_CMD: {
        auto *d = reinterpret_cast<AcDownloadImageCmd_t *>(rec);
        d->image = p;
        d->size %= (uint32_t)r.user.size();
        break;
    }
    case AC_WRITE_NETWORK_PKT_CMD:
        reinterpret_cast<AcNetworkPktCmd_t *>(rec)->packet = p;
        break;
    case AC_FILE_PLAY_DATA_CMD: {
        auto *f = reinterpret_cast<AcFileDataCmd_t *>(rec);
        f->data = p;
        if (f->size > r.user.size() && (pick & 2))
            f->size %= (uint32_t)r.user.size();
        break;
    }
    default:
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Rig &r = TheRig();
    size_t at = 0;
    while (at + 2 <= size) {
        uint8_t op = data[at++];
        uint8_t pick = data[at++];
        alignas(8) uint8_t rec[sizeof(AcSetupDspCmd_t) + 8] = {};
        size_t n = std::min(size - at, (size_t)(pick % 64));
        std::memcpy(rec, data + at, n);
        at += n;
        if (op & 0x80) {
            // A read request: network (buffer in the rig) or host event.
            if (op & 1) {
                AcHostEventReq_t ev{};
                ev.req = AC_READ_HOST_EVENT;
                r.board->read(r.fd, &ev, sizeof ev);
            } else {
                AcNetworkPktReq_t req{};
                req.req = AC_READ_NETWORK_PKT;
                req.buf = r.user.data();
                req.noWait = 1;
                r.board->read(r.fd, &req, sizeof req);
            }
        } else {
            uint8_t code = op % 25;
            rec[0] = code;
            FixPointers(r, code, rec, pick);
            size_t len = code <= AC_DRV_CMD_LAST && AcDrvCmdSize(code) ? AcDrvCmdSize(code) : sizeof rec;
            r.board->write(r.fd, rec, len);
        }
        r.board->stepMs(pick & 0x0F);
    }
    return 0;
}
