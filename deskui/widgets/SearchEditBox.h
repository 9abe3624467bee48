// Search field at the top of list screens: a rounded box with a line edit
// (at most 40 characters) that types every keypad key by multi-tap and
// reports each text change, so the screen can filter as the user types.
#pragma once

#include "KeypadEntry.h"

#include <QWidget>

class QKeyEvent;
class QMouseEvent;
class Rectangle;

class SearchEditBox : public QWidget, public KeypadEntry {
    Q_OBJECT
public:
    SearchEditBox(QWidget *parent, int x, int y, int width, int height, int maxLength, QString hint,
                  QString fillColour, int radius, bool keypadOff);
    ~SearchEditBox() override;

    void changeFocus(bool focus);

    // Owner: the length the screen hands to the keyboard.
    int maxLen;
    // Owner: while set, keypad keys are taken without effect.
    bool keypadDisabled;
    QString fillColour;
    Rectangle *boxRect = nullptr;

signals:
    void sigOpenQwerty();
    void sigKeyPressed(int key);
    void sigFocusChanged(bool focus);
    void sigTextChanged(QString text);

public slots:
    void slotOnTextChanged(QString text);
    void slotFocusChanged();
    void slotOnClicked();
    void slotdoubleTapTmrTimeout();
    void slotImgPressed(int index);
    void slotImgRelease(int index);
    void slotImgPressAndHld();
    void slotImgClicked(int index);
    void slotSetCurPosition(int oldPos, int newPos);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void processMultiTapKey(int key);
    void showBackspaceWithMargin(bool show);
};
