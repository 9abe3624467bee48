// The call-log window (features 7 and 8): missed, received and dialled calls
// behind three tabs; a tap calls back, a hold offers Call, Edit and Delete,
// the top-right button deletes a whole log or, in the Edit Number pane,
// calls the edited number with a trunk access code.
#pragma once

#include "FeatureWindowBase.h"

#include "ComboBoxListModel.h"
#include "Flickable.h"

#include <QAbstractItemDelegate>
#include <QIcon>
#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class CallLogBase;
class Button;
class FieldValue;
class IconButtonPlainBg;
class QAbstractItemModel;
class QListView;
class QMouseEvent;
class Rectangle;
class ScrollBar;
class TextLabel;

// Item roles of the three log models.
enum CallLogRole_e {
    CALL_LOG_NAME_ROLE = Qt::UserRole + 1,
    CALL_LOG_NUMBER_ROLE,
    CALL_LOG_DAY_ROLE,
    CALL_LOG_MONTH_ROLE,
    CALL_LOG_YEAR_ROLE,
    CALL_LOG_HOUR_ROLE,
    CALL_LOG_MINUTE_ROLE,
    CALL_LOG_NUMBER_TYPE_ROLE,
    CALL_LOG_CLI_PRESENT_ROLE,
    CALL_LOG_MISSED_COUNT_ROLE,
    CALL_LOG_PRESENCE_ROLE,
    CALL_LOG_NOTE_ROLE,
};

// Whether the clock's local date is that day, month (1-12) and year.
bool isToday(QString day, QString month, QString year);

// Paints one 410 x 50 call-log row: caller, presence, number, date or time,
// note, the pressed picture and the missed-call badge.
class CallLogDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit CallLogDelegate(QObject *parent = nullptr);
    ~CallLogDelegate() override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    int pressedRow = -1;
    QPixmap rowPressPixmap;
    QIcon rowPressIcon;
};

class CallLog : public FeatureWindowBase {
    Q_OBJECT
public:
    CallLog(QWidget *parent, bool visible);
    ~CallLog() override;

    void changeVisibility(bool visible) override;
    void changeFocus(bool focus) override;
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    int setCallLogOptionIndex(int index);
    int processCallClicked(int kind);
    int deleteAllEntry();
    void setIsRedialAccess(bool redial);

    int getCurrentTab() const { return currentTab; }
    bool getIsMissedViewOpen() const { return isMissedViewOpen; }

    // Parts, for the tests.
    Button *topRightButton() const { return commonButton; }
    IconButtonPlainBg *tab(int t) const;
    TextLabel *emptyText() const { return emptyListLabel; }
    QListView *list() const { return listView; }
    CallLogDelegate *rowPainter() const { return delegate; }
    ScrollBar *indicator() const { return scrollBar; }
    QWidget *pane() const { return const_cast<QWidget *>(&editWindow); }
    FieldValue *tacField() const { return editTacValue; }
    FieldValue *numberField() const { return editNumValue; }
    const ComboBoxListModel &options() const { return optionListModel; }
    Flickable *scroller() { return &flickable; }

public slots:
    void slotCommonButtonClicked();
    void slotMissedCallButtonClicked();
    void slotReceivedCallButtonClicked();
    void slotDialedCallButtonClicked();
    void slotMousePressed(QMouseEvent *event);
    void slotMouseMove(QMouseEvent *event);
    void slotMouseReleased(QMouseEvent *event);
    void slotEditTacValueFocusChanged(bool focus);
    void slotEditTacOpenQwerty();
    void slotEditNumValueFocusChanged(bool focus);
    void slotEditNumOpenQwerty();
    void slotPressAndHoldTrigger();
    void slotUpdateList();
    void slotOnLanguageChanged() override;

private:
    void setCurrentTab(int tab);
    void setTabTitle(int tab);
    void updateListView();
    void setMissedViewOpen(bool open);
    bool isNumberAvailable();
    void deleteEntry();
    void editWindowVisibility(bool visible);
    CallLogBase *tabModel(int tab) const;
    QAbstractItemModel *currentModel() const;
    int rows() const;
    // The list's current row when it is a row of the current tab, else -1.
    int currentRow() const;
    QVariant rowData(int role) const;
    void repaintList();

    int currentTab = -1;
    int callLogOptionIndex = -1;
    bool isMissedViewOpen = false;
    bool skipNextBack = false;
    bool isRedialAccess = false;
    QWidget listContainer;
    QWidget listArea;
    QWidget editWindow;
    Button *commonButton = nullptr;
    IconButtonPlainBg *missedCallButton = nullptr;
    IconButtonPlainBg *receivedCallButton = nullptr;
    IconButtonPlainBg *dialedCallButton = nullptr;
    Rectangle *tabSeparator = nullptr;
    TextLabel *emptyListLabel = nullptr;
    QListView *listView = nullptr;
    CallLogDelegate *delegate = nullptr;
    Flickable flickable;
    ScrollBar *scrollBar = nullptr;
    FieldValue *editTacValue = nullptr;
    FieldValue *editNumValue = nullptr;
    ComboBoxListModel optionListModel;
    QTimer pressAndHoldTimer;
    int pressY = 0;
    bool isOptionListOpen = false;
    bool isPressed = false;
    QList<QMetaObject::Connection> modelConnections;
};
