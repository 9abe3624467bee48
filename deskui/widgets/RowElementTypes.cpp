/*
 * Builds each row by creating its labels, pictures and boxes as child widgets at fixed places,
 * with small helpers shared for the common shapes. Rows that show a press connect the press and
 * release signals of their own base class to their slots, which only recolour the parts.
 * RowElementType2 listens to its remove picture instead and lets an 800 ms timer compete with the
 * release. In the selectable rows the selected flag outlives a press, so a release must look at it
 * before choosing the colours to go back to.
 */
#include "RowElementTypes.h"

#include "ColumnLayout.h"
#include "Separator.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "WidgetParts.h"

namespace {

const QString white = QStringLiteral("#FFFFFF");
const QString black = QStringLiteral("#000000");
const QString grey = QStringLiteral("#A0A0A0");
const QString rowFill = QStringLiteral("#333333");
const QString pressedFill = QStringLiteral("#678099");
const QString selectedFill = QStringLiteral("#d9772f");
const QString highlightColour = QStringLiteral("#1ba1e2");

Rectangle *Box(QWidget *parent, int x, int y, int width, int height, const QString &fill)
{
    return new Rectangle(x, y, width, height, fill, parent, 0, 0, white, 1.0f);
}

// A label for a column layout: top-left anchored, fixed at the size its
// text takes.
TextLabel *FixedLabel(QWidget *row, const QString &text, int size, const QString &colour, int maxWidth = 0)
{
    TextLabel *label = NewLabel(row, 0, 0, size, text, colour, TEXT_TOP_LEFT, maxWidth);
    label->setFixedSize(label->size());
    return label;
}

// The two labels stacked at the left of a 280 x 40 row, 4 px apart.
ColumnLayout *StackLines(QWidget *row, TextLabel *top, TextLabel *bottom)
{
    // Both labels must already have their fixed sizes here, because the layout places them from
    // those. Activating it at once settles the positions in the constructor instead of at a later
    // layout event.
    ColumnLayout *layout = new ColumnLayout(row, -1, 4);
    layout->setContentsMargins(10, 2, -1, -1);
    layout->addWidget(top);
    layout->addWidget(bottom);
    layout->activate();
    return layout;
}

// The option arrow at the right end of a row: at most one.
void ShowArrow(QWidget *row, Image *&arrow, bool visible)
{
    // The arrow pointer is the row's own member, passed by reference, and null means that no arrow
    // exists. A second call to show it therefore keeps the picture already there. On a 280 x 40
    // row the right centre of the picture lies at (279, 20).
    if (visible && arrow == nullptr)
        arrow = NewPicture(row, row->width() - 1, row->height() / 2, QStringLiteral("OptionButtonArrow.png"),
                           IMAGE_RIGHT_CENTER);
    // Deleting null does nothing, so hiding twice is harmless. The reset to null lets the next
    // call create a new arrow; a pointer fetched earlier through arrowPicture() is invalid after
    // this.
    if (visible == false) {
        delete arrow;
        arrow = nullptr;
    }
}

void Colour(TextLabel *label, const QString &colour)
{
    label->changeColor(colour, 0);
}

}  // namespace

RowElementType1::RowElementType1(QWidget *parent, int x, int y, int width, int height, QString fillColour,
                                 QString picturePath, QString text, bool highlight)
    : Rectangle(x, y, width, height, fillColour, parent, 0, 0, white, 1.0f),
      picturePath(picturePath),
      text(text),
      highlight(highlight)
{
    // The picture must come first, since its width gives both the start of the text and the room
    // left for it. With a row 200 px wide and a picture of 32 px, the text starts at x = 32 and
    // may take 200 - 32 - 4 = 164 px, which leaves 4 px free at the right end.
    image = NewPicturePath(this, 4, height / 2, picturePath, IMAGE_LEFT_CENTER);
    label = NewLabel(this, image->width(), height / 2, 12, text, highlight ? highlightColour : QStringLiteral("white"),
                     TEXT_LEFT_CENTER, width - image->width() - 4);
    show();
}

RowElementType1::~RowElementType1()
{
    // A QWidget leaves its parent when it is deleted, so deleting the children here does not lead
    // to a second delete in the base destructor.
    delete label;
    delete image;
}

RowElementType2::RowElementType2(QWidget *parent, QString firstText, QString secondText, bool storedFlag,
                                 bool pressed, int x, int y, int index)
    : Rectangle(x, y, 280, 40, rowFill, parent, 0, 0, white, 1.0f),
      firstText(firstText),
      secondText(secondText),
      storedFlag(storedFlag),
      pressed(pressed),
      index(index),
      holdTimer(this)
{
    // The pressed argument chooses only the first picture and does not start the timer. The index
    // goes to the picture and is also kept in the row, because the timer's timeout carries no
    // argument and the hold still has to report it.
    first = FixedLabel(this, firstText, 14, white);
    second = FixedLabel(this, secondText, 11, grey);
    layout = StackLines(this, first, second);
    removeImg = NewPicture(this, width() - 3, height() / 2,
                           pressed ? QStringLiteral("Alarm_Cancel_Button_Press.png")
                                   : QStringLiteral("Alarm_Cancel_Button_Normal.png"),
                           IMAGE_RIGHT_CENTER, index);
    holdTimer.setObjectName(QStringLiteral("holdTimer"));
    // Single shot gives one report for a long hold; a repeating timer would report again every 800
    // ms while the finger stays down. It also makes the timer inactive after the timeout, which
    // slotImgClicked depends on.
    holdTimer.setSingleShot(true);
    connect(removeImg, &Image::sigImagePressed, this, &RowElementType2::slotImgPressed, Qt::UniqueConnection);
    connect(removeImg, &Image::sigImageClicked, this, &RowElementType2::slotImgClicked, Qt::UniqueConnection);
    connect(removeImg, &Image::sigImageRelease, this, &RowElementType2::slotImgReleased, Qt::UniqueConnection);
    connect(&holdTimer, &QTimer::timeout, this, &RowElementType2::slotPressAndHld, Qt::UniqueConnection);
    show();
}

RowElementType2::~RowElementType2()
{
    // The timer is a member and outlives this destructor body, so it is cut off before the parts
    // go. The layout is deleted ahead of the two labels it refers to.
    holdTimer.disconnect();
    delete removeImg;
    delete layout;
    delete second;
    delete first;
}

void RowElementType2::slotImgPressed(int)
{
    // Starting the timer opens the press: from here either the timeout or the click reports it.
    // The picture is changed by its full path with the prefix, while NewPicture in the constructor
    // gets the bare file name.
    pressed = true;
    holdTimer.start(800);
    removeImg->updateImageSource(imagePathPrefix + QStringLiteral("Alarm_Cancel_Button_Press.png"), false);
}

void RowElementType2::slotPressAndHld()
{
    // The finger is still down, so the press picture stays until the release. The timer has run
    // out by now, so a press held for 1000 ms is reported here at 800 ms and the click at its end
    // finds the timer inactive.
    pressed = false;
    emit sigRemoveImgClicked(index);
}

void RowElementType2::slotImgClicked(int pictureIndex)
{
    // A release inside the picture before the hold reported it.
    if (holdTimer.isActive() == false)
        return;
    // Stopping the timer keeps the hold from reporting the same press again. The click has to
    // arrive before the release, as slotImgReleased stops the timer too and would make the test
    // above fail.
    holdTimer.stop();
    emit sigRemoveImgClicked(pictureIndex);
}

void RowElementType2::slotImgReleased(int)
{
    // A release with no click before it cancels the hold and reports nothing. After a click or a
    // finished hold the timer is already inactive, and stopping it again has no effect.
    pressed = false;
    holdTimer.stop();
    removeImg->updateImageSource(imagePathPrefix + QStringLiteral("Alarm_Cancel_Button_Normal.png"), false);
}

RowElementType3::RowElementType3(QWidget *parent, QString firstText, QString secondText, QString thirdText,
                                 QString fourthText, int keptValue, bool arrow, bool selected, bool pressed)
    : Rectangle(0, 0, 280, 40, selected ? selectedFill : rowFill, parent, 0, 0, white, 1.0f),
      arrowFlag(arrow),
      pressed(pressed),
      selected(selected),
      texts{firstText, secondText, thirdText, fourthText},
      keptValue(keptValue)
{
    // Black text is used on the selected fill and during a press. With an empty first text the
    // second one moves up into the header at size 14: the texts "" and "Today" give the header
    // "Today" and an empty lower label.
    const bool dark = selected || pressed;
    const bool noHeader = firstText.isEmpty();
    header = FixedLabel(this, noHeader ? secondText : firstText, 14, dark ? black : white, width() - 40);
    second = FixedLabel(this, noHeader ? QString() : secondText, 11, dark ? black : grey);
    layout = StackLines(this, header, second);
    // The third and fourth texts are joined without a space, so a needed gap has to be part of one
    // of them. On the 280 x 40 row their bottom right corner lies at (265, 38), in line with the
    // right edge of the badge at 249 + 16 = 265.
    right = NewLabel(this, width() - 15, height() - 2, 12, thirdText + fourthText, selected ? black : grey,
                     TEXT_BOTTOM_RIGHT);
    badge = Box(this, width() - 31, 5, 16, 16, QStringLiteral("red"));
    countText = NewLabel(badge, 8, 8, 10, QString(), white, TEXT_CENTER);
    countText->SetBold(true);
    // Runs the slot once so that the badge's text and visibility agree with the count from the
    // start.
    slotCountChanged(count);
    connect(this, &Rectangle::sigPressed, this, &RowElementType3::slotPressed, Qt::UniqueConnection);
    connect(this, &Rectangle::sigRelease, this, &RowElementType3::slotReleased, Qt::UniqueConnection);
    setVisible(true);
}

RowElementType3::~RowElementType3()
{
    disconnect(this, nullptr, this, nullptr);
}

void RowElementType3::optionButtonVisibleChanged(bool visible)
{
    arrowFlag = visible;
    ShowArrow(this, arrowImg, visible);
}

void RowElementType3::slotCountChanged(int value)
{
    count = value;
    // Zero and negative counts hide the badge. The number shown stops at 99 to fit the 16 px box,
    // while the member keeps the full value: 150 is stored as 150 and shown as 99.
    badge->setVisible(count > 0);
    countText->changeText(QString::number(qMin(count, 99)));
}

void RowElementType3::slotPressed()
{
    pressed = true;
    Colour(header, black);
    Colour(second, black);
    changeColor(pressedFill);
    // A selected row keeps its own fill during a press, so the pressed fill set just before is
    // replaced again. The right text turns black only in this case; on an unselected row it stays
    // grey.
    if (selected) {
        changeColor(selectedFill);
        Colour(right, black);
    }
}

void RowElementType3::slotReleased()
{
    pressed = false;
    // A selected row already has the selected fill and black texts, which a press does not change,
    // so there is nothing to restore.
    if (selected)
        return;
    changeColor(rowFill);
    Colour(header, white);
    Colour(second, grey);
    Colour(right, grey);
}

RowElementType4::RowElementType4(QWidget *parent, QString picturePath, QString text, bool highlight, bool pressed)
    : Image(0, 0, picturePath, parent, IMAGE_TOP_LEFT, 0, true, true, true, false),
      text(text),
      highlight(highlight),
      pressed(pressed)
{
    // The label is placed from the size the base constructor gave the picture. With a picture 280
    // px wide the text starts at x = 10 and gets at most 255 px, which leaves 15 px free at the
    // right.
    label = NewLabel(this, 10, height() / 2, 14, text, white, TEXT_LEFT_CENTER, width() - 25);
    connect(this, &Image::sigImagePressed, this, &RowElementType4::slotImgPressed, Qt::UniqueConnection);
    connect(this, &Image::sigImageRelease, this, &RowElementType4::slotImgReleased, Qt::UniqueConnection);
}

RowElementType4::~RowElementType4()
{
    disconnect(this, nullptr, this, nullptr);
    delete label;
}

void RowElementType4::slotImgPressed()
{
    pressed = true;
    // A highlighted row takes the highlight colour with its first press and keeps it, since the
    // release resets only rows without the flag. Other rows go from white to black and back to
    // white.
    Colour(label, highlight ? highlightColour : black);
}

void RowElementType4::slotImgReleased()
{
    pressed = false;
    if (highlight == false)
        Colour(label, white);
}

RowElementType5::RowElementType5(QWidget *parent, QString headerText, QString secondText, QString rightText)
    : Rectangle(0, 0, 280, 40, rowFill, parent, 0, 0, white, 1.0f)
{
    // An empty header gives its place to the second line.
    const bool noHeader = headerText.isEmpty();
    header = FixedLabel(this, noHeader ? secondText : headerText, 14, white);
    second = FixedLabel(this, secondText, 11, grey);
    layout = StackLines(this, header, second);
    // Without a header both labels hold the second text, so the lower one is hidden to keep it
    // from appearing twice.
    second->setVisible(noHeader == false);
    right = NewLabel(this, width() - 15, height() - 2, 11, rightText, grey, TEXT_BOTTOM_RIGHT);
}

RowElementType5::~RowElementType5() = default;

RowElementType6::RowElementType6(QWidget *parent, QString text, int status)
    : Rectangle(0, 0, 280, 40, rowFill, parent, 0, 0, white, 1.0f), text(text), status(status)
{
    label = NewLabel(this, 8, 10, 14, text, white, TEXT_TOP_LEFT, 225);
    // The row's own fill: no dot until the first status.
    dot = Box(this, width() - 23, height() / 2 - 4, 8, 8, rowFill);
}

RowElementType6::~RowElementType6() = default;

void RowElementType6::currentStatusChanged(int value)
{
    // 0 gives a grey dot and 1 a green one, both with white text. Any other value makes the dot
    // transparent and greys the text, so the row looks inactive; a later 0 or 1 restores both, as
    // each branch sets dot and text together.
    if (value == 0 || value == 1) {
        dot->changeColor(value == 0 ? QStringLiteral("#666666") : QStringLiteral("#00c000"));
        Colour(label, white);
    } else {
        dot->changeColor(QStringLiteral("transparent"));
        Colour(label, QStringLiteral("#666666"));
    }
}

RowElementType8::RowElementType8(QWidget *parent, QString headerText, QString hintText) : QWidget(parent)
{
    setFixedSize(480, 50);
    // The header hangs from y = 3 and the hint stands on y = 50 - 14 = 36, so the two are anchored
    // from opposite ends. The separator takes the last pixel row, y = 49.
    header = NewLabel(this, 15, 3, 14, headerText, white, TEXT_TOP_LEFT, 224);
    hint = NewLabel(this, 15, height() - 14, 14, hintText, grey, TEXT_BOTTOM_LEFT, width() - 20);
    line = new Separator(0, height() - 1, 480, 1, this, Qt::Horizontal);
    setVisible(true);
}

RowElementType8::~RowElementType8() = default;

RowElementType10::RowElementType10(QWidget *parent, QString headerText, QString secondText, int firstKept,
                                   int secondKept, bool arrow, bool selected, bool pressed)
    : Rectangle(0, 0, 280, 40, selected ? selectedFill : rowFill, parent, 0, 0, white, 1.0f),
      arrowFlag(arrow),
      selected(selected),
      pressed(pressed),
      firstKept(firstKept),
      secondKept(secondKept)
{
    const bool dark = selected || pressed;
    // The panel covers the row from x = 10 to its right edge, so every change of fill must go to
    // both the row and the panel, or a strip 10 px wide at the left would differ.
    panel = Box(this, 10, 0, 280, 40, getFillColor());
    header = NewLabel(panel, 0, 5, 14, headerText, dark ? black : white, TEXT_TOP_LEFT);
    // The header starts at y = 5, so adding 9 to its height leaves a 4 px gap. A header 18 px high
    // ends at 23 and the second line starts at 27.
    second = NewLabel(panel, 0, header->height() + 9, 11, secondText, dark ? black : grey, TEXT_TOP_LEFT);
    connect(this, &Rectangle::sigPressed, this, &RowElementType10::slotPressed, Qt::UniqueConnection);
    connect(this, &Rectangle::sigRelease, this, &RowElementType10::slotReleased, Qt::UniqueConnection);
}

RowElementType10::~RowElementType10()
{
    disconnect(this, nullptr, this, nullptr);
}

void RowElementType10::paintNormal()
{
    // Sets texts as well as fills, so it fully undoes a press or a selection whatever state the
    // row was in.
    changeColor(rowFill);
    panel->changeColor(rowFill);
    Colour(header, white);
    Colour(second, grey);
}

void RowElementType10::paintSelected()
{
    // Sets the fills only and expects black texts. After a press they are black already;
    // changeSelected has to set them itself.
    panel->changeColor(selectedFill);
    changeColor(selectedFill);
}

void RowElementType10::slotPressed()
{
    // The pressed fill also covers a selected row here, unlike in RowElementType3, so the release
    // has to repaint in both cases.
    pressed = true;
    changeColor(pressedFill);
    panel->changeColor(pressedFill);
    Colour(header, black);
    Colour(second, black);
}

void RowElementType10::slotReleased()
{
    pressed = false;
    if (selected)
        paintSelected();
    else
        paintNormal();
}

void RowElementType10::changeSelected(bool on)
{
    // Repaints at once, even in the middle of a press. The release then reads the new flag and so
    // ends in the right colours.
    selected = on;
    if (selected) {
        paintSelected();
        Colour(header, black);
        Colour(second, black);
    } else {
        paintNormal();
    }
}

void RowElementType10::arrowVisibleChanged(bool visible)
{
    arrowFlag = visible;
    // The arrow is a child of the row and not of the panel. Being created later, it is stacked
    // above the panel and stays visible at the right end.
    ShowArrow(this, arrowImg, visible);
}
