// Base of the list models: roles numbered from 33 with their names added
// to Qt's table, the display role read as role 33, invalid values outside
// the rows and roles, single-row appends, one reset to drop all rows and
// refresh() after bulk changes.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVector>

#include <functional>

class ListModelBase : public QAbstractListModel {
    Q_OBJECT
public:
    static const int kFirstRole = 33;

    explicit ListModelBase(QList<QByteArray> roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void refresh();

protected:
    virtual int rows() const = 0;
    // Value of one row for role kFirstRole + column.
    virtual QVariant value(int row, int column) const = 0;

    // Wrap the change of the rows: add is called between the insert
    // notifications of one row at the end; clear between a model reset.
    void appendWith(const std::function<void()> &add);
    void resetWith(const std::function<void()> &clear);
    // One row at position row: add inserts it, remove takes it out.
    void insertWith(int row, const std::function<void()> &add);
    void removeWith(int row, const std::function<void()> &remove);

private:
    QList<QByteArray> mRoles;
};

// A list of Row records; column reads the value of one role.
template <class Row>
class RowListModel : public ListModelBase {
public:
    using Column = std::function<QVariant(const Row &row, int column)>;
    RowListModel(QList<QByteArray> roles, Column column, QObject *parent = nullptr)
        : ListModelBase(std::move(roles), parent), mColumn(std::move(column))
    {
    }

    void append(const Row &row)
    {
        appendWith([&] { mRows.append(row); });
    }
    void clear()
    {
        resetWith([&] { mRows.clear(); });
    }
    void insertAt(int at, const Row &row)
    {
        insertWith(at, [&] { mRows.insert(at, row); });
    }
    void removeAt(int at)
    {
        removeWith(at, [&] { mRows.remove(at); });
    }
    const QVector<Row> &items() const { return mRows; }
    // Direct access for bulk changes; call refresh() afterwards.
    QVector<Row> &items() { return mRows; }

protected:
    int rows() const override { return mRows.size(); }
    QVariant value(int row, int column) const override { return mColumn(mRows.at(row), column); }

private:
    Column mColumn;
    QVector<Row> mRows;
};
