/*
 * Draws one row of the call log straight from the item roles of the model, with coordinates
 * counted from the row's top-left corner. The painting order matters: separator and texts come
 * first, then the pressed picture over them, and last the missed-call badge on top. The pressed
 * row is read from pressedRow at paint time, so whoever changes it must also have the list
 * repainted.
 */
#include "CallLog.h"

#include "DateTimeFormat.h"
#include "MainWindow.h"
#include "BaseConfig.h"
#include "Clock.h"
#include "Phone.h"
#include "RowPaint.h"
#include "UiConstants.h"

#include <QPainter>

namespace {

const int kElide = 364;

}  // namespace

CallLogDelegate::CallLogDelegate(QObject *parent) : QAbstractItemDelegate(parent)
{
    // Stretched once to the size sizeHint gives, so painting a pressed row needs no scaling; the
    // two sizes must change together.
    rowPressPixmap = QPixmap(imagePathPrefix + QStringLiteral("Row_Press.png"))
                         .scaled(410, 50, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    rowPressIcon = QIcon(rowPressPixmap);
}

CallLogDelegate::~CallLogDelegate() = default;

QSize CallLogDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(410, 50);
}

void CallLogDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    using namespace rowpaint;
    const QString name = index.data(CALL_LOG_NAME_ROLE).toString();
    const QString number = index.data(CALL_LOG_NUMBER_ROLE).toString();
    const int status = index.data(CALL_LOG_PRESENCE_ROLE).toInt();
    const int missed = index.data(CALL_LOG_MISSED_COUNT_ROLE).toInt();
    const QRect &r = option.rect;
    const QFontMetrics &fm = option.fontMetrics;

    painter->save();
    Separator(painter, r);

    // The flag is tested before the name and number, so a flagged row reads Private whatever else
    // it holds.
    QString first = CallLog::tr("Unknown");
    if (index.data(CALL_LOG_CLI_PRESENT_ROLE).toBool())
        first = CallLog::tr("Private");
    else if (!name.isEmpty())
        first = name;
    else if (!number.isEmpty())
        first = number;
    painter->setPen(NamePen());
    painter->setFont(RowFont(16));
    // Without a name the row has a single caller line, set lower at 13; with one, it moves up to 4
    // to make room for the number.
    LeftText(painter, fm, kElide, first, QPoint(r.left() + 15, r.top() + (name.isEmpty() ? 13 : 4)), r);

    // A presence of 255, or a missing name, drops both the icon and the note.
    const bool details = status != 255 && !name.isEmpty();
    const int shift = details ? PresenceIcon(painter, status, QPoint(r.left() + 15, r.top() + 28), r) : 0;
    painter->setPen(SecondLinePen());
    painter->setFont(RowFont(12));
    const QString shown = fm.elidedText(number, Qt::ElideRight, kElide);
    if (!name.isEmpty())
        LeftText(painter, fm, kElide, number, QPoint(r.left() + 15 + shift, r.top() + 31), r);

    const QString day = index.data(CALL_LOG_DAY_ROLE).toString();
    const QString month = index.data(CALL_LOG_MONTH_ROLE).toString();
    const QString year = index.data(CALL_LOG_YEAR_ROLE).toString();
    QString when;
    if (!isToday(day, month, year)) {
        // Without a clock the year passed on is 0.
        const int thisYear = gTimeDb != nullptr ? gTimeDb->GetSystemYear() : 0;
        when = getDateStringByDate(day, month, year, QString::number(thisYear)) + QStringLiteral(", ");
    }
    const Phone *phone = gPhoneDb;
    when += getTimeStringByFormat(index.data(CALL_LOG_HOUR_ROLE).toString(), index.data(CALL_LOG_MINUTE_ROLE).toString(),
                                  phone != nullptr && phone->getTimeFormat());
    painter->drawText(QRect(QPoint(r.left(), r.top() + 30), QPoint(r.right() - 15, r.bottom())), Qt::AlignRight,
                      when);

    if (details) {
        painter->setFont(RowFont(12, true));
        // The note starts after the number at an estimated 6 pixels a character: ten characters
        // put it at 20 + 60 = 80, plus the icon's shift.
        LeftText(painter, fm, kElide, index.data(CALL_LOG_NOTE_ROLE).toString(),
                 QPoint(r.left() + 20 + 6 * int(shown.size()) + shift, r.top() + 29), r);
    }

    if (index.row() == pressedRow)
        rowPressIcon.paint(painter, r, Qt::AlignLeft, QIcon::Normal, QIcon::Off);

    if (missed != 0) {
        const QPen badge = Pen("#b20205", 0);
        painter->setFont(RowFont(12));
        painter->setPen(badge);
        painter->setBrush(badge.color());
        const QRect square(r.left() + 375, r.top() + 3, 18, 18);
        painter->drawRoundedRect(square, 2, 2, Qt::AbsoluteSize);
        painter->setPen(NamePen());
        painter->setFont(RowFont(12));
        // Counts of 100 and more stay at 99 to fit the 18-pixel square.
        painter->drawText(QRect(square.topLeft(), QPoint(r.left() + 392, r.top() + 20)), Qt::AlignCenter,
                          missed < 100 ? QString::number(missed) : QStringLiteral("99"));
    }
    painter->restore();
}
