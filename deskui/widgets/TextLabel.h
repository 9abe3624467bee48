// Text placed by an anchor point; sizes itself to its text, which it can
// elide to a width or wrap onto a number of lines.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QtMath>
#include <QRect>
#include <QString>
#include <QWidget>

// Which point of the text box lies on the anchor point.
enum TextLabelAlignment_e {
    TEXT_TOP_LEFT = 0,
    TEXT_LEFT_CENTER = 1,
    TEXT_BOTTOM_LEFT = 2,
    TEXT_TOP_CENTER = 3,
    TEXT_CENTER = 4,
    TEXT_BOTTOM_CENTER = 5,
    TEXT_TOP_RIGHT = 6,
    TEXT_RIGHT_CENTER = 7,
    TEXT_BOTTOM_RIGHT = 8,
};

// Result of fitting a text to a width and a number of lines.
struct FittedText {
    QString text;
    quint16 width;
    quint16 height;
};

// Text measures used by the fitting; the label measures with its font.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int width(const QString &text) const = 0;
    virtual int height() const = 0;
    // Height of a block of lines as drawn: more than lines x height() when
    // height() rounds the font's line height down.
    virtual int blockHeight(int lines) const { return lines * height(); }
    virtual QString elided(const QString &text, Qt::TextElideMode mode, int width) const = 0;
};

class FontTextMeasure : public TextMeasure {
public:
    explicit FontTextMeasure(const QFont &font) : fm(font), lineHeight(QFontMetricsF(font).height()) {}
    int width(const QString &text) const override { return fm.horizontalAdvance(text); }
    int height() const override { return fm.height(); }
    int blockHeight(int lines) const override
    {
        return lines <= 1 ? height() : qMax(lines * height(), qCeil(lines * lineHeight));
    }
    QString elided(const QString &text, Qt::TextElideMode mode, int width) const override
    {
        return fm.elidedText(text, mode, width);
    }

private:
    QFontMetrics fm;
    qreal lineHeight;
};

FittedText FitLabelText(const QString &text, const TextMeasure &fm, int maxWidth, bool fitToWidth, int maxLines,
                        Qt::TextElideMode elideMode);

// Top-left corner of a w x h text box whose anchor point is (x, y); false
// for an unknown anchor kind.
bool TextAnchorTopLeft(int kind, int x, int y, int w, int h, QPoint *topLeft);

class TextLabel : public QWidget {
    Q_OBJECT
public:
    TextLabel(int x, int y, int fontSize, QString text, QWidget *parent, QString color, QString family,
              TextLabelAlignment_e anchor, int lightenFactor, bool underline, unsigned short maxWidth, int index,
              bool fitToWidth, int maxLines, bool italic, Qt::TextElideMode elideMode,
              QFlags<Qt::AlignmentFlag> alignment);
    ~TextLabel() override;

    QString getText() const { return text; }
    QFont getFont() const { return font; }
    QRect getTextRect() const { return textRect; }
    Qt::Alignment getAlignment() const { return alignment; }
    QString getTextColor() const { return textColor; }
    float getOpacity() const { return float(opacityEffect->opacity()); }
    void changeText(QString newText);
    void changeColor(QString color, int factor);
    void setOpacity(float value);
    void setFontSize(unsigned char size);
    void SetBold(bool bold);
    void setOffset(unsigned short x, unsigned short y);
    void setOffset(unsigned short x, unsigned short y, TextLabelAlignment_e anchor);
    void resetGeometry(int x, int y, int width, int lines);
    void updateMaxWidth(int width);

signals:
    void sigTextClick(int index);
    void sigTextDoubleClicked(int index);
    void sigMouseHover(int index, bool inside);
    void sigTextChanged(QString text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildFont();
    void layoutText(bool rebuildFont);

    TextLabelAlignment_e anchorKind;
    int anchorX;
    int anchorY;
    int fontPixelSize;
    QString text;
    QString fontFamily;
    QString textColor;
    QFont font;
    QRect textRect;
    bool isBold = false;
    quint8 lightenFactor;
    bool isUnderline;
    int maxWidth;
    bool fitToWidth;
    bool isItalic;
    int index;
    int maxLines;
    Qt::TextElideMode elideMode;
    QGraphicsOpacityEffect *opacityEffect;
    Qt::Alignment alignment;
};
