// Rows of the drop-down and pop-over option lists: an option text, a
// picture path and one integer value each (a port type, a facility id or
// another code of the screen that fills the list).
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

struct DataModel {
    QString popUpOption;
    QString selectedIcon;
    int portType = -1;
};

class ComboBoxListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The role numbers the phone's lists have always used.
    enum Roles {
        SelectedIconRole = 33,
        PopUpOptionRole = 34,
        PortTypeRole = 35,
    };

    explicit ComboBoxListModel(QObject *parent = nullptr);
    ~ComboBoxListModel() override;

    // The same count whatever the parent.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void addModelData(QString text, int value);
    void addModelData(QString text, QString picture);
    // Replaces the row (views are reset) or appends at the end when the
    // row is at or past the end; a negative row is refused.
    void addModelDataAtIndex(QString text, int value, int row);
    void addModelDataAtIndex(QString text, QString picture, int row, int value);
    void clearModel();
    void refresh();

    // "" and -1 outside the rows.
    QString getData(int row) const;
    int getPortType(int row) const;
    int getFacilityId(int row) const;

private:
    void append(const DataModel &row);
    void put(const DataModel &row, int at);
    DataModel rowAt(int row) const;

    QList<DataModel> rows;
};
