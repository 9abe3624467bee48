// The feature-menu model: turns the class of service the PBX grants into
// the main menu, keeps each feature's allowed, set and badge state, derives
// the notification icons and the feature LEDs, and keeps the home shortcut
// and menu-bar arrangement in its file.
#pragma once

#include "ControllerLinks.h"

#include "common/UiSignal.h"

#include <QList>
#include <QObject>

// The group of a feature slot or feature.
enum featureGroup_e : int {
    // swapFeature and reportSlot take a group as quint8, so a new value has to fit in one byte.
    // The values are not contiguous: 3 and 4 name no group.
    FEATURE_GROUP_SHORTCUT = 0,
    FEATURE_GROUP_MENU_BAR = 1,
    FEATURE_GROUP_MAIN_MENU = 2,
    FEATURE_GROUP_NONE = 5,
};

// One main-menu entry.
struct MenuCnfg_t {
    // Wider than the quint8 id taken by the slots below, so an id above 255 would lose its high
    // bits on the way through them.
    quint32 featureId;
    bool cosEnableFlag;
    bool setEnableFlag;
    // One byte, like the count in setUpCount and the badge arguments of the signals, so 255 is the
    // most it can hold.
    quint8 upCount;
};

// QObject has to stay the first base, because moc requires that under multiple inheritance.
// Feature changes come in through the slots, some of them overrides reachable through a MenuLink
// pointer, and go out as signals.
class AppMenu : public QObject, public MenuLink {
    Q_OBJECT
public:
    static const int kMenuSize = 27;
    static const int kOrderSize = 23;
    // The two slot counts fix the file size: 1 version byte + 10 shortcuts + 4 menu-bar slots =
    // 15, so kFileBytes has to change with either of them.
    static const int kShortcutSlots = 10;
    static const int kMenuBarSlots = 4;
    static const int kCosListLen = 50;
    // Arrangement file: version, 10 shortcut slots, 4 menu-bar slots.
    static const int kFileBytes = 15;

    // Under Qt's ownership rules a parent given here deletes the menu together with itself.
    explicit AppMenu(QObject *parent = nullptr);
    ~AppMenu() override;

    static AppMenu *getInstant();
    Connections connectRequests(QObject *context, const LedRequest &to) override;

    // Menu position contents (tests and the menu view).
    MenuCnfg_t entry(int position) const { return menuList.value(position); }
    // Reads a member held apart from the list's own size. entry() is bounded by the list instead:
    // QList::value gives a zeroed entry, id 0 and both flags false, for a position outside it.
    quint8 getMenuCount() const { return menuCount; }

public slots:
    void featureCOSChanged(Feature_e *pData) override;
    void setSetEnableFlag(quint8 featureId, bool setFlag) override;
    void setUpCount(quint8 featureId, quint8 count) override;
    void setProcessedFeature(quint8 featureId);
    void updateAllLedIndication() override;
    // Relays the error straight to the GUI signal; no menu state changes here.
    void localErrorReceived() override { emit sigLocalErrorReceived(); }
    void updateTolvaDoorFeature(bool isEnable);
    bool getCosEnableFlag(quint8 featureId);
    bool getsetEnableFlag(quint8 featureId);
    quint8 getUpCount(quint8 featureId);
    quint8 getFeatureId(quint8 index);
    quint8 getIndicatorValue();
    bool getNotificationStatus(quint8 kind);
    bool getActualCosFlag(quint8 feature);
    featureGroup_e getFeatureGroup(quint8 featureId);
    quint8 getFeatureType(quint8 featureId);
    quint8 getShorcutFeature(quint8 sequenceNo);
    quint8 getIdleFeature(quint8 sequenceNo);
    bool setShorcutFeature(quint8 featureId);
    void deleteShorcutFeature(quint8 sequenceNo);
    // Each side is passed as set, count, cos, while the signals and reportSlot use cos, set,
    // count. Both flags are bool, so a mix-up compiles without complaint.
    void swapFeature(quint8 grp1, quint8 featureId1, bool isSetBadge1, quint8 count1, bool isCosEnable1,
                     quint8 sequenceNo1, quint8 grp2, quint8 featureId2, bool isSetBadge2, quint8 count2,
                     bool isCosEnable2, quint8 sequenceNo2);

signals:
    // The slot number comes before the feature id here, and both are quint8, so swapped arguments
    // are not caught by the compiler.
    void sigMainMenuFeatureChanged(quint8 sequenceNo, quint8 feature, bool cosEnable, bool setEnable,
                                   quint8 badgeCount);
    // Carries no slot number; isInShortcut tells the receiver which part of the home arrangement
    // is meant.
    void sigHomeFeatureChanged(quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount, bool isInShortcut);
    void sigSettingsFeatureChanged(quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount);
    void sigMaintenanceFeatureChanged(quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount);
    void sigSetShortcut(quint8 sequenceNo, quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount);
    void sigSetIdel(quint8 sequenceNo, quint8 feature, bool cosEnable, bool setEnable, quint8 badgeCount);
    void sigDisableHomeFeature(quint8 feature);
    void sigNotificationChanged(quint8 seqNo, quint8 feature);
    // The one signal here that carries a Feature_e instead of a quint8 id. Qt can deliver it
    // through a queued connection only if that type is known to its meta-type system.
    void sigLedIndicationChanged(Feature_e featureId, bool ledFlag);
    void sigSetSetEnableCosDisable(quint8 feature, bool setEnable);
    void sigUpdateMenuDataOnce();
    void sigAlarmCosEnable();
    void sigCallForwardCosEnable();
    void sigCallForwardScheduleCosEnable();
    void sigCallForwardNotRegisterCosEnable();
    void sigLiveCallScreenCosEnable();
    void sigKeypadLockCosEnable();
    void sigWalkInCosEnable();
    void sigMsgWaitCosEnable();
    void sigHotlineCosEnable();
    void sigReminderCosEnable();
    void sigDoNotDistrubEnable();
    void sigMissedCallCount();
    void sigVoicemailCount();
    void sigCompleteMenuList();
    void sigStopProcessing(quint8 processedFeatureId);
    void sigLocalErrorReceived();

private:
    void featureChangedFn(quint8 featureId, int position);
    void emitCosSignals(quint8 featureId);
    bool getSetEnableFlagCosDisable(quint8 featureId);
    int findEntry(quint8 featureId, int limit) const;
    bool isCosDisabledToggle(quint8 featureId) const;
    bool isInShortcut(quint8 featureId) const;
    bool isInMenuBar(quint8 featureId) const;
    void insertCosDisabledFeature(quint8 featureId);
    void removeMenuEntry(int position);
    void notificationChanged(quint8 featureId, bool cos, bool set, quint8 count);
    void setNotificationStatusFn(quint8 kind, bool value);
    void updateLedIndication(quint8 featureId, bool flag, quint8 count);
    bool readArrangementFile();
    bool writeArrangementFile();
    // Writes the arrangement; when that fails the arrays go back to the
    // copies given and the GUI gets the local error.
    bool storeArrangement(const quint8 *shortcuts, const quint8 *idle);
    // The arguments after group match those of sigSetShortcut and sigSetIdel one for one.
    void reportSlot(quint8 group, quint8 sequenceNo, quint8 featureId, bool cos, bool set, quint8 count);

    quint8 fileVersion = 2;
    // Four flags, false at construction, so an index into them must stay within 0 to 3.
    bool notificationStatus[4] = {};
    bool menuDataAnnounced = false;
    bool menuListComplete = false;
    QList<MenuCnfg_t> menuList;
    QList<quint8> mainMenuCandidates;
    quint8 menuCount = 0;
    quint8 arrangementOrder[kOrderSize] = {};
    // One byte for each slot, which is what lets the ten shortcuts and four menu-bar ids fit the
    // file behind its version byte.
    quint8 shortcutFeature[kShortcutSlots] = {};
    quint8 idleFeature[kMenuBarSlots] = {};
    quint8 cosDisabledToggle[4] = {};
    // Allowed and set states are separate flags, all false at construction. Number 13 has both a
    // cosFlag and a setFlag; the other numbers have just one, so neither can be read from the
    // other.
    bool cosFlag13 = false;
    bool setFlag12 = false;
    bool setFlag43 = false;
    bool setFlag16 = false;
    bool setFlag21 = false;
    bool setFlag19 = false;
    bool setFlag96 = false;
    bool setFlag13 = false;
    bool cosFlag33 = false;
    bool cosFlag37 = false;
    bool setFlag17 = false;
    bool cosFlag48 = false;
    bool cosFlag104 = false;
    bool cosFlag103 = false;
    bool doorEnabled = false;
    bool cosFlag133 = false;
    bool setFlag15 = false;

    // One pointer for the whole class, so it can refer to only one menu at a time.
    static AppMenu *sInstance;
};
