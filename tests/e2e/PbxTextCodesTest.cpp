// The codes of the stand-in's texts (pbx_texts.cfg) that the GUI knows by
// its own names: the call states it takes and the feature ids of a call's
// keys. The whole-phone tests read both sides from the file, so only this
// catches a wrong code there.
#include <gtest/gtest.h>

#include <string>

#include "CallTypes.h"
#include "TextLookup.h"
#include "common/UiSignal.h"
#include "kamailio/PbxTexts.h"

namespace {

// The file's value of name as a number (-1 when it is not one).
int Code(const std::string &name)
{
    const std::string text = peers::PbxText({ name });
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos ? std::stoi(text) : -1;
}

struct Named {
    const char *name;
    unsigned gui;
};

TEST(PbxTextCodes, CallStatesAndFeatureIdsAreTheGuis)
{
    const Named codes[] = {
        { "STATE_RELEASED", callStateReleased },
        { "STATE_RINGING", callStateRinging },
        { "STATE_CONNECTED", callStateAnswered },
        { "STATE_HELD", callStateHeld },
        { "FAC_CONFERENCE", FEATURE_ID_CONFERENCE },
        { "FAC_TRANSFER", FEATURE_ID_TRANSFER },
        { "FAC_ACCOUNT_CODE_INDEX", FEATURE_ID_ACCOUNT_CODE_INDEX },
        { "FAC_ACCOUNT_CODE_TEXT", FEATURE_ID_ACCOUNT_CODE_TEXT },
        { "FAC_HANG_UP", FEATURE_ID_RELEASE },
    };
    for (const Named &c : codes)
        EXPECT_EQ(Code(c.name), int(c.gui)) << c.name;
}

// Keys the GUI has no constant for: the name it gives their id.
TEST(PbxTextCodes, KeysAreTheGuisByTheirNames)
{
    const struct {
        const char *name, *text;
    } keys[] = {
        { "FAC_HOLD", "Hold" },     { "FAC_MUTE", "Mute" },           { "FAC_UNMUTE", "Unmute" },
        { "FAC_RELEASE", "Release" }, { "FAC_ACCOUNT_CODE", "Account Code" }, { "FAC_TRANSFER", "Transfer" },
        { "FAC_CONFERENCE", "Conference" },
    };
    for (const auto &k : keys) {
        const int id = Code(k.name);
        ASSERT_TRUE(id >= 0 && id <= 255) << k.name;
        EXPECT_EQ(getMenuFeatureText((unsigned char)id).toStdString(), k.text) << k.name << " " << id;
    }
}

}  // namespace
