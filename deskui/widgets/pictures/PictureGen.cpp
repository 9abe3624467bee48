// Paints the phone's picture set from the picture table and writes the
// resource collection file for it.
//   picgen <out dir> <icon font> <icon name map> <text font> [factory]
// With "factory" it paints the test station's pictures instead, for its
// resource prefix.
#include "PictureTable.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

// Pictogram names and their code points, filled by LoadIconNames before the first picture is
// painted. The two family names below are set in main as well, since DrawGlyph and the logo need
// them.
QHash<QString, char32_t> iconCodes;
QString iconFamily;
QString textFamily;

// False when the file cannot be opened or holds no matching pair. Text that does not match is
// passed over, and a name listed twice keeps its last code.
bool LoadIconNames(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text) == false)
        return false;
    // Lines of the form:  "name": e8b8,
    const QRegularExpression re(QStringLiteral("\"([a-z0-9_]+)\"\\s*:\\s*([0-9a-fA-F]+)"));
    auto it = re.globalMatch(QString::fromUtf8(f.readAll()));
    while (it.hasNext()) {
        const auto m = it.next();
        iconCodes.insert(m.captured(1), char32_t(m.captured(2).toUInt(nullptr, 16)));
    }
    return iconCodes.isEmpty() == false;
}

// An empty name means no paint: transparent, where QColor of an empty string would be an invalid
// colour.
QColor Colour(const QString &name)
{
    return name.isEmpty() ? QColor(Qt::transparent) : QColor(name);
}

// Draws one pictogram centred in box, side px high.
bool DrawGlyph(QPainter &p, const QRectF &box, const QString &name, const QColor &colour, int side)
{
    const auto it = iconCodes.constFind(name);
    if (it == iconCodes.constEnd())
        return false;
    QFont font(iconFamily);
    font.setPixelSize(side);
    // Without this Qt may fetch a character that the icon font lacks from another font, and the
    // picture would show a foreign shape instead of failing.
    font.setStyleStrategy(QFont::NoFontMerging);
    if (QFontMetrics(font).inFontUcs4(uint(*it)) == false)
        return false;
    p.setFont(font);
    p.setPen(colour);
    const char32_t code = *it;
    p.drawText(box, Qt::AlignCenter, QString::fromUcs4(&code, 1));
    return true;
}

QPainterPath Rounded(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Paints one table row onto an image of the row's size. False means a pictogram that could not be
// drawn or a kind without a case; main counts it and does not save the image.
bool Paint(const PictureSpec &s, QImage &img)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF all(0, 0, s.width, s.height);
    const QColor fg = Colour(s.fg);
    const QColor bg = Colour(s.bg);
    const int shortSide = qMin(s.width, s.height);
    switch (s.kind) {
    case PIC_GLYPH:
        if (s.glyph.isEmpty())
            return false;
        // As high as the shorter side: a 60 x 44 picture gets a 44 px pictogram in its middle.
        return DrawGlyph(p, all, s.glyph, fg, shortSide);
    case PIC_BUTTON:
    case PIC_RING: {
        const QRectF r = all.adjusted(1, 1, -1, -1);
        p.fillPath(Rounded(r, 6), bg);
        if (s.kind == PIC_BUTTON) {
            p.setPen(QPen(bg.lighter(130), 1));
            p.drawPath(Rounded(r, 6));
        }
        return DrawGlyph(p, all, s.glyph, fg, int(shortSide * 0.7));
    }
    case PIC_BAR: {
        QLinearGradient g(0, 0, 0, s.height);
        g.setColorAt(0, bg.lighter(118));
        g.setColorAt(1, bg.darker(112));
        p.fillRect(all, g);
        // The 1 px edge line depends on the file name: at the bottom when it starts with Top, so
        // at y 45 in Top_Bar.png, else at y 0. Renaming a bar can move the line.
        p.fillRect(QRectF(0, s.name.startsWith(QLatin1String("Top")) ? s.height - 1 : 0, s.width, 1), fg);
        return true;
    }
    case PIC_PANEL: {
        const qreal radius = qMin(8.0, shortSide / 4.0);
        // The pen is 1.5 wide and half of it falls outside the path, so 0.75 of inset keeps the
        // outline in the image.
        const QRectF r = all.adjusted(0.75, 0.75, -0.75, -0.75);
        if (bg.alpha() > 0) {
            QLinearGradient g(0, 0, 0, s.height);
            g.setColorAt(0, bg.lighter(110));
            g.setColorAt(1, bg);
            p.fillPath(Rounded(r, radius), g);
        }
        p.setPen(QPen(fg, 1.5));
        p.drawPath(Rounded(r, radius));
        return true;
    }
    case PIC_CIRCLE:
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        p.drawEllipse(all.adjusted(0.5, 0.5, -0.5, -0.5));
        return s.glyph.isEmpty() || DrawGlyph(p, all, s.glyph, fg, int(shortSide * 0.7));
    case PIC_TRACK:
        p.fillPath(Rounded(all, s.height / 2.0), bg);
        return true;
    case PIC_KNOB: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        // The shadow goes first. In a 28 px picture it reaches down to y 28 and the knob with its
        // pen to y 26, so 2 px of it show below.
        p.drawEllipse(all.adjusted(1, 2, -1, 0));
        p.setBrush(bg);
        p.setPen(QPen(fg, 3));
        p.drawEllipse(all.adjusted(2.5, 1.5, -2.5, -3.5));
        return true;
    }
    case PIC_SWITCH_ON:
    case PIC_SWITCH_OFF: {
        const QRectF groove = all.adjusted(1, 3, -1, -3);
        p.fillPath(Rounded(groove, groove.height() / 2), bg);
        const QRectF rim = groove.adjusted(0.75, 0.75, -0.75, -0.75);
        p.setPen(QPen(fg, 1.5));
        p.drawPath(Rounded(rim, rim.height() / 2));
        const qreal d = s.height - 2;
        // At 70 x 32 the knob is 30 wide and starts at x 39 for on and x 1 for off, 1 px from
        // either end.
        const qreal x = s.kind == PIC_SWITCH_ON ? s.width - d - 1 : 1;
        p.setPen(Qt::NoPen);
        p.setBrush(fg);
        p.drawEllipse(QRectF(x, 1, d, d));
        return true;
    }
    case PIC_LINE:
        p.fillRect(all, bg);
        return true;
    case PIC_BACKDROP: {
        QRadialGradient g(s.width * 0.5, s.height * 0.35, s.width * 0.7);
        g.setColorAt(0, bg.lighter(135));
        g.setColorAt(1, bg.darker(115));
        p.fillRect(all, g);
        return true;
    }
    case PIC_LOGO: {
        const QRectF mark(4, (s.height - 56) / 2.0, 56, 56);
        p.fillPath(Rounded(mark, 14), bg);
        if (DrawGlyph(p, mark, s.glyph, fg, 38) == false)
            return false;
        QFont font(textFamily);
        font.setBold(true);
        const QString word = QStringLiteral("kolven");
        int px = 38;
        // Steps down from 38 px until the word fits the width less 70, which is 122 px in a 192 px
        // picture. px is lowered right after use, so the smallest size set is 9.
        do {
            font.setPixelSize(px--);
        } while (px > 8 && QFontMetrics(font).horizontalAdvance(word) > s.width - 70);
        p.setFont(font);
        p.setPen(fg);
        p.drawText(QRectF(66, 0, s.width - 66, s.height), Qt::AlignVCenter | Qt::AlignLeft, word);
        return true;
    }
    case PIC_EMPTY:
        return true;
    case PIC_POINTER: {
        QPainterPath tri;
        // Here the pictogram column holds a direction, not a font name; whatever is not "up"
        // points down.
        if (s.glyph == QLatin1String("up")) {
            tri.moveTo(0, s.height);
            tri.lineTo(s.width / 2.0, 0);
            tri.lineTo(s.width, s.height);
        } else {
            tri.moveTo(0, 0);
            tri.lineTo(s.width / 2.0, s.height);
            tri.lineTo(s.width, 0);
        }
        tri.closeSubpath();
        p.fillPath(tri, fg);
        return true;
    }
    }
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    // Has to come before QGuiApplication, which loads its platform plugin on construction;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool factory = argc == 6 && QByteArray(argv[5]) == "factory";
    if (argc != 5 && !factory) {
        std::fprintf(stderr, "usage: picgen <out dir> <icon font> <icon name map> <text font> [factory]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const int iconId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    const int textId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[4]));
    if (iconId < 0 || textId < 0 || LoadIconNames(QString::fromLocal8Bit(argv[3])) == false) {
        std::fprintf(stderr, "picgen: fonts or icon names not readable\n");
        return 1;
    }
    iconFamily = QFontDatabase::applicationFontFamilies(iconId).value(0);
    textFamily = QFontDatabase::applicationFontFamilies(textId).value(0);
    QDir().mkpath(outDir + QStringLiteral("/images"));

    QString qrc;
    QTextStream qs(&qrc);
    qs << "<RCC>\n  <qresource prefix=\"" << (factory ? "/qml/TK420_Production/Images" : "/qml_TK430/images")
       << "\">\n";
    int failures = 0;
    for (const PictureSpec &s : factory ? FactoryPictureTable() : PictureTable()) {
        QImage img(s.width, s.height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and a pictogram covers just part of them.
        img.fill(Qt::transparent);
        if (Paint(s, img) == false) {
            std::fprintf(stderr, "picgen: cannot paint %s (glyph \"%s\")\n", qPrintable(s.name),
                         qPrintable(s.glyph));
            ++failures;
            continue;
        }
        if (img.save(outDir + QStringLiteral("/images/") + s.name, "PNG") == false) {
            std::fprintf(stderr, "picgen: cannot write %s\n", qPrintable(s.name));
            ++failures;
            continue;
        }
        // The file is found relative to the list as images/<name>, but the alias registers it as
        // the bare name right under the prefix.
        qs << "    <file alias=\"" << s.name << "\">images/" << s.name << "</file>\n";
    }
    qs << "  </qresource>\n</RCC>\n";
    QFile out(outDir + QStringLiteral("/pictures.qrc"));
    // After a failure the test stops before open, so an earlier pictures.qrc is neither emptied
    // nor replaced, and exit code 1 reports it.
    if (failures != 0 || out.open(QIODevice::WriteOnly | QIODevice::Truncate) == false)
        return 1;
    out.write(qrc.toUtf8());
    return 0;
}
