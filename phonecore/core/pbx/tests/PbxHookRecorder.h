/* Test doubles for the daemon's side of the PBX texts. */
#ifndef PBX_TESTS_PBXHOOKRECORDER_H
#define PBX_TESTS_PBXHOOKRECORDER_H

#include <string>
#include <vector>

#include "config/PhoneCnfgStore.h"
#include "pbx/PbxCmd.h"

struct UiSent {
    uint32_t msgType;
    uint8_t ie;
    uint8_t subIe;
    std::vector<uint8_t> data;
};

struct HookRecord {
    std::vector<UiSent> ui;
    std::vector<std::string> calls; /* "tone 3", "led 4 1 2", ... */
    std::vector<std::string> logs;
    std::vector<std::pair<int, std::string>> infos;
    uint32_t callFsmState = 0;
    uint32_t autoCnfgState = 0;
};

extern HookRecord rec;
void InstallRecorder();

#endif
