// Rounded single-line entry box: a line edit in a painted box with keypad
// multi-tap entry by edit mode (EditBoxMode.h), a masked-password mode that
// keeps the real text in actualValueText, the backspace picture, a hint
// while empty, focus colours, a double tap that asks the owner for an
// on-screen keyboard (sigOpenQwerty) and a signal at a given text length.
// The box validates nothing; owners check saved values themselves.
#pragma once

#include "EditBoxMode.h"
#include "KeypadEntry.h"
#include "Rectangle.h"

class QKeyEvent;

class EditBox : public Rectangle, public KeypadEntry {
    Q_OBJECT
public:
    EditBox(QWidget *parent, int x, int y, int width, int height, int maxLength, QString hint, QString fillColour,
            QString borderColour, int borderWidth, int radius, bool enabled, int index, bool serverAddrMode,
            unsigned char editMode, bool keepGivenColours);
    ~EditBox() override;

    void resizeGeometry(int x, int y, int width, int height);
    // The real text in mode 4, the shown text otherwise.
    QString getInputText() const;
    void setMaxLen(int length);
    void setEditMode(int mode);
    // Keeps text as the actual text and shows one star per character.
    void setAlphaNumPwd(QString text);
    void changeEnable(bool enabled);
    void changeVisibility(bool visible);

    bool editEnabled;
    // Owner: multi-tap takes the server-address sequences.
    bool serverAddrMode;
    bool keepGivenColours;
    quint8 editMode;
    int index;
    // Owner: text length that emits sigMatchLength; 0 never.
    int matchLength = 0;
    int maxLen;
    // Owner: the real text behind the stars.
    QString actualValueText;

signals:
    void sigOpenQwerty();
    void sigMatchLength();
    void sigNextCharWaitTmrRunningChanged();
    void sigKeyPressed(int key);

public slots:
    void slotOnTextChanged(QString text);
    void slotOnClicked();
    void slotOnPressed();
    void slotdoubleTapTmrTimeout();
    void slotFocusChanged(quint8 index, bool focusIn, bool forcedFocus);
    void slotImgPressed(int index);
    void slotImgRelease(int index);
    void slotImgPressAndHld();
    void slotImgClicked(int index);
    void slotnextCharWaitTmrRunningChanged();
    void slotSetCurPosition(int oldPos, int newPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Qt turns the second press of a quick double tap into a double
    // click, which the line edit reports instead of a press and a click.
    void secondPressAsTap();
    void processMultiTapKey(int key);
    void typeKey(QKeyEvent *event);
    // Stops a running wait and says so (commits the pending character).
    void endWait();
    void applyLength();
    void showColours(bool focused);
};
