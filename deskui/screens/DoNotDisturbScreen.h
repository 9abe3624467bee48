// Do-not-disturb (21): for which calls and with which configured message;
// or, in the list view, a tap on a message confirms it at once.
#pragma once

#include "FeatureWindowBase.h"

#include "Flickable.h"

#include <QAbstractItemDelegate>
#include <QIcon>
#include <QListView>
#include <QWidget>

// Declares the do-not-disturb window and the delegate that paints its message rows. The delegate
// cannot see touches itself: the window's list slots write the pressed row into it and then have
// that row repainted. Both views exist side by side as panels, and the view type decides which one
// is visible and which fields are read when the choice is sent.
class Button;
class ComboBoxListModel;
class FieldComboIndicator;
class QMouseEvent;
class ScrollBar;
class TextLabel;

class doNotDisturDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit doNotDisturDelegate(QObject *parent = nullptr);
    ~doNotDisturDelegate() override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Written by the screen; -1 means that no row is pressed.
    int pressedRow = -1;
    QIcon pressIcon;
};

class DoNotDisturbScreen : public FeatureWindowBase {
    Q_OBJECT
public:
    explicit DoNotDisturbScreen(QWidget *parent);
    ~DoNotDisturbScreen() override;

    void changeVisibility(bool visible) override;
    // Takes a position in the list of call kinds, or -1 for "Default"; the new value is shown but
    // not sent.
    int setDndForIndex(int index);
    int setDndMessageIndex(int index);
    int getSubWindow() const { return subWindow; }
    bool submitViewData() override;
    int procBackClicked() override;

    // 0 for the message list, 1 for the two rows with the Set button.
    int dndViewType = 1;
    int dndForIndex = -1;
    int dndMessageIndex = -1;
    // -1 when no dropdown is marked open, 0 for the calls dropdown, 1 for the message dropdown.
    int subWindow = -1;
    int pressedIndex = -1;
    // True while a press can still become a tap; moving too far clears it.
    bool isPressed = false;
    int pressY = 0;

    QListView *list() { return &flickList; }
    ScrollBar *scrollIndicator() const { return scrollBar; }
    TextLabel *noMessageLabel() const { return noMsgLabel; }
    FieldComboIndicator *dndForRow() const { return dndForComp; }
    FieldComboIndicator *dndMessageRow() const { return dndMsgComp; }
    ComboBoxListModel *messages() const { return dndMsgModel; }
    Button *setButton() const { return saveButton; }
    // Applies a view type (the model's, or another in tests).
    void setDndViewType(int type);

public slots:
    void slotOnLanguageChanged() override;
    void slotDndMsgCompOnSigClicked();
    void slotDndForCompOnSigClicked();
    void slotOnFlickListPressed(QMouseEvent *event);
    void slotOnFlickListMove(QMouseEvent *event);
    void slotOnFlickListRelease(QMouseEvent *event);
    void slotSaveButtonOnSigClicked();

private:
    void procSaveOkClicked();
    void resizeTitleBar();
    void fillDndFor();
    void repaintRow(int row);

    Button *saveButton = nullptr;
    ComboBoxListModel *dndMsgModel = nullptr;
    ComboBoxListModel *dndForModel = nullptr;
    // The order of these members matters. flickList is built with flickListRect as its parent and
    // flickable with the list, so each has to follow what it uses. Destruction runs in reverse, so
    // the list is gone before its parent could try to delete it.
    QWidget flickListRect;
    QWidget compRect;
    QListView flickList;
    Flickable flickable;
    doNotDisturDelegate *delegate = nullptr;
    ScrollBar *scrollBar = nullptr;
    TextLabel *noMsgLabel = nullptr;
    FieldComboIndicator *dndForComp = nullptr;
    FieldComboIndicator *dndMsgComp = nullptr;
};
