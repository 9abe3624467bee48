/*
 * Replaces the pbxHooks callbacks with lambdas that write their arguments into the global rec, so
 * a test can drive the PBX code and then compare plain strings and bytes. Acting hooks append in
 * call order, while the two state hooks answer from fields of rec. Installing also discards
 * earlier records and clears phoneCnfg, so it has to come before a test's own settings.
 */
#include "PbxHookRecorder.h"

#include <string.h>

HookRecord rec;

void InstallRecorder()
{
    rec = HookRecord();
    memset(&pbxHooks, 0, sizeof pbxHooks);
    pbxHooks.log = [](uint32_t, const char *l) { rec.logs.push_back(l); };
    pbxHooks.sendToUi = [](uint32_t t, uint8_t ie, uint8_t sub, const void *d, uint16_t n) {
        const uint8_t *p = (const uint8_t *)d;
        // The bytes are copied because the sender's buffer need not outlive the call.
        rec.ui.push_back({t, ie, sub, std::vector<uint8_t>(p, p + n)});
    };
    // Read when called, so a test can set the state after installation.
    pbxHooks.getCallFsmState = [] { return rec.callFsmState; };
    pbxHooks.setCallFsmProgressTone = [](uint8_t v) { rec.calls.push_back("cptg " + std::to_string(v)); };
    pbxHooks.setCallFsmCallType = [](uint32_t v) { rec.calls.push_back("calltype " + std::to_string(v)); };
    pbxHooks.startTone = [](uint8_t v) { rec.calls.push_back("tone " + std::to_string(v)); };
    pbxHooks.stopTone = [] { rec.calls.push_back("tone off"); };
    pbxHooks.setMuteMode = [](uint8_t on) { rec.calls.push_back(on ? "mute on" : "mute off"); };
    pbxHooks.setLedCadence = [](uint8_t k, uint8_t c, uint8_t t) {
        rec.calls.push_back("led " + std::to_string(k) + " " + std::to_string(c) + " " + std::to_string(t));
    };
    pbxHooks.procRecnfg = [](uint8_t v) { rec.calls.push_back("recnfg " + std::to_string(v)); };
    pbxHooks.setFileRequestFlag = [](uint32_t f) { rec.calls.push_back("file " + std::to_string(f)); };
    pbxHooks.getAutoCnfgState = [] { return rec.autoCnfgState; };
    pbxHooks.changeAutoCnfgState = [](uint32_t s) { rec.calls.push_back("autocnfg " + std::to_string(s)); };
    pbxHooks.procAnswerMode = [](uint8_t i, unsigned char *, unsigned char *) {
        rec.calls.push_back("answer " + std::to_string(i));
    };
    pbxHooks.sendSipInfo = [](uint8_t kind, const char *t) { rec.infos.push_back({kind, t}); };
    memset(&phoneCnfg, 0, sizeof phoneCnfg);
    // The memset leaves 0 in the key map; the LED tests need 200 there for a key to count as free.
    for (int32_t &k : phoneCnfg.keyMap)
        k = 200;
}
