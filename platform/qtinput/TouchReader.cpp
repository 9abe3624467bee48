/*
 * Finds the touch panel, decodes its input events and hands them to Qt as left-button mouse
 * events. open() looks up the event node in the list of input devices; poll() reads batches, feeds
 * each event to the decoder and delivers the step that comes back. The decoder gathers values
 * until SYN_REPORT and gives at most one press, move or release per report. Its finger and axis
 * state lasts from one poll to the next, and lost() uses it to release a finger still held.
 */
#include "TouchReader.h"

#include "common/BoardIoctl.h"
#include "devio/DevIo.h"

#include <QDebug>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <linux/input.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>

namespace {

const char kDevices[] = "/proc/bus/input/devices";
const char kDeviceName[] = "touchdev";
const int kBatch = 64;

}  // namespace

// Within the block whose name line matches, takes the first handler that starts with "event": "H:
// Handlers=mouse0 event2" gives /dev/input/event2. Empty when no block or handler fits.
QString InputNodeOf(const QString &devicesText, const QString &name)
{
    const QString wanted = QStringLiteral("N: Name=\"%1\"").arg(name);
    bool named = false;
    for (const QString &line : devicesText.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            named = false;  // the next device's block
        } else if (line.startsWith(QLatin1String("N: "))) {
            named = line.trimmed() == wanted;
        } else if (named && line.startsWith(QLatin1String("H: Handlers="))) {
            for (const QString &handler : line.mid(12).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (handler.startsWith(QLatin1String("event")))
                    return QStringLiteral("/dev/input/") + handler;
        }
    }
    return QString();
}

QPointF PanelToWindow(int x, int y, QSize window)
{
    // Maps the panel's ends onto the window's outer pixels: in a window 800 wide, x = 0 gives 0
    // and TOUCHDEV_X_MAX gives 799.
    return QPointF(qreal(x) * (window.width() - 1) / TOUCHDEV_X_MAX,
                   qreal(y) * (window.height() - 1) / TOUCHDEV_Y_MAX);
}

TouchDecoder::Step TouchDecoder::feed(uint16_t type, uint16_t code, int32_t value, quint64 ms)
{
    const Step none = {NoAction, 0, 0, ms};
    if (type == EV_SYN && code == SYN_DROPPED) {
        // What follows may be the tail of a report: its values stand, the
        // axes it lacks are not known until the device gives them again.
        qWarning().noquote() << "Touch: events dropped by the device, the point taken again from the next reports";
        // fingerDown is kept, so a finger held throughout goes on with a Move once both axes have
        // come again.
        knownX = knownY = false;
        open = false;
        touch = -1;
        return none;
    }
    if (type != EV_SYN) {
        open = true;
        if (type == EV_ABS && code == ABS_X) {
            absX = value;
            knownX = true;
        } else if (type == EV_ABS && code == ABS_Y) {
            absY = value;
            knownY = true;
        } else if (type == EV_KEY && code == BTN_TOUCH)
            touch = value != 0 ? 1 : 0;
        return none;
    }
    // A SYN_REPORT with nothing before it, such as one right after a drop, yields no step.
    if (code != SYN_REPORT || !open)
        return none;
    open = false;
    // A report holds only what changed.
    const bool touched = touch >= 0 ? touch == 1 : fingerDown;
    // Back to "not mentioned", so a later report without BTN_TOUCH goes by fingerDown.
    touch = -1;
    if (touched) {
        if (!knownX || !knownY)
            return none;
        if (absX < 0 || absY < 0 || absX > TOUCHDEV_X_MAX || absY > TOUCHDEV_Y_MAX) {
            // Warns once for a run of outside points; a point inside or a lifted finger re-arms
            // the warning.
            if (!outsideLogged)
                qWarning().noquote() << QStringLiteral("Touch: point %1,%2 outside the panel dropped").arg(absX).arg(absY);
            outsideLogged = true;
            return none;
        }
        outsideLogged = false;
        // A report that changed neither axis, for instance only another value of the device, sends
        // no Move.
        if (fingerDown && absX == fingerX && absY == fingerY)
            return none;
        // X 100, Y 50 and BTN_TOUCH 1 give a Press at 100,50; a next report holding only X 110
        // gives a Move to 110,50, and BTN_TOUCH 0 then a Release there.
        const Action action = fingerDown ? Move : Press;
        fingerDown = true;
        fingerX = absX;
        fingerY = absY;
        return {action, fingerX, fingerY, ms};
    }
    outsideLogged = false;
    if (!fingerDown)
        return none;
    fingerDown = false;
    return {Release, fingerX, fingerY, ms};
}

bool TouchDecoder::endOfInput()
{
    // Only the unfinished report's touch state is dropped; axis values it already brought stay
    // known.
    if (!open)
        return false;
    qWarning().noquote() << "Touch: report cut short, dropped";
    open = false;
    touch = -1;
    return true;
}

TouchDecoder::Step TouchDecoder::lose(quint64 ms)
{
    // A reopened device has to give both axes anew; a held finger is released so that Qt is not
    // left with a pressed button.
    knownX = knownY = false;
    open = false;
    touch = -1;
    outsideLogged = false;
    if (!fingerDown)
        return {NoAction, 0, 0, ms};
    fingerDown = false;
    return {Release, fingerX, fingerY, ms};
}

TouchReader::TouchReader(std::function<QWindow *()> panelWindow) : window(std::move(panelWindow)) {}

bool TouchReader::open()
{
    if (fd >= 0)
        return true;
    // Set before the first attempt, so every failing return below leaves the countdown running;
    // once fd is open, ready() does not look at it.
    retryLater();
    const int list = DevOpen(kDevices, O_RDONLY);
    if (list < 0)
        return false;
    QByteArray text;
    char buf[1024];
    for (ssize_t n; (n = DevRead(list, buf, sizeof(buf))) > 0;)
        text.append(buf, int(n));
    DevClose(list);
    const QString path = InputNodeOf(QString::fromLatin1(text), QLatin1String(kDeviceName));
    if (path.isEmpty())
        return false;
    fd = DevOpen(path.toLatin1().constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    qInfo().noquote() << "Touch: touch panel at" << path;
    nodePath = path;
    lostLogged = false;
    return true;
}

int TouchReader::poll()
{
    if (!ready())
        return 0;
    struct pollfd p = {fd, POLLIN, 0};
    if (DevPoll(&p, 1, 0) < 0) {
        lost("the board is gone", false);
        return 0;
    }
    if ((p.revents & POLLNVAL) != 0) {
        lost("the board was restarted", false);
        return 0;
    }
    if ((p.revents & (POLLERR | POLLHUP)) != 0) {
        lost("the device was removed", true);
        return 0;
    }
    if ((p.revents & POLLIN) == 0)
        return 0;
    int count = 0;
    struct input_event events[kBatch];
    for (;;) {
        const ssize_t got = DevRead(fd, events, sizeof(events));
        // EAGAIN only means that the queue is empty, and EINTR that the read was interrupted;
        // neither loses the device.
        if (got < 0 && errno != EAGAIN && errno != EINTR) {
            lost("the device was removed", true);
            return count;
        }
        if (got <= 0)
            break;
        const int n = int(got / ssize_t(sizeof(events[0])));
        for (int i = 0; i < n; ++i) {
            const input_event &e = events[i];
            // 2 s and 345678 us give 2345 ms. Kept in a member because lost() needs a time for the
            // release it makes up.
            lastMs = quint64(e.time.tv_sec) * 1000 + quint64(e.time.tv_usec) / 1000;
            deliver(decoder.feed(e.type, e.code, e.value, lastMs));
        }
        count += n;
        // A batch that is not full has emptied the queue; a full 64 may have left more, so it
        // reads again.
        if (n < kBatch)
            break;
    }
    decoder.endOfInput();
    return count;
}

void TouchReader::lost(const char *why, bool closeIt)
{
    if (!lostLogged)
        qWarning().noquote() << "Touch: touch panel" << nodePath << "lost," << why;
    lostLogged = true;
    // A handle of a board that is gone or restarted is not ours to close.
    if (closeIt)
        DevClose(fd);
    fd = -1;
    retryLater();
    deliver(decoder.lose(lastMs));
}

void TouchReader::deliver(const TouchDecoder::Step &step)
{
    // Asked for at each step, as the window may not exist yet; without one the step is dropped,
    // though the decoder has already moved on.
    QWindow *w = window ? window() : nullptr;
    if (step.action == TouchDecoder::NoAction || w == nullptr)
        return;
    const QPointF local = PanelToWindow(step.x, step.y, w->size());
    const QPointF global = w->mapToGlobal(local);
    // The defaults describe a press. state holds the buttons down after the event and button the
    // one that changed: a move keeps left down with no change, a release changes left and leaves
    // none down.
    Qt::MouseButtons state = Qt::LeftButton;
    Qt::MouseButton button = Qt::LeftButton;
    QEvent::Type type = QEvent::MouseButtonPress;
    if (step.action == TouchDecoder::Move) {
        button = Qt::NoButton;
        type = QEvent::MouseMove;
    } else if (step.action == TouchDecoder::Release) {
        state = Qt::NoButton;
        type = QEvent::MouseButtonRelease;
    }
    QWindowSystemInterface::handleMouseEvent(w, ulong(step.ms), local, global, state, button, type);
}
