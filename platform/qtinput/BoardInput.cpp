/*
 * Runs the readers in passes, brought by a notifier on the wake descriptor or by a timer. start()
 * opens the devices and makes the first pass; each pass polls the readers and ends in arm(), which
 * chooses what brings the next one.
 */
#include "BoardInput.h"

#include "BoardDevice.h"

#include "devio/DevIo.h"

#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

namespace {

const int kPollMs = 10;

}  // namespace

BoardInput::BoardInput(std::initializer_list<BoardDevice *> list, QObject *parent)
    : QObject(parent), devices(list), timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &BoardInput::pass);
}

BoardInput::~BoardInput() = default;

void BoardInput::start()
{
    for (BoardDevice *d : devices)
        d->open();
    pass();
}

void BoardInput::pass()
{
    // Drained before the readers are polled: a flag raised during the polling then leaves a new
    // byte and brings another pass.
    if (notifier != nullptr) {
        char buf[64];
        ssize_t n;
        while ((n = read(int(notifier->socket()), buf, sizeof(buf))) > 0) {
        }
        // End of file: simboard went; the readers find out below, and the
        // descriptor closes with its connection.
        if (n == 0)
            dropNotifier();
    }
    for (BoardDevice *d : devices)
        d->poll();
    arm();
}

void BoardInput::arm()
{
    // One missing device is enough for the timer, because attempts to reopen are counted in polls.
    bool open = true;
    for (BoardDevice *d : devices)
        open = open && d->isOpen();
    const int fd = open ? DevWakeFd() : -1;
    if (notifier != nullptr && int(notifier->socket()) != fd)
        dropNotifier();
    if (fd >= 0 && notifier == nullptr) {
        notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &BoardInput::pass);
        // What rose before the notifier stood.
        for (BoardDevice *d : devices)
            d->poll();
    }
    if (notifier != nullptr)
        timer->stop();
    else if (!timer->isActive())
        timer->start(kPollMs);
}

void BoardInput::dropNotifier()
{
    delete notifier;
    notifier = nullptr;
}
