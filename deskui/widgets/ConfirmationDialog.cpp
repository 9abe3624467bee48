/*
 * Builds a question box and turns a button click into a signal. The constructor stacks a
 * half-transparent layer, the box, its message and a button bar, and shows the result at once.
 * Both buttons are created even when one is not wanted, so the caption methods can use either
 * pointer without a test. Each click slot emits first and hides afterwards.
 */
#include "ConfirmationDialog.h"

#include "IconButton.h"
#include "Rectangle.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

const int kBoxWidth = 280;
const int kBoxHeight = 120;
const int kButtonWidth = 102;
const int kButtonHeight = 36;
const QString kBoxFill = QStringLiteral("#22313e");

IconButton *DialogButton(QWidget *bar, const QString &caption, bool visible)
{
    IconButton *b = new IconButton(bar, imagePathPrefix + QStringLiteral("Confirm_Dialog_Normal.png"),
                                   imagePathPrefix + QStringLiteral("Confirm_Dialog_Press.png"), caption, 0, 0,
                                   kButtonWidth, kButtonHeight, kBoxFill, visible, true);
    b->setFixedSize(kButtonWidth, kButtonHeight);
    return b;
}

}  // namespace

ConfirmationDialog::ConfirmationDialog(QWidget *parent, bool showYes, bool showNo, QString message, QString yesText,
                                       QString noText)
    : QWidget(parent), showYes(showYes), showNo(showNo)
{
    resize(480, 272);
    // Touches on the layer end here.
    setAttribute(Qt::WA_NoMousePropagation, true);
    backdrop = new Rectangle(0, 0, 480, 272, QStringLiteral("#232323"), this, 0, 0, QStringLiteral("#232323"), 0.5f);
    // Created after the backdrop, so the box lies above it; it sits at x 480 / 2 - 280 / 2 = 100
    // and y 272 / 2 - 120 / 2 = 76.
    boxRect = new Rectangle(backdrop->width() / 2 - kBoxWidth / 2, backdrop->height() / 2 - kBoxHeight / 2, kBoxWidth,
                            kBoxHeight, 4, QStringLiteral("#43596b"), kBoxFill, this, 1, 1.0f);
    this->message = new TextLabel(kBoxWidth / 2, 15, 14, message, boxRect, QStringLiteral("#FFFFFF"), uiFontFamily,
                                  TEXT_TOP_CENTER, 0, false, kBoxWidth - 30, 0, true, 2, false, Qt::ElideRight,
                                  Qt::AlignCenter);
    bar = new Rectangle(29, 74, 221, kButtonHeight, kBoxFill, boxRect, 0, 0, QStringLiteral("#FFFFFF"), 1.0f);
    yes = DialogButton(bar, yesText, showYes);
    no = DialogButton(bar, noText, showNo);
    if (showYes && showNo) {
        // 102 - 1 + 18 puts the second button at x 119 and its right edge at 221, the width of the
        // bar.
        no->move(yes->width() - 1 + 18, 0);
    } else if (showYes || showNo) {
        // A single button stays at the bar's left, so the bar itself shrinks to 102 px and moves
        // to x 89 to centre it.
        bar->resetGeometry(kBoxWidth / 2 - kButtonWidth / 2, 74, kButtonWidth, kButtonHeight);
    }
    connect(yes, &IconButton::sigRectClicked, this, &ConfirmationDialog::slotSigYesClicked, Qt::UniqueConnection);
    connect(no, &IconButton::sigRectClicked, this, &ConfirmationDialog::slotSigNoClicked, Qt::UniqueConnection);
    show();
}

ConfirmationDialog::~ConfirmationDialog() = default;

void ConfirmationDialog::changeMessage(QString text)
{
    message->changeText(text);
}

void ConfirmationDialog::changeNoButtonText(QString text)
{
    no->changeButtonText(text);
}

QString ConfirmationDialog::getMessageText() const
{
    return message->getText();
}

void ConfirmationDialog::slotSigYesClicked()
{
    // A receiver may delete the dialog while handling the signal; the guarded pointer then becomes
    // null and hide() is not called on a dead object.
    QPointer<ConfirmationDialog> self(this);
    emit sigYesClicked();
    if (self)
        hide();
}

void ConfirmationDialog::slotSigNoClicked()
{
    QPointer<ConfirmationDialog> self(this);
    emit sigNoClicked();
    if (self)
        hide();
}

void ConfirmationDialog::slotLanguageChanged()
{
    // Captions given to the constructor or to changeNoButtonText() are replaced as well; the
    // message is left alone.
    no->changeButtonText(QCoreApplication::translate("ConfirmationDialog", "No"));
    yes->changeButtonText(QCoreApplication::translate("ConfirmationDialog", "Yes"));
}
