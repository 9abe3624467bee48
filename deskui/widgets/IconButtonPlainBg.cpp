/*
 * Keeps a tab's lasting selection apart from its momentary pressed look. tabSelected decides which
 * picture and fill belong to the tab, and the setters apply it. The base class's press and release
 * signals drive showLook, which changes only what is displayed, so a press previews the selected
 * look and a release takes it back unless the tab has been selected by then.
 */
#include "IconButtonPlainBg.h"

#include "WidgetParts.h"

namespace {

const QString selectedFill = QStringLiteral("#4d5c69");

}  // namespace

IconButtonPlainBg::IconButtonPlainBg(QWidget *parent, QString picture, QString selectedPicture, bool isSet,
                                     bool selected, int x, int y, int width, int height, QString backgroundColour)
    : Rectangle(x, y, width, height, backgroundColour, parent, 0, 0, QStringLiteral("#FFFFFF"), 1.0f),
      sourceImage(picture),
      selectedSourceImage(selectedPicture),
      bgColor(backgroundColour),
      isSet(isSet),
      tabSelected(selected)
{
    resize(width, height);
    // Replaces the fill handed to the base class when the tab starts out selected.
    setColor(tabSelected ? selectedFill : bgColor);
    icon = NewPicturePath(this, width / 2, height / 2, tabSelected ? selectedSourceImage : sourceImage,
                          IMAGE_CENTER);
    setIndicator = NewPicture(this, icon->width(), 0, QStringLiteral("Set_Indication_Tab.png"), IMAGE_TOP_RIGHT, 1);
    setIndicator->setVisible(isSet);
    connect(this, &Rectangle::sigPressAndHold, this, &IconButtonPlainBg::slotPressAndHold, Qt::UniqueConnection);
    connect(this, &Rectangle::sigPressed, this, &IconButtonPlainBg::slotSigPressed, Qt::UniqueConnection);
    connect(this, &Rectangle::sigRelease, this, &IconButtonPlainBg::slotSigReleased, Qt::UniqueConnection);
    show();
}

IconButtonPlainBg::~IconButtonPlainBg() = default;

void IconButtonPlainBg::setTabSelected(bool selected)
{
    tabSelected = selected;
    setColor(tabSelected ? selectedFill : bgColor);
    icon->updateImageSource(tabSelected ? selectedSourceImage : sourceImage, false);
}

void IconButtonPlainBg::setIsSetFlag(bool set)
{
    isSet = set;
    setIndicator->setVisible(isSet);
}

void IconButtonPlainBg::resizeGeometry(int x, int y, int width, int height)
{
    // The children do not follow the box by themselves: the picture is centred again and the
    // indicator anchored to the new right edge.
    resetGeometry(unsigned(x), unsigned(y), unsigned(width), unsigned(height));
    icon->resetGeometry(width / 2, height / 2);
    setIndicator->resetGeometry(width, 0);
}

void IconButtonPlainBg::changeSourceImage(QString picture)
{
    sourceImage = picture;
    // On a selected tab the new normal picture is only stored and appears once the selection is
    // removed.
    icon->updateImageSource(tabSelected ? selectedSourceImage : sourceImage, false);
}

void IconButtonPlainBg::changeSourceImages(QString picture, QString selectedPicture)
{
    sourceImage = picture;
    selectedSourceImage = selectedPicture;
    icon->updateImageSource(sourceImage, false);
}

void IconButtonPlainBg::showLook(bool selectedLook)
{
    icon->updateImageSource(selectedLook ? selectedSourceImage : sourceImage, false);
    changeColor(selectedLook ? selectedFill : bgColor);
}

// Holding the tab counts as a click.
void IconButtonPlainBg::slotPressAndHold()
{
    emit sigRectClicked();
}

void IconButtonPlainBg::slotSigPressed()
{
    showLook(true);
}

void IconButtonPlainBg::slotSigReleased()
{
    // If a handler selected the tab during the press, the selected look has to stay.
    if (tabSelected == false)
        showLook(false);
}
