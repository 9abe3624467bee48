/*
 * Shows a feature as a wide button and passes the presses, releases and clicks of its Rectangle
 * base on as its own icon signals. The slots recolour the button on the way, except while it is
 * processing, when they leave the colours alone. A disabled button still reports presses and
 * releases, but no clicks.
 */
#include "FeatureIconType1.h"

#include "TextLookup.h"
#include "UiConstants.h"
#include "WidgetParts.h"

namespace {

const QString normalFill = QStringLiteral("#333333");
const QString pressedFill = QStringLiteral("#678099");
const QString processingFill = QStringLiteral("#793300");
const QString normalText = QStringLiteral("#FFFFFF");

}  // namespace

FeatureIconType1::FeatureIconType1(QWidget *parent, int featureId, bool enabled, bool processing)
    : Rectangle(0, 0, 120, 44, normalFill, parent, 0, 0, QStringLiteral("#FFFFFF"), 1.0f),
      featureId(featureId),
      enable(enabled),
      isProcessing(processing)
{
    imagePath = imagePathPrefix;
    // Feature 12 adds Feature_Shortcut_Id_12.png to the prefix; the empty slot 200 adds no file
    // name.
    if (featureId != 200)
        imagePath += QStringLiteral("Feature_Shortcut_Id_%1.png").arg(featureId);
    setOpacity(enable ? 1.0f : 0.3f);
    featureImage = NewPicturePath(this, 4, height() / 2, imagePath, IMAGE_LEFT_CENTER);
    // Begins 8 px to the right of the picture, which itself starts at x 4: beside a 36 px picture
    // the text is at x 48. The picture has to be made first, as its width is needed here.
    caption = NewLabel(this, featureImage->width() + 12, height() / 2, 13,
                       getMenuFeatureText(quint8(featureId & 0xff)), normalText, TEXT_LEFT_CENTER);
    connect(this, &Rectangle::sigRectClicked, this, &FeatureIconType1::slotClicked, Qt::UniqueConnection);
    connect(this, &Rectangle::sigPressed, this, &FeatureIconType1::slotPressed, Qt::UniqueConnection);
    connect(this, &Rectangle::sigRelease, this, &FeatureIconType1::slotReleased, Qt::UniqueConnection);
    setVisible(true);
}

FeatureIconType1::~FeatureIconType1()
{
    delete featureImage;
    delete caption;
}

void FeatureIconType1::showColours(const QString &fill, const QString &text)
{
    changeColor(fill);
    caption->changeColor(text, 0);
}

void FeatureIconType1::processingChanged(bool processing)
{
    isProcessing = processing;
    // Only the fill changes here; the caption keeps the colour it had.
    changeColor(isProcessing ? processingFill : normalFill);
}

void FeatureIconType1::slotPressed()
{
    if (isProcessing == false) {
        // A disabled button gets its present text colour passed back in, so only the fill shows
        // the press.
        if (getIsPressed())
            showColours(pressedFill, enable ? QStringLiteral("black") : caption->getTextColor());
        else
            showColours(normalFill, normalText);
    }
    emit sigIconPressed();
}

void FeatureIconType1::slotReleased()
{
    if (isProcessing == false)
        showColours(normalFill, normalText);
    emit sigIconReleased();
}

void FeatureIconType1::slotClicked()
{
    if (enable)
        emit sigIconClicked();
}

void FeatureIconType1::languageChanged()
{
    caption->changeText(getMenuFeatureText(quint8(featureId & 0xff)));
}
