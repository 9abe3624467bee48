// The test station's screens with the real controller on the simulated
// board: main.qml from its resource URL, flows ending in the report.
#include "StationKit.h"

#include "GuiTestKit.h"
#include "KeyDelivery.h"
#include "KeypadReader.h"
#include "QmlApplicationViewer.h"
#include "TouchReader.h"

#include <QColor>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace stationtest;

namespace {

// Filled by the message handler and checked in TearDown. It sits at file scope because Qt takes a
// plain function as its handler, which cannot carry a fixture's state.
QStringList problems;

void FailOnWarnings(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    // Warnings, critical and fatal messages are kept; QML reports script and binding errors as
    // warnings, so a broken binding fails the test even when no check looks at it. Debug and info
    // messages are dropped.
    if (type != QtDebugMsg && type != QtInfoMsg)
        problems << msg;
}

// Fixture holding the loaded scene and a finger that taps it. Tests work through object names:
// tap() and taps() drive the screens, shown(), footer() and text() read them back, and the
// controller gives the recorded results. Result codes in the checks are 0 not tested, 1 partly
// tested, 2 fail, 3 pass.
class Screens : public Station {
protected:
    void SetUp() override
    {
        Station::SetUp();
        // Cleared after the base set-up, so its messages do not count. That matters in restart(),
        // where the handler of the previous round is still installed while Station::SetUp() runs.
        problems.clear();
        qInstallMessageHandler(FailOnWarnings);
        viewer = std::make_unique<QmlApplicationViewer>();
        controller->setViewObject(viewer.get());
        // The context property has to be there before setSource() loads the QML; bindings that
        // name the controller are evaluated during the load and would otherwise raise reference
        // errors, which the handler records.
        viewer->rootContext()->setContextProperty(QStringLiteral("controller"), controller.get());
        viewer->setSource(QUrl(QStringLiteral("qrc:///qml/TK420_Production/main.qml")));
        viewer->showExpanded();
        QCoreApplication::processEvents();
        finger = std::make_unique<Finger>(viewer.get());
    }
    void TearDown() override
    {
        // The order matters: the finger was built on the viewer and goes first, then the scene,
        // whose bindings refer to the base fixture's controller, and the base last. The list is
        // checked after the scene is gone, so warnings raised while it is destroyed count too.
        finger.reset();
        viewer.reset();
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        Station::TearDown();
    }
    // An item of the scene by its object name (repeated items are not the
    // QObject children of their parents).
    static QQuickItem *Find(QQuickItem *in, const QString &name)
    {
        // Depth first, the item itself before its children, so with repeated names the first one
        // in child order wins. Hidden items are found as well, which shown() needs to ask a hidden
        // screen for its visibility.
        if (in->objectName() == name)
            return in;
        for (QQuickItem *child : in->childItems())
            if (QQuickItem *found = Find(child, name))
                return found;
        return nullptr;
    }
    // Gives nullptr for an unknown name. text() and many tests use the result without a check, so
    // a renamed item in the QML has to be renamed here too.
    QObject *item(const char *name) { return Find(viewer->contentItem(), QLatin1String(name)); }
    QString text(const char *name) { return item(name)->property("text").toString(); }
    // An item inside the named one (dialogs share their buttons' names).
    QObject *itemIn(const char *outer, const char *name)
    {
        // The cast passes a null pointer through, so a missing outer item gives nullptr here and
        // not a search from nowhere.
        auto *o = qobject_cast<QQuickItem *>(item(outer));
        return o != nullptr ? Find(o, QLatin1String(name)) : nullptr;
    }
    // Aims at the centre of the item but sends only a point: whatever lies on top there gets the
    // tap. ExitDialogIsModal relies on this. The assertion leaves only this helper; a missing item
    // is recorded as a failure and the calling test goes on.
    void tap(const char *name, const char *in = nullptr)
    {
        auto *i = qobject_cast<QQuickItem *>(in != nullptr ? itemIn(in, name) : item(name));
        ASSERT_NE(i, nullptr) << name;
        finger->tap(i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint());
    }
    void shot(const char *name)
    {
        EXPECT_FALSE(GrabToPng(viewer.get(), QStringLiteral("factorytest_") + QLatin1String(name)).isEmpty());
    }
    // Any number other than 1 means the second button. The same two buttons serve all the screens
    // with changing texts, so what a tap on them does depends on the screen showing.
    QObject *footerButton(int n)
    {
        return item(n == 1 ? "footerButton1" : "footerButton2");
    }
    // Taps on the named items, one after the other ("menuButton3 footerButton1");
    // "glow" runs the LED test's glow to its end.
    void taps(const char *names)
    {
        // Empty parts are skipped, so "" means no tap at all; the tables use it for the main menu
        // itself.
        for (const QString &name : QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (name == QLatin1String("glow")) {
                // The LED test shows its completed text after 47 timeouts. Firing them by hand
                // takes the glow there without waiting for the real timer.
                for (int i = 0; i < 47; i++)
                    Fire(controller->glowTimer());
            } else {
                tap(name.toLatin1().constData());
            }
        }
    }
    // What shows: the main menu or one screen, "+exitDialog" while the exit
    // dialog is up.
    QString shown()
    {
        QStringList on;
        // The order of this list is the order in the result: the exit dialog comes last, which
        // gives "mainMenu+exitDialog". For an item, "visible" reads false when a parent is hidden,
        // so only what is really up is listed.
        for (const char *name : { "mainMenu", "keyLed", "keyDetection", "backLight", "lcd", "speechControl",
                                  "ethernet", "usbConn", "otherTest", "reportGenerate", "exitDialog" })
            if (item(name)->property("visible").toBool())
                on << QLatin1String(name);
        return on.join(QLatin1Char('+'));
    }
    // The footer's shown buttons, "Start|Back", "(off)" after a disabled one.
    QString footer()
    {
        QStringList on;
        for (int n : { 1, 2 }) {
            QObject *b = footerButton(n);
            // A hidden footer gives an empty string, which is how the dark backlight screen is
            // recognised.
            if (item("menuFooter")->property("visible").toBool() && b->property("visible").toBool())
                on << b->property("text").toString() +
                          (b->property("enabled").toBool() ? QString() : QStringLiteral(" (off)"));
        }
        return on.join(QLatin1Char('|'));
    }
    // From the main menu: the report entry filled in and generated; the
    // report file it wrote.
    std::string generateReport()
    {
        // Needs the main menu showing and at least one recorded result, as "Generate Report" is
        // disabled before that. The same button then means "Generate" on the entry screen, and the
        // second one "Back", so the main menu is up again afterwards.
        tap("footerButton1");
        const struct {
            const char *box, *text;
        } form[] = { { "nameBox", "Ann" },     { "idBox", "47" },       { "dateBox", "31122017" }, { "timeBox", "0930" },
                     { "serialBox", "SN1" },   { "cpuBox", "C1" },      { "keyboardBox", "K1" } };
        for (const auto &f : form)
            item(f.box)->setProperty("text", QString::fromLatin1(f.text));
        tap("footerButton1");
        EXPECT_EQ(text("reportResult"), QStringLiteral("Report Generated"));
        tap("footerButton2");
        // The report is looked up by the serial number typed into the form.
        return report("SN1");
    }
    // One report line by its label ("LED TEST: "), without the line end.
    static std::string reportLine(const std::string &report, const std::string &label)
    {
        // A missing label gives a text such as "(no LED TEST: )", so the failed comparison names
        // the label that was not found.
        const size_t at = report.find(label);
        if (at == std::string::npos)
            return "(no " + label + ")";
        // For "LED TEST: Pass\r\n" the label starts at 0 and is 10 long, the line end is at 14, so
        // 4 characters from 10 on give "Pass". On a last line without a line end the count becomes
        // huge, and substr() cuts it to what is left.
        const size_t end = report.find_first_of("\r\n", at);
        return report.substr(at + label.size(), end - at - label.size());
    }
    // Every shown text of the scene that is cut (elided), runs past the
    // window (or sideways past the view that clips it), or runs into another
    // shown text or a small rectangle it is not inside (a legend's colour
    // square, a key): "objectName 'text'" per fault. Texts under a panel
    // painted over them (a dialog's backdrop, the LED fail panel) are hidden
    // and not looked at.
    QStringList textFaults()
    {
        // One text with the area it really paints and the part of the scene that its clipping
        // parents leave visible, both in scene coordinates.
        struct Text {
            QQuickItem *item;
            QRectF rect, clip;
            int order;
        };
        // A large panel that hides the texts painted before it.
        struct Layer {
            QRectF rect;
            int order;
        };
        QList<Text> texts;
        QList<QQuickItem *> boxes;
        QList<Layer> layers;
        // Texts and panels share this counter, which runs in painting order. A panel with a higher
        // number than a text is therefore painted over it, while a dialog's own texts get higher
        // numbers than its backdrop and stay in the check.
        int order = 0;
        // The rectangle of the glyphs, not of the item, which is often wider. A text 40 wide
        // centred in an item 100 wide starts at x = (100 - 40) / 2 = 30. Left and top alignment
        // keep the offset 0.
        const auto painted = [](QQuickItem *t) {
            const qreal w = t->property("contentWidth").toReal(), h = t->property("contentHeight").toReal();
            qreal x = 0, y = 0;
            const int align = t->property("horizontalAlignment").toInt();
            if (align == Qt::AlignHCenter)
                x = (t->width() - w) / 2;
            else if (align == Qt::AlignRight)
                x = t->width() - w;
            const int valign = t->property("verticalAlignment").toInt();
            if (valign == Qt::AlignVCenter)
                y = (t->height() - h) / 2;
            else if (valign == Qt::AlignBottom)
                y = t->height() - h;
            return t->mapRectToScene(QRectF(x, y, w, h));
        };
        // The clip is passed by value, so narrowing it for one item affects its children but not
        // its siblings. It is a std::function because a lambda stored with auto could not call
        // itself by name.
        std::function<void(QQuickItem *, QRectF)> walk = [&](QQuickItem *i, QRectF clip) {
            // A hidden or fully transparent item takes its whole subtree out of the check.
            if (!i->isVisible() || i->opacity() == 0)
                return;
            const QRectF area = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
            if (i->clip())
                clip &= area;
            // Compared by prefix: an item with properties of its own in QML has a generated class
            // name with a suffix. The prefix "QQuickText" also takes in text input and text edit
            // items, which have a content size as well.
            const QString kind = QString::fromLatin1(i->metaObject()->className());
            if (kind.startsWith(QLatin1String("QQuickText")) && !i->property("text").toString().isEmpty()) {
                texts << Text{i, painted(i), clip, order++};
            } else if (kind.startsWith(QLatin1String("QQuickRectangle"))) {
                // Rectangles up to 60 x 40 count as squares or keys that foreign text must not
                // touch. Those from 300 x 120 on count as covering panels if they are at least
                // half opaque and have a colour that is not transparent. Sizes between the two are
                // ignored.
                if (i->width() <= 60 && i->height() <= 40)
                    boxes << i;
                else if (i->width() >= 300 && i->height() >= 120 && i->opacity() >= 0.5
                         && i->property("color").value<QColor>().alpha() > 0)
                    layers << Layer{area, order++};
            }
            QList<QQuickItem *> children = i->childItems();
            // Siblings are painted by rising z, and in list order where z is equal. The sort has
            // to be stable, or the order numbers would no longer follow the painting and the wrong
            // texts would be taken as hidden.
            std::stable_sort(children.begin(), children.end(),
                             [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
            for (QQuickItem *c : children)
                walk(c, clip);
        };
        const QRectF window(0, 0, viewer->width(), viewer->height());
        walk(viewer->contentItem(), window);
        QList<Text> shown;
        for (const Text &t : texts) {
            // A text lying completely outside its clip, such as a row scrolled out of a list, is
            // not visible and so not checked.
            bool hidden = !t.clip.intersects(t.rect);
            for (const Layer &l : layers)
                hidden = hidden || (l.order > t.order && l.rect.intersects(t.rect));
            if (!hidden)
                shown << t;
        }
        QStringList faults;
        const auto name = [](const Text &t) {
            return t.item->objectName() + QStringLiteral(" '") + t.item->property("text").toString().left(30)
                   + QLatin1Char('\'');
        };
        for (const Text &t : shown) {
            if (t.item->property("truncated").toBool())
                faults << name(t) + QStringLiteral(" cut");
            // Half a pixel of slack, since centring and scaling give fractional positions.
            const QRectF bounds = t.clip.adjusted(-0.5, -0.5, 0.5, 0.5);
            // An unclipped text must fit the window on all four sides. Inside a clipping view only
            // left and right count, because a scrolling view may rightly cut a line at its top or
            // bottom.
            const bool inside = t.clip == window ? bounds.contains(t.rect)
                                                 : t.rect.left() >= bounds.left() && t.rect.right() <= bounds.right();
            if (!inside)
                faults << name(t) + QStringLiteral(" outside the window");
            for (QQuickItem *b : boxes)
                if (!b->isAncestorOf(t.item)
                    && t.rect.adjusted(1, 1, -1, -1).intersects(b->mapRectToScene(QRectF(0, 0, b->width(), b->height()))))
                    faults << name(t) + QStringLiteral(" over a square");
        }
        // Each pair is looked at once. Only the first text is shrunk, which again lets neighbours
        // touch.
        for (int a = 0; a < shown.size(); ++a)
            for (int b = a + 1; b < shown.size(); ++b)
                if (shown[a].rect.adjusted(1, 1, -1, -1).intersects(shown[b].rect))
                    faults << name(shown[a]) + QStringLiteral(" over ") + name(shown[b]);
        return faults;
    }
    // A fresh station, board and scene.
    void restart()
    {
        // TearDown() also checks the collected warnings, so those of one table row are reported
        // under that row's trace and do not leak into the next. The calls stay paired: the test
        // framework made the first SetUp() and makes the last TearDown().
        TearDown();
        SetUp();
    }

    std::unique_ptr<QmlApplicationViewer> viewer;
    std::unique_ptr<Finger> finger;
};

TEST_F(Screens, MainMenuStartsWithEverythingNotTested)
{
    ASSERT_EQ(viewer->status(), QQuickView::Ready);
    for (int id = 1; id <= 8; id++) {
        QObject *b = item(("menuButton" + std::to_string(id)).c_str());
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(b->property("statusText").toString(), QStringLiteral("Not Tested")) << id;
    }
    EXPECT_EQ(footerButton(1)->property("text").toString(), QStringLiteral("Generate Report"));
    // With no result recorded yet there is nothing to report; later tests check that a first
    // result enables the button.
    EXPECT_FALSE(footerButton(1)->property("enabled").toBool());
    shot("menu_fresh");
}

// The touch panel of the board reaches the QML screens as the operator's
// finger: a tap on the first test's button opens it.
TEST_F(Screens, TheTouchPanelTapsTheScreens)
{
    // The reader gets a function that returns the window, not the window itself, so it can ask for
    // the target when it needs one.
    TouchReader reader([this]() -> QWindow * { return viewer.get(); });
    ASSERT_TRUE(reader.open());
    auto *button = qobject_cast<QQuickItem *>(item("menuButton1"));
    ASSERT_NE(button, nullptr);
    const QPointF c = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    // The panel's point over it (the panel spans 470 x 272 points).
    const int x = qRound(c.x() * 470 / (viewer->width() - 1));
    // Scene pixels are turned into panel points by the ratio of the two spans. In a window 480
    // wide, x = 240 gives 240 * 470 / 479 = 235.49, rounded to 235.
    const int y = qRound(c.y() * 272 / (viewer->height() - 1));
    for (const std::string &cmd : {"touch " + std::to_string(x) + " " + std::to_string(y), std::string("release")}) {
        ASSERT_EQ(board_(cmd), "ok");
        // Six polls follow the press before the release is sent, so the reader gets to see the
        // finger down and then up. Sending both commands at once could hide the press between two
        // polls.
        for (int t = 0; t < 60; t += 10) {
            run(10);
            reader.poll();
            QCoreApplication::processEvents();
        }
    }
    EXPECT_EQ(text("instruction1"), QStringLiteral("Tap \"Start\" button to start the test"));
}

// The board's keypad reaches the key test as the station reads it: the
// keypad reader on the 10 ms poll hands the keys to the view.
TEST_F(Screens, BoardKeysReachTheKeyTest)
{
    // The resolver is global and its lambda refers to this fixture's viewer. It is therefore
    // emptied at the end of the test, before the viewer is destroyed.
    SetKeyTargetResolver([this]() -> QObject * { return viewer.get(); });
    KeypadReader reader;
    ASSERT_TRUE(reader.open());
    // Each command gets three polls before the next one, so quick changes such as hook up and hook
    // down are seen one by one. Within this test the lambda's name hides the fixture's board
    // object.
    const auto board = [&](const std::string &cmd) {
        ASSERT_EQ(board_(cmd), "ok") << cmd;
        for (int t = 0; t < 30; t += 10) {
            run(10);
            reader.poll();
            QCoreApplication::processEvents();
        }
    };
    tap("menuButton2");
    tap("keysStartButton");
    board("key 5");
    // Key indices start at 0 with the digit 1, so key 5 has index 4.
    EXPECT_EQ(controller->keyStatus(4), 3) << "key 5";
    tap("footerButton1");
    EXPECT_EQ(controller->reportItem(2), 2) << "the other keys were not pressed";
    // Each failed key is followed by a comma. With 33 keys and one pressed, 32 commas remain.
    EXPECT_EQ(controller->getKeyReportData().count(QLatin1Char(',')), 32);

    tap("hookStartButton");
    for (int i = 0; i < 3; i++) {
        board("hook up");
        board("hook down");
    }
    // Three full cycles of off hook and on hook complete the hook part by themselves, without a
    // tap on Done.
    EXPECT_EQ(controller->reportItem(3), 3);
    SetKeyTargetResolver({});
}

// Each footer button by screen: the screen it leaves showing, its footer
// and the report item it records.
TEST_F(Screens, FooterDispatch)
{
    // For example, { "menuButton3", 1, ... 4, 3 } opens the backlight test and taps "Pass": the
    // main menu returns with the report enabled and item 4 holds 3. The menuButton8 row names no
    // item, yet its footer shows the report enabled, as leaving that screen records its rows as
    // failed.
    const struct {
        const char *open;  // taps from the main menu
        int button;
        const char *shown, *footer;
        int item, status;  // item -1: none recorded
    } rows[] = {
        { "", 1, "mainMenu", "Generate Report (off)|Exit", -1, 0 },
        { "", 2, "mainMenu+exitDialog", "Generate Report (off)|Exit", -1, 0 },
        { "menuButton1", 1, "keyLed", "Stop", -1, 0 },
        { "menuButton1", 2, "mainMenu", "Generate Report (off)|Exit", -1, 0 },
        { "menuButton2", 2, "mainMenu", "Generate Report (off)|Exit", -1, 0 },
        { "menuButton3", 1, "mainMenu", "Generate Report|Exit", 4, 3 },
        { "menuButton3", 2, "mainMenu", "Generate Report|Exit", 4, 2 },
        { "menuButton4", 2, "mainMenu", "Generate Report (off)|Exit", -1, 0 },
        { "menuButton5", 1, "speechControl", "Pass|Fail", 15, 3 },
        { "menuButton5", 2, "speechControl", "Pass|Fail", 15, 2 },
        { "menuButton6", 1, "ethernet", "Start|Back", -1, 0 },
        { "menuButton6", 2, "mainMenu", "Generate Report (off)|Exit", -1, 0 },
        { "menuButton7", 1, "usbConn", "Start (off)|Back (off)", -1, 0 },
        { "menuButton7", 2, "mainMenu", "Generate Report (off)|Exit", -1, 0 },
        { "menuButton8", 1, "mainMenu", "Generate Report|Exit", -1, 0 },
        { "menuButton3 footerButton1 footerButton1", 1, "reportGenerate", "Generate|Back", -1, 0 },
        { "menuButton3 footerButton1 footerButton1", 2, "mainMenu", "Generate Report|Exit", -1, 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.open) + " / button " + std::to_string(row.button));
        // Each row needs a station without results; one left over from an earlier row would enable
        // "Generate Report" and change the expected footer.
        restart();
        taps(row.open);
        tap(row.button == 1 ? "footerButton1" : "footerButton2");
        EXPECT_EQ(shown(), QLatin1String(row.shown));
        EXPECT_EQ(footer(), QLatin1String(row.footer));
        // The guard also keeps -1 away from the cast, which would turn it into 255.
        if (row.item >= 0) {
            EXPECT_EQ(controller->reportItem(quint8(row.item)), row.status);
        }
    }
}

// Every screen and window of the station in its states: no text cut, past
// the window's edge, or over another text or a legend's colour square.
TEST_F(Screens, NoTextCutOrOverlapping)
{
    // The taps lead to states as well as screens. "led_fail_unselected" taps Done with no LED
    // marked, which brings up the error text, and "report" first passes the backlight test because
    // the report button needs a result.
    const struct {
        const char *name, *taps;
    } rows[] = {
        { "menu", "" },
        { "led_start", "menuButton1" },
        { "led_done", "menuButton1 footerButton1 glow" },
        { "led_fail", "menuButton1 footerButton1 glow footerButton2" },
        { "led_fail_unselected", "menuButton1 footerButton1 glow footerButton2 footerButton1" },
        { "keys", "menuButton2" },
        { "keys_running", "menuButton2 keysStartButton" },
        { "keys_hook", "menuButton2 keysStartButton footerButton1 hookStartButton" },
        { "backlight", "menuButton3" },
        { "lcd", "menuButton4" },
        { "speech", "menuButton5" },
        { "ethernet", "menuButton6" },
        { "usb", "menuButton7" },
        { "other", "menuButton8" },
        { "report", "menuButton3 footerButton1 footerButton1" },
        { "exit", "footerButton2" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        taps(row.taps);
        // The picture is taken before the check, so a state with faults can be looked at
        // afterwards.
        shot((std::string("text_") + row.name).c_str());
        EXPECT_EQ(textFaults(), QStringList());
    }
}

// The exit dialog holds the screen: a tap on "Generate Report" behind it
// (once a result enabled it) does nothing; "No" closes it.
TEST_F(Screens, ExitDialogIsModal)
{
    // Passes the backlight test to get a result, then taps "Exit" on the main menu.
    taps("menuButton3 footerButton1 footerButton2");
    ASSERT_EQ(shown(), QStringLiteral("mainMenu+exitDialog"));
    ASSERT_TRUE(footerButton(1)->property("enabled").toBool());
    shot("exit_dialog");
    // Both taps are sent at the places of the menu's buttons and have to end at the dialog above
    // them.
    tap("footerButton1");
    tap("menuButton1");
    EXPECT_EQ(shown(), QStringLiteral("mainMenu+exitDialog"));
    // Searched inside the exit dialog, since the verdict dialog has buttons of the same names and
    // a plain search would return whichever comes first.
    tap("dialogButton2", "exitDialog");
    EXPECT_EQ(shown(), QStringLiteral("mainMenu"));
    // The same tap now opens the report entry, which shows that the dialog stopped it before and
    // not a dead button.
    tap("footerButton1");
    EXPECT_EQ(shown(), QStringLiteral("reportGenerate"));
}

TEST_F(Screens, LedTestPassRecordsEveryLedAndTheReport)
{
    tap("menuButton1");
    EXPECT_EQ(text("instruction1"), QStringLiteral("Tap \"Start\" button to start the test"));
    tap("footerButton1");
    QTimer *glow = controller->glowTimer();
    ASSERT_NE(glow, nullptr);
    for (int i = 0; i < 47; i++)
        Fire(glow);
    EXPECT_EQ(text("instruction1"), QStringLiteral("LED Test is completed."));
    // After the glow the first footer button means "Pass", the second "Fail".
    tap("footerButton1");
    EXPECT_EQ(controller->reportItem(0), 3);
    // A pass is recorded for each of the 17 LEDs, not only for the sum in item 0.
    for (int led = 0; led < 17; led++)
        EXPECT_EQ(controller->ledStatus(led), 3) << led;
    EXPECT_TRUE(footerButton(1)->property("enabled").toBool()) << "a result enables the report";
    shot("menu_led_pass");
}

TEST_F(Screens, LedFailWithOnlyRingerListsTheRinger)
{
    tap("menuButton1");
    tap("footerButton1");
    for (int i = 0; i < 47; i++)
        Fire(controller->glowTimer());
    tap("footerButton2");
    // "Done" with nothing marked must not leave the screen or record a result; it only asks for a
    // selection.
    tap("footerButton1");
    EXPECT_EQ(text("failMessage"), QStringLiteral("Button is not selected. Please select any button."));
    tap("led_Ringer");
    EXPECT_EQ(text("failMessage"), QString()) << "a button is marked";
    shot("led_fail_select");
    tap("footerButton1");
    EXPECT_EQ(controller->reportItem(0), 2);
    // The Ringer is written without a comma, unlike the DSS keys, which come as "DSS1, ". The
    // expected text has to match this to the space.
    EXPECT_EQ(controller->getLEDReportData(), QStringLiteral(" - Ringer \n"));
}

// A second run of the LED test after a first one failed with the Ringer:
// the selection buttons keep their state and the report lists exactly the
// buttons red when Done is tapped.
TEST_F(Screens, LedSecondRun)
{
    // An LED button toggles. The Ringer is red from the first run, so leaving it alone fails it
    // again, while tapping it in the second run switches it off. In the last row that leaves
    // nothing red, so Done only brings the message.
    const struct {
        const char *name;
        const char *second;  // taps after the glow of the second run
        const char *message, *reportLine;
    } rows[] = {
        { "pass", "footerButton1", "", "Pass" },
        { "fail, Ringer still red", "footerButton2 footerButton1", "", "Fail - Ringer " },
        { "fail, Ringer off, DSS1 on", "footerButton2 led_Ringer led_DSS1 footerButton1", "", "Fail - DSS1, " },
        { "fail, nothing red", "footerButton2 led_Ringer footerButton1",
          "Button is not selected. Please select any button.", "Fail - Ringer " },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        // The first run is the same for each row and fails with the Ringer; the second one uses
        // the row's own taps.
        for (const char *run : { "footerButton2 led_Ringer footerButton1", row.second }) {
            taps("menuButton1 footerButton1");
            for (int i = 0; i < 47; i++)
                Fire(controller->glowTimer());
            ASSERT_EQ(text("instruction1"), QStringLiteral("LED Test is completed."));
            taps(run);
        }
        // Only the row with nothing red gets here. Marking the Ringer again and tapping Done
        // finishes the run, hence its "Fail - Ringer ".
        if (*row.message) {
            EXPECT_EQ(text("failMessage"), QLatin1String(row.message));
            EXPECT_EQ(shown(), QStringLiteral("keyLed")) << "stays until one is marked";
            tap("led_Ringer");
            tap("footerButton1");
        }
        EXPECT_EQ(shown(), QStringLiteral("mainMenu"));
        EXPECT_EQ(reportLine(generateReport(), "LED TEST: "), row.reportLine);
    }
}

// sendEvent() delivers at once and does not take ownership, so the event may live on the stack.
// For the hook switch, sent as F20, a press means off hook and a release on hook.
void Key(QWindow *w, int key, const QString &text = QString(), bool press = true)
{
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &e);
}

TEST_F(Screens, KeyTestAllKeysPassAndHookCycles)
{
    tap("menuButton2");
    tap("keysStartButton");
    const char *digits = "123456789*0#";
    // Digits are turned into key codes by their distance from '0', so '7' gives Key_0 + 7; the
    // star and the hash have codes of their own.
    for (int i = 0; digits[i]; i++)
        Key(viewer.get(), digits[i] == '*' ? Qt::Key_Asterisk : digits[i] == '#' ? Qt::Key_NumberSign
                                                                               : Qt::Key_0 + (digits[i] - '0'),
            QString(QLatin1Char(digits[i])));
    // With the 12 keypad keys, these 19 function keys and the two volume keys make up the 33 keys
    // of the test.
    for (int f = 0; f < 19; f++)
        Key(viewer.get(), Qt::Key_F1 + f);
    Key(viewer.get(), Qt::Key_VolumeDown);
    Key(viewer.get(), Qt::Key_VolumeUp);
    shot("keys_all");
    tap("footerButton1");
    EXPECT_EQ(controller->reportItem(2), 3);
    // Item 1 sums up keys (item 2) and hook (item 3). It stays partial while one of them has not
    // been run, even if the other passed.
    EXPECT_EQ(controller->reportItem(1), 1) << "hook not tested yet: partial";
    EXPECT_EQ(controller->getKeyReportData(), QStringLiteral(" - \n"));

    tap("hookStartButton");
    for (int i = 0; i < 3; i++) {
        Key(viewer.get(), Qt::Key_F20, QString(), true);
        Key(viewer.get(), Qt::Key_F20, QString(), false);
    }
    EXPECT_EQ(controller->reportItem(3), 3);
    EXPECT_EQ(controller->reportItem(1), 3);

    tap("hookStartButton");
    // Two presses without a release between them are not a cycle and fail the hook part at once.
    // The sum follows to 2 although the keys still count as passed.
    Key(viewer.get(), Qt::Key_F20, QString(), true);
    Key(viewer.get(), Qt::Key_F20, QString(), true);
    EXPECT_EQ(controller->reportItem(3), 2) << "off, off fails";
    EXPECT_EQ(controller->reportItem(1), 2);
}

// Key events of a run of the key part: "A" all 33 keys, otherwise the
// keypad keys named.
void PressKeys(QWindow *w, const char *keys)
{
    const std::string all = "123456789*0#";
    // An empty string presses nothing, which is different from not starting the key part;
    // KeySecondRun uses both.
    const std::string pressed = std::string(keys) == "A" ? all : keys;
    for (char c : pressed)
        Key(w, c == '*' ? Qt::Key_Asterisk : c == '#' ? Qt::Key_NumberSign : Qt::Key_0 + (c - '0'),
            QString(QLatin1Char(c)));
    if (std::string(keys) == "A") {
        for (int f = 0; f < 19; f++)
            Key(w, Qt::Key_F1 + f);
        Key(w, Qt::Key_VolumeDown);
        Key(w, Qt::Key_VolumeUp);
    }
}

// Two runs of the key test: the second run's keys and hook cycles alone
// make the result, whatever the first run recorded; a part never run
// stays not tested.
TEST_F(Screens, KeySecondRun)
{
    // In the row { "5", "1" } the first run presses only 5 and the second only 1. If the second
    // run alone counts, 32 keys are listed, among them "Digit-5, " but not "Digit-1, ". Results
    // carried over from the first run would drop the 5 from the list.
    const struct {
        const char *keys[2];  // nullptr: key part not run
        const char *hook[2];  // v off hook, ^ on hook, D Done; "" part not run
        int listed;           // failed keys listed, -1: the line is keypadLine
        const char *keypadLine, *listedKey, *passedKey;
        const char *hookLine, *overall;
    } rows[] = {
        { { "A", "" }, { "v^v^v^", "v^D" }, 33, "", "Digit-1, ", "", "Fail", "Fail" },
        { { "A", "A" }, { "vv", "v^v^v^" }, -1, "Pass", "", "", "Pass", "Pass" },
        { { "5", "1" }, { "", "" }, 32, "", "Digit-5, ", "Digit-1, ", "Not Tested", "Partialy Tested" },
        { { nullptr, nullptr }, { "", "v^v^v^" }, -1, "Not Tested", "", "", "Pass", "Partialy Tested" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.keys[0] ? row.keys[0] : "-") + " then " + (row.keys[1] ? row.keys[1] : "-") +
                     ", hook " + row.hook[0] + " then " + row.hook[1]);
        restart();
        for (int run = 0; run < 2; run++) {
            tap("menuButton2");
            // nullptr leaves the key part unstarted, while "" starts it and taps Done with no key
            // pressed, which fails all 33.
            if (row.keys[run] != nullptr) {
                tap("keysStartButton");
                PressKeys(viewer.get(), row.keys[run]);
                tap("footerButton1");
            }
            if (*row.hook[run]) {
                tap("hookStartButton");
                for (const char *h = row.hook[run]; *h; h++) {
                    if (*h == 'D')
                        tap("footerButton1");
                    else
                        Key(viewer.get(), Qt::Key_F20, QString(), *h == 'v');
                }
                // Three cycles or two presses in a row end the hook part on their own; a shorter
                // run needs the 'D' tap. If the part were still running, the "Back" tap below
                // would not be made from the idle screen.
                ASSERT_EQ(item("keyDetection")->property("curWindow").toInt(), 0) << "the hook part ended";
            }
            tap("footerButton2");
        }
        const std::string report = generateReport();
        // The label has to match the text of the report letter by letter, with its tab and
        // spelling; a change of the wording there must be made here too.
        const std::string keys = reportLine(report, "\tKeypad, Navigaion, DSS and Feature Keys: ");
        if (row.listed < 0) {
            EXPECT_EQ(keys, row.keypadLine);
        } else {
            // rfind() with position 0 can match only at the start, so this checks how the line
            // begins.
            EXPECT_EQ(keys.rfind("Fail - ", 0), 0u) << keys;
            EXPECT_EQ(std::count(keys.begin(), keys.end(), ','), row.listed) << keys;
            EXPECT_NE(keys.find(row.listedKey), std::string::npos) << keys;
            if (*row.passedKey) {
                EXPECT_EQ(keys.find(row.passedKey), std::string::npos) << keys;
            }
        }
        EXPECT_EQ(reportLine(report, "\tHook Switch: "), row.hookLine);
        EXPECT_EQ(reportLine(report, "Key Test: "), row.overall);
    }
}

TEST_F(Screens, KeysDoneAtOnceListsAllKeys)
{
    tap("menuButton2");
    tap("keysStartButton");
    tap("footerButton1");
    // No key pressed is a failed key part, not an untested one, because the part was started.
    EXPECT_EQ(controller->reportItem(2), 2);
    EXPECT_EQ(controller->getKeyReportData().count(QLatin1Char(',')), 33);
}

TEST_F(Screens, BacklightLevels)
{
    tap("menuButton3");
    // The test opens at level 4, the highest, so this tap must change nothing.
    tap("upButton");
    EXPECT_EQ(text("levelText"), QStringLiteral("BackLight Level: 4")) << "no level above 4";
    // Four taps from level 4 go 3, 2, 1 and then 1 again, so the last one checks the lower limit.
    for (int i = 0; i < 4; i++)
        tap("downButton");
    EXPECT_EQ(text("levelText"), QStringLiteral("BackLight Level: 1")) << "no level below 1";
    // The board's code runs against the level: level 4 is code 0, level 3 code 1, and level 1 code
    // 3.
    EXPECT_EQ(board.command("backlight").rfind("ok code 3 on 1", 0), 0u) << board.command("backlight");
    tap("footerButton1");
    EXPECT_EQ(controller->reportItem(4), 3);
    EXPECT_EQ(board.command("backlight").rfind("ok code 0 on 1", 0), 0u) << "leaving restores level 4";
}

// "OFF" darkens the screen; a tap on it, a key or the 5 s timer bring the
// level back and stop the timer.
TEST_F(Screens, BacklightOffRestores)
{
    const char *ways[] = { "tap", "key", "timer" };
    for (const char *way : ways) {
        SCOPED_TRACE(way);
        restart();
        // One step down first, to level 3. Coming back at level 4 would then show up as an error,
        // and the level restored from the dark can be told apart from the one set on leaving.
        taps("menuButton3 downButton offButton");
        EXPECT_NE(board.command("backlight").find(" on 0 level off"), std::string::npos) << board.command("backlight");
        EXPECT_EQ(footer(), QString()) << "no footer while dark";
        // A timer is not a visual item, so item() cannot find it; it is looked up among the
        // QObject children of the root.
        QObject *timer = viewer->rootObject()->findChild<QObject *>(QStringLiteral("backLightOffTimer"));
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(timer->property("running").toBool());
        // Compared as std::string, since two char pointers would compare addresses and not the
        // words.
        if (way == std::string("tap")) {
            shot("backlight_off");
            finger->tap(QPoint(240, 136));
        } else if (way == std::string("key")) {
            Key(viewer.get(), Qt::Key_5, QStringLiteral("5"));
        } else {
            // Emits the signal without waiting five seconds. This does not stop the timer itself,
            // so the check below shows that the screen's handler does.
            QMetaObject::invokeMethod(timer, "triggered");
        }
        EXPECT_EQ(board.command("backlight").rfind("ok code 1 on 1", 0), 0u) << board.command("backlight");
        EXPECT_FALSE(timer->property("running").toBool());
        EXPECT_FALSE(item("offLayer")->property("visible").toBool());
        EXPECT_EQ(footer(), QStringLiteral("Pass|Fail"));
        EXPECT_EQ(text("levelText"), QStringLiteral("BackLight Level: 3"));
        tap("footerButton2");
        EXPECT_EQ(controller->reportItem(4), 2);
        EXPECT_EQ(board.command("backlight").rfind("ok code 0 on 1", 0), 0u) << "leaving restores level 4";
    }
}

// Every colour by its key fills the whole screen; the verdicts make the
// test's result.
TEST_F(Screens, LcdColoursByKeyAndVerdicts)
{
    // Keys 1 to 8 pick the colours in this order, and the row number also gives the report item.
    // Magenta alone is failed, to show that one bad colour fails the sum.
    const struct {
        const char *name;
        QColor colour;
        bool pass;
    } colours[] = {
        { "white", QColor(255, 255, 255), true }, { "red", QColor(255, 0, 0), true },
        { "green", QColor(0, 255, 0), true },     { "blue", QColor(0, 0, 255), true },
        { "cyan", QColor(0, 255, 255), true },    { "yellow", QColor(255, 255, 0), true },
        { "magenta", QColor(255, 0, 255), false }, { "black", QColor(0, 0, 0), true },
    };
    tap("menuButton4");
    for (int k = 0; k < 8; k++) {
        SCOPED_TRACE(colours[k].name);
        Key(viewer.get(), Qt::Key_1 + k, QString(QLatin1Char(char('1' + k))));
        const QImage img = viewer->grabWindow();
        // The four corners and the centre of the 480 x 272 screen; a margin or a bar left around
        // the colour would show at one of them.
        for (QPoint p : { QPoint(0, 0), QPoint(240, 136), QPoint(479, 0), QPoint(0, 271), QPoint(479, 271) })
            EXPECT_EQ(img.pixelColor(p), colours[k].colour) << p.x() << "," << p.y();
        shot((std::string("lcd_") + colours[k].name).c_str());
        // A tap on the colour brings up the verdict dialog. It belongs to the test's flow, as the
        // next tap needs the dialog's buttons.
        finger->tap(QPoint(240, 20));
        if (k == 1)
            shot("lcd_verdict");
        tap(colours[k].pass ? "dialogButton1" : "dialogButton2", "verdictDialog");
        // Items 6 to 13 hold the colours and item 5 their sum: magenta, with k = 6, is item 12 and
        // gets 2.
        EXPECT_EQ(controller->reportItem(quint8(6 + k)), colours[k].pass ? 3 : 2);
    }
    tap("footerButton2");
    EXPECT_EQ(controller->reportItem(5), 2) << "one colour failed";
}

// "Back" sums up the colours' verdicts (P pass, F fail, - not shown, by
// colour button White .. Black).
TEST_F(Screens, LcdBackSumsTheColours)
{
    const char *names[] = { "White", "Red", "Green", "Blue", "Cyan", "Yellow", "Magenta", "Black" };
    // "PF------" expects 1 and not 2: while some colours have not been shown the sum stays
    // partial, even with a failed one among them. Only a complete set gives fail or pass.
    const struct {
        const char *verdicts;
        int status;
        const char *reportLine;
    } rows[] = {
        { "--------", 0, "Not Tested" },
        { "P-------", 1, "Partialy Tested" },
        { "PF------", 1, "Partialy Tested" },
        { "PPPPPPFP", 2, "Fail" },
        { "PPPPPPPP", 3, "Pass" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.verdicts);
        restart();
        tap("menuButton4");
        for (int k = 0; k < 8; k++) {
            if (row.verdicts[k] == '-')
                continue;
            tap((std::string("colour_") + names[k]).c_str());
            finger->tap(QPoint(240, 20));
            tap(row.verdicts[k] == 'P' ? "dialogButton1" : "dialogButton2", "verdictDialog");
        }
        tap("footerButton2");
        EXPECT_EQ(shown(), QStringLiteral("mainMenu"));
        EXPECT_EQ(controller->reportItem(5), row.status);
        EXPECT_EQ(footerButton(1)->property("enabled").toBool(), row.status != 0);
        // With no verdict the report button stays disabled, so no report can be generated to read
        // the line from.
        if (row.status != 0) {
            EXPECT_EQ(reportLine(generateReport(), "Lcd Test: "), row.reportLine);
        }
    }
}

// Exit asks first; Yes restarts through the reboot tool (the stand-in asks
// the run supervisor), No stays.
TEST_F(Screens, ExitDialog)
{
    tap("footerButton2");
    ASSERT_TRUE(item("exitDialog")->property("visible").toBool());
    EXPECT_EQ(itemIn("exitDialog", "confirmText")->property("text").toString(),
              QStringLiteral("Are you sure you want to exit from\ntest tool?"));
    shot("exit_dialog");
    tap("dialogButton2", "exitDialog");
    EXPECT_FALSE(item("exitDialog")->property("visible").toBool());
    // The marker file tells whether the reboot tool was called; it must be missing after "No" and
    // there after "Yes".
    EXPECT_FALSE(root.exists("/.standin/reboot-requested"));

    tap("footerButton2");
    tap("dialogButton1", "exitDialog");
    EXPECT_TRUE(root.exists("/.standin/reboot-requested"));
    EXPECT_NE(root.readFile("/.standin/tools.log").find("reboot"), std::string::npos);
}

TEST_F(Screens, OtherTestsLeftAtOnceFailEveryRow)
{
    tap("menuButton8");
    // Leaving without marking a row counts each of the ten as failed, not as untested.
    tap("footerButton1");
    for (int r = 0; r < 10; r++)
        EXPECT_EQ(controller->otherStatus(r), 2) << r;
    // The second visit shows that tapping a row turns its earlier fail into a pass.
    tap("menuButton8");
    for (int r = 0; r < 10; r++)
        tap(("row_" + std::to_string(r)).c_str());
    shot("other_all");
    tap("footerButton1");
    for (int r = 0; r < 10; r++)
        EXPECT_EQ(controller->otherStatus(r), 3) << r;
}

// The USB test by drive, its one-second timer fired as often as it runs.
// A write-protected drive holding the test file of an earlier run reads
// back as written, but the failed write keeps the test failed.
TEST_F(Screens, UsbDrives)
{
    // With no drive the test gives up within 20 ticks; with a drive inserted 6 ticks are enough to
    // reach the result. The last row expects a fail by its write error alone, because the content
    // on the drive is the right one.
    const struct {
        const char *name, *board;
        bool staleFile;
        int seconds;
        const char *shown, *reason;
        int item;
    } rows[] = {
        { "none", "", false, 20, "Fail - USB not detected", "USB not detected", 2 },
        { "writable", "usb insert", false, 6, "Pass", "", 3 },
        { "read-only with a stale file", "usb insert readonly", true, 6, "Fail - Can't write", "Can't write", 2 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // The file is put on the drive before the board reports it inserted, with the text that a
        // successful test would have left.
        if (row.staleFile)
            root.writeFile("/.standin/usb-drive/usbTestFile", "It is performing USB test");
        if (*row.board)
            board.command(row.board);
        tap("menuButton7");
        tap("footerButton1");
        QObject *timer = viewer->rootObject()->findChild<QObject *>(QStringLiteral("usbTimer"));
        ASSERT_NE(timer, nullptr);
        for (int i = 0; i < row.seconds; i++)
            QMetaObject::invokeMethod(timer, "triggered");
        EXPECT_EQ(text("result"), QString::fromLatin1(row.shown));
        EXPECT_EQ(controller->reportItem(22), row.item);
        EXPECT_EQ(controller->getUsbErrorMsg(), QString::fromLatin1(row.reason));
        if (row.staleFile) {
            // Reading alone would call this drive good, so the result has to depend on the write
            // as well.
            EXPECT_EQ(controller->readUSBFileStatus(), 2) << "the stale file reads back as written";
        }
    }
}

TEST_F(Screens, ReportEntryChecksAndWrites)
{
    // The first footer tap leaves the other tests with all rows failed, which enables the report;
    // the second opens the entry screen and the third tries to generate with an empty form.
    tap("menuButton8");
    tap("footerButton1");
    tap("footerButton1");  // Generate Report
    tap("footerButton1");
    EXPECT_EQ(text("reportResult"), QStringLiteral("Employee Name is required"));
    item("nameBox")->setProperty("text", QStringLiteral("Ann"));
    item("idBox")->setProperty("text", QStringLiteral("47"));
    item("dateBox")->setProperty("text", QStringLiteral("32122017"));
    tap("footerButton1");
    EXPECT_EQ(text("reportResult"), QStringLiteral("Invalid Date"));
    item("dateBox")->setProperty("text", QStringLiteral("31122017"));
    // 6000 would be hour 60. The date is already valid here, so the time is the next check to
    // complain.
    item("timeBox")->setProperty("text", QStringLiteral("6000"));
    tap("footerButton1");
    EXPECT_EQ(text("reportResult"), QStringLiteral("Invalid Time "));
    item("timeBox")->setProperty("text", QStringLiteral("0930"));
    // The fields now pass the entry checks, but a slash in the serial number makes writing the
    // report fail. The screen stays up with its fields, so a corrected serial alone is enough
    // afterwards.
    item("serialBox")->setProperty("text", QStringLiteral("a/b"));
    item("cpuBox")->setProperty("text", QStringLiteral("C1"));
    item("keyboardBox")->setProperty("text", QStringLiteral("K1"));
    tap("footerButton1");
    EXPECT_EQ(text("reportResult"), QStringLiteral("Failed to Generate report"));
    item("serialBox")->setProperty("text", QStringLiteral("SN9"));
    tap("footerButton1");
    EXPECT_EQ(text("reportResult"), QStringLiteral("Report Generated"));
    shot("report_form");
    // One of the rows left unmarked at the start of the test has to appear as a fail in the
    // report.
    EXPECT_NE(report("SN9").find("1.25 VDC: Fail"), std::string::npos);
}

TEST_F(Screens, AudioStepsSwitchPathsAndRecordItems)
{
    tap("menuButton5");
    EXPECT_EQ(text("stepTitle"), QStringLiteral("Test - 1 : Handsfree - Speaker and MIC test"));
    tap("footerButton2");  // step 1 failed
    EXPECT_EQ(text("stepTitle"), QStringLiteral("Test - 2 : Handset - Speaker and MIC test"));
    shot("audio_step2");
    // Steps 2, 3 and 4 are passed. Items 15 to 18 hold the four steps and item 14 their sum, which
    // is 2 because step 1 failed.
    tap("footerButton1");
    tap("footerButton1");
    tap("footerButton1");
    EXPECT_EQ(controller->reportItem(15), 2);
    EXPECT_EQ(controller->reportItem(16), 3);
    EXPECT_EQ(controller->reportItem(17), 3);
    EXPECT_EQ(controller->reportItem(18), 3);
    EXPECT_EQ(controller->reportItem(14), 2);
}

TEST_F(Screens, EthernetMessagesAndPorts)
{
    tap("menuButton6");
    const struct {
        const char *ip, *mask, *gw, *ping, *message;
    } rows[] = {
        { "", "255.255.255.0", "", "1.1.1.1", "IP Address is required" },
        { "192.168.1.16", "", "", "1.1.1.1", "Subnet Mask is required" },
        { "192.168.1.16", "255.255.255.0", "", "", "PING IP address is required" },
        { "0.1.2.3", "255.255.255.0", "", "1.1.1.1", "Invalid IP Address" },
        { "192.168.1.16", "255.255.255", "", "1.1.1.1", "Invalid Subnet Mask" },
        { "192.168.1.16", "255.255.255.0", "1..1.1", "1.1.1.1", "Invalid Gateway Address" },
        { "192.168.1.16", "255.255.255.0", "192.168.1.1", "300.1.1.1", "Invalid PING IP Address" },
        { "192.168.1.16", "255.255.0.255", "", "192.168.1.1", "Need a valid Subnet Mask" },
        { "192.168.1.16", "255.255.255.0", "", "192.168.1.16", "Ip Address and Ping IP Address Cant be same" },
    };
    for (const auto &r : rows) {
        item("ipBox")->setProperty("text", QString::fromLatin1(r.ip));
        item("maskBox")->setProperty("text", QString::fromLatin1(r.mask));
        item("gatewayBox")->setProperty("text", QString::fromLatin1(r.gw));
        item("pingBox")->setProperty("text", QString::fromLatin1(r.ping));
        tap("footerButton1");
        EXPECT_EQ(text("pingMessage"), QString::fromLatin1(r.message)) << r.message;
    }
    item("ipBox")->setProperty("text", QStringLiteral("192.168.1.16"));
    item("maskBox")->setProperty("text", QStringLiteral("255.255.255.0"));
    item("gatewayBox")->setProperty("text", QString());
    item("pingBox")->setProperty("text", QStringLiteral("192.168.1.1"));
    // Accepts the valid addresses; the next tap starts the LAN ping.
    tap("footerButton1");
    // Created after the addresses were accepted, so a message change from that step is not taken
    // for a result. wait() needs the signal to arrive while it waits, up to 15 seconds here.
    QSignalSpy result(controller.get(), &AppController::sigPingMessageChanged);
    tap("footerButton1");  // LAN: reachable
    ASSERT_TRUE(result.wait(15000));
    EXPECT_EQ(text("pingResult"), QStringLiteral("Pass"));
    EXPECT_EQ(controller->reportItem(21), 3);
    // Partial until the PC port has been tested too; after its fail the sum becomes 2 although the
    // LAN port passed.
    EXPECT_EQ(controller->reportItem(19), 1);
    tap("footerButton1");  // Done -> PC port
    // The link is taken down before the PC port test is started, so this ping has to fail.
    root.writeFile("/.standin/net/esw0/link", "0\n");
    tap("footerButton1");
    ASSERT_TRUE(result.wait(15000));
    EXPECT_EQ(text("pingResult"), QStringLiteral("Fail"));
    shot("ethernet_pc_fail");
    EXPECT_EQ(controller->reportItem(20), 2);
    EXPECT_EQ(controller->reportItem(19), 2);
}

// The script helpers and one edit field, outside the screens.
class Scripts : public Station {
protected:
    void SetUp() override
    {
        Station::SetUp();
        // The functions of the script file cannot be invoked from C++ directly. A small scene
        // written into the test's root directory wraps them in functions of its root item, which
        // call() reaches, and holds one edit field with room for three characters.
        const std::string qml = root.root() + "/scripts.qml";
        QFile f(QString::fromStdString(qml));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("import QtQuick\n"
                "import \"qrc:/qml/TK420_Production/elements\"\n"
                "import \"qrc:/qml/TK420_Production/Function.js\" as F\n"
                "Rectangle {\n"
                "    width: 480; height: 272\n"
                "    function ip(a) { return F.isValidIpAddress(a) }\n"
                "    function same(a, b) { return F.isSameAddr(a, b) }\n"
                "    function subnet(a, m) { return F.isValidSubnetAddr(a, m) }\n"
                "    function tap(k, n) { return F.alphaNumCharacter(k, n) }\n"
                "    EditBox { objectName: \"box\"; inputFocus: true; maximumLength: 3 }\n"
                "}\n");
        // Closing flushes the text to disk, which has to happen before the viewer loads the file.
        f.close();
        viewer = std::make_unique<QmlApplicationViewer>();
        controller->setViewObject(viewer.get());
        viewer->rootContext()->setContextProperty(QStringLiteral("controller"), controller.get());
        viewer->setSource(QUrl::fromLocalFile(QString::fromStdString(qml)));
        ASSERT_EQ(viewer->status(), QQuickView::Ready);
        viewer->showExpanded();
        viewer->requestActivate();
        QCoreApplication::processEvents();
        box = viewer->rootObject()->findChild<QObject *>(QStringLiteral("box"));
        ASSERT_NE(box, nullptr);
        auto *input = box->findChild<QQuickItem *>(QStringLiteral("input"));
        ASSERT_NE(input, nullptr);
        // Keys sent to the window go to the item with active focus, so type() works only once the
        // inner input has it.
        input->forceActiveFocus();
        timer = box->findChild<QObject *>(QStringLiteral("multiTapTimer"));
        ASSERT_NE(timer, nullptr);
        finger = std::make_unique<Finger>(viewer.get());
    }
    void TearDown() override
    {
        finger.reset();
        viewer.reset();
        Station::TearDown();
    }
    QVariant call(const char *fn, QVariant a, QVariant b = QVariant())
    {
        // A QML function takes and returns QVariant, and invokeMethod() must be given as many
        // arguments as it declares. An invalid b therefore selects the form with one argument, as
        // for "ip".
        QVariant out;
        if (b.isValid())
            QMetaObject::invokeMethod(viewer->rootObject(), fn, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, a),
                                      Q_ARG(QVariant, b));
        else
            QMetaObject::invokeMethod(viewer->rootObject(), fn, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, a));
        return out;
    }
    void type(const QString &keys)
    {
        for (QChar c : keys) {
            // Handles digits, star and hash only; another character would give a meaningless key
            // code.
            int key = c == QLatin1Char('*') ? Qt::Key_Asterisk : c == QLatin1Char('#') ? Qt::Key_NumberSign
                                                                                       : Qt::Key_0 + (c.unicode() - '0');
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(viewer.get(), &e);
        }
    }
    QString boxText() { return box->property("text").toString(); }
    // Both texts are emptied before the mode is set, then the multi-tap timer is fired to end a
    // pending cycle. Otherwise the first key of the next case could still change a character of
    // the previous one.
    void reset(int mode)
    {
        box->setProperty("text", QString());
        box->setProperty("actualText", QString());
        box->setProperty("editMode", mode);
        QMetaObject::invokeMethod(timer, "triggered");
    }

    // Centre of the backspace icon, in the scene.
    QPoint backspace()
    {
        auto *icon = box->findChild<QQuickItem *>(QStringLiteral("backspace"));
        // A missing icon is recorded as a failure and gives a null point, so the test goes on
        // without a crash.
        EXPECT_TRUE(icon != nullptr && icon->isVisible());
        return icon != nullptr ? icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)).toPoint() : QPoint();
    }

    std::unique_ptr<QmlApplicationViewer> viewer;
    std::unique_ptr<Finger> finger;
    // Both pointers belong to the scene and are valid only while the viewer lives.
    QObject *box = nullptr;
    QObject *timer = nullptr;
};

TEST_F(Scripts, AddressChecks)
{
    for (const char *bad : { "0.1.2.3", "1.2.3", "1..2.3", "1.2.3.256", "a.b.c.d" })
        EXPECT_FALSE(call("ip", QString::fromLatin1(bad)).toBool()) << bad;
    EXPECT_TRUE(call("ip", QStringLiteral("010.1.1.1")).toBool());
    // Addresses are compared by their numbers, so a leading zero makes no difference.
    EXPECT_TRUE(call("same", QStringLiteral("010.1.1.1"), QStringLiteral("10.1.1.1")).toBool());
    EXPECT_FALSE(call("same", QStringLiteral("10.1.1.2"), QStringLiteral("10.1.1.1")).toBool());
    const struct {
        const char *ip, *mask;
        bool ok;
    } rows[] = {
        { "192.168.1.16", "255.0.255.0", false },     { "192.168.1.16", "255.255.255.255", false },
        { "192.168.1.0", "255.255.255.0", false },    { "192.168.1.255", "255.255.255.0", false },
        { "192.168.1.16", "255.255.255.0", true },    { "10.0.0.0", "255.0.0.0", false },
        { "10.255.255.255", "255.0.0.0", false },     { "10.0.1.0", "255.0.0.0", true },
        { "192.168.1.16", "0.0.0.0", false },         { "192.168.1.16", "255.255.255.3", false },
    };
    for (const auto &r : rows)
        EXPECT_EQ(call("subnet", QString::fromLatin1(r.ip), QString::fromLatin1(r.mask)).toBool(), r.ok)
            << r.ip << " / " << r.mask;
    EXPECT_EQ(call("tap", 1, 28).toString(), QStringLiteral("|"));
    // The second argument counts from 0: on key 7 the letters P, Q, R, S have the numbers 0 to 3.
    EXPECT_EQ(call("tap", 7, 3).toString(), QStringLiteral("S"));
    // The expected value is a string holding one null character, so its length is 1 and it differs
    // from an empty string.
    EXPECT_EQ(call("tap", 11, 1).toString(), QStringLiteral("\\0").left(0) + QChar(0));
}

TEST_F(Scripts, EditBoxModes)
{
    reset(2);  // alphanumeric
    // Repeated presses before the timer fires cycle one character: A, B, C, and with the fourth
    // press a.
    type(QStringLiteral("222"));
    EXPECT_EQ(boxText(), QStringLiteral("C"));
    type(QStringLiteral("2"));
    EXPECT_EQ(boxText(), QStringLiteral("a"));
    // The fired timer fixes the character, so the next press of the same key adds a new one.
    QMetaObject::invokeMethod(timer, "triggered");
    type(QStringLiteral("2"));
    EXPECT_EQ(boxText(), QStringLiteral("aA"));
    QMetaObject::invokeMethod(timer, "triggered");
    type(QStringLiteral("3"));
    type(QStringLiteral("33"));
    EXPECT_EQ(boxText(), QStringLiteral("aAF")) << "a full field still cycles its last character";
    QMetaObject::invokeMethod(timer, "triggered");
    type(QStringLiteral("4"));
    EXPECT_EQ(boxText(), QStringLiteral("aAF")) << "a full field takes nothing new";

    reset(6);  // IP address
    // In this mode the star gives the dot and the hash gives nothing.
    type(QStringLiteral("1*2#"));
    EXPECT_EQ(boxText(), QStringLiteral("1.2"));

    reset(5);  // digits only
    type(QStringLiteral("1*#2"));
    EXPECT_EQ(boxText(), QStringLiteral("12"));

    reset(4);  // masked multi-tap
    type(QStringLiteral("22"));
    EXPECT_EQ(boxText(), QStringLiteral("B"));
    // The typed letter is readable until the timer fires; then the field shows a star, and the
    // letter remains in actualText.
    QMetaObject::invokeMethod(timer, "triggered");
    EXPECT_EQ(boxText(), QStringLiteral("*"));
    EXPECT_EQ(box->property("actualText").toString(), QStringLiteral("B"));

    // The backspace icon: a tap deletes through the controller, a hold
    // clears the shown and the actual text.
    reset(1);
    type(QStringLiteral("123"));
    finger->tap(backspace());
    EXPECT_EQ(boxText(), QStringLiteral("12"));
    // Set by hand so that the hold below has an actual text to clear.
    box->setProperty("actualText", QStringLiteral("12"));
    finger->pressAndHold(backspace());
    EXPECT_EQ(boxText(), QString());
    EXPECT_EQ(box->property("actualText").toString(), QString());
}

}  // namespace
