// Home screen: construction, wiring, pages, clock, user name, visibility.
#include "HomeScreen.h"

#include "AppMenu.h"
#include "AutoRedial.h"
#include "BaseConfig.h"
#include "BlfSubscription.h"
#include "Clock.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "Contact.h"
#include "DateTimeFormat.h"
#include "DisplayControl.h"
#include "FeatureIcon.h"
#include "FeatureWindowKit.h"
#include "GeneralCnfg.h"
#include "HomeScreenParts.h"
#include "ListView.h"
#include "MainWindow.h"
#include "MenuBarIcon.h"
#include "MouseArea.h"
#include "Phone.h"
#include "PopOverList.h"
#include "Presence.h"
#include "ProcessingDialog.h"
#include "Rectangle.h"
#include "ScrollBar.h"
#include "SoftDsskeyButton.h"
#include "StatusBar.h"
#include "SystemInfo.h"
#include "TextLabel.h"
#include "TextLookup.h"
#include "UiConstants.h"

#include <QDebug>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeLine>

namespace home {

// Builds the home screen's widget tree once, in the constructor, fills it from the global database
// pointers and connects it to its slots. Page changes run from setHomeScreenPage through
// setCurrentPageNumber to applyCurrentPage, with currentPage as the shared state and the
// horizontal scroll bar following it. Clock slots copy the system time into members and then
// redraw the labels from those members. Connections live in two lists: one made at construction
// and cut in the destructor, the other made and cut on request for the menu and call screens.
// Scroll and move handlers share isPressed, which they clear once a press has turned into a drag.
QString Picture(const QString &name)
{
    return imagePathPrefix + name;
}

// The position is the picture's top left corner. The parent owns the new widget, so callers keep
// plain pointers and do not delete them.
Image *NewImage(int x, int y, const QString &name, QWidget *parent)
{
    return new Image(x, y, Picture(name), parent, IMAGE_TOP_LEFT, 0, true, true, true, false);
}

// Text longer than maxWidth is cut at the right with an ellipsis. The width is narrowed to
// quint16, so it must lie between 0 and 65535.
TextLabel *NewText(int x, int y, int size, const QString &text, QWidget *parent, const QString &colour,
                   TextLabelAlignment_e anchor, int maxWidth)
{
    return new TextLabel(x, y, size, text, parent, colour, uiFontFamily, anchor, 0, false, quint16(maxWidth), 0,
                         true, 1, false, Qt::ElideRight, Qt::AlignJustify);
}

const char *Bool(bool value)
{
    return value ? "true" : "false";
}

// Reads the setting afresh on every call. Without a configuration database the answer is false,
// which leaves the phone unlocked.
bool KeypadLockSetting()
{
    const GeneralCnfg *general = gGeneralCnfgDb;
    return general != nullptr && general->keypadLockEnableflag();
}

}  // namespace home

using namespace home;

// The order of the steps matters: stored settings first, then widgets from back to front, since a
// later sibling is stacked above an earlier one, and the connections last.
HomeScreen::HomeScreen(QWidget *parent, bool visible)
    : HomeScreenBase(parent), background(0, 0, Picture(QStringLiteral("App_Background.png")), this, IMAGE_TOP_LEFT, 0, true,
                                  true, true, false)
{
    qDebug().noquote() << " HomeScreen >> Constructor";
    setGeometry(0, 0, 480, 272);
    setVisible(visible);

    isKeypadLocked = KeypadLockSetting();
    const Presence *presence = gPresenceDb;
    // Must be read before buildTopBar, which puts this number into the presence picture's file
    // name. Without a presence database it is 0 and the name becomes Presence_Icon0.png.
    currentPresenceStatus = presence != nullptr ? presence->currentPresenceIcon() : 0;
    const DisplayControl *display = gDisplayControlDb;
    intervalTime = display != nullptr ? display->backLightOffTimer() : 0;

    buildTopBar();

    pageContainer = new QWidget(this);
    // Four pages lie side by side in one widget 1920 pixels wide, and the 480 pixel scroll area
    // shows one of them. Page 3, for example, starts at x = 960.
    pageContainer->setGeometry(0, 46, 4 * kPageWidth, 176);
    pageArea = new QScrollArea(this);
    pageArea->setGeometry(0, 46, 480, 176);
    // The scroll area becomes the container's parent and deletes it, so the destructor leaves the
    // container alone.
    pageArea->setWidget(pageContainer);
    pageArea->setFocusPolicy(Qt::NoFocus);
    pageArea->setFrameShape(QFrame::NoFrame);
    pageArea->setPalette(QPalette(QColor(0, 0, 9), QColor(Qt::transparent)));
    pageArea->setAutoFillBackground(true);
    pageArea->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, because QScrollArea switches background filling on for the
    // widget it is given. Set earlier, it would be undone and the container would hide the
    // background picture.
    pageContainer->setAutoFillBackground(false);
    pageFlickable.activateOn(pageArea);

    pageIndicatorBar = new QWidget(this);
    pageIndicatorBar->setGeometry(193, 216, 94, 4);
    // The marks stand at x = 0, 26, 52 and 78 in a bar 94 pixels wide. The bar starts at 193, so
    // its middle is at 240, the middle of the screen.
    for (int i = 0; i < 4; ++i)
        pageIndicators[i] = NewImage(26 * i, 0, QStringLiteral("Page_Indicator_Inactive.png"), pageIndicatorBar);
    // Called directly because setHomeScreenPage(1) would return at once: currentPage already
    // starts at 1, and the first mark would stay inactive.
    setPageIndicatorActive(currentPage);

    bottomBar = NewImage(0, 222, QStringLiteral("Bottom_Bar.png"), this);
    bottomBar->setGeometry(0, 222, 480, 50);

    // Each frame number goes to slotCallFlickableEvent as a scroll position in pixels. The start
    // and end frames therefore have to be scroll values before the animation is started.
    pageTimeLine = new QTimeLine(300, this);
    pageTimeLine->setEasingCurve(QEasingCurve::Linear);
    pageTimeLine->setUpdateInterval(1);

    // Created after the page area and the bottom bar, so a dragged icon is drawn above both. It
    // stays hidden outside a drag because it covers the whole screen.
    dragLayer = new MouseArea(0, 0, 480, 272, this, true);
    // The two drag copies carry sequence number -1, which no real icon has, since those count from
    // 0. Feature 200 is also what openedFeature() returns when there is no menu screen.
    dragFeatureIcon = new FeatureIcon(dragLayer, 200, -1);
    dragMenuBarIcon = new MenuBarIcon(dragLayer, 200, -1, false, true);
    dragLayer->hide();

    // Has no parent, so nothing but the destructor frees it. The same holds for dssOptionModel
    // below.
    presenceModel = new ComboBoxListModel(nullptr);
    presenceList = new PopOverList(this, 272, nullptr, nullptr, 2, 9, 54, 0, false, false, false);
    presenceList->hide();
    presenceList->setListModel(presenceModel);
    upArrowX = 15;

    // Must be created before the call-back list. The list box then lies above this full-screen
    // area, so a press on the list reaches the list, while a press beside it lands here and closes
    // the list.
    listOutsideArea = new MouseArea(0, 0, 480, 272, this, false);
    buildCallBackSyncList();

    backLightTickCount = 0;
    backLightTimer.setObjectName(QStringLiteral("backLightTimer"));
    // Repeats every second, unlike the two timers below, which fire once per start. The
    // constructor only sets the timers up and starts none of them itself.
    backLightTimer.setInterval(1000);
    emergencyNoTimer.setObjectName(QStringLiteral("emergencyNoTimer"));
    emergencyNoTimer.setInterval(3000);
    emergencyNoTimer.setSingleShot(true);
    dssOptionModel = new ComboBoxListModel(nullptr);
    presenceListTimer.setObjectName(QStringLiteral("presenceListTimer"));
    presenceListTimer.setInterval(200);
    presenceListTimer.setSingleShot(true);

    processingDialog = new ProcessingDialog(this, 0, QObject::tr("Processing..."), false, false);
    processingDialog->hide();

    // Ten icons in two rows of five on page 1. Icon 7 goes to x = 6 + 94 * 2 = 194 and y = 86.
    for (int i = 0; i < kShortcuts; ++i) {
        shortcutIcons[i] = new FeatureIcon(pageContainer, 200, i);
        shortcutIcons[i]->move(6 + 94 * (i % 5), i < 5 ? 2 : 86);
    }
    // Nine keys a page from page 2 on, in three rows of three. Key 13 gives page 2 + 13 / 9 = 3,
    // row 4 / 3 = 1 and column 13 % 3 = 1, so it stands at x = 960 + 4 + 158 = 1122 and y = 56.
    // The column may use k directly because nine is a multiple of three.
    for (int k = 0; k < kDssKeys; ++k) {
        const int page = 2 + k / 9;
        const int row = (k % 9) / 3;
        const int column = k % 3;
        softDssKeys[k] = new SoftDsskeyButton((page - 1) * kPageWidth + 4 + 158 * column, 56 * row, pageContainer, k);
    }
    // Feature numbers from left to right. The list must stay as long as kMenuBarIcons, and five
    // icons at a step of 96 pixels fill the 480 pixel bar exactly.
    const int menuFeatures[kMenuBarIcons] = {6, 7, 12, 9, 254};
    for (int i = 0; i < kMenuBarIcons; ++i) {
        menuBarIcons[i] = new MenuBarIcon(bottomBar, menuFeatures[i], i, false, true);
        menuBarIcons[i]->move(96 * i, 0);
    }
    // These two areas lie above and below the keys. Both report presses to
    // slotDssProcessDeleteImage, so a press outside the keys can be handled there.
    deleteModeTopArea = new MouseArea(0, 0, 480, 46, this, false);
    deleteModeBottomArea = new MouseArea(0, 212, 480, 60, this, false);

    // Replaces the placeholder texts of the time and date labels now rather than at the next clock
    // signal.
    slotonModifyDateTime();
    // Comes last because it takes the addresses of nearly all widgets built above, and a connect
    // from a null sender fails.
    makeConnections();
}

// Needs currentPresenceStatus to be set. Positions are worked out from the sizes of widgets
// already made, so each picture or label must exist before the one placed next to it.
void HomeScreen::buildTopBar()
{
    topBar = new QWidget(this);
    topBar->setGeometry(0, 0, 480, 46);
    topBarImage = NewImage(0, 0, QStringLiteral("Top_Bar.png"), topBar);
    const QString presenceName = QStringLiteral("Presence_Icon%1.png").arg(currentPresenceStatus);
    presenceIcon = NewImage(5, 7, presenceName, topBar);
    // Both text lines start three pixels to the right of the presence picture. A picture 30 pixels
    // wide would give 5 + 30 + 3 = 38.
    const int textX = presenceIcon->x() + presenceIcon->width() + 3;
    userNameLabel = NewText(textX, 4, 16, QString(), topBar, QStringLiteral("#FFFFFF"), TEXT_TOP_LEFT, 145);
    presenceTextLabel = NewText(textX, userNameLabel->height() + 6, 12, QString(), topBar, QStringLiteral("#99acbf"),
                                TEXT_TOP_LEFT, 145);
    timeLabel = NewText(240, 4, 12, QStringLiteral("00:00"), topBar, QStringLiteral("#99acbf"), TEXT_TOP_CENTER, 145);
    dateLabel = NewText(240, timeLabel->height() + 10, 12, QStringLiteral("---"), topBar, QStringLiteral("#99acbf"),
                        TEXT_TOP_CENTER, 145);
    presenceArea = new MouseArea(0, 0, 185, 46, topBar, true);
    // Position 0 starts with the presence picture. Positions 1 to 3 take theirs from featureId2 to
    // featureId4, hence the shifted index kinds[i - 1] in the loop.
    notifyIcons[0] = NewImage(0, 0, presenceName, topBar);
    notifyIcons[0]->hide();
    const int kinds[3] = {featureId2, featureId3, featureId4};
    for (int i = 1; i < 4; ++i) {
        notifyIcons[i] = NewImage(0, 0, QStringLiteral("Notification_Set_Feature_%1.png").arg(kinds[i - 1]), topBar);
        notifyIcons[i]->hide();
    }
    notifySeparator = NewImage(0, 0, QStringLiteral("Notification_Seperator.png"), topBar);
    notifySeparator->hide();
    notifyOthersIcon = NewImage(200, 0, QStringLiteral("Notification_Others.png"), topBar);
    badgeImage = NewImage(0, 0, QStringLiteral("Badge_Count.png"), notifyOthersIcon);
    // Puts the badge in the top right corner, one pixel from both edges. Badge and count are
    // children of the icon, so hiding the icon hides them too.
    badgeImage->move(notifyOthersIcon->width() - badgeImage->width() - 1, 1);
    badgeLabel = NewText(badgeImage->width() / 2, badgeImage->height() / 2, 9, QString::number(callBackTotalCount),
                         badgeImage, QStringLiteral("#FFFFFF"), TEXT_CENTER, 0);
    othersArea = new MouseArea(0, 0, notifyOthersIcon->width(), notifyOthersIcon->height(), notifyOthersIcon, true);
    notifyOthersIcon->hide();
    callBarIcon = NewImage(0, 0, QStringLiteral("Notification_Ongoing_Call.png"), topBar);
    callBarIcon->hide();
    // Called once all notification pictures exist. The page area and the lists are still null at
    // this moment, so the slot must not use them without a check.
    slotUpdateRowNotificationBar();
}

// Layers are made from back to front: box, inner widget, drawn frame, then the list inset by two
// pixels so that the frame's border stays visible.
void HomeScreen::buildCallBackSyncList()
{
    callBackSyncBox = new QWidget(this);
    callBackSyncBox->setGeometry(205, 53, 272, 204);
    QWidget *inner = new QWidget(callBackSyncBox);
    inner->setGeometry(0, 0, 272, 204);
    callBackSyncFrame = new Rectangle(1, 1, 270, 202, 4, QStringLiteral("#6A7986"), QStringLiteral("#1D2E3D"), inner,
                                      1, 0.85f);
    callBackSyncList = new ListView(inner);
    callBackSyncList->setGeometry(2, 2, 268, 200);
    AutoRedial *redial = gAutoRedialDb;
    // The model belongs to the redial database, not to the view. It may be null, which is why the
    // row count below is guarded.
    callBackSyncList->setModel(redial != nullptr ? &redial->list() : nullptr);
    // A view does not take ownership of its item delegate. Making the list its parent lets the
    // delegate be deleted together with the list.
    notifyCompDelegate *delegate = new notifyCompDelegate(nullptr);
    delegate->setParent(callBackSyncList);
    callBackSyncList->setItemDelegate(delegate);
    // The scroll range below is counted in pixels, so the view must scroll by pixels and not by
    // whole rows.
    callBackSyncList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    callBackSyncList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    callBackSyncList->setFocusPolicy(Qt::NoFocus);
    callBackSyncList->setFrameShape(QFrame::NoFrame);
    callBackSyncList->setFrameStyle(0);
    callBackSyncList->viewport()->setAutoFillBackground(false);
    listCount = callBackSyncList->model() != nullptr ? callBackSyncList->model()->rowCount() : 0;
    listFlickable.activateOn(callBackSyncList);
    // Rows count 50 pixels each and the view is 200 high. Six rows give a range of 300 - 200 = 100
    // and a ratio of 200 / 300, about 0.67. An empty list takes the ratio 1 and so avoids a
    // division by zero.
    const float range = float(listCount * 50 - 200);
    const float ratio = listCount > 0 ? 200.0f / float(listCount * 50) : 1.0f;
    listScrollBar = new ScrollBar(callBackSyncList, callBackSyncList->verticalScrollBar(), range, ratio);
    listScrollBar->hide();
    upArrow = NewImage(441, 43, QStringLiteral("Up_Arrow.png"), this);
    upArrow->hide();
    callBackSyncBox->hide();
}

// A global object that is null is skipped with its signals. It is not looked up again later, so
// these objects have to exist before the home screen is built.
void HomeScreen::makeConnections()
{
    // Keeps the handle only if the connection was made; a failed connect yields a handle that
    // tests false.
    auto own = [this](QMetaObject::Connection c) {
        if (c)
            ownConnections << c;
    };
    own(connect(presenceList, &PopOverList::sigVisibleChanged, this, &HomeScreen::slotPopOverListOnVisibleChanged));
    own(connect(presenceList, &PopOverList::sigClosePopUpList, this, &HomeScreen::slotonSigClosePopUpList));
    own(connect(presenceList, &PopOverList::sigReleased, this, &HomeScreen::slotPopOverListOnSigReleased));
    own(connect(presenceList, &PopOverList::sigOptionClicked, this, &HomeScreen::slotonsigOptionClicked));
    own(connect(deleteModeTopArea, &MouseArea::sigMousePressEvent, this, &HomeScreen::slotDssProcessDeleteImage));
    own(connect(deleteModeBottomArea, &MouseArea::sigMousePressEvent, this, &HomeScreen::slotDssProcessDeleteImage));
    if (SystemInfo *info = gSystemInfoDb)
        own(connect(info, &SystemInfo::sigSignalStrengthChanged, this, &HomeScreen::slotUpdateRowNotificationBar));
    if (AutoRedial *redial = gAutoRedialDb)
        own(connect(&redial->list(), &AutoRedialList::sigTotalCount, this, &HomeScreen::slotonSigTotalCount));
    if (Presence *presence = gPresenceDb) {
        own(connect(presence, &Presence::sigUpdatePresenceModel, this, &HomeScreen::slotonSigUpdatePresenceModel));
        own(connect(presence, &Presence::sigPresenceStatusChanged, this,
                    &HomeScreen::slotonsigPresenceStatusChanged));
    }
    if (Phone *phone = gPhoneDb)
        own(connect(phone, &Phone::sigHourFormatChanged, this, &HomeScreen::slotonSigHourFormatChanged));
    if (Contact *contact = gContactDb)
        own(connect(contact, &Contact::sigUpdateBlfInHomescreen, this, &HomeScreen::slotonSigUpdateBlfInHomescreen));
    if (BlfSubscription *blf = gBlfSubscriptionDb) {
        own(connect(blf, &BlfSubscription::sigEnableAllsoftDssKey, this, &HomeScreen::slotonSigEnableAllsoftDssKey));
        own(connect(blf, &BlfSubscription::sigReceiveResponseCode, this, &HomeScreen::slotonSigReceiveResponseCode));
        own(connect(blf, &BlfSubscription::sigUpdateSoftKeyHomescreen, this,
                    &HomeScreen::slotonSigUpdateSoftKeyHomescreen));
    }
    own(connect(&emergencyNoTimer, &QTimer::timeout, this, &HomeScreen::slotEmergecyNoTimerTimeout));
    own(connect(&presenceListTimer, &QTimer::timeout, this, &HomeScreen::slotpresencelistTimerTimeout));
    own(connect(&backLightTimer, &QTimer::timeout, this, &HomeScreen::slotBackLightTimerTimeout));
    own(connect(listOutsideArea, &MouseArea::sigMousePressEvent, this, &HomeScreen::slotcloseCallBackAndSyncList));
    // sigMousePress is overloaded, so the version has to be named. The list needs the mouse event
    // for the press position, while the pages use the version without arguments.
    own(connect(&listFlickable, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this,
                &HomeScreen::slotonsigOptionListPressed));
    own(connect(&listFlickable, &Flickable::sigMouseMove, this, &HomeScreen::slotonFlickListMoved));
    own(connect(callBackSyncList, &ListView::sigListClicked, this, &HomeScreen::slotonsigOptionListClicked));
    own(connect(callBackSyncList->verticalScrollBar(), &QScrollBar::valueChanged, this, &HomeScreen::slotVChanged));
    // The screen's own signal ends in the same slot as the pop-over's sigOptionClicked, so both
    // ways of choosing an option are handled alike.
    own(connect(this, &HomeScreen::sigOptionClicked, this, &HomeScreen::slotonsigOptionClicked));
    if (gAppMenuDb != nullptr) {
        own(connect(gAppMenuDb, &AppMenu::sigUpdateMenuDataOnce, this, &HomeScreen::slotonSigUpdateMenuDataOnce));
        own(connect(gAppMenuDb, &AppMenu::sigNotificationChanged, this, &HomeScreen::slotonSigNotificationChanged));
        own(connect(gAppMenuDb, &AppMenu::sigSetSetEnableCosDisable, this,
                    &HomeScreen::slotonSigSetSetEnableCosDisable));
        own(connect(gAppMenuDb, &AppMenu::sigDisableHomeFeature, this, &HomeScreen::slotonSigDisableHomeFeature));
        own(connect(gAppMenuDb, &AppMenu::sigHomeFeatureChanged, this, &HomeScreen::slotonSigHomeFeatureChanged));
        own(connect(gAppMenuDb, &AppMenu::sigSetShortcut, this, &HomeScreen::slotonSigSetShortcut));
        own(connect(gAppMenuDb, &AppMenu::sigSetIdel, this, &HomeScreen::slotonsigSetIdel));
    }
    for (MenuBarIcon *icon : menuBarIcons) {
        own(connect(icon, &MenuBarIcon::sigPressed, this, &HomeScreen::slotMenuBarIconPressEvent));
        own(connect(icon, &MenuBarIcon::sigRelease, this, &HomeScreen::slotMenuBarIconReleaseEvent));
        own(connect(icon, &MenuBarIcon::sigpressAndHold, this, &HomeScreen::slotMenuBarIconPressAndHoldEvent));
        own(connect(icon, &MenuBarIcon::sigClicked, this, &HomeScreen::slotMenuBarIconClickEvent));
    }
    for (SoftDsskeyButton *key : softDssKeys) {
        own(connect(key, &SoftDsskeyButton::sigDssKeyButtonPressed, this, &HomeScreen::slotSoftDssPressEvent));
        own(connect(key, &SoftDsskeyButton::sigDssKeyButtonClicked, this, &HomeScreen::slotSoftDssClickEvent));
        own(connect(key, &SoftDsskeyButton::sigDssKeyButtonPressAndHold, this,
                    &HomeScreen::slotSoftDssPressAndHoldEvent));
        own(connect(key, &SoftDsskeyButton::sigDssKeyButtonReleased, this, &HomeScreen::slotSoftDssReleaseEvent));
    }
    own(connect(pageArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, &HomeScreen::slotHChanged));
    own(connect(&pageFlickable, qOverload<>(&Flickable::sigMousePress), this, &HomeScreen::slotUpdatePressPos));
    own(connect(&pageFlickable, &Flickable::sigMouseRelease, this, &HomeScreen::slotUpdateReleasePos));
    own(connect(&pageFlickable, &Flickable::sigMouseMove, this, &HomeScreen::slotMouseMoveEvent));
    for (FeatureIcon *icon : shortcutIcons) {
        own(connect(icon, &FeatureIcon::sigPressEvent, this, &HomeScreen::slotFeatureIconPressEvent));
        own(connect(icon, &FeatureIcon::sigReleaseEvent, this, &HomeScreen::slotFeatureIconReleaseEvent));
        own(connect(icon, &FeatureIcon::sigIconPressAndHold, this, &HomeScreen::slotFeatureIconPressAndHoldEvent));
        own(connect(icon, &FeatureIcon::sigClickEvent, this, &HomeScreen::slotFeatureIconClickEvent));
    }
    own(connect(pageTimeLine, &QTimeLine::frameChanged, this, &HomeScreen::slotCallFlickableEvent));
    if (GeneralCnfg *general = gGeneralCnfgDb)
        own(connect(general, &GeneralCnfg::sigKeypadLockEnableflagChanged, this,
                    &HomeScreen::slotKeypadLockEnableflagChanged));
    // A press goes to sendBacklightON and a release to processBackLight, whatever the touch turns
    // out to be. A click and a long press both open the list. The othersArea connections below
    // follow the same pattern.
    own(connect(presenceArea, &MouseArea::sigMousePressEvent, this, &HomeScreen::sendBacklightON));
    own(connect(presenceArea, &MouseArea::sigMouseReleaseEvent, this, &HomeScreen::processBackLight));
    own(connect(presenceArea, &MouseArea::sigMouseClickedEvent, this, &HomeScreen::openPresenceList));
    own(connect(presenceArea, &MouseArea::sigMousePressAndHoldEvent, this, &HomeScreen::openPresenceList));
    if (gTimeDb != nullptr)
        own(connect(gTimeDb, &Time::modifyDateTime, this, &HomeScreen::slotonModifyDateTime));
    if (StatusBar *status = gStatusBarDb)
        own(connect(status, &StatusBar::sigUserInfoChanged, this, &HomeScreen::slotonSigUserInfoChanged));
    own(connect(othersArea, &MouseArea::sigMousePressEvent, this, &HomeScreen::sendBacklightON));
    own(connect(othersArea, &MouseArea::sigMouseReleaseEvent, this, &HomeScreen::processBackLight));
    own(connect(othersArea, &MouseArea::sigMouseClickedEvent, this, &HomeScreen::openCallBackAndSyncList));
    own(connect(othersArea, &MouseArea::sigMousePressAndHoldEvent, this, &HomeScreen::openCallBackAndSyncList));
    own(connect(callBarIcon, qOverload<int>(&Image::sigImageClicked), this, &HomeScreen::slotCallBarArea));
    own(connect(callBarIcon, qOverload<int>(&Image::sigImagePressAndHold), this, &HomeScreen::slotCallBarArea));
}

HomeScreen::~HomeScreen()
{
    qDebug().noquote() << " HomeScreen >> Destructor";
    // Disconnecting comes first, so that a signal sent while the children are being deleted cannot
    // reach a slot of a half-destroyed screen.
    for (const QMetaObject::Connection &c : std::as_const(ownConnections))
        disconnect(c);
    ownConnections.clear();
    // The scrollers are members and die before the base class deletes the child widgets. They must
    // let go of those widgets while both still exist.
    pageFlickable.deactivateFrom(pageArea);
    listFlickable.deactivateFrom(callBackSyncList);
    // The list goes before the model it shows. It is also a child of this widget, and deleting it
    // here removes it from the parent, so it is not deleted twice.
    delete presenceList;
    presenceList = nullptr;
    delete presenceModel;
    delete dssOptionModel;
    delete pageTimeLine;
}

// Call it once the menu and call screens both exist. If neither does, the list stays empty and a
// later call tries again; if only one does, the other is not added until
// disconnectOnAllObjectsDeletion has run.
void HomeScreen::connectOnAllObjectsCompletion()
{
    // Once only: a second call would reach every icon twice.
    if (!lateConnections.isEmpty())
        return;
    const auto add = [this](QMetaObject::Connection c) {
        if (c)
            lateConnections << c;
    };
    if (gMenuScreen != nullptr) {
        for (FeatureIcon *icon : shortcutIcons)
            add(connect(gMenuScreen, &MenuScreenBase::sigProcessingFeatureChanged, icon,
                        &FeatureIcon::processingChanged));
        for (MenuBarIcon *icon : menuBarIcons)
            add(connect(gMenuScreen, &MenuScreenBase::sigProcessingFeatureChanged, icon,
                        &MenuBarIcon::processingChanged));
    }
    if (gCallScreen != nullptr) {
        // Two slots listen to the same signal and run in the order of connection: first the
        // notification bar, then the keypad lock.
        add(connect(gCallScreen, &CallScreenBase::sigVisibleChanged, this, &HomeScreen::slotUpdateRowNotificationBar));
        add(connect(gCallScreen, &CallScreenBase::sigVisibleChanged, this,
                    &HomeScreen::slotKeypadLockEnableflagChanged));
    }
}

void HomeScreen::disconnectOnAllObjectsDeletion()
{
    for (const QMetaObject::Connection &c : std::as_const(lateConnections))
        disconnect(c);
    // The empty list is also the sign that connectOnAllObjectsCompletion may connect again.
    lateConnections.clear();
}

// Returns 200 without a menu screen. Callers that compare the result with another number may then
// use gMenuScreen without a null check, as applyCurrentPage does with 47 and changeVisibility with
// 38.
int HomeScreen::openedFeature() const
{
    return gMenuScreen != nullptr ? gMenuScreen->openedFeature : 200;
}

void HomeScreen::toast(const QString &text)
{
    fwin::Toast(text);
}

// Positions count from 1. Any other position gives 4, the value the four ids start with.
int HomeScreen::notificationKind(int position) const
{
    const int kinds[4] = {featureId1, featureId2, featureId3, featureId4};
    return position >= 1 && position <= 4 ? kinds[position - 1] : 4;
}

// --- Pages ---

void HomeScreen::setHomeScreenPage(int page)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << "HomeScreen::setHomeScreenPage >> PageNo :" << page << " currentPage :" << currentPage;
    // Page numbers count from 1. The current page and any number out of range, such as the 0 that
    // changeVisibility passes without a phone database, leave everything as it is.
    if (page == currentPage || page < 1 || page > pageCount)
        return;
    // Must come before the number changes, since it needs the old currentPage to find the mark to
    // switch off.
    setPageIndicatorInactive(currentPage);
    setCurrentPageNumber(page);
    setPageIndicatorActive(currentPage);
    // Page 3 scrolls to 2 * 480 = 960.
    pageArea->horizontalScrollBar()->setValue((currentPage - 1) * kPageWidth);
}

// Changes the number and its side effects only; page marks and scroll position are left to the
// caller. A number out of range keeps the old page, yet applyCurrentPage still runs.
void HomeScreen::setCurrentPageNumber(int page)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::setCurrentPageNumber >> page :" << page << " currentPage :" << currentPage;
    if (page == currentPage)
        return;
    if (page >= 1 && page <= pageCount)
        currentPage = page;
    applyCurrentPage();
}

void HomeScreen::applyCurrentPage()
{
    // The cast gives null both for a missing list and for an object of another type, so one check
    // covers both cases.
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    if (list != nullptr && list->isVisible()) {
        if (openedFeature() == 47)
            gMenuScreen->openedFeature = 200;
        list->visibleChanged(false);
    }
    // Stored only when it changes: a swipe need not rewrite the file.
    Phone *phone = gPhoneDb;
    if (phone != nullptr && phone->getCurrentHomeScreenPageNumber() != currentPage)
        phone->setCurrentHomeScreenPageNumber(quint8(currentPage));
    processDeleteFlag();
}

void HomeScreen::setPageIndicatorInactive(int page)
{
    // Turns the page number, counted from 1, into an array index counted from 0. pageCount must
    // not exceed the length of pageIndicators.
    if (page >= 1 && page <= pageCount)
        pageIndicators[page - 1]->updateImageSource(Picture(QStringLiteral("Page_Indicator_Inactive.png")), false);
}

void HomeScreen::setPageIndicatorActive(int page)
{
    if (page >= 1 && page <= pageCount)
        pageIndicators[page - 1]->updateImageSource(Picture(QStringLiteral("Page_Indicator_Active.png")), false);
}

// Up to three pixels of scrolling still count as a press. With pressPos 480, a value of 483 keeps
// isPressed and 484 clears it; scrolling back does not set it again.
void HomeScreen::slotHChanged(int val)
{
    hScrollValue = val;
    if (isPressed && (val > pressPos + 3 || val < pressPos - 3))
        isPressed = false;
}

// Works like slotHChanged but allows only two pixels. Both compare with the same pressPos and
// clear the same flag.
void HomeScreen::slotVChanged(int val)
{
    vScrollValue = val;
    if (isPressed && (val > pressPos + 2 || val < pressPos - 2)) {
        isPressed = false;
        if (gPrintFuncDebug)
            qDebug().noquote() << " Not Handling >> HomeScreen::slotVChanged >>" << " pressPos :" << pressPos
                               << " deltaVShift :" << val;
    }
}

void HomeScreen::slotonFlickListMoved(QMouseEvent *mouse)
{
    if (mouse == nullptr)
        return;
    // The release point is stored on every move, even a small one. More than five pixels on either
    // axis ends the press: from x = 100, 105 still counts and 106 does not.
    const QPoint p = mouse->position().toPoint();
    releasePoint = p;
    if (pressPoint.x() < p.x() - 5 || p.x() + 5 < pressPoint.x() || pressPoint.y() < p.y() - 5
        || p.y() + 5 < pressPoint.y())
        isPressed = false;
}

void HomeScreen::slotCallFlickableEvent(int x)
{
    pageArea->horizontalScrollBar()->setValue(x);
}

// --- Clock and user name ---

QString HomeScreen::currentTimeText() const
{
    // Without a phone database the format flag is false. Hour and minute are passed as plain
    // numbers without leading zeros.
    const Phone *phone = gPhoneDb;
    const bool format = phone != nullptr && phone->getTimeFormat();
    return getTimeStringByFormat(QString::number(hour), QString::number(minute), format);
}

void HomeScreen::slotonModifyDateTime()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotonModifyDateTime";
    // If there is no time source, the members keep their last values and the labels are redrawn
    // from those.
    if (gTimeDb != nullptr) {
        day = gTimeDb->GetSystemDay();
        month = gTimeDb->GetSystemMonth();
        year = gTimeDb->GetSystemYear();
        minute = gTimeDb->GetSystemMinute();
        hour = gTimeDb->GetSystemHour();
        weekDay = gTimeDb->GetWeekDay();
    }
    timeLabel->changeText(currentTimeText());
    dateLabel->changeText(getDateText());
    // Sent after both labels have changed, so listeners receive the texts now on screen.
    emit sigTimeChanged(timeLabel->getText(), dateLabel->getText());
}

QString HomeScreen::getDateText() const
{
    // The day is padded to two digits, so 5 becomes 05. The text ends with a space, which matters
    // to code that compares or joins it.
    return getWeekDayText(weekDay) + QStringLiteral(", ") + getMonthText(month) + QLatin1Char(' ')
           + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) + QStringLiteral(", ") + QString::number(year)
           + QLatin1Char(' ');
}

void HomeScreen::slotonSigHourFormatChanged(bool hourFormat)
{
    qDebug().noquote() << " HomeScreen::slotonSigHourFormatChanged >> flag :" << Bool(hourFormat);
    // The argument is only logged. The text comes from the phone's stored format, so the phone
    // must have stored the new value before it sends the signal.
    timeLabel->changeText(currentTimeText());
}

void HomeScreen::slotonSigUserInfoChanged(QString name, QString userId)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotonSigUserInfoChanged >> name :" << '"' + name + '"'
                           << " userId :" << '"' + userId + '"';
    // The user id stands in for an empty name; if both are empty, the label becomes empty.
    userNameLabel->changeText(!name.isEmpty() ? name : userId);
}

// --- Visibility and language ---

void HomeScreen::changeVisibility(bool flag)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::changeVisibility >> flag :" << Bool(flag) << " isVisible :"
                           << Bool(isVisible());
    // isVisible() is also false while a parent widget is hidden, so the answer depends on more
    // than this screen's own state.
    if (flag == isVisible())
        return;
    if (flag) {
        setVisible(true);
        dragLayer->hide();
        pageFlickable.activateOn(pageArea);
        const Phone *phone = gPhoneDb;
        setHomeScreenPage(phone != nullptr ? phone->getCurrentHomeScreenPageNumber() : 0);
        // currentPresenceStatus is an index and not a row, so it is translated first. With no rows
        // there is no text to fetch, and the label keeps the old one.
        if (presenceModel->rowCount() > 0)
            presenceTextLabel->changeText(presenceModel->getData(presenceRowOf(currentPresenceStatus)));
        isPresenceListOpened = presenceList->isVisible();
    } else {
        if (openedFeature() == 38)
            gMenuScreen->closeWindow(false);
        setVisible(false);
    }
    // Sent only after the change is complete, and not at all when the early return above was
    // taken.
    emit sigVisibilityChanged(flag);
}

void HomeScreen::slotOnLanguageChanged()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotOnLanguageChanged";
    for (FeatureIcon *icon : shortcutIcons)
        icon->languageChanged();
}
