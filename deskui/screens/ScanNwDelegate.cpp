/*
 * Paints one 480 by 50 row of the scan list straight from the model's data roles: the name on top,
 * the security text below it, the signal picture at the right and a line along the bottom edge.
 * Nothing is kept between rows; paint reads what it needs through the index and lets signalLevel
 * choose the picture.
 */
#include "ScanNwDelegate.h"

#include "TextLookup.h"
#include "UiConstants.h"

#include <QIcon>
#include <QPainter>

namespace {

// These numbers must match the roles under which the list's model hands out its data; the compiler
// can't notice a mismatch.
const int kRoleSsid = 33;
const int kRoleAuthMode = 34;
const int kRoleSignal = 35;
const int kRoleCurrent = 36;

}  // namespace

int ScanNwDelegate::signalLevel(int strength)
{
    // Tested from the top down, so each step needs only its lower bound: 24 to 99 gives 3, 23
    // gives 2, and 0 or less gives 1.
    if (strength >= 100)
        return 4;
    if (strength >= 24)
        return 3;
    if (strength >= 1)
        return 2;
    return 1;
}

QSize ScanNwDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(480, 50);
}

void ScanNwDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QAbstractItemModel *model = index.model();
    // An invalid index has no model. The empty QVariant then reads as an empty name and zeros, and
    // the row is drawn with the one-bar picture.
    const auto role = [&](int r) { return model != nullptr ? model->data(index, r) : QVariant(); };
    const QString name = role(kRoleSsid).toString();
    const int security = role(kRoleAuthMode).toInt();
    const int strength = role(kRoleSignal).toInt();
    const bool current = role(kRoleCurrent).toInt() == 1;
    const QRect r = option.rect;

    // The pen and font set below must not leak into whatever is painted next with the same
    // painter.
    painter->save();
    painter->setPen(QPen(QBrush(QColor(QStringLiteral("#435a6d"))), 0, Qt::SolidLine));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());

    painter->setPen(QPen(QBrush(QColor(current ? QStringLiteral("#1ba1e2") : QStringLiteral("#FFFFFF"))), 1,
                         Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QFont font(QStringLiteral("DejaVuSansCondensed"));
    font.setPixelSize(16);
    painter->setFont(font);
    const QString elided = option.fontMetrics.elidedText(name, Qt::ElideRight, 364);
    painter->drawText(QRect(QPoint(r.left() + 15, r.top() + 5), r.bottomRight()), Qt::AlignLeft | Qt::AlignTop,
                      elided);
    font.setPixelSize(14);
    painter->setFont(font);
    painter->drawText(QRect(QPoint(r.left() + 15, r.top() + 25), r.bottomRight()),
                      Qt::AlignLeft | Qt::AlignVCenter, getSecurityText(static_cast<unsigned char>(security)));

    const QIcon icon(imagePathPrefix + QStringLiteral("Signal_Strength_%1.png").arg(signalLevel(strength)));
    icon.paint(painter, QRect(QPoint(r.left() + 441, r.top()), r.bottomRight()), Qt::AlignLeft | Qt::AlignVCenter,
               QIcon::Normal, QIcon::Off);
    painter->restore();
}
