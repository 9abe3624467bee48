/*
 * Holds the pictures and state values of a feature icon for the widget that inherits them. That
 * widget has to call buildContent and buildOverlays before the methods that touch pictures, since
 * the pointers are null until then. storeParameters changes values only; refreshContent brings
 * them to the screen. deleteLayers leaves the pointers set, so nothing may use them after it.
 */
#include "FeatureLayers.h"

FeatureLayers::FeatureLayers(int featureId, int seqNum, bool enabled, bool pressed)
    : featureId(featureId), seqNum(seqNum), imagePath(FeaturePicturePath(featureId)), enable(enabled),
      isPressed(pressed)
{
}

// Frees no pictures: they are plain pointers, which deleteLayers has to delete.
FeatureLayers::~FeatureLayers() = default;

void FeatureLayers::buildContent(QWidget *self, QPoint featureAt, pointParaType_e featureAnchor, QPoint badgeAt,
                                 QPoint setAt)
{
    featureImage = NewPicturePath(self, featureAt.x(), featureAt.y(), imagePath, featureAnchor);
    badgeCountImage = NewPicture(self, badgeAt.x(), badgeAt.y(), QStringLiteral("Badge_Count.png"), IMAGE_TOP_RIGHT);
    badgeCountImage->setVisible(bagdeText != 0);
    // A child of the badge picture, centred in it, so it appears and disappears with that picture.
    badgeCountLabel = NewLabel(badgeCountImage, badgeCountImage->width() / 2, badgeCountImage->height() / 2, 9,
                               QString::number(bagdeText), QStringLiteral("white"), TEXT_CENTER);
    setIndicator = NewPicture(self, setAt.x(), setAt.y(), QStringLiteral("Set_Indication_Tab.png"), IMAGE_TOP_RIGHT);
    setIndicator->setVisible(bagdeSetFlag);
}

void FeatureLayers::buildOverlays(QWidget *self, QSize size, const QString &processingPicture)
{
    tapImage = NewPicture(self, 0, 0, QStringLiteral("MenuFeatureIcon_Tap.png"), IMAGE_TOP_LEFT);
    tapImage->scale(size.width(), size.height());
    tapImage->hide();
    hoverImage = NewPicture(self, 0, 0, QStringLiteral("MenuFeatureIcon_Hover.png"), IMAGE_TOP_LEFT);
    hoverImage->scale(size.width(), size.height());
    hoverImage->hide();
    // Unlike the tap and hover pictures, this one is not scaled to the given size.
    processingImage = NewPicture(self, 0, 0, processingPicture, IMAGE_TOP_LEFT);
    processingImage->hide();
}

void FeatureLayers::storeParameters(int id, bool setFlag, int badge, bool enabled)
{
    featureId = id;
    bagdeSetFlag = setFlag;
    bagdeText = badge;
    enable = enabled;
}

void FeatureLayers::refreshContent()
{
    imagePath = FeaturePicturePath(featureId);
    featureImage->updateImageSource(imagePath, false);
    badgeCountImage->setVisible(bagdeText != 0);
    badgeCountLabel->changeText(QString::number(bagdeText));
    setIndicator->setVisible(bagdeSetFlag);
}

void FeatureLayers::dimContent(float opacity)
{
    // The tap, hover and processing pictures are not in the list, so they keep their opacity over
    // a dimmed icon.
    DimPictures(opacity, {featureImage, setIndicator, badgeCountImage});
}

void FeatureLayers::showHover(bool hover)
{
    isHover = hover;
    hoverImage->setVisible(isHover);
}

void FeatureLayers::showTap(bool shown)
{
    tapImage->setVisible(shown);
}

bool FeatureLayers::takeProcessing(int processingId)
{
    if (featureId == 200)
        return false;
    // With feature 12, id 12 switches processing on and returns true, a second 12 returns false,
    // and a following 7 switches it off and returns true.
    const bool p = processingId == featureId;
    if (p == isProcessing)
        return false;
    isProcessing = p;
    processingImage->setVisible(p);
    return true;
}

void FeatureLayers::deleteLayers()
{
    delete tapImage;
    delete processingImage;
    delete hoverImage;
    savedMouseEvent.reset();
    delete featureImage;
    delete setIndicator;
    // The number is a child of the badge picture: deleting the picture first would delete it too,
    // and this line would then free it twice.
    delete badgeCountLabel;
    delete badgeCountImage;
}
