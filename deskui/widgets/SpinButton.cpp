/*
 * Lets the user step a value with an up and a down arrow, or switch between AM and PM by touching
 * the box. A click on an arrow makes one step, and a hold starts repeatTimer, which steps every
 * 100 ms in the direction kept in repeatUp until the arrow is released or hidden. Steps and
 * ChangeValue end in showValue, which formats the text and emits sigValueChanged. spinUseType
 * decides the format through the flags that applyUseType derives from it.
 */
#include "SpinButton.h"

#include "TextLookup.h"
#include "UiConstants.h"
#include "WidgetParts.h"

#include <QEvent>

namespace {

const QString upNormal = QStringLiteral("Alarm_Picker_Up_Normal.png");
const QString upPress = QStringLiteral("Alarm_Picker_Up_Press.png");
const QString downNormal = QStringLiteral("Alarm_Picker_Down_Normal.png");
const QString downPress = QStringLiteral("Alarm_Picker_Down_Press.png");

QString Padded(int value)
{
    // For values from 0 up this gives at least two digits: 7 becomes "07", 12 stays "12".
    return (value < 10 ? QStringLiteral("0") : QString()) + QString::number(value);
}

}  // namespace

SpinButton::SpinButton(int x, int y, QWidget *parent, int minimum, int maximum, int value, int useType, bool amPm)
    : QWidget(parent), maxValue(maximum), minValue(minimum), value(value), spinUseType(useType), amPmMode(amPm)
{
    setGeometry(x, y, 64, 134);
    repeatTimer.setObjectName(QStringLiteral("repeatTimer"));
    repeatTimer.setInterval(100);
    connect(&repeatTimer, &QTimer::timeout, this, &SpinButton::slotPressAndHoldTimerTrigger);

    boxImage = NewPicture(this, 0, 44, QStringLiteral("Alarm_Picker_Box.png"), IMAGE_TOP_LEFT);
    valueLabel = new TextLabel(boxImage->width() / 2, boxImage->height() / 2, 16,
                               value == -1 ? QString() : QStringLiteral("00"), boxImage, QStringLiteral("#FFFFFF"),
                               QStringLiteral("DejaVuSansCondensed"), TEXT_CENTER, 0, false, 0, 0, true, 1, false,
                               Qt::ElideRight, Qt::AlignJustify);
    connect(boxImage, &Image::sigImageClicked, this, &SpinButton::slotNumTextRectClick);
    connect(boxImage, QOverload<int>::of(&Image::sigImagePressAndHold), this,
            &SpinButton::slotNumTextRectPressAndHold);

    upImage = NewPicture(this, 0, 0, upNormal, IMAGE_TOP_LEFT);
    upImage->setVisible(hasFocus);
    connectArrow(upImage, &SpinButton::slotIncImgPressed, &SpinButton::slotIncImgClicked,
                 &SpinButton::slotIncImgReleased, &SpinButton::slotIncPressAndHold);
    downImage = NewPicture(this, 0, 88, downNormal, IMAGE_TOP_LEFT);
    downImage->setVisible(hasFocus);
    connectArrow(downImage, &SpinButton::slotDecImgPressed, &SpinButton::slotDecImgClicked,
                 &SpinButton::slotDecImgReleased, &SpinButton::slotDecPressAndHold);

    applyUseType();
    show();
}

SpinButton::~SpinButton()
{
    repeatTimer.stop();
    // Filter and connections go first, so that hiding and deleting the arrows calls nothing in
    // this object. The label is then deleted before the box that holds it.
    for (Image *arrow : {upImage, downImage}) {
        arrow->removeEventFilter(this);
        arrow->disconnect(this);
    }
    boxImage->disconnect(this);
    delete upImage;
    delete downImage;
    delete valueLabel;
    delete boxImage;
}

void SpinButton::connectArrow(Image *arrow, void (SpinButton::*pressed)(), void (SpinButton::*clicked)(),
                              void (SpinButton::*released)(), void (SpinButton::*hold)())
{
    connect(arrow, &Image::sigImagePressed, this, pressed);
    connect(arrow, &Image::sigImageClicked, this, clicked);
    connect(arrow, &Image::sigImageRelease, this, released);
    connect(arrow, QOverload<int>::of(&Image::sigImagePressAndHold), this, hold);
    arrow->installEventFilter(this);
}

QString SpinButton::getText() const
{
    return valueLabel->getText();
}

void SpinButton::applyUseType()
{
    const int t = spinUseType;
    // 2 stands for AM and 3 for PM, 5 for months; a type outside these groups is shown as a padded
    // number.
    numericMode = t == 0 || t == 1 || t == 2 || t == 3;
    monthMode = t == 5;
    isAm = t == 2;
    if (t == 0 || t == 1) {
        amPmMode = false;
        return;
    }
    // Tests the flag as it was before this call, as it is set anew only below. A switch between 2
    // and 3 therefore rewrites the text, while coming from 0 or 1 leaves the label as it is.
    if (amPmMode)
        valueLabel->changeText(isAm ? QStringLiteral("AM") : QStringLiteral("PM"));
    amPmMode = t == 2 || t == 3;
}

void SpinButton::showValue()
{
    QString text;
    // In AM/PM mode the text comes from isAm alone and value plays no part.
    if (numericMode)
        text = amPmMode ? (isAm ? QStringLiteral("AM") : QStringLiteral("PM")) : Padded(value);
    else
        text = monthMode ? getMonthText(quint8(value & 0xff)) : Padded(value);
    valueLabel->changeText(text);
    emit sigValueChanged();
}

void SpinButton::ChangeValue(int newValue)
{
    if (newValue == value)
        return;
    value = newValue;
    showValue();
}

void SpinButton::changeMinValue(int minimum)
{
    minValue = minimum;
    // A new minimum also becomes the value, with text and signal if it differs from the old one.
    ChangeValue(minimum);
}

void SpinButton::changeMaxValue(int maximum)
{
    // Leaves the value alone, even one that is now above the maximum; stepUp then holds it and
    // stepDown brings it back one by one.
    maxValue = maximum;
}

void SpinButton::changeSpinUseType(int useType)
{
    spinUseType = useType;
    applyUseType();
}

void SpinButton::ChangeHasFocus(bool focus)
{
    // This is the widget's own flag for showing the arrows; Qt's keyboard focus is not touched.
    hasFocus = focus;
    upImage->setVisible(focus);
    downImage->setVisible(focus);
}

void SpinButton::stepUp()
{
    if (value < maxValue)
        ++value;
    else if (value == maxValue)
        value = minValue;
    showValue();
}

void SpinButton::stepDown()
{
    if (minValue < value)
        --value;
    else if (value == minValue)
        value = maxValue;
    // Runs on every step, so sigValueChanged is sent even when the value could not move.
    showValue();
}

void SpinButton::toggleAmPm()
{
    if (amPmMode)
        changeSpinUseType(spinUseType == 3 ? 2 : 3);
    // Sent in every mode and after the switch, so a receiver finds the new type in place.
    emit sigSpinClicked();
}

void SpinButton::slotPressAndHoldTimerTrigger()
{
    if (repeatUp)
        stepUp();
    else
        stepDown();
}

void SpinButton::slotNumTextRectClick()
{
    toggleAmPm();
}

void SpinButton::slotNumTextRectPressAndHold()
{
    toggleAmPm();
}

void SpinButton::slotIncImgPressed()
{
    upImage->updateImageSource(imagePathPrefix + upPress, false);
}

void SpinButton::slotIncImgClicked()
{
    stepUp();
}

void SpinButton::slotIncImgReleased()
{
    upImage->updateImageSource(imagePathPrefix + upNormal, false);
    repeatTimer.stop();
}

void SpinButton::slotIncPressAndHold()
{
    // Both arrows share one timer, so the direction is set before it starts.
    repeatUp = true;
    repeatTimer.start(100);
}

void SpinButton::slotDecImgPressed()
{
    downImage->updateImageSource(imagePathPrefix + downPress, false);
}

void SpinButton::slotDecImgClicked()
{
    stepDown();
}

void SpinButton::slotDecImgReleased()
{
    downImage->updateImageSource(imagePathPrefix + downNormal, false);
    repeatTimer.stop();
}

void SpinButton::slotDecPressAndHold()
{
    repeatUp = false;
    repeatTimer.start(100);
}

bool SpinButton::eventFilter(QObject *watched, QEvent *event)
{
    // An arrow hidden in mid-hold, for example by ChangeHasFocus(false), may get no release, and
    // without this stop the value would run on.
    if (event->type() == QEvent::Hide && (watched == upImage || watched == downImage))
        repeatTimer.stop();
    return QWidget::eventFilter(watched, event);
}
