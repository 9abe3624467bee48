// The screenshot SIGUSR1 asks for: written when the file is absent or
// something was painted since the last one, left alone while the screen
// stays still.
#include "ScreenshotHook.h"
#include "ScreenshotSignal.h"

#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>

#include <csignal>

namespace {

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ScreenshotTest, WrittenAfterAChangeNotWhileTheScreenIsStill)
{
    phonetest::TempPhoneRoot root;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "deskui";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("one"));
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    ScreenshotSignal *hook = ScreenshotHook::install(&window);
    ASSERT_NE(hook, nullptr);
    const QString path = hook->path();
    const QByteArray png("\x89PNG", 4);

    // Absent: written on the signal, through the event loop.
    ::raise(SIGUSR1);
    for (int i = 0; i < 100 && !QFile::exists(path); i++)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(Read(path).startsWith(png));

    // Still: the file stays as it is (a marker stands in for it).
    QFile::remove(path);
    QFile marker(path);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("still");
    marker.close();
    QApplication::processEvents();
    EXPECT_FALSE(hook->shoot());
    EXPECT_EQ(Read(path), QByteArray("still"));

    // Painted since: written again.
    window.setText(QStringLiteral("two"));
    window.repaint();
    EXPECT_TRUE(hook->shoot());
    EXPECT_TRUE(Read(path).startsWith(png));
    EXPECT_FALSE(hook->shoot());

    // Removed by a test before it asks: written although nothing changed.
    QFile::remove(path);
    EXPECT_TRUE(hook->shoot());
    EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
