// Paints the boot splash's eleven 480 x 272 frames and writes them as raw
// RGB565 (low byte first), one after the other, plus a header naming their
// content hash (so a rebuilt picture set never hides behind a cached object).
//   splashgen <out dir> <icon font> <text font>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <cstdio>

namespace {

// The size has to agree with kSplashFrameBytes in BootSplash.h: 480 * 272 pixels of two bytes make
// 261120 bytes a frame.
constexpr int kWidth = 480, kHeight = 272;
// Five steps of 86 make the longest bar 430 pixels, columns 22 to 451, which fits the width of
// 480. BootSplashTest measures the bars with these same numbers, so change both together.
constexpr int kBarX = 22, kBarY = 260, kBarStep = 86;
constexpr char32_t kHandsetGlyph = 0xe61d;  // phone_in_talk

// Set by main once the fonts are loaded and read by TextFont and DrawLogo, so they must be filled
// before the first call of Paint.
QString iconFamily, textFamily;

enum Background { Gradient, Black };

struct Frame {
    Background bg;
    const char *caption;
    bool hyphenProduct;  // "IP-Phone" in the product line
    bool warning;
    // A width of 0 draws no bar either, as Paint draws one only above 0. The first loading frame
    // relies on this.
    int bar;             // progress bar width, -1 for none
};

// The position in this table is the frame's index in the output and must match SplashFrame_e:
// entry 1 is the error frame, 3 to 8 the animation, 9 and 10 the two start messages. Adding or
// moving an entry shifts the frames after it.
const Frame kFrames[] = {
    { Gradient, "Enter Production Test Tool Password", false, false, -1 },
    { Black, "Sorry! Couldn't start the phone.Please contact Kolven Techanical\nSupport", true, true, -1 },
    { Gradient, "Starting...", false, false, -1 },
    { Gradient, "Loading Bound IP Phone...", false, false, 0 * kBarStep },
    { Gradient, "Loading Bound IP Phone...", false, false, 1 * kBarStep },
    { Gradient, "Loading Bound IP Phone...", false, false, 2 * kBarStep },
    { Gradient, "Loading Bound IP Phone...", false, false, 3 * kBarStep },
    { Gradient, "Loading Bound IP Phone...", false, false, 4 * kBarStep },
    { Gradient, "Loading Bound IP Phone...", false, false, 5 * kBarStep },
    { Black, "Loading Standard SIP Phone...", true, false, -1 },
    { Gradient, "Starting Production Test Tool...", false, false, -1 },
};

// Sizes are in pixels, so the layout does not depend on a screen resolution. Without font merging,
// a glyph the given font lacks is not borrowed from another font on the build machine.
QFont TextFont(int px, bool bold)
{
    QFont f(textFamily);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

// Company mark and word mark, centred at the top of the upper half.
void DrawLogo(QPainter &p)
{
    const QFont word = TextFont(36, true);
    const QString name = QStringLiteral("kolven");
    const int markSide = 56, gap = 12;
    // Mark, gap and word are centred as one unit, so the word has to be measured first. If it came
    // to 132 pixels, the total would be 200 and the mark would start at column 140.
    const int total = markSide + gap + QFontMetrics(word).horizontalAdvance(name);
    const QRectF mark((kWidth - total) / 2.0, 22, markSide, markSide);
    QPainterPath rounded;
    rounded.addRoundedRect(mark, 14, 14);
    p.fillPath(rounded, QColor(0x1b, 0xa1, 0xe2));
    QFont icon(iconFamily);
    icon.setPixelSize(38);
    icon.setStyleStrategy(QFont::NoFontMerging);
    p.setFont(icon);
    p.setPen(Qt::white);
    p.drawText(mark, Qt::AlignCenter, QString::fromUcs4(&kHandsetGlyph, 1));
    p.setFont(word);
    // The box may reach past the right edge of the picture: the text is left-aligned, so only the
    // box's left side decides where the word stands.
    p.drawText(QRectF(mark.right() + gap, mark.top(), kWidth, markSide), Qt::AlignVCenter | Qt::AlignLeft, name);
}

// Fills a triangle as high as the box and sets the exclamation mark in it. For the box 30 pixels
// high that Paint passes, the mark is 21 pixels in size, and the top of its box moves down by 6 so
// that it sits in the wider part of the triangle.
void DrawWarning(QPainter &p, const QRectF &box)
{
    QPainterPath tri;
    tri.moveTo(box.center().x(), box.top());
    tri.lineTo(box.right(), box.bottom());
    tri.lineTo(box.left(), box.bottom());
    tri.closeSubpath();
    p.fillPath(tri, QColor(0xf0, 0xc0, 0x00));
    p.setFont(TextFont(int(box.height() * 0.7), true));
    p.setPen(Qt::black);
    p.drawText(box.adjusted(0, box.height() * 0.2, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
}

QImage Paint(const Frame &f)
{
    // This format holds each pixel as one QRgb, which main counts on when it reads the scan lines.
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (f.bg == Gradient) {
        QLinearGradient g(0, 0, 0, kHeight);
        g.setColorAt(0, QColor(0x4a, 0x5c, 0x70));
        g.setColorAt(1, QColor(0x12, 0x18, 0x22));
        p.fillRect(img.rect(), g);
    } else {
        p.fillRect(img.rect(), Qt::black);
    }
    DrawLogo(p);
    p.setFont(TextFont(20, false));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 92, kWidth, 32), Qt::AlignCenter,
               f.hyphenProduct ? QStringLiteral("DORVAN TK420 IP-Phone") : QStringLiteral("DORVAN TK420 IP Phone"));

    // Caption at the bottom left; a warning sign before it where asked.
    int textX = kBarX;
    const QString caption = QString::fromUtf8(f.caption);
    // The caption grows upwards from row 254. The error text has one line break, so its box is 40
    // high and starts at row 214; a single line starts at row 234.
    const int lines = int(caption.count(QLatin1Char('\n'))) + 1;
    const int lineHeight = 20;
    const int bottom = 254;
    if (f.warning) {
        DrawWarning(p, QRectF(kBarX, bottom - 34, 34, 30));
        // The sign covers 34 pixels, so a shift of 44 leaves a gap of 10 before the text.
        textX = kBarX + 44;
    }
    p.setFont(TextFont(15, false));
    p.setPen(Qt::white);
    p.drawText(QRectF(textX, bottom - lines * lineHeight, kWidth - textX - 8, lines * lineHeight),
               Qt::AlignLeft | Qt::AlignBottom, caption);
    p.end();
    // The bar is set pixel by pixel after the painter has ended, so no antialiasing softens its
    // edges and the test can count pixels of one exact colour. A width of 86 fills columns 22 to
    // 107.
    if (f.bar > 0) {
        const QRgb bar = qRgb(0x20, 0xa4, 0xe8);
        for (int y = kBarY; y < kBarY + 2; y++)
            for (int x = kBarX; x < kBarX + f.bar; x++)
                img.setPixel(x, y, bar);
    }
    return img;
}

}  // namespace

int main(int argc, char **argv)
{
    // Must come before the QGuiApplication, which chooses its platform when it is constructed. The
    // offscreen platform needs no display, so the tool can run on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: splashgen <out dir> <icon font> <text font>\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const int iconId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    const int textId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[3]));
    if (iconId < 0 || textId < 0) {
        std::fprintf(stderr, "splashgen: fonts not readable\n");
        return 1;
    }
    iconFamily = QFontDatabase::applicationFontFamilies(iconId).value(0);
    textFamily = QFontDatabase::applicationFontFamilies(textId).value(0);
    QDir().mkpath(outDir);

    QByteArray raw;
    raw.reserve(int(sizeof kFrames / sizeof kFrames[0]) * kWidth * kHeight * 2);
    for (const Frame &f : kFrames) {
        const QImage img = Paint(f);
        for (int y = 0; y < kHeight; y++) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < kWidth; x++) {
                // Keeps the upper 5, 6 and 5 bits of red, green and blue. The bar colour 20 a4 e8
                // becomes 4, 41 and 29, together 0x253d, and is stored as the bytes 3d 25.
                const uint16_t px = uint16_t((qRed(line[x]) >> 3) << 11 | (qGreen(line[x]) >> 2) << 5 | qBlue(line[x]) >> 3);
                raw.append(char(px & 0xff));
                raw.append(char(px >> 8));
            }
        }
    }
    // FNV-1a over the frames.
    uint64_t hash = 0xcbf29ce484222325ull;
    // The cast matters where char is signed: a byte such as 0xa4 would otherwise be sign-extended
    // and flip the upper bits of the hash as well.
    for (char c : raw)
        hash = (hash ^ uint8_t(c)) * 0x100000001b3ull;

    QFile bin(outDir + QStringLiteral("/frames.bin"));
    QFile hdr(outDir + QStringLiteral("/frames_hash.h"));
    // The conditions run from left to right, so the header is opened only after the picture file
    // has taken the full number of bytes.
    if (!bin.open(QIODevice::WriteOnly) || bin.write(raw) != raw.size() || !hdr.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "splashgen: cannot write to %s\n", argv[1]);
        return 1;
    }
    // The hash is padded to 16 hex digits, and its ull suffix suits the unsigned long long
    // constant in Frames.c.
    hdr.write(QStringLiteral("#define SPLASH_FRAMES_HASH 0x%1ull\n").arg(hash, 16, 16, QLatin1Char('0')).toLatin1());
    return 0;
}
