/*
 * Reuses one hidden banner for successive messages. alertMessage stores the text, refits the
 * banner to the label and starts the hide timer, whose timeout runs removeNotification. The text
 * given to the constructor is only stored, not displayed.
 */
#include "AlertNotification.h"

#include "TextLabel.h"
#include "ToastNotification.h"
#include "UiConstants.h"

namespace {

const int kShowMs = 2000;
const int kTextWidth = 248;

}  // namespace

AlertNotification::AlertNotification(QWidget *parent, int x, int y, int width, int height, QString fillColor,
                                     int radius, QString message)
    : Rectangle(x, y, width, height, fillColor, parent, radius, 0, QStringLiteral("#FFFFFF"), 1.0f), message(message)
{
    setObjectName(QStringLiteral("AlertNotification"));
    timer.setObjectName(QStringLiteral("hideTimer"));
    hide();
    textLabel = new TextLabel(width / 2, 2, 12, QStringLiteral("default"), this, QStringLiteral("#FFFFFF"),
                              uiFontFamily, TEXT_TOP_CENTER, 0, false, kTextWidth, 0, true, 2, false, Qt::ElideRight,
                              Qt::AlignCenter);
    resetGeometry(unsigned(width), unsigned(textLabel->height() + 6));
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &AlertNotification::removeNotification, Qt::UniqueConnection);
    hide();
}

AlertNotification::~AlertNotification() = default;

void AlertNotification::alertMessage(QString text)
{
    message = text;
    show();
    textLabel->changeText(NoticeParagraph(text, textLabel->getFont(), kTextWidth));
    // The label's height follows its new text, so this must come after changeText.
    resetGeometry(unsigned(width()), unsigned(textLabel->height() + 6));
    // Starting a running timer restarts it: a second message at 1500 ms keeps the banner up until
    // 3500 ms.
    timer.start(kShowMs);
}

void AlertNotification::removeNotification()
{
    // message is left alone, so lastMessage() still answers after the banner is gone.
    textLabel->changeText(QString());
    hide();
}
