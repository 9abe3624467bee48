#include "ScreenshotHook.h"

#include "phonesys/Path.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int pipeFds[2] = {-1, -1};

void OnSigusr1(int)
{
    const char one = 1;
    const ssize_t rc = write(pipeFds[1], &one, 1);
    (void)rc;
}

}  // namespace

ScreenshotHook *ScreenshotHook::install(QWidget *window)
{
    const char *root = SysRoot();
    if (root == nullptr || root[0] == '\0' || window == nullptr)
        return nullptr;
    if (pipeFds[0] < 0 && pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    ScreenshotHook *hook = new ScreenshotHook(window, QString::fromUtf8(root) + QStringLiteral("/screenshots/deskui.png"));
    struct sigaction sa = {};
    sa.sa_handler = OnSigusr1;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &sa, nullptr);
    return hook;
}

ScreenshotHook::ScreenshotHook(QWidget *window, const QString &path) : QObject(window), window(window), target(path)
{
    notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ScreenshotHook::onSignal);
}

ScreenshotHook::~ScreenshotHook()
{
    // A late signal must not end the program.
    signal(SIGUSR1, SIG_IGN);
}

void ScreenshotHook::onSignal()
{
    char buf[16];
    while (read(pipeFds[0], buf, sizeof(buf)) > 0) {
    }
    if (grabTo(window, target))
        qDebug().noquote() << "Screenshot written to" << target;
    else
        qWarning().noquote() << "Screenshot failed:" << target;
}

bool ScreenshotHook::grabTo(QWidget *window, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temp = path + QStringLiteral(".tmp");
    if (!window->grab().save(temp, "PNG")) {
        QFile::remove(temp);
        return false;
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}
