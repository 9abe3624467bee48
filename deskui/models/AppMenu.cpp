/*
 * Builds the ordered main menu from the class-of-service list and keeps the home screen's shortcut
 * and menu bar slots in a file. featureCOSChanged() rebuilds menuList in arrangementOrder;
 * afterwards setSetEnableFlag() and setUpCount() change single entries and send the menu,
 * notification and LED signals that follow. The first menuCount entries of menuList are live and
 * the rest are empty, while its length stays at kMenuSize. A change to the home slots is announced
 * only once it has been written to the file.
 */
#include "AppMenu.h"

#include "FeatureKinds.h"
#include "FileHandler.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"

#include <QDebug>
#include <QFile>

#include <cstdio>
#include <cstring>

AppMenu *AppMenu::sInstance = nullptr;

namespace {

// Marks an empty slot or menu position. It is also the highest value accepted for a slot from the
// arrangement file.
const quint8 kNone = 200;
const quint8 kMenuIcon = 254;
const quint8 kDoor = 189;
const char kFileName[] = HOME_FEATURE_CNFG_FILE;
const char kFilePath[] = CNFG_DIR HOME_FEATURE_CNFG_FILE;

// The order matters: the first kOrderSize ids become the menu order. The whole list decides which
// ids featureChangedFn() reports at all.
const quint8 kCandidates[AppMenu::kMenuSize] = {
    6, 7, 12, 9, 21, 47, 17, 15, 42, 22, 25, 16, 43, 30, 45, 34, 35, 28, 14, 32, 112, 131, 132,
    189, 192, 193, 199,
};
const quint8 kIdleDefaults[AppMenu::kMenuBarSlots] = {6, 7, 12, 9};
// Ids that have a menu entry even without a grant, as long as their set flag is on.
const quint8 kToggles[] = {12, 43, 16, 21};

// Fields in order: id, grant, set flag, count.
const MenuCnfg_t kEmpty = {kNone, false, false, 0};

bool IsToggle(quint8 id)
{
    for (quint8 t : kToggles)
        if (t == id)
            return true;
    return false;
}


}  // namespace

AppMenu::AppMenu(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("AppMenu"));
    for (quint8 id : kCandidates)
        mainMenuCandidates << id;
    std::memcpy(arrangementOrder, kCandidates, kOrderSize);
    for (int i = 0; i < kMenuSize; ++i)
        menuList << kEmpty;
    // memset can fill in kNone because the elements are single bytes.
    std::memset(shortcutFeature, kNone, sizeof(shortcutFeature));
    std::memcpy(idleFeature, kIdleDefaults, sizeof(idleFeature));
    std::memset(cosDisabledToggle, kNone, sizeof(cosDisabledToggle));
    // The defaults are in place before the read, so a missing file or one with another version
    // leaves them standing, and they are then written out.
    if (!readArrangementFile())
        writeArrangementFile();
    sInstance = this;
}

AppMenu::~AppMenu()
{
    // A later instance may have taken over the pointer, so it is cleared only if it still points
    // here.
    if (sInstance == this)
        sInstance = nullptr;
}

Connections AppMenu::connectRequests(QObject *context, const LedRequest &to)
{
    Connections made;
    ConnectCall(made, this, &AppMenu::sigLedIndicationChanged, context, to);
    return made;
}

AppMenu *AppMenu::getInstant()
{
    // Null before the first construction and after the destruction of the current instance, so
    // callers have to check.
    if (sInstance == nullptr)
        qDebug() << "AppMenu :: Pointer value is null";
    return sInstance;
}

// --- Class-of-service rebuild ---

void AppMenu::emitCosSignals(quint8 featureId)
{
    // Called for granted features and for ungranted toggles alike, so a receiver cannot take the
    // signal itself as a grant.
    switch (featureId) {
    case 12:
        emit sigCallForwardCosEnable();
        emit sigCallForwardScheduleCosEnable();
        emit sigCallForwardNotRegisterCosEnable();
        break;
    case 16: emit sigHotlineCosEnable(); break;
    case 17: emit sigAlarmCosEnable(); break;
    case 19: emit sigReminderCosEnable(); break;
    case 21: emit sigDoNotDistrubEnable(); break;
    case 31: emit sigLiveCallScreenCosEnable(); break;
    case 32: emit sigWalkInCosEnable(); break;
    case 42: emit sigKeypadLockCosEnable(); break;
    case 45: emit sigMsgWaitCosEnable(); break;
    default: break;
    }
}

bool AppMenu::getSetEnableFlagCosDisable(quint8 featureId)
{
    // Answers from the separate setFlag members, because menuList has already been emptied when
    // the rebuild asks. Feature 12 also stands for 13 and 96: any one of the three flags keeps its
    // entry.
    switch (featureId) {
    case 12: return setFlag96 || setFlag12 || setFlag13;
    case 16: return setFlag16;
    case 21: return setFlag21;
    case 43: return setFlag43;
    default:
        qDebug() << " Invalid case in getSetEnableFlagCosDisable ";
        return false;
    }
}

void AppMenu::featureCOSChanged(Feature_e *pData)
{
    if (pData == nullptr)
        return;
    quint32 ids[kCosListLen];
    // pData must point to at least kCosListLen 32-bit values, since that many are copied whatever
    // the list holds.
    std::memcpy(ids, pData, sizeof(ids));
    const auto granted = [&ids](quint8 id) {
        for (quint32 v : ids)
            if (v == id)
                return true;
        return false;
    };

    // Everything is reset before the first signal. menuListComplete stays false until the end, so
    // a receiver that calls setSetEnableFlag() meanwhile cannot insert a toggle into the
    // half-built list.
    std::memset(cosDisabledToggle, kNone, sizeof(cosDisabledToggle));
    menuCount = 0;
    menuListComplete = false;
    cosFlag13 = granted(13);
    cosFlag33 = granted(33);
    cosFlag37 = granted(37);
    cosFlag48 = granted(48);
    cosFlag103 = granted(103);
    cosFlag104 = granted(104);
    cosFlag133 = granted(133);
    for (MenuCnfg_t &e : menuList)
        e = kEmpty;

    // A granted id takes the next position, an ungranted toggle takes one only while its set flag
    // is on, and any other id is reported as disabled. With only 6 and 12 granted out of 6, 7, 12,
    // feature 6 gets position 0, 7 is disabled and 12 gets position 1.
    for (quint8 f : arrangementOrder) {
        if (granted(f)) {
            const int position = menuCount;
            // Stored before the signals, so a receiver that answers at once with a count or flag
            // finds the entry; featureChangedFn() then reports it with those answers included.
            menuList[position] = {f, true, false, 0};
            emitCosSignals(f);
            if (f == 7)
                emit sigMissedCallCount();
            else if (f == 47)
                emit sigVoicemailCount();
            featureChangedFn(f, position);
            ++menuCount;
        } else if (IsToggle(f)) {
            if (!isCosDisabledToggle(f)) {
                // Takes the first free place; the check above keeps an id from being entered
                // twice.
                for (quint8 &slot : cosDisabledToggle) {
                    if (slot == kNone) {
                        slot = f;
                        break;
                    }
                }
            }
            emitCosSignals(f);
            if (getSetEnableFlagCosDisable(f)) {
                // The grant field is true here too, so the entry looks like a granted one;
                // isCosDisabledToggle() tells them apart.
                menuList[menuCount] = {f, true, true, 0};
                emit sigMainMenuFeatureChanged(menuCount, f, true, true, 0);
                ++menuCount;
            } else {
                emit sigDisableHomeFeature(f);
            }
        } else {
            emit sigDisableHomeFeature(f);
        }
    }
    // The door depends on its own flag and not on a grant, and comes after the ordered features.
    if (doorEnabled) {
        const int position = menuCount++;
        menuList[position] = {kDoor, true, false, 0};
        featureChangedFn(kDoor, position);
    } else {
        // The last argument is true for the shortcuts and false for the menu bar, so both are
        // told.
        emit sigHomeFeatureChanged(kDoor, false, false, 0, true);
        emit sigHomeFeatureChanged(kDoor, false, false, 0, false);
    }
    // These three are added at each rebuild, whatever the list grants.
    for (quint8 id : {quint8(192), quint8(193), quint8(199)}) {
        const int position = menuCount++;
        menuList[position] = {id, true, false, 0};
        featureChangedFn(id, position);
    }
    qDebug() << "After complete of arrangement count is " << menuCount;
    for (int i = 0; i < menuCount; ++i)
        qDebug() << " index " << i << "Feature" << menuList[i].featureId;
    // Reports the unused positions as empty, which clears what a longer earlier menu left there.
    for (int i = menuCount; i < kMenuSize; ++i)
        emit sigMainMenuFeatureChanged(quint8(i), kNone, false, false, 0);
    emit sigSettingsFeatureChanged(33, cosFlag33, false, 0);
    emit sigMaintenanceFeatureChanged(37, cosFlag37, false, 0);
    if (!menuDataAnnounced) {
        emit sigUpdateMenuDataOnce();
        menuDataAnnounced = true;
    }
    // Set before the signal, so that a receiver can already switch toggles in and out.
    menuListComplete = true;
    emit sigCompleteMenuList();
}

void AppMenu::featureChangedFn(quint8 featureId, int position)
{
    qDebug() << " In feature Changed " << featureId << "sequenceNo " << position;
    // Ids outside the candidates, such as 13 or 33, end here without a signal.
    if (getFeatureGroup(featureId) != FEATURE_GROUP_MAIN_MENU || position < 0 || position >= kMenuSize)
        return;
    const MenuCnfg_t &e = menuList[position];
    const quint8 id = quint8(e.featureId);
    // These four are reported as not set even when the stored entry says otherwise;
    // getsetEnableFlag() does the same.
    const bool shownSet = (id == 17 || id == 19 || id == 42 || id == 45) ? false : e.setEnableFlag;
    emit sigMainMenuFeatureChanged(quint8(position), id, e.cosEnableFlag, shownSet, e.upCount);
    // A feature may sit among the shortcuts and in the menu bar at once, and then each place gets
    // its own signal.
    if (isInShortcut(featureId))
        emit sigHomeFeatureChanged(id, e.cosEnableFlag, shownSet, e.upCount, true);
    if (isInMenuBar(featureId))
        emit sigHomeFeatureChanged(id, e.cosEnableFlag, shownSet, e.upCount, false);
}

int AppMenu::findEntry(quint8 featureId, int limit) const
{
    // Callers pass menuCount to see finished entries only, or kOrderSize to include the one the
    // rebuild is just adding. Empty positions hold kNone and match no real feature.
    for (int i = 0; i < limit && i < kMenuSize; ++i)
        if (menuList[i].featureId == featureId)
            return i;
    return -1;
}

bool AppMenu::isCosDisabledToggle(quint8 featureId) const
{
    for (quint8 t : cosDisabledToggle)
        if (t == featureId)
            return true;
    return false;
}

bool AppMenu::isInShortcut(quint8 featureId) const
{
    for (quint8 s : shortcutFeature)
        if (s == featureId)
            return true;
    return false;
}

bool AppMenu::isInMenuBar(quint8 featureId) const
{
    for (quint8 s : idleFeature)
        if (s == featureId)
            return true;
    return false;
}

// --- Set flags, badges, notifications, LEDs ---

void AppMenu::setSetEnableFlag(quint8 featureId, bool setFlag)
{
    // key and flag say which entry to change and to what; they can differ from the arguments, as
    // for 13 and 96.
    quint8 key = featureId;
    bool flag = setFlag;
    bool entryStep = true;
    switch (featureId) {
    case 12:
    case 13:
    // The conditional picks the member itself, so the assignment stores into the flag of the given
    // id.
    case 96:
        (featureId == 12 ? setFlag12 : featureId == 13 ? setFlag13 : setFlag96) = setFlag;
        updateLedIndication(featureId, setFlag, 0);
        key = 12;
        // The three features share the entry of 12. If 12 is switched off while 13 is on, the LED
        // signal for 12 goes out with false, but flag stays true and the entry does not change.
        flag = setFlag12 || setFlag13 || setFlag96;
        break;
    case 43: setFlag43 = setFlag; break;
    case 16: setFlag16 = setFlag; break;
    case 21: setFlag21 = setFlag; break;
    case 17:
        setFlag17 = setFlag;
        updateLedIndication(17, setFlag, 0);
        break;
    case 15:
        setFlag15 = setFlag;
        updateLedIndication(15, setFlag, 0);
        // Feature 15 shows its state by LED only, so its menu entry stays unset.
        flag = false;
        break;
    case 198:
        emit sigMaintenanceFeatureChanged(198, true, setFlag, 0);
        entryStep = false;
        break;
    case 19:
        setFlag19 = setFlag;
        updateLedIndication(19, setFlag, 0);
        // 19 has no menu entry and shares the notification of 17, which stays up while either flag
        // is on.
        notificationChanged(17, true, setFlag19 || setFlag17, 0);
        entryStep = false;
        break;
    default:
        break;
    }

    if (entryStep) {
        const int position = findEntry(key, kOrderSize);
        bool changed = false;
        bool removed = false;
        // A copy, because removeMenuEntry() may shift or clear this position before the
        // notification below uses the values.
        MenuCnfg_t entry = position >= 0 ? menuList[position] : kEmpty;
        if (position >= 0 && entry.setEnableFlag != flag) {
            changed = true;
            // Switching off takes an ungranted toggle out of the menu, while a granted one stays
            // and only changes its flag.
            if (isCosDisabledToggle(key) && !flag) {
                removeMenuEntry(position);
                removed = true;
            } else if (!isCosDisabledToggle(key)) {
                menuList[position].setEnableFlag = flag;
            }
        }
        // 196 is not in the menu and would never count as changed, so its notification is sent
        // directly.
        if (key == 196)
            notificationChanged(196, true, flag, 0);
        if (changed) {
            notificationChanged(key, entry.cosEnableFlag, key == 17 ? (setFlag19 || setFlag17) : flag, entry.upCount);
            if (!removed)
                featureChangedFn(key, position);
        }
    }

    // Sent whether or not anything changed; a call for 13 or 96 reports 12.
    setProcessedFeature(key);

    // Brings an ungranted toggle back when it is switched on. During a rebuild this is skipped,
    // since the loop there reads the set flags itself.
    if (isCosDisabledToggle(key) && menuListComplete && IsToggle(key)) {
        if (flag && findEntry(key, menuCount) < 0)
            insertCosDisabledFeature(key);
        emit sigSetSetEnableCosDisable(key, flag);
    }
}

void AppMenu::insertCosDisabledFeature(quint8 featureId)
{
    // With a full menu the feature is not inserted.
    if (menuCount >= kMenuSize)
        return;
    int p = 0;
    for (quint8 o : arrangementOrder) {
        // p moves through the menu in step with the order and so ends where the new id belongs.
        // With order 6, 7, 12, 9 and only 6 and 9 in the menu, 6 moves p to 1, 7 is passed over
        // and 12 goes in at 1, ahead of 9.
        if (p < menuCount && menuList[p].featureId == o)
            ++p;
        if (o == featureId) {
            menuList.insert(p, {featureId, true, true, 0});
            // Restores the fixed length. The entry dropped is an empty one, because menuCount was
            // below kMenuSize.
            menuList.removeLast();
            ++menuCount;
            // The entries behind p have moved by one and are reported again under their new
            // positions.
            for (int i = p; i < menuCount; ++i)
                featureChangedFn(quint8(menuList[i].featureId), i);
            return;
        }
    }
}

void AppMenu::removeMenuEntry(int position)
{
    if (position < 0 || position >= menuCount)
        return;
    // Closes the gap by moving the later entries up, each reported at its new position.
    for (int q = position; q < menuCount - 1; ++q) {
        menuList[q] = menuList[q + 1];
        featureChangedFn(quint8(menuList[q].featureId), q);
    }
    menuList[menuCount - 1] = kEmpty;
    --menuCount;
    // menuCount has just been lowered, so it now names the position that became free.
    emit sigMainMenuFeatureChanged(menuCount, kNone, false, false, 0);
}

void AppMenu::setUpCount(quint8 featureId, quint8 count)
{
    qDebug() << " setUpCount featureId " << featureId << " count " << count;
    const int position = findEntry(featureId, kOrderSize);
    // A count for a feature that is not in the menu is dropped, and an unchanged one causes no
    // signals.
    if (position < 0 || menuList[position].upCount == count)
        return;
    menuList[position].upCount = count;
    notificationChanged(featureId, menuList[position].cosEnableFlag, menuList[position].setEnableFlag, count);
    featureChangedFn(featureId, position);
}

void AppMenu::setProcessedFeature(quint8 featureId)
{
    emit sigStopProcessing(featureId);
}

void AppMenu::notificationChanged(quint8 featureId, bool cos, bool set, quint8 count)
{
    qDebug() << " notificationChanged  " << "featureId " << featureId;
    // Passes on real changes only, because setNotificationStatusFn() announces all positions anew.
    const auto apply = [this](quint8 kind, bool value) {
        if (notificationStatus[kind] != value)
            setNotificationStatusFn(kind, value);
    };
    switch (featureId) {
    case 196:
        apply(0, cos && set);
        break;
    case 47:
        // The count and the grant decide here; the set flag plays no part.
        apply(1, count != 0 ? cos : false);
        updateLedIndication(featureId, set, count);
        break;
    case 17:
        apply(2, cos && set);
        break;
    case 32:
        apply(3, cos && set);
        updateLedIndication(featureId, set, count);
        break;
    // No LED call: set is the merged flag of 12, 13 and 96, and setSetEnableFlag() has already
    // signalled the one that changed.
    case 12:
        break;
    default:
        updateLedIndication(featureId, set, count);
        break;
    }
}

void AppMenu::setNotificationStatusFn(quint8 kind, bool value)
{
    if (kind > 3) {
        qWarning() << "Invalid notification status received in setNotificationStatusFn";
        return;
    }
    notificationStatus[kind] = value;
    // First all four positions are cleared with 4, which is no valid kind, then the active kinds
    // are packed from position 1 upwards. With kinds 1 and 3 active, position 1 gets 1, position 2
    // gets 3, and the other two stay cleared.
    for (quint8 position = 1; position <= 4; ++position)
        emit sigNotificationChanged(position, 4);
    quint8 position = 1;
    for (quint8 k = 0; k < 4; ++k)
        if (notificationStatus[k])
            emit sigNotificationChanged(position++, k);
}

void AppMenu::updateLedIndication(quint8 featureId, bool flag, quint8 count)
{
    // 7 and 47 follow their count and ignore the flag, the long case below follows the flag and
    // ignores the count, and other ids signal nothing.
    switch (featureId) {
    case 7:
        emit sigLedIndicationChanged(Feature_e(7), count != 0);
        break;
    case 47:
        emit sigLedIndicationChanged(Feature_e(47), count != 0);
        emit sigLedIndicationChanged(Feature_e(46), count != 0);
        break;
    case 12: case 13: case 15: case 16: case 17: case 19: case 21: case 32: case 42: case 43: case 96:
        emit sigLedIndicationChanged(Feature_e(featureId), flag);
        break;
    default:
        break;
    }
}

void AppMenu::updateAllLedIndication()
{
    // Read from the entry itself, because getsetEnableFlag() answers false for 42.
    const int keypadLock = findEntry(42, menuCount);
    updateLedIndication(7, false, getUpCount(7));
    updateLedIndication(47, false, getUpCount(47));
    updateLedIndication(42, keypadLock >= 0 && menuList[keypadLock].setEnableFlag, 0);
    updateLedIndication(17, setFlag17, 0);
    updateLedIndication(19, setFlag19, 0);
    for (quint8 id : {quint8(43), quint8(21), quint8(16)})
        updateLedIndication(id, getsetEnableFlag(id), 0);
    updateLedIndication(12, setFlag12, 0);
    updateLedIndication(13, setFlag13, 0);
    updateLedIndication(96, setFlag96, 0);
    updateLedIndication(15, setFlag15, 0);
}

void AppMenu::updateTolvaDoorFeature(bool isEnable)
{
    // Only stored here; the menu changes at the next featureCOSChanged().
    doorEnabled = isEnable;
}

// --- Questions ---

bool AppMenu::getCosEnableFlag(quint8 featureId)
{
    if (featureId >= 194 && featureId <= 199)
        return true;
    // The ids with a member of their own are not in the menu, so their grant is kept from the last
    // rebuild.
    switch (featureId) {
    case 13: return cosFlag13;
    case 33: return cosFlag33;
    case 37: return cosFlag37;
    case 48: return cosFlag48;
    case 103: return cosFlag103;
    case 104: return cosFlag104;
    case 133: return cosFlag133;
    case 40:
    case 41: featureId = 39; break;
    // 8 has no entry and shares the grant of 7.
    case 8: featureId = 7; break;
    default: break;
    }
    const int position = findEntry(featureId, menuCount);
    return position >= 0 && menuList[position].cosEnableFlag;
}

bool AppMenu::getsetEnableFlag(quint8 featureId)
{
    if (featureId == 17 || featureId == 19 || featureId == 42 || featureId == 45)
        return false;
    // 13 is merged into the entry of 12, so its own state exists only in the member.
    if (featureId == 13)
        return setFlag13;
    const int position = findEntry(featureId, menuCount);
    return position >= 0 && menuList[position].setEnableFlag;
}

quint8 AppMenu::getUpCount(quint8 featureId)
{
    const int position = findEntry(featureId, menuCount);
    return position >= 0 ? menuList[position].upCount : 0;
}

quint8 AppMenu::getFeatureId(quint8 index)
{
    return index < kMenuSize ? quint8(menuList[index].featureId) : kNone;
}

quint8 AppMenu::getIndicatorValue()
{
    // 10 entries still give 1, 11 give 2, and 21 or more give 3.
    return menuCount <= 10 ? 1 : menuCount <= 20 ? 2 : 3;
}

bool AppMenu::getNotificationStatus(quint8 kind)
{
    return kind < 4 && notificationStatus[kind];
}

bool AppMenu::getActualCosFlag(quint8 feature)
{
    return feature == 13 ? cosFlag13 : isCosDisabledToggle(feature);
}

featureGroup_e AppMenu::getFeatureGroup(quint8 featureId)
{
    return mainMenuCandidates.contains(featureId) ? FEATURE_GROUP_MAIN_MENU : FEATURE_GROUP_NONE;
}

quint8 AppMenu::getFeatureType(quint8 featureId)
{
    // Ids above 200 are answered with 3 and never index the table.
    return featureId <= 200 ? quint8(featureKindTable[featureId]) : 3;
}

// --- Home arrangement ---

quint8 AppMenu::getShorcutFeature(quint8 sequenceNo)
{
    return sequenceNo < kShortcutSlots ? shortcutFeature[sequenceNo] : kNone;
}

quint8 AppMenu::getIdleFeature(quint8 sequenceNo)
{
    return sequenceNo < kMenuBarSlots ? idleFeature[sequenceNo] : kNone;
}

bool AppMenu::setShorcutFeature(quint8 featureId)
{
    // Fills the first empty slot and returns false when there is none or the file cannot be
    // written.
    for (quint8 slot = 0; slot < kShortcutSlots; ++slot) {
        if (shortcutFeature[slot] != kNone)
            continue;
        quint8 shortcuts[kShortcutSlots];
        // Saved before the change, so that storeArrangement() can put the old slots back.
        std::memcpy(shortcuts, shortcutFeature, kShortcutSlots);
        shortcutFeature[slot] = featureId;
        if (!storeArrangement(shortcuts, idleFeature))
            return false;
        emit sigSetShortcut(slot, featureId, getCosEnableFlag(featureId), getsetEnableFlag(featureId),
                            getUpCount(featureId));
        return true;
    }
    return false;
}

void AppMenu::deleteShorcutFeature(quint8 sequenceNo)
{
    if (sequenceNo >= kShortcutSlots) {
        qWarning() << objectName() << "deleteShorcutFeature: no shortcut slot" << sequenceNo;
        return;
    }
    quint8 shortcuts[kShortcutSlots];
    std::memcpy(shortcuts, shortcutFeature, kShortcutSlots);
    shortcutFeature[sequenceNo] = kNone;
    if (!storeArrangement(shortcuts, idleFeature))
        return;
    emit sigSetShortcut(sequenceNo, kNone, false, false, 0);
}

void AppMenu::reportSlot(quint8 group, quint8 sequenceNo, quint8 featureId, bool cos, bool set, quint8 count)
{
    // An empty slot is reported without flags or count, whatever the caller passed along.
    if (featureId == kNone) {
        cos = false;
        set = false;
        count = 0;
    }
    if (group == FEATURE_GROUP_SHORTCUT)
        emit sigSetShortcut(sequenceNo, featureId, cos, set, count);
    else if (group == FEATURE_GROUP_MENU_BAR)
        emit sigSetIdel(sequenceNo, featureId, cos, set, count);
}

void AppMenu::swapFeature(quint8 grp1, quint8 featureId1, bool isSetBadge1, quint8 count1, bool isCosEnable1,
                          quint8 sequenceNo1, quint8 grp2, quint8 featureId2, bool isSetBadge2, quint8 count2,
                          bool isCosEnable2, quint8 sequenceNo2)
{
    const auto b = [](bool v) { return v ? "true" : "false"; };
    qDebug().noquote() << "Before swap" << " grp1 " << grp1 << " featureId1 " << featureId1 << "isSetBadge1"
                       << b(isSetBadge1) << " count1 " << count1 << " isCosEnable1 " << b(isCosEnable1)
                       << " sequenceNo1" << sequenceNo1 << " grp2 " << grp2 << " featureId2 " << featureId2
                       << " isSetBadge2 " << b(isSetBadge2) << " count2 " << count2 << "isCosEnable2 "
                       << b(isCosEnable2) << " sequenceNo2 " << sequenceNo2;
    if (grp1 == FEATURE_GROUP_NONE || grp2 == FEATURE_GROUP_NONE) {
        qDebug() << "Invalid Group in swap Feature";
        return;
    }
    // A side naming a slot its group does not have changes nothing.
    const auto slotOk = [](quint8 group, quint8 sequenceNo) {
        if (group == FEATURE_GROUP_SHORTCUT)
            return sequenceNo < kShortcutSlots;
        if (group == FEATURE_GROUP_MENU_BAR)
            return sequenceNo < kMenuBarSlots;
        // Other groups may carry any sequence number, because store() writes nothing for them.
        return true;
    };
    if (!slotOk(grp1, sequenceNo1) || !slotOk(grp2, sequenceNo2)) {
        qWarning() << objectName() << "swapFeature: no slot" << grp1 << sequenceNo1 << grp2 << sequenceNo2;
        return;
    }
    // Only home slots are written. With the main menu on one side, the home slot takes the menu's
    // feature and the menu itself stays as it is.
    const auto store = [this](quint8 group, quint8 sequenceNo, quint8 featureId) {
        if (group == FEATURE_GROUP_SHORTCUT)
            shortcutFeature[sequenceNo] = featureId;
        else if (group == FEATURE_GROUP_MENU_BAR)
            idleFeature[sequenceNo] = featureId;
    };
    quint8 shortcuts[kShortcutSlots];
    quint8 idle[kMenuBarSlots];
    // Both arrays are saved, since the two sides may lie in different groups.
    std::memcpy(shortcuts, shortcutFeature, kShortcutSlots);
    std::memcpy(idle, idleFeature, kMenuBarSlots);
    store(grp1, sequenceNo1, featureId2);
    store(grp2, sequenceNo2, featureId1);
    if (!storeArrangement(shortcuts, idle))
        return;
    // Flags and count travel with their feature, so each slot is reported with the values of the
    // other side.
    reportSlot(grp1, sequenceNo1, featureId2, isCosEnable2, isSetBadge2, count2);
    reportSlot(grp2, sequenceNo2, featureId1, isCosEnable1, isSetBadge1, count1);
}

bool AppMenu::readArrangementFile()
{
    bool opened = false;
    FileHandler file(kFilePath, true, &opened);
    if (!opened) {
        qWarning() << objectName() << "Failed to open file" << kFileName;
        return false;
    }
    quint8 version = 0;
    file.Read(&version, 1, 0);
    if (version != fileVersion) {
        qWarning() << objectName() << "Invalid version " << version << " old is " << fileVersion << kFileName;
        return false;
    }
    // Byte 0 is the version; the shortcuts follow from byte 1 and the menu bar comes after them.
    quint8 bytes[kShortcutSlots + kMenuBarSlots];
    const int got = file.Read(bytes, sizeof(bytes), 1);
    // A short file still hands over the bytes it has and the remaining slots keep their values;
    // the false return then makes the constructor write the file.
    for (int i = 0; i < got && i < int(sizeof(bytes)); ++i) {
        if (i < kShortcutSlots)
            shortcutFeature[i] = bytes[i];
        else
            idleFeature[i - kShortcutSlots] = bytes[i];
    }
    if (got < int(sizeof(bytes))) {
        qWarning() << objectName() << "Failed to read data from file" << kFileName;
        return false;
    }
    // The Menu icon (254) and any byte above 200 are no slot contents.
    bool repaired = false;
    // One bad byte brings back the defaults for the whole menu bar, whereas a bad shortcut below
    // only empties its own slot.
    for (quint8 id : idleFeature) {
        if (id > kNone) {
            std::memcpy(idleFeature, kIdleDefaults, sizeof(idleFeature));
            repaired = true;
            break;
        }
    }
    for (quint8 &id : shortcutFeature) {
        if (id > kNone) {
            id = kNone;
            repaired = true;
        }
    }
    static_assert(kMenuIcon > kNone, "the Menu icon is repaired with the other ids above 200");
    if (repaired)
        writeArrangementFile();
    return true;
}

bool AppMenu::writeArrangementFile()
{
    // Written whole through a temporary file, or the old file stays; bytes
    // after the arrangement are kept.
    QByteArray content;
    QFile old(QString::fromStdString(SysPath(kFilePath)));
    if (old.open(QIODevice::ReadOnly))
        content = old.readAll();
    old.close();
    // A missing or shorter file is stretched before the fixed offsets below are written.
    if (content.size() < kFileBytes)
        content.resize(kFileBytes);
    content[0] = char(fileVersion);
    std::memcpy(content.data() + 1, shortcutFeature, kShortcutSlots);
    std::memcpy(content.data() + 1 + kShortcutSlots, idleFeature, kMenuBarSlots);
    // The image already holds its version in byte 0, hence CNFG_NO_VERSION.
    if (CnfgWriteImage(kFilePath, CNFG_NO_VERSION, content.constData(), size_t(content.size())))
        return true;
    qWarning() << objectName() << "Failed to write data in the file" << kFileName;
    return false;
}

bool AppMenu::storeArrangement(const quint8 *shortcuts, const quint8 *idle)
{
    // The arguments are the old slots. Callers change the members first, and after a failed write
    // the old values are put back, so memory does not run ahead of the file.
    if (writeArrangementFile())
        return true;
    std::memcpy(shortcutFeature, shortcuts, kShortcutSlots);
    std::memcpy(idleFeature, idle, kMenuBarSlots);
    emit sigLocalErrorReceived();
    return false;
}
