/*
 * Turns keypad events into Qt key presses and releases. poll() has ready() open the device if need
 * be, checks it without waiting, reads at most one batch, maps each code with MapKeypadCode and
 * passes it to DeliverKey. When the handle is lost, fd is cleared and the base class spaces the
 * attempts to reopen.
 */
#include "KeypadReader.h"

#include "KeyDelivery.h"

#include "common/Keys.h"
#include "devio/DevIo.h"

#include <QDebug>

#include <fcntl.h>
#include <poll.h>

namespace {

const char kDevice[] = "/dev/keypad/0";
const int kBatch = 16;

}  // namespace

KeypadKey MapKeypadCode(uint32_t code)
{
    // Qt's digit keys are consecutive like the characters: '7' gives Key_0 + 7, that is Key_7,
    // with the text "7".
    if (code >= '0' && code <= '9')
        return {true, Qt::Key_0 + int(code - '0'), QString(QChar(char(code)))};
    if (code == '*')
        return {true, Qt::Key_Asterisk, QStringLiteral("*")};
    if (code == '#')
        return {true, Qt::Key_NumberSign, QStringLiteral("#")};
    if (code == KEYPAD_HOOK)
        return {true, Qt::Key_F20, QString()};
    // The code two above KEYPAD_DSS1 gives Key_F3; the range ends at Key_F19, leaving F20 to the
    // hook.
    if (code >= KEYPAD_DSS1 && code <= KEYPAD_DSS19)
        return {true, Qt::Key_F1 + int(code - KEYPAD_DSS1), QString()};
    if (code == KEYPAD_VOLUME_UP)
        return {true, Qt::Key_VolumeUp, QString()};
    if (code == KEYPAD_VOLUME_DOWN)
        return {true, Qt::Key_VolumeDown, QString()};
    return {false, 0, QString()};
}

bool KeypadReader::open()
{
    if (fd >= 0)
        return true;
    fd = DevOpen(kDevice, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        retryLater();
        return false;
    }
    return true;
}

int KeypadReader::poll()
{
    if (!ready())
        return 0;
    struct pollfd p = {fd, POLLIN, 0};
    const int polled = DevPoll(&p, 1, 0);
    if (polled < 0 || (p.revents & (POLLNVAL | POLLERR | POLLHUP)) != 0) {
        // The board went or was restarted (its handle is not ours to
        // close), or the device went: opened again later.
        if (polled > 0 && (p.revents & POLLNVAL) == 0)
            DevClose(fd);
        fd = -1;
        retryLater();
        return 0;
    }
    if (polled == 0 || (p.revents & POLLIN) == 0)
        return 0;
    KeypadEvent_t events[kBatch];
    const ssize_t got = DevRead(fd, events, sizeof(events));
    // Nothing read is no reason to drop the handle; the next poll tries again.
    if (got <= 0)
        return 0;
    const int count = int(got / ssize_t(sizeof(KeypadEvent_t)));
    for (int i = 0; i < count; ++i) {
        const KeypadKey k = MapKeypadCode(events[i].code);
        if (!k.known) {
            qWarning().noquote() << "Keypad: key code" << QStringLiteral("0x%1").arg(events[i].code, 0, 16)
                                 << "dropped";
            continue;
        }
        DeliverKey(events[i].press ? QEvent::KeyPress : QEvent::KeyRelease, k.key, k.text);
    }
    // Includes unknown codes, which were read though not delivered.
    return count;
}
