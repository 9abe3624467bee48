/*
 * Puts a MainWindow over a real model and controller while fake screens stand in for the program's
 * own. Tests send keys to the window and then look at two records: the shared journal, where the
 * fakes note the calls they receive, and the message queue, whose frames are read back as hex.
 * SetUp installs the factories before it makes the model and controller; the window comes later,
 * from build(), so a test can prepare files or factories in between. The frame helpers at the end
 * compose the hex that a test expects to find on the queue.
 */
#include "MainWindowFixture.h"

#include "AppMenu.h"
#include "CallHandler.h"
#include "DigitMsgHandler.h"
#include "DisplayControl.h"
#include "FunctionKeys.h"
#include "Image.h"
#include "LocalConfig.h"
#include "PopupSetup.h"
#include "RingerControl.h"
#include "SAMode.h"
#include "TextLabel.h"
#include "ToastNotification.h"
#include "UiConstants.h"
#include "UiStateInfo.h"
#include "VolumeControl.h"

#include "common/CnfgFiles.h"
#include "common/UiMsg.h"

#include <QApplication>
#include <QKeyEvent>

#include <sys/msg.h>

namespace standin {

// One list serves the whole process and outlives each test, which is why SetUp and build() clear
// it.
QStringList &Journal()
{
    static QStringList journal;
    return journal;
}

void HomeScreen::setEmergencyNumber(QString number)
{
    emergency = number;
    Journal() << "emergency " + number;
}

// Signals real changes only, and takes the focus first, so that slots of the signal run after the
// focus request.
void Startup::changeVisibility(bool visible)
{
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (visible)
        setFocus();
    emit sigVisibilityChanged(visible);
}

void MenuView::changeVisibility(bool visible)
{
    // Has to be read before setVisible(), after which the old state is gone.
    const bool changed = visible != isVisible();
    setVisible(visible);
    if (changed)
        emit sigVisibilityChanged(visible);
}

// Returns whether a group was open, which a test arranges through groupOpen; the call is
// journalled either way.
bool MenuView::closeGroupView()
{
    Journal() << "closeGroupView";
    const bool wasOpen = groupOpen;
    groupOpen = false;
    return wasOpen;
}

void MenuScreen::changeVisibility(bool visible)
{
    const bool changed = visible != isVisible();
    setVisible(visible);
    if (changed)
        emit sigVisibililtyChanged(visible);
}

// Succeeds whether forced or not, and is journalled as "closeFeature 1" or "closeFeature 0".
bool MenuScreen::closeFeature(bool forced)
{
    Journal() << QStringLiteral("closeFeature %1").arg(forced);
    openedFeature = 200;
    return true;
}

void MenuScreen::ChangeBlockingFeature(int feature)
{
    Journal() << QStringLiteral("blocking %1").arg(feature);
    // Stored before the signal, so a slot that reads blockingFeature sees the new value. The
    // signal goes out even when the value is unchanged.
    blockingFeature = feature;
    emit sigBlockingFeatureChanged();
}

void MenuScreen::processDssKeyFeature(unsigned char keyIndex)
{
    Journal() << QStringLiteral("dssKey %1").arg(keyIndex);
}

// Unlike the menu fakes, this one signals on every call, even when the visibility stays the same.
void CallScreen::changeVisibility(bool visible)
{
    setVisible(visible);
    emit sigVisibleChanged(visible);
}

TypingBox::TypingBox(QWidget *parent) : QWidget(parent)
{
    setGeometry(10, 60, 220, 44);
    edit = new LineEdit(2, 2, 216, 40, this, 0);
    show();
}

void TypingBox::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const int key = event->key();
    // Backspace and Enter are named because an event may carry them with empty text. Other keys
    // without text go to QWidget, which ignores them so that they travel on to the parent.
    if (!text.isEmpty() || key == Qt::Key_Backspace || key == Qt::Key_Enter) {
        edit->processKeyEvent(event);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InstallStandIns()
{
    // Has to come first: the toast factory fetched next is the one wrapped below.
    InstallPopups();
    // The program's toast, its texts also in the journal.
    const MainWindow::ScreenFactory toast = MainWindow::screenFactory("ToastNotification");
    // The earlier factory is captured by value; looking it up inside the lambda would find this
    // wrapper again and recurse without end.
    MainWindow::setScreenFactory("ToastNotification", [toast](QWidget *parent, const QVariantList &args) {
        QWidget *made = toast(parent, args);
        if (auto *box = qobject_cast<::ToastNotification *>(made)) {
            // With the toast as context object the connection ends when the toast is destroyed.
            // Empty texts are skipped, so clearing the label leaves no entry.
            QObject::connect(box->label(), &TextLabel::sigTextChanged, box, [](const QString &text) {
                if (!text.isEmpty())
                    Journal() << "toast " + text;
            });
        }
        return made;
    });
    // Adapts a maker that needs only the parent to the factory signature, dropping the argument
    // list.
    const auto screen = [](auto make) {
        return [make](QWidget *parent, const QVariantList &) -> QWidget * { return make(parent); };
    };
    MainWindow::setScreenFactory("HomeScreen", screen([](QWidget *p) { return new HomeScreen(p); }));
    MainWindow::setScreenFactory("Startup", screen([](QWidget *p) { return new Startup(p); }));
    MainWindow::setScreenFactory("MenuView", screen([](QWidget *p) { return new MenuView(p); }));
    MainWindow::setScreenFactory("MenuScreen", screen([](QWidget *p) { return new MenuScreen(p); }));
    MainWindow::setScreenFactory("CallScreen", screen([](QWidget *p) { return new CallScreen(p); }));
    MainWindow::setScreenFactory("KeypadLockScreen", screen([](QWidget *p) { return new KeypadLockScreen(p); }));
    AppModel::setModelFactory("VolumeControl", [] { return new ::VolumeControl; });
    AppModel::setModelFactory("RingerControl", [] { return new ::RingerControl; });
    AppModel::setModelFactory("DisplayControl", [] { return new ::DisplayControl; });
    AppModel::setModelFactory("LocalConfig", [] { return new ::LocalConfig; });
    AppModel::setModelFactory("SAMode", [] { return new ::SAMode; });
}

}  // namespace standin

void WindowTest::SetUp()
{
    GuiApp();
    root.writeFile(std::string(CNFG_DIR) + ".keep", "");
    AppModel::clearFactories();
    AppController::clearFactories();
    MainWindow::clearScreenFactories();
    ResetFunctionKeys();
    standin::InstallStandIns();
    AppController::setObjectFactory("AppMenu", [] { return new AppMenu; });
    AppController::setObjectFactory("CallHandler", [] { return new CallHandler; });
    AppController::setObjectFactory("DigitMsgHandler", [] { return new DigitMsgHandler; });
    // The phone model's mapping of Qt::Key_F1..F19's low byte.
    FunctionKeys().hwKeyToKeyValue = [](quint8 k) { return (k >= 0x30 && k <= 0x42) ? k - 0x2F : 86; };
    model = new AppModel;
    ctl = new AppController(nullptr, model);
    ctl->registerCommMgr();
    journalRingMuteLed();
    standin::Journal().clear();
}

// The connection dies with its LocalConfig, so remakeModels() has to call this again for the new
// one. Without such a model nothing is connected.
void WindowTest::journalRingMuteLed()
{
    // The local settings' ring-mute LED, sent once the flag reached the daemon.
    if (auto *local = model->model<LocalConfig>()) {
        QObject::connect(local, &LocalConfig::sigLedIndicationUpdate, local, [](Feature_e feature, bool on) {
            if (feature == LocalConfig::kRingMuteFeature)
                standin::Journal() << QStringLiteral("ringMute led %1").arg(on);
        });
    }
}

// Takes things down in reverse order of their making: the window, then the controller, then the
// model it was given. The queue goes before the controller, which supplies its id; a System V
// queue would otherwise remain after the process ends.
void WindowTest::TearDown()
{
    delete window;
    window = nullptr;
    if (ctl->commMgr()->queueId() >= 0)
        msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    delete ctl;
    delete model;
    MainWindow::clearScreenFactories();
    AppController::clearFactories();
    AppModel::clearFactories();
    ResetFunctionKeys();
}

// Meant for use before build(): an existing window is not remade and was constructed on the model
// deleted here. The journal keeps its entries.
void WindowTest::remakeModels()
{
    if (ctl->commMgr()->queueId() >= 0)
        msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
    delete ctl;
    delete model;
    model = new AppModel;
    ctl = new AppController(nullptr, model);
    ctl->registerCommMgr();
    journalRingMuteLed();
}

void WindowTest::build()
{
    window = new MainWindow(model);
    // Focus goes only to widgets of the active window.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Draining the queue and then clearing the journal drops whatever construction produced, so a
    // test sees only the effects of its own steps.
    frames();
    standin::Journal().clear();
}

void WindowTest::setUiState(quint8 state)
{
    ctl->uiStateInfo()->setState(state);
}

// Reading removes the messages, so each frame is returned once. Only messages of type
// MSTR_SEND_MSG are taken; others stay on the queue.
std::vector<std::string> WindowTest::frames()
{
    struct {
        long mtype;
        char mtext[UI_MSG_MAX_TEXT];
    } m;
    std::vector<std::string> out;
    ssize_t n;
    // IPC_NOWAIT makes an empty queue return -1 and end the loop instead of blocking. The count n
    // covers mtext without mtype, so it is the frame's length.
    while ((n = msgrcv(ctl->commMgr()->queueId(), &m, sizeof(m.mtext), MSTR_SEND_MSG, IPC_NOWAIT)) >= 0)
        out.push_back(QByteArray(m.mtext, int(n)).toHex().toStdString());
    return out;
}

void WindowTest::press(int key, const QString &text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    // Delivered synchronously, so the handlers have run when press() returns and the event can
    // live on the stack.
    QCoreApplication::sendEvent(window, &event);
}

void WindowTest::release(int key, const QString &text)
{
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &event);
}

// Like the other accessors below, gives null when the window holds a widget of another type, for
// instance after a test replaced the factory.
standin::HomeScreen *WindowTest::home() const
{
    return qobject_cast<standin::HomeScreen *>(window->homeScreenWidget());
}

standin::MenuScreen *WindowTest::host() const
{
    return qobject_cast<standin::MenuScreen *>(window->menuScreenWidget());
}

standin::MenuView *WindowTest::menu() const
{
    return qobject_cast<standin::MenuView *>(window->menuViewWidget());
}

standin::CallScreen *WindowTest::calls() const
{
    return qobject_cast<standin::CallScreen *>(window->callScreenWidget());
}

SliderNotification *WindowTest::volume() const
{
    return qobject_cast<SliderNotification *>(window->volumePopUp());
}

std::string OneIeFrame(int type, int ie, int subIe, const std::string &data)
{
    // Whole length (three bytes, low first), one IE, its id, sub-IE and size.
    const int size = int(data.size() / 2);
    // The head written below is ten bytes, so this value is one less than the bytes in the frame.
    // Twelve data bytes give 21, written low byte first as 150000.
    const int length = 9 + size;
    char head[40];
    snprintf(head, sizeof(head), "01%02x%02x%02x%02x01%02x%02x%02x%02x", type, length & 0xff, (length >> 8) & 0xff,
             length >> 16, ie & 0xff, subIe & 0xff, size & 0xff, size >> 8);
    return head + data;
}

std::string FixedKeyFrame(int keyType, int keyIndex, int keyEvent)
{
    char data[32];
    // Each value fills the low byte of a four-byte field, so it must fit in 0 to 255; a larger one
    // would print more digits and shift the rest. Type 1, index 4, event 0 gives
    // 010000000400000000000000, twelve bytes.
    snprintf(data, sizeof(data), "%02x000000%02x000000%02x000000", keyType, keyIndex, keyEvent);
    return OneIeFrame(MSG_TYPE_DSS_KEY, 0, 0xff, data);
}
