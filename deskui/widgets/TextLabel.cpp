/*
 * Fits a text to a width and line count, sizes the widget to the result and draws it. Setters that
 * affect size store their value and call layoutText(), which rebuilds the font if needed, fits the
 * text and places the box by its anchor. paintEvent() then draws the stored, already fitted text
 * inside textRect, the same rectangle that decides whether a click counts.
 */
#include "TextLabel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

// Halves are integer divisions: TEXT_CENTER at (100, 50) with a 41x20 box gives (80, 40). For an
// unknown kind *topLeft is left untouched.
bool TextAnchorTopLeft(int kind, int x, int y, int w, int h, QPoint *topLeft)
{
    switch (kind) {
    case TEXT_TOP_LEFT: *topLeft = QPoint(x, y); return true;
    case TEXT_LEFT_CENTER: *topLeft = QPoint(x, y - h / 2); return true;
    case TEXT_BOTTOM_LEFT: *topLeft = QPoint(x, y - h); return true;
    case TEXT_TOP_CENTER: *topLeft = QPoint(x - w / 2, y); return true;
    case TEXT_CENTER: *topLeft = QPoint(x - w / 2, y - h / 2); return true;
    case TEXT_BOTTOM_CENTER: *topLeft = QPoint(x - w / 2, y - h); return true;
    case TEXT_TOP_RIGHT: *topLeft = QPoint(x - w, y); return true;
    case TEXT_RIGHT_CENTER: *topLeft = QPoint(x - w, y - h / 2); return true;
    case TEXT_BOTTOM_RIGHT: *topLeft = QPoint(x - w, y - h); return true;
    default: return false;
    }
}

namespace {

// Words onto at most maxLines lines; the last line takes the rest and is
// elided. A word wider than the line is broken by characters.
QString WrapWords(const QString &text, const TextMeasure &fm, int maxWidth, int maxLines, int *lines)
{
    // Repeated spaces split into empty words, each of which adds its space back.
    const QStringList words = text.split(QLatin1Char(' '));
    QString out;
    QString line;
    // Width of a word already written to out that starts the current line; line holds only what
    // comes after it.
    int carry = 0;
    *lines = 1;
    for (int i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        const bool last = i == words.size() - 1;
        const int lineWidth = carry + fm.width(line);
        const int wordWidth = fm.width(word);
        // The comparison is strict, so text exactly maxWidth wide does not fit. At 10 px a
        // character and maxWidth 100, "hello " takes 60 and "world" 50: 110 is too wide, so
        // "world" moves to the second line and carry becomes 60.
        if (wordWidth + lineWidth < maxWidth) {
            line += word;
            if (last == false)
                line += QLatin1Char(' ');
        } else if (*lines < maxLines) {
            if (line.isEmpty() == false && wordWidth < maxWidth) {
                // No space after the last word: it would count against the
                // width when the line is elided.
                out += line + QLatin1Char('\n') + word;
                if (last == false)
                    out += QLatin1Char(' ');
                line.clear();
                carry = fm.width(word + QLatin1Char(' '));
                ++*lines;
            } else {
                QString broken;
                int sum = 0;
                for (const QChar c : word) {
                    sum += fm.width(QString(c));
                    if (sum + lineWidth >= maxWidth) {
                        broken += QLatin1Char('\n');
                        ++*lines;
                        sum = 0;
                    }
                    broken += c;
                }
                out += line + broken;
                line.clear();
                if (last == false)
                    out += QLatin1Char(' ');
            }
        } else {
            // No lines are left: the rest piles up here, and FitLabelText() elides it.
            line += word + QLatin1Char(' ');
        }
    }
    out += line;
    return out;
}

}  // namespace

FittedText FitLabelText(const QString &text, const TextMeasure &fm, int maxWidth, bool fitToWidth, int maxLines,
                        Qt::TextElideMode elideMode)
{
    // A zero width, fitting switched off or no line limit leaves the text whole at its natural
    // size.
    if (maxWidth == 0 || fitToWidth == false || maxLines <= 0)
        return {text, quint16(fm.width(text)), quint16(fm.height())};
    if (maxLines == 1) {
        const int w = fm.width(text);
        // The box takes the full maxWidth here, even if the elided text comes out narrower.
        if (w >= maxWidth)
            return {fm.elided(text, elideMode, maxWidth), quint16(maxWidth), quint16(fm.height())};
        return {text, quint16(w), quint16(fm.height())};
    }
    int lines = 1;
    QString out = WrapWords(text, fm, maxWidth, maxLines, &lines);
    // Breaking one long word can count past maxLines, so the height is capped.
    const int h = fm.blockHeight(qMin(lines, maxLines));
    // Measures all lines as one run, so a wrapped text normally reaches the cap: 60 + 50 becomes
    // 100 in the example above.
    int w = fm.width(out);
    if (w >= maxWidth)
        w = maxWidth;
    // Without a line break lastIndexOf() gives -1, cut is 0 and the whole text is elided;
    // otherwise only the last line is.
    const int cut = out.lastIndexOf(QLatin1Char('\n')) + 1;
    out = out.left(cut) + fm.elided(out.mid(cut), elideMode, maxWidth);
    return {out, quint16(w), quint16(h)};
}

TextLabel::TextLabel(int x, int y, int fontSize, QString text, QWidget *parent, QString color, QString family,
                     TextLabelAlignment_e anchor, int lightenFactor, bool underline, unsigned short maxWidth,
                     int index, bool fitToWidth, int maxLines, bool italic, Qt::TextElideMode elideMode,
                     QFlags<Qt::AlignmentFlag> alignment)
    : QWidget(parent),
      anchorKind(anchor),
      anchorX(x),
      anchorY(y),
      fontPixelSize(fontSize),
      text(text),
      fontFamily(family),
      textColor(color),
      lightenFactor(quint8(lightenFactor)),
      isUnderline(underline),
      maxWidth(maxWidth),
      fitToWidth(fitToWidth),
      isItalic(italic),
      index(index),
      maxLines(maxLines),
      elideMode(elideMode),
      opacityEffect(new QGraphicsOpacityEffect(this)),
      alignment(alignment)
{
    setObjectName(QStringLiteral("TextLabel"));
    // Needs all the members set above, and builds the font before the first measurement.
    layoutText(true);
    // The label filters its own events, so its Enter and Leave reach eventFilter().
    installEventFilter(this);
    setAttribute(Qt::WA_MouseTracking, false);
    show();
}

TextLabel::~TextLabel() = default;

void TextLabel::buildFont()
{
    // Starts from a fresh font, so a style that was switched off does not linger.
    font = QFont(fontFamily);
    if (isBold)
        font.setWeight(QFont::Bold);
    if (isUnderline)
        font.setUnderline(true);
    if (isItalic)
        font.setStyle(QFont::StyleItalic);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    font.setWordSpacing(0);
    // Only the low 8 bits count, so sizes must lie in 1 to 255: 300 would become 44.
    font.setPixelSize(fontPixelSize & 0xff);
}

void TextLabel::layoutText(bool rebuildFont)
{
    if (rebuildFont)
        buildFont();
    const FittedText fitted = FitLabelText(text, FontTextMeasure(font), maxWidth, fitToWidth, maxLines, elideMode);
    // The fitted text replaces the given one. getText() returns it, and a later layout starts from
    // it; words cut off come back only through changeText().
    text = fitted.text;
    QPoint topLeft;
    if (TextAnchorTopLeft(anchorKind, anchorX, anchorY, fitted.width, fitted.height, &topLeft))
        setGeometry(topLeft.x(), topLeft.y(), fitted.width, fitted.height);
    // QRect's corner points are inclusive, hence the -1: a width of 60 runs from 0 to 59.
    textRect = QRect(QPoint(0, 0), QPoint(fitted.width - 1, fitted.height - 1));
}

void TextLabel::changeText(QString newText)
{
    text = newText;
    layoutText(false);
    // The box may keep its size, in which case setGeometry() alone would not cause a repaint.
    update();
    // Carries the text as given, which can be longer than what getText() now returns.
    emit sigTextChanged(newText);
}

void TextLabel::changeColor(QString color, int factor)
{
    textColor = color;
    lightenFactor = quint8(factor);
    update();
}

void TextLabel::setOpacity(float value)
{
    opacityEffect->setOpacity(value);
    // The effect is installed on the first call, so a label whose opacity was never set paints
    // without it.
    if (graphicsEffect() != opacityEffect)
        setGraphicsEffect(opacityEffect);
}

void TextLabel::setFontSize(unsigned char size)
{
    fontPixelSize = size;
    layoutText(true);
}

void TextLabel::SetBold(bool bold)
{
    isBold = bold;
    layoutText(true);
}

void TextLabel::setOffset(unsigned short x, unsigned short y)
{
    anchorX = x;
    anchorY = y;
    layoutText(false);
}

void TextLabel::setOffset(unsigned short x, unsigned short y, TextLabelAlignment_e anchor)
{
    // The anchor kind must be stored first, because the other overload lays the text out at once.
    anchorKind = anchor;
    setOffset(x, y);
}

void TextLabel::resetGeometry(int x, int y, int width, int lines)
{
    anchorX = x;
    anchorY = y;
    // A width of 0 turns fitting off; any width matters only if the label was built with
    // fitToWidth.
    maxWidth = width;
    maxLines = lines;
    layoutText(true);
}

void TextLabel::updateMaxWidth(int width)
{
    maxWidth = width;
    layoutText(true);
}

bool TextLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        emit sigMouseHover(index, true);
    else if (event->type() == QEvent::Leave)
        emit sigMouseHover(index, false);
    return QWidget::eventFilter(watched, event);
}

void TextLabel::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void TextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && textRect.contains(event->position().toPoint()))
        emit sigTextClick(index);
    // QWidget's handler ignores the event, so it travels on to the parent; a row under the label
    // still sees the release.
    QWidget::mouseReleaseEvent(event);
}

void TextLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && textRect.contains(event->position().toPoint()))
        emit sigTextDoubleClicked(index);
    QWidget::mouseDoubleClickEvent(event);
}

void TextLabel::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void TextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font);
    QColor colour(textColor);
    // 0 means the colour as it is; otherwise the factor is a percentage, so 150 makes it half as
    // bright again.
    if (lightenFactor != 0)
        colour = colour.lighter(lightenFactor);
    painter.setPen(colour);
    painter.drawText(textRect, int(alignment), text);
}
