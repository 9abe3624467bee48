/*
 * Runs the hardware side of a factory test for the QML screens: LEDs and back-light through proc
 * files, the voice DSP, a USB drive, and the network through command-line tools. The constructor
 * brings everything to a known state, and from then on the work is driven by calls from the
 * screens, two timers and one QProcess. The media timer keeps the DSP library running, while the
 * glow timer walks through kLedTable using glowColour_ and glowStep_. Address, mask and gateway
 * are set by tools that performPing runs in turn; the ping then runs in the background and reports
 * by signal. networkStep_ tells the process handlers whether a result is still wanted.
 */
#include "AppController.h"

#include "KernelDate.h"
#include "QmlApplicationViewer.h"

#include "devio/DevIo.h"
#include "medialib/MediaLib.h"
#include "phonesys/NetIf.h"
#include "phonesys/Path.h"
#include "phonesys/Tool.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>

#include <fcntl.h>

#include <cstdio>
#include <string>

namespace {

const char kLedProc[] = "/proc/led/write";
const char kDacProc[] = "/proc/dac/writedac";
const char kUsbStatus[] = "/var/log/usb_status";
const char kUsbTestFile[] = "/kolven/usb/usbTestFile";
const char kUsbTestText[] = "It is performing USB test";
// This LED works the other way round: ledCommand writes 0 to light it and 1 to darken it.
const int kRingerLed = 22;
// Marks a glow step with no LED of that colour; ledCommand skips it, so the step passes as a
// pause.
const int kNoLed = 255;
const int kGlowSteps = 20;
const int kRouteWaitMs = 1000;

// kRed and kBlue are also the column numbers of kLedTable. kRedAndBlue is a glow phase and must
// not be used as a column.
enum { kRed = 0, kBlue = 1, kRedAndBlue = 2 };

// Red and blue LED code of each glow step.
const int kLedTable[kGlowSteps][2] = {
    { 24, 25 }, { 26, 27 }, { 28, 29 }, { 30, 31 }, { 0, 1 },   { 2, 3 },     { 4, 5 },     { 6, 7 },
    { 8, 9 },   { 10, 11 }, { 12, 13 }, { 14, 15 }, { 255, 16 }, { 255, 20 }, { 255, 21 }, { 255, 255 },
    { 255, 255 }, { 255, 255 }, { 255, 23 }, { 255, 22 },
};

// One text written to a proc file, as the shell's echo writes it.
void EchoToProc(const char *path, const QString &text)
{
    const QByteArray line = text.toLatin1() + '\n';
    int fd = DevOpen(path, O_WRONLY);
    if (fd >= 0) {
        DevWrite(fd, line.constData(), (size_t)line.size());
        DevClose(fd);
    }
    // The log line appears whether or not the file could be opened, so it shows what was asked
    // for, not what was written.
    qDebug() << QStringLiteral("echo %1 > %2").arg(text, QString::fromLatin1(path));
}

// Runs a tool with an argument list and no shell, so the arguments need no quoting. It returns the
// result of SysRunTool.
int RunTool(std::initializer_list<QString> args, int timeoutMs = 0)
{
    std::vector<QByteArray> bytes;
    for (const QString &a : args)
        bytes.push_back(a.toLocal8Bit());
    // argv only points into bytes, which therefore has to stay alive and unchanged until the tool
    // has returned. The list ends with a null pointer.
    std::vector<const char *> argv;
    for (const QByteArray &b : bytes)
        argv.push_back(b.constData());
    argv.push_back(nullptr);
    SysToolIo_t io = {};
    io.timeoutMs = timeoutMs;
    return SysRunTool(argv.data(), &io);
}

// An empty result can mean an empty first line or a file that didn't open; *opened tells the two
// apart.
QString FirstLine(const QString &sysPath, bool *opened)
{
    QFile f(QString::fromStdString(SysPath(sysPath.toStdString())));
    *opened = f.open(QIODevice::ReadOnly);
    if (!*opened)
        return QString();
    QByteArray line = f.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    return QString::fromLatin1(line);
}

// An IPv4 address in dotted-quad form.
bool IsDottedQuad(const QString &text)
{
    static const QRegularExpression quad(
        QStringLiteral("^(25[0-5]|2[0-4][0-9]|[01]?[0-9]?[0-9])(\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9]?[0-9])){3}$"));
    return quad.match(text).hasMatch();
}

// The media library is given three callbacks; these discard its log lines, events and ringer LED
// requests.
void NoLog(const char *) {}
void NoEvent(MediaEvent_t *) {}
void NoRingerLed(uint32_t) {}

}  // namespace

AppController::AppController(QObject *parent) : QObject(parent)
{
    process_ = new QProcess(this);
    resetReportData();
    setBackLightLevel(4);
    connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) { handleProcessOutput(code); });
    // QProcess emits no finished signal when a program can't be started, so that case has to be
    // reported from here or the screen would get no answer.
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart && networkStep_ == 3) {
            qDebug() << "AppController:: ping could not start";
            emit sigPingMessageChanged(QStringLiteral("Ping Failed"), false);
        }
    });
    glowColour_ = kBlue;
    glowStep_ = 0;
    softwareVersion_ = QStringLiteral("V01R10");
    // These values make 1 January 2013, the date shown if GetKernelBuildDate leaves them alone.
    int day = 1, month = 1, year = 2013;
    // Has to precede retrieveMACAddress, which keeps the present text if the address can't be
    // read.
    macAddress_ = QStringLiteral("default");
    GetKernelBuildDate(day, month, year);
    retrieveMACAddress();
    kernelDate_ = QDate(year, month, day);
    turnOffAllLED();
    initializeData();
}

AppController::~AppController()
{
    // process_ is a child object that is destroyed after this body, so a running ping is ended
    // first, with at most a second's wait.
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(1000);
    }
}

// Keys and LEDs start at 2 and the other rows at 0. As the setters take only 2 and 3, a 0 in
// otherStatus_ means that no result was recorded.
void AppController::resetReportData()
{
    reportItems_.clear();
    for (quint8 k = 0; k < kItemCount; k++)
        reportItems_[k] = 0;
    for (int &s : keyStatus_)
        s = 2;
    for (int &s : ledStatus_)
        s = 2;
    for (int &s : otherStatus_)
        s = 0;
}

quint8 AppController::reportItem(quint8 key) const
{
    auto it = reportItems_.find(key);
    return it == reportItems_.end() ? 0 : it->second;
}

void AppController::startCalibration() {}

void AppController::rebootSystem()
{
    qDebug() << "Test:AppController:Rebooting application";
    RunTool({ QStringLiteral("reboot") });
}

// Values other than 2 and 3, and keys outside the table, are ignored without a message; the key
// and LED setters do the same.
void AppController::setOtherReportData(quint8 key, quint8 value)
{
    if ((value == 2 || value == 3) && key < kOtherCount)
        otherStatus_[key] = value;
}

void AppController::setKeyReportData(quint8 key, quint8 value)
{
    if ((value == 2 || value == 3) && key < kKeyCount)
        keyStatus_[key] = value;
}

void AppController::setLEDReportData(quint8 key, quint8 value)
{
    if ((value == 2 || value == 3) && key < kLedCount)
        ledStatus_[key] = value;
}

// Unlike the setters above, this accepts any key and value; a key beyond kItemCount simply adds an
// entry to the map.
void AppController::setReportData(quint8 key, quint8 value)
{
    qDebug() << "Recieved Data Key " << key << " value " << value;
    reportItems_[key] = value;
}

QString AppController::getSoftwareVersion() { return softwareVersion_; }

QString AppController::getKernalDate() { return kernelDate_.toString(QStringLiteral("MMM d, yyyy")); }

QString AppController::getMACAddress() { return macAddress_; }

void AppController::setUsbErrorMsg(QString msg) { usbErrorMsg_ = msg; }

QString AppController::getUsbErrorMsg() { return usbErrorMsg_; }

void AppController::setViewObject(QmlApplicationViewer *viewer) { viewer_ = viewer; }

void AppController::sendBackSpaceKey()
{
    if (!viewer_)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(), false, 1);
    // sendEvent delivers before it returns, so the event can live on the stack. Only a press is
    // sent, with no release.
    QCoreApplication::sendEvent(viewer_, &press);
}

void AppController::retrieveMACAddress()
{
    char mac[SYS_MAC_TEXT_LEN];
    if (!SysNetIfReadMac("esw0", mac))
        return;
    macAddress_ = QString::fromLatin1(mac);
    qDebug() << "macAddr: " << macAddress_;
}

void AppController::initializeMedia()
{
    MediaHandler_t handler = { NoLog, NoEvent, NoRingerLed };
    Media_Init(&handler);
    Media_DownloadDsp();
    Media_SetCptType(0);
}

// Can be called again through initializeData: the media library is then set up anew, but the timer
// and its connection are made only once.
void AppController::initModules()
{
    initializeMedia();
    if (!mediaTimer_) {
        mediaTimer_ = new QTimer(this);
        mediaTimer_->setObjectName(QStringLiteral("mediaTimer"));
        mediaTimer_->setSingleShot(true);
        mediaTimer_->setInterval(10);
        connect(mediaTimer_, &QTimer::timeout, this, &AppController::procMediaTask);
    }
    mediaTimer_->start();
}

void AppController::procMediaTask()
{
    Media_Proc10msTask();
    // The timer is single-shot and starts again only after the task is done, so a slow task delays
    // the next run instead of queueing more.
    mediaTimer_->start();
}

void AppController::initializeData()
{
    initModules();
    EchoToProc(kLedProc, QStringLiteral("19"));
}

// --- LEDs ---

void AppController::ledCommand(int code, bool on)
{
    if (code == kNoLed)
        return;
    const bool one = code == kRingerLed ? !on : on;
    // The command is the code in two digits followed by the value: code 4 on gives "041", and the
    // ringer LED on gives "220".
    EchoToProc(kLedProc, QStringLiteral("%1%2").arg(code, 2, 10, QLatin1Char('0')).arg(one ? 1 : 0));
}

void AppController::turnOffAllLED()
{
    for (int col : { kBlue, kRed })
        for (int step = 0; step < kGlowSteps; step++)
            ledCommand(kLedTable[step][col], false);
}

void AppController::startLEDGlow()
{
    qDebug() << "in start LEDGlow";
    glowColour_ = kBlue;
    glowStep_ = 0;
    if (!glowTimer_) {
        glowTimer_ = new QTimer(this);
        glowTimer_->setObjectName(QStringLiteral("ledGlowTimer"));
        glowTimer_->setInterval(kGlowMs);
        connect(glowTimer_, &QTimer::timeout, this, &AppController::startLEDGlowByTimer);
    }
    // The first LED lights one interval after this call, not at once.
    glowTimer_->start();
}

void AppController::stopLEDGlow()
{
    qDebug() << "in stopLEDGlow";
    // Once the glow has finished by itself the timer is stopped, so a late stop neither touches
    // the LEDs nor emits sigStopLEDGlow.
    if (!glowTimer_ || !glowTimer_->isActive())
        return;
    glowTimer_->stop();
    turnOffAllLED();
    emit sigStopLEDGlow();
}

// One tick of the glow, which runs blue, then red, then both. At 500 ms a tick these take 18, 16
// and 13 ticks, 23.5 seconds in all.
void AppController::startLEDGlowByTimer()
{
    setLedStatus(glowColour_);
    glowStep_++;
    // Step 20 lies past the table but still needs its tick, because that is when the LED of step
    // 19 is darkened. The phase ends when the counter reaches 21.
    if (glowStep_ <= kGlowSteps)
        return;
    switch (glowColour_) {
    case kBlue:
        qDebug() << "blue glow cmplt";
        glowColour_ = kRed;
        glowStep_ = 0;
        break;
    case kRed:
        qDebug() << "red glow cmplt";
        glowColour_ = kRedAndBlue;
        glowStep_ = 0;
        break;
    default:
        qDebug() << "All glow cmplt";
        if (glowTimer_)
            glowTimer_->stop();
        emit sigLEDGlowCompleted();
        break;
    }
}

// Darkens the LED of the previous step and lights the current one. It may also move glowStep_
// forward to skip empty rows, which the caller's increment relies on.
void AppController::setLedStatus(quint8 colorStatus)
{
    if (glowStep_ > kGlowSteps)
        return;
    if (colorStatus == kRedAndBlue) {
        if (glowStep_ > 0) {
            ledCommand(kLedTable[glowStep_ - 1][kBlue], false);
            ledCommand(kLedTable[glowStep_ - 1][kRed], false);
            // From row 12 on there are no red LEDs, so the joint phase ends here. Setting 20 makes
            // the caller's increment give 21 and finish the phase.
            if (glowStep_ == 12) {
                glowStep_ = kGlowSteps;
                return;
            }
        }
        ledCommand(kLedTable[glowStep_][kBlue], true);
        ledCommand(kLedTable[glowStep_][kRed], true);
        return;
    }
    const int col = colorStatus == kRed ? kRed : kBlue;
    if (glowStep_ > 0)
        ledCommand(kLedTable[glowStep_ - 1][col], false);
    if (glowStep_ == 15) {
        // Rows 15 to 17 are empty. Blue jumps to row 18 for its last two LEDs; red has none left
        // and goes straight to the end.
        glowStep_ = col == kRed ? 20 : 18;
        qDebug() << (col == kRed ? "in red glow " : "in blue glow ") << glowStep_ << " " << col;
    }
    if (glowStep_ == kGlowSteps)
        return;
    ledCommand(kLedTable[glowStep_][col], true);
}

void AppController::startKeyTest() { EchoToProc(kLedProc, QStringLiteral("340")); }

void AppController::stopKeyTest() { EchoToProc(kLedProc, QStringLiteral("350")); }

// --- Back-light ---

void AppController::setBackLightLevel(quint8 level)
{
    static const int dac[] = { 8, 3, 2, 1, 0 };
    // A higher level writes a smaller value: level 0 gives 8, level 1 gives 3, and level 4 or more
    // gives 0.
    const int value = level < 4 ? dac[level] : 0;
    qDebug() << "Setting debug level to " << value;
    EchoToProc(kDacProc, QString::number(value));
}

// --- Speech ---

void AppController::startSpeechPath(quint8 speechPath) { Media_TestSpeechStart(speechPath); }

void AppController::stopSpeechPath() { Media_TestSpeechStop(); }

// --- USB ---

bool AppController::isUsbDetected()
{
    EchoToProc(kLedProc, QStringLiteral("330"));
    bool opened = false;
    const QString line = FirstLine(QString::fromLatin1(kUsbStatus), &opened);
    if (!opened)
        return false;
    qDebug() << "usb file contains:" << line;
    return line == QLatin1String("MSD Device ADD");
}

bool AppController::writeUSBFile()
{
    if (!isUsbDetected())
        return false;
    QFile f(QString::fromStdString(SysPath(kUsbTestFile)));
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok) {
        // The terminating zero is left out, so 25 bytes are written and readUSBFileStatus can
        // compare the line directly.
        const qint64 n = qint64(sizeof kUsbTestText - 1);
        ok = f.write(kUsbTestText, n) == n && f.flush();
        f.close();
        // The error state is checked again after closing, since close can still fail to write
        // buffered data.
        ok = ok && f.error() == QFileDevice::NoError;
    }
    if (!ok)
        qDebug() << "The data is not written in the usbfile";
    return ok;
}

// Returns 0 if there is no drive or the file can't be opened, 1 if the first line differs from the
// test text, and 2 if it matches.
quint8 AppController::readUSBFileStatus()
{
    if (!isUsbDetected())
        return 0;
    bool opened = false;
    const QString line = FirstLine(QString::fromLatin1(kUsbTestFile), &opened);
    if (!opened)
        return 0;
    qDebug() << "usb file contains:" << line;
    return line == QLatin1String(kUsbTestText) ? 2 : 1;
}

// --- Network ---

void AppController::pingFailedLater()
{
    // Queued, so performPing has returned to its caller before the failure signal arrives.
    QMetaObject::invokeMethod(
        this, [this] { emit sigPingMessageChanged(QStringLiteral("Ping Failed"), false); }, Qt::QueuedConnection);
}

// Each tool call finishes before the next starts, so the interface is set up by the time of the
// ping. Tool results aren't checked; the ping's outcome is what gets reported.
void AppController::performPing(QString address, QString pingTarget, QString gateway, QString mask)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    address.remove(blanks);
    pingTarget.remove(blanks);
    gateway.remove(blanks);
    mask.remove(blanks);
    qDebug() << "Test:Appcontroller:ip add " << address << "gate way " << gateway << "subnet " << mask;
    if (!IsDottedQuad(address) || !IsDottedQuad(pingTarget) || !IsDottedQuad(mask) ||
        (!gateway.isEmpty() && !IsDottedQuad(gateway))) {
        qDebug() << "Test:Appcontroller: not an address, nothing run";
        networkStep_ = 3;
        pingFailedLater();
        return;
    }
    // A ping still running from an earlier start ends unreported.
    if (process_->state() != QProcess::NotRunning) {
        // Killing makes the process emit finished during the wait. With the step at 0,
        // handleProcessOutput drops that result instead of reporting the old ping as failed.
        networkStep_ = 0;
        process_->kill();
        process_->waitForFinished(1000);
    }
    networkStep_ = 0;
    qDebug() << "Setting IP: start";
    RunTool({ QStringLiteral("ifconfig"), QStringLiteral("esw0"), address });
    qDebug() << "Setting IP: done";
    networkStep_ = 1;
    qDebug() << "Setting Mask: start";
    RunTool({ QStringLiteral("ifconfig"), QStringLiteral("esw0"), QStringLiteral("netmask"), mask });
    qDebug() << "Setting Mask: done";
    if (!gateway.isEmpty() && gateway != QLatin1String("000.000.000.000")) {
        qDebug() << "Setting Gateway: start";
        networkStep_ = 2;
        RunTool({ QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("default"), QStringLiteral("gw"),
                  gateway },
                kRouteWaitMs);
        qDebug() << "Setting Gateway: done";
    }
    // Has to be set before the start, because the failure handler and handleProcessOutput stay
    // silent at any other step.
    networkStep_ = 3;
    startPing(pingTarget);
}

void AppController::startPing(const QString &target)
{
    const QString dir = QString::fromLocal8Bit(SysToolDir());
    const QString program = dir.isEmpty() ? QStringLiteral("ping") : dir + QStringLiteral("/ping");
    // Sends five probes and gives up after ten seconds in total, so an unreachable target still
    // yields a result. Without a tool directory, ping is looked up in the search path.
    process_->start(program,
                    { target, QStringLiteral("-c"), QStringLiteral("5"), QStringLiteral("-w"), QStringLiteral("10") },
                    QIODevice::ReadWrite);
}

void AppController::handleProcessOutput(int exitCode)
{
    qDebug() << "AppController:: ExitCode is " << exitCode << " status " << networkStep_;
    process_->readAllStandardError();
    if (networkStep_ != 3)
        return;
    if (exitCode == 0)
        emit sigPingMessageChanged(QStringLiteral("Ping success"), true);
    else
        emit sigPingMessageChanged(QStringLiteral("Ping Failed"), false);
}
