// Gallery page "buttons": bar and icon buttons, tabs, option buttons,
// switches and spinners in their states.
#include "GalleryPages.h"

#include "Button.h"
#include "IconButton.h"
#include "IconButtonPlainBg.h"
#include "OptionButton.h"
#include "SpinButton.h"
#include "Switch.h"
#include "UiConstants.h"

#include <QWidget>

namespace {

// Each sample is created with the page as its parent and is not deleted here; a pointer is held
// only as long as a state has to be set. States are forced by calling the widgets' own slots and
// setters, so the page looks the same on each run without any touch.
void BuildButtonsPage(QWidget *page)
{
    GalleryGround(page);

    // Bar buttons: normal, pressed, disabled.
    const char *states[] = {"normal", "pressed", "disabled"};
    // Buttons are 90 px wide and start at x 0, 90 and 180, so the row ends at 270, where the icon
    // buttons take over.
    for (int i = 0; i < 3; ++i) {
        Button *b = new Button(page, 90 * i, 0, 90, 46, QStringLiteral("Save"), QStringLiteral("#FFFFFF"));
        // The press slot runs with no release after it, which leaves the button in its pressed
        // look for the screenshot.
        if (i == 1)
            b->slotSigPressed();
        if (i == 2)
            b->changeEnable(false);
        GalleryNote(page, 90 * i + 4, 47, QString::fromLatin1(states[i]));
    }
    // Icon buttons: normal, pressed, disabled.
    for (int i = 0; i < 3; ++i) {
        // With 60 px steps from 270 the three start at 270, 330 and 390, and the last ends at 450,
        // inside the 480 px page.
        IconButton *b = new IconButton(page, imagePathPrefix + "Backspace_Normal.png",
                                       imagePathPrefix + "Backspace_Press.png", QString(), 270 + 60 * i, 0, 60, 46,
                                       QStringLiteral("transparent"), true, true);
        if (i == 1)
            b->slotSigPressed();
        if (i == 2)
            b->changeEnable(false);
        GalleryNote(page, 274 + 60 * i, 47, QString::fromLatin1(states[i]));
    }

    // Tabs: normal, pressed, selected, set, disabled.
    const char *tabs[][2] = {{"cf_24x7_inactive.png", "cf_24x7_active.png"},
                             {"cf_day_inactive.png", "cf_day_active.png"},
                             {"cf_night_inactive.png", "cf_night_active.png"},
                             {"cf_wh_inactive.png", "cf_wh_active.png"},
                             {"cf_bh_inactive.png", "cf_bh_active.png"}};
    // Runs parallel to tabs: entry i captions tab i, so both arrays and the loop bound of 5 have
    // to change together.
    const char *tabStates[] = {"normal", "pressed", "selected", "set", "disabled"};
    for (int i = 0; i < 5; ++i) {
        // A step of 58 for a 56 px tab leaves a 2 px gap. The fifth tab covers x 232 to 288, just
        // short of the option buttons at 296.
        IconButtonPlainBg *t = new IconButtonPlainBg(page, imagePathPrefix + tabs[i][0], imagePathPrefix + tabs[i][1],
                                                     false, false, 58 * i, 64, 56, 44, QStringLiteral("#304354"));
        if (i == 1)
            t->slotSigPressed();
        if (i == 2)
            t->setTabSelected(true);
        if (i == 3)
            t->setIsSetFlag(true);
        if (i == 4)
            t->setEnabled(false);
        // The tabs end at 64 + 44 = 108, so the caption starts one pixel below them.
        GalleryNote(page, 58 * i + 4, 109, QString::fromLatin1(tabStates[i]));
    }
    // Option buttons: normal, pressed.
    OptionButton *daily = new OptionButton(page, QStringLiteral("Daily"), 0);
    // The constructor is given no position here, so the option buttons are placed by move.
    daily->move(296, 64);
    OptionButton *weekly = new OptionButton(page, QStringLiteral("Weekly"), 1);
    weekly->move(388, 64);
    weekly->slotPressed();
    GalleryNote(page, 296, 99, QStringLiteral("option"));
    GalleryNote(page, 388, 99, QStringLiteral("option pressed"));

    // Switches: on, off, disabled.
    new Switch(350, 128, true, true, page);
    // Switches are 44 px apart (128, 172, 216), and their captions sit 10 px below each switch's
    // top, at 138, 182 and 226.
    new Switch(350, 172, true, false, page);
    Switch *off = new Switch(350, 216, true, true, page);
    off->setEnable(false);
    GalleryNote(page, 424, 138, QStringLiteral("on"));
    GalleryNote(page, 424, 182, QStringLiteral("off"));
    GalleryNote(page, 424, 226, QStringLiteral("disabled"));

    // Spinners: a focused day with its arrows, month, hour without a value,
    // minute, AM/PM.
    SpinButton *day = new SpinButton(4, 124, page, 1, 31, 1, 6, false);
    day->ChangeHasFocus(true);
    day->ChangeValue(24);
    SpinButton *month = new SpinButton(72, 124, page, 1, 12, 1, 5, false);
    month->ChangeValue(12);
    // The -1 where the month spinner has 1 leaves this one without a value, and no ChangeValue
    // follows that would fill it in.
    new SpinButton(140, 124, page, 1, 12, -1, 6, false);
    SpinButton *minute = new SpinButton(208, 124, page, 0, 59, 0, 6, false);
    minute->ChangeValue(7);
    // AM/PM has no number range: -1 stands in for the three numbers that the other spinners are
    // given, and the last flag is true only here.
    SpinButton *amPm = new SpinButton(276, 124, page, -1, -1, -1, 2, true);
    amPm->slotNumTextRectClick();
    GalleryNote(page, 4, 260, QStringLiteral("day (focus)"));
    GalleryNote(page, 72, 260, QStringLiteral("month"));
    GalleryNote(page, 140, 260, QStringLiteral("hour, empty"));
    GalleryNote(page, 208, 260, QStringLiteral("minute"));
    GalleryNote(page, 276, 260, QStringLiteral("AM/PM"));
}

// The initializer runs before main, which is how the page gets into the table without main naming
// it. Nothing else refers to this file's code, so it has to be linked into the program itself. The
// height of 276 leaves room for the captions at y 260.
const bool registered = RegisterGalleryPage(QStringLiteral("buttons"), QSize(480, 276), BuildButtonsPage);

}  // namespace
