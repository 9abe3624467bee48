// The test kit's timers and keypad keys.
#include "GuiTestKit.h"

#include <QKeyEvent>
#include <QTimer>

namespace {

class KeyLog : public QWidget {
public:
    using QWidget::QWidget;
    QStringList log;

protected:
    // The key code is written in hexadecimal without padding, so the key 0 (code 0x30) logs "press
    // 30 0".
    void keyPressEvent(QKeyEvent *e) override { log << QStringLiteral("press %1 %2").arg(e->key(), 0, 16).arg(e->text()); }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        log << QStringLiteral("release %1 %2").arg(e->key(), 0, 16).arg(e->text());
    }
};

class TestKitTest : public GuiTest {};

TEST_F(TestKitTest, KeypadKeysCarryCodeAndText)
{
    KeyLog w(screen);
    for (QChar k : QString("07*#"))
        PressKeypadKey(&w, k);
    EXPECT_EQ(w.log, QStringList({"press 30 0", "release 30 0", "press 37 7", "release 37 7", "press 2a *",
                                  "release 2a *", "press 23 #", "release 23 #"}));
}

TEST_F(TestKitTest, RepeatingAndNamedTimers)
{
    QObject owner;
    QTimer repeat(&owner);
    repeat.setInterval(100);
    QTimer once(&owner);
    once.setObjectName("once");
    once.setSingleShot(true);
    // The interval equals that of the repeating timer, so it cannot be what keeps this one out of
    // the ticks below.
    once.setInterval(100);
    int repeats = 0, onces = 0;
    QObject::connect(&repeat, &QTimer::timeout, [&] {
        // The timer stops itself in its third tick, so five requested rounds deliver three.
        if (++repeats == 3)
            repeat.stop();
    });
    QObject::connect(&once, &QTimer::timeout, [&] { ++onces; });
    repeat.start();
    once.start();
    EXPECT_EQ(TickTimers(&owner, 100, 5), 3) << "a timer stopped by a tick gets no more";
    EXPECT_EQ(onces, 0) << "single-shot timers do not tick";
    // Firing by name runs the timeout handler and leaves the timer stopped. That is why the same
    // name fails the second time, just as an unknown name does.
    EXPECT_TRUE(FireTimer(&owner, "once"));
    EXPECT_EQ(onces, 1);
    EXPECT_FALSE(FireTimer(&owner, "once")) << "fired: no longer running";
    EXPECT_FALSE(FireTimer(&owner, "none"));
}

}  // namespace
