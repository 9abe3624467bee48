// Drop-down choice list: a transparent layer over its parent with a
// centred 272 px box holding a title bar and up to four 50 px option rows
// (more by scrolling). It tells a tap from a scroll, marks the chosen row
// and reports the choice by signals; in double-click mode a tap on the
// chosen row confirms it. A press outside the box asks to close the list;
// the receiver hides it.
#pragma once

#include "Flickable.h"
#include "TextLabel.h"

#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

class ComboBoxListDelegate;
class QAbstractItemDelegate;
class QAbstractListModel;
class QListView;
class Rectangle;
class ScrollBar;

class ComboBoxList : public QWidget {
    Q_OBJECT
    // The members other parts of the program reach by name.
    Q_PROPERTY(TextLabel *m_titleLabel MEMBER m_titleLabel)
    Q_PROPERTY(QString m_ownerName MEMBER m_ownerName)
    Q_PROPERTY(int m_selectedOptionIndex MEMBER m_selectedOptionIndex)
    Q_PROPERTY(bool m_isDoubleClicked MEMBER m_isDoubleClicked)
    Q_PROPERTY(bool m_isPreviewPlaying MEMBER m_isPreviewPlaying)
    Q_PROPERTY(bool m_isDoubleClickMode MEMBER m_isDoubleClickMode)
    Q_PROPERTY(bool m_keepOptionCount MEMBER m_keepOptionCount)
    Q_PROPERTY(int m_optionCount MEMBER m_optionCount)
    Q_PROPERTY(int m_optionCountOverride MEMBER m_optionCountOverride)
public:
    ComboBoxList(QWidget *parent, QString title, QAbstractListModel *model, bool isDoubleClicked,
                 bool isPreviewPlaying, bool flag3, bool isDoubleClickMode, bool flag5, bool flag6,
                 bool keepOptionCount);
    ~ComboBoxList() override;

    Q_INVOKABLE void SetModel(QAbstractListModel *model);
    Q_INVOKABLE void setSelectedOptionIndex(int row);
    Q_INVOKABLE void emitDoubleClickOption();
    Q_INVOKABLE void setListDelegate(QAbstractItemDelegate *delegate);

    // Read and written by the openers and the main window.
    TextLabel *m_titleLabel = nullptr;
    QString m_ownerName;
    int m_selectedOptionIndex = -1;
    bool m_isDoubleClicked;
    bool m_isPreviewPlaying;
    bool m_isDoubleClickMode;
    bool m_keepOptionCount;
    int m_optionCount = 1;
    int m_optionCountOverride = 0;

    Rectangle *box() const { return boxRect; }
    Rectangle *titleBox() const { return titleRect; }
    QListView *listView() const { return list; }
    ScrollBar *scrollIndicator() const { return indicator; }
    ComboBoxListDelegate *delegate() const { return rowPainter; }
    Flickable *scroller() { return &flick; }

signals:
    void sigOptionClicked();
    void sigClosePopUpList();
    void sigOkClicked();
    void sigIconClicked();
    void sigItemDoubleClicked();
    void sigPressAndHold(int row);
    void sigVisibleChanged();

public slots:
    void comboVisibleChanged(bool keep);
    void visibleChanged(bool visible);
    void slotClickDelayTimerTimeout();
    void slotListIsPressed(QMouseEvent *event);
    void slotListPressed(QModelIndex index);
    void slotListIsClicked(QModelIndex index);
    void slotListIsReleased(QMouseEvent *event);
    void slotListIsPressAndHold();
    void slotMouseMove(QMouseEvent *event);
    void verticalValueChanged(int value);
    void slotPressDelayTimerTimeout();
    void slotTitleBoxPress();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int listHeight(int rows) const;
    int rowCount() const;
    int currentRow() const;
    int rowAt(QPoint p) const;
    // Clears the tap candidate once the finger left the press's row, moved
    // more than 10 px up or down, or left the box sideways.
    void tapCheck();
    void registerClick();
    void report();
    void layOut(int rows, int boxExtra);

    Rectangle *boxRect = nullptr;
    Rectangle *titleRect = nullptr;
    QListView *list = nullptr;
    ScrollBar *indicator = nullptr;
    ComboBoxListDelegate *rowPainter = nullptr;
    Flickable flick{this};
    QTimer pressDelayTimer{this};
    QTimer pressAndHoldTimer{this};
    QTimer clickDelayTimer{this};

    QPoint pressPoint;
    QPoint currentPoint;
    bool tapCandidate = false;
    bool held = false;
    bool closeArmed = true;
    int rowBeforePress = -1;
    // The chosen row when the press came, given back when it scrolls.
    int chosenBeforePress = -1;
    QPersistentModelIndex pressIndex;
    bool singleClickPending = false;
    bool doubleClickPending = false;
};
