// Stacking over the other layers, request processing and its give-up, the
// request errors, the home and back buttons, and a random walk.
#include "CallScreenFixture.h"

#include "ActiveCallBox.h"
#include "CallData.h"
#include "CallEditBox.h"
#include "CallHandler.h"
#include "CallScreen.h"
#include "ConfirmationDialog.h"
#include "DigitMsgHandler.h"
#include "FacilityBar.h"
#include "MenuBarIcon.h"
#include "Image.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include "common/UiFeature.h"
#include "common/UiMsg.h"
#include "common/UiSignal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRandomGenerator>

#include <algorithm>

namespace {

TEST_F(CallScreenTest, StackingKeepsTheScreenStatesInStep)
{
    EXPECT_FALSE(screen()->isVisible());
    screen()->changeVisibility(true);
    EXPECT_FALSE(screen()->isVisible()) << "a wanted screen stays behind until brought forward";
    screen()->setZvalue(1);
    EXPECT_TRUE(screen()->isVisible());
    journal();
    screen()->setZvalue(1);
    EXPECT_TRUE(journal().isEmpty()) << "the same value does nothing";

    struct Case {
        int current, previous, opened;
        int currentAfter, previousAfter;
    } cases[] = {
        {ScreenFeatureWindow, ScreenHome, 200, ScreenHome, ScreenHome},
        {ScreenCall, ScreenMenuView, 200, ScreenHome, ScreenHome},
        {ScreenMenuView, ScreenHome, 200, ScreenMenuView, ScreenHome},
        {ScreenHome, ScreenHome, 200, ScreenHome, ScreenHome},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        window->setCurrentScreenState(c.current);
        window->setPreviousScreenState(c.previous);
        host()->openedFeature = c.opened;
        screen()->setZvalue(1);
        screen()->setZvalue(0);
        EXPECT_FALSE(screen()->isVisible());
        EXPECT_EQ(window->getCurrentScreenState(), c.currentAfter);
        EXPECT_EQ(window->getPreviousScreenState(), c.previousAfter);
    }

    // Hiding from the call screen gives the previous state back.
    window->setCurrentScreenState(ScreenMenuView);
    screen()->makeCall("Ivy", "4711");
    EXPECT_EQ(window->getCurrentScreenState(), ScreenCall);
    EXPECT_EQ(window->getPreviousScreenState(), ScreenMenuView);
    EXPECT_EQ(box()->name()->getText(), "Ivy");
    EXPECT_EQ(box()->number()->getText(), "4711");
    screen()->changeVisibility(false);
    EXPECT_EQ(window->getCurrentScreenState(), ScreenMenuView);
    EXPECT_EQ(window->getPreviousScreenState(), ScreenHome);
    EXPECT_EQ(screen()->getPreToPreState(), 5);
}

TEST_F(CallScreenTest, HomeAndBackButtonsLeaveTheCallScreen)
{
    pbx({call(4, 3, "029091\\n"), call(4, 4, "029078\\n")});
    ASSERT_TRUE(screen()->isVisible());
    // Back to a feature window that was open before the call came.
    window->setPreviousScreenState(ScreenFeatureWindow);
    screen()->setPreToPreState(ScreenMenuView);
    host()->openedFeature = 39;
    sent();
    tap({432, 245});
    EXPECT_FALSE(screen()->isVisible());
    EXPECT_TRUE(screen()->getHomeButtonFlag());
    EXPECT_EQ(window->getCurrentScreenState(), ScreenFeatureWindow);
    EXPECT_EQ(window->getPreviousScreenState(), ScreenMenuView);
    EXPECT_EQ(screen()->getPreToPreState(), 5);
    EXPECT_EQ(sent(), std::vector<std::string>({"0809ff01"}));

    // A change that leaves only held calls does not pull it back...
    pbx({call(4, 8)});
    EXPECT_FALSE(screen()->isVisible());
    // ...a new ringing call does.
    pbx({call(5, 3, "029091\\n")});
    EXPECT_TRUE(screen()->isVisible());
    EXPECT_FALSE(screen()->getHomeButtonFlag());
    EXPECT_EQ(window->getCurrentScreenState(), ScreenCall);
}

TEST_F(CallScreenTest, ExtensionButtonGoesHome)
{
    pbx({call(1, 3), call(1, 1)});
    ASSERT_TRUE(screen()->isVisible());
    ASSERT_EQ(bar()->button(4)->getFeatureId(), 103);
    EXPECT_EQ(bar()->button(1)->getFeatureId(), 6);
    EXPECT_EQ(bar()->button(2)->getFeatureId(), 7);
    journal();
    tap({48, 245});
    EXPECT_EQ(journal(), QStringList({"openWindow 6"}));
    tap({336, 245});
    EXPECT_FALSE(screen()->isVisible());
    EXPECT_EQ(window->getCurrentScreenState(), ScreenHome);
    EXPECT_EQ(window->getPreviousScreenState(), ScreenCall);
}

TEST_F(CallScreenTest, RequestsOneAtATimeAndGivenUpAfterThreeSeconds)
{
    pbx({call(2, 3, "029091\\n"), call(2, 4, "029078\\n")});
    journal();
    screen()->makeCall("Joe", "3001");
    screen()->makeCall("Kim", "3002");
    EXPECT_EQ(journal().filter("toast").join(""), "toast Can't process this request until the last one is done");
    EXPECT_EQ(box()->name()->getText(), "Joe");
    EXPECT_TRUE(screen()->getResponseWaitTmr()->isActive());
    FireTimer(screen(), "responseWaitTmr");
    FireTimer(screen(), "responseWaitTmr");
    EXPECT_TRUE(journal().isEmpty());
    FireTimer(screen(), "responseWaitTmr");
    EXPECT_EQ(journal().filter("toast").join(""), "toast Can't serve the request");
    EXPECT_FALSE(screen()->getResponseWaitTmr()->isActive());
    EXPECT_EQ(screen()->getResponseWaitCount(), 0);
    EXPECT_FALSE(screen()->getIsOGProcessing());

    // Feature calls: from a connected call only kind-1 features start one.
    EXPECT_EQ(screen()->makeCallFeature(6), 0);
    EXPECT_FALSE(screen()->getIsOGProcessing());
    EXPECT_EQ(screen()->makeCallFeature(29), 1);
    EXPECT_TRUE(screen()->getIsOGProcessing());
    EXPECT_EQ(screen()->makeCallFeature(29), 0);
    // The local notice after a second without an answer.
    EXPECT_TRUE(FireTimer(screen(), "localProcessingTmr"));
    EXPECT_EQ(box()->message()->getText(), "Wait, processing the call");
    GrabToPng(window, "callscreen_processing");
}

TEST_F(CallScreenTest, FeatureCallWithoutACallEmptiesTheSlots)
{
    EXPECT_EQ(screen()->makeCallFeature(6), 1);
    EXPECT_TRUE(screen()->getLocalProcessingTmr()->isActive());
    EXPECT_FALSE(screen()->getResponseWaitTmr()->isActive()) << "no call in front: not timed";
    EXPECT_EQ(bar()->button(1)->getFeatureId(), 109);
    EXPECT_FALSE(bar()->button(1)->getEnable());
    EXPECT_TRUE(screen()->isVisible());
}

TEST_F(CallScreenTest, RequestErrorsShowInTheBox)
{
    struct Case {
        quint16 code;
        const char *text;
        bool error;
    } cases[] = {
        {0, "Request failed", true},
        {1, "Request timed out", true},
        {1500, "Can't serve the request", true},
        {1750, "Can't serve the request", true},
        {2000, "Can't serve the request", true},
        {1499, "", false},
        {2001, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        window->setCurrentScreenState(ScreenHome);
        respond(c.code);
        EXPECT_EQ(box()->getIsDisplayLocalError(), c.error);
        EXPECT_EQ(box()->message()->getText(), c.text);
        EXPECT_EQ(screen()->isVisible(), c.error);
        EXPECT_EQ(window->getCurrentScreenState(), c.error ? ScreenCall : ScreenHome);
        if (c.code == 1)
            GrabToPng(window, "callscreen_request_timed_out");
        // While the error shows, call records do not change the box.
        if (c.error) {
            pbx({call(3, 3, "015Lou\\n")});
            EXPECT_EQ(box()->message()->getText(), c.text);
            pbx({call(3, 0)});
        }
        screen()->changeVisibility(false);
        EXPECT_FALSE(box()->getIsDisplayLocalError());
    }
}

// The PBX's texts for two refusals, as the phone's language strings hold them.
QString RefusalText(quint16 code)
{
    switch (code) {
    case 1501: return QStringLiteral("Type the number on the home screen");
    case 1502: return QStringLiteral("No one has this number");
    default: return QString();
    }
}

// A refused call's text stands centred on the empty person picture: on the
// first refusal after start as on later ones, and never over the ringing
// handset an earlier incoming call left in the picture.
TEST_F(CallScreenTest, RefusedCallTextStandsOnTheEmptyPersonPicture)
{
    CallSetServerTextLookup(RefusalText);
    struct Restore {
        ~Restore() { CallSetServerTextLookup(nullptr); }
    } restore;
    // White pixels painted in the picture's place: on the text's rows and
    // beside them; and the ends of the white on the text's rows across the
    // whole box.
    struct Strokes {
        int onText = 0;
        int beside = 0;
        int left = -1;
        int right = -1;
    };
    const auto strokes = [&] {
        const QImage shot = window->grab().toImage();
        const QRect picture(box()->person()->mapTo(window, QPoint(0, 0)), box()->person()->size());
        const QRect text(box()->message()->mapTo(window, QPoint(0, 0)), box()->message()->size());
        const QRect across(box()->mapTo(window, QPoint(0, 0)), box()->size());
        Strokes n;
        for (int y = picture.top(); y <= picture.bottom(); ++y)
            for (int x = picture.left(); x <= picture.right(); ++x)
                if (qGray(shot.pixel(x, y)) > 160)
                    ++(y >= text.top() && y <= text.bottom() ? n.onText : n.beside);
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = across.left(); x <= across.right(); ++x)
                if (qGray(shot.pixel(x, y)) > 160) {
                    n.left = n.left < 0 ? x : std::min(n.left, x);
                    n.right = std::max(n.right, x);
                }
        return n;
    };
    struct Case {
        bool incomingBefore;
        quint16 code;
        int drop;  // the text's centre below the empty picture's
        const char *shot;
    } cases[] = {
        {false, 1501, 0, "callscreen_refused_first"},
        // The text keeps the place the ringing handset (80 px high at y 17)
        // gave it, one pixel below the empty picture's centre.
        {true, 1502, 1, "callscreen_refused_after_incoming"},
        {false, 1501, 1, "callscreen_refused_again"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shot);
        if (c.incomingBefore) {
            pbx({call(5, 3, "015Alice\\n0142001\\n029091095090\\n")});
            ASSERT_EQ(box()->person()->getImageSource(), imagePathPrefix + "Call_IncomingIcon.png");
            pbx({call(5, 0)});
            screen()->changeVisibility(false);
        }
        window->setCurrentScreenState(ScreenHome);
        respond(c.code);
        ASSERT_TRUE(box()->getIsDisplayLocalError());
        EXPECT_EQ(box()->message()->getText(), RefusalText(c.code));
        EXPECT_TRUE(box()->person()->isVisible());
        EXPECT_EQ(box()->person()->getImageSource(), imagePathPrefix + "Call_PersonIcon.png");
        // The message line is anchored at its area's centre; the empty
        // picture's centre at rest is 6 + 100 / 2 below the box's top.
        const QWidget *area = box()->messageBox();
        const int textCentre = area->mapTo(window, QPoint(0, area->height() / 2)).y();
        EXPECT_EQ(textCentre - box()->mapTo(window, QPoint(0, 56)).y(), c.drop);
        const Strokes painted = strokes();
        EXPECT_GT(painted.onText, 0);
        EXPECT_EQ(painted.beside, 0);
        // Across, the painted text is centred on the picture (its glyphs'
        // side bearings may leave it a pixel off).
        const int pictureCentre = box()->person()->mapTo(window, QPoint(box()->person()->width() / 2, 0)).x();
        EXPECT_NEAR((painted.left + painted.right + 1) / 2, pictureCentre, 1)
            << "text painted from x " << painted.left << " to " << painted.right;
        EXPECT_FALSE(GrabToPng(window, c.shot).isEmpty());
        screen()->changeVisibility(false);
    }
}

TEST_F(CallScreenTest, ConnectivityDialogAndDaemonWindows)
{
    const quint8 failed = 1;
    ctl->updateCallData(3, UI_IE_NO_SUB, &failed, 1);
    ConfirmationDialog *dialog = qobject_cast<ConfirmationDialog *>(gSingleButtonConfirmDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getMessageText(), "Server Connectivity Failed");
    GrabToPng(window, "callscreen_connectivity");
    screen()->slotNoConfirmed();
    EXPECT_FALSE(dialog->isVisible());
    // The connection back closes the dialog without its button.
    ctl->updateCallData(3, UI_IE_NO_SUB, &failed, 1);
    ASSERT_TRUE(dialog->isVisible());
    const quint8 restored = 0;
    ctl->updateCallData(3, UI_IE_NO_SUB, &restored, 1);
    EXPECT_FALSE(dialog->isVisible());

    journal();
    pbx({call(8, 21)});
    EXPECT_TRUE(journal().contains("openWindow 39"));
    host()->openedFeature = 39;
    pbx({call(8, 22)});
    const QStringList seen = journal();
    EXPECT_TRUE(seen.contains("closeWindow 1"));
    EXPECT_TRUE(seen.contains("openWindow 112"));
}

// Call records, request answers, digits, keys and taps in random order:
// nothing crashes and every request on one call (answer, unhold, reject,
// conference, transfer...) names, when it is sent, a call the GUI holds.
TEST_F(CallScreenTest, RandomWalk)
{
    int step = 0;
    int named = 0;
    QStringList strangers;
    QObject watch;
    QObject::connect(gCallHandlerDb, &CallHandler::sigSubmitCallData, &watch,
                     [&](Feature_e feature, SubIeFeature_e sub, void *data, quint16 size, quint8 *) {
                         if (sub != SUB_IE_FEATURE_CALL || data == nullptr)
                             return;
                         int id = -1;
                         if (feature == FEATURE_ID_REJECT && size == sizeof(RejectFacilityMsg_t))
                             id = static_cast<const RejectFacilityMsg_t *>(data)->callId;
                         else if (size == 1 && feature != FEATURE_ID_ONE_TOUCH_TRANSFER)
                             id = *static_cast<const quint8 *>(data);
                         if (id < 0)
                             return;
                         ++named;
                         if (gCallHandlerDb->findlistIndexfromCallId(quint8(id)) == 255)
                             strangers << QStringLiteral("step %1: feature %2 names call %3, not held")
                                              .arg(step)
                                              .arg(int(feature))
                                              .arg(id);
                     });
    QRandomGenerator rng(58);
    // Releases, ringing, connected and held calls come up most: the bars of
    // the last three act on one call.
    const int states[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 4, 4, 4, 6, 8, 8, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 21, 22};
    const char *lists[] = {"", "078083061072", "091090", "092080", "055098045", "067069068", "039100086"};
    const QPoint taps[] = {{48, 245}, {144, 245}, {240, 245}, {336, 245}, {432, 245}, {136, 192},
                           {240, 192}, {344, 192}, {240, 100}, {200, 150}};
    // Taps come up most.
    const int kinds[] = {0, 0, 1, 2, 3, 3, 3, 3, 4, 5, 6};
    for (step = 0; step < 300; ++step) {
        switch (kinds[rng.bounded(int(std::size(kinds)))]) {
        case 0: {
            const int id = rng.bounded(4);
            const int state = states[rng.bounded(int(std::size(states)))];
            const QString list = QLatin1String(lists[rng.bounded(int(std::size(lists)))]);
            pbx({call(id, state, QStringLiteral("029%1\\n005%2\\n0061%3\\n").arg(list).arg(rng.bounded(5)).arg(
                                      rng.bounded(65533), 5, 10, QLatin1Char('0')))});
            break;
        }
        case 1: respond(quint16(rng.bounded(2100))); break;
        case 2: key(QStringLiteral("0123456789*#").at(rng.bounded(12))); break;
        case 3: tap(taps[rng.bounded(int(std::size(taps)))]); break;
        case 4:
            if (rng.bounded(2))
                FireTimer(screen(), "responseWaitTmr");
            else
                FireTimer(window, "multiTapTimer");
            break;
        case 5: {
            QKeyEvent k(QEvent::KeyPress, rng.bounded(2) ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            if (QWidget *focus = QApplication::focusWidget())
                QCoreApplication::sendEvent(focus, &k);
            break;
        }
        case 6:
            // Back to the calls from the home screen's call bar.
            if (!screen()->isVisible() && gCallHandlerDb->count() > 0) {
                window->setCurrentScreenState(ScreenCall);
                window->setPreviousScreenState(ScreenHome);
                screen()->setZvalue(1);
                window->setViewZChanged(0);
            }
            break;
        }
        ASSERT_TRUE(strangers.isEmpty()) << strangers.join('\n').toStdString();
    }
    EXPECT_GT(named, 0) << "the walk asked nothing of a call";
}

}  // namespace
