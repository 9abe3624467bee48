// Parts both on-screen keyboards share: the background, caption, field box,
// field and key panel, built alike.
#pragma once

#include <QString>

#include <initializer_list>

class Image;
class LineEdit;
class QWidget;
class Rectangle;
class TextLabel;

struct KeyboardFrame {
    Image *background;
    TextLabel *title;
    Rectangle *fieldRect;
    LineEdit *field;
};

// Builds the frame in a 480 x 272 keyboard; the background is anchored at
// (x, y) and the caption is at most titleWidth wide.
KeyboardFrame BuildKeyboardFrame(QWidget *keyboard, int x, int y, int titleWidth);
// A 472 x 160 panel at (4, 112) filled with the window colour.
QWidget *NewKeyPanel(QWidget *keyboard);
// The keyboard, its frame and its panels track no mouse moves.
void StopMouseTracking(std::initializer_list<QWidget *> widgets);
// "<prefix>flag : true/false" style flag text.
QString FlagText(bool flag);
// Traces "<owner>::changeFocus >> flag : ..." and gives the field the
// focus (true) or takes it (false).
void ChangeFieldFocus(const char *owner, LineEdit *field, bool flag);
// Writes line when the function trace is on.
void TraceFunc(const QString &line);
