/*
 * Registers the models, then gives the controller and the call data one shared server-text lookup.
 */
#include "ModelSetup.h"

#include "AppController.h"
#include "AppModel.h"
#include "CallData.h"
#include "DeskModels.h"
#include "FunctionKeys.h"
#include "LanguageString.h"
#include "Phone.h"

namespace {

QString ServerText(quint16 index)
{
    return languageStringObj.text(index);
}

}  // namespace

void InstallDeskModels()
{
    RegisterDeskModels();
    AppController::setServerStringLookup(ServerText);
    CallSetServerTextLookup(ServerText);
    FunctionKeys().hwKeyToKeyValue = [](quint8 hwKey) -> int {
        // Looked up again at each call; a missing entry or one of another type gives null, and the
        // key becomes kNoKey.
        Phone *phone = qobject_cast<Phone *>(AppModel::dbList.value(IE_CNFG_PHONE, nullptr));
        return phone != nullptr ? phone->hwKeyToKeyValue(hwKey) : Phone::kNoKey;
    };
}
