// What the program installs with the models: the server texts for the
// controller and the call records, and the programmable-key mapping.
#include "AppController.h"
#include "AppModel.h"
#include "CallData.h"
#include "FunctionKeys.h"
#include "LanguageString.h"
#include "ModelFixture.h"
#include "ModelSetup.h"

#include "config/LanguageStrStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using GlueTest = ModelTest;

TEST_F(GlueTest, KeysAndServerTextsGoThroughTheModels)
{
    InstallDeskModels();
    EXPECT_EQ(FunctionKeys().hwKeyToKeyValue(48), 86);  // no phone model yet
    {
        AppModel model;
        EXPECT_EQ(FunctionKeys().hwKeyToKeyValue(48), 1);
        EXPECT_EQ(FunctionKeys().hwKeyToKeyValue(67), 86);
        std::unique_ptr<LanguageStrCnfg_t> table(new LanguageStrCnfg_t);
        std::memset(table.get(), 0, sizeof(*table));
        std::strcpy(table->str[LANGUAGE_ENGLISH][3], "Busy");
        ASSERT_EQ(WriteLanguageStrCnfg(table.get()), 1);
        languageStringObj.setLanguage(LANGUAGE_ENGLISH);
        EXPECT_EQ(CallServerText(3), "Busy");
    }
    EXPECT_EQ(FunctionKeys().hwKeyToKeyValue(48), 86);
    ResetFunctionKeys();
    AppController::clearFactories();
    CallSetServerTextLookup(nullptr);
}

}  // namespace
