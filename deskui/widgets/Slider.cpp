/*
 * Turns a drag on the track into an integer position and keeps thumb, empty bar and number in step
 * with it. A drag runs from slotPressed through moveThumb and sigXchanged to setSliderPosition,
 * and a changed position then reaches the owner as sigSliderPositionChanged. A position set by
 * code takes the same signals the other way and moves the thumb without that report. mDragging
 * selects between the two directions.
 */
#include "Slider.h"

#include "Rectangle.h"
#include "Separator.h"
#include "WidgetParts.h"

#include <QDebug>

namespace {

// Pixels the bar offers the positions.
const int barWidth = 210;

}  // namespace

Slider::Slider(QWidget *parent, QString caption, int minimum, int maximum, int position)
    : QWidget(parent), mMinValue(minimum), mMaxValue(maximum)
{
    if (mMaxValue <= mMinValue || mMaxValue - mMinValue > barWidth) {
        qWarning() << "Slider" << caption << "range refused:" << minimum << maximum;
        // Keeps the range between 1 and barWidth, so the step division never meets 0 and a
        // position has at least one pixel: 0 to 500 becomes 0 to 210.
        mMaxValue = mMaxValue <= mMinValue ? mMinValue + 1 : mMinValue + barWidth;
    }
    mPosition = clamped(position);
    mShownPosition = mPosition;
    resize(480, 50);

    mTitleLabel = NewLabel(this, 15, 25, 16, caption, QStringLiteral("#FFFFFF"), TEXT_LEFT_CENTER, 240);
    mTrack = new Rectangle(245, 0, 230, 50, QStringLiteral("#304354"), this, 0, 0, QStringLiteral("#304354"), 0.0f);
    mTrack->setMouseTracking(false);
    const int c = mTrack->height() / 2;
    mFillImage = NewPicture(mTrack, 3, c, QStringLiteral("Slider_Fill.png"), IMAGE_LEFT_CENTER);
    mFillImage->scale(barWidth, mFillImage->height());
    mFillImage->setEnabled(false);
    mStepWidth = qMax(1, mFillImage->width() / (mMaxValue - mMinValue));
    mEmptyImage = NewPicture(mTrack, 24, c, QStringLiteral("Slider_Empty.png"), IMAGE_LEFT_CENTER);
    mEmptyImage->scale(188, mEmptyImage->height());
    mEmptyImage->setEnabled(false);
    mThumbImage = NewPicture(mTrack, 0, c, QStringLiteral("Slider_thumb.png"), IMAGE_LEFT_CENTER);
    mThumbImage->setEnabled(false);
    mValueLabel = NewLabel(mThumbImage, mThumbImage->width() / 2, mThumbImage->height() / 2, 12,
                           QString::number(mPosition), QStringLiteral("#000000"), TEXT_CENTER);
    mValueLabel->SetBold(true);
    // The thumb starts at the position it shows.
    layThumb(thumbXForPosition());
    mBarWidget = new QWidget(mTrack);
    mBarWidget->setGeometry(QRect(QPoint(3, c - 5), QPoint(212, c + 4)));
    mSeparator = new Separator(0, 49, 480, 1, this, Qt::Horizontal);

    connect(mTrack, &Rectangle::sigPressed, this, &Slider::slotPressed, Qt::UniqueConnection);
    connect(mTrack, &Rectangle::sigRelease, this, &Slider::slotRelesed, Qt::UniqueConnection);
    connect(mTrack, &Rectangle::sigMouseMove, this, &Slider::slotMousePositionChanged, Qt::UniqueConnection);
    connect(this, &Slider::sigSliderPosChanged, this, &Slider::slotOnSliderPositionChanged, Qt::UniqueConnection);
    connect(this, &Slider::sigXchanged, this, &Slider::slotOnXChanged, Qt::UniqueConnection);
    show();
}

Slider::~Slider()
{
    // The parts go children first: the number before the thumb that holds it, and the track after
    // everything laid on it.
    disconnect(mTrack, nullptr, this, nullptr);
    disconnect(this, &Slider::sigSliderPosChanged, this, &Slider::slotOnSliderPositionChanged);
    disconnect(this, &Slider::sigXchanged, this, &Slider::slotOnXChanged);
    delete mTitleLabel;
    delete mValueLabel;
    delete mFillImage;
    delete mEmptyImage;
    delete mThumbImage;
    delete mBarWidget;
    delete mSeparator;
    delete mTrack;
}

int Slider::clamped(int position) const
{
    return qBound(mMinValue, position, mMaxValue);
}

int Slider::positionForX(int x) const
{
    // A remainder above 12 pixels rounds up. With minimum 0 and step 30, x 70 leaves 10 and gives
    // 2, while x 75 leaves 15 and gives 3. The result is not clamped here.
    return mMinValue + x / mStepWidth + (x % mStepWidth > 12 ? 1 : 0);
}

void Slider::setSliderPosition(int position)
{
    mPosition = clamped(position);
    // This test ends the signal loop: placing the thumb reports an x, which comes back here with a
    // position already shown.
    if (mPosition == mShownPosition)
        return;
    mShownPosition = mPosition;
    mValueLabel->changeText(QString::number(mShownPosition));
    emit sigSliderPosChanged();
}

int Slider::thumbXForPosition() const
{
    // The maximum has its own fixed x, because the whole-pixel step times the range varies: 210
    // for a range of 7, but 200 for 100.
    return mPosition < mMaxValue ? mStepWidth * (mPosition - mMinValue) : 199;
}

void Slider::layThumb(int x)
{
    mThumbImage->move(x, mThumbImage->y());
    const QRect empty = mEmptyImage->geometry();
    // Both corners belong to the rectangle: at x 0 with a fill 210 wide it runs from 24 to 211,
    // 188 pixels.
    mEmptyImage->setGeometry(QRect(QPoint(x + 24, empty.y()), QPoint(mFillImage->width() + 1, empty.bottom())));
}

void Slider::moveThumb(int x)
{
    layThumb(x);
    emit sigXchanged();
}

void Slider::placeThumb()
{
    moveThumb(thumbXForPosition());
}

void Slider::slotPressed()
{
    const int px = mTrack->getPressPos().x();
    const int tx = mThumbImage->x();
    // The grab area reaches past the thumb on both sides; a press elsewhere starts no drag.
    if (tx - 11 <= px && px <= tx + (mThumbImage->width() - 1) + 12)
        mDragging = true;
}

void Slider::slotMousePositionChanged()
{
    if (mDragging == false)
        return;
    const int m = mTrack->getMovePos().x();
    // Outside these limits the thumb stays where it last was. Pointer 87 puts the thumb at 75.
    if (m >= 15 && m <= 212)
        moveThumb(m - 12);
}

void Slider::slotOnXChanged()
{
    setSliderPosition(positionForX(mThumbImage->x()));
}

void Slider::slotOnSliderPositionChanged()
{
    if (mDragging) {
        emit sigSliderPositionChanged();
        return;
    }
    placeThumb();
}

void Slider::slotRelesed()
{
    // Snaps while mDragging is still set, so a position change caused by the snap is reported to
    // the owner instead of placing the thumb again.
    placeThumb();
    mDragging = false;
}

void Slider::slotOnVisibleChanged()
{
    if (isVisible() && mPosition >= mMaxValue)
        placeThumb();
}
