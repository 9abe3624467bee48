/*
 * Turns the raw touch signals of its Rectangle base into key signals that carry the label's text.
 * Presses and releases swap the fill colour, a click becomes sigKeyPressed and a hold becomes
 * sigKeyLongPressed. The text is read from the label at the moment of sending, so relabelling a
 * key also changes what it reports.
 */
#include "QwertyButton.h"

#include "WidgetParts.h"

#include <QTimer>

namespace {

const QString keyFill = QStringLiteral("#3e4d5c");
const QString keyFillPressed = QStringLiteral("#678099");
const QString labelEnabled = QStringLiteral("#FFFFFF");
const QString labelDisabled = QStringLiteral("#A0A0A0");

}  // namespace

// The base constructor takes width before height, so the two swap places here. The white border
// colour is not painted because the border width is 0.
QwertyButton::QwertyButton(QWidget *parent, QString text, bool enabled, int x, int y, int height, int width)
    : Rectangle(x, y, width, height, keyFill, parent, 0, 0, QStringLiteral("#FFFFFF"), enabled ? 1.0f : 0.3f)
{
    setObjectName(QStringLiteral("QwertyButton"));
    // The base's hold timer is a private member, but it is parented to the widget, so it can be
    // found as a direct child and named.
    for (QTimer *t : findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
        t->setObjectName(QStringLiteral("holdTimer"));
    setEnabled(enabled);
    keyLabel = NewLabel(this, width / 2, height / 2, 16, text, enabled ? labelEnabled : labelDisabled, TEXT_CENTER,
                        width, 1, Qt::ElideRight, Qt::AlignJustify);
    connect(this, &Rectangle::sigRectClicked, this, &QwertyButton::slotClicked, Qt::UniqueConnection);
    connect(this, &Rectangle::sigPressAndHold, this, &QwertyButton::slotPressAndHold, Qt::UniqueConnection);
    connect(this, &Rectangle::sigPressed, this, &QwertyButton::slotPressed, Qt::UniqueConnection);
    connect(this, &Rectangle::sigRelease, this, &QwertyButton::slotReleased, Qt::UniqueConnection);
}

QwertyButton::~QwertyButton()
{
    delete keyLabel;
}

void QwertyButton::updateIsEnable(bool enabled, float disabledOpacity)
{
    setEnabled(enabled);
    setOpacity(enabled ? 1.0f : disabledOpacity);
    // The label needs its own colour change because the box's opacity scales only its own colours
    // and does not reach children.
    keyLabel->changeColor(enabled ? labelEnabled : labelDisabled, 0);
}

void QwertyButton::slotPressAndHold()
{
    emit sigKeyLongPressed(keyLabel->getText());
}

// A long hold does not cancel the click: releasing inside after the hold still sends
// sigKeyPressed, following sigKeyLongPressed.
void QwertyButton::slotClicked()
{
    emit sigKeyPressed(keyLabel->getText());
}

void QwertyButton::slotPressed()
{
    changeColor(keyFillPressed);
}

void QwertyButton::slotReleased()
{
    changeColor(keyFill);
}
