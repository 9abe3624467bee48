// Alarms (17) and reminders (19): the two lists with a delete icon per
// row, and a time pane (with a date on the Reminder tab and a repeat
// choice on the Alarm tab) that adds one through the list model.
#pragma once

#include "FeatureWindowBase.h"

#include <QAbstractItemDelegate>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class Button;
class Flickable;
class IconButton;
class IconButtonPlainBg;
class Image;
class MouseArea;
class QListView;
class QMouseEvent;
class Rectangle;
class ScrollBar;
class SpinButton;
class TextLabel;
// The delegate below takes and keeps a pointer to this class before the class is defined, so the
// name must be declared first.
class AlarmAndReminder;

// Draws the list rows for the window. QAbstractItemDelegate leaves paint() and sizeHint() pure
// virtual, so both must stay implemented. The const pointer lets painting read the window's public
// state, such as pressedRow and deletePressed, but not change it.
class alarmListDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    alarmListDelegate(QObject *parent, const AlarmAndReminder *window);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Borrowed, not owned: the window has to outlive every paint call that goes through this
    // pointer.
    const AlarmAndReminder *window;
};

class AlarmAndReminder : public FeatureWindowBase {
    Q_OBJECT
public:
    AlarmAndReminder(QWidget *parent, int x, int y, int width, int height, bool visible);
    // Must be defined where QMouseEvent is a complete type. It is only forward declared here, and
    // storedEvent has to delete one.
    ~AlarmAndReminder() override;

    void changeVisibility(bool show) override;
    int procBackClicked() override;
    void setCurrentTab(int tab);

    int currentTab = 0;
    int repeatType = 1;
    int enteredHour = 0;
    int enteredMinute = 0;
    int rowCount = 0;
    // Model rows count from 0, so -1 matches no row.
    int pressedRow = -1;
    bool deletePressed = false;
    bool pressHandled = false;

    QListView *list() const { return listView; }
    ScrollBar *scrollIndicator() const { return scrollBar; }
    TextLabel *emptyText() const { return emptyLabel; }
    // This and the three pane accessors below return the address of a member held by value. The
    // pointer is good only while the window lives and must not be deleted.
    QWidget *listPage() { return &listRect; }
    QWidget *timePane() { return &timeRect; }
    QWidget *dateBox() { return &dateRect; }
    QWidget *timeBox() { return &timeBoxRect; }
    QWidget *repeatBox() { return &repeatRect; }
    // The index follows the private enum, so spin(3) is the hour and spin(5) AM/PM. There is no
    // range check: i must be 0 to 5.
    SpinButton *spin(int i) const { return spins[i]; }  // day, month, year, hour, minute, AM/PM
    // Here and in repeatArea(), 0 picks the once widget and any other value the daily one.
    Image *repeatOption(int i) const { return i == 0 ? onceImg : dailyImg; }
    MouseArea *repeatArea(int i) const { return i == 0 ? onceArea : dailyArea; }
    IconButton *addButtonWidget() const { return addButton; }
    Button *doneButtonWidget() const { return doneButton; }
    IconButtonPlainBg *tab(int i) const { return i == 0 ? alarmTab : reminderTab; }
    QTimer *holdTimer() { return &pressHoldTimer; }
    Flickable *scroller() const { return flick; }
    bool hasStoredEvent() const { return storedEvent != nullptr; }

public slots:
    void slotOnLanguageChanged() override;
    void slotOnListCountChanged();
    void slotOnValueChanged();
    void slotOnPressAndHoldTimeOut();
    void slotOnListPressed(QMouseEvent *event);
    void slotOnListMove(QMouseEvent *event);
    void slotOnListReleased(QMouseEvent *event);
    void onSigRepeatAlarmEnableFlagChanged(bool allowed);
    void slotSetRepeatFlagToOne();
    void slotSetRepeatFlagToTwo();
    void onTimeFormatChange();
    void slotAddButtonOnSigClicked();
    void slotSaveButtonOnSigClicked();
    void slotAlarmButtonOnSigClicked();
    void slotReminderButtonOnSigClicked();

private:
    // Positions in spins, 0 to 5. Reordering them also changes what spin(i) returns to callers.
    enum { DAY, MONTH, YEAR, HOUR, MINUTE, AMPM };

    void loadTime();
    void setRepeatFlag(int value);
    void timeRectChangeVisibility(bool show);
    bool procCloseWindow();
    void procAddAlarmReminder();
    void procRemoveAlarmReminder();
    void validateMouseReleasePos(QMouseEvent *event);
    void addAlarm();
    void addReminder();
    void removeAlram();
    void removeReminder();
    // The request gate and the request; feature 17 or 19.
    void submit(int featureId, bool checkCos, const std::function<bool()> &request);
    void keepEvent(const QMouseEvent *event);
    QRect deleteArea(int row) const;
    bool hourFormat24() const;
    void readEnteredTime();
    QObject *listModel(int tab) const;

    QPoint pressPos;
    // Qt's event object is not valid after its handler returns, so an event needed later must be
    // an owned one. Null means none is kept, which hasStoredEvent() reports.
    std::unique_ptr<QMouseEvent> storedEvent;
    // Has this window as parent yet is a member: it is destroyed before the QObject base and
    // leaves the child list then, so it is not deleted twice.
    QTimer pressHoldTimer{this};
    QWidget listRect;
    QWidget timeRect;
    QWidget dateRect;
    QWidget timeBoxRect;
    QWidget repeatRect;
    IconButton *addButton = nullptr;
    Button *doneButton = nullptr;
    IconButtonPlainBg *alarmTab = nullptr;
    IconButtonPlainBg *reminderTab = nullptr;
    Rectangle *separator = nullptr;
    QListView *listView = nullptr;
    alarmListDelegate *delegate = nullptr;
    TextLabel *emptyLabel = nullptr;
    ScrollBar *scrollBar = nullptr;
    SpinButton *spins[6] = {};
    Image *onceImg = nullptr;
    TextLabel *onceLabel = nullptr;
    MouseArea *onceArea = nullptr;
    Image *dailyImg = nullptr;
    TextLabel *dailyLabel = nullptr;
    MouseArea *dailyArea = nullptr;
    Flickable *flick = nullptr;
};
