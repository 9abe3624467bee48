// The call screen's dial box: the number being dialled for the active
// call. In the digit modes every key goes into the text and the whole text
// becomes the digit handler's buffer; mode 0 only collects keys, modes 2
// and 4 enter multi-tap letters locally, modes 3 and 4 echo as a password.
#pragma once

#include "Image.h"

#include <QString>
#include <QTimer>

class LineEdit;
class QKeyEvent;
class TextLabel;

class CallEditBox : public Image {
    Q_OBJECT
public:
    CallEditBox(QWidget *parent, int x, int y, int mode, bool visible);
    ~CallEditBox() override;

    int getEditMode() const { return editMode; }
    void setEditMode(int mode);
    void setScrollingFlag(bool flag) { scrollingFlag = flag; }
    int getMaxCurPos() const { return textLength; }
    void setDigitBuffer(QString key);
    void setDefaultData();
    void changeVisibility(bool show);
    void changeFocus(bool wanted);
    void changePlaceHolderString(QString text);

    // For tests and the screens around it.
    int getCursorIndex() const { return cursorIndex; }
    LineEdit *lineEditWidget() const { return lineEdit; }
    TextLabel *placeHolder() const { return placeHolderLabel; }
    QTimer *tapTimer() { return &multiTapTimer; }
    QString text() const;

public slots:
    void slotDigitBufferChanged();
    void placeHolderTextVisibleChanged(QString text);
    void slotTimerTimeout();
    void slotFocusChanged(quint8 index, bool isFocusIn, bool forceFocus);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void appendDigits(const QString &key);
    void enterDigit(QString key);
    void enterMultiTapCharacter(const QString &key);
    void replaceAtCursor(const QString &character, const QString &key);
    void moveCursorRight();
    void moveCursorLeft();
    void markCursorCharacter();
    QString tapCharacter(const QString &key, int count) const;

    LineEdit *lineEdit = nullptr;
    TextLabel *placeHolderLabel = nullptr;
    QTimer multiTapTimer{this};
    bool focusWanted = false;
    QString digitBufferCopy;
    QString lastKey;
    int textLength = 0;
    int tapCount = 1;
    int editMode = 1;
    int cursorIndex = 0;
    bool scrollingFlag = true;
};

// Whether a key text is a dial key: "0".."9" by string order, "*" or "#".
bool IsDialKeyText(const QString &text);
