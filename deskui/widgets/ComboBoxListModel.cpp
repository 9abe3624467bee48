/*
 * Keeps the option rows in one list and tells attached views about each change to it. The public
 * add calls build a row and hand it to append or put, which wrap the edit in the matching begin
 * and end calls. The getters read through rowAt, so a bad row number gives defaults instead of an
 * out-of-range access.
 */
#include "ComboBoxListModel.h"

#include <QDebug>

ComboBoxListModel::ComboBoxListModel(QObject *parent) : QAbstractListModel(parent) {}

ComboBoxListModel::~ComboBoxListModel() = default;

int ComboBoxListModel::rowCount(const QModelIndex &) const
{
    return int(rows.size());
}

QVariant ComboBoxListModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() == false || index.row() >= rows.size())
        return QVariant();
    const DataModel &row = rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case PopUpOptionRole: return row.popUpOption;
    case SelectedIconRole: return row.selectedIcon;
    case PortTypeRole: return row.portType;
    default: return QVariant();
    }
}

QHash<int, QByteArray> ComboBoxListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(PopUpOptionRole, "popUpOption");
    names.insert(SelectedIconRole, "selectedIcon");
    names.insert(PortTypeRole, "PortType");
    return names;
}

void ComboBoxListModel::append(const DataModel &row)
{
    const int n = int(rows.size());
    beginInsertRows(QModelIndex(), n, n);
    rows.append(row);
    endInsertRows();
}

void ComboBoxListModel::put(const DataModel &row, int at)
{
    if (at < 0) {
        qWarning() << "ComboBoxListModel: no row" << at;
        return;
    }
    // No gap is filled: with 3 rows, a request for row 7 adds row 3.
    if (at >= rows.size()) {
        append(row);
        return;
    }
    beginResetModel();
    rows[at] = row;
    endResetModel();
}

void ComboBoxListModel::addModelData(QString text, int value)
{
    append({text, QString(), value});
}

void ComboBoxListModel::addModelData(QString text, QString picture)
{
    append({text, picture, -1});
}

void ComboBoxListModel::addModelDataAtIndex(QString text, int value, int row)
{
    put({text, QString(), value}, row);
}

// Here the row comes before the value, the reverse of the overload without a picture; both are
// int, so a swap compiles.
void ComboBoxListModel::addModelDataAtIndex(QString text, QString picture, int row, int value)
{
    put({text, picture, value}, row);
}

void ComboBoxListModel::clearModel()
{
    beginResetModel();
    rows.clear();
    endResetModel();
}

void ComboBoxListModel::refresh()
{
    // The rows stay as they are; the reset makes views read them again and invalidates persistent
    // indexes.
    beginResetModel();
    endResetModel();
}

DataModel ComboBoxListModel::rowAt(int row) const
{
    return row >= 0 && row < rows.size() ? rows.at(row) : DataModel();
}

QString ComboBoxListModel::getData(int row) const
{
    return rowAt(row).popUpOption;
}

// A row added with a picture and no value also gives -1.
int ComboBoxListModel::getPortType(int row) const
{
    return rowAt(row).portType;
}

int ComboBoxListModel::getFacilityId(int row) const
{
    return getPortType(row);
}
