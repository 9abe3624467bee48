/* Answer mode, ringing and its timers, ringer LED, waiting tone, dial and
 * test tones, and the live audio device with the hook switch. */
#include <string.h>

#include "config/DeviceCnfgStore.h"
#include "core/CoreLinks.h"
#include "core/DebugLog.h"
#include "core/Led.h"
#include "core/PbxStore.h"
#include "core/SysTimer.h"

// Turns call events, timer expiries and hook or key presses into ringing, tones, LEDs and a choice
// of audio device, and posts events to the call state machine. An incoming call enters through
// ProcAnswerModeCmd, which may ring through StartRingTone; one-shot timers then delay the ring,
// silence it or answer the call. The ring code shares callInfo and the four timer ids, while the
// hook code shares hookState, audioPath and releasedPath. Most decisions depend on the state
// machine's current state, so the same request can ring, only arm a timer or do nothing.
uint8_t ringMuteFlag;
// Each id holds TIMER_INDEX_NONE whenever its timer is not running, which is what lets the stop
// functions be called at any time.
uint32_t ringAckTimerId = TIMER_INDEX_NONE;
uint32_t autoAnswerTimerId = TIMER_INDEX_NONE;
uint32_t ringDelayTimerId = TIMER_INDEX_NONE;
uint32_t callTimerId = TIMER_INDEX_NONE;

namespace {

// NO_CALL_INDEX is a sentinel in the same number space as indexes into callMsgInfo, so it must
// never equal a usable index.
enum { TICKS_PER_SECOND = 10, NO_CALL_INDEX = 20, FEATURE_ANSWER = 91 };
enum { PBX_CALL_ALERTING = 3 };

// Position of the handset itself, kept apart from audioPath: with the handset lifted, the live
// device can still be the speaker or headset.
uint32_t hookState = PH_HOOK_ON;
// Device now live. PH_AUDIO_NONE means no device is live, and DispatchHookEvent relies on that to
// tell starting a call from moving one between devices.
uint32_t audioPath = PH_AUDIO_NONE;
/* The handset, when it was live as a call ended that its user had not hung
 * up: putting it down then still ends the call. */
uint32_t releasedPath = PH_AUDIO_NONE;

int RingAckTimerExpiry(uint32_t);
int AutoAnswerTimerExpiry(uint32_t);
int RingDelayTimerExpiry(uint32_t);
int CallTimerExpiry(uint32_t);

void StartSecondsTimer(uint32_t &id, unsigned long seconds, int (*cb)(uint32_t), const char *failText)
{
    // The old timer has to be stopped before its id is overwritten, otherwise it would run on with
    // nothing left to stop it by. A 5 second request becomes 50 ticks.
    StopApplTimer(id);
    id = StartApplTimer(TIMER_ONE_SHOT, seconds * TICKS_PER_SECOND, cb, 0);
    if (id == TIMER_INDEX_NONE)
        DebugPrint(DBG_CALL_ERR, "%s", failText);
}

void StopSecondsTimer(uint32_t &id)
{
    StopApplTimer(id);
    id = TIMER_INDEX_NONE;
}

uint32_t RingPathOfSelection()
{
    return callInfo.ringer.ringerSelection == 1 ? PH_AUDIO_HEADSET : PH_AUDIO_SPEAKER;
}

void AcknowledgeStep()
{
    // An acknowledge time of zero means no limit: the ring is then not silenced by this timer.
    if (callInfo.ringer.acknowledgeTimer != 0)
        StartRingAckTimer(callInfo.ringer.acknowledgeTimer);
}

int RingAckTimerExpiry(uint32_t)
{
    // A one-shot timer is finished once it fires, so its id is dropped first; a later stop then
    // cannot act on a stale index. The other expiry handlers do the same.
    ringAckTimerId = TIMER_INDEX_NONE;
    StopMediaLibTone();
    // With ringMuted set, a later answer mode 0 command still lights the ringer LED but does not
    // ring again.
    callInfo.ringMuted = 1;
    callInfo.ringing = 0;
    return 1;
}

int RingDelayTimerExpiry(uint32_t)
{
    ringDelayTimerId = TIMER_INDEX_NONE;
    // The state is read again because the call may have moved on during the delay. In the error
    // state no ring is played, yet the acknowledge timer still runs, matching StartRingTone.
    uint32_t state = GetCallFsmState();
    if (state == CALLFSM_STATE_RINGING) {
        callInfo.ringing = 1;
        StartMediaLibRing(callInfo.ringCadence, RingPathOfSelection(), callInfo.ringer.ringerVol);
        AcknowledgeStep();
    } else if (state == CALLFSM_STATE_ERROR) {
        AcknowledgeStep();
    }
    return 1;
}

void PostAnswerFeature()
{
    // The static event is cleared on each use so nothing from an earlier post remains. With
    // callIndex out of range, data[0] stays 0.
    static CallEv_t ev;
    memset(&ev, 0, sizeof ev);
    ev.type = CALL_EV_FEATURE_KEY;
    ev.data.featureEv.feature = FEATURE_ANSWER;
    ev.data.featureEv.subIe = 0;
    if (callInfo.callIndex < MAX_CALL_MSG)
        ev.data.featureEv.data[0] = callMsgInfo[callInfo.callIndex].callId;
    PostEvCallFsm(&ev);
}

int AutoAnswerTimerExpiry(uint32_t)
{
    autoAnswerTimerId = TIMER_INDEX_NONE;
    // The timer is started while the machine is still idle, so by expiry it must have reached
    // ringing; in any other state the answer is dropped and logged.
    if (GetCallFsmState() == CALLFSM_STATE_RINGING)
        PostAnswerFeature();
    else
        DebugPrint(DBG_CALL_ERR, "Auto Answer Timer timeout in Invalid state\n");
    return 1;
}

int CallTimerExpiry(uint32_t)
{
    callTimerId = TIMER_INDEX_NONE;
    static CallEv_t ev;
    memset(&ev, 0, sizeof ev);
    ev.type = CALL_EV_TIMER_EXPIRED;
    PostEvCallFsm(&ev);
    return 1;
}

/* Best alerting call of answer mode 0 in the call store: the first one,
 * replaced only by a strictly higher priority. NO_CALL_INDEX when none;
 * *better is set when a later entry replaced the first. */
uint8_t BestAlertingCall(bool *better, bool *inProgress)
{
    uint8_t best = NO_CALL_INDEX;
    // The scan ends at the first unused entry, so calls must be packed from index 0. With alerting
    // priorities 2, 5, 5 at indexes 0 to 2 the result is 1 and *better is true, since the equal
    // third entry does not replace the second.
    for (uint8_t i = 0; i < MAX_CALL_MSG && callMsgInfo[i].inUse; i++) {
        const CallMsgInfo_t &e = callMsgInfo[i];
        // Tested before the alerting filter, because these states belong to calls that the filter
        // skips.
        if (inProgress && (e.callState == 4 || e.callState == 13 || e.callState == 15))
            *inProgress = true;
        if (e.callState != PBX_CALL_ALERTING || e.answerMode != 0)
            continue;
        if (best == NO_CALL_INDEX) {
            best = i;
        } else if (e.priority > callMsgInfo[best].priority) {
            best = i;
            if (better)
                *better = true;
        }
    }
    return best;
}

/* Volume pair of a phone path in the volume record (handset, headset,
 * speaker order there). */
const uint8_t *VolumePair(uint32_t path)
{
    static const uint8_t slot[] = { VOLUME_PATH_HANDSET, VOLUME_PATH_SPEAKER, VOLUME_PATH_HEADSET };
    // The slot table translates path numbering into the record's order and has three entries, so
    // PH_AUDIO_NONE must not be passed. Callers read two bytes from the returned address, so the
    // second level has to follow txLevel directly.
    return &volumeCnfg.path[slot[path]].txLevel;
}

void SwitchOffLedOf(uint32_t path)
{
    if (path == PH_AUDIO_HEADSET)
        SetHeadSetLed(HEADSET_LED_OFF);
    else if (path == PH_AUDIO_SPEAKER)
        SetSpeakerLed(SPEAKER_LED_OFF);
}

/* The device the user is on: handset when lifted, else headset when
 * connected, else speaker. */
uint32_t DeviceInUse()
{
    if (hookState == PH_HOOK_OFF)
        return PH_AUDIO_HANDSET;
    return accessoriesCnfg.headsetConnectivity == 1 ? PH_AUDIO_HEADSET : PH_AUDIO_SPEAKER;
}

void PostHookEvent(uint32_t type, uint8_t key, uint8_t keyType)
{
    // One static event serves both on-hook and off-hook posts, so it is cleared before each one is
    // filled in.
    static CallEv_t ev;
    memset(&ev, 0, sizeof ev);
    ev.type = type;
    ev.data.keyEv.keyType = keyType;
    ev.data.keyEv.key = key;
    PostEvCallFsm(&ev);
}

}  // namespace

extern "C" {

uint32_t StartApplTimer(unsigned char mode, unsigned long ticks, int (*callback)(uint32_t), unsigned long arg)
{
    TimerConf_t conf = { (uint32_t)ticks, (uint32_t)arg, mode, callback };
    uint32_t index = TIMER_INDEX_NONE;
    // Failure is turned into TIMER_INDEX_NONE, so callers can store the result directly and later
    // stop or reload it without a separate check.
    if (!StartTimer(conf, &index))
        return TIMER_INDEX_NONE;
    return index;
}

void StopApplTimer(unsigned long index)
{
    if (index != TIMER_INDEX_NONE)
        StopTimer((uint32_t)index);
}

void ReloadApplTimer(unsigned long index, unsigned long ticks)
{
    if (index != TIMER_INDEX_NONE)
        ReloadTimer((uint32_t)index, (uint32_t)ticks);
}

void StartRingAckTimer(unsigned long s)
{
    StartSecondsTimer(ringAckTimerId, s, RingAckTimerExpiry, "Failed to start Ring Ack timer\n");
}

void StartAutoAnswerTimer(unsigned long s)
{
    StartSecondsTimer(autoAnswerTimerId, s, AutoAnswerTimerExpiry, "Failed to start Auto Answer timer\n");
}

void StartRingDelayTimer(unsigned long s)
{
    StartSecondsTimer(ringDelayTimerId, s, RingDelayTimerExpiry, "Failed to start Ring Delay timer\n");
}

void StartCallTimer(unsigned long s)
{
    StartSecondsTimer(callTimerId, s, CallTimerExpiry, "Failed to start call inter digit wait timer\n");
}

void StopRingAckTimer(void) { StopSecondsTimer(ringAckTimerId); }
void StopRingDelayTimer(void) { StopSecondsTimer(ringDelayTimerId); }
void StopAutoAnswerTimer(void) { StopSecondsTimer(autoAnswerTimerId); }
void StopCallTimer(void) { StopSecondsTimer(callTimerId); }

void ProcMenuAccessRequest(void)
{
    // Only the acknowledge and auto answer timers end here; a pending ring delay and the call
    // timer keep running.
    StopRingAckTimer();
    StopAutoAnswerTimer();
}

uint32_t RingTuneOfCadence(RingToneCad_e cadence)
{
    // Cadences without a case of their own, such as 1, fall back to the internal call tune.
    const RingerCnfg_t &r = callInfo.ringer;
    switch (cadence) {
    case 2: return r.externalCallTune;
    case 3: case 4: case 8: return r.cbNotificationCallTune;
    case 5: case 7: return r.alarmCallTune;
    case 6: case 15: return r.emergencyCallTune;
    case 11: case 13: return r.priorityCallTune;
    default: return r.internalCallTune;
    }
}

void ProcAnswerModeCmd(unsigned char index, unsigned char *verdict, unsigned char *ledFlag)
{
    uint32_t state = GetCallFsmState();
    // On a bad index the function returns before writing, so *verdict and *ledFlag keep whatever
    // the caller put there.
    if (index >= MAX_CALL_MSG)
        return;
    const CallMsgInfo_t &e = callMsgInfo[index];
    // Cadence and index are stored before any ringing starts, because the delay and auto answer
    // timers read them from callInfo when they expire.
    callInfo.ringCadence = e.ringCadence;
    callInfo.callIndex = index;
    StopRingTest(0);
    // Defaults for the answer modes that do not override them. Mode 0 gives 180; modes 1 and 3
    // give 200 only when idle and clear the LED flag; mode 2 gives 200 when idle or ringing.
    unsigned char v = 200, led = 1;
    switch (e.answerMode) {
    case 0:
        v = 180;
        StartMediaLibRingerLed();
        // The LED is already started at this point, so a muted call is still shown. The break
        // skips the auto answer timer as well as the ring.
        if (callInfo.ringMuted == 1)
            break;
        if (state == CALLFSM_STATE_IDLE) {
            StartRingTone(callInfo.ringCadence);
            if (autoAnswer.autoAnswerEnableFlag == 1 && autoAnswer.autoAnswerTimer != 0)
                StartAutoAnswerTimer(autoAnswer.autoAnswerTimer);
        } else if (state == CALLFSM_STATE_ERROR) {
            StartRingTone(callInfo.ringCadence);
        } else if (state == CALLFSM_STATE_RINGING && callInfo.ringing == 1) {
            // An audible ring is restarted directly with the new cadence, bypassing StartRingTone
            // so that the running acknowledge timer is not extended.
            StartMediaLibRing(callInfo.ringCadence, RingPathOfSelection(), callInfo.ringer.ringerVol);
        }
        break;
    case 1:
    case 3:
        if (state != CALLFSM_STATE_IDLE)
            v = 180;
        led = 0;
        break;
    case 2:
        if (state != CALLFSM_STATE_IDLE && state != CALLFSM_STATE_RINGING)
            v = 180;
        break;
    default:
        break;
    }
    if (verdict)
        *verdict = v;
    if (ledFlag)
        *ledFlag = led;
}

void StartRingTone(RingToneCad_e cadence)
{
    uint32_t sel = callInfo.ringer.ringerSelection;
    uint32_t path = sel == 0 ? PH_AUDIO_SPEAKER : sel == 1 ? PH_AUDIO_HEADSET : 4;
    bool error = GetCallFsmState() == CALLFSM_STATE_ERROR;
    // These cadences ignore both the mute flag and the ringer mode: cadence 6 rings at once even
    // with ringMuteFlag at 1.
    bool urgent = cadence == 5 || cadence == 6 || cadence == 7 || cadence == 15;
    if (!urgent) {
        if (ringMuteFlag == 1)
            return;
        // Mode 1 hands over to RingDelayTimerExpiry, which rings and arms the acknowledge timer
        // later. Any other nonzero mode stays silent and arms nothing.
        if (callInfo.ringer.ringerMode == 1) {
            StartRingDelayTimer(callInfo.ringer.ringerDelayTimer);
            return;
        }
        if (callInfo.ringer.ringerMode != 0)
            return;
    }
    if (!error) {
        callInfo.ringing = 1;
        StartMediaLibRing(cadence, path, callInfo.ringer.ringerVol);
    }
    AcknowledgeStep();
}

void StopRingTone(unsigned char alsoLed)
{
    // The delay timer must be stopped along with the tone, or its expiry could start the ring
    // again. The auto answer timer is left running.
    StopRingAckTimer();
    StopRingDelayTimer();
    StopMediaLibTone();
    if (alsoLed == 1)
        StopMediaLibRingerLed();
}

void UpdateRingerLed(void)
{
    bool better = false;
    uint8_t best = BestAlertingCall(&better, nullptr);
    if (best == NO_CALL_INDEX) {
        StopMediaLibRingerLed();
        return;
    }
    // When neither condition holds, the LED is left as it was; it is switched off only when no
    // call is alerting.
    if ((callMsgInfo[best].presenceA & CALL_A_STATE) || (better && best != callInfo.callIndex))
        StartMediaLibRingerLed();
}

void UpdateWaitingTone(void)
{
    if (callInfo.waitToneMuted == 1 || GetCallFsmState() != CALLFSM_STATE_MATURE)
        return;
    bool inProgress = false;
    uint8_t best = BestAlertingCall(nullptr, &inProgress);
    // A waiting tone needs both a call in progress and another one alerting. The stored index is
    // checked so that the tone is stopped once, and other tones are not cut off on later updates.
    if (!inProgress || best == NO_CALL_INDEX) {
        if (callInfo.waitToneCallIndex != NO_CALL_INDEX) {
            callInfo.waitToneCallIndex = NO_CALL_INDEX;
            StopMediaLibTone();
        }
        return;
    }
    const CallMsgInfo_t &e = callMsgInfo[best];
    // For these call types numberType selects both the tone and the setting that permits it:
    // nonzero uses tone 8 under ccwtFlag, zero uses tone 9 under icwtFlag. Other types get tone 9
    // regardless of the settings.
    if (e.callType == 0 || e.callType == 4 || e.callType == 6) {
        if (e.numberType != 0) {
            if (autoAnswer.ccwtFlag == 1)
                StartMediaLibTone(8);
        } else if (autoAnswer.icwtFlag == 1) {
            StartMediaLibTone(9);
        }
    } else {
        StartMediaLibTone(9);
    }
    callInfo.waitToneCallIndex = best;
}

void ProcDialToneSignal(uint8_t on)
{
    // The configured type doubles as the tone number, so only 1 and 2 are passed on; with any
    // other type the off signal is ignored too.
    if (callInfo.dialToneType != 1 && callInfo.dialToneType != 2)
        return;
    if (on == 1)
        StartMediaLibTone(callInfo.dialToneType);
    else
        StopMediaLibTone();
}

void PlayAlertTone(void)
{
    if (GetCallFsmState() != CALLFSM_STATE_IDLE)
        return;
    StopRingTest(1);
    // Alert tunes follow an offset of 11 in the library's numbering: alertTune 2 plays tune 13.
    // ProcessRingerPara uses the same offset.
    TestMediaLibRing(callInfo.ringer.alertTune + 11, callInfo.ringer.notificationVol, PH_AUDIO_SPEAKER);
}

void StopRingTest(uint8_t freeSession)
{
    StopTestMediaLibRing();
    if (freeSession == 1)
        FreeMediaLibSession();
}

void ProcessRingerPara(RingerCnfg_t *r, uint8_t testKind, uint8_t testFlag)
{
    if (!r || r->ringerSelection == 2 || r->ringerMode == 3)
        return;
    if (GetCallFsmState() != CALLFSM_STATE_IDLE) {
        /* The ringer volume is only kept in the working copy: the media
         * library has no speech path for ringing. */
        if (testFlag == 0) {
            callInfo.ringer.ringerVol = r->ringerVol;
            callInfo.ringer.notificationVol = r->notificationVol;
        }
        return;
    }
    StopRingTest(1);
    // A test plays the tune and volume from r without storing them; otherwise the whole record
    // replaces the working copy.
    if (testFlag == 1) {
        if (testKind == 1)
            TestMediaLibRing(r->internalCallTune, r->ringerVol, PH_AUDIO_SPEAKER);
        else
            TestMediaLibRing(r->alertTune + 11, r->notificationVol, PH_AUDIO_SPEAKER);
    } else {
        callInfo.ringer = *r;
    }
}

void SetPhAudioPath(uint32_t path)
{
    uint32_t cur = audioPath;
    // Relies on PH_AUDIO_NONE being the highest path value. Returning on an unchanged path avoids
    // repeating the LED and library calls.
    if (path == cur || path > PH_AUDIO_NONE)
        return;
    /* Leaving a device switches its LED off. */
    SwitchOffLedOf(cur);
    if (path == PH_AUDIO_SPEAKER)
        SetSpeakerLed(SPEAKER_LED_ON);
    else if (path == PH_AUDIO_HEADSET)
        SetHeadSetLed(HEADSET_LED_ON);
    // Recorded before the library call, so audioPath holds the requested device even if that call
    // fails and is logged.
    audioPath = path;
    int ok;
    if (path == PH_AUDIO_NONE) {
        ok = SetMediaLibAudioPath(PH_AUDIO_NONE, 0, 0);
    } else {
        const uint8_t *pair = VolumePair(path);
        ok = SetMediaLibAudioPath(path, pair[0], pair[1]);
    }
    if (!ok)
        DebugPrint(32, "Failed to Set Audio Path for SetPhAudioPath [%d]\n", (int)path);
}

void SetAudioPath(void)
{
    SetPhAudioPath(DeviceInUse());
}

void SetKeyToneAudioPath(void)
{
    SetMediaKeyToneAudioPath(DeviceInUse());
}

uint8_t IsPhoneHandSetOffHook(void)
{
    return hookState == PH_HOOK_OFF ? 1 : 0;
}

uint32_t GetPhAudioPath(void)
{
    return audioPath;
}

void SetPhoneHandSetOnHook(void)
{
    hookState = PH_HOOK_ON;
}

void SetHandsetAudioPath(void)
{
    SetPhAudioPath(PH_AUDIO_HANDSET);
}

void PostOffHookEvent(uint8_t key, uint8_t keyType)
{
    PostHookEvent(CALL_EV_OFF_HOOK, key, keyType);
}

void PostOnHookEvent(uint8_t key, uint8_t keyType)
{
    PostHookEvent(CALL_EV_ON_HOOK, key, keyType);
}

void KeepReleasedPath(void)
{
    /* Only the handset stays lifted: the speaker and headset are idle
     * again, their LEDs off, and their keys start the next call. */
    releasedPath = audioPath == PH_AUDIO_HANDSET ? PH_AUDIO_HANDSET : PH_AUDIO_NONE;
}

void ForgetReleasedPath(void)
{
    releasedPath = PH_AUDIO_NONE;
}

/* The user puts down the handset of a call that already ended: the on-hook
 * is posted and the path stays none. Any other event forgets the call. */
static bool EndsReleasedCall(uint8_t event)
{
    // Copied and then cleared at once, so the memory covers just the next hook event, whatever
    // that event is.
    const uint32_t was = releasedPath;
    releasedPath = PH_AUDIO_NONE;
    // No live path and an idle machine together show that no new call has begun since the release.
    return event == PH_HOOK_ON && was == PH_AUDIO_HANDSET && audioPath == PH_AUDIO_NONE &&
           GetCallFsmState() == CALLFSM_STATE_IDLE;
}

void DispatchHookEvent(uint8_t event, uint8_t key, uint8_t keyType)
{
    // Events arriving before the phone is running are dropped whole, leaving hookState unchanged.
    if (GetPhoneState() != PH_STATE_RUNNING)
        return;
    // Taken before any switching, since the cases below decide what to post from the device that
    // was live when the event came.
    uint32_t cur = audioPath;
    if (EndsReleasedCall(event)) {
        // Must precede SetKeyToneAudioPath, which picks its device from hookState and would
        // otherwise still choose the handset.
        hookState = PH_HOOK_ON;
        SetKeyToneAudioPath();
        PostOnHookEvent(key, keyType);
        return;
    }
    switch (event) {
    case PH_HOOK_OFF:
        if (cur != PH_AUDIO_HANDSET)
            SetPhAudioPath(PH_AUDIO_HANDSET);
        hookState = PH_HOOK_OFF;
        // Off-hook is posted only when nothing was live. Lifting the handset during a speaker call
        // just moves the audio.
        if (cur == PH_AUDIO_NONE)
            PostOffHookEvent(key, keyType);
        break;
    case PH_HOOK_ON:
        hookState = PH_HOOK_ON;
        // Hanging up ends the call only if the handset was carrying it; with the speaker or
        // headset live, just hookState changes and the call goes on.
        if (cur == PH_AUDIO_HANDSET) {
            SetPhAudioPath(PH_AUDIO_NONE);
            PostOnHookEvent(key, keyType);
        } else if (cur == PH_AUDIO_NONE && GetCallFsmState() == CALLFSM_STATE_IDLE) {
            /* Idle key tones leave the earpiece with the handset. */
            SetKeyToneAudioPath();
        }
        break;
    case PH_HOOK_SPEAKER_KEY:
    case PH_HOOK_HEADSET_KEY: {
        uint32_t own = event == PH_HOOK_SPEAKER_KEY ? PH_AUDIO_SPEAKER : PH_AUDIO_HEADSET;
        if (cur == own) {
            // Pressing the live device's own key returns the call to a lifted handset, or ends it
            // when the handset is down. Pressing the other key switches device, and starts a call
            // only from no live path.
            if (hookState == PH_HOOK_OFF) {
                SetPhAudioPath(PH_AUDIO_HANDSET);
            } else {
                SetPhAudioPath(PH_AUDIO_NONE);
                PostOnHookEvent(key, keyType);
            }
        } else {
            SetPhAudioPath(own);
            if (cur == PH_AUDIO_NONE)
                PostOffHookEvent(key, keyType);
        }
        break;
    }
    default:
        break;
    }
}

}  // extern "C"
