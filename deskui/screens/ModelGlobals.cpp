/*
 * Defines the model pointers listed in DESK_MODEL_GLOBALS and fills them from the application
 * model. The list is expanded twice, once to define each pointer as null and once to look it up,
 * so a new model needs its row there and its class's header here. Screens must not rely on the
 * pointers before LoadModelGlobals has run.
 */
#include "ModelGlobals.h"

#include "AppModel.h"
#include "Accessories.h"
#include "AccountCode.h"
#include "Alarm.h"
#include "AutoRedial.h"
#include "BlfSubscription.h"
#include "CallAnswerType.h"
#include "CallFwd.h"
#include "CallFwdNotRegister.h"
#include "CallFwdScheduled.h"
#include "CallPickUp.h"
#include "ConferenceDialIn.h"
#include "Contact.h"
#include "DebugCnfg.h"
#include "DepGrpCallFwd.h"
#include "DisplayControl.h"
#include "DoNotDisturb.h"
#include "DynamicLock.h"
#include "GeneralCnfg.h"
#include "Hotline.h"
#include "LocalConfig.h"
#include "MessageWait.h"
#include "NetworkSettings.h"
#include "OneTouchTransfer.h"
#include "PageZone.h"
#include "Phone.h"
#include "Presence.h"
#include "Reminder.h"
#include "RingerControl.h"
#include "SAMode.h"
#include "ScanNwList.h"
#include "StatusBar.h"
#include "SystemInfo.h"
#include "TolvaDoor.h"
#include "TrunkName.h"
#include "TrunkRes.h"
#include "VolumeControl.h"
#include "WiFiSettings.h"
#include "CallLogs.h"
#include "UnresolvedList.h"

#define DESK_MODEL_DEFINE(M, global) M *global = nullptr;
DESK_MODEL_GLOBALS(DESK_MODEL_DEFINE)
#undef DESK_MODEL_DEFINE

namespace {

template <class M>
void Load(M *&global, const AppModel *model, UnresolvedList &unresolved)
{
    // Null is assigned too, so a repeated load clears a pointer whose model is no longer found.
    global = model != nullptr ? model->model<M>() : nullptr;
    if (global == nullptr)
        unresolved.noteMissing(M::staticMetaObject.className());
}

}  // namespace

void LoadModelGlobals(const AppModel *model, UnresolvedList &unresolved)
{
#define DESK_MODEL_LOAD(M, global) Load(global, model, unresolved);
    DESK_MODEL_GLOBALS(DESK_MODEL_LOAD)
#undef DESK_MODEL_LOAD
}
