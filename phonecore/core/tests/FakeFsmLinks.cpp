// Recording stand-ins of the phone state machine and packet capture, for
// the core's tests (the rest: PhoneFsmStandIns.cpp).
#include "FakeLinks.h"

#include "core/CoreLinks.h"

extern "C" {
void InitPhoneInfo(void) { Note("InitPhoneInfo"); }
uint32_t GetPhoneState(void) { return fakeLinks.phoneState; }
void ProcPhStateChange(uint32_t s) { Note("ProcPhStateChange %u", s); }
void SetPhoneCnfgRefreshed(void) { Note("SetPhoneCnfgRefreshed"); }
void NwStateChangeCallBack(uint32_t s) { Note("NwStateChangeCallBack %u", s); }
int LocalNetworkMenuExit(NwCnfg_t *)
{
    Note("LocalNetworkMenuExit");
    return 1;
}
void StartPcap(void) { Note("StartPcap"); }
void StopPcap(void) { Note("StopPcap"); }
}
