// Gallery pages "fields" (value, combo and switch rows in their states) and
// "search" (the search box with its hint and with text).
#include "GalleryPages.h"

#include "EditBox.h"
#include "FieldComboIndicator.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "Image.h"
#include "LineEdit.h"
#include "SearchEditBox.h"
#include "UiConstants.h"

#include <QWidget>

namespace {

// Fixes what the sample rows have in common (x 0, the hint text and the trailing options), so that
// a call lists only what differs. The mode is narrowed to quint8 and therefore has to lie within 0
// to 255.
FieldValue *Value(QWidget *page, int y, const QString &caption, int mode, const QString &value, bool pageList,
                  bool contact, const QString &format)
{
    return new FieldValue(0, y, caption, quint8(mode), 24, page, 0, value, pageList, contact, format,
                          QStringLiteral("Enter a value"), false);
}

// Stacks 16 rows, 50 px apart, from y 0 to y 750, which fills the registered height of 800
// exactly. A further row needs a taller page, because main fixes the window to that size.
void BuildFieldsPage(QWidget *page)
{
    GalleryGround(page);
    int y = 0;
    Value(page, y, QStringLiteral("Display Name"), EDIT_MODE_TEXT, QStringLiteral("Reception"), false, false, "");
    // The increment takes effect before the row is built, so this row lands at 50. The order in
    // which arguments are evaluated is not fixed, so y may appear only once in such a call.
    Value(page, y += 50, QStringLiteral("Ring Timeout"), EDIT_MODE_DIGITS_ONLY, QStringLiteral("30"), false, false,
          QStringLiteral("(sec)"));
    Value(page, y += 50, QStringLiteral("Forward To"), EDIT_MODE_DIAL, QStringLiteral("+4930"), false, true, "");
    Value(page, y += 50, QStringLiteral("Page Zone"), EDIT_MODE_TEXT, QStringLiteral("Warehouse"), true, false, "");
    Value(page, y += 50, QStringLiteral("Empty, with hint"), EDIT_MODE_TEXT, QString(), false, false, "");
    FieldValue *secret =
        Value(page, y += 50, QStringLiteral("Password (masked)"), EDIT_MODE_MASKED_TEXT, QString(), false, false, "");
    // The row is built with an empty value and gets its password afterwards through this setter,
    // not through the constructor's value argument.
    secret->setAlphaNumPwd(QStringLiteral("kettle42"));
    FieldValue *off = Value(page, y += 50, QStringLiteral("Disabled"), EDIT_MODE_DIGITS, QStringLiteral("5060"),
                            false, false, "");
    off->changeEnable(false);
    // The pointer is kept because the focus is given only after the remaining rows exist.
    FieldValue *focused =
        Value(page, y += 50, QStringLiteral("Focused"), EDIT_MODE_TEXT, QStringLiteral("Lobby"), false, false, "");

    // The number after the page counts the combo rows from 0 to 3.
    new FieldComboIndicator(0, y += 50, QStringLiteral("tone"), QStringLiteral("Ring Tone"),
                            QStringLiteral("Tone 3"), true, true, page, 0, false);
    new FieldComboIndicator(0, y += 50, QStringLiteral("mode"), QStringLiteral("Without Arrow"),
                            QStringLiteral("Automatic"), false, true, page, 1, false);
    new FieldComboIndicator(0, y += 50, QStringLiteral("long"), QStringLiteral("Long Choice"),
                            QStringLiteral("Conference Room Second Floor East Wing"), true, true, page, 2, false);
    new FieldComboIndicator(0, y += 50, QStringLiteral("off"), QStringLiteral("Disabled"), QStringLiteral("Tone 1"),
                            true, false, page, 3, false);

    // The flag before the page is the switch's state, the one after it says whether the row starts
    // enabled.
    new FieldSwitch(0, y += 50, QStringLiteral("Switch On"), true, page, true);
    new FieldSwitch(0, y += 50, QStringLiteral("Switch Off"), false, page, true);
    new FieldSwitch(0, y += 50, QStringLiteral("Built Disabled"), true, page, false);
    // Reaches the disabled look by a change after construction, while the row above is built that
    // way; both paths can be compared side by side.
    FieldSwitch *dimmed = new FieldSwitch(0, y += 50, QStringLiteral("Disabled Later"), false, page, true);
    dimmed->changeEnabled(false);

    // Last, so the window's focus lands here when it is shown.
    focused->setValueFocus(true);
}

// Two bars, 70 px apart, at y 10 and 80. Each is 46 px high and has its caption 4 px below it, at
// 60 and 130.
void BuildSearchPage(QWidget *page)
{
    GalleryGround(page);
    for (int i = 0; i < 2; ++i) {
        QWidget *bar = new QWidget(page);
        bar->setGeometry(0, 10 + 70 * i, 480, 46);
        new Image(0, 0, imagePathPrefix + QStringLiteral("Top_Bar.png"), bar, IMAGE_TOP_LEFT);
        // The x works out to 245, so the 220 px box ends at 465, 15 px from the right edge. With y
        // 6 and height 34 it is centred in the 46 px bar.
        SearchEditBox *box = new SearchEditBox(bar, 480 - 1 - 234, 6, 220, 34, 24, QStringLiteral("Search"),
                                               QStringLiteral("#556b80"), 4, false);
        GalleryNote(page, 8, 60 + 70 * i, i == 0 ? QStringLiteral("hint") : QStringLiteral("with text, focused"));
        if (i == 1) {
            // The text goes straight into the box's inner line edit, and the focus follows once
            // the text is there.
            box->lineEdit->setText(QStringLiteral("Mar"));
            box->changeFocus(true);
        }
    }
}

// The && would skip the second registration if the first returned false; RegisterGalleryPage
// returns true in every case, so both pages are entered.
const bool registered = RegisterGalleryPage(QStringLiteral("fields"), QSize(480, 800), BuildFieldsPage)
                        && RegisterGalleryPage(QStringLiteral("search"), QSize(480, 150), BuildSearchPage);

}  // namespace
