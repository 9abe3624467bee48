// The main window's screen states: which layers and screens show, the
// keyboards, power-on and the inactivity time-out.
#include "MainWindow.h"
#include "MainWindowParts.h"

#include "AppController.h"
#include "CallHandler.h"
#include "LocalConfig.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include <time.h>

#include <QDebug>

using namespace mainwin;

// previousScreenState is left alone here. Callers set it after the call, because
// currentScreenStateChanged still needs the old value.
void MainWindow::setCurrentScreenState(int state)
{
    if (state == currentScreenState)
        return;
    currentScreenState = state;
    currentScreenStateChanged();
}

// Applies the whole layout for the current state, and can be run again for the same state since it
// sets each layer outright.
void MainWindow::currentScreenStateChanged()
{
    if (gPrintFuncDebug)
        qDebug() << "current screen state changed:" << currentScreenState << "Prev:" << previousScreenState;
    if (homeScreen != nullptr) {
        homeScreen->processBackLight();
        homeScreen->processDigitkeyTonePlayFlag();
    }
    // Evaluated on each change, so leaving home takes the lock overlay down and returning puts it
    // back if the keypad is still locked.
    if (keypadLockScreen != nullptr)
        keypadLockScreen->changeVisible(currentScreenState == ScreenHome && keypadLocked());

    if (currentScreenState == ScreenStartUp) {
        showStartup(true);
        showHome(false);
        showHost(false);
        showMenuView(false);
        screenLayer->hide();
        setMenuBackdropVisible(false);
        if (startup != nullptr)
            startup->setFocus(Qt::OtherFocusReason);
        // Start-up hides the screen layer altogether and skips the processScreenChanged step at
        // the end.
        return;
    }

    showStartup(false);
    screenLayer->show();
    switch (currentScreenState) {
    case ScreenHome:
        // Logs the time home was first reached, once per window. The monotonic clock is not moved
        // by changes to the wall clock.
        if (!homeEntered) {
            homeEntered = true;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            qDebug().noquote() << QStringLiteral("MainWindow: home state first entered at monotonic %1 s")
                                      .arg(now.tv_sec + now.tv_nsec / 1e9, 0, 'f', 3);
        }
        showHome(true);
        // Type 3 is neither keyboard, so both are hidden on the way home.
        changeCurrentQwertyType(kQwertyNone);
        closeMenuView();
        showStartup(false);
        showHost(false);
        showMenuView(false);
        menuLayer->hide();
        setMenuBackdropVisible(false);
        // Focus once the screen is shown: a hidden widget would pass it on.
        if (homeScreen != nullptr)
            homeScreen->setFocus(Qt::OtherFocusReason);
        break;
    case ScreenMenuView:
        showHome(false);
        menuLayer->show();
        showHost(false);
        showMenuView(true);
        setMenuBackdropVisible(true);
        if (menuView != nullptr)
            menuView->setFocus(Qt::OtherFocusReason);
        break;
    case ScreenFeatureWindow:
        showHome(false);
        menuLayer->show();
        showHost(true);
        showMenuView(false);
        setMenuBackdropVisible(true);
        break;
    default:
        // The call screen brings itself to the front.
        return;
    }
    // Reached for the home, menu and feature states. It works only while previousScreenState still
    // holds the call state, hence the order kept by the callers.
    if (previousScreenState == ScreenCall && grootItem != nullptr)
        grootItem->processScreenChanged();
}

// At 1 this window's content comes back: home, or the backdrop in other states. Any other value
// takes the backdrop away, and home too if the call screen is visible. viewZ starts at -1, so a
// first 0 or 1 takes effect.
void MainWindow::setViewZChanged(int z)
{
    if (z == viewZ)
        return;
    viewZ = z;
    if (z == 1) {
        if (currentScreenState == ScreenHome) {
            if (homeScreen != nullptr)
                homeScreen->show();
        } else {
            setMenuBackdropVisible(true);
        }
        return;
    }
    setMenuBackdropVisible(false);
    if (callScreen != nullptr && callScreen->isVisible() && homeScreen != nullptr)
        homeScreen->hide();
}

// 1 is the alphanumeric keyboard, 2 the numeric one, anything else none. The one going away is
// hidden first, so the two are not up together.
void MainWindow::changeCurrentQwertyType(int type)
{
    currentQwertyType = type;
    if (type == 1) {
        pureNumQwerty->changeVisibility(false);
        alphaNumQwerty->changeVisibility(true);
    } else if (type == 2) {
        alphaNumQwerty->changeVisibility(false);
        pureNumQwerty->changeVisibility(true);
    } else {
        alphaNumQwerty->changeVisibility(false);
        pureNumQwerty->changeVisibility(false);
    }
}

void MainWindow::slotStateChanged(quint8 state)
{
    // Stored first because powerOnCompletedChanged logs it and the key handlers test it.
    uiState = state;
    setPowerOnCompleted(state == kPowerOnCompleted);
}

void MainWindow::setPowerOnCompleted(bool completed)
{
    // Only a real change goes on: two idle reports in a row run the power-on work once.
    if (completed == powerOnCompleted)
        return;
    powerOnCompleted = completed;
    powerOnCompletedChanged();
}

void MainWindow::powerOnCompletedChanged()
{
    DebugMsg(QStringLiteral(" Power on completed changed ") + Bool(powerOnCompleted) + QStringLiteral(" uiState :")
             + QString::number(uiState));
    if (powerOnCompleted) {
        if (LocalConfig *local = gLocalConfigDb)
            local->ringMuteFlagOnIdle();
        if (homeScreen != nullptr)
            homeScreen->closePopOverList();
        if (currentScreenState == ScreenStartUp) {
            setCurrentScreenState(ScreenHome);
            previousScreenState = ScreenHome;
        } else if (previousScreenState == ScreenStartUp) {
            // Another screen was opened before power-on finished, such as the menu. It stays up,
            // but start-up no longer counts as the state before it.
            previousScreenState = ScreenHome;
        }
        return;
    }
    if (gCallHandlerDb != nullptr)
        gCallHandlerDb->procApplicationIdle();
    const int opened = menuScreen != nullptr ? menuScreen->openedFeature : kNoFeature;
    // Wi-Fi settings (196) stay open when the phone leaves idle; any other state falls back to
    // start-up.
    if (opened != kWifiSettings)
        setCurrentScreenState(ScreenStartUp);
    previousScreenState = ScreenStartUp;
}

// Returns to home after inactivity, except while the call screen is shown. The home and start-up
// states have nothing to close and are just logged.
void MainWindow::inactiveTimerExpire()
{
    DebugMsg(QStringLiteral(" Inactive timer function called "));
    if (callScreenShown)
        return;
    if (currentScreenState == ScreenMenuView) {
        closeMenuView();
        setCurrentScreenState(ScreenHome);
        previousScreenState = ScreenHome;
    } else if (currentScreenState == ScreenFeatureWindow) {
        closeMenuView();
        // The feature, keyboards and dialogs are closed before the state changes, so nothing of
        // them is left over the home screen.
        if (menuScreen != nullptr)
            menuScreen->closeFeature(true);
        alphaNumQwerty->changeVisibility(false);
        pureNumQwerty->changeVisibility(false);
        menuTitleBar->resize(width(), menuTitleBar->height());
        if (menuScreen != nullptr)
            menuScreen->ChangeBlockingFeature(kNoFeature);
        if (singleButtonDialog != nullptr)
            singleButtonDialog->hide();
        if (confirmationDialog != nullptr)
            confirmationDialog->hide();
        // These globals outlive the feature window. They go back to no feature (200) and filter 2
        // so that the next use does not inherit them.
        fidOfRedirectedContact = kNoFeature;
        typeFilterInContact = 2;
        showHost(false);
        setCurrentScreenState(ScreenHome);
        previousScreenState = ScreenHome;
    } else {
        qDebug() << " Invalid currentScreenState in expire timer " << currentScreenState;
    }
}
