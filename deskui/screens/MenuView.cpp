/*
 * Shows the feature menu as a sideways scrolling main menu and three fixed icon groups, with one
 * of the four in view at a time. The main icons are filled from gAppMenuDb and then kept current
 * by its signals. A touch starts at an icon, which records the press; scrolling or leaving the
 * icon clears clickValid, and a click that survives opens a group here or goes to gMenuScreen.
 * Drags run through the Flickable to the scroll bar, and on release a timeline slides to a whole
 * page. Scroll offset, current page and press state are shared by these slots, so their order
 * matters.
 */
#include "MenuView.h"

#include "AppMenu.h"
#include "FeatureIcon.h"
#include "FeatureWindowKit.h"
#include "Flickable.h"
#include "Image.h"
#include "MainWindow.h"
#include "MultiTap.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeLine>

namespace {

const int kPageWidth = 480;
const int kAreaHeight = 226;
const int kIconWidth = 92;
const int kIconSpacing = 4;
const int kNoFeature = 200;
// Scroll distance in pixels from which a release turns the page; a shorter drag slides back. It is
// a tenth of the page width.
const int kSnapThreshold = 48;

// Positions matter here and in the maintenance table: slotMaintenanceFeatureChanged reaches 198 as
// startUpIcons[3], and 37, 197 and 198 as maintenanceIcons[0] to [2].
const int kStartUpFeatures[MenuView::kStartUpIcons] = {195, 196, 197, 198, 199};
const int kSettingsFeatures[MenuView::kSettingsIcons] = {33, 194, 195, 196};
const int kMaintenanceFeatures[MenuView::kMaintenanceIcons] = {37, 197, 198};
// Settings and maintenance members never become home shortcuts.
const int kNoShortcut[] = {33, 194, 195, 196, 37, 197, 198};

const char *Bool(bool value)
{
    return value ? "true" : "false";
}

QString PagePicture(bool active)
{
    return imagePathPrefix + (active ? QStringLiteral("Page_Indicator_Active.png")
                                     : QStringLiteral("Page_Indicator_Inactive.png"));
}

}  // namespace

// Builds the panes first, then the icons, then the connections, and fills the main icons last. The
// wiring loops and the first fill go through the icon arrays, so these must be complete by then.
MenuView::MenuView(bool visible, QWidget *parent, int x, int y, int width, int height) : MenuViewBase(parent)
{
    mainMenu = new QWidget(this);
    indicatorBar = new QWidget(this);
    startUp = new QWidget(this);
    settings = new QWidget(this);
    maintenance = new QWidget(this);
    // Built without a parent, so the destructor has to delete it.
    flick = new Flickable(nullptr);
    area = new QScrollArea(mainMenu);
    strip = new QWidget(area);
    setObjectName(QStringLiteral("MenuView"));

    setGeometry(x, y, width, height);
    setVisible(visible);
    mainMenu->setGeometry(0, 0, kPageWidth, kAreaHeight);
    area->setGeometry(0, 0, kPageWidth, kAreaHeight);
    // Starts at the full three pages; setPageIndicator later narrows the strip to the pages in
    // use.
    strip->setGeometry(0, 0, 3 * kPageWidth, kAreaHeight);
    indicatorBar->setGeometry(211, 206, 68, 4);
    startUp->setGeometry(0, 25, kPageWidth, kAreaHeight);
    settings->setGeometry(0, 25, kPageWidth, kAreaHeight);
    maintenance->setGeometry(0, 9, kPageWidth, kAreaHeight);

    // The scroll area takes the strip over and turns its background filling on, so the call that
    // turns it off again has to come after this one.
    area->setWidget(strip);
    flick->activateOn(area);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    area->setPalette(palette);
    area->setAutoFillBackground(true);
    area->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);

    for (int i = 0; i < 3; ++i)
        pageIndicators[i] = new Image(26 * i, 0, PagePicture(false), indicatorBar, IMAGE_TOP_LEFT, 0, true, true,
                                      true, false);

    // The frame number of this timeline is the horizontal scroll position; injectTouch sets its
    // range before each slide.
    pageTimeLine = new QTimeLine(300, this);
    pageTimeLine->setObjectName(QStringLiteral("pageTimeLine"));
    pageTimeLine->setEasingCurve(QEasingCurve::Linear);
    pageTimeLine->setUpdateInterval(1);

    for (int i = 0; i < kMainIcons; ++i) {
        // Ten icons fill a page in two rows of five. Icon 17 gives page 1, row 1, column 2, so it
        // lands at x 3 + 480 + 192 = 675 and y 20 + 86 = 106 on the strip.
        const int page = i / 10, row = (i % 10) / 5, column = i % 5;
        createIconRow(strip, mainMenuIcons, i, 1, 3 + kPageWidth * page + 96 * column, 20 + 86 * row,
                      kNoFeature, kIconWidth, kIconSpacing);
    }
    for (int k = 0; k < kStartUpIcons; ++k)
        createIconRow(startUp, startUpIcons, k, 1, 5 + 96 * k, 0, kStartUpFeatures[k], kIconWidth, kIconSpacing);
    for (int k = 0; k < kSettingsIcons; ++k)
        createIconRow(settings, settingsIcons, k, 1, 5 + 96 * k, 0, kSettingsFeatures[k], kIconWidth,
                      kIconSpacing);
    for (int k = 0; k < kMaintenanceIcons; ++k)
        createIconRow(maintenance, maintenanceIcons, k, 1, 5 + 96 * k, 0, kMaintenanceFeatures[k], kIconWidth,
                      kIconSpacing);
    // Kept in an icon's own coordinates, from 0,0. The size of the first main icon serves the
    // release check of the group icons as well.
    iconRegion = new QRegion(0, 0, mainMenuIcons[0]->width(), mainMenuIcons[0]->height());

    // Finger drags and timeline slides both move this scroll bar, so deltaHShift follows either
    // through one slot.
    connections << connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, &MenuView::slotHChanged);
    connections << connect(flick, &Flickable::sigMouseMove, this, &MenuView::slotMouseMoveEvent);
    connections << connect(flick, QOverload<>::of(&Flickable::sigMousePress), this, &MenuView::slotUpdatePressPos);
    connections << connect(flick, &Flickable::sigMouseRelease, this, &MenuView::slotUpdateReleasePos);
    connections << connect(pageTimeLine, &QTimeLine::frameChanged, this, &MenuView::slotCallFlickableEvent);
    // Press and release are handled alike for all icons; the click slot differs because each group
    // checks that its own pane is visible.
    const auto wireIcon = [this](FeatureIcon *icon, void (MenuView::*click)(int, QMouseEvent *, int)) {
        connections << connect(icon, &FeatureIcon::sigPressEvent, this, &MenuView::slotPressEvent);
        connections << connect(icon, &FeatureIcon::sigReleaseEvent, this, &MenuView::slotReleaseEvent);
        connections << connect(icon, &FeatureIcon::sigClickEvent, this, click);
    };
    for (FeatureIcon *icon : mainMenuIcons) {
        wireIcon(icon, &MenuView::slotMainIconClickEvent);
        // Wired for the main icons alone, since a hold creates a home shortcut and the group panes
        // offer none.
        connections << connect(icon, &FeatureIcon::sigIconPressAndHold, this, &MenuView::slotMainIconPressAndHoldEvent);
    }
    for (FeatureIcon *icon : startUpIcons)
        wireIcon(icon, &MenuView::slotStartUpIconClickEvent);
    for (FeatureIcon *icon : settingsIcons)
        wireIcon(icon, &MenuView::slotSettingsIconClickEvent);
    for (FeatureIcon *icon : maintenanceIcons)
        wireIcon(icon, &MenuView::slotMaintenanceIconClickEvent);
    if (gAppMenuDb != nullptr) {
        connections << connect(gAppMenuDb, &AppMenu::sigUpdateMenuDataOnce, this, &MenuView::slotUpdateMenuDataOnce);
        connections << connect(gAppMenuDb, &AppMenu::sigCompleteMenuList, this, &MenuView::slotCompleteMenuList);
        connections << connect(gAppMenuDb, &AppMenu::sigMainMenuFeatureChanged, this,
                               &MenuView::slotMainMenuFeatureChanged);
        connections << connect(gAppMenuDb, &AppMenu::sigSettingsFeatureChanged, this,
                               &MenuView::slotSettingsFeatureChanged);
        connections << connect(gAppMenuDb, &AppMenu::sigMaintenanceFeatureChanged, this,
                               &MenuView::slotMaintenanceFeatureChanged);
    }
    qDebug() << " MenuView >> Constructor";
    // Reads the model at once, so the icons do not wait for its next signal; without a model they
    // are all hidden.
    slotUpdateMenuDataOnce();
}

// Stops the sources of events before freeing what their slots use: first the timeline, then the
// connections, then the icons and the Flickable.
MenuView::~MenuView()
{
    qDebug() << " MenuView >> Destructor";
    pageTimeLine->stop();
    // Gives the strip back from the scroll area, which would otherwise delete it along with
    // itself. It is deleted by hand below, after the icons that sit on it.
    area->takeWidget();
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    for (FeatureIcon *icon : mainMenuIcons)
        delete icon;
    // Has to happen while both the scroll area and the Flickable still exist.
    flick->deactivateFrom(area);
    for (Image *picture : pageIndicators)
        delete picture;
    for (FeatureIcon *icon : startUpIcons)
        delete icon;
    for (FeatureIcon *icon : settingsIcons)
        delete icon;
    for (FeatureIcon *icon : maintenanceIcons)
        delete icon;
    delete strip;
    delete iconRegion;
    delete flick;
}

// --- Views ---

void MenuView::setCurrentView(int view)
{
    currentView = view;
    currentViewChanged();
}

void MenuView::setPreviousView(int view)
{
    previousView = view;
}

// Brings the title and the panes in line with currentView. While the menu is hidden just the title
// changes; changeVisibility calls this again on showing, and the panes catch up then.
void MenuView::currentViewChanged()
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::currentViewChanged >> isVisible :" << Bool(isVisible());
    QString title;
    switch (currentView) {
    case VIEW_MAIN_MENU:
        if (gPrintFuncDebug)
            qDebug() << " MenuView::currentViewChanged :VIEW_MAIN_MENU";
        title = tr("Menu");
        break;
    case VIEW_SETTINGS:
    case VIEW_STARTUP_SETTINGS:
        if (gPrintFuncDebug)
            qDebug() << " MenuView::currentViewChanged :VIEW_SETTINGS VIEW_STARTUP_SETTINGS";
        title = tr("Settings");
        break;
    case VIEW_MAINTENANCE:
        title = tr("Maintenance");
        break;
    case VIEW_NONE:
        if (gPrintFuncDebug)
            qDebug() << " MenuView::currentViewChanged :VIEW_NONE";
        break;
    default:
        CriticalMsg(QStringLiteral(" currentViewChanged Invalid CurrentView: %1").arg(currentView));
        break;
    }
    // VIEW_NONE and an invalid view leave the title empty, and the title bar then keeps its last
    // text.
    if (!title.isEmpty() && gMenuTitleBar != nullptr)
        gMenuTitleBar->updateText(title);
    if (!isVisible())
        return;
    changeMainMenuVisibility(currentView == VIEW_MAIN_MENU);
    startUp->setVisible(currentView == VIEW_STARTUP_SETTINGS);
    settings->setVisible(currentView == VIEW_SETTINGS);
    maintenance->setVisible(currentView == VIEW_MAINTENANCE);
    indicatorBar->setVisible(currentView == VIEW_MAIN_MENU);
}

// Maps a group id to its view and remembers the view being left. False means the id is no group,
// which slotMainIconClickEvent takes as a feature to open.
bool MenuView::openGroupView(int groupId)
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::openGroupView >> groupId" << groupId;
    int view;
    switch (groupId) {
    case 0: view = VIEW_MAIN_MENU; break;
    case 192: view = VIEW_SETTINGS; break;
    case 193: view = VIEW_MAINTENANCE; break;
    case 252: view = VIEW_STARTUP_SETTINGS; break;
    default: return false;
    }
    previousView = currentView;
    currentView = view;
    currentViewChanged();
    return true;
}

// Goes back one step. From settings opened in the main menu, the first call shows the main menu
// and returns true; the second finds previousView at VIEW_NONE, closes the menu and returns false.
bool MenuView::closeGroupView()
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::closeGroupView << previousView :" << previousView;
    if (previousView == VIEW_NONE) {
        currentView = VIEW_NONE;
        currentViewChanged();
        // The edit mode ends when the menu closes, not on the step from a group back to the main
        // menu.
        shortcutEditMode = false;
        return false;
    }
    previousView = VIEW_NONE;
    currentView = VIEW_MAIN_MENU;
    currentViewChanged();
    return true;
}

// Closes from any depth without stopping at the main menu. previousView is cleared too, or the
// next Back would take the old value for a step still to go.
void MenuView::closeMenuViewForceFully()
{
    currentView = VIEW_NONE;
    currentViewChanged();
    previousView = VIEW_NONE;
}

void MenuView::changeVisibility(bool show)
{
    // Taken before anything changes, so that a repeated show or hide does not emit the signal
    // again.
    const bool wasVisible = isVisible();
    if (gPrintFuncDebug)
        qDebug() << " MenuView::changeVisibility >> flag :" << Bool(show) << " isVisible :" << Bool(wasVisible);
    if (show) {
        if (gMenuTitleBar != nullptr)
            gMenuTitleBar->resize(480, 46);
        // Must come before currentViewChanged, which leaves the panes alone while the menu is
        // hidden.
        setVisible(true);
        currentViewChanged();
    } else {
        // currentView is kept, so the next show returns to the same view.
        setVisible(false);
        changeMainMenuVisibility(false);
        startUp->hide();
        settings->hide();
        maintenance->hide();
    }
    if (show != wasVisible)
        emit sigVisibilityChanged(show);
}

void MenuView::changeMainMenuVisibility(bool show)
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::changeMainMenuVisibility >> flag :" << Bool(show) << " isVisible :"
                 << Bool(mainMenu->isVisible());
    // Showing refreshes the page count. Hiding returns to the first page when the home screen is
    // current; on other screens the page stays where it was.
    if (show)
        setPageIndicator();
    else if (gMainWindow != nullptr && gMainWindow->getCurrentScreenState() == ScreenHome)
        setMenuScreenPage(1);
    mainMenu->setVisible(show);
}

// --- Pages ---

void MenuView::setPageIndicator()
{
    // Adapts strip, dots and page to the page count of the model, one page without a model. An
    // unchanged count ends early, which keeps the user's current page.
    if (gPrintFuncDebug)
        qDebug() << " MenuView::setPageIndicator << currentPage :" << currentPage + 1;
    const int n = gAppMenuDb != nullptr ? gAppMenuDb->getIndicatorValue() : 1;
    if (n == totalPageIndicators)
        return;
    if (gPrintFuncDebug)
        qDebug() << " MenuView::setPageIndicator >> totalPageIndicators changed from : " << totalPageIndicators
                 << " >> " << n;
    totalPageIndicators = n;
    // The dots stay centred as their number changes: two pages give a strip of 960 and a bar at x
    // 224, three give 1440 and 211.
    strip->setFixedSize(n * kPageWidth, kAreaHeight);
    indicatorBar->move(250 - 13 * n, indicatorBar->y());
    for (int i = 0; i < 3; ++i)
        pageIndicators[i]->updateImageSource(i < n ? PagePicture(false) : QString(), false);
    // The old page may not exist under the new count, so the menu starts again at the first.
    currentPage = 0;
    setPageIndicatorActive(0);
    setHorizontal(0);
}

// Jumps to a page without a slide. pageNo counts from 1 and currentPage from 0, so page 3 sets
// currentPage 2 and scroll position 960. The current page or one out of range changes nothing, not
// even a half-scrolled position.
void MenuView::setMenuScreenPage(int pageNo)
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::setMenuScreenPage >> PageNo :" << pageNo << " currentPage :" << currentPage + 1;
    if (pageNo - 1 == currentPage || pageNo <= 0 || pageNo > totalPageIndicators)
        return;
    setPageIndicatorInactive(currentPage);
    currentPage = pageNo - 1;
    setPageIndicatorActive(currentPage);
    setHorizontal(currentPage * kPageWidth);
}

void MenuView::setPageOnCall()
{
    if (currentPage < 3)
        setMenuScreenPage(currentPage + 1);
}

void MenuView::setShortcutEditMode(bool mode)
{
    shortcutEditMode = mode;
}

// An index outside the three dots is ignored, here and in the inactive counterpart.
void MenuView::setPageIndicatorActive(int index)
{
    if (index >= 0 && index < 3)
        pageIndicators[index]->updateImageSource(PagePicture(true), false);
}

void MenuView::setPageIndicatorInactive(int index)
{
    if (index >= 0 && index < 3)
        pageIndicators[index]->updateImageSource(PagePicture(false), false);
}

void MenuView::setHorizontal(int value)
{
    // The scroll bar bounds the value to its range, so a slide aimed before the first or past the
    // last page stops at the edge. A change comes back through slotHChanged.
    area->horizontalScrollBar()->setValue(value);
}

int MenuView::horizontal() const
{
    return area->horizontalScrollBar()->value();
}

// --- Processing marks ---

void MenuView::connectOnAllObjectsCompletion()
{
    // Needs the host to exist; called earlier, it links nothing and reports nothing. Once linked,
    // the icons follow the feature whose request is pending.
    if (gMenuScreen == nullptr)
        return;
    // The unique connection type keeps a second call from linking an icon twice.
    const auto link = [](FeatureIcon *icon) {
        connect(gMenuScreen, &MenuScreenBase::sigProcessingFeatureChanged, icon, &FeatureIcon::processingChanged,
                Qt::UniqueConnection);
    };
    for (FeatureIcon *icon : mainMenuIcons)
        link(icon);
    for (FeatureIcon *icon : startUpIcons)
        link(icon);
    for (FeatureIcon *icon : settingsIcons)
        link(icon);
    for (FeatureIcon *icon : maintenanceIcons)
        link(icon);
}

void MenuView::disconnectOnAllObjectsDeletion()
{
    if (gMenuScreen == nullptr)
        return;
    // Drops whatever links the host has to the icon, not just the processing signal.
    const auto unlink = [](FeatureIcon *icon) { QObject::disconnect(gMenuScreen, nullptr, icon, nullptr); };
    for (FeatureIcon *icon : mainMenuIcons)
        unlink(icon);
    for (FeatureIcon *icon : startUpIcons)
        unlink(icon);
    for (FeatureIcon *icon : settingsIcons)
        unlink(icon);
    for (FeatureIcon *icon : maintenanceIcons)
        unlink(icon);
}

// --- Feature-menu model ---

void MenuView::slotUpdateMenuDataOnce()
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::slotUpdateMenuDataOnce";
    for (int i = 0; i < kMainIcons; ++i) {
        FeatureIcon *icon = mainMenuIcons[i];
        icon->changeEnable(true);
        // The position gives the feature id, and the other values are then looked up by that id.
        // Without a model the icon gets 200, no badge, and is hidden.
        const quint8 id = gAppMenuDb != nullptr ? gAppMenuDb->getFeatureId(quint8(i)) : quint8(kNoFeature);
        icon->setFeatureId(id);
        icon->setBagdeTextFlag(gAppMenuDb != nullptr && gAppMenuDb->getsetEnableFlag(id));
        icon->setBagdeText(gAppMenuDb != nullptr ? gAppMenuDb->getUpCount(id) : 0);
        icon->setVisible(gAppMenuDb != nullptr && gAppMenuDb->getCosEnableFlag(id));
    }
}

void MenuView::slotCompleteMenuList()
{
    // A newly completed list is shown from its first page.
    setMenuScreenPage(1);
}

void MenuView::slotMainMenuFeatureChanged(quint8 sequenceNo, quint8 feature, bool cosEnable, bool setEnable,
                                          quint8 badgeCount)
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::slotMainMenuFeatureChanged >>" << " sequenceNo " << sequenceNo << " feature :"
                 << feature << " setEnable :" << Bool(setEnable) << " badgeCount :" << badgeCount
                 << "  cosEnable :" << Bool(cosEnable);
    // The number indexes mainMenuIcons directly, so one past the end is logged and dropped.
    if (sequenceNo >= kMainIcons) {
        CriticalMsg(QStringLiteral(" slotMainMenuFeatureChanged Invalid sequenceNo: %1").arg(sequenceNo));
        return;
    }
    mainMenuIcons[sequenceNo]->updateParameters(feature, setEnable, badgeCount, cosEnable, true);
}

// The flags and the count are left unused: a settings icon stays enabled and without a badge
// whatever the model reports.
void MenuView::slotSettingsFeatureChanged(quint8 feature, bool, bool, quint8)
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::slotSettingsFeatureChanged >> feature :" << feature;
    for (int k = 0; k < kSettingsIcons; ++k) {
        if (kSettingsFeatures[k] == feature) {
            FeatureIcon *icon = settingsIcons[k];
            icon->setBagdeTextFlag(false);
            icon->setBagdeText(0);
            icon->changeEnable(true);
            return;
        }
    }
    WarningMsg(QStringLiteral("slotSettingsFeatureChanged: Invalid featureId: %1").arg(feature));
}

void MenuView::slotMaintenanceFeatureChanged(quint8 feature, bool cosEnable, bool setEnable, quint8)
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::slotMaintenanceFeatureChanged >> feature :" << feature;
    switch (feature) {
    case 37:
        maintenanceIcons[0]->updateParameters(37, false, 0, cosEnable, true);
        // Without the right for 37 the other two icons close the gap: 197 moves from x 101 to 5,
        // and 198 from 197 to 101.
        if (cosEnable) {
            for (int k = 0; k < kMaintenanceIcons; ++k)
                maintenanceIcons[k]->move(5 + 96 * k, 0);
        } else {
            maintenanceIcons[1]->move(5, 0);
            maintenanceIcons[2]->move(101, 0);
        }
        break;
    case 197:
        maintenanceIcons[1]->updateParameters(197, setEnable, 0, true, true);
        break;
    case 198:
        maintenanceIcons[2]->updateParameters(198, setEnable, 0, true, true);
        // 198 stands in both the maintenance and the start-up pane, so both icons are updated.
        startUpIcons[3]->updateParameters(198, setEnable, 0, true, true);
        break;
    default:
        WarningMsg(QStringLiteral("slotMaintenanceFeatureChanged Invalid featureId :%1").arg(feature));
        break;
    }
}

void MenuView::slotOnLanguageChanged()
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::slotOnLanguageChanged";
    for (FeatureIcon *icon : mainMenuIcons)
        icon->languageChanged();
    for (FeatureIcon *icon : startUpIcons)
        icon->languageChanged();
    for (FeatureIcon *icon : settingsIcons)
        icon->languageChanged();
    for (FeatureIcon *icon : maintenanceIcons)
        icon->languageChanged();
}

// --- Touches ---

void MenuView::slotPressEvent(int id, QMouseEvent *mouse, int seqNum)
{
    // Starts a touch on an icon. Id and sequence number are kept for the click and move checks,
    // and the scroll lock holds the page still until the finger leaves the icon or lifts.
    pressedFeatureId = id;
    pressedSeqNum = seqNum;
    iconPressPoint = mouse != nullptr ? mouse->position().toPoint() : QPoint();
    clickValid = true;
    flick->scrollLock = true;
    iconPressed = true;
}

void MenuView::slotReleaseEvent(int, QMouseEvent *, int)
{
    // The click slots compare their id with this field, so an icon's click has to arrive before
    // its release; afterwards no real id matches.
    pressedFeatureId = kNoFeature;
    clickValid = true;
    iconPressed = false;
    flick->scrollLock = false;
    iconPressPoint = QPoint();
    iconReleasePoint = QPoint();
}

void MenuView::slotUpdatePressPos()
{
    // A touch during a slide is measured from where the slide will end. Touched at 300 on the way
    // to 480, it gets a pressPos of 480.
    if (pageTimeLine->state() == QTimeLine::Running) {
        pressPos = pageTimeLine->endFrame();
        return;
    }
    pressPos = deltaHShift;
    clickValid = true;
    // The icon may have seen the press first; the lock it set is then kept.
    if (iconPressed)
        flick->scrollLock = true;
}

void MenuView::slotHChanged(int val)
{
    deltaHShift = val;
    // A scroll of more than 3 pixels turns the touch into a drag. Pressed at 480, positions 477 to
    // 483 still allow a click and 484 cancels it, and scrolling back does not restore it.
    if (clickValid && (val > pressPos + 3 || val < pressPos - 3)) {
        clickValid = false;
        if (gPrintFuncDebug)
            qDebug() << " Not Handling >> MenuView::slotHChanged >> pressPos :" << pressPos << "deltaHShift :" << val;
    }
}

// Ends the icon press once the finger leaves the icon or drifts over 10 pixels sideways from where
// it went down. The scroll lock then opens, so the same touch can go on as a page drag.
void MenuView::slotMouseMoveEvent(QMouseEvent *mouse)
{
    if (pressedSeqNum < 0 || !clickValid || mouse == nullptr)
        return;
    const QPoint p = mouse->position().toPoint();
    // The mouse position is relative to the visible page and the icon's to the whole strip. On
    // page 1, an icon at x 675 touched at 240 gives 240 + 480 - 675 = 45 within the icon; a press
    // at 40 allows 30 to 50.
    const int offset = currentPage * kPageWidth;
    FeatureIcon *icon = mainMenuIcons[pressedSeqNum];
    const int ix = icon->x(), iy = icon->y(), w = icon->width(), h = icon->height();
    const int inIcon = p.x() + offset - ix;
    const bool inside = p.x() >= ix - offset && p.x() <= ix - offset + w && p.y() >= iy && p.y() <= iy + h
                        && inIcon >= iconPressPoint.x() - 10 && inIcon <= iconPressPoint.x() + 10;
    if (inside)
        return;
    clickValid = false;
    icon->pressedChanged(false);
    flick->scrollLock = false;
    // Stops this check for the rest of the touch.
    pressedSeqNum = -1;
    if (gPrintFuncDebug)
        qDebug() << " Not Handling >> MenuView::slotMouseMoveEvent >> mouse :" << p;
}

// Starts the slide from the present scroll position to target, between a made-up press and release
// handed straight to the Flickable's event filter. Its mouse signals are off for both events and
// come back on at the end.
void MenuView::injectTouch(QPoint press, QPoint release, int target)
{
    flick->mouseSignalsEnabled = false;
    QMouseEvent down(QEvent::MouseButtonPress, press, press, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    if (flick->lastViewport != nullptr)
        flick->eventFilter(flick->lastViewport, &down);
    // The range is set before the start, and the timeline must be idle, as QTimeLine does not
    // start again while running. slotUpdateReleasePos has already returned in that case.
    pageTimeLine->setFrameRange(deltaHShift, target);
    pageTimeLine->start();
    QMouseEvent up(QEvent::MouseButtonRelease, release, release, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    if (flick->lastViewport != nullptr)
        flick->eventFilter(flick->lastViewport, &up);
    flick->mouseSignalsEnabled = true;
}

// Settles a drag on a whole page. The distance is how far the strip scrolled since the press,
// positive towards later pages; no scroll needs no slide.
void MenuView::slotUpdateReleasePos(QMouseEvent *mouse)
{
    relasePos = deltaHShift;
    iconPressed = false;
    flick->scrollLock = false;
    if (pageTimeLine->state() == QTimeLine::Running)
        return;
    const int delta = relasePos - pressPos;
    if (delta == 0 || mouse == nullptr)
        return;
    const QPoint at = mouse->position().toPoint();
    const int y = at.y();
    // A short drag slides back: on page 0, a release at 30 returns to 0, while one at 60 goes on
    // to 480.
    if (delta > 0 && delta < kSnapThreshold) {
        injectTouch(at, QPoint(delta, y), currentPage * kPageWidth);
    } else if (delta >= kSnapThreshold) {
        injectTouch(QPoint(400, y), QPoint(400 - delta, y), (currentPage + 1) * kPageWidth);
        // The page number and dots change at once, not when the slide ends, so a touch during the
        // slide already works with the new page.
        if (currentPage < totalPageIndicators - 1) {
            setPageIndicatorInactive(currentPage);
            ++currentPage;
            setPageIndicatorActive(currentPage);
        } else {
            setMenuScreenPage(totalPageIndicators);
        }
    } else if (delta > -kSnapThreshold) {
        // From -47 to -1 the drag is too short to turn back. Pressed at 480 and released at 440,
        // the strip returns to 480.
        injectTouch(at, QPoint(-delta, y), currentPage * kPageWidth);
    } else {
        // From -48 down, the target is the page before. On the first page it is negative, and the
        // scroll bar holds it at 0.
        injectTouch(QPoint(10, y), QPoint(delta + 10, y), (currentPage - 1) * kPageWidth);
        if (currentPage <= 0) {
            setMenuScreenPage(1);
        } else {
            setPageIndicatorInactive(currentPage);
            --currentPage;
            setPageIndicatorActive(currentPage);
        }
    }
}

void MenuView::slotCallFlickableEvent(int x)
{
    setHorizontal(x);
}

// Can withdraw a click but not restore one that scrolling or moving has cancelled. A missing event
// counts as a release at 0,0, which lies within the region.
void MenuView::validateMouseReleasePos(QMouseEvent *mouse)
{
    iconReleasePoint = mouse != nullptr ? mouse->position().toPoint() : QPoint();
    if (!clickValid)
        return;
    clickValid = iconRegion->contains(iconReleasePoint);
    if (!clickValid && gPrintFuncDebug)
        qDebug() << " Not Handling >> MenuView::validateMouseReleasePos  >> press :" << iconPressPoint
                 << " release :" << iconReleasePoint;
}

void MenuView::featureClicked(int id)
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::featureClicked >> groupId" << id;
    if (gMenuScreen != nullptr)
        gMenuScreen->openWindow(id);
}

// Accepts a click for the icon that was pressed, if it is still valid, has a feature and the main
// menu is showing. Group ids change the view here; the rest go to the window host.
void MenuView::slotMainIconClickEvent(int id, QMouseEvent *mouse, int seqNum)
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView :: slotMainIconClickEvent >> id :" << id << " seqnum :" << seqNum;
    validateMouseReleasePos(mouse);
    if (id != pressedFeatureId || !clickValid || id == kNoFeature || !mainMenu->isVisible())
        return;
    if (!openGroupView(id))
        featureClicked(pressedFeatureId);
}

// Common click check of the three fixed panes. Their ids go straight to the host without trying
// openGroupView, and name serves the debug output alone.
bool MenuView::groupIconClicked(const char *name, QWidget *group, int id, QMouseEvent *mouse, int seqNum)
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::" << name << " >> id :" << id << " seqNum :" << seqNum;
    validateMouseReleasePos(mouse);
    if (id != pressedFeatureId || !clickValid || id == kNoFeature || !group->isVisible())
        return false;
    featureClicked(id);
    return true;
}

void MenuView::slotStartUpIconClickEvent(int id, QMouseEvent *mouse, int seqNum)
{
    groupIconClicked("slotStartUpIconClickEvent", startUp, id, mouse, seqNum);
}

void MenuView::slotSettingsIconClickEvent(int id, QMouseEvent *mouse, int seqNum)
{
    groupIconClicked("slotSettingsIconClickEvent", settings, id, mouse, seqNum);
}

void MenuView::slotMaintenanceIconClickEvent(int id, QMouseEvent *mouse, int seqNum)
{
    groupIconClicked("slotMaintenanceIconClickEvent", maintenance, id, mouse, seqNum);
}

// Holding a main icon makes its feature a home shortcut and then leaves for the home screen. The
// checks of an ordinary click apply, and settings and maintenance members are refused silently.
void MenuView::slotMainIconPressAndHoldEvent(int id, QMouseEvent *mouse, int seq)
{
    if (gPrintFuncDebug)
        qDebug() << " MenuView::slotPressAndHoldEvent >> id :" << id << " seqNum :" << seq;
    validateMouseReleasePos(mouse);
    if (pressedFeatureId == kNoFeature || id != pressedFeatureId || !clickValid)
        return;
    for (int member : kNoShortcut)
        if (id == member)
            return;
    if (!mainMenu->isVisible())
        return;
    // A full shortcut list brings the toast, yet the change to the home screen still follows.
    if (gAppMenuDb != nullptr && !gAppMenuDb->setShorcutFeature(quint8(id)))
        fwin::Toast(tr("Shortcut is full"));
    if (gMainWindow != nullptr) {
        // The state being left has to be stored before the new one replaces it.
        gMainWindow->setPreviousScreenState(gMainWindow->getCurrentScreenState());
        gMainWindow->setCurrentScreenState(ScreenHome);
    }
    // With previousView at VIEW_NONE this closes the menu and ends the shortcut edit mode.
    closeGroupView();
}
