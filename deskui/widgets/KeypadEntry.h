// What the edit box and the search box share: multi-tap typing into their
// line edit, the backspace picture at its right end (a tap erases before
// the cursor, a hold empties the text) with its cursor pin, the hint, and
// the double tap that asks the owner for an on-screen keyboard.
#pragma once

#include "RowParts.h"

#include <QString>
#include <QTimer>

class Image;
class LineEdit;
class QWidget;
class TextLabel;

class KeypadEntry {
public:
    int keyPressCount = 0;
    int imgPressCurPos = 0;
    bool holdCurPos = false;
    bool firstTapDone = false;
    // Decimal text of the last multi-tap key; never a repeat at first.
    QString lastKey = QStringLiteral("invalid");
    TextLabel *hintLabel = nullptr;
    QTimer nextCharWaitTmr;
    QTimer imgPressAndHldTmr;
    QTimer doubleTapTmr;
    LineEdit *lineEdit = nullptr;
    Image *backspaceImg = nullptr;

    // Keypad number of a key's text: 0-9, 10 for '*', 11 for '#'; -1 for
    // any other key.
    static int keypadKey(const QString &text);

protected:
    KeypadEntry() = default;
    ~KeypadEntry() = default;

    // Parents and names the timers (single-shot).
    void setUpTimers(QObject *owner);
    void createHint(int x, int height, int width, const QString &hint, const QString &colour);
    void createBackspace(int x, int y);
    void showBackspace(bool show);
    void showHint();

    // Where a multi-tap key writes: the shown text becomes its first
    // replaceAt characters, the character and the rest from the cursor on;
    // an actual text keeps its rest from skipTo on.
    struct TapPlace {
        int replaceAt;
        int skipTo;
        int cursor;
    };
    // Steps 1 and 2 of a multi-tap key: a repeat inside the wait cycles the
    // character before the cursor, any other key starts a new one. False
    // when a new key finds the line edit full.
    bool planMultiTap(int key, bool zeroPlus, TapPlace *place);
    // Writes ch into the line edit as planned.
    void writeMultiTap(const TapPlace &place, const QString &ch);

    // A tap on the text: true when it is the second within the window.
    bool countTap(const QWidget *self);
    void doubleTapTimeout();
    void backspacePressed(const QWidget *self);
    void backspaceReleased();
    // The hold ran out: false when the touch scrolled, else the text goes.
    bool backspaceHeld(const QWidget *self);
    // Undoes the first cursor move while pinned.
    void pinCursor(int oldPos);

    TouchPlace touch;
};
