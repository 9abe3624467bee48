/*
 * Draws the call screen's button area and turns clicks into facility requests or screen changes.
 * reloadFacility reads the active call's state and the handler's facility list, then gives ids to
 * three fixed slots and to the bottom buttons and puts the remaining facilities into the More
 * list's model, which belongs to the call screen. The two arrange methods then size and place the
 * buttons from those ids. Clicks read the id a button currently holds, so a button's meaning
 * changes with each reload. The handler, the call screen and the other screens are reached through
 * globals and tested for null before use.
 */
#include "FacilityBar.h"

#include "ActiveCallBox.h"
#include "CallEditBox.h"
#include "CallScreen.h"

#include "AppController.h"
#include "CallHandler.h"
#include "ComboBoxListModel.h"
#include "MainWindow.h"
#include "MenuBarIcon.h"
#include "PopOverList.h"
#include "TextLookup.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>

namespace {

// Id for "no facility". It also ends the handler's facility list and hides a fixed slot.
const int kNone = 200;
const int kSlotWidth = 102;
// Slot width plus a gap of 2 pixels.
const int kSlotStep = 104;

QString FeaturePicture(int id)
{
    return id == kNone ? QString() : imagePathPrefix + QStringLiteral("Feature_Id_%1.png").arg(id);
}

int ActiveState()
{
    // Without a call screen the state is 23, which none of the state tests in this code match, so
    // reloadFacility takes its last branch and no fixed slot is filled.
    CallScreen *screen = CallScreen::instance();
    return screen != nullptr ? screen->getActiveCallState() : 23;
}

bool IsDialling(int state)
{
    // States in which reloadFacility offers the dialling buttons as long as nothing has been
    // typed.
    return state == 1 || state == 18 || state == 19 || state == 20;
}

// Slot (1-3) of a fixed facility in a call state; 0 where it has none.
int FixedSlot(int id, int state)
{
    // Several ids may share a slot, and an id may change slots: 98 goes to slot 2 in state 4 but
    // to slot 3 in states 2 and 10. In state 4 the ids 83, 85, 86 and 98 compete for slot 2, and
    // reloadFacility keeps the one that comes last in the list.
    const bool ringback = state == 2 || state == 10;
    switch (id) {
    case 45: return ringback ? 2 : 0;
    case 51:
    case 53: return ringback ? 1 : 0;
    case 55: return state == 11 ? 1 : 0;
    case 61: return state == 4 ? 3 : 0;
    case 68: return state == 15 ? 2 : 0;
    case 69: return state == 15 ? 1 : 0;
    case 78: return state == 4 ? 1 : 0;
    case 83:
    case 85:
    case 86: return state == 4 ? 2 : 0;
    case 98: return state == 4 ? 2 : (ringback ? 3 : 0);
    case 100: return state == 4 ? 3 : 0;
    default: return 0;
    }
}

}  // namespace

// --- Fixed facility icon ---

FixedFacilityIcon::FixedFacilityIcon(QWidget *parent, int facilityId, bool enabled, int x, int y)
    : Image(x, y, imagePathPrefix + QStringLiteral("FixedFacilityBg.png"), parent, IMAGE_TOP_LEFT, 0, true, true,
            true, false),
      facility(facilityId)
{
    setObjectName(QStringLiteral("FixedFacilityIcon"));
    setEnabled(enabled);
    setGeometry(x, y, width(), height());
    // The picture is a child centred on the background, so it moves and hides with the button.
    facilityImage = new Image(width() / 2, height() / 2, FeaturePicture(facility), this, IMAGE_CENTER, 0, true, true,
                              true, false);
    // A click is put together from press and release; the release handler decides whether it
    // counts.
    connect(this, &Image::sigImagePressed, this, &FixedFacilityIcon::slotMousePressed, Qt::UniqueConnection);
    connect(this, &Image::sigRelease, this, &FixedFacilityIcon::slotMouseReleased, Qt::UniqueConnection);
}

FixedFacilityIcon::~FixedFacilityIcon()
{
    disconnect(this, &Image::sigImagePressed, this, &FixedFacilityIcon::slotMousePressed);
    disconnect(this, &Image::sigRelease, this, &FixedFacilityIcon::slotMouseReleased);
    // Deleted here while the base part still exists; a deleted child leaves its parent's list, so
    // it is not deleted twice.
    delete facilityImage;
}

void FixedFacilityIcon::changeFacility(int id)
{
    // The same id changes nothing, not even the visibility. Code that needs the button hidden for
    // certain has to hide it itself, as defaultFixedFacility does.
    if (id == facility)
        return;
    facility = id;
    setVisible(id != kNone);
    // For 200 there is no picture to load; the old one stays on the hidden button until the next
    // id.
    if (id != kNone)
        facilityImage->updateImageSource(FeaturePicture(id), false);
}

void FixedFacilityIcon::changeEnable(bool enabled)
{
    if (enabled != isEnabled())
        setEnabled(enabled);
}

void FixedFacilityIcon::slotMousePressed()
{
    updateImageSource(imagePathPrefix + QStringLiteral("FixedFacilityBg_Press.png"), false);
}

// The normal background returns in any case, but the click counts only if the release lies inside
// the button, so sliding off cancels it.
void FixedFacilityIcon::slotMouseReleased(int, QMouseEvent *event)
{
    updateImageSource(imagePathPrefix + QStringLiteral("FixedFacilityBg.png"), false);
    if (event != nullptr && contentsRect().contains(event->position().toPoint()))
        slotMouseClicked();
}

void FixedFacilityIcon::slotMouseClicked()
{
    if (!isEnabled())
        return;
    // The signal goes out before the button is disabled below.
    emit sigClicked();
    // After 92 or 67 the button is disabled, so a second click does not repeat the request.
    // reloadFacility enables it again when it offers one of these ids in state 8, 14 or 16.
    if (facility == 92 || facility == 67) {
        if (CallScreen::instance() != nullptr)
            CallScreen::instance()->setIsOGProcessing(true);
        changeEnable(false);
    }
}

// --- Facility bar ---

FacilityBar::FacilityBar(QWidget *parent, int x, int y, int w, int h) : QWidget(parent)
{
    DebugMsg(QStringLiteral("Facility Bar Constructor Start"));
    setObjectName(QStringLiteral("FacilityBar"));
    moreFacilityCount = 0;
    setGeometry(x, y, w, h);
    setAutoFillBackground(false);

    facilityArea = new QWidget(this);
    facilityArea->setGeometry(0, h - y - 106, w, 106);
    fixedFacilityRow = new QWidget(facilityArea);
    fixedFacilityRow->setGeometry(0, 0, w, 50);
    for (int n = 0; n < 3; ++n) {
        // The slots start empty; arrangeFixedFacilities, called after the loop, hides them.
        fixedFacility[n] = new FixedFacilityIcon(fixedFacilityRow, kNone, true, 0, 0);
        // Ties icon 0 to sendFeature1Facility, icon 1 to sendFeature2Facility and icon 2 to
        // sendFeature3Facility, so each handler knows its slot without looking at the sender.
        void (FacilityBar::*send)() = n == 0   ? &FacilityBar::sendFeature1Facility
                                      : n == 1 ? &FacilityBar::sendFeature2Facility
                                               : &FacilityBar::sendFeature3Facility;
        connect(fixedFacility[n], &FixedFacilityIcon::sigClicked, this, send, Qt::UniqueConnection);
    }
    arrangeFixedFacilities();

    bottomBarImage = new Image(0, facilityArea->height(), imagePathPrefix + QStringLiteral("Bottom_Bar.png"),
                               facilityArea, IMAGE_BOTTOM_LEFT, 0, true, true, true, false);
    bottomBarImage->resize(facilityArea->width(), 50);
    bottomIconRow = new QWidget(bottomBarImage);
    bottomIconRow->setGeometry(0, 0, bottomBarImage->width(), bottomBarImage->height());
    // Starting ids of buttons 1 to 5. Array index n belongs to button n + 1, and that number is
    // what slotBottomFacilityIconClicked receives as seqNum. reloadFacility changes the ids of
    // buttons 1, 2 and 4, while 3 and 5 keep 99 and 251.
    const int ids[5] = {109, 80, 99, 255, 251};
    for (int n = 0; n < 5; ++n) {
        bottomIcon[n] = new MenuBarIcon(bottomIconRow, ids[n], n + 1, false, true);
        connect(bottomIcon[n], &MenuBarIcon::sigClicked, this, &FacilityBar::slotBottomFacilityIconClicked,
                Qt::UniqueConnection);
    }
    // Each button starts at the right edge of the one before, so the loop has to run from left to
    // right.
    for (int n = 1; n < 5; ++n)
        bottomIcon[n]->move(bottomIcon[n - 1]->x() + bottomIcon[n - 1]->width(), 0);
    show();
}

FacilityBar::~FacilityBar()
{
    // Connections are cut first, then children are deleted before their parents. The other order
    // would delete the icons along with their row and then a second time here.
    for (FixedFacilityIcon *icon : fixedFacility)
        disconnect(icon, &FixedFacilityIcon::sigClicked, this, nullptr);
    for (MenuBarIcon *icon : bottomIcon)
        disconnect(icon, &MenuBarIcon::sigClicked, this, &FacilityBar::slotBottomFacilityIconClicked);
    for (MenuBarIcon *&icon : bottomIcon) {
        delete icon;
        icon = nullptr;
    }
    delete bottomIconRow;
    delete bottomBarImage;
    for (FixedFacilityIcon *&icon : fixedFacility) {
        delete icon;
        icon = nullptr;
    }
    delete fixedFacilityRow;
    delete facilityArea;
}

// Counts from 1, like the slot numbers of FixedSlot; any other number gives null.
FixedFacilityIcon *FacilityBar::slot(int n) const
{
    return (n >= 1 && n <= 3) ? fixedFacility[n - 1] : nullptr;
}

// Counts from 1 to 5, like seqNum; any other number gives null.
MenuBarIcon *FacilityBar::button(int n) const
{
    return (n >= 1 && n <= 5) ? bottomIcon[n - 1] : nullptr;
}

// Call this when the call state, the typed digits or the facility list has changed. One of four
// branches sets the buttons: dialling with nothing typed, state 3, states 8, 14 and 16, or the
// general case built from the handler's list. The layout is redone after each of them.
void FacilityBar::reloadFacility()
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" FacilityBar::reloadFacility"));
    CallScreen *screen = CallScreen::instance();
    PopOverList *list = screen != nullptr ? screen->getMoreFacilityList() : nullptr;
    ComboBoxListModel *more = screen != nullptr ? screen->getMoreFacilityModel() : nullptr;
    // The More list is closed first, because its rows may be replaced below while it is open.
    if (list != nullptr)
        list->setIsVisible(false);
    const int state = ActiveState();
    const ActiveCallBox *box = screen != nullptr ? screen->getActiveCallBox() : nullptr;
    // Zero when there is no edit box. Once something is typed, a dialling state falls through to
    // the general branch and shows the facilities from the handler.
    const int typed = (box != nullptr && box->callEditBox() != nullptr) ? box->callEditBox()->getMaxCurPos() : 0;
    MenuBarIcon **b = bottomIcon;

    if (IsDialling(state) && typed == 0) {
        for (FixedFacilityIcon *icon : fixedFacility)
            icon->changeFacility(kNone);
        b[0]->setFeatureId(6);
        b[0]->changeEnable(true);
        b[1]->setFeatureId(7);
        b[1]->changeEnable(true);
        b[3]->setFeatureId(103);
        b[3]->changeEnable(true);
    } else if (state == 3) {
        for (FixedFacilityIcon *icon : fixedFacility)
            icon->changeFacility(kNone);
        b[0]->setFeatureId(91);
        b[0]->changeEnable(true);
        // In state 3 buttons 2 and 4 get no facility; arrangeBottomFacilityIcons hides them and
        // shares their width among the other three.
        b[1]->setFeatureId(kNone);
        b[3]->setFeatureId(kNone);
    } else if (state == 8 || state == 14 || state == 16) {
        // State 8 offers 92, states 14 and 16 offer 67. The button is enabled again here because a
        // click on either id disables it.
        fixedFacility[0]->changeFacility(state == 8 ? 92 : 67);
        fixedFacility[0]->changeEnable(true);
        fixedFacility[1]->changeFacility(kNone);
        fixedFacility[2]->changeFacility(kNone);
        b[0]->setFeatureId(109);
        b[0]->changeEnable(true);
        b[1]->setFeatureId(80);
        b[1]->changeEnable(false);
        b[3]->setFeatureId(255);
        b[3]->changeEnable(false);
    } else {
        b[1]->setFeatureId(80);
        b[1]->changeEnable(false);
        // The count has to be 0 before the loop, since it also serves as the insertion row of the
        // More model.
        setMoreFacilityCount(0);
        if (more != nullptr)
            more->clearModel();
        // Choices are collected first and applied after the loop. A slot that keeps its facility
        // is thus not hidden and shown again, and a slot without a candidate falls back to 200.
        int chosen[3] = {kNone, kNone, kNone};
        bool release = false;
        // Reads until the end mark 200, at most 100 positions; without a handler the loop does not
        // run. Example in state 4 with 78, 83, 98, 200, the first three being fixed: 78 goes to
        // slot 1, 83 to slot 2, then 98 replaces 83.
        for (int pos = 0; pos < 100 && gCallHandlerDb != nullptr; ++pos) {
            const int id = gCallHandlerDb->getFacility(quint8(pos));
            if (id == kNone)
                break;
            // Facilities that are not fixed become rows of the More list, in the order of the
            // handler's list.
            if (!gCallHandlerDb->isFixedFacility(quint8(id))) {
                if (more != nullptr)
                    more->addModelDataAtIndex(getMenuFeatureText(quint8(id)), FeaturePicture(id),
                                              moreFacilityCount, id);
                ++moreFacilityCount;
                continue;
            }
            // 80 and 81 belong on bottom button 2, which stays disabled with 80 if neither is
            // listed.
            if (id == 80 || id == 81) {
                b[1]->setFeatureId(id);
                b[1]->changeEnable(true);
            } else if (id == 90) {
                // Only noted here; button 1 is set after the loop, because the choice depends on
                // whether 90 occurs anywhere in the list.
                release = true;
            } else if (const int slotNo = FixedSlot(id, state)) {
                // A fixed facility without a slot in this state gets 0 here and is not shown.
                fixedFacility[slotNo - 1]->changeEnable(true);
                chosen[slotNo - 1] = id;
            }
        }
        for (int n = 0; n < 3; ++n)
            fixedFacility[n]->changeFacility(chosen[n]);
        // 90 takes button 1 whenever it was listed; otherwise the button shows 109.
        if (release) {
            b[0]->setFeatureId(90);
            b[0]->changeEnable(true);
        } else {
            b[0]->setFeatureId(109);
            // The default 26 is none of the excluded types, so without a handler or screen the
            // state alone decides. In state 4, type 10 disables the button and type 26 enables it;
            // in state 2 it is disabled for any type.
            int type = 26;
            if (gCallHandlerDb != nullptr && screen != nullptr)
                type = gCallHandlerDb->activeIcCallType(
                    gCallHandlerDb->findlistIndexfromCallId(quint8(screen->getActiveCallId())));
            const bool stateOk = state == 4 || state == 13 || state == 15;
            b[0]->changeEnable(stateOk && type != 10 && type != 3 && type != 11);
        }
        b[3]->setFeatureId(255);
        // Button 4 opens the More list, so it is enabled just when the list has rows.
        b[3]->changeEnable(moreFacilityCount > 0);
    }
    // Runs after every branch, as both layouts depend on the ids or the state just handled.
    arrangeBottomFacilityIcons();
    arrangeFixedFacilities();
}

// Closes the gaps left by empty slots and centres the row. With slots 1 and 3 filled, o1 = 104, o2
// = 0 and w3 = 102: slot 3 moves to x 104 and the row is 206 wide. In an area 480 wide it then
// starts at 240 - 103 = 137.
void FacilityBar::arrangeFixedFacilities()
{
    for (FixedFacilityIcon *icon : fixedFacility)
        icon->setVisible(icon->getFacility() != kNone);
    const int o1 = fixedFacility[0]->getFacility() != kNone ? kSlotStep : 0;
    const int o2 = fixedFacility[1]->getFacility() != kNone ? kSlotStep : 0;
    const int w3 = fixedFacility[2]->getFacility() != kNone ? kSlotWidth : 0;
    fixedFacility[1]->move(o1, 0);
    fixedFacility[2]->move(o1 + o2, 0);
    const int rowWidth = o1 + o2 + w3;
    fixedFacilityRow->resize(rowWidth, fixedFacility[0]->height());
    fixedFacilityRow->move(facilityArea->width() / 2 - rowWidth / 2, 0);
}

// Five equal buttons, or three in state 3. For a bar 480 wide that is 96 each, or 160 with buttons
// 2 and 4 reduced to 0 and hidden. Any other state shows those two again.
void FacilityBar::arrangeBottomFacilityIcons()
{
    const int w = bottomBarImage->width();
    const bool incoming = ActiveState() == 3;
    for (int n = 0; n < 5; ++n) {
        const bool narrow = n == 1 || n == 3;
        const int width = incoming ? (narrow ? 0 : w / 3) : w / 5;
        bottomIcon[n]->resizeMenuBarIcon(width, bottomIcon[n]->height());
        if (narrow)
            bottomIcon[n]->setVisible(!incoming);
    }
    // Needs the new widths, so it runs after the resizing and from left to right.
    for (int n = 1; n < 5; ++n)
        bottomIcon[n]->move(bottomIcon[n - 1]->x() + bottomIcon[n - 1]->width(), 0);
}

// Keeps the count and the enabled state of button 4 in step.
void FacilityBar::setMoreFacilityCount(int count)
{
    moreFacilityCount = count;
    bottomIcon[3]->changeEnable(count > 0);
}

// Empties the fixed slots and returns buttons 1, 2 and 4 to their starting ids, disabled, without
// asking the handler. Buttons 3 and 5 stay as they are.
void FacilityBar::defaultFixedFacility()
{
    for (FixedFacilityIcon *icon : fixedFacility) {
        icon->changeFacility(kNone);
        // Needed besides changeFacility, which returns early for a slot that already holds 200.
        icon->hide();
    }
    bottomIcon[0]->setFeatureId(109);
    bottomIcon[0]->changeEnable(false);
    bottomIcon[1]->setFeatureId(80);
    bottomIcon[1]->changeEnable(false);
    bottomIcon[3]->setFeatureId(255);
    bottomIcon[3]->changeEnable(false);
}

void FacilityBar::setMoreFacilityListOpened(bool open)
{
    CallScreen *screen = CallScreen::instance();
    if (screen != nullptr && screen->getMoreFacilityList() != nullptr)
        screen->getMoreFacilityList()->setIsVisible(open);
}

// n must be 1 to 3; it is used as an index without a check.
void FacilityBar::sendSlotFacility(int n)
{
    const int id = fixedFacility[n - 1]->getFacility();
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" FacilityBar::sendFeature%1Facility :").arg(n) + QString::number(id));
    CallScreen *screen = CallScreen::instance();
    // 83 in slot 2 and 61 in slot 3 go to the call screen's call list with their id instead of
    // straight to the handler.
    if (screen != nullptr && ((n == 2 && id == 83) || (n == 3 && id == 61))) {
        screen->updateCallListModel(id);
        return;
    }
    if (gCallHandlerDb != nullptr)
        gCallHandlerDb->sendFacility(quint8(id));
}

void FacilityBar::sendFeature1Facility()
{
    sendSlotFacility(1);
}

void FacilityBar::sendFeature2Facility()
{
    sendSlotFacility(2);
}

void FacilityBar::sendFeature3Facility()
{
    sendSlotFacility(3);
}

// seqNum selects the button and featureId what it stands for at the moment of the click. The
// enabled state is read from the button itself; an unknown seqNum has no button and does nothing.
void FacilityBar::slotBottomFacilityIconClicked(QMouseEvent *, int featureId, int seqNum)
{
    CallScreen *screen = CallScreen::instance();
    MenuBarIcon *icon = button(seqNum);
    const bool enabled = icon != nullptr && icon->getEnable();
    CallHandler *call = gCallHandlerDb;
    switch (seqNum) {
    case 1:
    case 2:
        if (!enabled)
            return;
        // 6 on button 1 and 7 on button 2, as set while dialling, open a menu window; other ids go
        // to the handler as facilities.
        if ((seqNum == 1 && featureId == 6) || (seqNum == 2 && featureId == 7)) {
            if (gMenuScreen != nullptr)
                gMenuScreen->openWindow(featureId);
        } else if (call != nullptr) {
            call->sendFacility(quint8(featureId));
        }
        return;
    case 3: {
        if (!enabled || featureId != 99 || call == nullptr)
            return;
        // Button 3 keeps its id, so the call state picks the request: 99 for the active call in
        // states 8 and 16, facility 110 in state 14, 95 in state 3 and 191 otherwise.
        const int state = ActiveState();
        if (state == 8 || state == 16) {
            if (screen != nullptr)
                call->sendFeatureRequest(quint8(screen->getActiveCallId()), 99);
        } else if (state == 14) {
            call->sendFacility(110);
        } else if (state == 3) {
            call->sendFacility(95);
        } else {
            call->sendFacility(191);
        }
        return;
    }
    case 4:
        // As 255 the button toggles the More list; as 103 it leaves for page 2 of the home screen.
        if (featureId == 255) {
            if (enabled && screen != nullptr && screen->getMoreFacilityList() != nullptr)
                setMoreFacilityListOpened(!screen->getMoreFacilityList()->isVisible());
        } else if (featureId == 103) {
            if (gHomeScreen != nullptr)
                gHomeScreen->setHomeScreenPage(2);
            if (gMainWindow != nullptr) {
                gMainWindow->setCurrentScreenState(ScreenHome);
                // The call screen is recorded as the previous one, which lets a later step back
                // find it.
                gMainWindow->setPreviousScreenState(ScreenCall);
            }
            if (screen != nullptr)
                screen->setZvalue(0);
            if (gMainWindow != nullptr)
                gMainWindow->setViewZChanged(1);
        }
        return;
    case 5:
        if (featureId != 251)
            return;
        if (gMainWindow != nullptr) {
            // The previous state has to be read before it is overwritten below.
            gMainWindow->setCurrentScreenState(gMainWindow->getPreviousScreenState());
            // Going back to a feature window also restores the screen that lay before it, kept by
            // the call screen; for other targets the home screen becomes the previous one.
            if (gMainWindow->getCurrentScreenState() == ScreenFeatureWindow && screen != nullptr) {
                gMainWindow->setPreviousScreenState(screen->getPreToPreState());
                screen->setPreToPreState(5);
            } else {
                gMainWindow->setPreviousScreenState(ScreenHome);
            }
        }
        if (screen != nullptr) {
            screen->setZvalue(0);
            if (gMainWindow != nullptr)
                gMainWindow->setViewZChanged(1);
            screen->setHomeButtonFlag(true);
        }
        if (grootItem != nullptr)
            grootItem->processScreenChanged();
        return;
    default:
        return;
    }
}

// Prepares the list as it opens: the size follows the number of rows, and the first row is
// selected, so an earlier choice does not carry over.
void FacilityBar::slotListVisibleChanged(bool visible)
{
    CallScreen *screen = CallScreen::instance();
    PopOverList *list = screen != nullptr ? screen->getMoreFacilityList() : nullptr;
    ComboBoxListModel *more = screen != nullptr ? screen->getMoreFacilityModel() : nullptr;
    if (!visible || list == nullptr || more == nullptr)
        return;
    if (moreFacilityCount != 0)
        list->setOptionListCount(moreFacilityCount);
    list->setLastPosition();
    const QModelIndex first = more->index(0, 0);
    list->setSelectedOptionIndex(first);
    list->setPosition(first);
    list->resizeGeometry();
}

void FacilityBar::slotOptionClicked()
{
    CallScreen *screen = CallScreen::instance();
    PopOverList *list = screen != nullptr ? screen->getMoreFacilityList() : nullptr;
    ComboBoxListModel *more = screen != nullptr ? screen->getMoreFacilityModel() : nullptr;
    if (list == nullptr || more == nullptr)
        return;
    // The selected row leads to the facility id stored with it when reloadFacility filled the
    // model.
    const int id = more->getFacilityId(list->selectedOptionIndex.row());
    // 39 is announced by signal and not sent to the handler. A negative id sends nothing, yet the
    // list still closes.
    if (id == 39)
        emit sigOpenAccountcode();
    else if (id >= 0 && gCallHandlerDb != nullptr)
        gCallHandlerDb->sendFacility(quint8(id));
    list->setIsVisible(false);
}

void FacilityBar::slotClosePopUpList()
{
    setMoreFacilityListOpened(false);
}

void FacilityBar::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int areaY = facilityArea->y();
    // Both rectangles are relative to facilityArea, so its y is added to compare them with the
    // press position. Its x is 0 and needs no correction.
    const QRect row(fixedFacilityRow->x(), fixedFacilityRow->y() + areaY, fixedFacilityRow->width(),
                    fixedFacilityRow->height());
    const QRect bar(bottomBarImage->x(), bottomBarImage->y() + areaY, bottomBarImage->width(),
                    bottomBarImage->height());
    // A press inside the two rows, for example between buttons, is accepted and goes no further.
    // Elsewhere it closes the pending detail view and is passed to the base class, which lets the
    // parent widget receive it.
    if (row.contains(p) || bar.contains(p)) {
        event->accept();
        return;
    }
    if (CallScreen::instance() != nullptr)
        CallScreen::instance()->closePendingDetailView();
    QWidget::mousePressEvent(event);
}
