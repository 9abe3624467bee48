// Settings row (480 x 50): caption on the left, a bar with a draggable
// thumb on the right that picks an integer position between a minimum and
// a maximum; the position is written in the thumb.
#pragma once

#include <QWidget>

class Image;
class Rectangle;
class Separator;
class TextLabel;

class Slider : public QWidget {
    Q_OBJECT
public:
    Slider(QWidget *parent, QString caption, int minimum, int maximum, int position);
    ~Slider() override;

    void setSliderPosition(int position);

    int getPosition() const { return mPosition; }
    int getShownPosition() const { return mShownPosition; }
    int getStepWidth() const { return mStepWidth; }
    int getMinValue() const { return mMinValue; }
    int getMaxValue() const { return mMaxValue; }
    bool isDragging() const { return mDragging; }
    // Position for a thumb x in track coordinates.
    int positionForX(int x) const;
    // Parts, for owners and tests.
    Image *thumb() const { return mThumbImage; }
    Image *fill() const { return mFillImage; }
    Image *empty() const { return mEmptyImage; }
    Rectangle *track() const { return mTrack; }
    TextLabel *valueLabel() const { return mValueLabel; }
    TextLabel *titleLabel() const { return mTitleLabel; }

signals:
    void sigSliderPositionChanged();
    void sigSliderPosChanged();
    void sigXchanged();

public slots:
    void slotOnSliderPositionChanged();
    void slotOnXChanged();
    void slotPressed();
    void slotRelesed();
    void slotMousePositionChanged();
    void slotOnVisibleChanged();

private:
    int thumbXForPosition() const;
    void layThumb(int x);
    void placeThumb();
    void moveThumb(int x);
    int clamped(int position) const;

    TextLabel *mTitleLabel = nullptr;
    TextLabel *mValueLabel = nullptr;
    Image *mFillImage = nullptr;
    Image *mEmptyImage = nullptr;
    Image *mThumbImage = nullptr;
    Separator *mSeparator = nullptr;
    Rectangle *mTrack = nullptr;
    QWidget *mBarWidget = nullptr;
    int mStepWidth = 1;
    int mMinValue;
    int mMaxValue;
    int mPosition;
    int mShownPosition;
    bool mDragging = false;
};
