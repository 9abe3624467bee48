/*
 * Draws one option row per call, taking the text from the model and the look from three public
 * fields that the list writes. Painting changes none of them, so a new press or choice shows only
 * once the view repaints. Both highlights are matched by row number.
 */
#include "ComboBoxListDelegate.h"

#include "ComboBoxListModel.h"
#include "UiConstants.h"

#include <QIcon>
#include <QPainter>

namespace {

const int kTextLeft = 15;
const int kTextWidth = 230;
const int kMarkLeft = 238;

}  // namespace

ComboBoxListDelegate::ComboBoxListDelegate(QObject *parent) : QAbstractItemDelegate(parent) {}

ComboBoxListDelegate::~ComboBoxListDelegate() = default;

void ComboBoxListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QRect r = option.rect;
    const QString text = index.data(ComboBoxListModel::PopUpOptionRole).toString();
    const bool chosen = selectedRow == index.row();
    // The persistent index turns invalid when its row is removed or the model resets, so a stale
    // press lights no row.
    const bool isPressed = pressed && pressedIndex.isValid() && pressedIndex.row() == index.row();
    const QColor fill(isPressed ? "#325361" : "#22313e");
    QColor textColour(isPressed ? "#5b8ff0" : "#FFFFFF");

    painter->save();
    painter->fillRect(r, fill);
    painter->setPen(QPen(QColor("#394652"), 1));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->setPen(QPen(fill, 1));
    painter->drawLine(r.topLeft(), r.topRight());
    // The side lines stop one pixel above the bottom so that they don't cut the ends off the
    // separator drawn first.
    painter->drawLine(r.topRight(), r.bottomRight() - QPoint(0, 1));
    painter->drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    if (chosen) {
        const QIcon mark(imagePathPrefix + QStringLiteral("PopUpList_Selected.png"));
        mark.paint(painter, QRect(QPoint(r.left() + kMarkLeft, r.top()), r.bottomRight()),
                   Qt::AlignLeft | Qt::AlignVCenter, QIcon::Normal, QIcon::Off);
        // A chosen row has this text colour whether pressed or not; only the fill then shows the
        // press.
        textColour = QColor("#5b8ff0");
    }
    QFont font(uiFontFamily);
    font.setPixelSize(16);
    painter->setFont(font);
    painter->setPen(textColour);
    painter->drawText(QRect(QPoint(r.left() + kTextLeft, r.top()), r.bottomRight()), Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, kTextWidth));
    painter->restore();
}

QSize ComboBoxListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(270, 50);
}
