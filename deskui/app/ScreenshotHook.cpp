/*
 * Ties the screenshot signal to one window: the grab function keeps the bare window pointer, which
 * has to stay valid as long as a grab can run.
 */
#include "ScreenshotHook.h"

#include "ScreenshotSignal.h"

#include <QPixmap>
#include <QWidget>

namespace ScreenshotHook {

ScreenshotSignal *install(QWidget *window)
{
    if (window == nullptr)
        return nullptr;
    return ScreenshotSignal::install(
        window, QStringLiteral("deskui"), [window] { return window->grab().toImage(); }, ScreenshotSignal::WhenPainted);
}

bool grabTo(QWidget *window, const QString &path)
{
    return ScreenshotSignal::save(window->grab().toImage(), path);
}

}  // namespace ScreenshotHook
