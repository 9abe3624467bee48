// Widget gallery: shows the basic elements on the 480 x 272 panel.
//   gallery [--page <name>] [--screenshot <file.png>] [--pictures <file.png>]
// --page shows one of the registered pages instead of the default window;
// --pictures writes a contact sheet of the whole picture set.
#include "Flickable.h"
#include "GalleryPages.h"
#include "PictureTable.h"
#include "Image.h"
#include "LineEdit.h"
#include "ListView.h"
#include "Rectangle.h"
#include "ScrollBar.h"
#include "Separator.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "WidgetPictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStringListModel>
#include <QTimer>

#include <cstdio>

namespace {

// Built before main runs, which is fine for a QString since it needs no application object. It
// also serves as Label's default colour.
const QString white = QStringLiteral("#FFFFFF");

// Passes on the many TextLabel options that stay the same in this window. The anchor says which
// point of the text x and y refer to. maxWidth is narrowed to quint16.
TextLabel *Label(QWidget *parent, int x, int y, int size, const QString &text, TextLabelAlignment_e anchor,
                 const QString &colour = white, int maxWidth = 0)
{
    return new TextLabel(x, y, size, text, parent, colour, uiFontFamily, anchor, 0, false, quint16(maxWidth), 0,
                         true, 1, false, Qt::ElideRight, Qt::AlignJustify);
}

// Returns the image so that a caller can go on with it, as FeatureTile does to scale it.
Image *Picture(QWidget *parent, int x, int y, const QString &file, pointParaType_e anchor)
{
    return new Image(x, y, imagePathPrefix + file, parent, anchor);
}

// Feature tile: picture above its caption.
void FeatureTile(QWidget *parent, int x, int y, int featureId, const QString &caption)
{
    // The children below are placed relative to the tile: x 36 is the middle of its 72 px, and the
    // caption's 68 px limit leaves 2 px on either side.
    Rectangle *tile = new Rectangle(x, y, 72, 66, 6, QStringLiteral("#445b71"), QStringLiteral("#304354"), parent,
                                    1, 1.0f);
    Picture(tile, 36, 4, QStringLiteral("Feature_Id_%1.png").arg(featureId), IMAGE_TOP_CENTER)->scale(36, 36);
    Label(tile, 36, 60, 12, caption, TEXT_BOTTOM_CENTER, white, 68);
}

// The default window, built from the back to the front: the background comes first because later
// children are stacked above it. Positions are absolute for a 480 x 272 window.
void BuildGallery(QWidget *w)
{
    Picture(w, 0, 0, QStringLiteral("App_Background.png"), IMAGE_TOP_LEFT);

    // Title bar
    Picture(w, 0, 0, QStringLiteral("Top_Bar.png"), IMAGE_TOP_LEFT);
    // The pictures and the title are anchored at y 23, half of the 46 px that the bar takes up.
    Picture(w, 4, 23, QStringLiteral("Back_Button_Normal.png"), IMAGE_LEFT_CENTER);
    Label(w, 240, 23, 18, QStringLiteral("Widget Gallery"), TEXT_CENTER);
    Picture(w, 470, 23, QStringLiteral("Notification_Set_Feature_04.png"), IMAGE_RIGHT_CENTER);
    Picture(w, 446, 23, QStringLiteral("LAN_Link.png"), IMAGE_RIGHT_CENTER);
    Picture(w, 422, 23, QStringLiteral("Notification_Set_Feature_1.png"), IMAGE_RIGHT_CENTER);

    // A kinetic list with its passive indicator.
    QWidget *listBox = new QWidget(w);
    // The box holds the list and its scroll indicator together, so the indicator can lie above the
    // list. It covers y 46 to 222.
    listBox->setGeometry(0, 46, 200, 176);
    ListView *list = new ListView(listBox);
    list->setGeometry(0, 0, 200, 176);
    list->setFrameShape(QFrame::NoFrame);
    // An item is 43 px high plus a 1 px border, which makes the 44 px per row that the scroll
    // indicator below counts with.
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; color: white; font-size: 15px; }"
                                       "QListView::item { height: 43px; padding-left: 12px;"
                                       " border-bottom: 1px solid #435a6d; }"));
    // The list is the model's parent, so the model is deleted along with it.
    QStringListModel *model = new QStringListModel(
        {QStringLiteral("Alice Martin"), QStringLiteral("Bob Lindqvist"), QStringLiteral("Carla Nunes"),
         QStringLiteral("Deepak Rao"), QStringLiteral("Elena Petrova"), QStringLiteral("Farid Haddad"),
         QStringLiteral("Grace Okafor")},
        list);
    list->setModel(model);
    Flickable *flick = new Flickable(w);
    flick->activateOn(list);
    list->show();
    // Seven rows of 44 px make 308 px of content in a 176 px view: 308 - 176 = 132 px to scroll,
    // and 176 / 308, about 0.57, of the content visible. The numbers are fixed, so they have to
    // follow a change in the names, the item height or the list's height.
    new ScrollBar(listBox, list->verticalScrollBar(), 7 * 44 - 176, 176.0f / (7 * 44));
    new Separator(200, 46, 1, 176, w, Qt::Vertical);

    // Feature tiles
    struct {
        int id;
        const char *caption;
    } tiles[] = {{6, "Contacts"}, {7, "Call Logs"}, {21, "DND"}, {17, "Alarm"}, {47, "Voicemail"}, {192, "Settings"}};
    // Fills three columns and two rows with 6 px between tiles. Tile 4, "Voicemail", gets column 1
    // and row 1 and goes to 288, 124. The second row ends at 190, above the edit box at 196.
    for (int i = 0; i < 6; ++i)
        FeatureTile(w, 210 + (i % 3) * 78, 52 + (i / 3) * 72, tiles[i].id, QString::fromLatin1(tiles[i].caption));

    // Edit box with a line edit, and a semi-transparent badge box
    Rectangle *edit = new Rectangle(210, 196, 166, 24, 4, QStringLiteral("#678099"), QStringLiteral("#1D2E3D"), w,
                                    1, 1.0f);
    // Leaves a margin of 4 px at the sides and 2 px above and below inside the 166 x 24 box.
    LineEdit *line = new LineEdit(4, 2, 158, 20, edit, 0);
    line->setStyleSheet(QStringLiteral("background: transparent; color: white; font-size: 14px;"));
    line->setText(QStringLiteral("2105"));
    Picture(w, 394, 208, QStringLiteral("Switch_On.png"), IMAGE_LEFT_CENTER);
    Picture(w, 458, 208, QStringLiteral("Presence_Status1.png"), IMAGE_CENTER);

    // Bottom bar with the menu-bar feature pictures
    Picture(w, 0, 272, QStringLiteral("Bottom_Bar.png"), IMAGE_BOTTOM_LEFT);
    // Runs parallel to names: entry i of both describes the same cell.
    const int bar[] = {91, 78, 83, 61, 90};
    const char *names[] = {"Answer", "Hold", "Transfer", "Conference", "Release"};
    for (int i = 0; i < 5; ++i) {
        // Five cells of 96 px fill the 480 px width, and 48 is the middle of the first. The third
        // is centred at 240.
        Picture(w, 48 + 96 * i, 236, QStringLiteral("Feature_Id_%1.png").arg(bar[i]), IMAGE_CENTER);
        Label(w, 48 + 96 * i, 266, 11, QString::fromLatin1(names[i]), TEXT_BOTTOM_CENTER);
        // Separators stand between cells, at 96, 192, 288 and 384; at i = 0 one would fall on the
        // window's left edge.
        if (i > 0)
            Picture(w, 96 * i, 247, QStringLiteral("Button_Separator.png"), IMAGE_CENTER);
    }
}

// Every picture of the set on a dark sheet, each in a 120 x 100 cell with
// its name below.
QImage PictureSheet()
{
    const QVector<PictureSpec> &table = PictureTable();
    const int cols = 8, cellW = 120, cellH = 100;
    // Rounds up so that a partly filled last row gets its space: 17 pictures give (17 + 7) / 8 = 3
    // rows.
    const int rows = (int(table.size()) + cols - 1) / cols;
    QImage sheet(cols * cellW, rows * cellH, QImage::Format_ARGB32);
    sheet.fill(QColor("#1D2E3D"));
    QPainter p(&sheet);
    QFont font(uiFontFamily);
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(QColor("#A0A0A0"));
    for (int i = 0; i < table.size(); ++i) {
        // Picture 10 falls in column 2, row 1, so its cell starts at 240, 100.
        const QRect cell((i % cols) * cellW, (i / cols) * cellH, cellW, cellH);
        QPixmap pic(imagePathPrefix + table.at(i).name);
        // Limits width and height separately, so small pictures keep their size and are not
        // enlarged. Scaling then restores the proportions: a 300 x 50 picture is bounded to 112 x
        // 50 and ends up 112 wide and about 19 high. A picture that fails to load stays empty, and
        // its cell shows only the name.
        const QSize fit = pic.size().boundedTo(QSize(cellW - 8, cellH - 20));
        pic = pic.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Centres the picture in the part of the cell above the 16 px kept for the name; a 24 x 24
        // picture goes 48 px right and 30 px down from the cell's corner.
        p.drawPixmap(cell.x() + (cellW - pic.width()) / 2, cell.y() + (cellH - 16 - pic.height()) / 2, pic);
        // Cutting in the middle keeps the start and the ending of a long file name readable.
        p.drawText(cell.adjusted(2, 0, -2, -2), Qt::AlignBottom | Qt::AlignHCenter,
                   QFontMetrics(font).elidedText(table.at(i).name, Qt::ElideMiddle, cellW - 4));
    }
    return sheet;
}

}  // namespace

// Sets up the application, builds one window, and then either saves pictures and exits or runs the
// event loop. The exit code is 2 for an unknown page, 1 if a picture could not be saved, and
// otherwise 0 for a picture run.
int main(int argc, char **argv)
{
    // Has to exist before any widget, font or pixmap. It also takes Qt's own options, such as
    // -platform, out of the arguments read below.
    QApplication app(argc, argv);
    // Fonts and pictures are set up before a page is built, since the widgets name the font family
    // and the picture paths as they are created.
    UiRegisterFonts();
    WidgetPicturesInit();
    const QStringList args = app.arguments();
    QWidget window;
    const int pageArg = args.indexOf(QStringLiteral("--page"));
    if (pageArg >= 0) {
        // A missing name is treated like an unknown one, so a bare --page prints the list of
        // pages.
        const GalleryPage *page = pageArg + 1 < args.size() ? FindGalleryPage(args.at(pageArg + 1)) : nullptr;
        if (page == nullptr) {
            fprintf(stderr, "gallery: pages: %s\n", qPrintable(GalleryPageNames().join(QStringLiteral(", "))));
            return 2;
        }
        // The size has to be set before build runs: GalleryGround and the volume page read the
        // page's width and height while they lay out their widgets.
        window.setFixedSize(page->size);
        window.setWindowTitle(QStringLiteral("gallery: ") + page->name);
        page->build(&window);
    } else {
        window.setFixedSize(480, 272);
        window.setWindowTitle(QStringLiteral("gallery"));
        BuildGallery(&window);
    }
    window.show();

    const int shot = args.indexOf(QStringLiteral("--screenshot"));
    const int sheet = args.indexOf(QStringLiteral("--pictures"));
    bool ok = true;
    // An option given last, without a file name, writes nothing, but still keeps the program out
    // of the event loop below.
    if (sheet >= 0 && sheet + 1 < args.size()) {
        // Saving does not create directories, so missing ones are made first; the absolute path
        // makes this independent of the directory that QDir() stands for.
        QDir().mkpath(QFileInfo(args.at(sheet + 1)).absolutePath());
        ok = PictureSheet().save(args.at(sheet + 1), "PNG") && ok;
    }
    if (shot >= 0 && shot + 1 < args.size()) {
        QDir().mkpath(QFileInfo(args.at(shot + 1)).absolutePath());
        // Handles the events that show and the build functions have queued, so that the grabbed
        // window is up to date. It does not wait for timers that are not yet due.
        app.processEvents();
        // The save stands before ok in the expression, so it runs even if the contact sheet
        // failed, and the earlier failure is still kept.
        ok = window.grab().save(args.at(shot + 1), "PNG") && ok;
    }
    if (shot >= 0 || sheet >= 0)
        return ok ? 0 : 1;
    return app.exec();
}
