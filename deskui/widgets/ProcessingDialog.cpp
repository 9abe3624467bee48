/*
 * Shows a dimmed panel with a centred box and a status text. The constructor builds the layers,
 * shows them at once with the caller's text and takes the focus if asked. Later calls to
 * visibilityChanged() show or hide the whole widget.
 */
#include "ProcessingDialog.h"

#include "Rectangle.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QCoreApplication>

namespace {

const int kPanelWidth = 480;
const int kPanelHeight = 272;
const int kBoxWidth = 220;
const int kBoxHeight = 80;
const int kLanguageFeature = 194;

}  // namespace

ProcessingDialog::ProcessingDialog(QWidget *parent, int labelIndex, QString text, bool storedFlag, bool focusFlag)
    : QWidget(parent), labelIndex(labelIndex), storedFlag(storedFlag), focusFlag(focusFlag)
{
    resize(kPanelWidth, kPanelHeight);
    // Created before the box, so that the box is stacked above the dim layer.
    backdropRect = new Rectangle(0, 0, width(), height(), QStringLiteral("#232323"), this, 0, 0,
                                 QStringLiteral("#232323"), 0.5f);
    // Centred on the panel: x = 240 - 110 = 130 and y = 136 - 40 = 96.
    boxRect = new Rectangle(width() / 2 - kBoxWidth / 2, height() / 2 - kBoxHeight / 2, kBoxWidth, kBoxHeight, 4,
                            QStringLiteral("#43596b"), QStringLiteral("#22313e"), this, 1, 1.0f);
    textLabel = new TextLabel(kBoxWidth / 2, kBoxHeight / 2, 14, text, boxRect, QStringLiteral("#FFFFFF"),
                              uiFontFamily, TEXT_CENTER, 0, false, kBoxWidth, labelIndex, true, 1, false,
                              Qt::ElideRight, Qt::AlignJustify);
    show();
    if (focusFlag)
        setFocus(Qt::OtherFocusReason);
}

ProcessingDialog::~ProcessingDialog() = default;

void ProcessingDialog::visibilityChanged(bool visible, int featureId)
{
    setVisible(visible);
    if (visible == false) {
        storedFlag = false;
        return;
    }
    // Each show overwrites the text, so an owner's own text must be set after this call.
    // Translating here, not once at construction, picks up the language in use at that moment.
    textLabel->changeText(featureId == kLanguageFeature
                              ? QCoreApplication::translate("QObject", "Applying Language...")
                              : QCoreApplication::translate("QObject", "Processing..."));
}
