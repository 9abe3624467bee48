// Gallery page "icons": rows of feature icons in their states, the menu
// bar on the bottom bar, and box icons.
#include "GalleryPages.h"

#include "FeatureIcon.h"
#include "FeatureIconType1.h"
#include "Image.h"
#include "MenuBarIcon.h"
#include "MultiTap.h"
#include "UiConstants.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

void BuildIconsPage(QWidget *page)
{
    GalleryGround(page);

    FeatureIcon *icons[10] = {};
    createIconRow<FeatureIcon>(page, icons, 0, 5, 6, 2, 200, 92, 2);
    createIconRow<FeatureIcon>(page, icons, 5, 5, 6, 86, 200, 92, 2);
    const int features[10] = {6, 7, 21, 17, 47, 192, 12, 9, 200, 45};
    for (int i = 0; i < 10; ++i)
        icons[i]->setFeatureId(features[i]);
    icons[0]->setBagdeText(3);                          // badge
    icons[1]->setBagdeTextFlag(true);                   // set mark
    icons[2]->pressedChanged(true);                     // pressed
    icons[3]->isHoverChanged(true);                     // hover
    icons[4]->processingChanged(47);                    // processing
    icons[5]->changeEnable(false);                      // disabled
    icons[6]->setBagdeText(250);                        // badge capped at 99
    icons[7]->updateParameters(9, true, 150, true, true);  // set mark, badge 150
    // icons[8]: feature 200, an empty slot
    icons[9]->setBagdeText(12);
    icons[9]->changeEnable(false);

    // Menu bar: normal, badge, set mark, pressed, processing.
    new Image(0, 221, imagePathPrefix + "Bottom_Bar.png", page, IMAGE_BOTTOM_LEFT);
    const int bar[5] = {6, 7, 12, 9, 254};
    for (int i = 0; i < 5; ++i) {
        MenuBarIcon *m = new MenuBarIcon(page, bar[i], i, false, true);
        m->move(96 * i, 170);
        m->show();
        if (i == 1)
            m->setBagdeText(4);
        if (i == 2)
            m->setBagdeSetFlag(true);
        if (i == 3)
            m->pressedChanged(true);
        if (i == 4)
            m->processingChanged(254);
    }

    // Box icons: normal, pressed, processing, disabled.
    const int boxes[4] = {21, 17, 12, 47};
    for (int i = 0; i < 4; ++i) {
        FeatureIconType1 *b = new FeatureIconType1(page, boxes[i], i != 3, false);
        b->move(120 * i, 226);
        if (i == 1) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 22), b->mapToGlobal(QPointF(60, 22)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(b, &press);
        }
        if (i == 2)
            b->processingChanged(true);
    }
}

const bool registered = RegisterGalleryPage(QStringLiteral("icons"), QSize(480, 272), BuildIconsPage);

}  // namespace
