// The menu of feature icons under the shared title bar: the paged main menu
// (up to 27 features, three pages of ten) and the settings, maintenance
// and start-up settings groups. Follows the feature-menu model, hands a
// chosen feature to the feature-window host, snaps the main menu to pages
// after a drag and adds a held main-menu icon to the home shortcuts.
#pragma once

#include "MenuViewBase.h"

#include <QPoint>
#include <QWidget>

// Declares the widget that keeps four icon groups, their page indicators and the state of the
// touch in progress. Main-window code drives it through the MenuViewBase overrides, while the
// slots take in model changes and mouse events. Press and release are separate slots, so what the
// press learns has to wait in the public press fields until the release arrives. The getters hand
// out the parts without giving up ownership.
class FeatureIcon;
class Flickable;
class Image;
class QMouseEvent;
class QRegion;
class QScrollArea;
class QTimeLine;

// MenuViewType_e
enum {
    // The values are not in order of use: VIEW_NONE sits at 3, below VIEW_STARTUP_SETTINGS at 4. A
    // test such as view < VIEW_NONE would therefore miss the start-up group, so compare with the
    // names one by one.
    VIEW_MAIN_MENU = 0,
    VIEW_SETTINGS = 1,
    VIEW_MAINTENANCE = 2,
    VIEW_NONE = 3,
    VIEW_STARTUP_SETTINGS = 4,
};

// The MEMBER properties read and write the fields directly. Setting currentView through
// setProperty does not run setCurrentView, and with no NOTIFY signal nobody is told of the change.
class MenuView : public MenuViewBase {
    Q_OBJECT
    Q_PROPERTY(int currentView MEMBER currentView)
    Q_PROPERTY(int previousView MEMBER previousView)
    Q_PROPERTY(int currentPage MEMBER currentPage)
    Q_PROPERTY(int totalPageIndicators MEMBER totalPageIndicators)
public:
    // Also the size of mainMenuIcons. With ten icons a page, indexes 0-9, 10-19 and 20-26 fill
    // three pages, the last with seven; more than 30 icons would need a fourth entry in
    // pageIndicators, whose size is a separate literal.
    static const int kMainIcons = 27;
    static const int kStartUpIcons = 5;
    static const int kSettingsIcons = 4;
    static const int kMaintenanceIcons = 3;

    MenuView(bool visible, QWidget *parent, int x, int y, int width, int height);
    ~MenuView() override;

    bool shortcutEditMode = false;
    // Starts at VIEW_NONE because 0 is VIEW_MAIN_MENU, so a zero default would name a real group.
    int currentView = VIEW_NONE;
    int previousView = VIEW_NONE;
    int totalPageIndicators = 0;
    int currentPage = 0;
    int deltaHShift = 0;
    int pressPos = 0;
    int relasePos = 0;
    int pressedFeatureId = 200;
    bool clickValid = true;
    bool iconPressed = false;
    QPoint iconPressPoint;
    QPoint iconReleasePoint;
    int pressedSeqNum = -1;

    // Parts, for the tests and the screenshots.
    QWidget *mainMenuContainer() const { return mainMenu; }
    QWidget *mainMenuStrip() const { return strip; }
    QWidget *pageIndicatorBar() const { return indicatorBar; }
    QWidget *startUpGroup() const { return startUp; }
    QWidget *settingsGroup() const { return settings; }
    QWidget *maintenanceGroup() const { return maintenance; }
    QScrollArea *scrollArea() const { return area; }
    Flickable *flickable() const { return flick; }
    QTimeLine *timeLine() const { return pageTimeLine; }
    // The icon getters index their arrays without a range check, so i must be from 0 to one below
    // the matching constant. An entry is null until it has been filled.
    FeatureIcon *mainMenuIcon(int i) const { return mainMenuIcons[i]; }
    FeatureIcon *startUpIcon(int i) const { return startUpIcons[i]; }
    FeatureIcon *settingsIcon(int i) const { return settingsIcons[i]; }
    FeatureIcon *maintenanceIcon(int i) const { return maintenanceIcons[i]; }
    Image *pageIndicator(int i) const { return pageIndicators[i]; }

    Q_INVOKABLE void setCurrentView(int view) override;
    Q_INVOKABLE void setPreviousView(int view) override;
    Q_INVOKABLE void currentViewChanged() override;
    Q_INVOKABLE bool openGroupView(int groupId) override;
    // The result steers the Back button: MenuScreen::slotContactBackClicked goes on to the home
    // screen when this gives false.
    Q_INVOKABLE bool closeGroupView() override;
    Q_INVOKABLE void closeMenuViewForceFully() override;
    Q_INVOKABLE void changeVisibility(bool show) override;
    Q_INVOKABLE void changeMainMenuVisibility(bool show);
    Q_INVOKABLE void setPageIndicator();
    Q_INVOKABLE void setMenuScreenPage(int pageNo);
    Q_INVOKABLE void setPageOnCall() override;
    Q_INVOKABLE void setShortcutEditMode(bool mode) override;
    Q_INVOKABLE void connectOnAllObjectsCompletion() override;
    Q_INVOKABLE void disconnectOnAllObjectsDeletion() override;

public slots:
    void slotUpdateMenuDataOnce();
    void slotCompleteMenuList();
    // The quint8 arguments hold 0 to 255; a badge count of 300 would arrive as 44.
    void slotMainMenuFeatureChanged(quint8 sequenceNo, quint8 feature, bool cosEnable, bool setEnable,
                                    quint8 badgeCount);
    void slotSettingsFeatureChanged(quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount);
    void slotMaintenanceFeatureChanged(quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount);
    void slotOnLanguageChanged() override;

    // The mouse event lives only during its delivery, so connect these slots directly and do not
    // keep the pointer.
    void slotPressEvent(int id, QMouseEvent *mouse, int seqNum);
    void slotReleaseEvent(int id, QMouseEvent *mouse, int seqNum);
    void slotUpdatePressPos();
    void slotMouseMoveEvent(QMouseEvent *mouse);
    void slotUpdateReleasePos(QMouseEvent *mouse);
    void slotHChanged(int val);
    void slotCallFlickableEvent(int x);
    void slotMainIconClickEvent(int id, QMouseEvent *mouse, int seqNum);
    void slotStartUpIconClickEvent(int id, QMouseEvent *mouse, int seqNum);
    void slotSettingsIconClickEvent(int id, QMouseEvent *mouse, int seqNum);
    void slotMaintenanceIconClickEvent(int id, QMouseEvent *mouse, int seqNum);
    void slotMainIconPressAndHoldEvent(int id, QMouseEvent *mouse, int seq);

private:
    void setPageIndicatorActive(int index);
    void setPageIndicatorInactive(int index);
    void validateMouseReleasePos(QMouseEvent *mouse);
    void featureClicked(int id);
    bool groupIconClicked(const char *name, QWidget *group, int id, QMouseEvent *mouse, int seqNum);
    void injectTouch(QPoint press, QPoint release, int target);
    void setHorizontal(int value);
    int horizontal() const;

    QWidget *mainMenu = nullptr;
    QWidget *strip = nullptr;
    QWidget *indicatorBar = nullptr;
    QWidget *startUp = nullptr;
    QWidget *settings = nullptr;
    QWidget *maintenance = nullptr;
    Flickable *flick = nullptr;
    QScrollArea *area = nullptr;
    FeatureIcon *mainMenuIcons[kMainIcons] = {};
    FeatureIcon *startUpIcons[kStartUpIcons] = {};
    FeatureIcon *settingsIcons[kSettingsIcons] = {};
    FeatureIcon *maintenanceIcons[kMaintenanceIcons] = {};
    Image *pageIndicators[3] = {};
    QTimeLine *pageTimeLine = nullptr;
    // QRegion is not a QObject, so no Qt parent can delete it.
    QRegion *iconRegion = nullptr;
    // A stored handle lets QObject::disconnect break one link without naming its signal and slot.
    QList<QMetaObject::Connection> connections;
};
