/*
 * Brings the phone-settings window up inside a real main window and lets tests drive it and read
 * back what it did. SetUp registers the window factories, start() lays down the phone record and
 * builds the main window on fresh models, and open() shows the feature. A test calls them in that
 * order and puts its own config files in place before start(). Taps, back() and save() then act on
 * the window, while sent(), toasts(), alert() and file() report the results. start() empties the
 * sent messages and the shared journal, so power-on traffic does not reach a test's checks.
 */
#include "PhoneSettingFixture.h"

#include "AlertNotification.h"
#include "AppMenu.h"
#include "MenuScreen.h"
#include "MenuView.h"
#include "ModelSetup.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "phonesettings/PhoneSetting.h"

#include "common/CnfgFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>
#include <sys/msg.h>

using standin::Journal;

void settingsstandin::Contacts::pick(const QString &number)
{
    // The number is stored first, so a slot run straight from the signal already finds it.
    passContactToFeature = number;
    emit sigBackToParentFeature();
}

void PhoneSettingTest::SetUp()
{
    WindowTest::SetUp();
    InstallDeskModels();
    MainWindow::setScreenFactory("HomeScreen", [](QWidget *p, const QVariantList &) -> QWidget * {
        return new settingsstandin::HomeScreen(p);
    });
    MainWindow::setScreenFactory("MenuView", [](QWidget *p, const QVariantList &a) -> QWidget * {
        return new MenuView(a.value(0).toBool(), p, a.value(1).toInt(), a.value(2).toInt(), a.value(3).toInt(),
                            a.value(4).toInt());
    });
    MainWindow::setScreenFactory("MenuScreen",
                                 [](QWidget *p, const QVariantList &) -> QWidget * { return new MenuScreen(p); });
    MenuScreen::clearWindowFactories();
    MenuScreen::setWindowFactory(W_PHONE_SETTING,
                                 [](QWidget *h) -> FeatureWindowBase * { return new PhoneSetting(h, false); });
    MenuScreen::setWindowFactory(W_CONTACTS,
                                 [](QWidget *h) -> FeatureWindowBase * { return new settingsstandin::Contacts(h); });
}

void PhoneSettingTest::TearDown()
{
    if (peer.state() != QProcess::NotRunning) {
        peer.kill();
        peer.waitForFinished(5000);
    }
    WindowTest::TearDown();
    MenuScreen::clearWindowFactories();
    // These globals outlive the fixture, so a pick left half done would otherwise steer the next
    // test; 200 stands for no feature.
    fidOfRedirectedContact = 200;
    typeFilterInContact = 2;
    isContactViewOpen = false;
    passContactToFeature.clear();
}

void PhoneSettingTest::start()
{
    // Class of service: Phone Settings and Contacts.
    std::string rec(1140, '\0');
    // Fills 236 four-byte entries, bytes 8 to 951, with 200, the id used for no feature; the rest
    // of the record stays zero. The record has to be on disk before remakeModels().
    for (int i = 0; i < 150 + 86; ++i) {
        const qint32 none = 200;
        std::memcpy(&rec[8 + 4 * size_t(i)], &none, 4);
    }
    root.writeFile(std::string(CNFG_DIR) + PHONE_CNFG_FILE, rec);
    remakeModels();
    build();
    window->resize(480, 272);
    window->show();
    setUiState(34);
    quint32 ids[AppMenu::kCosListLen];
    for (quint32 &v : ids)
        v = 200;
    ids[0] = 194;
    ids[1] = 6;
    gAppMenuDb->featureCOSChanged(reinterpret_cast<Feature_e *>(ids));
    sent();
    Journal().clear();
}

void PhoneSettingTest::open()
{
    menuHost()->openWindow(194);
    // The first load moves the brightness slider to the stored level.
    sent();
}

void PhoneSettingTest::removeFiles(std::initializer_list<const char *> names)
{
    for (const char *name : names)
        std::remove(root.path(std::string(CNFG_DIR) + name).c_str());
}

MenuScreen *PhoneSettingTest::menuHost() const
{
    return qobject_cast<MenuScreen *>(window->menuScreenWidget());
}

PhoneSetting *PhoneSettingTest::settings() const
{
    return qobject_cast<PhoneSetting *>(menuHost()->window(W_PHONE_SETTING));
}

QPoint PhoneSettingTest::at(const QWidget *w) const
{
    return w->mapTo(window, w->rect().center());
}

void PhoneSettingTest::tap(const QWidget *w)
{
    Finger finger(window);
    finger.tap(at(w));
}

void PhoneSettingTest::back()
{
    // With false a child steps back to the list first; closeWindow(true) leaves the feature even
    // from inside a child.
    menuHost()->closeWindow(false);
}

void PhoneSettingTest::save()
{
    settings()->procSaveOkClicked();
}

QStringList PhoneSettingTest::sent()
{
    static const char *const types[] = {"Config", "Notification", "SysInfo", "DSSKey", "Digit",
                                        "DigitAck", "Call", "Feature", "Signal"};
    QStringList out;
    for (const std::string &hex : frames()) {
        const QByteArray f = QByteArray::fromHex(QByteArray::fromStdString(hex));
        // A count byte, then one message: type, length, IE count, IE,
        // sub-IE, data length, data.
        if (f.size() < 10)
            continue;
        // Low byte first: 06 00 gives 6 data bytes.
        const int len = quint8(f[8]) | quint8(f[9]) << 8;
        const int type = quint8(f[1]);
        out << QStringLiteral("%1 %2/%3 %4")
                   .arg(type < 9 ? types[type] : "?")
                   .arg(quint8(f[6]))
                   .arg(quint8(f[7]))
                   .arg(QString::fromLatin1(f.mid(10, len).toHex()));
    }
    return out;
}

bool PhoneSettingTest::daemonSends(const QStringList &commands, const std::function<bool()> &done)
{
    peer.start("/usr/bin/python3", QStringList{QStringLiteral(UIQUEUE_PEER), "--role", "daemon"} + commands);
    if (!peer.waitForStarted(10000))
        return false;
    QElapsedTimer waited;
    waited.start();
    // Pumps the GUI's message handler by hand for at most 20 seconds; the 10 ms wait on the peer
    // paces the loop while the peer runs.
    while (!done() && waited.elapsed() < 20000) {
        ctl->msgHandler();
        peer.waitForFinished(10);
    }
    peer.waitForFinished(5000);
    return done();
}

QStringList PhoneSettingTest::toasts() const
{
    return Journal().filter(QRegularExpression("^toast "));
}

QString PhoneSettingTest::alert() const
{
    AlertNotification *bar = qobject_cast<AlertNotification *>(gAlertNotification);
    // A hidden bar may still hold an older message, so it counts as no alert.
    return bar != nullptr && bar->isVisible() ? bar->lastMessage() : QString();
}

std::string PhoneSettingTest::file(const char *name) const
{
    return root.readFile(std::string(CNFG_DIR) + name);
}

void PhoneSettingTest::removeQueue()
{
    // IPC_RMID destroys the queue at once while ctl keeps its id, so later sends on that id fail.
    msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
}
