/*
 * Shows a level as bar, thumb and number for a limited time. The owner writes currentValue and
 * calls makeVisible, which checks the value, redraws through showLevel and restarts the one-shot
 * timer whose timeout hides the widget. The bar's place and length are fixed at construction from
 * the icon's width then, so a later icon does not move them.
 */
#include "SliderNotification.h"

#include "Image.h"
#include "Rectangle.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "WidgetParts.h"

#include <QDebug>

namespace {

const int kShowMs = 2000;

Image *Part(QWidget *parent, int x, int y, const QString &path, int index)
{
    Image *image = NewPicturePath(parent, x, y, path, IMAGE_LEFT_CENTER, index);
    image->setEnabled(false);
    return image;
}

}  // namespace

SliderNotification::SliderNotification(QWidget *parent, int minValue, int maxValue, int value, QString iconPath,
                                       int width, int height, bool isRingerMode)
    : QWidget(parent),
      minValue(minValue),
      maxValue(maxValue),
      currentValue(value),
      lastValidValue(value),
      isRingerMode(isRingerMode)
{
    timer.setObjectName(QStringLiteral("visibleTimer"));
    resize(width, height);
    if (maxValue <= minValue) {
        // The fill then counts one step per level.
        qWarning() << "SliderNotification: maximum" << maxValue << "not above minimum" << minValue;
    }
    timer.setSingleShot(true);
    setEnabled(false);

    const int midY = height / 2;
    background = new Rectangle(0, 0, width, height, 3, QStringLiteral("#6A7986"), QStringLiteral("#1D2E3D"), this, 1,
                               1.0f);
    background->setEnabled(false);
    iconImage = Part(this, 14, midY, iconPath, 0);
    const int iconWidth = iconImage->width();
    empty = Part(this, iconWidth + 28, midY, imagePathPrefix + QStringLiteral("Slider_Empty.png"), 1);
    // Leaves 23 pixels free on the right: in a pop-up 400 wide with the bar at x 60, the bar is
    // 317 long.
    empty->scale(width - empty->x() - 23, empty->height());
    fill = Part(this, iconWidth + 29, midY, imagePathPrefix + QStringLiteral("Slider_Fill.png"), 2);
    // The fill is the left part of a bar as long as the empty one.
    fill->scale(empty->width(), fill->height());
    const int w = fillWidth();
    fill->resize(w, fill->height());
    thumbImage = Part(this, fill->x() + w - 14, midY, imagePathPrefix + QStringLiteral("Slider_thumb.png"), 3);
    level = new TextLabel(thumbImage->width() / 2, thumbImage->height() / 2, 14, QString::number(currentValue),
                          thumbImage, QStringLiteral("white"), uiFontFamily, TEXT_CENTER, 0, false, 0, 0, true, 1,
                          false, Qt::ElideRight, Qt::AlignJustify);
    level->setEnabled(false);
    level->SetBold(true);
    inputShield = new QWidget(this);
    inputShield->setGeometry(0, 0, width, height);
    inputShield->setEnabled(false);

    connect(&timer, &QTimer::timeout, this, &SliderNotification::slotVisibleTimerTimeOut, Qt::UniqueConnection);
    // Shown without starting the timer; the time to hiding counts from the first makeVisible.
    show();
}

// The child widgets are freed by Qt. The timer is a member and leaves the child list when it is
// destroyed, before Qt deletes the children.
SliderNotification::~SliderNotification() = default;

int SliderNotification::fillWidth() const
{
    const int barWidth = empty->width();
    const int span = qMax(1, maxValue - minValue);
    // The division comes first, so each level adds the same whole number of pixels: a 317 pixel
    // bar over 0 to 10 gives 31 per level, 124 at level 4 and 310 at level 10.
    const int w = (barWidth / span) * (currentValue - minValue);
    // Needed because the constructor draws its value without a range check.
    return qBound(0, w, barWidth);
}

void SliderNotification::showLevel()
{
    level->changeText(QString::number(currentValue));
    const int w = fillWidth();
    fill->resize(w, fill->height());
    thumbImage->move(fill->x() + w - 14, thumbImage->y());
}

void SliderNotification::makeVisible()
{
    if (currentValue > maxValue || currentValue < minValue)
        currentValue = lastValidValue;
    else
        lastValidValue = currentValue;
    showLevel();
    show();
    timer.start(kShowMs);
}

void SliderNotification::slotVisibleTimerTimeOut()
{
    hide();
}
