// The whole phone with the local PBX stand-in and baresip as user 202: a
// call placed from a window of the directory (a row's tap, the row's
// option list, the favourites, a search result) ends, and the keypad then
// dials on the home screen again: 202 typed reaches baresip as a new call.
#include "StandInCall.h"

namespace {

using namespace e2e;

// The directory's first row (under the search box) and its second (with
// nothing searched the global directory's Reception, 202 too).
const int kFirstRow = 71, kSecondRow = 121;

class KeypadAfterCall;

struct Place {
    const char *name;
    // The directory open, the call to 202 placed.
    void (KeypadAfterCall::*call)();
};

class KeypadAfterCall : public StandInCallTest, public ::testing::WithParamInterface<Place> {
protected:
    // "S" typed in the search box: the softphone's row first.
    void Search()
    {
        // One search per tap: P and Q find nothing, R and S a row.
        const size_t searched = Count(GuiLog(), "Contact:In ");
        Keys("7777");
        ASSERT_TRUE(WaitFor([&] { return Count(GuiLog(), "Contact:In ") >= searched + 4; }, 10)) << GuiLog();
        Pause(1500);
    }
    // A finger held on a row until its option list opens.
    void Hold(int y)
    {
        const std::string shown = "slotComboBoxListVisibility-->visible  true";
        const size_t opened = Count(GuiLog(), shown);
        ASSERT_EQ(Board("touch 200 " + std::to_string(y)), "ok");
        ASSERT_TRUE(WaitFor([&] { return Count(GuiLog(), shown) > opened; }, 10)) << GuiLog();
        ASSERT_EQ(Board("release"), "ok");
        Pause(500);
    }
    // The option list of a station row: Call, presence, Add to Favorites.
    static int OptionY(int option) { return 107 + 50 * option; }
    void Tap(int x, int y) { ASSERT_EQ(Board("tap " + std::to_string(x) + " " + std::to_string(y)), "ok"); }

public:
    void RowTapped() { Tap(200, kSecondRow); }
    void RowMenuCall()
    {
        ASSERT_NO_FATAL_FAILURE(Search());
        ASSERT_NO_FATAL_FAILURE(Hold(kFirstRow));
        ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_keypad_after_call_row_menu"));
        Tap(240, OptionY(0));
    }
    void FavouriteTapped()
    {
        ASSERT_NO_FATAL_FAILURE(Search());
        ASSERT_NO_FATAL_FAILURE(Hold(kFirstRow));
        Tap(240, OptionY(2));
        ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "Contact: Add to Favorites Called"); }, 10)) << GuiLog();
        Pause(500);
        Tap(450, 23);
        Pause(1000);
        ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_keypad_after_call_favourites"));
        Tap(200, kFirstRow);
    }
    void SearchResultTapped()
    {
        ASSERT_NO_FATAL_FAILURE(Search());
        ASSERT_TRUE(Screenshot(deskui_, root_, "e2e_keypad_after_call_search"));
        Tap(200, kFirstRow);
    }
};

TEST_P(KeypadAfterCall, TheHomeScreensKeypadDialsOnceTheCallEnded)
{
    auto peer = StartBaresip();
    OpenContacts();
    (this->*GetParam().call)();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), ":call from contact: "); }, 10)) << GuiLog();
    ASSERT_TRUE(WaitFor([&] { return Count(peer->out(), "Incoming call") == 1; })) << peer->out() << GuiLog();
    ASSERT_TRUE(peer->accept());
    ASSERT_TRUE(peer->hangUp());
    ASSERT_TRUE(BackHome()) << Log() << GuiLog();
    Pause(1000);
    ASSERT_TRUE(Screenshot(deskui_, root_, std::string("e2e_keypad_after_call_home_") + GetParam().name));

    // The keypad's 2 opens the dial box and leaves in the INVITE, which
    // kamailio gives to the one user its number begins; 0 and 2 follow.
    Keys("202");
    ASSERT_TRUE(WaitFor([&] { return Count(peer->out(), "Incoming call") == 2; }))
        << "the keys typed on the home screen dialled nothing\n" << peer->out() << GuiLog();
    EXPECT_TRUE(Has(pbx_->KamailioLog(), "pbx: 201 dialled '2': 202")) << pbx_->KamailioLog();
    const std::string since = GuiLog();
    EXPECT_FALSE(Has(since.substr(std::min(since.size(), since.rfind("Remove call Id:"))), "Contact:In"))
        << "the closed directory took the keys";
    if (capture_ > 0) {
        // On the wire: the phone's INVITE for the typed digit.
        const std::string invites =
            Captured("ip.src == " + ip_ + " && sip.Method == \"INVITE\" && sip.r_uri.user == \"2\"", { "sip.CSeq.seq" });
        EXPECT_FALSE(invites.empty()) << Captured("sip.Method == \"INVITE\"", { "sip.r_uri" });
    }
    ASSERT_TRUE(peer->accept());
    ASSERT_TRUE(peer->hangUp());
    ASSERT_TRUE(BackHome(2)) << Log() << GuiLog();
}

INSTANTIATE_TEST_SUITE_P(Windows, KeypadAfterCall,
                         ::testing::Values(Place{ "ContactRow", &KeypadAfterCall::RowTapped },
                                           Place{ "ContactRowMenu", &KeypadAfterCall::RowMenuCall },
                                           Place{ "Favourite", &KeypadAfterCall::FavouriteTapped },
                                           Place{ "SearchResult", &KeypadAfterCall::SearchResultTapped }),
                         [](const ::testing::TestParamInfo<Place> &info) { return std::string(info.param.name); });

}  // namespace
