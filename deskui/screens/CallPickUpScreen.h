// Call pick-up (9) and message wait (45) in one window: the list of calls
// ringing in the user's group or of stations with a message-waiting lamp,
// and an extension box with its action button.
#pragma once

#include "FeatureWindowBase.h"

#include <QAbstractItemDelegate>
#include <QWidget>

class EditBox;
class Flickable;
class Image;
class QListView;
class QMouseEvent;
class QTimer;
class Rectangle;
class ScrollBar;
class TextLabel;

// A 240 x 50 row of the pick-up window's lists and the row pressed (-1 none).
class PickUpRowDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int pressedRow = -1;
};

class CallPickUpDelegate : public PickUpRowDelegate {
    Q_OBJECT
public:
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class MessageWaitDelegate : public PickUpRowDelegate {
    Q_OBJECT
public:
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class CallPickUpScreen : public FeatureWindowBase {
    Q_OBJECT
public:
    CallPickUpScreen(QWidget *parent, bool visible);
    ~CallPickUpScreen() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool flag) override;
    void setFieldValueFromQwerty() override;
    bool processCallClicked() override;

    QListView *list() const { return listView; }
    ScrollBar *scrollIndicator() const { return scrollBar; }
    TextLabel *messageLabel() const { return msgLabel; }
    TextLabel *buttonCaption() const { return caption; }
    EditBox *extensionBox() const { return editBox; }
    Image *contactPicture() const { return contactImg; }
    Image *actionButton() const { return buttonImg; }
    QTimer *holdTimer() const { return pressHoldTimer; }
    Flickable *scroller() const { return flick; }
    const MessageWaitDelegate &messageWaitPainter() const { return messageWaitDelegate; }

public slots:
    void slotOnLanguageChanged() override;
    void slotEditBoxOpenQwerty();
    void slotContImgPressed();
    void slotContImageRelease();
    void slotRedirectToContact();
    void slotButtonElemPressed();
    void slotButtonElemRelease();
    void sigButtonElemClicked();
    void slotPressEvent(QMouseEvent *event);
    void slotMoveEvent(QMouseEvent *event);
    void slotReleaseEvent(QMouseEvent *event);
    void slotPressAndHoldTriggered();
    void countChanged();
    void slotUpdateResponce(bool entries);
    void slotRejectResponce();

private:
    void setPara();
    void updateMessageWait(bool set);
    bool onCancelIcon(QPoint content) const;
    void releaseCancel();
    // The row under the press, as the list shows it now; -1 when the list
    // was refilled since the press.
    int pendingRow() const;

    CallPickUpDelegate callPickUpDelegate;
    MessageWaitDelegate messageWaitDelegate;
    int pickUpSource = -1;
    int pressPos = 0;
    bool rowPressed = false;
    bool cancelPressed = false;
    // What the press found, to tell a refilled list from the pressed one.
    QString pressedNumber;
    QString pressedReference;

    QWidget *contentArea = nullptr;
    QWidget *listPane = nullptr;
    QWidget *entryPane = nullptr;
    TextLabel *msgLabel = nullptr;
    QListView *listView = nullptr;
    Flickable *flick = nullptr;
    ScrollBar *scrollBar = nullptr;
    Rectangle *entryBackground = nullptr;
    TextLabel *extensionLabel = nullptr;
    EditBox *editBox = nullptr;
    Image *contactImg = nullptr;
    Image *buttonImg = nullptr;
    TextLabel *caption = nullptr;
    QTimer *pressHoldTimer = nullptr;
    QTimer *listWaitTimer = nullptr;
};
