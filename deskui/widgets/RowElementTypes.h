// Further rows of the toolkit's row family, ready for lists and panels:
//   RowElementType1   picture at the left and one line of text, in a box
//   RowElementType2   280 x 40, two lines and a remove picture
//   RowElementType3   280 x 40 selectable, two lines, right text, badge, arrow
//   RowElementType4   picture row with one line of text on it
//   RowElementType5   280 x 40, two lines and a right text
//   RowElementType6   280 x 40, one text and a status dot
//   RowElementType8   480 x 50, header and hint, no touch
//   RowElementType10  280 x 40 selectable, two lines on an inner panel, arrow
#pragma once

#include "Image.h"
#include "Rectangle.h"

#include <QTimer>
#include <QWidget>

// Declares rows that differ in their base: most are a Rectangle whose fill shows the state, one is
// itself an Image, and one is a plain QWidget. Texts and pictures are passed to the constructor,
// which builds the child widgets; the getters hand out those widgets, which still belong to the
// row. Touch slots are driven by signals of the base class or of a child picture, while the
// remaining public slots and changeSelected are for the owner of the row to call.
class ColumnLayout;
class Separator;
class TextLabel;

class RowElementType1 : public Rectangle {
    Q_OBJECT
public:
    RowElementType1(QWidget *parent, int x, int y, int width, int height, QString fillColour, QString picturePath,
                    QString text, bool highlight);
    ~RowElementType1() override;

    Image *picture() const { return image; }
    TextLabel *textLabel() const { return label; }

private:
    Image *image = nullptr;
    TextLabel *label = nullptr;
    QString picturePath;
    QString text;
    bool highlight;
};

// One press on the remove picture leads to at most one report, made by the click or by the 800 ms
// hold, whichever comes first. The row does not remove itself; it only sends the signal.
class RowElementType2 : public Rectangle {
    Q_OBJECT
public:
    RowElementType2(QWidget *parent, QString firstText, QString secondText, bool storedFlag, bool pressed, int x,
                    int y, int index);
    ~RowElementType2() override;

    Image *removePicture() const { return removeImg; }
    TextLabel *firstLabel() const { return first; }
    TextLabel *secondLabel() const { return second; }

signals:
    // Carries the index given to the constructor. There is no setter for it, so a list that closes
    // the gap after a removal has to allow for the old numbers in the remaining rows.
    void sigRemoveImgClicked(int index);

public slots:
    // This slot and slotImgReleased ignore the index; the parameter is there to match the
    // picture's signals.
    void slotImgPressed(int index);
    void slotImgReleased(int index);
    // Connected to the timer's timeout and therefore without an argument, so it reports the stored
    // index.
    void slotPressAndHld();

private:
    void slotImgClicked(int index);

    TextLabel *first = nullptr;
    TextLabel *second = nullptr;
    Image *removeImg = nullptr;
    ColumnLayout *layout = nullptr;
    QString firstText;
    QString secondText;
    bool storedFlag;
    bool pressed;
    int index;
    // Running only while a press is still undecided. The click handler reads this as its sign that
    // the hold has not reported yet.
    QTimer holdTimer;
};

// The selection is fixed at construction, as the class has no call to change it. Press and release
// recolour the row around that fixed state, whereas the arrow and the count can change at any
// time.
class RowElementType3 : public Rectangle {
    Q_OBJECT
public:
    RowElementType3(QWidget *parent, QString firstText, QString secondText, QString thirdText, QString fourthText,
                    int keptValue, bool arrow, bool selected, bool pressed);
    ~RowElementType3() override;

    // Null while no arrow is shown. Hiding the arrow deletes it, so fetch the pointer again after
    // each optionButtonVisibleChanged.
    Image *arrowPicture() const { return arrowImg; }
    TextLabel *headerLabel() const { return header; }
    TextLabel *secondLabel() const { return second; }
    TextLabel *rightLabel() const { return right; }
    Rectangle *countBadge() const { return badge; }
    TextLabel *countLabel() const { return countText; }

public slots:
    void optionButtonVisibleChanged(bool visible);
    // Values below 1 hide the badge, and values above 99 are shown as 99.
    void slotCountChanged(int count);
    void slotPressed();
    void slotReleased();

private:
    bool arrowFlag;
    bool pressed;
    bool selected;
    // Holds the count as it was passed in, without the cap used for display.
    int count = 10;
    // Doubles as the record of whether an arrow exists, so it must be null whenever there is none.
    Image *arrowImg = nullptr;
    TextLabel *header = nullptr;
    TextLabel *second = nullptr;
    TextLabel *right = nullptr;
    ColumnLayout *layout = nullptr;
    Rectangle *badge = nullptr;
    TextLabel *countText = nullptr;
    QString texts[4];
    int keptValue;
};

// The row is the picture itself, so it takes its size from there and the label lies on top as a
// child.
class RowElementType4 : public Image {
    Q_OBJECT
public:
    RowElementType4(QWidget *parent, QString picturePath, QString text, bool highlight, bool pressed);
    ~RowElementType4() override;

    TextLabel *textLabel() const { return label; }

public slots:
    void slotImgPressed();
    void slotImgReleased();

private:
    TextLabel *label = nullptr;
    QString text;
    // Decides the text colour during a press and whether that colour stays after the release.
    bool highlight;
    bool pressed;
};

// Has no slots and no touch handling: the constructor settles the layout, and a later change has
// to go through the labels.
class RowElementType5 : public Rectangle {
    Q_OBJECT
public:
    RowElementType5(QWidget *parent, QString headerText, QString secondText, QString rightText);
    ~RowElementType5() override;

    TextLabel *headerLabel() const { return header; }
    // Never null: with an empty header this label still exists and is only hidden.
    TextLabel *secondLabel() const { return second; }
    TextLabel *rightLabel() const { return right; }

private:
    TextLabel *header = nullptr;
    TextLabel *second = nullptr;
    TextLabel *right = nullptr;
    ColumnLayout *layout = nullptr;
};

class RowElementType6 : public Rectangle {
    Q_OBJECT
public:
    RowElementType6(QWidget *parent, QString text, int status);
    ~RowElementType6() override;

    int getStatus() const { return status; }
    TextLabel *textLabel() const { return label; }
    Rectangle *statusDot() const { return dot; }

public slots:
    // Takes 0 or 1 for the two dot colours; any other value hides the dot and greys the text.
    void currentStatusChanged(int status);

private:
    QString text;
    int status;
    TextLabel *label = nullptr;
    Rectangle *dot = nullptr;
};

class RowElementType8 : public QWidget {
    Q_OBJECT
public:
    RowElementType8(QWidget *parent, QString headerText, QString hintText);
    ~RowElementType8() override;

    TextLabel *headerLabel() const { return header; }
    TextLabel *hintLabel() const { return hint; }
    Separator *separator() const { return line; }

private:
    TextLabel *header = nullptr;
    TextLabel *hint = nullptr;
    Separator *line = nullptr;
};

// Unlike RowElementType3, the selection can be changed after construction. Two fills, the row's
// and the inner panel's, have to be kept equal.
class RowElementType10 : public Rectangle {
    Q_OBJECT
public:
    RowElementType10(QWidget *parent, QString headerText, QString secondText, int firstKept, int secondKept,
                     bool arrow, bool selected, bool pressed);
    ~RowElementType10() override;

    // May be called again with the same value; it simply repaints the same colours.
    void changeSelected(bool on);

    // Null until arrowVisibleChanged(true), and invalid once the arrow is hidden again.
    Image *arrowPicture() const { return arrowImg; }
    Rectangle *innerPanel() const { return panel; }
    TextLabel *headerLabel() const { return header; }
    TextLabel *secondLabel() const { return second; }

public slots:
    void slotPressed();
    void slotReleased();
    void arrowVisibleChanged(bool visible);

private:
    void paintNormal();
    // Leaves the texts alone, so the caller must make sure that they are black.
    void paintSelected();

    bool arrowFlag;
    bool selected;
    bool pressed;
    int firstKept;
    int secondKept;
    Rectangle *panel = nullptr;
    TextLabel *header = nullptr;
    TextLabel *second = nullptr;
    Image *arrowImg = nullptr;
};
