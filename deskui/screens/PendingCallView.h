// The call screen's strip of pending calls: held and waiting calls,
// conference legs and alarms or reminders arriving as calls, three tiles of
// 150 pixels at a time. A tap answers, unholds or rejoins; a hold opens two
// facility buttons for that call.
#pragma once

#include "Flickable.h"
#include "Image.h"

#include <QEvent>
#include <QString>
#include <QWidget>

class MouseArea;
class QMouseEvent;
class QScrollArea;
class QTimeLine;
class TextLabel;

// One tile: a 150 x 50 button with the call's name and number and a state
// icon at its right edge.
class CallDelegate : public Image {
    Q_OBJECT
public:
    CallDelegate(QWidget *parent, int x, int y, QString name, QString number, QString icon, int index,
                 bool pressed);
    ~CallDelegate() override;

    // Both values change only through setData, which signals the view when one differs from
    // before.
    int getCallIndex() const { return callIndex; }
    int getCallState() const { return callState; }
    QString getNameText() const;
    QString getNumberText() const;
    TextLabel *nameLine() const { return nameLabel; }
    TextLabel *numberLine() const { return numberLabel; }
    Image *icon() const { return iconImage; }
    void changeNameText(QString text);
    void changeNumberText(QString text);
    void changeIconImage(QString path);
    void changeEnabled(bool enabled);
    void setData(QString name, QString number, int callId, int state);

signals:
    // Both signals carry the tile's position in the row, to be passed to PendingCallView::tile,
    // and not a call id or state.
    void sigCallIndexChanged(int index);
    void sigStateChanged(int index);

public slots:
    void slotIsPressed(int index);
    void slotIsReleased(int index);

private:
    // Private so that id and state are set together through setData, in the order the view's slots
    // rely on.
    void changeCallIndex(int callId);
    void changeCallState(int state);
    void updateTextPosition();

    Image *iconImage = nullptr;
    TextLabel *nameLabel = nullptr;
    TextLabel *numberLabel = nullptr;
    // Fixed at construction; the call shown in this position changes, the position does not.
    int delegateIndex;
    // 255 means no call, so the first real id counts as a change and is signalled.
    int callIndex = 255;
    // No call carries -1: the first setData reports its state.
    int callState = -1;
};

// Owns the tiles, the floating tile used for dragging and the detail panel. The slots are public
// and take plain indexes; those that look up a tile go through tile(), which makes an index out of
// range harmless.
class PendingCallView : public QWidget {
    Q_OBJECT
public:
    // Size of the fixed tile pool. Model rows from index 20 on get no tile.
    static constexpr int tileCount = 20;
    explicit PendingCallView(QWidget *parent);
    ~PendingCallView() override;

    void changeVisibility(bool visible);
    void setPendingCallCount(int count);
    int getProcessCallId() const { return processCallId; }
    void changeProcessCallId(int callId);
    bool getIsDetailPendingCallView() const { return isDetailPendingCallView; }
    void setIsDetailPendingCallView(bool open);
    void updateDetailView();

    // Returns null outside 0 to 19, which covers pressedIndex when it is -1.
    CallDelegate *tile(int i) const { return (i >= 0 && i < tileCount) ? delegates[i] : nullptr; }
    Image *leftIndicator() const { return leftArrow; }
    Image *rightIndicator() const { return rightArrow; }
    Image *detailPanel() const { return detailBackground; }
    // Buttons count from 1 here and in getFacility, and any n other than 1 gives the second.
    // sendDetailFacility counts from 0.
    Image *detailButton(int n) const { return n == 1 ? button1 : button2; }
    int getFacility(int n) const { return n == 1 ? facility1 : facility2; }
    QScrollArea *scroller() const { return scrollArea; }
    QWidget *row() const { return contentWidget; }
    int getPressedIndex() const { return pressedIndex; }

public slots:
    void slotUpdateModel();
    void slotCallIndexChanged(int index);
    void slotStateChanged(int index);
    void slotHValueChanged(int value);
    void slotPressed(int index, QMouseEvent *event);
    void slotClicked(int index, QMouseEvent *event);
    void slotPressAndHold(int index);
    void slotRelease(int index, QMouseEvent *event);
    void slotButton1Clicked();
    void slotButton2Clicked();
    void slotMousePressEvent(QMouseEvent *event);
    void slotMouseFlickPressEvent(QMouseEvent *event);
    void slotMouseMoveEvent(QMouseEvent *event);
    void slotMouseReleaseEvent(QMouseEvent *event);
    void slotCallFlickableEvent(int frame);

public:
    CallDelegate *floatingTile() const { return dragDelegate; }
    QTimeLine *snapLine() const { return snapTimeLine; }
    Flickable *flick() { return &flickable; }

private:
    void createDelegates();
    void changeFacility1(int id);
    void changeFacility2(int id);
    void updateDetailFacilities(int callId, int state);
    void sendDetailFacility(int button);
    void updateArrows(int value);
    bool tapAccepted();
    void endDrag();
    void sendToFlickable(QEvent::Type type, const QPointF &at);

    QWidget *contentWidget = nullptr;
    QScrollArea *scrollArea = nullptr;
    // Held by value, so it is destroyed with the view's members; the destructor cuts its
    // connections beforehand.
    Flickable flickable{this};
    CallDelegate *delegates[tileCount] = {};
    // Stays hidden except during a drag, and its visibility doubles as the "drag in progress"
    // flag.
    CallDelegate *dragDelegate = nullptr;
    QWidget *button1Area = nullptr;
    QWidget *button2Area = nullptr;
    Image *button1 = nullptr;
    Image *button2 = nullptr;
    Image *detailBackground = nullptr;
    Image *separator = nullptr;
    Image *leftArrow = nullptr;
    Image *rightArrow = nullptr;
    MouseArea *detailMouseArea = nullptr;
    QTimeLine *snapTimeLine = nullptr;
    // Pointer x at the press and at the latest move. A gap above 20 pixels rules out a tap; both
    // go back to 0 once a gesture is taken.
    int pressX = 0;
    int currentX = 0;
    // Tile under the current touch, or -1. It survives the release, and each count update clears
    // it.
    int pressedIndex = -1;
    bool isDetailPendingCallView = false;
    // Keeps the call the panel was opened for by id, since its row may change while the panel is
    // open.
    int detailCallId = 255;
    // Call with a request under way, 255 for none.
    int processCallId = 255;
    int pendingCallCount = 0;
    // 200 means no facility, for which no request is sent.
    int facility1 = 200;
    int facility2 = 200;
    // Scroll value at the press. Its difference from currentScrollValue at the release decides
    // which way the row snaps.
    int pressScrollValue = 0;
    int currentScrollValue = 0;
    // These three flags gate the start of a drag: the tile must still be pressed, with neither a
    // click nor a hold handled for the same touch.
    bool isPressAndHoldHandled = false;
    bool isClickHandled = false;
    bool isDelegatePressed = false;
};
