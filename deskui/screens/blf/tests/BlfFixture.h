// The key programming windows in the real host over the real models, on a
// fresh PHONE_ROOT; the daemon's end of the queue is read by the tests.
#pragma once

#include "AlertNotification.h"
#include "AppController.h"
#include "AppModel.h"
#include "BlfExtensionIntercom.h"
#include "BlfExternalNumber.h"
#include "BlfSubscription.h"
#include "BlfTrunk.h"
#include "CallSetup.h"
#include "GuiTestKit.h"
#include "MainWindow.h"
#include "MenuScreen.h"
#include "ModelSetup.h"
#include "ScreenSetup.h"
#include "ServerTypeFixture.h"

#include "common/CnfgFiles.h"
#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>
#include <sys/msg.h>

#include <memory>
#include <string>

// Runs each test against a complete desk application: models, controller and main window are built
// on an empty root, and the three key windows are looked up inside the menu host. Tests open a
// window through the host for a feature and a key, drive its slots, then read the alert text and
// the key table. The controller and window hold a raw pointer to the model, so creation and
// teardown run in opposite orders.
class BlfWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiApp();
        root.writeFile(std::string(CNFG_DIR) + ".keep", "");
        // The registries are static and outlive a test, so they are emptied before the installers
        // fill them, and filled before any object is built from them.
        AppModel::clearFactories();
        AppController::clearFactories();
        MainWindow::clearScreenFactories();
        InstallDeskModels();
        InstallCallHandlers();
        InstallScreens();
        model = std::make_unique<AppModel>();
        ctl = std::make_unique<AppController>(nullptr, model.get());
        window = std::make_unique<MainWindow>(model.get());
        window->show();
        host = qobject_cast<MenuScreen *>(window->menuScreenWidget());
        ASSERT_NE(host, nullptr);
        // The host owns these windows; the pointers dangle once the main window is reset.
        extension = host->findChild<BlfExtensionIntercom *>();
        external = host->findChild<BlfExternalNumber *>();
        trunk = host->findChild<BlfTrunk *>();
        ASSERT_TRUE(extension && external && trunk);
    }
    void TearDown() override
    {
        // A System V queue outlives the process, so it is removed here, while the controller can
        // still give its id.
        if (ctl->commMgr()->queueId() >= 0)
            msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
        window.reset();
        ctl.reset();
        model.reset();
        MainWindow::clearScreenFactories();
        AppController::clearFactories();
        AppModel::clearFactories();
    }
    void serverType(int32_t type) { SetServerType(*model, type); }
    void open(int feature, int key)
    {
        // The key is set first, so the window opens already knowing which key it programs.
        host->dssSoftKeyIndex = key;
        host->openWindow(feature);
    }
    QString alert() const
    {
        auto *a = qobject_cast<AlertNotification *>(gAlertNotification);
        return a != nullptr ? a->lastMessage() : QString();
    }
    void clearAlert()
    {
        // Blanks the last message, so that a later alert() shows only what came after this call.
        if (auto *a = qobject_cast<AlertNotification *>(gAlertNotification))
            a->alertMessage(QString());
    }
    int keyType(int key) { return gBlfSubscriptionDb->getBlfType(quint8(key)); }

    // Declared first and so destroyed last, after the objects that work on its files.
    phonetest::TempPhoneRoot root;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppController> ctl;
    std::unique_ptr<MainWindow> window;
    MenuScreen *host = nullptr;
    BlfExtensionIntercom *extension = nullptr;
    BlfExternalNumber *external = nullptr;
    BlfTrunk *trunk = nullptr;
};
