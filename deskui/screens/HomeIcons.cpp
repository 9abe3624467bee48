// Home screen: shortcut and menu-bar icons, drag and drop, page swipes,
// following the feature-menu model.
#include "HomeScreen.h"

#include "AppMenu.h"
#include "FeatureIcon.h"
#include "HomeScreenParts.h"
#include "MainWindow.h"
#include "MenuBarIcon.h"
#include "MouseArea.h"
#include "SoftDsskeyButton.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeLine>

using namespace home;

namespace {

// The id of an empty slot: it can't be opened or dragged.
const int kNoFeature = 200;
// The id the Menu icon takes during a drag, when its slot serves as the place to drop a shortcut
// for removal.
const int kDeleteTarget = 253;
const int kMenuIcon = 254;
// The slot of the Menu icon in the bar. The model doesn't fill it, and a drop on it means removal,
// not a swap.
const int kMenuIndex = 4;

}  // namespace

// Callers pass report as false where -1 is a normal value, as with hoverIconSeq when nothing is
// under the finger, so that no critical message is logged for it.
bool HomeScreen::validateFeatureIconIndex(int index, bool report) const
{
    if (index >= 0 && index < kShortcuts)
        return true;
    if (report)
        CriticalMsg(QStringLiteral(" HomeScreen::validateFeatureIconIndex >> Invalid Index :") + QString::number(index));
    return false;
}

bool HomeScreen::validateMenuIconIndex(int index, bool report) const
{
    if (index >= 0 && index < kMenuBarIcons)
        return true;
    if (report)
        CriticalMsg(QStringLiteral(" HomeScreen::validateMenuIconIndex >> Invalid Index :") + QString::number(index));
    return false;
}

// --- Presses, clicks, holds ---

void HomeScreen::slotFeatureIconPressEvent(int id, QMouseEvent *mouse, int seqNum)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotFeatureIconPressEvent >> id :" << id << " seqNum :" << seqNum;
    pressPoint = releasePoint = QPoint(0, 0);
    // The feature is remembered at the press; click and drag work with this id even if the model
    // changes the icon meanwhile.
    pressedFeatureId = id;
    if (mouse != nullptr)
        pressPoint = mouse->position().toPoint();
    pressedIconSeq = seqNum;
    isPressed = true;
    touchInShortcut = true;
    // An empty slot leaves the page free to scroll; on a real icon scrolling stays locked until
    // the finger moves off it.
    if (id != kNoFeature)
        pageFlickable.scrollLock = true;
    sendBacklightON();
}

void HomeScreen::slotMenuBarIconPressEvent(QMouseEvent *mouse, int id, int seqNum)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotMenuBarIconPressEvent >> id :" << id << " seqNum :" << seqNum;
    pressedFeatureId = kNoFeature;
    isPressed = true;
    pressPoint = releasePoint = QPoint(0, 0);
    // A press on the menu bar also ends delete mode on a soft key.
    processDeleteFlag();
    sendBacklightON();
    pressedFeatureId = id;
    touchInMenuBar = true;
    if (mouse != nullptr)
        pressPoint = mouse->position().toPoint();
}

void HomeScreen::slotUpdatePressPos()
{
    // A touch during the page animation measures its swipe from where the page will come to rest:
    // with frames running from 0 to 480 and caught at 200, the origin is 480, not 200.
    if (pageTimeLine->state() == QTimeLine::Running) {
        pressPos = pageTimeLine->endFrame();
        return;
    }
    pressPos = hScrollValue;
    if ((touchInShortcut && pressedFeatureId != kNoFeature) || dssKeyPressed)
        pageFlickable.scrollLock = true;
}

void HomeScreen::slotMouseMoveEvent(QMouseEvent *mouse)
{
    if (!isPressed || mouse == nullptr)
        return;
    const QPoint p = mouse->position().toPoint();
    // The finger stays on the icon while it is inside the rectangle and within 10 pixels sideways
    // of the press point; vertical drift counts only at the edges. pressPoint is relative to the
    // icon, hence x - r.left(): with the icon at 100 and a press at 30, x may run from 120 to 140.
    const auto stays = [this](const QRect &r, int x, int y) {
        return r.left() <= x && x <= r.left() + r.width() && r.top() <= y && y <= r.top() + r.height()
               && pressPoint.x() - 10 <= x - r.left() && x - r.left() <= pressPoint.x() + 10;
    };
    if (touchInShortcut && validateFeatureIconIndex(pressedIconSeq, true)) {
        FeatureIcon *icon = shortcutIcons[pressedIconSeq];
        if (stays(icon->geometry(), p.x(), p.y()))
            return;
        if (gPrintFuncDebug)
            qDebug().noquote() << " Not Handling >> HomeScreen::slotMouseMoveEvent" << " pressedIconSeq :"
                               << pressedIconSeq;
        // The press turns into a swipe: the page may scroll again, and with isPressed cleared
        // neither click nor hold acts on the icon.
        pageFlickable.scrollLock = false;
        isPressed = false;
        icon->pressedChanged(false);
        pressedIconSeq = -1;
    } else if (dssKeyPressed && validateDssKeyIndex(pressedDssIconSeq)) {
        SoftDsskeyButton *key = softDssKeys[pressedDssIconSeq];
        // The keys' geometry spans the pages side by side while the finger's x counts from the
        // visible page, so the pages to the left are added: on page 3, two page widths.
        if (stays(key->geometry(), p.x() + (currentPage - 1) * kPageWidth, p.y()))
            return;
        if (gPrintFuncDebug)
            qDebug().noquote() << " Not Handling >> HomeScreen::slotMouseMoveEvent" << " pressedDssIconSeq :"
                               << pressedDssIconSeq;
        isPressed = false;
        pageFlickable.scrollLock = false;
        key->changePressed(false);
    }
}

// Keeps isPressed only if the finger is still over the icon it pressed. The position is relative
// to that icon, so a rectangle at 0,0 of the icon's size is enough, and the first icon of the
// group stands for the size of them all. A touch in neither group leaves isPressed as it was.
void HomeScreen::validateMouseReleasePos(QMouseEvent *mouse)
{
    if (mouse != nullptr)
        releasePoint = mouse->position().toPoint();
    if (!isPressed)
        return;
    QSize size;
    if (touchInShortcut)
        size = shortcutIcons[0]->size();
    else if (touchInMenuBar)
        size = menuBarIcons[0]->size();
    else
        return;
    isPressed = QRect(QPoint(0, 0), size).contains(releasePoint);
    if (!isPressed && gPrintFuncDebug)
        qDebug().noquote() << " Not Handling >> HomeScreen::validateMouseReleasePos >>" << " press :" << pressPoint
                           << " release :" << releasePoint;
}

void HomeScreen::openMainMenu()
{
    if (gMainWindow != nullptr) {
        // The current screen is set before the previous one, so Home is on record as the previous
        // screen whatever the first call stores.
        gMainWindow->setCurrentScreenState(ScreenMenuView);
        gMainWindow->setPreviousScreenState(ScreenHome);
    }
    if (gMenuView != nullptr) {
        gMenuView->setShortcutEditMode(false);
        gMenuView->openGroupView(0);
    }
}

void HomeScreen::slotFeatureIconClickEvent(int id, QMouseEvent *mouse, int seqNum)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotFeatureIconClickEvent >> id :" << id << " seqNum :" << seqNum;
    validateMouseReleasePos(mouse);
    if (!isPressed)
        return;
    // Opens the feature noted at the press, not the id passed in. After a hold, showDragIcon has
    // cleared isPressed, so the click that ends a drag never gets here.
    if (pressedFeatureId == kMenuIcon)
        openMainMenu();
    else if (pressedFeatureId != kNoFeature)
        emit sigFeatureClicked(pressedFeatureId);
}

void HomeScreen::slotMenuBarIconClickEvent(QMouseEvent *mouse, int id, int seqNum)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotMenuBarIconClickEvent >> id :" << id << " seqNum :" << seqNum;
    validateMouseReleasePos(mouse);
    // If the icon's feature changed between press and click the ids differ and nothing opens.
    if (!isPressed || id != pressedFeatureId)
        return;
    if (id == kMenuIcon)
        openMainMenu();
    else if (id != kNoFeature)
        emit sigFeatureClicked(id);
}

void HomeScreen::slotFeatureIconPressAndHoldEvent(int id, QMouseEvent *mouse, int seqNum)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotFeatureIconPressAndHoldEvent >> id :" << id << " seqNum :" << seqNum;
    validateMouseReleasePos(mouse);
    pressedIconSeq = -1;
    dragSourceSeq = seqNum;
    // An empty slot can't be dragged, nor can an icon the finger has already left.
    if (pressedFeatureId == kNoFeature || !isPressed)
        return;
    if (validateFeatureIconIndex(seqNum, true)) {
        dragFromShortcut = true;
        dragFromMenuBar = false;
        showDragIcon();
    }
}

void HomeScreen::slotMenuBarIconPressAndHoldEvent(QMouseEvent *mouse, int id, int seqNum)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotMenuBarIconPressAndHoldEvent >> id :" << id << " seqNum :" << seqNum;
    validateMouseReleasePos(mouse);
    // The Menu icon can't be dragged, because its slot becomes the delete target for the drag.
    if (pressedFeatureId == kMenuIcon || !isPressed || pressedFeatureId == kNoFeature)
        return;
    if (validateMenuIconIndex(seqNum, true)) {
        dragSourceSeq = seqNum;
        dragFromMenuBar = true;
        dragFromShortcut = false;
        showDragIcon();
    }
}

// --- Drag and drop ---

void HomeScreen::showDragIcon()
{
    // Page 1 is put back to its exact position, because mouseMoveEvent compares the finger with
    // the shortcut icons as if the page were not scrolled.
    if (currentPage == 1)
        pageArea->horizontalScrollBar()->setValue(0);
    // The page must not scroll under a drag; processReleaseDragEvent activates it again.
    pageFlickable.deactivateFrom(pageArea);
    // The source counts as the first hovered icon, so a hold released without moving has the
    // source itself as its target.
    hoverIconSeq = dragSourceSeq;
    isPressed = false;
    menuBarIcons[kMenuIndex]->setFeatureId(kDeleteTarget);
    if (dragFromShortcut) {
        dragFromMenuBar = false;
        FeatureIcon *source = shortcutIcons[dragSourceSeq];
        dragFeatureIcon->setFeatureId(pressedFeatureId);
        dragFeatureIcon->changeEnable(source->getEnable());
        dragFeatureIcon->setBagdeText(source->getBagdeText());
        dragFeatureIcon->setBagdeTextFlag(source->getBagdeSetFlag());
        // The icon's position is relative to its page area; 46 converts it to the screen's, the
        // same offset mouseMoveEvent takes off again.
        dragFeatureIcon->move(source->x(), source->y() + 46);
        source->isHoverChanged(true);
        // From here the two touchIn flags tell which group hoverIconSeq indexes, not where the
        // touch began; the dragFrom flags keep that.
        touchInShortcut = true;
        touchInMenuBar = false;
        dragFeatureIcon->show();
        dragMenuBarIcon->hide();
    } else {
        dragFromShortcut = false;
        MenuBarIcon *source = menuBarIcons[dragSourceSeq];
        dragMenuBarIcon->setFeatureId(pressedFeatureId);
        dragMenuBarIcon->move(source->x(), source->y() + 226);
        dragMenuBarIcon->changeEnable(source->getEnable());
        dragMenuBarIcon->setBagdeText(source->getBagdeText());
        dragMenuBarIcon->setBagdeSetFlag(source->getBagdeSetFlag());
        source->isHoverChanged(true);
        touchInMenuBar = true;
        touchInShortcut = false;
        dragFeatureIcon->hide();
        dragMenuBarIcon->show();
    }
    dragLayer->show();
    dragLayer->raise();
}

// Removes the highlight from the hovered icon and leaves no target: both touchIn flags false and
// hoverIconSeq -1. A drop in this state changes nothing.
void HomeScreen::resetHoverIcon()
{
    if (touchInShortcut) {
        if (validateFeatureIconIndex(hoverIconSeq, false))
            shortcutIcons[hoverIconSeq]->isHoverChanged(false);
        touchInShortcut = false;
    } else if (touchInMenuBar) {
        if (validateMenuIconIndex(hoverIconSeq, false))
            menuBarIcons[hoverIconSeq]->isHoverChanged(false);
        touchInMenuBar = false;
    }
    hoverIconSeq = -1;
}

void HomeScreen::mousePressEvent(QMouseEvent *)
{
    sendBacklightON();
}

void HomeScreen::mouseReleaseEvent(QMouseEvent *)
{
    processBackLight();
    dragLayer->hide();
}

void HomeScreen::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragFromShortcut && !dragFromMenuBar)
        return;
    const QPoint p = mapFromGlobal(event->globalPosition().toPoint());
    const int x = p.x();
    const int y = p.y();
    QWidget *copy = dragFromShortcut ? static_cast<QWidget *>(dragFeatureIcon) : dragMenuBarIcon;
    // The copy is centred sideways on the finger but keeps the height at which it was gripped:
    // with the finger at y = 120 and a press at 20, its top is at 100.
    copy->move(x - copy->width() / 2, y - pressPoint.y());

    // Both edges count as inside, so a point on the border of two touching icons matches both; the
    // loops below stop at the first match, the lower index.
    const auto within = [](const QWidget *w, int px, int py) {
        return w->x() <= px && px <= w->x() + w->width() && w->y() <= py && py <= w->y() + w->height();
    };
    int shortcut = -1;
    int menu = -1;
    // The shortcuts take part only on page 1 and between y 47 and 221; from 222 the menu bar
    // begins. The offset is taken off before comparing, so y = 100 is tested as 54 against the
    // shortcut icons.
    if (y >= 47 && y <= 221 && currentPage == 1) {
        for (int i = 0; i < kShortcuts && shortcut < 0; ++i)
            if (within(shortcutIcons[i], x, y - 46))
                shortcut = i;
    } else if (y >= 222 && y <= 272) {
        for (int i = 0; i < kMenuBarIcons && menu < 0; ++i)
            if (within(menuBarIcons[i], x, y - 222))
                menu = i;
    }
    if (shortcut >= 0) {
        touchInShortcut = true;
        // The old highlight is removed from the group it belongs to, so touchInMenuBar and
        // hoverIconSeq are read here before they are overwritten below.
        if (touchInMenuBar) {
            if (validateMenuIconIndex(hoverIconSeq, false))
                menuBarIcons[hoverIconSeq]->isHoverChanged(false);
        } else if (validateFeatureIconIndex(hoverIconSeq, false)) {
            shortcutIcons[hoverIconSeq]->isHoverChanged(false);
        }
        hoverIconSeq = shortcut;
        touchInMenuBar = false;
        shortcutIcons[shortcut]->isHoverChanged(true);
    } else if (menu >= 0) {
        touchInMenuBar = true;
        if (touchInShortcut) {
            if (validateFeatureIconIndex(hoverIconSeq, false))
                shortcutIcons[hoverIconSeq]->isHoverChanged(false);
        } else if (validateMenuIconIndex(hoverIconSeq, false)) {
            menuBarIcons[hoverIconSeq]->isHoverChanged(false);
        }
        touchInShortcut = false;
        hoverIconSeq = menu;
        menuBarIcons[menu]->isHoverChanged(true);
    } else {
        // Over no icon, for example in a gap or on pages 2 to 4 above the menu bar, there is no
        // target and a drop there is ignored.
        resetHoverIcon();
    }
}

// Ends a touch on an icon and, if a drag was on, carries out the drop. It runs on plain releases
// too, where it just hides the layer and lets the page scroll again. The icons' features are not
// exchanged here: the drop is passed to the feature-menu model, and slotonSigSetShortcut and
// slotonsigSetIdel are where single slots take new values.
void HomeScreen::processReleaseDragEvent()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::processReleaseDragEvent";
    dragLayer->hide();
    if (dragFromShortcut || dragFromMenuBar) {
        // Turns the delete target back into the Menu icon, whether or not the drop hits anything.
        menuBarIcons[kMenuIndex]->setFeatureId(kMenuIcon);
        if (hoverIconSeq != -1) {
            // What the model needs to know of one end of a swap, read from either kind of icon so
            // that the code below can treat shortcuts and bar icons alike.
            struct Values {
                quint8 feature;
                bool set;
                quint8 count;
                bool enable;
            };
            const auto shortcut = [this](int i) {
                FeatureIcon *s = shortcutIcons[i];
                return Values{quint8(s->getFeatureId()), s->getBagdeSetFlag(), quint8(s->getBagdeText()),
                              s->getEnable()};
            };
            const auto bar = [this](int i) {
                MenuBarIcon *m = menuBarIcons[i];
                return Values{quint8(m->getFeatureId()), m->getBagdeSetFlag(), quint8(m->getBagdeText()),
                              m->getEnable()};
            };
            if (touchInShortcut && validateFeatureIconIndex(hoverIconSeq, false))
                shortcutIcons[hoverIconSeq]->isHoverChanged(false);
            else if (touchInMenuBar && validateMenuIconIndex(hoverIconSeq, false))
                menuBarIcons[hoverIconSeq]->isHoverChanged(false);

            // The model's group number: 0 for the shortcuts, 1 for the menu bar.
            const int group1 = dragFromShortcut ? 0 : 1;
            Values source = dragFromShortcut ? shortcut(dragSourceSeq) : bar(dragSourceSeq);
            // The moved feature is the one noted at the press, which the copy has shown throughout
            // the drag, even if the source icon has changed since.
            source.feature = quint8(pressedFeatureId);
            const auto swap = [&](int group2, const Values &target, const char *trace) {
                if (gPrintFuncDebug)
                    qDebug().noquote() << " HomeScreen::processReleaseDragEvent <<" << trace;
                if (gAppMenuDb != nullptr)
                    gAppMenuDb->swapFeature(quint8(group1), source.feature, source.set, source.count, source.enable,
                                            quint8(dragSourceSeq), quint8(group2), target.feature, target.set,
                                            target.count, target.enable, quint8(hoverIconSeq));
            };
            if (touchInShortcut && validateFeatureIconIndex(hoverIconSeq, false)) {
                const Values target = shortcut(hoverIconSeq);
                if (dragFromShortcut) {
                    // An empty shortcut is allowed as the target here, so a shortcut can simply be
                    // moved to a free slot.
                    swap(0, target, "feature -> feature");
                } else if (target.feature == kNoFeature) {
                    if (gPrintFuncDebug)
                        qDebug().noquote() << " HomeScreen::processReleaseDragEvent << menu -> feature";
                    toast(tr("Shorcut not available to swap"));
                } else {
                    swap(0, target, "menu -> feature");
                }
            } else if (touchInMenuBar && hoverIconSeq == kMenuIndex) {
                if (dragFromShortcut) {
                    // Only a shortcut can be removed this way; a menu-bar icon dropped here stays
                    // where it was and the user gets a toast.
                    if (gAppMenuDb != nullptr)
                        gAppMenuDb->deleteShorcutFeature(quint8(dragSourceSeq));
                } else {
                    toast(tr("Can't remove the shortcut."));
                }
            } else if (touchInMenuBar && validateMenuIconIndex(hoverIconSeq, false)) {
                swap(1, bar(hoverIconSeq), dragFromShortcut ? "feature -> menu" : "menu -> menu");
            }
        }
        // Comes after the drop is handled, because it clears the flags and the index that describe
        // the target.
        resetHoverIcon();
    }
    dragFromShortcut = dragFromMenuBar = false;
    pageFlickable.activateOn(pageArea);
}

void HomeScreen::slotFeatureIconReleaseEvent(int id, QMouseEvent *, int seqNum)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotFeatureIconReleaseEvent >> id :" << id << " seqNum :" << seqNum;
    // Has to run before touchInShortcut is cleared: during a drag that flag says whether the
    // target is a shortcut.
    processReleaseDragEvent();
    touchInShortcut = false;
    processBackLight();
}

void HomeScreen::slotMenuBarIconReleaseEvent(QMouseEvent *, int id, int seqNum)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotMenuBarIconReleaseEvent >> id :" << id << " seqNum :" << seqNum;
    processBackLight();
    processReleaseDragEvent();
    touchInMenuBar = true;
}

// Cancels a drag. With the hover cleared first, processReleaseDragEvent finds no target, so it
// restores the Menu icon and the page without swapping or deleting.
void HomeScreen::removeDragIcon()
{
    resetHoverIcon();
    processReleaseDragEvent();
}

// --- Page swipe ---

void HomeScreen::slotUpdateReleasePos(QMouseEvent *mouse)
{
    // The distance comes from how far the page has scrolled since slotUpdatePressPos, not from the
    // finger, so a touch that didn't scroll the page gives 0 and ends here.
    relasePos = hScrollValue;
    const int delta = relasePos - pressPos;
    if (pageTimeLine->state() == QTimeLine::Running || delta == 0 || mouse == nullptr)
        return;
    const QPoint at = mouse->position().toPoint();
    int target;
    int p1;
    int p2;
    int page = currentPage;
    // From 48 pixels on, the swipe turns the page; less slides it back. On page 2 a delta of 60
    // aims at 2 * kPageWidth, page 3, with p1 = 400 and p2 = 340.
    if (delta >= 48) {
        target = currentPage * kPageWidth;
        p1 = 400;
        p2 = 400 - delta;
        page = currentPage + 1;
    } else if (delta <= -48) {
        target = (currentPage - 2) * kPageWidth;
        p1 = 10;
        p2 = delta + 10;
        page = currentPage - 1;
    } else {
        target = (currentPage - 1) * kPageWidth;
        p1 = at.x();
        p2 = delta > 0 ? delta : -delta;
    }
    // The scroller stops coasting; the time line carries the page.
    pageFlickable.mouseSignalsEnabled = false;
    // An artificial press and release are handed straight to the scroller's filter, with its mouse
    // signals off around them so that they aren't announced like a user's touch.
    if (QObject *viewport = pageFlickable.lastViewport) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p1, at.y()), QPointF(p1, at.y()), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        pageFlickable.eventFilter(viewport, &press);
    }
    // Starts from where the page is now, so it doesn't jump. The end frame is also what
    // slotUpdatePressPos uses if the user touches again during the slide.
    pageTimeLine->setFrameRange(hScrollValue, target);
    pageTimeLine->start();
    if (QObject *viewport = pageFlickable.lastViewport) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p2, at.y()), QPointF(p2, at.y()), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        pageFlickable.eventFilter(viewport, &release);
    }
    pageFlickable.mouseSignalsEnabled = true;
    if (page == currentPage)
        return;
    // Past either end the page is set back to the last or the first one.
    if (page > pageCount) {
        setHomeScreenPage(pageCount);
    } else if (page < 1) {
        setHomeScreenPage(1);
    } else {
        // The old indicator is switched off first, while currentPage still holds the old page
        // number.
        setPageIndicatorInactive(currentPage);
        setCurrentPageNumber(page);
        setPageIndicatorActive(page);
    }
}

// --- Following the feature-menu model ---

void HomeScreen::slotonSigUpdateMenuDataOnce()
{
    if (gAppMenuDb == nullptr)
        return;
    for (int i = 0; i < kShortcuts; ++i) {
        const quint8 f = gAppMenuDb->getShorcutFeature(quint8(i));
        shortcutIcons[i]->setFeatureId(f);
        shortcutIcons[i]->setBagdeTextFlag(gAppMenuDb->getsetEnableFlag(f));
        shortcutIcons[i]->setBagdeText(gAppMenuDb->getUpCount(f));
        shortcutIcons[i]->changeEnable(gAppMenuDb->getCosEnableFlag(f));
    }
    // Stops one short of the bar's length to leave out the Menu icon, as the other loops over the
    // bar in the slots below do.
    for (int i = 0; i < kMenuBarIcons - 1; ++i) {
        const quint8 f = gAppMenuDb->getIdleFeature(quint8(i));
        menuBarIcons[i]->setFeatureId(f);
        menuBarIcons[i]->setBagdeSetFlag(gAppMenuDb->getsetEnableFlag(f));
        menuBarIcons[i]->setBagdeText(gAppMenuDb->getUpCount(f));
        menuBarIcons[i]->changeEnable(gAppMenuDb->getCosEnableFlag(f));
    }
}

void HomeScreen::slotonSigSetShortcut(quint8 sequenceNo, quint8 feature, bool cosEnable, bool setEnable,
                                      quint8 badgeCount)
{
    qDebug().noquote() << " HomeScreen::slotonSigSetShortcut >> id :" << sequenceNo << " feature :" << feature;
    if (!validateFeatureIconIndex(sequenceNo, true))
        return;
    FeatureIcon *icon = shortcutIcons[sequenceNo];
    icon->changeEnable(cosEnable);
    icon->setFeatureId(feature);
    icon->setBagdeTextFlag(setEnable);
    icon->setBagdeText(badgeCount);
}

void HomeScreen::slotonsigSetIdel(quint8 sequenceNo, quint8 feature, bool cosEnable, bool setEnable,
                                  quint8 badgeCount)
{
    qDebug().noquote() << " HomeScreen::slotonsigSetIdel >> id :" << sequenceNo << " feature :" << feature;
    // The Menu icon never takes a feature from the model.
    if (!validateMenuIconIndex(sequenceNo, true) || sequenceNo == kMenuIndex)
        return;
    MenuBarIcon *icon = menuBarIcons[sequenceNo];
    icon->changeEnable(cosEnable);
    icon->setFeatureId(feature);
    icon->setBagdeSetFlag(setEnable);
    icon->setBagdeText(badgeCount);
}

void HomeScreen::slotonSigHomeFeatureChanged(quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount,
                                             bool isInShortcut)
{
    qDebug().noquote() << " HomeScreen::slotonSigHomeFeatureChanged >> feature :" << feature;
    if (isInShortcut) {
        for (FeatureIcon *icon : shortcutIcons) {
            // The loop goes on after a match, so a feature shown in several slots is updated in
            // each of them.
            if (icon->getFeatureId() != feature)
                continue;
            icon->setBagdeTextFlag(setEnable);
            icon->setBagdeText(badgeCount);
            icon->changeEnable(cosEnable);
        }
    } else {
        for (int i = 0; i < kMenuBarIcons - 1; ++i) {
            MenuBarIcon *icon = menuBarIcons[i];
            if (icon->getFeatureId() != feature)
                continue;
            icon->setBagdeSetFlag(setEnable);
            icon->setBagdeText(badgeCount);
            icon->changeEnable(cosEnable);
        }
    }
    // A count above 0 lights the display, and processBackLight() follows as it does after a touch
    // is released.
    if (badgeCount != 0) {
        sendBacklightON();
        processBackLight();
    }
    // Hiding and showing again makes Qt redraw the screen, and sends it hide and show events too.
    // A hidden screen is skipped, because setVisible(true) would bring it up.
    if (isVisible()) {
        setVisible(false);
        setVisible(true);
    }
}

// The set state decides both the badge flag and whether the icon is enabled: the feature can be
// used while it is set and is disabled once it isn't. Both groups are searched, since the signal
// doesn't say where the feature sits.
void HomeScreen::slotonSigSetSetEnableCosDisable(quint8 feature, bool setEnable)
{
    qDebug().noquote() << " HomeScreen::slotonSigSetSetEnableCosDisable >> feature :" << feature;
    for (FeatureIcon *icon : shortcutIcons) {
        if (icon->getFeatureId() == feature) {
            icon->setBagdeTextFlag(setEnable);
            icon->changeEnable(setEnable);
        }
    }
    for (int i = 0; i < kMenuBarIcons - 1; ++i) {
        if (menuBarIcons[i]->getFeatureId() == feature) {
            menuBarIcons[i]->setBagdeSetFlag(setEnable);
            menuBarIcons[i]->changeEnable(setEnable);
        }
    }
}

// Disables a feature's icons except those whose set flag is on, which stay usable. This agrees
// with slotonSigSetSetEnableCosDisable, which disables them when the flag goes off.
void HomeScreen::slotonSigDisableHomeFeature(quint8 feature)
{
    qDebug().noquote() << " HomeScreen::slotonSigDisableHomeFeature >> feature :" << feature;
    for (FeatureIcon *icon : shortcutIcons)
        if (icon->getFeatureId() == feature && !icon->getBagdeSetFlag())
            icon->changeEnable(false);
    for (int i = 0; i < kMenuBarIcons - 1; ++i)
        if (menuBarIcons[i]->getFeatureId() == feature && !menuBarIcons[i]->getBagdeSetFlag())
            menuBarIcons[i]->changeEnable(false);
}
