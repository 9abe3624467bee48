/*
 * Adapts a flat list of rows to Qt's model interface, leaving the row count and values to the
 * subclass through rows() and value(). The protected wrappers run a caller's change between the
 * matching begin and end notifications, so attached views stay in step.
 */
#include "ListModelBase.h"

ListModelBase::ListModelBase(QList<QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent), mRoles(std::move(roles))
{
}

int ListModelBase::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : rows();
}

QVariant ListModelBase::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.column() != 0 || index.row() < 0
        || index.row() >= rows())
        return QVariant();
    if (role == Qt::DisplayRole)
        role = kFirstRole;
    // Role 33 gives column 0 and role 34 column 1; lower roles turn negative and are refused.
    const int column = role - kFirstRole;
    if (column < 0 || column >= mRoles.size())
        return QVariant();
    return value(index.row(), column);
}

QHash<int, QByteArray> ListModelBase::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    for (int i = 0; i < mRoles.size(); ++i)
        names.insert(kFirstRole + i, mRoles.at(i));
    return names;
}

void ListModelBase::refresh()
{
    beginResetModel();
    endResetModel();
}

void ListModelBase::appendWith(const std::function<void()> &add)
{
    // Taken before add runs: with four rows, the new one is announced as row 4.
    const int row = rows();
    beginInsertRows(QModelIndex(), row, row);
    add();
    endInsertRows();
}

void ListModelBase::resetWith(const std::function<void()> &clear)
{
    beginResetModel();
    clear();
    endResetModel();
}

void ListModelBase::insertWith(int row, const std::function<void()> &add)
{
    beginInsertRows(QModelIndex(), row, row);
    add();
    endInsertRows();
}

void ListModelBase::removeWith(int row, const std::function<void()> &remove)
{
    beginRemoveRows(QModelIndex(), row, row);
    remove();
    endRemoveRows();
}
