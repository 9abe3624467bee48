/*
 * Sends key events and touches to a line edit and checks where they end up: in the function-key
 * handlers, in the parent, in the text or in signals. The fixture installs global handlers that
 * write to a call log and takes them away after each test. A refused hook-switch key also involves
 * the toast box, which the edit finds through a static pointer, so several tests create and delete
 * that box at chosen moments.
 */
#include "FunctionKeys.h"
#include "LineEdit.h"
#include "TextLabel.h"
#include "ToastNotification.h"

#include "GuiTestKit.h"
#include "UiConstants.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <functional>

namespace {

class LineEditTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        FunctionKeyHandlers &k = FunctionKeys();
        // The result comes from fixedKeyResult, so a test can play an accepted or a refused key.
        // The lambdas capture the fixture, and so must not stay installed after it is gone.
        k.procFixedKey = [this](quint8 type, quint8 index, quint8 event) {
            calls << QStringLiteral("procFixedKey(%1,%2,%3)").arg(type).arg(index).arg(event);
            return fixedKeyResult;
        };
        // The phone model's mapping: F1..F19 are keys 1..19.
        k.hwKeyToKeyValue = [](quint8 hwKey) { return int(hwKey) - 47; };
        // The number logged here is already mapped: hardware key 52 becomes 52 - 47 = 5.
        k.accessDssKeyFeature = [this](int key) { calls << QStringLiteral("accessDssKeyFeature(%1)").arg(key); };
    }
    // The shown message of the box, as one line.
    static QString Shown(ToastNotification *box)
    {
        // Line breaks are removed because the box may wrap its message; the comparison with the
        // plain text must not depend on where. A hidden box gives an empty string.
        return box->isVisible() ? box->label()->getText().remove(QLatin1Char('\n')) : QString();
    }
    void TearDown() override
    {
        ResetFunctionKeys();
        GuiTest::TearDown();
    }

    QStringList calls;
    bool fixedKeyResult = true;
};

// Records the keys that reach the parent.
class KeySink : public QWidget {
public:
    using QWidget::QWidget;
    QList<int> keys;

protected:
    // The event is not passed to the base class and stays accepted, so a key recorded here goes no
    // further up.
    void keyPressEvent(QKeyEvent *e) override { keys << e->key(); }
};

TEST_F(LineEditTest, FunctionKeysAreRouted)
{
    // The middle argument of procFixedKey is read from the event's text: "1" gives 1, and text
    // that is no number gives 0. Without a toast box the handler is not called at all.
    const struct {
        const char *what;
        int key;
        QString text;
        bool linkUp;
        bool toastBox;
        QStringList expected;
    } cases[] = {
        {"hook switch with text 1, link down: toast", Qt::Key_F20, "1", false, true,
         {"procFixedKey(0,1,0)", "toast:" + uiMsgCantServe}},
        {"hook switch, link up: no toast", Qt::Key_F20, "1", true, true, {"procFixedKey(0,1,0)"}},
        {"hook switch, text no number: key index 0", Qt::Key_F20, "x", true, true, {"procFixedKey(0,0,0)"}},
        {"hook switch before the toast box exists: nothing", Qt::Key_F20, "1", false, false, {}},
        {"programmable key 5", Qt::Key_F5, "", true, true, {"accessDssKeyFeature(5)"}},
        {"programmable key 19", Qt::Key_F19, "", true, true, {"accessDssKeyFeature(19)"}},
    };
    for (const auto &c : cases) {
        KeySink box(screen);
        LineEdit edit(2, 2, 100, 20, &box, 1);
        // The text is set beforehand so that a routed key that also typed or erased something
        // would show up.
        edit.setText("12");
        calls.clear();
        fixedKeyResult = c.linkUp;
        ToastNotification *toast = nullptr;
        if (c.toastBox)
            toast = new ToastNotification(screen, 116, 272, 248, 20, 1, "#1D2E3D", "#6A7986", 3, "default");
        QKeyEvent ev(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QCoreApplication::sendEvent(&edit, &ev);
        // The toast is added after the handler calls, so it comes last in the expected list.
        if (toast != nullptr && toast->isVisible())
            calls << "toast:" + Shown(toast);
        // The box must go before the next round, because one case depends on there being none.
        delete toast;
        EXPECT_EQ(calls, c.expected) << c.what;
        EXPECT_EQ(edit.text(), "12") << c.what;
        EXPECT_TRUE(box.keys.isEmpty()) << c.what;
    }
}

TEST_F(LineEditTest, RefusalAfterTheToastBoxIsGoneShowsNothing)
{
    // The constructor enters the box in toastNoti, and the destructor sets the pointer back to
    // null.
    auto *box = new ToastNotification(screen, 116, 272, 248, 20, 1, "#1D2E3D", "#6A7986", 3, "default");
    ASSERT_EQ(ToastNotification::toastNoti, box);
    delete box;
    EXPECT_EQ(ToastNotification::toastNoti, nullptr);
    LineEdit edit(2, 2, 100, 20, screen, 1);
    fixedKeyResult = false;
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_F20, Qt::NoModifier, "1");
    QCoreApplication::sendEvent(&edit, &ev);
    EXPECT_TRUE(calls.isEmpty());

    // A call handler whose receivers take the box away mid-key.
    box = new ToastNotification(screen, 116, 272, 248, 20, 1, "#1D2E3D", "#6A7986", 3, "default");
    // Here the box still exists when the key arrives but is gone when the handler refuses it. The
    // edit must therefore look at toastNoti again after the call; a pointer fetched before it
    // would be dangling.
    FunctionKeys().procFixedKey = [&box](quint8, quint8, quint8) {
        delete box;
        box = nullptr;
        return false;
    };
    QCoreApplication::sendEvent(&edit, &ev);
    EXPECT_EQ(ToastNotification::toastNoti, nullptr);
}

TEST_F(LineEditTest, OtherKeysGoToTheParentAndTypeOnlyThroughTheOwner)
{
    KeySink box(screen);
    LineEdit edit(2, 2, 100, 20, &box, 1);
    // The same event is used twice: sent to the edit it passes to the parent and types nothing,
    // while processKeyEvent() types it.
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    QCoreApplication::sendEvent(&edit, &digit);
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(box.keys, QList<int>({Qt::Key_7}));
    edit.processKeyEvent(&digit);
    EXPECT_EQ(edit.text(), "7");
}

TEST_F(LineEditTest, TouchSequences)
{
    const QPoint in(20, 110);
    const struct {
        const char *what;
        std::function<void(Finger &)> gesture;
        QStringList expected;
        QStringList parentSees;
    } cases[] = {
        {"tap: press, focus in (not forced), release, click", [&](Finger &f) { f.tap(in); },
         {"sigLineEditPress(4)", "sigFocusChange(4,true,false)", "sigLineEditRelease(4)",
          "sigMouseClickedOnLineEdit(4)"},
         {}},
        {"slide off and release outside still clicks",
         [&](Finger &f) {
             // The edit covers x 10..209 and y 100..129, so (300, 200) is outside. The release
             // still reaches it because Qt gives the pressed widget all mouse events until the
             // button is up.
             f.press(in);
             f.move({300, 200});
             f.release({300, 200});
         },
         {"sigLineEditPress(4)", "sigFocusChange(4,true,false)", "sigLineEditRelease(4)",
          "sigMouseClickedOnLineEdit(4)"},
         {}},
        {"right button: nothing, and the parent sees nothing",
         [&](Finger &f) {
             f.pressButton(in, Qt::RightButton);
             f.releaseButton(in, Qt::RightButton);
         },
         {}, {}},
    };
    for (const auto &c : cases) {
        // A new edit starts without focus. A reused one would keep it from the case before and
        // report no sigFocusChange.
        auto *edit = new LineEdit(10, 100, 200, 30, screen, 4);
        SignalRecorder r(edit);
        rec.clear();
        c.gesture(finger());
        EXPECT_EQ(r.entries(), c.expected) << c.what;
        EXPECT_EQ(rec.entries(), c.parentSees) << c.what;
        delete edit;
    }
}

TEST_F(LineEditTest, DoubleClickLeavesNoSelectionAndFocusReasonsAreReported)
{
    auto *edit = new LineEdit(10, 100, 200, 30, screen, 2);
    edit->setText("hello world");
    SignalRecorder r(edit);
    // QLineEdit selects the word under a double click, so the edit has to drop that selection
    // again.
    finger().doubleTap({20, 110});
    EXPECT_TRUE(r.entries().contains("sigMouseDoubleClicked(2)"));
    EXPECT_FALSE(edit->hasSelectedText());

    // Focus must be given up first, or setFocus() would change nothing and send no signal. A
    // direct call with the mouse reason reports true as the last argument, where a tap reported
    // false.
    edit->clearFocus();
    r.clear();
    edit->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(r.entries(), QStringList({"sigFocusChange(2,true,true)"}));
}

}  // namespace
