// Gallery page "keys": the title bar, soft DSS keys in every look, and
// sliders.
#include "GalleryPages.h"

#include "Slider.h"
#include "SoftDsskeyButton.h"
#include "TitleBar.h"

#include <QWidget>

namespace {

// The title bar takes the top 46 px, the key grid starts at 50, and the two sliders follow at 222
// and 272, 50 px apart, down to the page's end at 322.
void BuildKeysPage(QWidget *page)
{
    GalleryGround(page);
    new TitleBar(page, QStringLiteral("Menu"), 0, 0, 480, 46, 250);

    SoftDsskeyButton *keys[9];
    // Fills three columns (x 4, 162, 320) and three rows (y 50, 106, 162). Key 5, for example, has
    // column 2 and row 1 and lands at 320, 106.
    for (int i = 0; i < 9; ++i)
        keys[i] = new SoftDsskeyButton(4 + 158 * (i % 3), 50 + 56 * (i / 3), page, i);
    // keys[0]: not programmed, the plus picture.
    keys[1]->setName(QStringLiteral("Reception"));
    keys[1]->setMessage(QString());
    // On each programmed key the type is set after the name, the status and the message; pressed,
    // disabled and delete looks come after it. Keep this order when adding a key.
    keys[1]->changeBlfType(0);
    keys[2]->setName(QStringLiteral("Anna Berg"));
    keys[2]->changeStatusBlfPresence(1);
    keys[2]->setMessage(QStringLiteral("Available"));
    keys[2]->changeBlfType(1);
    keys[3]->setName(QStringLiteral("Head office"));
    keys[3]->setMessage(QStringLiteral("Corporate"));
    keys[3]->changeBlfType(3);
    keys[4]->setName(QStringLiteral("Taxi"));
    keys[4]->setMessage(QStringLiteral("External"));
    keys[4]->changeBlfType(4);
    keys[5]->setName(QStringLiteral("Support desk"));
    keys[5]->changeStatusBlfPresence(4);
    keys[5]->setMessage(QStringLiteral("On the phone"));
    keys[5]->changeBlfType(0);
    // Applied on top of a finished key, so the pressed look is seen together with a name, a status
    // and a message.
    keys[5]->changePressed(true);
    keys[6]->setName(QStringLiteral("Warehouse"));
    keys[6]->setMessage(QString());
    keys[6]->changeBlfType(2);
    keys[6]->changeEnable(false);
    keys[7]->setName(QStringLiteral("Conference room"));
    keys[7]->setMessage(QString());
    keys[7]->changeBlfType(0);
    keys[7]->changeIsDeleteImage(true);
    // Name and message are long on purpose, to show what the key does with text that has little
    // room.
    keys[8]->setName(QStringLiteral("Maximilian Oberhofer-Lindqvist"));
    keys[8]->changeStatusBlfPresence(6);
    keys[8]->setMessage(QStringLiteral("Travelling until the end of the month"));
    keys[8]->changeBlfType(0);

    Slider *ringer = new Slider(page, QStringLiteral("Ringer volume"), 1, 8, 0);
    ringer->move(0, 222);
    // Position 5 lies inside the range of 1 to 8 given above, while the second slider is set to 4,
    // the upper end of its range.
    ringer->setSliderPosition(5);
    Slider *light = new Slider(page, QStringLiteral("Back light"), 1, 4, 1);
    light->move(0, 272);
    light->setSliderPosition(4);
}

const bool registered = RegisterGalleryPage(QStringLiteral("keys"), QSize(480, 322), BuildKeysPage);

}  // namespace
