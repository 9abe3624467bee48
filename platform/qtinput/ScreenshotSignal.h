// Screenshots in simulator runs: SIGUSR1 grabs the program's window into
// $PHONE_ROOT/screenshots/NAME.png (written to a temporary file, then
// renamed). The signal handler only writes a byte into a pipe; the grab
// runs in the event loop. Widget programs may ask for it only when a widget
// was painted since the last picture was written or the file is absent: a
// still screen then costs no grab however often the signal comes.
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
    enum When { Always, WhenPainted };
    static ScreenshotSignal *install(QObject *owner, const QString &name, std::function<QImage()> grab,
                                     When when = Always);
    // Catches SIGUSR1 from the first line of main on (when PHONE_ROOT is
    // set): a signal before install() is kept and answered once the window
    // is there. Unblocks the signal. False when it cannot be caught.
    static bool catchEarly();
    ~ScreenshotSignal() override;

    // Writes the picture to the file; false on failure.
    static bool save(const QImage &picture, const QString &path);
    QString path() const { return target; }

    // What a SIGUSR1 does: writes the picture when due; true when it did.
    bool shoot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScreenshotSignal(QObject *owner, const QString &path, std::function<QImage()> grab, When when);
    void onSignal();

    When when;
    bool painted = true;
    bool failing = false;  // the last save failed (told once until one works)

    QString target;
    std::function<QImage()> grab;
    QSocketNotifier *notifier = nullptr;
};
