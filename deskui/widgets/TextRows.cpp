// RowElementType7 and RowElementType9.
#include "RowElementType7.h"
#include "RowElementType9.h"

#include "Image.h"
#include "Separator.h"
#include "TextLabel.h"
#include "WidgetParts.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

// The family these rows name; the font registration maps it.
const QString rowFamily = QStringLiteral("DejaVuSansCondesed");

// x is the text's left edge and y its vertical centre. The text stays on one line and is elided at
// 450 px.
TextLabel *RowLabel(QWidget *parent, int x, int y, int size, const QString &text, const QString &colour)
{
    return new TextLabel(x, y, size, text, parent, colour, rowFamily, TEXT_LEFT_CENTER, 0, false, 450, 0, true, 1,
                         false, Qt::ElideRight, Qt::AlignJustify);
}

// Strips are 24 high, so a label at y 12 is centred. RowElementType7 puts them at y 1 and 25,
// filling rows 1 to 48 of its 50.
QWidget *Line(QWidget *parent, int y, int width)
{
    QWidget *line = new QWidget(parent);
    line->setGeometry(15, y, width, 24);
    return line;
}

void SetUpHoldTimer(QTimer &timer)
{
    timer.setObjectName(QStringLiteral("holdTimer"));
    timer.setInterval(800);
    // A single-shot timer is inactive once it has fired; the release handlers rely on this to tell
    // a tap from a hold that already clicked.
    timer.setSingleShot(true);
}

Image *PressPicture(QWidget *row)
{
    return NewPicture(row, 0, 0, QStringLiteral("Row_Press.png"), IMAGE_TOP_LEFT);
}

// Returns the row so that it can be sized inside the initializer list, before the row panel is
// built from it.
QWidget *SizedRow(QWidget *row)
{
    row->resize(480, 50);
    return row;
}

}  // namespace

RowElementType7::RowElementType7(QWidget *parent, QString headerText, QString hintText, bool enabled)
    : QWidget(parent), enabled(enabled), rowPanel(SizedRow(this)), holdTimer(this)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_MouseTracking, false);
    QWidget *content = rowPanel.panel();
    headerContainer = Line(content, 1, width());
    header = RowLabel(headerContainer, 0, 12, 16, headerText, QStringLiteral("#FFFFFF"));
    hintContainer = Line(content, 25, width());
    hint = RowLabel(hintContainer, 0, 12, 12, hintText, QStringLiteral("#99acbf"));
    changeEnable(enabled);
    SetUpHoldTimer(holdTimer);
    // The press picture follows the row's own signals: mouse handlers emit sigPressed() and
    // sigRelease(), and these connections add and remove it.
    connect(this, &RowElementType7::sigPressed, this, &RowElementType7::slotPressed, Qt::UniqueConnection);
    connect(this, &RowElementType7::sigRelease, this, &RowElementType7::slotReleased, Qt::UniqueConnection);
    connect(&holdTimer, &QTimer::timeout, this, &RowElementType7::holdExpired, Qt::UniqueConnection);
    show();
}

RowElementType7::~RowElementType7()
{
    // Cuts the timer and the row's connections to itself before the members go.
    holdTimer.disconnect();
    disconnect(this, nullptr, this, nullptr);
}

void RowElementType7::changeEnable(bool on)
{
    enabled = on;
    rowPanel.dimPanel(on ? 1.0f : 0.3f);
    setEnabled(on);
}

void RowElementType7::changeHeaderText(QString text)
{
    header->changeText(text);
}

void RowElementType7::changeHintText(QString text)
{
    hint->changeText(text);
}

void RowElementType7::slotPressed()
{
    // The null check keeps a repeated press from stacking a second picture.
    if (enabled && pressImg == nullptr)
        pressImg = PressPicture(this);
}

void RowElementType7::slotReleased()
{
    // Deleting null does nothing, so a release after a hold, which has already removed the
    // picture, is harmless.
    delete pressImg;
    pressImg = nullptr;
}

void RowElementType7::slotClicked()
{
    // Cleared before the signal so that the release after a hold finds no press and does not click
    // again. The signal comes last because a handler may delete the row.
    pressed = false;
    slotReleased();
    emit sigClicked();
}

void RowElementType7::holdExpired()
{
    // A list that scrolled the row leaves the press to end with its release.
    if (touch.scrolled(this) == false)
        slotClicked();
}

void RowElementType7::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && contentsRect().contains(event->position().toPoint())) {
        touch.press(this);
        pressed = true;
        holdTimer.start(800);
        emit sigPressed();
    }
    QWidget::mousePressEvent(event);
}

void RowElementType7::mouseMoveEvent(QMouseEvent *event)
{
    if (pressed && contentsRect().contains(event->position().toPoint()) == false) {
        // With the timer stopped the release cannot click, even if the pointer comes back. pressed
        // stays set so that sigRelease() still goes out and removes the hidden picture.
        holdTimer.stop();
        if (pressImg != nullptr)
            pressImg->hide();
    }
    QWidget::mouseMoveEvent(event);
}

void RowElementType7::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && pressed) {
        const bool inside = contentsRect().contains(event->position().toPoint());
        // Must be worked out before the timer is stopped, since a running timer is what marks a
        // tap shorter than 800 ms.
        const bool click = inside && holdTimer.isActive() && touch.scrolled(this) == false;
        pressed = false;
        holdTimer.stop();
        // A handler of either signal may delete the row, so the guard is asked after each one
        // before the row is used again.
        EmitGuard guard(this, event);
        emit sigRelease();
        if (guard.alive() == false)
            return;
        if (click)
            emit sigClicked();
        if (guard.alive() == false)
            return;
    }
    QWidget::mouseReleaseEvent(event);
}

RowElementType9::RowElementType9(QWidget *parent, QString text, bool enabled)
    : QWidget(parent), enabled(enabled), holdTimer(this)
{
    setEnabled(enabled);
    setGeometry(0, 0, 480, 50);
    label = RowLabel(this, 15, height() / 2, 16, text, QStringLiteral("#FFFFFF"));
    // The separator takes the last pixel row, y 49 of 50.
    line = new Separator(0, height() - 1, 480, 1, this, Qt::Horizontal);
    SetUpHoldTimer(holdTimer);
    connect(&holdTimer, &QTimer::timeout, this, &RowElementType9::holdExpired, Qt::UniqueConnection);
    show();
}

RowElementType9::~RowElementType9()
{
    holdTimer.disconnect();
}

void RowElementType9::changeEnableFlag(bool on)
{
    // Sets only the flag that slotPressed() and slotClicked() test; Qt's own enabled state is left
    // alone.
    enabled = on;
}

void RowElementType9::slotPressed()
{
    if (enabled && pressImg == nullptr)
        pressImg = PressPicture(this);
}

void RowElementType9::slotReleased()
{
    delete pressImg;
    pressImg = nullptr;
}

void RowElementType9::slotClicked()
{
    // Leaves the press picture in place: after a hold it stays until the release or until the
    // pointer leaves the row.
    if (enabled)
        emit sigClicked();
}

void RowElementType9::holdExpired()
{
    if (touch.scrolled(this) == false)
        slotClicked();
}

void RowElementType9::mousePressEvent(QMouseEvent *event)
{
    // No button is checked, so any mouse button presses this row.
    if (contentsRect().contains(event->position().toPoint())) {
        touch.press(this);
        holdTimer.start(800);
        slotPressed();
    }
    QWidget::mousePressEvent(event);
}

void RowElementType9::mouseMoveEvent(QMouseEvent *event)
{
    if (contentsRect().contains(event->position().toPoint()) == false) {
        // Leaving the row ends the press for good: coming back restarts neither the timer nor the
        // picture.
        holdTimer.stop();
        slotReleased();
    }
    // Moves stop here.
    event->accept();
}

void RowElementType9::mouseReleaseEvent(QMouseEvent *event)
{
    // After a hold has fired the timer is inactive, so the release only removes the picture. Read
    // before stop() for the same reason.
    const bool click = contentsRect().contains(event->position().toPoint()) && holdTimer.isActive()
                       && touch.scrolled(this) == false;
    holdTimer.stop();
    if (click) {
        // The click goes out before the picture is removed, so the row must be known to exist
        // before slotReleased() touches it.
        EmitGuard guard(this, event);
        slotClicked();
        if (guard.alive() == false)
            return;
    }
    slotReleased();
    QWidget::mouseReleaseEvent(event);
}
