// Full-width list below a given y for a call list of 50 px rows, with a
// scroll indicator; a tap is reported 500 ms after its press, with the row
// tapped.
#pragma once

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QWidget>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;
class ScrollBar;

class CallListView : public QWidget {
    Q_OBJECT
public:
    // With confirm set, only a press on the row already current starts the
    // click delay.
    CallListView(QWidget *parent, int x, int y, QAbstractItemModel *model, QAbstractItemDelegate *delegate,
                 bool confirm);
    ~CallListView() override;

    Q_INVOKABLE void setListModel(QAbstractItemModel *model);
    Q_INVOKABLE void setListDelegate(QAbstractItemDelegate *delegate);

    QListView *listView() const { return list; }
    ScrollBar *scrollIndicator() const { return indicator; }

signals:
    void sigListClicked(QModelIndex index);

public slots:
    void slotOnPressed();
    void slotOnClicked();
    void slotClickDelayTimerTimeout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListView *list = nullptr;
    ScrollBar *indicator = nullptr;
    QTimer clickDelayTimer{this};
    bool confirm;
    bool clicked = false;
    // The current row before the press that is being handled.
    QPersistentModelIndex remembered;
    QPersistentModelIndex currentBeforePress;
};
