// The status picture of directory and call-log rows says what the row
// status means: 0-5 the buddy's presence, 6-10 the monitored line's state.
// Each row is painted by its window's row painter; its picture is compared
// with the pictogram of that meaning, drawn from the icon font.
#include "CallLog.h"
#include "Contacts.h"

#include "GuiTestKit.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <functional>
#include <memory>

namespace {

struct Meaning {
    int status;
    const char *what;
    const char *pictogram;  // icon font ligature
};

const Meaning kMeanings[] = {
    {0, "absent", "remove_circle_outline"},
    {1, "present", "check_circle"},
    {2, "away", "schedule"},
    {3, "on the phone", "phone_in_talk"},
    {4, "do not disturb", "do_not_disturb_on"},
    {5, "busy", "event_busy"},
    {6, "line idle", "phone"},
    {7, "line busy", "phone_in_talk"},
    {8, "line ringing", "ring_volume"},
    {9, "line on hold", "phone_paused"},
    {10, "line on hold", "phone_paused"},
};

// The opaque pixels of a picture, moved to the top-left of their bounds.
QImage Ink(const QImage &picture)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 128)
                bounds |= QRect(x, y, 1, 1);
    QImage ink(bounds.size(), QImage::Format_Mono);
    ink.fill(0);
    for (int y = 0; y < bounds.height(); ++y)
        for (int x = 0; x < bounds.width(); ++x)
            ink.setPixel(x, y, qAlpha(picture.pixel(bounds.x() + x, bounds.y() + y)) > 128 ? 1 : 0);
    return ink;
}

// Shared opaque pixels over all opaque pixels of two inks.
double Overlap(const QImage &a, const QImage &b)
{
    int both = 0;
    int any = 0;
    for (int y = 0; y < qMax(a.height(), b.height()); ++y) {
        for (int x = 0; x < qMax(a.width(), b.width()); ++x) {
            const bool inA = a.valid(x, y) && a.pixelIndex(x, y) == 1;
            const bool inB = b.valid(x, y) && b.pixelIndex(x, y) == 1;
            both += inA && inB ? 1 : 0;
            any += inA || inB ? 1 : 0;
        }
    }
    return any == 0 ? 0.0 : double(both) / any;
}

// The pictogram as the picture set draws it: side px high, centred.
QImage Pictogram(const char *name, int side)
{
    static const QString family = QFontDatabase::applicationFontFamilies(
                                      QFontDatabase::addApplicationFont(QStringLiteral(ICON_FONT)))
                                      .value(0);
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    QFont font(family);
    font.setPixelSize(side);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(picture.rect(), Qt::AlignCenter, QString::fromLatin1(name));
    return picture;
}

struct RowKind {
    const char *what;
    std::function<QAbstractItemDelegate *()> painter;
    std::function<void(QStandardItem *, int)> fill;
    int width;
};

TEST(PresencePictures, EveryRowStatusShowsItsMeaning)
{
    GuiApp();
    const RowKind kinds[] = {
        {"contacts row", [] { return new ContactDelegate(); },
         [](QStandardItem *row, int status) {
             row->setData(QStringLiteral("Ann"), 33);
             row->setData(QString(), 34);
             row->setData(status, 38);
         },
         480},
        {"call-log row", [] { return new CallLogDelegate(); },
         [](QStandardItem *row, int status) {
             row->setData(QStringLiteral("Ann"), CALL_LOG_NAME_ROLE);
             row->setData(QString(), CALL_LOG_NUMBER_ROLE);
             row->setData(status, CALL_LOG_PRESENCE_ROLE);
             row->setData(QStringLiteral("1"), CALL_LOG_DAY_ROLE);
             row->setData(QStringLiteral("1"), CALL_LOG_MONTH_ROLE);
             row->setData(QStringLiteral("2020"), CALL_LOG_YEAR_ROLE);
         },
         410},
    };
    for (const RowKind &kind : kinds) {
        std::unique_ptr<QAbstractItemDelegate> delegate(kind.painter());
        QStandardItemModel model;
        for (const Meaning &m : kMeanings) {
            SCOPED_TRACE(std::string(kind.what) + ", status " + std::to_string(m.status) + " (" + m.what + ")");
            auto *row = new QStandardItem;
            kind.fill(row, m.status);
            model.appendRow(row);
            QImage painted(kind.width, 50, QImage::Format_ARGB32_Premultiplied);
            painted.fill(Qt::transparent);
            QStyleOptionViewItem option;
            option.rect = painted.rect();
            option.fontMetrics = QFontMetrics(PinnedFont(14));
            {
                QPainter p(&painted);
                delegate->paint(&p, option, model.indexFromItem(row));
            }
            // The picture stands left of the second line, above the separator.
            const QImage shown = Ink(painted.copy(10, 24, 26, 25));
            const int side = m.status <= 5 ? 16 : 18;
            const QImage expected = Ink(Pictogram(m.pictogram, side));
            EXPECT_EQ(shown.size(), expected.size());
            EXPECT_GT(Overlap(shown, expected), 0.85);
        }
    }
}

}  // namespace
