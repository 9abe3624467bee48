/*
 * Drives widgets and Qt Quick scenes from test code, with touches, timer expiry and scroll time
 * all produced by hand instead of by devices and waiting. Touches pass through Finger::send(),
 * which sends a mouse event straight to a widget or hands it to the window-system layer when the
 * finger is on a QWindow. The timer helpers find running timers and send them timer events
 * carrying their own ids, so the usual timeout code runs inside the call. The application must
 * exist before widgets are made, which is why the fixture's SetUp() starts with GuiApp().
 */
#include "GuiTestKit.h"

#include "Flickable.h"
#include "UiConstants.h"
#include "WidgetPictures.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTimer>
#include <QTimerEvent>
#include <qpa/qwindowsysteminterface.h>

QApplication *GuiApp()
{
    // QApplication keeps references to argc and argv for its whole life, so they need static
    // storage.
    static int argc = 1;
    static char name[] = "guitest";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        // The platform plugin is chosen while QApplication is constructed; setting the variable
        // later would have no effect.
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

Finger::Finger(QWindow *window) : window(window) {}

void Finger::send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // Kept for both kinds of finger, so release() without a position ends the touch where the last
    // event was.
    last = pos;
    if (top == nullptr) {
        sendToWindow(type, pos, button, buttons);
        return;
    }
    // The hit test runs on a press, or when no target is left, as after the target was deleted
    // mid-touch. Other events keep the old target even outside its area.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || target == nullptr) {
        QWidget *child = top->childAt(pos);
        target = child != nullptr ? child : top;
    }
    QWidget *receiver = target.data();
    const QPoint global = top->mapToGlobal(pos);
    // With a child at (100, 50) in the top-level, a touch at (120, 60) reaches it as (20, 10).
    const QPoint local = receiver->mapFromGlobal(global);
    QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
    if (type == QEvent::MouseButtonRelease)
        target = nullptr;
}

// As the board's touch panel: window-system input, delivered at once.
void Finger::sendToWindow(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    if (window == nullptr)
        return;
    // Input time of all fingers, far after any board's; a new gesture starts
    // a second after the last, past any double-click interval.
    static ulong stamp = 1ul << 40;
    stamp += type == QEvent::MouseButtonPress ? 1000 : 10;
    const QPointF local(pos);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window.data(), stamp, local, window->mapToGlobal(local), buttons, button, type);
}

void Finger::press(QPoint pos)
{
    send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

void Finger::move(QPoint pos)
{
    // A move changes no button, so the left one appears only among those held; a release is the
    // reverse.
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
    // The window system makes the second press a double click itself.
    send(top != nullptr ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, pos, Qt::LeftButton,
         Qt::LeftButton);
    release(pos);
}

void Finger::pressAndHold(QPoint pos)
{
    press(pos);
    // The timers must expire between press and release. A Quick window needs its own overload,
    // because its items' hold timers are not QTimer children that the QObject overload could find.
    if (top != nullptr)
        ExpireHoldTimers(top);
    else if (auto *quick = qobject_cast<QQuickWindow *>(window.data()))
        ExpireHoldTimers(quick);
    else
        ExpireHoldTimers(window.data());
    release(pos);
}

void Finger::drag(QPoint from, QPoint to, int steps)
{
    // The caller presses before and releases after. Multiplying before dividing makes the last
    // move land exactly on the end point: (0,0) to (3,0) in 6 steps gives x = 1, 1, 2, 2, 3, 3.
    // Zero steps send nothing.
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
    // The search is recursive but leaves out root itself, even if root is a timer.
    QList<QPointer<QTimer>> out;
    for (QTimer *t : root->findChildren<QTimer *>())
        out << t;
    return out;
}

void Fire(QTimer *t)
{
    // QTimer compares the event's id with its own before emitting timeout, so the timer must be
    // active here. A single-shot timer stops itself first.
    QTimerEvent ev(t->timerId());
    QCoreApplication::sendEvent(t, &ev);
}

}  // namespace

int ExpireTimers(QObject *root, int intervalMs)
{
    int fired = 0;
    for (const QPointer<QTimer> &t : TimersUnder(root)) {
        // Checked just before each firing, since an earlier timeout may have deleted, stopped or
        // restarted this timer. Timers created by a timeout are not in the list and stay unfired.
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
        // The list is taken anew each round, so a timer created by one tick joins the next round.
        // Two timers ticked three times run A B A B A B and return 6.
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
        // Neither interval nor single-shot mode matters here; the first running match is fired and
        // the search ends.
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
    // Qt's digit key codes are consecutive, so '7' gives Qt::Key_0 + 7, which is Qt::Key_7.
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        return Qt::Key_0 + (key.unicode() - '0');
    return Qt::Key_unknown;
}

void PressKeypadKey(QWidget *target, QChar key)
{
    // Both events go directly to the target, whether or not it has the focus.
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

namespace {

void SceneItems(QQuickItem *item, QList<QPointer<QQuickItem>> *out)
{
    *out << item;
    for (QQuickItem *child : item->childItems())
        SceneItems(child, out);
}

}  // namespace

int ExpireHoldTimers(QQuickWindow *window)
{
    // Items hold with basic timers of the style's interval, registered on
    // the item itself.
    const int hold = QGuiApplication::styleHints()->mousePressAndHoldInterval();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QList<QPointer<QQuickItem>> items;
    SceneItems(window->contentItem(), &items);
    int fired = 0;
    for (const QPointer<QQuickItem> &item : items) {
        // An earlier item's hold handler may have deleted this one.
        if (item == nullptr)
            continue;
        // The dispatcher returns a copy of the timer list, so a handler may stop its timer during
        // the loop.
        for (const QAbstractEventDispatcher::TimerInfo &t : dispatcher->registeredTimers(item)) {
            if (t.interval != hold)
                continue;
            QTimerEvent ev(t.timerId);
            QCoreApplication::sendEvent(item, &ev);
            ++fired;
        }
    }
    return fired;
}

SteppedClock::SteppedClock(qint64 startMs) : now(startMs)
{
    // The lambda captures this, so the destructor must replace the source before the clock's
    // memory goes away.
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
    // Time moves before the event, so the ticker sees the new time. A filter that is not ticking
    // leaves the clock unchanged.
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
    // The parent owns the model, and the model owns the appended items; with a null parent the
    // caller must delete the model.
    auto *model = new QStandardItemModel(parent);
    for (int i = 0; i < rows; ++i) {
        auto *item = new QStandardItem(QStringLiteral("Row %1").arg(i));
        item->setSizeHint(QSize(480, rowHeight));
        model->appendRow(item);
    }
    return model;
}

namespace {

QString SavePng(const QImage &image, const QString &name)
{
    const QByteArray build = qgetenv("PHONE_BINARY_DIR");
    const QString dir = (build.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(build))
                        + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    // A failed mkpath() is not checked separately: saving then fails too and gives the empty
    // string.
    return image.isNull() == false && image.save(path, "PNG") ? path : QString();
}

}  // namespace

QString GrabToPng(QWidget *widget, const QString &name)
{
    return SavePng(widget->grab().toImage(), name);
}

QString GrabToPng(QQuickWindow *window, const QString &name)
{
    return SavePng(window->grabWindow(), name);
}

// The handlers leave the event accepted, so its way up the parents ends here. The "parent." prefix
// separates these entries from signals in the same log.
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
    // The finger holds a plain pointer to the screen, so it goes first.
    delete fingerPtr;
    delete screen;
    // Without a running event loop, deleteLater() objects are destroyed only when this event type
    // is named explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sanitizer builds: the font library keeps its caches until exit.
extern "C" const char *__lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by name, hence the C linkage.
    return "leak:libfontconfig\n";
}
