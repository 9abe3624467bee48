// Building blocks shared by the buttons, icons and keys: pictures and
// labels with the toolkit's usual flags, feature picture paths, saved
// copies of touch events.
#pragma once

#include "Image.h"
#include "TextLabel.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QString>

#include <initializer_list>
#include <memory>

// A picture named file behind imagePathPrefix (empty: no picture): the
// given index, enabled, loaded at once, navigation flag set, no early click.
Image *NewPicture(QWidget *parent, int x, int y, const QString &file, pointParaType_e anchor, int index = 0);
// The same for a full resource path.
Image *NewPicturePath(QWidget *parent, int x, int y, const QString &path, pointParaType_e anchor, int index = 0);

// A label in the UI family: lighten factor 0, no underline, index 0, fit to
// width, not italic.
TextLabel *NewLabel(QWidget *parent, int x, int y, int pixelSize, const QString &text, const QString &colour,
                    TextLabelAlignment_e anchor, int maxWidth = 0, int maxLines = 1,
                    Qt::TextElideMode elide = Qt::ElideRight, Qt::Alignment alignment = Qt::AlignJustify);

// "Feature_Id_<id>.png" behind the prefix; empty for feature 200.
QString FeaturePicturePath(int featureId);

// A heap copy of a touch event with one owner.
using SavedTouch = std::unique_ptr<QMouseEvent>;
inline SavedTouch CopyTouch(const QMouseEvent *event)
{
    return SavedTouch(static_cast<QMouseEvent *>(event->clone()));
}

// Image::setOpacity on each picture.
void DimPictures(float opacity, std::initializer_list<Image *> pictures);

// Watches a widget across the signals of one touch: a receiver may delete
// it. Once it is gone, alive() leaves the event accepted, so Qt stops
// passing it on to parents that went with the widget.
class EmitGuard {
public:
    EmitGuard(QObject *widget, QEvent *event) : widget(widget), event(event) {}
    bool alive()
    {
        if (widget.isNull() == false)
            return true;
        event->accept();
        return false;
    }

private:
    QPointer<QObject> widget;
    QEvent *event;
};

// Release of a bar button (left button): sigRelease(), then a click when
// the hold timer still ran and the finger is inside. False when a receiver
// deleted the button.
template <class B>
bool ReleaseBarButton(B *button, QTimer &holdTimer, QMouseEvent *event)
{
    EmitGuard guard(button, event);
    emit button->sigRelease();
    if (guard.alive() == false)
        return false;
    const bool running = holdTimer.isActive();
    holdTimer.stop();
    if (running && button->contentsRect().contains(event->position().toPoint()))
        emit button->sigRectClicked();
    return guard.alive();
}
