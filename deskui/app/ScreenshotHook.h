// Screenshots in simulator runs: SIGUSR1 grabs the window into
// $PHONE_ROOT/screenshots/deskui.png (see ScreenshotSignal), only when
// something was painted since the last one or the file is absent.
#pragma once

#include <QString>

class QWidget;
class ScreenshotSignal;

namespace ScreenshotHook {

// Installs the hook when PHONE_ROOT is set; null otherwise.
ScreenshotSignal *install(QWidget *window);
// Writes the window's picture to the file; false on failure.
bool grabTo(QWidget *window, const QString &path);

}  // namespace ScreenshotHook
