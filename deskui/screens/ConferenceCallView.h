// The call screen's conference page: the parties of the active conference
// with a remove button (multi-party conference) or a private button (local
// conference) on each row.
#pragma once

#include "Flickable.h"

#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

// Forward declarations are enough here, since these types appear only as pointers; a source file
// that uses their members needs their own headers.
class QListView;
class QMouseEvent;
class ScrollBar;
class TextLabel;
class TitleBar;

struct ConfModel {
    QString name;
    QString number;
    // A row that has not been given a call holds 255, the largest quint8, so it differs from a row
    // for call 0.
    quint8 callId = 255;
};

class ConferenceCallViewModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int maxRows = 20;
    explicit ConferenceCallViewModel(QObject *parent = nullptr);
    ~ConferenceCallViewModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void clearModel();
    void setPartyData(int row, quint8 callId, const QString &name, const QString &number);
    quint8 callIdAt(int row) const;

private:
    // Rows are held by value. Any change has to go through the model's begin/end calls or
    // dataChanged, or an attached view keeps showing old rows.
    QList<ConfModel> rows;
};

class ConferenceCallDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    // Takes no parent, and a view does not own its delegate, so whoever creates one must also
    // delete or parent it.
    ConferenceCallDelegate();
    ~ConferenceCallDelegate() override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Public because paint() is const and receives just the option and index, so press state must
    // reach it through the delegate. Rows count from 0, so -1 matches none. Writing either field
    // repaints nothing by itself.
    int pressedRow = -1;
    bool isPressed = false;
};

class ConferenceCallView : public QWidget {
    Q_OBJECT
public:
    ConferenceCallView(QWidget *parent, int width, int height, bool visible);
    ~ConferenceCallView() override;

    void changeVisibility(bool visible);

    // Returns the stored count, not model()->rowCount(), so it is as fresh as the last assignment.
    int getRowCount() const { return rowCount; }
    QListView *list() const { return listView; }
    ScrollBar *indicator() const { return scrollBar; }
    TextLabel *noParty() const { return noPartyLabel; }
    TitleBar *title() const { return titleBar; }
    ConferenceCallViewModel *model() const { return viewModel; }
    ConferenceCallDelegate *rowPainter() const { return delegate; }

public slots:
    void slotBackClicked();
    void slotUpdateModel();
    // The event exists only while it is being delivered, so connect these three slots directly,
    // never queued.
    void slotListPressed(QMouseEvent *event);
    void slotListRelease(QMouseEvent *event);
    void slotListMove(QMouseEvent *event);
    void slotLanguageChanged();

private:
    void setListModel();
    QRect buttonArea(int row) const;
    bool onButton(QPoint at) const;

    bool isMultiParty = true;
    bool buttonPressed = false;
    TitleBar *titleBar = nullptr;
    TextLabel *noPartyLabel = nullptr;
    ScrollBar *scrollBar = nullptr;
    ConferenceCallViewModel *viewModel = nullptr;
    ConferenceCallDelegate *delegate = nullptr;
    QWidget *listArea = nullptr;
    QListView *listView = nullptr;
    // Held by value: built before the constructor body runs and destroyed before the QWidget base
    // deletes the child widgets.
    Flickable flickable{this};
    QPoint lastPoint;
    QPoint pressPoint;
    int rowCount = 0;
};
