/*
 * Carries SIGUSR1 from the signal handler to a picture file. catchEarly() sets up the pipe and the
 * handler; install() adds an object whose notifier watches the read end, so a byte written earlier
 * is answered once the event loop runs. onSignal() empties the pipe and calls shoot(), which
 * grabs, saves and keeps the painted flag. The pipe belongs to the process and outlives the
 * object.
 */
#include "ScreenshotSignal.h"

#include "phonesys/Path.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

int pipeFds[2] = {-1, -1};

void OnSigusr1(int)
{
    const char one = 1;
    // write may be called in a signal handler, unlike Qt or allocation. If the pipe is full the
    // byte is lost, but those already waiting wake the notifier anyway.
    const ssize_t rc = write(pipeFds[1], &one, 1);
    (void)rc;
}

}  // namespace

bool ScreenshotSignal::catchEarly()
{
    const char *root = SysRoot();
    if (root == nullptr || root[0] == '\0')
        return false;
    // install() calls this again; the existing pipe is kept, and with it a byte from an early
    // signal.
    if (pipeFds[0] < 0 && pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction sa = {};
    sa.sa_handler = OnSigusr1;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &sa, nullptr);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    // A signal mask is inherited through exec, so the program may have started with SIGUSR1
    // blocked.
    pthread_sigmask(SIG_UNBLOCK, &usr1, nullptr);
    return true;
}

ScreenshotSignal *ScreenshotSignal::install(QObject *owner, const QString &name, std::function<QImage()> grab,
                                           When when)
{
    if (owner == nullptr || !catchEarly())
        return nullptr;
    return new ScreenshotSignal(owner,
                                QString::fromUtf8(SysRoot()) + QStringLiteral("/screenshots/") + name
                                    + QStringLiteral(".png"),
                                std::move(grab), when);
}

ScreenshotSignal::ScreenshotSignal(QObject *owner, const QString &path, std::function<QImage()> grab, When when)
    : QObject(owner), when(when), target(path), grab(std::move(grab))
{
    notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ScreenshotSignal::onSignal);
    // Every widget's paint passes through here.
    if (when == WhenPainted)
        QCoreApplication::instance()->installEventFilter(this);
}

bool ScreenshotSignal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        painted = true;
    return QObject::eventFilter(watched, event);
}

ScreenshotSignal::~ScreenshotSignal()
{
    // A late signal must not end the program.
    signal(SIGUSR1, SIG_IGN);
}

void ScreenshotSignal::onSignal()
{
    char buf[16];
    // Five signals that arrived together leave five bytes but make one picture.
    while (read(pipeFds[0], buf, sizeof(buf)) > 0) {
    }
    shoot();
}

bool ScreenshotSignal::shoot()
{
    // With Always, painted stays true and nothing is skipped here.
    if (!painted && QFileInfo::exists(target))
        return false;
    const QImage picture = grab();
    // The grab paints too: only what comes after it counts.
    painted = when == Always;
    if (save(picture, target)) {
        qDebug().noquote() << "Screenshot written to" << target;
        failing = false;
        return true;
    }
    // Makes the next signal try again even if nothing is painted and an older file exists.
    painted = true;
    // Once until a save works again: a full disk fails every one.
    if (!failing)
        qWarning().noquote() << "Screenshot failed:" << target;
    failing = true;
    return false;
}

bool ScreenshotSignal::save(const QImage &picture, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temp = path + QStringLiteral(".tmp");
    if (!picture.save(temp, "PNG")) {
        QFile::remove(temp);
        return false;
    }
    // The temporary file lies in the same directory, so the rename replaces the old picture in one
    // step and a reader does not see half a file.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}
