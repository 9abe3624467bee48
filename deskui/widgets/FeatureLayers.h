// What the two feature icons (home-screen tile and menu-bar button) share:
// the feature picture, badge, set indicator and the tap, hover and
// processing overlays, with the feature, badge and state values.
#pragma once

#include "WidgetParts.h"

#include <QPoint>
#include <QSize>
#include <QTimer>

class FeatureLayers {
public:
    int getFeatureId() const { return featureId; }
    int getBagdeText() const { return bagdeText; }
    bool getBagdeSetFlag() const { return bagdeSetFlag; }
    bool getEnable() const { return enable; }
    int getSeqNum() const { return seqNum; }
    bool getIsProcessing() const { return isProcessing; }

    Image *featurePicture() const { return featureImage; }
    Image *badgePicture() const { return badgeCountImage; }
    Image *setIndicatorPicture() const { return setIndicator; }
    Image *tapPicture() const { return tapImage; }
    Image *hoverPicture() const { return hoverImage; }
    Image *processingPicture() const { return processingImage; }
    TextLabel *badgeLabel() const { return badgeCountLabel; }

protected:
    FeatureLayers(int featureId, int seqNum, bool enabled, bool pressed);
    ~FeatureLayers();

    // The feature picture anchored at featureAt, the badge picture (its
    // number inside) and the set indicator by their top-right corners.
    void buildContent(QWidget *self, QPoint featureAt, pointParaType_e featureAnchor, QPoint badgeAt,
                      QPoint setAt);
    // The overlays above everything built so far, hidden.
    void buildOverlays(QWidget *self, QSize size, const QString &processingPicture);
    // The values of updateParameters, the badge without a cap.
    void storeParameters(int id, bool setFlag, int badge, bool enabled);
    // Picture of the feature id, badge and set indicator from the values.
    void refreshContent();
    void dimContent(float opacity);
    void showHover(bool hover);
    void showTap(bool shown);
    // Takes the processing state for the processing feature id: false when
    // nothing changes (feature 200, or the state is already so).
    bool takeProcessing(int processingId);
    // Deletes the layers and the saved touch, overlays first, the badge
    // number before its picture.
    void deleteLayers();

    Image *tapImage = nullptr;
    Image *processingImage = nullptr;
    Image *hoverImage = nullptr;
    Image *featureImage = nullptr;
    Image *badgeCountImage = nullptr;
    Image *setIndicator = nullptr;
    TextLabel *badgeCountLabel = nullptr;
    SavedTouch savedMouseEvent;
    int featureId;
    int seqNum;
    QString imagePath;
    int bagdeText = 0;
    bool bagdeSetFlag = false;
    bool enable;
    bool isPressed;
    bool isProcessing = false;
    bool isHover = false;
};
