/*
 * Turns touches, focus changes and function keys on a text field into signals with its index and
 * calls to the FunctionKeys handlers. Other keys go to QWidget, which leaves them to the parent,
 * and an owner brings them back through processKeyEvent. A click is a left press and a left
 * release, linked by isPressed.
 */
#include "LineEdit.h"

#include "FunctionKeys.h"
#include "ToastNotification.h"
#include "UiConstants.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Key value of a key no model maps.
const int kUnknownKey = 86;

}  // namespace

LineEdit::LineEdit(unsigned int x, unsigned int y, unsigned int width, unsigned int height, QWidget *parent,
                   unsigned char index)
    : QLineEdit(parent), index(index)
{
    setGeometry(int(x), int(y), int(width), int(height));
    setAttribute(Qt::WA_MouseTracking, false);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrame(false);
    connect(this, &QLineEdit::selectionChanged, this, &LineEdit::slotSelectedTextChanged, Qt::UniqueConnection);
    show();
}

LineEdit::~LineEdit() = default;

void LineEdit::processKeyEvent(QKeyEvent *event)
{
    // The qualified call goes past the override below, which would pass the key on instead of
    // typing it.
    QLineEdit::keyPressEvent(event);
}

void LineEdit::slotSelectedTextChanged()
{
    // deselect emits selectionChanged again; the second call finds nothing selected and ends
    // there.
    if (hasSelectedText())
        deselect();
}

void LineEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    FunctionKeyHandlers &keys = FunctionKeys();
    if (key == Qt::Key_F20) {
        if (ToastNotification::toastNoti != nullptr) {
            bool ok = false;
            // The text "12" sends 12, and text that is no number sends 0.
            const int keyIndex = event->text().toInt(&ok, 10);
            const bool sent = keys.procFixedKey && keys.procFixedKey(0, quint8(ok ? keyIndex : 0), 0);
            // The call handler's receivers may have taken the box away.
            if (sent == false && ToastNotification::toastNoti != nullptr)
                ToastNotification::toastNoti->addNotification(uiMsgCantServe);
        }
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F19) {
        // Qt::Key_F1 is 0x01000030, so the mask leaves 0x30 for F1 up to 0x42 for F19.
        const int keyValue = keys.hwKeyToKeyValue ? keys.hwKeyToKeyValue(quint8(key & 0xff)) : kUnknownKey;
        DebugMsg(QStringLiteral("Pressed keyIndex:") + QString::number(keyValue));
        if (keys.accessDssKeyFeature)
            keys.accessDssKeyFeature(keyValue);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void LineEdit::keyReleaseEvent(QKeyEvent *event)
{
    QWidget::keyReleaseEvent(event);
}

void LineEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    pressPos = event->position().toPoint();
    // Emitted before QLineEdit moves the cursor, so directly connected receivers still see the old
    // position.
    emit sigLineEditPress(index);
    QLineEdit::mousePressEvent(event);
    isPressed = true;
}

void LineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || isPressed == false) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    isPressed = false;
    // The NoFocus policy keeps Qt from focusing on a click, so it is done here. The reason given
    // makes focusInEvent report forceFocus as false.
    setFocus(Qt::OtherFocusReason);
    emit sigLineEditRelease(index);
    emit sigMouseClickedOnLineEdit(index);
}

void LineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a double click here and not to mousePressEvent. isPressed stays
    // false, so the release that follows reports no click.
    if (event->button() == Qt::LeftButton)
        emit sigMouseDoubleClicked(index);
    QLineEdit::mouseDoubleClickEvent(event);
}

void LineEdit::mouseMoveEvent(QMouseEvent *event)
{
    QLineEdit::mouseMoveEvent(event);
}

void LineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit sigFocusChange(index, true, event->reason() == Qt::MouseFocusReason);
}

void LineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit sigFocusChange(index, false, false);
}
