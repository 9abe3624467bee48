// The hook switch pressed on a focused line edit reaches the daemon once the
// program has installed the call handlers.
#include "AppController.h"
#include "AppModel.h"
#include "CallSetup.h"
#include "FunctionKeys.h"
#include "LineEdit.h"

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
        FunctionKeys().toastExists = [] { return true; };
        FunctionKeys().addNotification = [this](QString text) { toasts << text; };
    }
    void TearDown() override
    {
        AppController::clearFactories();
        ResetFunctionKeys();
        GuiTest::TearDown();
    }
    void hookSwitch()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F20, Qt::NoModifier, QString());
        QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
    }

    phonetest::TempPhoneRoot root;
    QStringList toasts;
};

TEST_F(CallKeys, HookSwitchOnAFocusedLineEditReachesTheQueue)
{
    LineEdit edit(10, 10, 200, 40, screen, 0);
    edit.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &edit);

    // Nothing installed: the key cannot be served.
    hookSwitch();
    EXPECT_EQ(toasts, QStringList{uiMsgCantServe});

    toasts.clear();
    InstallCallHandlers();
    AppModel model;
    AppController ctl(nullptr, &model);
    ctl.registerCommMgr();
    hookSwitch();
    EXPECT_TRUE(toasts.isEmpty());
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
