// A USB drive on the simulated board. The hot-plug handling the board runs
// is played here: while a drive is inserted and USB power is on (GPIO 47
// low), /var/log/usb_status starts "MSD Device ADD" and /kolven/usb/ is the
// drive, whose files live under PHONE_ROOT's .standin/usb-drive/. A
// read-only drive refuses writes, also root's: its files are sealed memory
// files, and a missing test file cannot be created.
#pragma once

#include <string>
#include <vector>

namespace simhw {

class UsbDrive {
public:
    ~UsbDrive();
    void insert(bool readOnly);
    void remove();
    // Brings the status file and the mount point in line with the drive and
    // the power switch.
    void sync(bool power);
    bool inserted() const { return inserted_; }
    bool mounted() const { return mounted_; }
    bool readOnly() const { return readOnly_; }

private:
    void mount();
    void unmount();

    bool inserted_ = false;
    bool readOnly_ = false;
    bool mounted_ = false;
    bool everMounted_ = false;
    std::vector<int> sealed_;
};

}  // namespace simhw
