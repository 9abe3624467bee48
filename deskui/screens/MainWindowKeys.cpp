// The main window's keys: dial keys, hook, volume and programmable keys,
// the volume pop-up and the back-light wake.
#include "MainWindow.h"
#include "MainWindowParts.h"

#include "CallHandler.h"
#include "FunctionKeys.h"
#include "Image.h"
#include "Rectangle.h"
#include "RingerControl.h"
#include "UiConstants.h"
#include "VolumeControl.h"

#include <QDebug>
#include <QKeyEvent>

using namespace mainwin;

// Text that is not a decimal number is sent as index 0: "5" gives 5, an empty text gives 0. A
// missing call handler and a refused key end in the same toast.
void MainWindow::sendFixedKey(quint8 keyType, const QString &text, quint8 keyEvent)
{
    bool ok = false;
    const int index = text.toInt(&ok, 10);
    const bool sent =
        gCallHandlerDb != nullptr && gCallHandlerDb->procFixedKey(keyType, quint8(ok ? index : 0), keyEvent);
    if (!sent)
        showToast(QObject::tr("Can't serve the request. Wait and try again, or restart the phone"));
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const int key = event->key();
    // Runs before the power-on test, so a key pressed during start-up still wakes the back light
    // although it does nothing else.
    wakeBackLight();
    if (uiState != kPowerOnCompleted)
        return;

    // This is a string comparison: "7" falls between "0" and "9", while an empty text sorts before
    // "0" and goes on to the key-code tests below.
    const bool dialKey = (text >= QLatin1String("0") && text <= QLatin1String("9")) || text == QLatin1String("*")
                         || text == QLatin1String("#");
    if (dialKey) {
        if (currentScreenState != ScreenHome)
            return;
        // With the keypad locked, a digit extends the emergency number on the home screen instead
        // of reaching the call screen.
        if (keypadLocked())
            homeScreen->setEmergencyNumber(homeScreen->getEmergencyNumber() + text);
        else if (callScreen != nullptr)
            callScreen->processDigit(text);
        return;
    }

    // The null and call-count tests come first, so the active call's state is asked for only when
    // there is a call.
    const bool ringing = callScreen != nullptr && callScreen->getCallCount() != 0
                         && callScreen->getActiveCallState() == kRinging && !callScreen->getIsOGProcessing();
    if (key == Qt::Key_F20) {
        sendFixedKey(0, text, 0);
    } else if (key == Qt::Key_VolumeUp) {
        if (ringing)
            ringerVolumeStep(1);
        else
            sendFixedKey(4, text, 0);
    } else if (key == Qt::Key_VolumeDown) {
        if (ringing)
            ringerVolumeStep(-1);
        else
            sendFixedKey(5, text, 0);
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F19) {
        const FunctionKeyHandlers &keys = FunctionKeys();
        // Qt's F1 to F19 codes run from 0x01000030 to 0x01000042, so the low byte passed on is
        // 0x30 to 0x42. Without a mapping function the index is 86.
        const int index = keys.hwKeyToKeyValue ? keys.hwKeyToKeyValue(quint8(key & 0xff)) : 86;
        qDebug() << "Pressed keyIndex:" << index;
        if (menuScreen != nullptr)
            menuScreen->processDssKeyFeature((unsigned char)(index));
    } else {
        // Not a key of the phone: never mapped to a programmable key.
        qDebug().noquote() << "MainWindow: key" << QStringLiteral("0x%1").arg(key, 0, 16) << "dropped";
    }
}

// F20 is the one key that also reports its release: event 0 on press, 1 here.
void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F20 && uiState == kPowerOnCompleted)
        sendFixedKey(0, event->text(), 1);
}

// The first step starts from the ringer's own volume, later ones from the value in the pop-up.
// From 5, two steps up give 6 and then 7, while lastValidValue stays 5.
void MainWindow::ringerVolumeStep(int step)
{
    SliderNotification *pop = sliderNotification;
    if (pop == nullptr)
        return;
    if (pop->isRingerMode) {
        pop->currentValue += step;
    } else {
        pop->isRingerMode = true;
        RingerControl *ringer = gRingerControlDb;
        pop->lastValidValue = ringer != nullptr ? ringer->ringerVol() : 0;
        pop->currentValue = pop->lastValidValue + step;
        pop->iconImage->updateImageSource(imagePathPrefix + QStringLiteral("slider_icon_Ringer.png"), false);
    }
    pop->makeVisible();
    if (VolumeControl *volume = gVolumeControlDb)
        volume->ringerVolChanged(quint8(pop->currentValue));
}

// The speech path picks the icon file: path 2 loads slider_icon2.png. The value is shown but not
// sent on to the volume control.
void MainWindow::volumeNotificationChanged(quint8 speechPath, quint8 value)
{
    SliderNotification *pop = sliderNotification;
    if (pop == nullptr)
        return;
    pop->currentValue = value;
    pop->iconImage->updateImageSource(
        imagePathPrefix + QStringLiteral("slider_icon") + QString::number(speechPath) + QStringLiteral(".png"), false);
    pop->makeVisible();
}

void MainWindow::backLightProcess()
{
    screenLockLayer->hide();
    wakeBackLight();
}
