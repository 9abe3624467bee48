/*
 * Keeps calls in a list sorted by a rank derived from each call's state, lowest rank first, so
 * index 0 is the most urgent. insertCallData() ranks and places a call and removeCallData() takes
 * one out; neither signals, so refresh() has to follow for views to reload. Readers address
 * entries by list position, which an insert or a removal can shift.
 */
#include "PendingCallModel.h"

#include "UiConstants.h"

quint8 PendingCallModel::lastCount = 0;

PendingCallModel::PendingCallModel(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("PendingCallModel"));
}

PendingCallModel::~PendingCallModel()
{
    list.clear();
}

bool PendingCallModel::isCallIdPresent(quint8 id)
{
    for (const PendingCall &c : list)
        if (c.callId == id)
            return true;
    return false;
}

quint8 PendingCallModel::listCount()
{
    return quint8(list.size());
}

// An index at or past the end yields callIdNone; the other indexed accessors need index <
// listCount().
quint8 PendingCallModel::callId(quint8 index)
{
    return index < list.size() ? list.at(index).callId : callIdNone;
}

quint8 PendingCallModel::callState(quint8 index)
{
    return quint8(list.at(index).callState);
}

QString PendingCallModel::name(quint8 index)
{
    return list.at(index).name;
}

QString PendingCallModel::number(quint8 index)
{
    return list.at(index).number;
}

// Returns the low 8 bits of the 32-bit type: 0x105 would read as 5.
quint8 PendingCallModel::callType(quint8 index)
{
    return quint8(list.at(index).callType);
}

bool PendingCallModel::cliPresent(quint8 index)
{
    return list.at(index).cliPresent;
}

// Lower is more urgent. The priority counts in state 3 alone: 0 to 9 map to 25 down to 16, just
// filling the gap between the fixed ranks 15 and 26.
quint8 PendingCallModel::calculatePriorityIndex(CallState_e state, quint8 priority)
{
    switch (state) {
    case 1: case 18: case 19: case 20: return 1;
    case 21: return 2;
    case 22: return 3;
    case 11: return 4;
    case 2: return 5;
    case 4: return 6;
    case 6: return 7;
    case 7: return 8;
    case 10: return 9;
    case 15: return 10;
    case 13: return 11;
    case 5: return 12;
    case 17: return 13;
    case 9: return 14;
    case 12: return 15;
    case 3: return quint8(25 - priority);
    case 16: return 26;
    case 14: return 27;
    case 8: return 28;
    default: return pendingIndexInvalid;
    }
}

void PendingCallModel::insertCallData(PendingCall *call)
{
    const QString tag = QStringLiteral("\"%1\" ").arg(objectName());
    DebugMsg(tag + QStringLiteral("insert into pending list %1").arg(call->callId));
    // A second held conference entry is dropped before the list is touched, even when its id
    // differs.
    if (call->callState == callStateConfHeld) {
        for (const PendingCall &c : list)
            if (c.callState == callStateConfHeld)
                return;
    }
    // The old entry goes first, so an id is listed once and is ranked anew by its current state.
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).callId == call->callId) {
            list.removeAt(i);
            break;
        }
    }

    quint8 p = calculatePriorityIndex(call->callState, call->priority);
    DebugMsg(tag + QStringLiteral("calculated new call priority: %1").arg(p));
    int pos = list.size();
    // With ranks 5, 12, 28 a new 12 lands at position 1, ahead of the older 12; a callStateRinging
    // call goes behind the first equal entry instead. If no rank is as high, pos stays at the end.
    for (int i = 0; i < list.size(); ++i) {
        quint8 q = list.at(i).priority;
        if (q >= p) {
            pos = (call->callState == callStateRinging && q == p) ? i + 1 : i;
            break;
        }
    }
    // This also changes the caller's struct: inserting it again needs its original priority
    // restored first, or the rank is taken for one.
    call->priority = p;
    if (pos == pendingIndexInvalid) {
        WarningMsg(tag + QStringLiteral(":Invalid insert index found"));
        return;
    }
    list.insert(pos, *call);
    DebugMsg(tag + QStringLiteral("after insert pending list count: %1").arg(list.size()));
}

void PendingCallModel::removeCallData(quint8 id, CallState_e state)
{
    const QString tag = QStringLiteral("\"%1\" ").arg(objectName());
    DebugMsg(tag + QStringLiteral("removeCallData in pending list: %1 state: %2 count: %3")
                       .arg(id).arg(state).arg(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const PendingCall &c = list.at(i);
        // Conference entries match by state: callStateConfHeld ignores the id altogether, while
        // callStateConfMember takes whichever comes first, the id or another member entry.
        // Returning right after removeAt() matters, as c no longer refers to a valid entry.
        if (state == callStateConfHeld) {
            if (c.callState == callStateConfHeld) {
                DebugMsg(tag + QStringLiteral("remove from pending list(3-party hold)"));
                list.removeAt(i);
                return;
            }
        } else if (c.callId == id) {
            DebugMsg(tag + QStringLiteral("remove from pending list %1").arg(id));
            list.removeAt(i);
            return;
        } else if (state == callStateConfMember && c.callState == callStateConfMember) {
            DebugMsg(tag + QStringLiteral("remove from pending list(3-party active)"));
            list.removeAt(i);
            return;
        }
    }
}

void PendingCallModel::refresh()
{
    if (CallListRefreshDue(list.size(), &lastCount))
        emit sigUpdateModel();
}

// Signals by itself, without refresh(), but stays silent when the list was already empty.
void PendingCallModel::clearList()
{
    if (!list.isEmpty()) {
        list.clear();
        emit sigUpdateModel();
    }
}
