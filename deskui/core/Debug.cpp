/*
 * Routes Qt messages to a log file and standard error, and lets the log be switched on and off
 * while running. The settings, the file and the timer are static and shared under one lock,
 * because qDebugHandler is a static callback that can run on any thread. The constructor has to
 * run before messages can reach the file; until then the handler finds no file and can only use
 * standard error.
 */
#include "Debug.h"

#include "phonesys/Path.h"

#include <QDate>
#include <QDebug>
#include <QTextStream>
#include <QTime>

#include <cstdio>
#include <cstdlib>
#include <mutex>

bool Debug::logEnabled = true;
QFile *Debug::logFile = nullptr;
QString Debug::serverIpAddr;
QTimer *Debug::timeStampTimer = nullptr;

namespace {

const char kLogDir[] = "/kolven/ramdisk/";
const char kLogName[] = "UIDebugLog";
const int kTimeStampMs = 30000;

// Qt's own threads may log too; one line at a time.
std::recursive_mutex gLogLock;

const char *TypePrefix(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "Debug:";
    case QtWarningMsg: return "Warning:";
    case QtCriticalMsg: return "Critical:";
    case QtFatalMsg: return "Fatal:";
    // Other types, such as QtInfoMsg, get no prefix, and the handler then writes them nowhere.
    default: return nullptr;
    }
}

}  // namespace

Debug::Debug(QObject *parent) : QObject(parent)
{
    SysMakeDirs(kLogDir);
    const std::string path = SysPath(std::string(kLogDir) + kLogName);
    std::lock_guard<std::recursive_mutex> lock(gLogLock);
    logFile = new QFile(QString::fromStdString(path));
    openLogFile();
    timeStampTimer = new QTimer();
    timeStampTimer->setInterval(kTimeStampMs);
    connect(timeStampTimer, &QTimer::timeout, this, &Debug::printTimeInDebug);
}

Debug::~Debug()
{
    std::lock_guard<std::recursive_mutex> lock(gLogLock);
    if (logFile != nullptr)
        logFile->close();
}

// Callers hold gLogLock. It is recursive because a Qt warning raised by QFile in here enters
// qDebugHandler on the same thread, which locks again.
void Debug::openLogFile()
{
    if (logFile == nullptr)
        return;
    if (logEnabled) {
        // Truncate starts an empty log at each opening, which is also how the handler shrinks a
        // full one.
        if (!logFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text | QIODevice::Unbuffered))
            fputs("Critical: Failed to open debug file: \n", stderr);
    } else {
        logFile->close();
    }
}

void Debug::setSystemDebugFlag(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(gLogLock);
    if (on == logEnabled)
        return;
    logEnabled = on;
    if (timeStampTimer != nullptr) {
        if (on)
            timeStampTimer->start(kTimeStampMs);
        else
            timeStampTimer->stop();
    }
    openLogFile();
}

void Debug::setServerIpAddr(QString addr)
{
    std::lock_guard<std::recursive_mutex> lock(gLogLock);
    serverIpAddr = addr;
}

void Debug::qDebugHandler(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    std::lock_guard<std::recursive_mutex> lock(gLogLock);
    if (!logEnabled)
        return;
    const char *prefix = TypePrefix(type);
    // The size is checked before writing, so the file can pass maxLogSize by the one message that
    // crosses it.
    if (logFile != nullptr && logFile->isOpen() && logFile->size() > maxLogSize) {
        logFile->close();
        openLogFile();
    } else if (prefix != nullptr && logFile != nullptr && logFile->isOpen()) {
        QTextStream out(logFile);
        out << prefix << msg << "\n";
        out.flush();
        fflush(stdout);
    }
    if (prefix != nullptr && serverIpAddr.isEmpty()) {
        const QByteArray line = QByteArray(prefix) + msg.toUtf8() + "\n";
        fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        fflush(stdout);
    }
    if (type == QtFatalMsg)
        abort();
}

void Debug::printTimeInDebug()
{
    qDebug() << "GUI APP DATE-TIME " << QDate::currentDate() << "-" << QTime::currentTime();
}
