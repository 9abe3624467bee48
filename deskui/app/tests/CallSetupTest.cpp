// The hook switch pressed on a focused line edit reaches the daemon once the
// program has installed the call handlers.
#include "AppController.h"
#include "AppModel.h"
#include "CallSetup.h"
#include "FunctionKeys.h"
#include "LineEdit.h"
#include "TextLabel.h"
#include "ToastNotification.h"

#include "GuiTestKit.h"
#include "UiConstants.h"

#include "common/CnfgFiles.h"
#include "common/UiMsg.h"
#include "phonetest/PhoneRoot.h"

#include <QApplication>
#include <QKeyEvent>

#include <sys/msg.h>

namespace {

class CallKeys : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        root.writeFile(std::string(CNFG_DIR) + ".keep", "");
        AppController::clearFactories();
        ResetFunctionKeys();
        toast = new ToastNotification(screen, 116, 272, 248, 20, 1, "#1D2E3D", "#6A7986", 3, "default");
    }
    void TearDown() override
    {
        delete toast;
        AppController::clearFactories();
        ResetFunctionKeys();
        GuiTest::TearDown();
    }
    void hookSwitch()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F20, Qt::NoModifier, QString());
        QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
    }

    // The message on the toast box, as one line; empty while hidden.
    QString shown() const
    {
        return toast->isVisible() ? toast->label()->getText().remove(QLatin1Char('\n')) : QString();
    }

    phonetest::TempPhoneRoot root;
    ToastNotification *toast = nullptr;
};

TEST_F(CallKeys, HookSwitchOnAFocusedLineEditReachesTheQueue)
{
    LineEdit edit(10, 10, 200, 40, screen, 0);
    edit.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &edit);

    // Nothing installed: the key cannot be served.
    hookSwitch();
    EXPECT_EQ(shown(), uiMsgCantServe);

    toast->removeNotifiaction();
    InstallCallHandlers();
    AppModel model;
    AppController ctl(nullptr, &model);
    ctl.registerCommMgr();
    hookSwitch();
    EXPECT_EQ(shown(), QString());
    struct {
        long mtype;
        char mtext[UI_MSG_MAX_TEXT];
    } m;
    const ssize_t n = msgrcv(ctl.commMgr()->queueId(), &m, sizeof(m.mtext), MSTR_SEND_MSG, IPC_NOWAIT);
    msgctl(ctl.commMgr()->queueId(), IPC_RMID, nullptr);
    ASSERT_GT(n, 0);
    // One DSS-key message: key type 0 (hook switch), index 0, pressed.
    EXPECT_EQ(QByteArray(m.mtext, int(n)).toHex().toStdString(),
              "01" "03" "150000" "01" "00" "ff" "0c00" "00000000" "00000000" "00000000");
}

}  // namespace
