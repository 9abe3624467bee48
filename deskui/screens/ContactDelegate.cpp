/*
 * Paints a directory row from the model's data roles, with the name on the first line and the
 * presence picture, number and optional note on the second.
 */
#include "Contacts.h"

#include "RowPaint.h"

#include <QPainter>

ContactDelegate::ContactDelegate(QObject *parent) : QAbstractItemDelegate(parent) {}

ContactDelegate::~ContactDelegate() = default;

QSize ContactDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(480, 50);
}

void ContactDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    using namespace rowpaint;
    // These numbers must match the Roles enum in Contacts.cpp, where NameRole is 33 and the others
    // count up from it.
    const QString name = index.data(33).toString();
    const QString number = index.data(34).toString();
    const int status = index.data(38).toInt();
    const QString note = index.data(39).toString();
    const QRect &r = option.rect;
    const QFontMetrics &fm = option.fontMetrics;

    painter->save();
    Separator(painter, r);
    painter->setPen(NamePen());
    painter->setFont(RowFont(16));
    LeftText(painter, fm, 450, name, QPoint(r.left() + 15, r.top() + 3), r);
    const int shift = PresenceIcon(painter, status, QPoint(r.left() + 15, r.top() + 27), r);
    painter->setPen(SecondLinePen());
    painter->setFont(RowFont(12));
    const QString shown = fm.elidedText(number, Qt::ElideRight, 450);
    LeftText(painter, fm, 450, number, QPoint(r.left() + 15 + shift, r.top() + 30), r);
    if (!note.isEmpty()) {
        painter->setFont(RowFont(12, true));
        // The note starts after the number at an estimated 6 pixels per shown character: 10
        // characters and no shift give r.left() + 80.
        LeftText(painter, fm, 450, note, QPoint(r.left() + 20 + 6 * int(shown.size()) + shift, r.top() + 28), r);
    }
    painter->restore();
}
