// The idle screen: four swiped pages (ten feature shortcuts, then nine soft
// DSS keys per page), the page indicator, the top bar with presence, user
// name, clock and notification bar, the menu bar, and the back-light,
// keypad-lock and emergency-number handling of the idle phone.
//
// Models and screens of other parts are reached by exact signature through
// the global pointers; a missing one is skipped.
#pragma once

#include "Flickable.h"
#include "HomeScreenBase.h"
#include "Image.h"
#include "MouseArea.h"

#include <QAbstractItemDelegate>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

// Declares the home screen and the painter for the rows of its call-back list. Input arrives as
// signals from icons, keys, touch areas and scrollers; the slots record it in the press, drag and
// page members, and later slots read it there. Most widgets are plain pointers owned by the Qt
// parent tree, while the scrollers, timers and background are members held by value. The public
// getters hand out those same widgets without passing on ownership.
class ComboBoxListModel;
class FeatureIcon;
class ListView;
class MenuBarIcon;
class MouseArea;
class PopOverList;
class ProcessingDialog;
class QMouseEvent;
class QScrollArea;
class QTimeLine;
class Rectangle;
class ScrollBar;
class SoftDsskeyButton;
class TextLabel;

// After construction, connectOnAllObjectsCompletion adds the links to the menu and call screens,
// and disconnectOnAllObjectsDeletion takes them away again. The second call makes the first one
// possible once more.
class HomeScreen : public HomeScreenBase {
    Q_OBJECT
public:
    // These counts size the icon arrays and drive the layout loops. The 27 keys fill three pages
    // of nine, which together with the shortcut page makes the four of pageCount; changing one
    // count means changing the layout, pageCount and the page marks too.
    static const int kShortcuts = 10;
    static const int kMenuBarIcons = 5;
    static const int kDssKeys = 27;
    static const int kPageWidth = 480;

    HomeScreen(QWidget *parent, bool visible);
    ~HomeScreen() override;

    Q_INVOKABLE void connectOnAllObjectsCompletion() override;
    Q_INVOKABLE void disconnectOnAllObjectsDeletion() override;

    // Pages and visibility.
    Q_INVOKABLE void setHomeScreenPage(int page) override;
    Q_INVOKABLE void changeVisibility(bool flag) override;
    // The result is built from the stored date members, not from the system clock, so it is as
    // recent as the last slotonModifyDateTime.
    Q_INVOKABLE QString getDateText() const;
    int getCurrentPage() const { return currentPage; }

    // Feature icons and drags.
    Q_INVOKABLE void removeDragIcon() override;
    bool validateFeatureIconIndex(int index, bool report) const;
    bool validateMenuIconIndex(int index, bool report) const;

    // Soft DSS keys.
    Q_INVOKABLE bool getIsOptionListBlf() const override { return isOptionListBlf; }
    Q_INVOKABLE void setIsOptionListBlf(bool flag) override { isOptionListBlf = flag; }
    // Gives -1 as long as no key has been recorded, so check the result before using it as an
    // array index.
    Q_INVOKABLE int getDssSoftKeyindex() const override { return pressedDssIconSeq; }
    Q_INVOKABLE void enableDisableDssSoftKey(int index, bool flag) override;
    Q_INVOKABLE void processDeleteFlag();
    bool validateDssKeyIndex(int index) const;

    // Idle behaviour.
    Q_INVOKABLE QString getEmergencyNumber() const override { return emergencyNumber; }
    Q_INVOKABLE void setEmergencyNumber(QString number) override;
    Q_INVOKABLE bool getIsKeypadLocked() const override { return isKeypadLocked; }
    Q_INVOKABLE void setIntervalTime(int val) override;
    Q_INVOKABLE void processDigitkeyTonePlayFlag() override;

    // Option lists.
    Q_INVOKABLE bool getIsSyncOptionListOpend() const override;
    Q_INVOKABLE bool getIsPresenceListOpened() const override { return isPresenceListOpened; }
    Q_INVOKABLE void closePopOverList() override;

    // Widgets and state, for the owner's tests and screenshots.
    FeatureIcon *shortcutIcon(int i) const { return shortcutIcons[i]; }
    // The indexed getters here do not check the range: 0 to 4 for this one, 0 to 9 for shortcuts,
    // 0 to 26 for keys, and 0 to 3 for page marks and notification pictures.
    MenuBarIcon *menuBarIcon(int i) const { return menuBarIcons[i]; }
    SoftDsskeyButton *softDssKey(int i) const { return softDssKeys[i]; }
    Image *pageIndicator(int i) const { return pageIndicators[i]; }
    QScrollArea *pages() const { return pageArea; }
    QTimeLine *pageAnimation() const { return pageTimeLine; }
    Flickable *pageScroller() { return &pageFlickable; }
    MouseArea *deleteAreaTop() const { return deleteModeTopArea; }
    MouseArea *deleteAreaBottom() const { return deleteModeBottomArea; }
    QWidget *dragArea() const { return dragLayer; }
    FeatureIcon *dragShortcutCopy() const { return dragFeatureIcon; }
    MenuBarIcon *dragMenuBarCopy() const { return dragMenuBarIcon; }
    TextLabel *timeText() const { return timeLabel; }
    TextLabel *dateText() const { return dateLabel; }
    TextLabel *userNameText() const { return userNameLabel; }
    TextLabel *presenceText() const { return presenceTextLabel; }
    Image *presencePicture() const { return presenceIcon; }
    Image *notifyPicture(int i) const { return notifyIcons[i]; }
    Image *separatorPicture() const { return notifySeparator; }
    Image *othersPicture() const { return notifyOthersIcon; }
    TextLabel *badgeText() const { return badgeLabel; }
    Image *callBarPicture() const { return callBarIcon; }
    MouseArea *othersTouchArea() const { return othersArea; }
    MouseArea *presenceTouchArea() const { return presenceArea; }
    PopOverList *presencePopOver() const { return presenceList; }
    ComboBoxListModel *presenceRows() const { return presenceModel; }
    ComboBoxListModel *assignOptions() const { return dssOptionModel; }
    QWidget *callBackSyncWidget() const { return callBackSyncBox; }
    ListView *callBackSyncView() const { return callBackSyncList; }
    ScrollBar *callBackSyncScrollBar() const { return listScrollBar; }
    Image *callBackSyncArrow() const { return upArrow; }
    MouseArea *callBackSyncOutside() const { return listOutsideArea; }
    Flickable *callBackSyncScroller() { return &listFlickable; }
    ProcessingDialog *busyBox() const { return processingDialog; }
    bool backLightOn() const { return isBackLightOn; }
    int backLightTicks() const { return backLightTickCount; }
    QTimer *backLightTicker() { return &backLightTimer; }
    QTimer *emergencyTimer() { return &emergencyNoTimer; }
    QTimer *presenceDelay() { return &presenceListTimer; }
    bool deleteMode() const { return dssDeleteMode; }
    bool keyToneFlag() const { return digitKeyToneFlag; }
    int presenceStatus() const { return currentPresenceStatus; }
    int syncFeature() const { return syncingFeature; }
    // Counts positions from 1, while notifyPicture counts from 0. Position 2 here therefore
    // belongs to notifyPicture(1).
    int notificationKind(int position) const;

signals:
    void sigOptionClicked();

public slots:
    void slotOnLanguageChanged() override;
    // Takes no argument because two different signals drive it: a change of the lock setting and a
    // change in the call screen's visibility.
    void slotKeypadLockEnableflagChanged();
    void sendBacklightON() override;
    void processBackLight() override;
    void openPresenceList() override;
    void slotonModifyDateTime() override;
    void slotonSigUserInfoChanged(QString name, QString userId);
    // Runs during construction as well as on signal strength and call screen changes, so it must
    // cope with a screen that is only partly built.
    void slotUpdateRowNotificationBar();
    void openCallBackAndSyncList() override;
    // Serves both the click and the long press on the call picture. Those signals carry an int,
    // which Qt drops for a slot with fewer parameters.
    void slotCallBarArea();
    void slotFeatureIconPressEvent(int id, QMouseEvent *mouse, int seqNum);
    void slotFeatureIconReleaseEvent(int id, QMouseEvent *mouse, int seqNum);
    void slotFeatureIconPressAndHoldEvent(int id, QMouseEvent *mouse, int seqNum);
    void slotFeatureIconClickEvent(int id, QMouseEvent *mouse, int seqNum);
    void slotSoftDssPressEvent(int, QMouseEvent *mouse, int keyIndex);
    void slotSoftDssClickEvent(int, QMouseEvent *mouse, int keyIndex);
    void slotSoftDssReleaseEvent(int, QMouseEvent *mouse, int keyIndex);
    // The key index comes before the mouse event here, the reverse of the other three key slots.
    // The order has to match the signal, or the connect call does not compile.
    void slotSoftDssPressAndHoldEvent(int, int keyIndex, QMouseEvent *mouse);
    void slotMenuBarIconPressEvent(QMouseEvent *mouse, int id, int seqNum);
    void slotMenuBarIconClickEvent(QMouseEvent *mouse, int id, int seqNum);
    void slotMenuBarIconReleaseEvent(QMouseEvent *mouse, int id, int seqNum);
    void slotMenuBarIconPressAndHoldEvent(QMouseEvent *mouse, int id, int seqNum);
    void slotHChanged(int val);
    void slotVChanged(int val);
    void slotUpdatePressPos();
    void slotUpdateReleasePos(QMouseEvent *mouse);
    void slotMouseMoveEvent(QMouseEvent *mouse);
    // x is a scroll position in pixels that arrives as the frame number of pageTimeLine.
    void slotCallFlickableEvent(int x);
    void slotonSigUpdateSoftKeyHomescreen(quint8 keyIndex, QString name, quint8 blfType);
    void slotonSigSetShortcut(quint8 sequenceNo, quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount);
    void slotonsigSetIdel(quint8 sequenceNo, quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount);
    void slotonsigOptionClicked();
    void slotPresencelistTimerOnTriggered();
    void slotPopOverListOnVisibleChanged(bool flag);
    void slotPopOverListOnSigReleased();
    void slotonSigClosePopUpList();
    void slotonsigOptionListPressed(QMouseEvent *mouse);
    void slotonsigOptionListClicked(QModelIndex model);
    void slotcloseCallBackAndSyncList(QMouseEvent *);
    void slotonFlickListMoved(QMouseEvent *mouse);
    void slotUpdateOptionList();
    void slotBackLightTimerTimeout();
    void slotpresencelistTimerTimeout();
    void slotEmergecyNoTimerTimeout();
    void slotonsigPresenceStatusChanged(quint8 val);
    void slotonSigEnableAllsoftDssKey();
    void slotonSigReceiveResponseCode(quint8 reponseCode);
    void slotonSigUpdateBlfInHomescreen(quint8 keyIndex, QString name, quint8 status, QString message,
                                        quint8 blfType);
    void slotonSigHourFormatChanged(bool hourFormat);
    void slotonSigUpdatePresenceModel();
    void slotonSigTotalCount(quint8 count);
    void slotonSigUpdateMenuDataOnce();
    void slotonSigNotificationChanged(quint8 seqNo, quint8 feature);
    void slotonSigSetSetEnableCosDisable(quint8 feature, bool setEnable);
    void slotonSigDisableHomeFeature(quint8 feature);
    void slotonSigHomeFeatureChanged(quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount,
                                     bool isInShortcut);
    void slotDssProcessDeleteImage(QMouseEvent *mouse);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildTopBar();
    void buildCallBackSyncList();
    void makeConnections();
    // Unlike setHomeScreenPage, this moves neither the page marks nor the scroll bar. Use it alone
    // only where those are already taken care of.
    void setCurrentPageNumber(int page);
    void setPageIndicatorInactive(int page);
    void setPageIndicatorActive(int page);
    void applyCurrentPage();
    QString currentTimeText() const;
    void openMainMenu();
    void validateMouseReleasePos(QMouseEvent *mouse);
    void showDragIcon();
    void resetHoverIcon();
    void processReleaseDragEvent();
    void toast(const QString &text);
    void updateSoftDssKey(int index, QString name, int status, QString message, int blfType);
    void openAssignSoftKeyList();
    void enableAllDssSoftKey();
    void sendBlfCall(quint8 feature, const QString &number, const QString &calling, quint8 channel,
                     quint16 portType, quint16 index);
    void afterCallRequest(bool sent, int feature);
    void onIsKeypadLockedChanged();
    void setCurrentPresenceStatus(quint8 val);
    void fillPresenceModel();
    void sendPresence(bool forced);
    void setCallBackSyncListVisible(bool show);
    void updateUpArrowX();
    void setSyncingFeature(int feature);
    void showSyncingProgress(bool show);
    void callBarChangeVisibility(bool flag);
    QString notifyPictureName(int position, int kind) const;
    int openedFeature() const;
    int processingFeature() const;
    // Translates a presence index into a row of presenceModel, because the rows need not stand in
    // index order.
    int presenceRowOf(int index) const;

    // Frame.
    Image background;
    QWidget *topBar = nullptr;
    Image *topBarImage = nullptr;
    Image *presenceIcon = nullptr;
    TextLabel *userNameLabel = nullptr;
    TextLabel *presenceTextLabel = nullptr;
    TextLabel *timeLabel = nullptr;
    TextLabel *dateLabel = nullptr;
    MouseArea *presenceArea = nullptr;
    QWidget *pageContainer = nullptr;
    QScrollArea *pageArea = nullptr;
    // Has no parent and is attached to pageArea by activateOn. The destructor has to detach it
    // while the page area still exists; listFlickable follows the same rule.
    Flickable pageFlickable{nullptr};
    QWidget *pageIndicatorBar = nullptr;
    Image *pageIndicators[4] = {};
    Image *bottomBar = nullptr;
    QTimeLine *pageTimeLine = nullptr;
    ProcessingDialog *processingDialog = nullptr;
    // Counts from 1, so the matching index in pageIndicators is currentPage - 1. It stays between
    // 1 and pageCount because setCurrentPageNumber ignores other values.
    int currentPage = 1;
    int pageCount = 4;
    int hScrollValue = 0;
    int vScrollValue = 0;
    // Scroll value at the time of the press. Page and list handlers share it, so it is only
    // meaningful for the one touched last.
    int pressPos = 0;
    int relasePos = 0;
    // True while a touch may still count as a click. Scrolling or moving past a few pixels clears
    // it, both on the pages and in the list.
    bool isPressed = true;
    QPoint pressPoint;
    QPoint releasePoint;
    // The starting values are the largest each type can hold and no real time or date. They remain
    // for as long as there is no time source to read from.
    quint8 day = 255, month = 255, hour = 255, minute = 255, weekDay = 255;
    quint16 year = 65535;

    // Behaviour of the other parts.
    bool isPresenceListOpened = false;
    bool isKeypadLocked = false;
    QString emergencyNumber;
    // A presence index, which also forms part of the picture's file name. It is not a row number;
    // presenceRowOf gives the row.
    int currentPresenceStatus = 0;
    bool isBackLightOn = true;
    int intervalTime = 0;
    // Belongs to backLightTimer, whose interval is one second, so one tick stands for one second.
    // intervalTime holds the configured switch-off value.
    int backLightTickCount = 0;
    bool digitKeyToneFlag = false;
    bool dragFromShortcut = false;
    bool touchInShortcut = false;
    bool dragFromMenuBar = false;
    bool touchInMenuBar = false;
    bool isOptionListBlf = false;
    int callBackTotalCount = 0;
    bool dssKeyPressed = false;
    int dragSourceSeq = -1;
    // All four start at 4, the same value notificationKind returns for a position out of range.
    int featureId1 = 4, featureId2 = 4, featureId3 = 4, featureId4 = 4;
    int pressedFeatureId = 200;
    FeatureIcon *shortcutIcons[kShortcuts] = {};
    SoftDsskeyButton *softDssKeys[kDssKeys] = {};
    MenuBarIcon *menuBarIcons[kMenuBarIcons] = {};
    // Here, as in the other sequence members, -1 means none, because 0 is a valid index.
    int pressedDssIconSeq = -1;
    int hoverIconSeq = -1;
    bool dssDeleteMode = false;
    bool dssDeleteHandled = false;
    MouseArea *dragLayer = nullptr;
    // One reusable copy for shortcuts and one for menu bar icons, both children of dragLayer.
    // Hiding the layer hides whichever copy is in use.
    FeatureIcon *dragFeatureIcon = nullptr;
    MenuBarIcon *dragMenuBarIcon = nullptr;
    PopOverList *presenceList = nullptr;
    ComboBoxListModel *presenceModel = nullptr;
    // Single shot with a delay of 200 milliseconds. The timer object is reused, and starting it
    // again while it runs begins the delay afresh.
    QTimer presenceListTimer{this};
    // Presence index of each row of presenceModel.
    QList<int> presenceRowIndex;
    // Has no parent, so the destructor deletes it by hand, as it does presenceModel.
    ComboBoxListModel *dssOptionModel = nullptr;
    QTimer emergencyNoTimer{this};
    QWidget *callBackSyncBox = nullptr;
    Rectangle *callBackSyncFrame = nullptr;
    ListView *callBackSyncList = nullptr;
    Flickable listFlickable{nullptr};
    ScrollBar *listScrollBar = nullptr;
    // Covers the whole screen beneath callBackSyncBox and closes the list when pressed. It has to
    // stay below the box in the stacking order.
    MouseArea *listOutsideArea = nullptr;
    Image *upArrow = nullptr;
    // Row count behind the scroll bar's range and ratio. It is a copy, so it has to be renewed
    // together with them when the model changes.
    int listCount = 0;
    int upArrowX = 15;
    // Starts at -1, which stands for no feature, since feature numbers are not negative.
    int syncingFeature = -1;
    QTimer backLightTimer{this};
    // Entry 0 starts with the presence picture, and entries 1 to 3 with the pictures for
    // featureId2 to featureId4.
    Image *notifyIcons[4] = {};
    Image *notifySeparator = nullptr;
    Image *notifyOthersIcon = nullptr;
    Image *badgeImage = nullptr;
    TextLabel *badgeLabel = nullptr;
    MouseArea *othersArea = nullptr;
    Image *callBarIcon = nullptr;
    MouseArea *deleteModeTopArea = nullptr;
    MouseArea *deleteModeBottomArea = nullptr;
    int pressedIconSeq = -1;

    // Connections made in the constructor. The destructor cuts them before it deletes anything.
    QList<QMetaObject::Connection> ownConnections;
    // Connections to the menu and call screens. A list that is not empty also serves as the mark
    // that they are already made.
    QList<QMetaObject::Connection> lateConnections;
};

// The home screen's row painter of the call-back and sync list.
class notifyCompDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    // The home screen creates it without a parent and then hands it to the list view, which
    // deletes it.
    explicit notifyCompDelegate(QObject *parent = nullptr) : QAbstractItemDelegate(parent) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The scroll range of the list is worked out with 50 pixels a row, so the height given here
    // has to agree with that figure.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    static QString getTitleText(int type);
    static QString getHintText(int type);
};
