/*
 * Turns a press on a settings row into one sigClicked, either on release or when the hold timer
 * runs out. The running timer marks a press that can still become a click; release, timeout or
 * leaving the row ends it, and leaving emits nothing. The press picture is made on the press and
 * deleted on release or when the pointer leaves in time.
 */
#include "FieldComboIndicator.h"

#include "Image.h"
#include "TextLabel.h"
#include "WidgetParts.h"

#include <QMouseEvent>

namespace {

// Returns the row, so that the constructor can size it inside the initialiser list, before
// RowPanel is built on it.
QWidget *SizedRow(QWidget *row, int x, int y)
{
    row->setGeometry(x, y, 480, 50);
    row->setAttribute(Qt::WA_MouseTracking, false);
    return row;
}

}  // namespace

FieldComboIndicator::FieldComboIndicator(int x, int y, QString name, QString captionText, QString valueText,
                                         bool arrow, bool enabled, QWidget *parent, int index, bool activeFocus)
    : QWidget(parent),
      choiceIndex(index),
      arrow(arrow),
      name(name),
      holdTimer(this),
      rowPanel(SizedRow(this, x, y)),
      enabled(enabled),
      activeFocus(activeFocus)
{
    setEnabled(enabled);
    rowPanel.dimRow(enabled ? 1.0f : 0.2f);
    QWidget *panel = rowPanel.panel();
    caption = NewFieldCaption(panel, panel->height() / 2, captionText);
    arrowImg = NewPicture(panel, width() - 1 - 36, 0, QStringLiteral("Option_Button.png"), IMAGE_TOP_LEFT);
    arrowImg->setVisible(arrow);
    // The right edge of the text is at 480 - 1 - 36 = 443 beside the arrow and at 465 without it.
    value = NewLabel(panel, width() - 1 - (arrow ? 36 : 14), panel->height() / 2, 14, valueText,
                     QStringLiteral("#FFFFFF"), TEXT_RIGHT_CENTER, 200, 1, Qt::ElideMiddle, Qt::AlignRight);
    holdTimer.setObjectName(QStringLiteral("holdTimer"));
    holdTimer.setInterval(800);
    holdTimer.setSingleShot(true);
    connect(&holdTimer, &QTimer::timeout, this, &FieldComboIndicator::slotPressAndHold);
    show();
}

FieldComboIndicator::~FieldComboIndicator()
{
    holdTimer.disconnect();
}

void FieldComboIndicator::setEnable(bool on)
{
    if (on == enabled)
        return;
    setEnabled(on);
    enabled = on;
    rowPanel.dimPanel(on ? 1.0f : 0.2f);
}

void FieldComboIndicator::setIsActiveFocus(bool on)
{
    if (on == activeFocus)
        return;
    // Stored before the signal, so a receiver already reads the new state. The flag follows calls
    // of this method, not focus that Qt moves by itself.
    activeFocus = on;
    if (on)
        setFocus(Qt::OtherFocusReason);
    else
        clearFocus();
    emit sigIsActiveFocusChanged();
}

QString FieldComboIndicator::getFieldText() const
{
    return caption->getText();
}

QString FieldComboIndicator::getValueText() const
{
    return value->getText();
}

void FieldComboIndicator::changeFieldText(QString text)
{
    caption->changeText(text);
}

void FieldComboIndicator::changeValueText(QString text)
{
    value->changeText(text);
}

void FieldComboIndicator::dropPressPicture()
{
    delete pressImg;
    // Null again, so that the next press makes a new picture and a second call deletes nothing.
    pressImg = nullptr;
}

void FieldComboIndicator::mousePressEvent(QMouseEvent *event)
{
    if (enabled) {
        touch.press(this);
        holdTimer.start();
        if (pressImg == nullptr)
            pressImg = NewPicture(this, 0, 0, QStringLiteral("Row_Press.png"), IMAGE_TOP_LEFT);
    }
    QWidget::mousePressEvent(event);
}

void FieldComboIndicator::mouseMoveEvent(QMouseEvent *event)
{
    // Once a hold has fired the timer is idle, so leaving the row then changes nothing and the
    // picture stays until release.
    if (contentsRect().contains(event->position().toPoint()) == false && holdTimer.isActive()) {
        holdTimer.stop();
        dropPressPicture();
    }
    QWidget::mouseMoveEvent(event);
}

void FieldComboIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    if (enabled) {
        // Has to be read before the timer is stopped below. A release inside the row after 300 ms
        // clicks, unless touch reports a scroll; after 900 ms the timer has already fired, so
        // there is no second click.
        const bool click = contentsRect().contains(event->position().toPoint()) && holdTimer.isActive()
                           && touch.scrolled(this) == false;
        holdTimer.stop();
        dropPressPicture();
        // A receiver may delete the row, so timer and picture are dealt with before the emission,
        // and the base handler runs only if the row is still there.
        EmitGuard guard(this, event);
        if (click)
            emit sigClicked();
        if (guard.alive() == false)
            return;
    } else {
        dropPressPicture();
    }
    QWidget::mouseReleaseEvent(event);
}

void FieldComboIndicator::slotPressAndHold()
{
    if (touch.scrolled(this) == false)
        emit sigClicked();
}
