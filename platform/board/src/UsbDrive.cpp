/*
 * Plays a USB drive by making its files appear at, and vanish from, the mount point. insert and
 * remove record what is plugged in; sync compares that with the power switch, does the mounting or
 * unmounting and then writes the status file. A writable drive is a single symlink to the drive
 * directory, while a read-only one is a directory of links to sealed memory files that this
 * process holds open.
 */
#include "UsbDrive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "phonesys/Path.h"

namespace simhw {

namespace {

const char kStatus[] = "/var/log/usb_status";
const char kMount[] = "/kolven/usb";
const char kDrive[] = "/.standin/usb-drive";
const char kTestFile[] = "usbTestFile";

void WriteStatus(const char *line)
{
    SysMakeDirs("/var/log");
    std::ofstream(SysPath(kStatus), std::ios::trunc) << line << "\n";
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A memory file holding `bytes` that no one can change any more.
int SealedFile(const std::string &bytes)
{
    // Sealing must be allowed at creation, and the contents written before the write seal goes on.
    // F_SEAL_SEAL then fixes the set of seals itself.
    int fd = memfd_create("usb-drive-file", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    if (write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size() ||
        fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Gives a path such as /proc/1234/fd/7, through which other processes can open the file. It works
// only while this process keeps the descriptor open.
std::string FdPath(int fd)
{
    return "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(fd);
}

}  // namespace

UsbDrive::~UsbDrive()
{
    if (mounted_)
        unmount();
}

void UsbDrive::insert(bool readOnly)
{
    // Dropping the old mount makes the next sync mount again, so a changed readOnly takes effect.
    if (mounted_)
        unmount();
    inserted_ = true;
    readOnly_ = readOnly;
    SysMakeDirs((std::string(kDrive) + "/").c_str());
}

void UsbDrive::remove()
{
    inserted_ = false;
}

// The status line is written after the mount or unmount, so whoever reads ADD finds the files in
// place. With no change the status file is left as it was.
void UsbDrive::sync(bool power)
{
    const bool want = inserted_ && power;
    if (want == mounted_)
        return;
    if (want) {
        mount();
        WriteStatus("MSD Device ADD");
    } else {
        unmount();
        WriteStatus("MSD Device REMOVE");
    }
}

void UsbDrive::mount()
{
    const std::string mountPoint = SysPath(kMount), drive = SysPath(kDrive);
    SysMakeDirs("/kolven/");
    ::remove(mountPoint.c_str());
    // Set whatever happens below: a failed symlink is only logged, and later syncs do not try
    // again.
    mounted_ = true;
    everMounted_ = true;
    if (!readOnly_) {
        if (symlink(drive.c_str(), mountPoint.c_str()) != 0)
            perror("simboard: usb mount");
        return;
    }
    // Read-only: each file a sealed copy; a missing test file points where
    // nothing can be created.
    mkdir(mountPoint.c_str(), 0755);
    bool testFile = false;
    if (DIR *d = opendir(drive.c_str())) {
        while (struct dirent *e = readdir(d)) {
            const std::string name = e->d_name;
            struct stat st;
            if (stat((drive + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            int fd = SealedFile(ReadAll(drive + "/" + name));
            if (fd < 0)
                continue;
            // Kept open until unmount, because the links lead through these descriptors.
            sealed_.push_back(fd);
            if (symlink(FdPath(fd).c_str(), (mountPoint + "/" + name).c_str()) == 0 && name == kTestFile)
                testFile = true;
        }
        closedir(d);
    }
    // Also true when the drive has the test file but it could not be sealed or linked.
    if (!testFile) {
        const std::string nowhere = "/proc/" + std::to_string(getpid()) + "/fd/none";
        if (symlink(nowhere.c_str(), (mountPoint + "/" + kTestFile).c_str()) != 0)
            perror("simboard: usb mount");
    }
    chmod(mountPoint.c_str(), 0555);
}

void UsbDrive::unmount()
{
    const std::string mountPoint = SysPath(kMount);
    struct stat st;
    if (lstat(mountPoint.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            unlink(mountPoint.c_str());
        } else if (S_ISDIR(st.st_mode)) {
            // mount left the directory at 0555; its entries cannot be unlinked without write
            // permission unless the process is root.
            chmod(mountPoint.c_str(), 0755);
            if (DIR *d = opendir(mountPoint.c_str())) {
                while (struct dirent *e = readdir(d))
                    if (e->d_name[0] != '.')
                        unlink((mountPoint + "/" + e->d_name).c_str());
                closedir(d);
            }
            rmdir(mountPoint.c_str());
        }
    }
    for (int fd : sealed_)
        close(fd);
    sealed_.clear();
    mounted_ = false;
}

}  // namespace simhw
