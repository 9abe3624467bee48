// Screenshots in simulator runs: SIGUSR1 grabs the window into
// $PHONE_ROOT/screenshots/deskui.png (written to a temporary file, then
// renamed). The signal handler only writes a byte into a pipe; the grab
// runs in the event loop.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
class QWidget;

class ScreenshotHook : public QObject {
    Q_OBJECT
public:
    // Installs the hook when PHONE_ROOT is set; null otherwise.
    static ScreenshotHook *install(QWidget *window);
    ~ScreenshotHook() override;

    // Writes the window's picture to the file; false on failure.
    static bool grabTo(QWidget *window, const QString &path);
    QString path() const { return target; }

private slots:
    void onSignal();

private:
    ScreenshotHook(QWidget *window, const QString &path);

    QWidget *window;
    QString target;
    QSocketNotifier *notifier = nullptr;
};
