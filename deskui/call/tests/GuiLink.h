// Fixture of the request tests: the real controller with the real call and
// digit handlers over the real message queue in a fresh PHONE_ROOT.
#pragma once

#include "AppController.h"
#include "AppModel.h"
#include "CallHandler.h"
#include "DigitMsgHandler.h"

#include "phonetest/PhoneRoot.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Hex of one digit record to the daemon as sent() shows it.
std::string DigitRecord(int index, const std::string &digits);

class GuiLink : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every frame waiting for the daemon, each as hex of its one message's
    // type, IE, sub-IE and data.
    std::vector<std::string> sent();
    // One Call IE 0 through the controller, then the view refresh.
    void callFromDaemon(const QByteArray &ie);
    // Puts calls (id, state) in the list, as the daemon reports them.
    void setCalls(const std::vector<std::pair<quint8, quint32>> &calls);
    // Takes the frames the daemon queued for the GUI; the number taken.
    int pump();

    phonetest::TempPhoneRoot root;
    AppModel *model = nullptr;
    AppController *ctl = nullptr;
    CallHandler *call = nullptr;
    DigitMsgHandler *digits = nullptr;
};
