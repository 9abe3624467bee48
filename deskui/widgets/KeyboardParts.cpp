/*
 * Builds the widgets both keyboards have in common, with small helpers for focus, mouse tracking
 * and trace output. The background, caption and box are placed in keyboard coordinates, while the
 * field is a child of the box and is placed relative to it.
 */
#include "KeyboardParts.h"

#include "Image.h"
#include "LineEdit.h"
#include "Rectangle.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "WidgetParts.h"

#include <QPalette>
#include <QtDebug>

KeyboardFrame BuildKeyboardFrame(QWidget *keyboard, int x, int y, int titleWidth)
{
    KeyboardFrame f;
    f.background = NewPicture(keyboard, x, y, QStringLiteral("App_Background.png"), IMAGE_TOP_LEFT);
    f.title = NewLabel(keyboard, 10, 10, 14, QStringLiteral("Default field"), QStringLiteral("white"), TEXT_TOP_LEFT,
                       titleWidth, 1, Qt::ElideRight, Qt::AlignJustify);
    f.fieldRect = new Rectangle(8, 36, 222, 34, 4, QStringLiteral("#678099"), QStringLiteral("#445b71"), keyboard, 2,
                                1.0f);
    f.field = new LineEdit(10, 2, 204, 30, f.fieldRect, 0);
    f.field->setFrame(false);
    // This bars focus by click and by Tab only; the setFocus call in ChangeFieldFocus still works.
    f.field->setFocusPolicy(Qt::NoFocus);
    QPalette pal = f.field->palette();
    pal.setColor(QPalette::All, QPalette::Base, QColor(QStringLiteral("#445b71")));
    pal.setColor(QPalette::All, QPalette::Text, QColor(QStringLiteral("#FFFFFF")));
    f.field->setPalette(pal);
    QFont font(uiFontFamily);
    font.setPixelSize(14);
    f.field->setFont(font);
    f.field->setAlignment(Qt::AlignVCenter);
    return f;
}

QWidget *NewKeyPanel(QWidget *keyboard)
{
    auto *panel = new QWidget(keyboard);
    panel->setGeometry(4, 112, 472, 160);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(QStringLiteral("#79848f")));
    panel->setPalette(pal);
    // A plain child widget does not paint its Window colour by itself, so without this the palette
    // change would not show.
    panel->setAutoFillBackground(true);
    return panel;
}

void StopMouseTracking(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets)
        w->setAttribute(Qt::WA_MouseTracking, false);
}

QString FlagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

void TraceFunc(const QString &line)
{
    // Only the output depends on the switch; callers such as ChangeFieldFocus build their text
    // either way.
    if (gPrintFuncDebug)
        qDebug().noquote() << line;
}

void ChangeFieldFocus(const char *owner, LineEdit *field, bool flag)
{
    TraceFunc(QLatin1Char(' ') + QLatin1String(owner) + QStringLiteral("::changeFocus >> flag : ") + FlagText(flag));
    if (flag)
        field->setFocus(Qt::OtherFocusReason);
    else
        field->clearFocus();
}
