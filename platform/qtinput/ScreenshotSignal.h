// Screenshots in simulator runs: SIGUSR1 grabs the program's window into
// $PHONE_ROOT/screenshots/NAME.png (written to a temporary file, then
// renamed). The signal handler only writes a byte into a pipe; the grab
// runs in the event loop.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

class ScreenshotSignal : public QObject {
    Q_OBJECT
public:
    // Installs the hook as a child of owner when PHONE_ROOT is set; null
    // otherwise.
    static ScreenshotSignal *install(QObject *owner, const QString &name, std::function<QImage()> grab);
    // Catches SIGUSR1 from the first line of main on (when PHONE_ROOT is
    // set): a signal before install() is kept and answered once the window
    // is there. Unblocks the signal. False when it cannot be caught.
    static bool catchEarly();
    ~ScreenshotSignal() override;

    // Writes the picture to the file; false on failure.
    static bool save(const QImage &picture, const QString &path);
    QString path() const { return target; }

private:
    ScreenshotSignal(QObject *owner, const QString &path, std::function<QImage()> grab);
    void onSignal();

    QString target;
    std::function<QImage()> grab;
    QSocketNotifier *notifier = nullptr;
};
