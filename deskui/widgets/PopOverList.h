// Floating option list beside a control of a screen: a rounded box of up
// to four 50 px rows (more by scrolling) with an arrow picture pointing at
// the control, over a transparent layer as large as the screen. A tap on a
// row reports it; a press outside the list asks to close the pop-over.
#pragma once

#include "Flickable.h"

#include <QAbstractItemDelegate>
#include <QModelIndex>
#include <QPoint>
#include <QTimer>
#include <QWidget>

class Image;
class ListView;
class QAbstractListModel;
class Rectangle;
class ScrollBar;

// Rows of the pop-over: separator line, the row's picture (role 33, or
// "Presence_Icon<row>.png" when it has none) and its text (role 34).
class PopOverListDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit PopOverListDelegate(QObject *parent = nullptr);
    ~PopOverListDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class PopOverList : public QWidget {
    Q_OBJECT
    // The members the owners reach by name.
    Q_PROPERTY(int listX MEMBER listX)
    Q_PROPERTY(int arrowX MEMBER arrowX)
    Q_PROPERTY(QModelIndex selectedOptionIndex MEMBER selectedOptionIndex)
public:
    PopOverList(QWidget *parent, int listWidth, QAbstractListModel *model, QAbstractItemDelegate *delegate, int listX,
                int arrowX, int listY, int bottomMargin, bool openUpward, bool clickImmediately, bool iconMode);
    ~PopOverList() override;

    Q_INVOKABLE void setListModel(QAbstractListModel *model);
    // 0 takes the model's row count (0 without a model).
    Q_INVOKABLE void setOptionListCount(int count);
    Q_INVOKABLE void setSelectedOptionIndex(QModelIndex index);
    Q_INVOKABLE void setPosition(QModelIndex index);
    Q_INVOKABLE void setLastPosition();
    // Sizes and places the box for the model's rows.
    Q_INVOKABLE void resizeGeometry();
    Q_INVOKABLE void setIsVisible(bool visible);
    Q_INVOKABLE void setListDelegate(QAbstractItemDelegate *delegate);
    Q_INVOKABLE void switchListDelegate(bool useGiven, QAbstractItemDelegate *delegate);

    // Written by the home screen before each opening.
    int listX;
    int arrowX;
    // The row last tapped or set.
    QModelIndex selectedOptionIndex;

    int optionCount() const { return rowsShown; }
    Rectangle *background() const { return box; }
    ListView *listView() const { return list; }
    ScrollBar *scrollIndicator() const { return indicator; }
    Image *arrow() const { return arrowImage; }
    Flickable *scroller() { return &flick; }

signals:
    void sigOptionClicked();
    void sigClosePopUpList();
    void sigOkClicked();
    void sigIconClicked();
    void sigPressAndHold();
    void sigReleased();
    void sigVisibleChanged(bool visible);

public slots:
    void onListClicked(QMouseEvent *event);
    void onListPressed(QMouseEvent *event);
    void onListReleased(QMouseEvent *event);
    void onPressAndHold();
    void clickDelayTimerTimeout();
    void verticalValueChanged(QMouseEvent *event);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int rowsOfModel() const;
    void place();

    int listWidth;
    int listY;
    int bottomMargin;
    bool openUpward;
    bool clickImmediately;
    bool iconMode;
    int rowsShown = 0;
    const int maxVisibleRows = 4;
    QPoint pressPoint;
    QPoint pointerPoint;
    bool inIconZone = false;

    Rectangle *box = nullptr;
    ListView *list = nullptr;
    ScrollBar *indicator = nullptr;
    QAbstractItemDelegate *ownDelegate = nullptr;
    Image *arrowImage = nullptr;
    Flickable flick{this};
    QTimer clickDelayTimer{this};
    QTimer holdTimer{this};
};
