// Gallery pages "rows" (the list rows screens build: two-line forwarding
// rows, menu rows, option rows) and "rowtypes" (the further row types in
// their states).
#include "GalleryPages.h"

#include "Image.h"
#include "RowElement14.h"
#include "RowElementType7.h"
#include "RowElementType9.h"
#include "RowElementTypes.h"
#include "UiConstants.h"

#include <QWidget>

namespace {

// One y runs on through the three loops: 4 + 3 + 3 rows of 50 px fill the registered height of 500
// exactly.
void BuildRowsPage(QWidget *page)
{
    GalleryGround(page);
    const char *conditions[][2] = {{"Always", ""}, {"Busy", "to 2104"}, {"No Answer", ""}, {"Unavailable", ""}};
    int y = 0;
    for (int i = 0; i < 4; ++i, y += 50) {
        // Only "Busy" has a second line, and the flag i == 1 is true for that same row; the two
        // have to stay in step if the table is reordered.
        RowElement14 *row = new RowElement14(page, QString::fromLatin1(conditions[i][0]),
                                             QString::fromLatin1(conditions[i][1]), i == 1, true);
        // This row type is given its size here, while the two types below are only moved.
        row->resizeGeometry(480, 50);
        row->move(0, y);
        // Shows the press picture itself, without going through a press slot, on the last of the
        // four rows.
        if (i == 3)
            row->pressPicture()->show();
    }
    const char *menu[][2] = {{"Ringtones and Alerts", "Customize the ringer tunes and alert notifications"},
                             {"Network", "Wired network, VLAN and DNS"},
                             {"Wi-Fi", "Available when the Wi-Fi adapter is connected"}};
    for (int i = 0; i < 3; ++i, y += 50) {
        // The flag is false only for the Wi-Fi row, whose text says that the adapter is needed.
        RowElementType7 *row =
            new RowElementType7(page, QString::fromLatin1(menu[i][0]), QString::fromLatin1(menu[i][1]), i != 2);
        row->move(0, y);
    }
    const char *options[] = {"Dial-in Number", "Participant Code", "Moderator Code"};
    for (int i = 0; i < 3; ++i, y += 50) {
        RowElementType9 *row = new RowElementType9(page, QString::fromLatin1(options[i]), true);
        row->move(0, y);
        // The middle row, "Participant Code", gets a press without a release and so stays pressed.
        if (i == 1)
            row->slotPressed();
    }
}

// Reads the row's y, so the row has to be in its final place before this is called. The x of 292
// lies to the right of the 280 px wide rows.
void Note(QWidget *page, QWidget *row, const QString &text)
{
    GalleryNote(page, 292, row->y() + 14, text);
}

void BuildRowTypesPage(QWidget *page)
{
    GalleryGround(page);
    const QString contacts = imagePathPrefix + QStringLiteral("Feature_Shortcut_Id_6.png");
    int y = 2;
    // Moves a row to the running y, captions it and advances y by the row's height plus 4. A 40 px
    // row at y 2 puts the next one at 46. The row keeps its own x. Its height is read here, so
    // anything that could change it belongs before the call. y is captured by reference, which is
    // what carries it from one call to the next.
    auto place = [&](QWidget *row, const QString &note) {
        row->move(row->x(), y);
        Note(page, row, note);
        y += row->height() + 4;
    };
    place(new RowElementType1(page, 0, 0, 280, 40, "#333333", contacts, "Directory", false), "type 1");
    place(new RowElementType1(page, 0, 0, 280, 40, "#333333", contacts, "Directory", true), "type 1 marked");
    place(new RowElementType2(page, "Wake-up", "07:30 daily", false, false, 0, 0, 0), "type 2");
    place(new RowElementType2(page, "Meeting", "14:00 once", false, true, 0, 0, 1), "type 2 remove pressed");
    place(new RowElementType3(page, "Alice Martin", "Sales", "2104", "", 0, false, false, false), "type 3, badge 10");
    // Rows that need more than constructor arguments are held in a pointer, changed, and only then
    // placed.
    RowElementType3 *selected = new RowElementType3(page, "Bob Lindqvist", "Support", "2107", "*", 0, true, true, false);
    selected->optionButtonVisibleChanged(true);
    place(selected, "type 3 selected, arrow");
    RowElementType3 *many = new RowElementType3(page, "Carla Nunes", "Front desk", "2110", "", 0, false, false, true);
    // 120 is above the 99 that the caption names, so the row shows how a large count is capped.
    many->slotCountChanged(120);
    place(many, "type 3 pressed, badge 99");
    place(new RowElementType4(page, imagePathPrefix + "Top_Bar.png", "Picture row", false, false), "type 4");
    RowElementType4 *marked = new RowElementType4(page, imagePathPrefix + "Top_Bar.png", "Picture row", true, false);
    // The mark comes from the picture's press slot, not from a constructor flag.
    marked->slotImgPressed();
    place(marked, "type 4 marked");
    place(new RowElementType5(page, "Deepak Rao", "Accounts", "09:14"), "type 5");
    // An empty header beside the filled one above shows how the row looks when the first text is
    // missing.
    place(new RowElementType5(page, "", "No header", "09:20"), "type 5, empty header");
    const int statuses[] = {0, 1, 2};
    // The status is given to the constructor and then once more through the change slot, so that
    // the row also passes through its update path.
    for (int status : statuses) {
        RowElementType6 *row = new RowElementType6(page, "Elena Petrova", status);
        row->currentStatusChanged(status);
        place(row, QStringLiteral("type 6, status %1").arg(status));
    }
    place(new RowElementType10(page, "Line 1", "Idle", 0, 0, false, false, false), "type 10");
    place(new RowElementType10(page, "Line 2", "Talking", 0, 0, false, true, false), "type 10 selected");
    RowElementType10 *pressed = new RowElementType10(page, "Line 3", "On hold", 0, 0, false, false, false);
    pressed->slotPressed();
    place(pressed, "type 10 pressed");
    RowElementType10 *arrow = new RowElementType10(page, "Line 4", "Ringing", 0, 0, true, false, false);
    // The arrow is switched on by this call after construction, in addition to the flag that is
    // true only for this row.
    arrow->arrowVisibleChanged(true);
    place(arrow, "type 10, arrow");
    RowElementType8 *eight = new RowElementType8(page, "Type 8 header", "A hint line under the header");
    // The last row bypasses place: its own texts say what it is, so it needs no caption, and no
    // row follows that would need a new y.
    eight->move(0, y);
}

// The heights match what the build functions lay out. The window is fixed to them, so a row added
// below the end would be cut off until its height is raised here.
const bool registered = RegisterGalleryPage(QStringLiteral("rows"), QSize(480, 500), BuildRowsPage)
                        && RegisterGalleryPage(QStringLiteral("rowtypes"), QSize(480, 856), BuildRowTypesPage);

}  // namespace
