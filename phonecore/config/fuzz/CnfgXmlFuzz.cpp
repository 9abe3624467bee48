// Every provisioning parser of the configuration store over one input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/ContactCnfgStore.h"
#include "config/FeatureCnfgStore.h"
#include "config/LanguageStrStore.h"
#include "config/ListCnfgStore.h"
#include "config/NwCnfgStore.h"
#include "config/PhoneCnfgStore.h"
#include "phonesys/Path.h"
#include "phonesys/SysLog.h"

// Writes the input to a temporary file and runs the phone, feature, list, contact, language and
// network parsers over it one after another. Each gets a zeroed target of its own, so no result of
// one parser or of an earlier input is carried into the next target. Return values are ignored,
// since only crashes and sanitizer reports matter here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SysSetLogHook([](const char *) {});
    // The parsers take a system path: the file goes in the phone root's /tmp.
    static const bool made = SysMakeDirs("/tmp");
    (void)made;
    std::string file = SysPath("/tmp") + "/cnfgxmlfuzzXXXXXX";
    int fd = mkstemp(file.data());
    if (fd < 0)
        return 0;
    // The parsers get the path below the phone root, while write and unlink use the full one: a
    // file ending in /cnfgxmlfuzzAb12Cd is passed as /tmp/cnfgxmlfuzzAb12Cd.
    const std::string sysPath = "/tmp" + file.substr(file.rfind('/'));
    const char *path = sysPath.c_str();
    // A short write would test a different input from the one given, so that run is skipped.
    if (write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        unlink(file.c_str());
        return 0;
    }
    close(fd);

    // Taken from the input's size, so the same input always replays with the same server type: 5
    // bytes give 9, 4 bytes give 3.
    phoneCnfg.serverType = size % 2 ? 9 : 3;
    PhoneCnfg_t phone{};
    XmlParse_PhoneCnfg(path, &phone);
    SipCnfg_t sip{};
    XmlParse_SipCnfg(path, &sip);
    GenCnfg_t gen{};
    XmlParse_GenCnfg(path, &gen);
    CallFwdCnfg_t fwd{};
    XmlParse_CallFwdCnfg(path, &fwd);
    CallFwdScheduledCnfg_t sch{};
    XmlParse_CallFwdScheduledCnfg(path, &sch);
    CallFwdNotRegisterCnfg_t nreg{};
    XmlParse_CallFwdNotRegisterCnfg(path, &nreg);
    DndCnfg_t dnd{};
    XmlParse_DndCnfg(path, &dnd);
    DynamicLockCnfg_t lock{};
    XmlParse_DynamicLockCnfg(path, &lock);
    HotlineCnfg_t hot{};
    XmlParse_HotlineCnfg(path, &hot);
    PresenceCnfg_t pres{};
    XmlParse_PresenceCnfg(path, &pres);
    TrunkResCnfg_t res{};
    XmlParse_TrunkResCnfg(path, &res);
    CallPickUpCnfg_t pick{};
    XmlParse_ParseCallPickUpCnfg(path, &pick);
    // The list parsers receive a bare pointer, so each vector must have the full number of
    // entries.
    std::vector<AlarmCnfg_t> alarm(ALARM_CNFG_MAX);
    XmlParse_ParseAlarmCnfg(path, alarm.data());
    std::vector<ReminderCnfg_t> reminder(REMINDER_CNFG_MAX);
    XmlParse_ParseReminderCnfg(path, reminder.data());
    std::vector<AutoRedialCnfg_t> redial(AUTO_REDIAL_CNFG_MAX);
    XmlParse_ParseAutoRedialCnfg(path, redial.data());
    std::vector<AccountCodeCnfg_t> act(ACCOUNT_CODE_CNFG_MAX);
    XmlParse_ParseActCodeCnfg(path, act.data());
    std::vector<MessageWaitCnfg_t> mw(MESSAGE_WAIT_CNFG_MAX);
    XmlParse_MessageWaitCnfg(path, mw.data());
    std::vector<PageZoneCnfg_t> zone(PAGE_ZONE_CNFG_MAX);
    XmlParse_PageZoneCnfg(path, zone.data());
    std::vector<TrunkNameCnfg_t> trunk(TRUNK_NAME_CNFG_MAX);
    XmlParse_TrunkNameCnfg(path, trunk.data());
    std::vector<StationContactCnfg_t> station(STATION_CONTACT_CNFG_MAX);
    XmlParse_ParseStationContactCnfg(path, station.data());
    std::vector<GlobalContactCnfg_t> g1(GLOBAL_CONTACT1_3_CNFG_MAX), g2(GLOBAL_CONTACT2_CNFG_MAX),
        g3(GLOBAL_CONTACT3_CNFG_MAX);
    unsigned char has2 = 0, has3 = 0;
    XmlParse_ParseGlobalContactCnfg(path, g1.data(), GLOBAL_CONTACT1_3_CNFG_MAX, g2.data(), g3.data(), &has2, &has3);
    std::unique_ptr<LanguageStrCnfg_t> lang(new LanguageStrCnfg_t{});
    XmlParse_ParseLanguageCnfg(path, lang.get());
    NwCnfg_t nw{};
    XmlParse_NwCnfg(path, &nw);
    WiFiPortCnfg_t wifi{};
    XmlParse_WifiNwCnfg(path, &wifi);
    NwLibCnfg_t lib{};
    XmlParse_NwLibCnfg(path, &lib);
    // Without this every run would leave a file behind.
    unlink(file.c_str());
    return 0;
}
