// The facility bar follows the call the screen shows: a change of that
// call's state or of its facility list rebuilds the bar at once, as the
// screen draws it, for a call answered on the phone and for an outgoing
// call the far end answers.
#include "CallScreenFixture.h"

#include "ActiveCallBox.h"
#include "CallHandler.h"
#include "CallScreen.h"
#include "FacilityBar.h"
#include "MenuBarIcon.h"

#include "common/UiMsg.h"

#include <QImage>

#include <functional>
#include <vector>

namespace {

// What the bar shows: the five buttons' ids (0 for a hidden button) and
// whether each is enabled, then the facility of each fixed slot.
struct BarLook {
    std::vector<int> buttons;
    std::vector<bool> enabled;
    std::vector<int> fixed;
};

class CallScreenBar : public CallScreenTest {
protected:
    BarLook look() const
    {
        BarLook l;
        for (int n = 1; n <= 5; ++n) {
            MenuBarIcon *b = bar()->button(n);
            l.buttons.push_back(b->isVisible() ? b->getFeatureId() : 0);
            l.enabled.push_back(b->isVisible() && b->getEnable());
        }
        for (int n = 1; n <= 3; ++n)
            l.fixed.push_back(bar()->slot(n)->isVisible() ? bar()->slot(n)->getFacility() : 200);
        return l;
    }
    // The bar as painted on the screen.
    QImage shot() const
    {
        const QRect area(bar()->area()->mapTo(window, QPoint(0, 0)), bar()->area()->size());
        return window->grab().toImage().copy(area);
    }
    // The daemon tells the GUI that it works on a request.
    void processing() { ctl->updateCallData(2, UI_IE_NO_SUB, nullptr, 0); }
    // The box shows the call in this state over this bar, and the screen
    // draws what a fresh rebuild of the bar draws.
    void expectShows(int state, const BarLook &want, const QString &shotName)
    {
        SCOPED_TRACE(shotName.toStdString());
        ASSERT_TRUE(screen()->isVisible());
        EXPECT_EQ(box()->getActiveCallState(), state);
        const BarLook now = look();
        EXPECT_EQ(now.buttons, want.buttons);
        EXPECT_EQ(now.enabled, want.enabled);
        EXPECT_EQ(now.fixed, want.fixed);
        const QImage drawn = shot();
        GrabToPng(window, shotName);
        bar()->reloadFacility();
        EXPECT_TRUE(drawn == shot()) << "the bar on the screen is not the one the call needs";
    }
};

// Connected (state 4) without a facility list: "+" enabled, mute dimmed,
// More dimmed; no fixed facility.
const BarLook kConnected{{109, 80, 99, 255, 251}, {true, false, true, false, true}, {200, 200, 200}};
// Held (state 8) without a list: Retrieve in the first fixed slot.
const BarLook kHeld{{109, 80, 99, 255, 251}, {true, false, true, false, true}, {92, 200, 200}};

TEST_F(CallScreenBar, TheBarFollowsTheShownCall)
{
    struct Row {
        const char *what;
        std::function<void()> steps;
        int state;  // the call state the box shows afterwards
        BarLook bar;
    };
    const auto ringing = [this]() {
        pbx({call(4, 3, "015Alice\\n0142001\\n")});
        ASSERT_EQ(bar()->button(1)->getFeatureId(), 91);
    };
    const auto answerTapped = [this, ringing]() {
        ringing();
        sent();
        tap({80, 245});
        EXPECT_EQ(sent(), std::vector<std::string>({FeatureFrame(91, "04")}));
        // The daemon answers the ringing call and tells the GUI nothing of
        // its own: the PBX's connected text is all that comes.
        pbx({call(4, 4, "015Alice\\n0142001\\n")});
    };
    const auto outgoing = [this]() {
        screen()->makeCall("Ivy", "4711");
        pbx({call(5, 11, "0144711\\n")});
        respond(callResponseSuccess);
        pbx({call(5, 2, "0144711\\n")});
        // Ringing at the far end: "+" and mute dimmed.
        ASSERT_EQ(look().enabled, std::vector<bool>({false, false, true, false, true}));
    };
    const Row rows[] = {
        {"Answer tapped", answerTapped, 4, kConnected},
        {"handset lifted",
         [this, ringing]() {
             ringing();
             processing();
             respond(callResponseSuccess);
             pbx({call(4, 4, "015Alice\\n0142001\\n")});
         },
         4, kConnected},
        {"outgoing call answered by the far end",
         [this, outgoing]() {
             outgoing();
             pbx({call(5, 4, "0144711\\n")});
         },
         4, kConnected},
        {"answered, then a text with a button list",
         [this, answerTapped]() {
             answerTapped();
             pbx({call(4, 4, "029078083061072\\n")});
         },
         4, {{109, 80, 99, 255, 251}, {true, false, true, true, true}, {78, 83, 61}}},
        {"answered, then a list with Release and mute",
         [this, answerTapped]() {
             answerTapped();
             pbx({call(4, 4, "029078090080\\n")});
         },
         4, {{90, 80, 99, 255, 251}, {true, true, true, false, true}, {78, 200, 200}}},
        {"outgoing, answered with a list, then held",
         [this, outgoing]() {
             outgoing();
             pbx({call(5, 4, "029078083\\n")});
             ASSERT_EQ(look().fixed, std::vector<int>({78, 83, 200}));
             pbx({call(5, 8)});
         },
         8, kHeld},
        {"held, then taken back",
         [this, answerTapped]() {
             answerTapped();
             pbx({call(4, 8)});
             expectShows(8, kHeld, QStringLiteral("callscreen_bar_held"));
             pbx({call(4, 4)});
         },
         4, kConnected},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        row.steps();
        expectShows(row.state, row.bar, QStringLiteral("callscreen_bar_%1").arg(&row - rows));
    }
}

}  // namespace
