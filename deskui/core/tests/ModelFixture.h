// Fixture of the application model and model tests: a fresh PHONE_ROOT,
// a recorder of what test objects saw and a stepped clock for the timers.
#pragma once

#include "AppController.h"
#include "AppModel.h"
#include "LogCapture.h"

#include "common/CnfgFiles.h"
#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>
#include <sys/msg.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Timers that fire only when the test steps the clock.
class SteppedClock {
public:
    AppModel::Scheduler scheduler()
    {
        return [this](int ms, std::function<void()> fn) { pending.push_back({now + ms, std::move(fn)}); };
    }
    void advance(int ms)
    {
        now += ms;
        for (size_t i = 0; i < pending.size();) {
            if (pending[i].first <= now) {
                std::function<void()> fn = std::move(pending[i].second);
                pending.erase(pending.begin() + long(i));
                fn();
            } else {
                ++i;
            }
        }
    }
    size_t waiting() const { return pending.size(); }

private:
    long now = 0;
    std::vector<std::pair<long, std::function<void()>>> pending;
};

// Everything the test objects saw, in order.
std::vector<std::string> &TestCalls();
void TestCall(const std::string &line);

// The application object of the test program, made on first use.
void EnsureTestApp();

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureTestApp();
        root.writeFile(std::string(CNFG_DIR) + ".keep", "");
        AppModel::clearFactories();
        TestCalls().clear();
    }
    void TearDown() override { AppModel::clearFactories(); }

    phonetest::TempPhoneRoot root;
};

// True when one captured line is exactly text.
bool Logged(const LogCapture &log, const std::string &text);
// Every frame waiting for the daemon on the queue, as hex of its text.
std::vector<std::string> QueueFrames(int queueId);

// The application model and the controller over the factories the test
// installs in installFactories(); the queue is removed at the end.
class ControllerFixture : public ModelTest {
protected:
    virtual void installFactories() {}
    void SetUp() override
    {
        ModelTest::SetUp();
        AppController::clearFactories();
        installFactories();
        view = new AppView;
        model = new AppModel;
        ctl = new AppController(view, model);
        TestCalls().clear();
    }
    void TearDown() override
    {
        if (ctl->commMgr()->queueId() >= 0)
            msgctl(ctl->commMgr()->queueId(), IPC_RMID, nullptr);
        delete ctl;
        delete model;
        delete view;
        AppController::clearFactories();
        ModelTest::TearDown();
    }
    std::vector<std::string> received() { return QueueFrames(ctl->commMgr()->queueId()); }

    AppView *view = nullptr;
    AppModel *model = nullptr;
    AppController *ctl = nullptr;
};
