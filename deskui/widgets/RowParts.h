// Parts the settings fields and the list rows share: the dimmable content
// panel over the bottom separator, the field caption, and the rule that
// tells a tap from a scroll of the list under the finger.
#pragma once

#include <QGraphicsOpacityEffect>
#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;
class Separator;
class TextLabel;

// The content of a 480 x 50 row: a plain panel over all but the bottom
// pixel, a one-pixel separator there, and one opacity effect. The effect
// lives on the heap and belongs to the widget it is installed on; it serves
// one widget at a time, so moving it from the row to the panel leaves the
// separator at full opacity from then on.
class RowPanel {
public:
    explicit RowPanel(QWidget *row);

    QWidget *panel() const { return content; }
    Separator *separator() const { return line; }
    QGraphicsOpacityEffect *effect() const { return fx; }
    float opacity() const;
    // The whole row, separator included, drawn at opacity.
    void dimRow(float opacity);
    // Only the panel drawn at opacity.
    void dimPanel(float opacity);

private:
    void dim(QWidget *target, float opacity);

    QWidget *content;
    Separator *line;
    QPointer<QGraphicsOpacityEffect> fx;
};

// Caption of a settings field: 16 px white text whose left edge centre lies
// at (15, y), at most 225 px wide, elided at the right; it takes no touch.
TextLabel *NewFieldCaption(QWidget *panel, int y, const QString &text);

// Where a widget lay on screen when the finger went down. A list that
// scrolls it under the finger further than the kinetic filter's drag
// threshold makes the touch a scroll: no click, no hold-click, no tap.
class TouchPlace {
public:
    void press(const QWidget *widget);
    bool scrolled(const QWidget *widget) const;

private:
    QPoint origin;
    bool pressed = false;
};
