// Home screen: back-light time-out, digit key tones, keypad lock and
// emergency dialling under the lock.
#include "HomeScreen.h"

#include "CallHandler.h"
#include "DisplayControl.h"
#include "HomeScreenParts.h"
#include "MainWindow.h"
#include "Phone.h"
#include "PopOverList.h"
#include "Rectangle.h"
#include "RingerControl.h"
#include "UiConstants.h"

#include <QDebug>

using namespace home;

// Dims the idle home screen, switches digit key tones, applies the keypad lock and handles
// emergency dialling. processBackLight() starts a tick timer while nothing is going on,
// slotBackLightTimerTimeout() counts the ticks and dims, and sendBacklightON() resets the count
// and lights up again. Lock changes run through onIsKeypadLockedChanged(), which settles the
// screen state, then the tone flag, then tells listeners. setEmergencyNumber() waits for more
// digits, dials or refuses.
void HomeScreen::sendBacklightON()
{
    backLightTimer.stop();
    backLightTickCount = 0;
    if (isBackLightOn)
        return;
    isBackLightOn = true;
    if (gScreenLockLayer != nullptr)
        gScreenLockLayer->hide();
    if (DisplayControl *display = gDisplayControlDb)
        display->backLightLevelChanged(display->backLightLev());
}

void HomeScreen::processBackLight()
{
    // Idle needs all four: the home screen current, no feature in progress, and neither the
    // presence list nor the call bar icon visible. Failing one turns the light on.
    const bool idle = gMainWindow != nullptr && gMainWindow->getCurrentScreenState() == ScreenHome
                      && processingFeature() == 200 && !presenceList->isVisible()
                      && !callBarIcon->isVisible();
    if (!idle) {
        sendBacklightON();
        return;
    }
    const DisplayControl *display = gDisplayControlDb;
    // An off time of 0 starts no timer, so the light stays on.
    if (display == nullptr || display->backLightOffTimer() == 0)
        return;
    backLightTimer.start();
}

void HomeScreen::slotBackLightTimerTimeout()
{
    ++backLightTickCount;
    // With an intervalTime of 3, ticks 1 and 2 return here and tick 3 dims the screen.
    if (backLightTickCount < intervalTime)
        return;
    backLightTimer.stop();
    if (isBackLightOn) {
        if (gScreenLockLayer != nullptr) {
            gScreenLockLayer->show();
            gScreenLockLayer->raise();
        }
        isBackLightOn = false;
        if (DisplayControl *display = gDisplayControlDb)
            display->backLightLevelChanged(0);
    }
    backLightTickCount = 0;
}

void HomeScreen::setIntervalTime(int val)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::setIntervalTime >> val :" << val << " intervalTime :" << intervalTime;
    intervalTime = val;
}

void HomeScreen::processDigitkeyTonePlayFlag()
{
    const int state = gMainWindow != nullptr ? gMainWindow->getCurrentScreenState() : ScreenStartUp;
    const bool callShown = gMainWindow != nullptr && gMainWindow->callScreenShown;
    bool tone = false;
    if (state == ScreenHome) {
        if (!callShown) {
            tone = !isKeypadLocked;
        } else {
            // With a call shown over home, the tone depends on the call state; a missing call
            // screen counts as 0, which gives no tone.
            const int call = gCallScreen != nullptr ? gCallScreen->getActiveCallState() : 0;
            tone = call == 3 || call == 8 || call == 14 || call == 16 || call == 23;
        }
    } else if (state == ScreenCall) {
        tone = true;
    }
    // The ringer is told of changes only, so this can be called freely.
    if (tone == digitKeyToneFlag)
        return;
    digitKeyToneFlag = tone;
    if (RingerControl *ringer = gRingerControlDb)
        ringer->digitKeyToneFlagChanged(tone);
}

void HomeScreen::slotKeypadLockEnableflagChanged()
{
    const bool setting = KeypadLockSetting();
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotKeypadLockEnableflagChanged << flag :" << Bool(setting);
    // A shown call overrides the lock setting. Without a call screen the old lock state stays, yet
    // it is still announced below.
    if (gCallScreen != nullptr)
        isKeypadLocked = setting && !(gMainWindow != nullptr && gMainWindow->callScreenShown);
    onIsKeypadLockedChanged();
}

void HomeScreen::onIsKeypadLockedChanged()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << "HomeScreen::onIsKeypadLockedChanged << Flag :" << Bool(isKeypadLocked);
    if (isKeypadLocked && gMainWindow != nullptr && gMainWindow->getPowerOnCompleted()
        && gMainWindow->getCurrentScreenState() != ScreenFeatureWindow) {
        gMainWindow->setCurrentScreenState(ScreenHome);
        gMainWindow->setPreviousScreenState(ScreenHome);
    }
    // Must follow the screen state change above, because the tone is worked out from the current
    // screen.
    processDigitkeyTonePlayFlag();
    emit sigIsKeypadLockedChanged(isKeypadLocked);
}

void HomeScreen::setEmergencyNumber(QString number)
{
    emergencyNumber = number;
    if (number.isEmpty())
        return;
    emergencyNoTimer.start();
    const Phone *phone = gPhoneDb;
    // Match result 1 keeps the number and the running timer to await more digits, 0 dials, and
    // other values refuse. No phone object gives 2, a refusal.
    const int result = phone != nullptr ? phone->isEmeregencyNumberMatch(number) : 2;
    if (result == 1)
        return;
    emergencyNoTimer.stop();
    // The copy keeps the digits for dialling after the member is cleared.
    const QString dialled = emergencyNumber;
    emergencyNumber.clear();
    if (result == 0) {
        const bool sent = gCallHandlerDb != nullptr && gCallHandlerDb->sendCallEmergencyNo(dialled);
        if (!sent)
            toast(QObject::tr("Can't serve the request. Wait and try again, or restart the phone"));
        else if (gCallScreen != nullptr)
            gCallScreen->makeCall(QString(), dialled);
        return;
    }
    toast(tr("Keypad is locked"));
}

void HomeScreen::slotEmergecyNoTimerTimeout()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotEmergecyNoTimerTimeout";
    setEmergencyNumber(QString());
}
