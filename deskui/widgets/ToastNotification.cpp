/*
 * Shows one text at a time in a box that is sized around its label. A message is first broken into
 * words that fit a line, then set and measured through the label's height, and the box is placed
 * from that height. A single-shot timer then empties and hides it; a new message restarts the same
 * timer and replaces the old text.
 */
#include "ToastNotification.h"

#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QFontMetrics>
#include <QStringList>

namespace {

const int kShowMs = 2000;
// Bottom edge of every message: 2 px above the panel's bottom.
const int kBottom = 270;
const int kTextWidth = 240;

}  // namespace

ToastNotification *ToastNotification::toastNoti = nullptr;

QString NoticeParagraph(const QString &text, const QFont &font, int lineWidth)
{
    const QFontMetrics fm(font);
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words) {
        for (QChar &c : word) {
            if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = QLatin1Char(' ');
        }
        if (fm.horizontalAdvance(word) < lineWidth)
            continue;
        QString pieces;
        QString piece;
        for (const QChar c : word) {
            // A piece stays narrower than the line: with 10 px characters and a 240 px line it
            // closes after 23. The isEmpty test keeps a single over-wide character as its own
            // piece instead of adding an empty one.
            if (piece.isEmpty() == false && fm.horizontalAdvance(piece + c) >= lineWidth) {
                pieces += piece + QLatin1Char(' ');
                piece.clear();
            }
            piece += c;
        }
        word = pieces + piece;
    }
    return words.join(QLatin1Char(' '));
}

ToastNotification::ToastNotification(QWidget *parent, int x, int y, int width, int height, int borderWidth,
                                     QString fillColor, QString borderColor, int radius, QString text)
    : Rectangle(x, y, width, height, radius, borderColor, fillColor, parent, static_cast<unsigned char>(borderWidth),
                1.0f)
{
    setObjectName(QStringLiteral("ToastNotification"));
    timer.setObjectName(QStringLiteral("hideTimer"));
    hide();
    toastNoti = this;
    textLabel = new TextLabel(width / 2, 4, 13, QString(), this, QStringLiteral("#FFFFFF"), uiFontFamily,
                              TEXT_TOP_CENTER, 0, false, kTextWidth, 0, true, 2, false, Qt::ElideRight,
                              Qt::AlignCenter);
    textLabel->changeText(NoticeParagraph(text, textLabel->getFont(), kTextWidth));
    const int h = textLabel->height();
    resetGeometry(unsigned(x), unsigned(y - h - 12), unsigned(width), unsigned(h + 8));
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &ToastNotification::removeNotifiaction, Qt::UniqueConnection);
    hide();
}

ToastNotification::~ToastNotification()
{
    // A newer box may have taken the pointer over, and it must survive the end of an older one.
    if (toastNoti == this)
        toastNoti = nullptr;
}

void ToastNotification::addNotification(QString text)
{
    qDebug().noquote() << " ToastNotification::addNotification" << text;
    show();
    textLabel->changeText(NoticeParagraph(text, textLabel->getFont(), kTextWidth));
    const int h = textLabel->height();
    // Top plus height comes to kBottom whatever h is: a 20 px label gives top 242 and height 28, a
    // 40 px label top 222 and height 48.
    resetGeometry(unsigned(x()), unsigned(kBottom - 8 - h), unsigned(width()), unsigned(h + 8));
    timer.start(kShowMs);
}

void ToastNotification::removeNotifiaction()
{
    textLabel->changeText(QString());
    hide();
}

void ToastNotification::slotToastNotificationReceive(QString text)
{
    addNotification(text);
}
