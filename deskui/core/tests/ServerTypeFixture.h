// Writes the daemon's phone record with a server type and has the model
// read it again, as after a provisioning change.
#pragma once

#include "AppModel.h"

#include "config/PhoneCnfgStore.h"

#include <gtest/gtest.h>

inline void SetServerType(AppModel &model, int32_t type)
{
    PhoneCnfg_t rec;
    PreparePhoneCnfg(&rec);
    rec.serverType = type;
    rec.timeZone = 50;
    ASSERT_EQ(ValidateWritePhoneCnfg(&rec), 1);
    model.UpdateConfigData(IE_CNFG_PHONE, SUB_IE_CNFG_READ_FILE, nullptr, 0);
}
