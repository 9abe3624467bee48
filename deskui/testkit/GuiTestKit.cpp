#include "GuiTestKit.h"

#include "Flickable.h"
#include "UiConstants.h"
#include "WidgetPictures.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTimer>
#include <QTimerEvent>

QApplication *GuiApp()
{
    static int argc = 1;
    static char name[] = "guitest";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication *a = new QApplication(argc, argv);
        UiRegisterFonts();
        a->setFont(PinnedFont(14));
        WidgetPicturesInit();
        return a;
    }();
    return app;
}

QFont PinnedFont(int pixelSize)
{
    QFont f(uiFontFamily);
    f.setPixelSize(pixelSize);
    return f;
}

Finger::Finger(QWidget *top) : top(top) {}

void Finger::send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    last = pos;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || target == nullptr) {
        QWidget *child = top->childAt(pos);
        target = child != nullptr ? child : top;
    }
    QWidget *receiver = target.data();
    const QPoint global = top->mapToGlobal(pos);
    const QPoint local = receiver->mapFromGlobal(global);
    QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
    if (type == QEvent::MouseButtonRelease)
        target = nullptr;
}

void Finger::press(QPoint pos)
{
    send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

void Finger::move(QPoint pos)
{
    send(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

void Finger::release(QPoint pos)
{
    send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void Finger::tap(QPoint pos)
{
    press(pos);
    release(pos);
}

void Finger::doubleTap(QPoint pos)
{
    tap(pos);
    send(QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    release(pos);
}

void Finger::pressAndHold(QPoint pos)
{
    press(pos);
    ExpireHoldTimers(top);
    release(pos);
}

void Finger::drag(QPoint from, QPoint to, int steps)
{
    for (int i = 1; i <= steps; ++i)
        move(from + (to - from) * i / steps);
}

void Finger::pressButton(QPoint pos, Qt::MouseButton button)
{
    send(QEvent::MouseButtonPress, pos, button, button);
}

void Finger::releaseButton(QPoint pos, Qt::MouseButton button)
{
    send(QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

namespace {

// Timers under root, watched: a timer's receiver may delete others.
QList<QPointer<QTimer>> TimersUnder(QObject *root)
{
    QList<QPointer<QTimer>> out;
    for (QTimer *t : root->findChildren<QTimer *>())
        out << t;
    return out;
}

void Fire(QTimer *t)
{
    QTimerEvent ev(t->timerId());
    QCoreApplication::sendEvent(t, &ev);
}

}  // namespace

int ExpireTimers(QObject *root, int intervalMs)
{
    int fired = 0;
    for (const QPointer<QTimer> &t : TimersUnder(root)) {
        if (t && t->isActive() && t->isSingleShot() && t->interval() == intervalMs) {
            Fire(t);
            ++fired;
        }
    }
    return fired;
}

int TickTimers(QObject *root, int intervalMs, int times)
{
    int ticks = 0;
    for (int i = 0; i < times; ++i) {
        for (const QPointer<QTimer> &t : TimersUnder(root)) {
            if (t && t->isActive() && t->isSingleShot() == false && t->interval() == intervalMs) {
                Fire(t);
                ++ticks;
            }
        }
    }
    return ticks;
}

bool FireTimer(QObject *root, const QString &objectName)
{
    for (const QPointer<QTimer> &t : TimersUnder(root)) {
        if (t && t->isActive() && t->objectName() == objectName) {
            Fire(t);
            return true;
        }
    }
    return false;
}

int KeypadKeyCode(QChar key)
{
    if (key == QLatin1Char('*'))
        return Qt::Key_Asterisk;
    if (key == QLatin1Char('#'))
        return Qt::Key_NumberSign;
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        return Qt::Key_0 + (key.unicode() - '0');
    return Qt::Key_unknown;
}

void PressKeypadKey(QWidget *target, QChar key)
{
    const int code = KeypadKeyCode(key);
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(key));
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(key));
    QCoreApplication::sendEvent(target, &release);
}

int ExpireHoldTimers(QObject *root)
{
    return ExpireTimers(root, 800);
}

SteppedClock::SteppedClock(qint64 startMs) : now(startMs)
{
    SetFlickClockSource([this] { return now; });
}

SteppedClock::~SteppedClock()
{
    SetFlickClockSource({});
}

bool SteppedClock::tick(Flickable *flick, qint64 ms)
{
    if (flick->isTicking() == false)
        return false;
    advance(ms);
    QTimerEvent ev(flick->tickerId());
    QCoreApplication::sendEvent(flick, &ev);
    return true;
}

void DeliverPosted()
{
    QCoreApplication::sendPostedEvents();
}

QStandardItemModel *MakeRowModel(QObject *parent, int rows, int rowHeight)
{
    auto *model = new QStandardItemModel(parent);
    for (int i = 0; i < rows; ++i) {
        auto *item = new QStandardItem(QStringLiteral("Row %1").arg(i));
        item->setSizeHint(QSize(480, rowHeight));
        model->appendRow(item);
    }
    return model;
}

QString GrabToPng(QWidget *widget, const QString &name)
{
    const QByteArray build = qgetenv("PHONE_BINARY_DIR");
    const QString dir = (build.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(build))
                        + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget->grab().save(path, "PNG") ? path : QString();
}

void TouchSink::mousePressEvent(QMouseEvent *event)
{
    rec->note(QStringLiteral("parent.") + MouseEventText(event));
}

void TouchSink::mouseReleaseEvent(QMouseEvent *event)
{
    rec->note(QStringLiteral("parent.") + MouseEventText(event));
}

void TouchSink::mouseDoubleClickEvent(QMouseEvent *event)
{
    rec->note(QStringLiteral("parent.") + MouseEventText(event));
}

void TouchSink::mouseMoveEvent(QMouseEvent *event)
{
    rec->note(QStringLiteral("parent.") + MouseEventText(event));
}

void GuiTest::SetUp()
{
    GuiApp();
    screen = new TouchSink(&rec);
    screen->setGeometry(0, 0, 480, 272);
    screen->show();
    // Focus goes only to widgets of the active window.
    screen->activateWindow();
    QApplication::setActiveWindow(screen);
    fingerPtr = new Finger(screen);
}

void GuiTest::TearDown()
{
    delete fingerPtr;
    delete screen;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sanitizer builds: the font library keeps its caches until exit.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
