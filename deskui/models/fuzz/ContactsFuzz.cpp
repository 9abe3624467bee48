// Arbitrary bytes as a call-log file, each directory file, the buddy and
// the favourites file: the first byte picks the file, the rest is its
// content, read through the logs' constructors and the directory model's
// loads; for the directory files the same bytes then arrive as a presence
// report and a BLF line state.
#include "CallLogs.h"
#include "Contact.h"
#include "FuzzSetup.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const char *const kFiles[] = {
    "receivedCallLog.cnfg",      "dialedCallLog.cnfg",   "missedcallLog.cnfg",         STATION_CONTACT_CNFG_FILE,
    GLOBAL_CONTACT1_CNFG_FILE,   GLOBAL_CONTACT1_2_CNFG_FILE, GLOBAL_CONTACT1_3_CNFG_FILE, GLOBAL_CONTACT2_CNFG_FILE,
    GLOBAL_CONTACT3_CNFG_FILE,   BUDDY_LIST_CNFG_FILE, FAVOURITE_CONTACTS_CNFG_FILE,
};

struct Setup {
    Setup()
    {
        fuzzsetup::QuietInOwnRoot("contacts_fuzz");
        static int argc = 1;
        static char name[] = "contacts_fuzz";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Setup *setup = new Setup;
    (void)setup;
    if (size < 1 || size > 120000)
        return 0;
    const std::size_t which = data[0] % (sizeof(kFiles) / sizeof(kFiles[0]));
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, kFiles[which], 0);
    CnfgWriteImage(path, CNFG_NO_VERSION, data + 1, size - 1);
    switch (which) {
    case 0: {
        ReceivedCallLog log;
        for (int i = 0; i < log.rowCount(); ++i)
            log.data(log.index(i), Qt::UserRole + 1 + i % 12);
        break;
    }
    case 1: {
        DialedCallLog log;
        log.getCode(quint8(size % 21));
        break;
    }
    case 2: {
        MissedCallLog log;
        log.procViewClose();
        break;
    }
    default: {
        Contact contact;
        QObject::connect(&contact, &Contact::sigGetServerType, [](quint8 *t) { *t = 7; });
        contact.updateContactDirFlag(true, true, true);
        contact.iEReadFileHandler();
        contact.storeAddedGlobalContact(1000);
        // The same bytes as a presence report and a BLF line state (IE 15/19)
        // merged into what was loaded.
        PresenceStatusInfo_t presence;
        std::memset(&presence, 0, sizeof presence);
        std::memcpy(&presence, data + 1, std::min(size - 1, sizeof presence));
        contact.updatePresenceData(presence);
        BlfStatusInfo_t blf;
        std::memset(&blf, 0, sizeof blf);
        std::memcpy(&blf, data + 1, std::min(size - 1, sizeof blf));
        contact.updateBlfInfo(blf, quint8(data[0] % 28), quint8(data[0] % 6));
        break;
    }
    }
    return 0;
}
