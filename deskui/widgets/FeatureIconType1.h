// Wide flat button for one feature (120 x 44): the feature's shortcut
// picture and its name on a filled box that changes colour while pressed
// and while the feature's request is processed.
#pragma once

#include "Rectangle.h"

class Image;
class TextLabel;

class FeatureIconType1 : public Rectangle {
    Q_OBJECT
public:
    FeatureIconType1(QWidget *parent, int featureId, bool enabled, bool processing);
    ~FeatureIconType1() override;

    int getFeatureId() const { return featureId; }
    Image *featurePicture() const { return featureImage; }
    TextLabel *captionLabel() const { return caption; }

signals:
    void sigIconClicked();
    void sigIconPressed();
    void sigIconReleased();

public slots:
    void processingChanged(bool processing);
    void slotPressed();
    void slotReleased();
    void slotClicked();
    void languageChanged();

private:
    void showColours(const QString &fill, const QString &text);

    int featureId;
    QString imagePath;
    bool enable;
    bool isProcessing;
    Image *featureImage = nullptr;
    TextLabel *caption = nullptr;
};
