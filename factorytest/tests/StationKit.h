// Test kit of the test station: the controller on a simboard process with
// a stepped clock in a fresh PHONE_ROOT, the controller's debug lines, and
// the board's LED, back-light and USB state.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <set>
#include <string>

#include "AppController.h"
#include "phonetest/PhoneRoot.h"
#include "simboard/Process.h"

class QTimer;

namespace stationtest {

// The application object (offscreen platform, software scene graph).
void App();
// Fires a running QTimer once, as its expiry would.
void Fire(QTimer *timer);

class Station : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the controller (SetUp does, unless startController is false).
    void startController();

    // Debug lines since the last call (or start), and the texts the
    // controller wrote to proc files ("250 > /proc/led/write").
    QStringList takeLog();
    static QStringList Echoes(const QStringList &log);
    // LED lines simboard shows lit.
    std::set<int> litLeds();
    std::string board_(const std::string &cmd) { return board.command(cmd); }
    // Board time passes in 10 ms ticks with the media task after each.
    void run(int ms);
    std::string report(const std::string &serial) const
    {
        return root.readFile("/kolven/config/ProductionTestReport/" + serial);
    }

    bool startController_ = true;
    phonetest::TempPhoneRoot root;
    simhw::SimboardProcess board;
    std::unique_ptr<AppController> controller;
};

}  // namespace stationtest
