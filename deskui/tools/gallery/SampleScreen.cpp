/*
 * Builds a still settings screen that gives the gallery's lists and pop-ups something realistic to
 * cover. The widgets become children of the given page, so callers create their own on top
 * afterwards.
 */
#include "SampleScreen.h"

#include "GalleryPages.h"
#include "Image.h"
#include "Separator.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "WidgetParts.h"

#include <QWidget>

void BuildSampleScreen(QWidget *page)
{
    NewPicture(page, 0, 0, QStringLiteral("App_Background.png"), IMAGE_TOP_LEFT);
    new TitleBar(page, QStringLiteral("Phone Settings"), 0, 0, 480, 46, 250);
    const struct {
        const char *caption;
        const char *value;
    } rows[] = {
        {"Language", "English"}, {"Time Format", "24 Hour"}, {"Ring Tune", "Tune 3"}, {"Backlight", "30 s"},
        {"Keypad Lock", "Off"},
    };
    // Rows start right below the 46 px title bar. The fifth begins at 246 and runs past the lower
    // edge of a 272 px page.
    int y = 46;
    for (const auto &r : rows) {
        QWidget *row = new QWidget(page);
        row->setGeometry(0, y, 480, 50);
        // Positions are relative to the row: y 24 is the middle of its 50 px, and the separator
        // takes the last pixel line, 49.
        NewLabel(row, 15, 24, 16, QString::fromLatin1(r.caption), QStringLiteral("#FFFFFF"), TEXT_LEFT_CENTER, 225);
        NewLabel(row, 443, 24, 14, QString::fromLatin1(r.value), QStringLiteral("#FFFFFF"), TEXT_RIGHT_CENTER, 200);
        NewPicture(row, 469, 24, QStringLiteral("Option_Button.png"), IMAGE_RIGHT_CENTER);
        new Separator(0, 49, 480, 1, row, Qt::Horizontal);
        y += 50;
    }
}
