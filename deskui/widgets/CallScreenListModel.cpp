/*
 * Holds the rows as a flat list of Data and serves them to views by role, by name or through plain
 * getters. Every change is wrapped in the begin and end calls of QAbstractItemModel, so attached
 * views stay in step with rows. Appending goes through insertModelData, and the getters go through
 * rowAt, which handles the range check for all three.
 */
#include "CallScreenListModel.h"

#include <QDebug>

CallScreenListModel::CallScreenListModel(QObject *parent) : QAbstractListModel(parent) {}

CallScreenListModel::~CallScreenListModel() = default;

int CallScreenListModel::rowCount(const QModelIndex &) const
{
    return int(rows.size());
}

QVariant CallScreenListModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() == false || index.row() >= rows.size())
        return QVariant();
    const Data &row = rows.at(index.row());
    switch (role) {
    // The text answers both the standard display role and the list's own role, so default and
    // custom delegates can show it.
    case Qt::DisplayRole:
    case PopUpOptionRole: return row.text;
    case CallIdRole: return row.callId;
    case CallStateRole: return row.callState;
    default: return QVariant();
    }
}

QHash<int, QByteArray> CallScreenListModel::roleNames() const
{
    // Starting from the base names keeps Qt's standard roles such as "display" available.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(PopUpOptionRole, "popUpOption");
    names.insert(CallIdRole, "callID");
    names.insert(CallStateRole, "callState");
    return names;
}

void CallScreenListModel::insertModelData(int callId, QString text, int callState, int position)
{
    // Views must be told the position really used, so it is bounded first: with 3 rows, 9 becomes
    // 3 and -2 becomes 0.
    const int at = qBound(0, position, int(rows.size()));
    beginInsertRows(QModelIndex(), at, at);
    rows.insert(at, Data{text, callId, callState});
    endInsertRows();
}

void CallScreenListModel::addModelDataAtIndex(int callId, QString text, int callState, int index)
{
    if (index < 0) {
        qWarning() << "CallScreenListModel: no row" << index;
        return;
    }
    if (index < rows.size()) {
        // A reset makes views drop their current row and selection, even though only one row
        // changes.
        beginResetModel();
        rows[index] = Data{text, callId, callState};
        endResetModel();
        return;
    }
    insertModelData(callId, text, callState, int(rows.size()));
}

void CallScreenListModel::clearModel()
{
    beginResetModel();
    rows.clear();
    endResetModel();
}

CallScreenListModel::Data CallScreenListModel::rowAt(int row) const
{
    // An index outside the rows yields a default Data, which is where the getters' fallback values
    // come from.
    return row >= 0 && row < rows.size() ? rows.at(row) : Data();
}

int CallScreenListModel::getCallId(int row) const
{
    return rowAt(row).callId;
}

int CallScreenListModel::getCallState(int row) const
{
    return rowAt(row).callState;
}

QString CallScreenListModel::getText(int row) const
{
    return rowAt(row).text;
}
