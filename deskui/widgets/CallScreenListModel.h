// Rows of the call screen's transfer and conference target list: the text
// shown, the call id (255: no single call) and the call state.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

class CallScreenListModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Data {
        QString text;
        int callId = 255;
        int callState = 18;
    };
    // The role numbers the phone's lists have always used.
    enum Roles {
        CallIdRole = 33,
        PopUpOptionRole = 34,
        CallStateRole = 35,
    };

    explicit CallScreenListModel(QObject *parent = nullptr);
    ~CallScreenListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Inserts at the position, kept within 0 and the row count.
    void insertModelData(int callId, QString text, int callState, int position);
    // Replaces the row (views are reset) or appends when the index is at or
    // past the end; a negative index is refused.
    void addModelDataAtIndex(int callId, QString text, int callState, int index);
    void clearModel();

    // 255, 18 and "" outside the rows.
    int getCallId(int row) const;
    int getCallState(int row) const;
    QString getText(int row) const;

private:
    Data rowAt(int row) const;

    QList<Data> rows;
};
