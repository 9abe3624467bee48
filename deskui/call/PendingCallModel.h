// Calls present but not in front, ordered by the urgency of their state.
#pragma once

#include "CallTypes.h"

#include <QList>
#include <QObject>
#include <QString>

// Copied by value into the list, so later changes to the caller's struct do not reach the listed
// call.
struct PendingCall {
    quint8 callId = callIdNone;
    QString name;
    QString number;
    CallState_e callState = callStateNone;
    quint32 callType = 0;
    quint8 priority = 0;  // the call's priority on entry, its rank once listed
    bool cliPresent = false;
};

// One above the highest real rank, 28, so a call in an unranked state sorts behind the others.
constexpr quint8 pendingIndexInvalid = 29;

class PendingCallModel : public QObject
{
    Q_OBJECT

public:
    explicit PendingCallModel(QObject *parent = nullptr);
    ~PendingCallModel() override;

    Q_INVOKABLE bool isCallIdPresent(quint8 callId);
    Q_INVOKABLE quint8 listCount();
    Q_INVOKABLE quint8 callId(quint8 index);
    Q_INVOKABLE quint8 callState(quint8 index);
    Q_INVOKABLE QString name(quint8 index);
    Q_INVOKABLE QString number(quint8 index);
    Q_INVOKABLE quint8 callType(quint8 index);
    Q_INVOKABLE bool cliPresent(quint8 index);

    static quint8 calculatePriorityIndex(CallState_e state, quint8 priority);
    void insertCallData(PendingCall *call);
    // Removes at most one entry per call; an unknown id leaves the list as it is.
    void removeCallData(quint8 callId, CallState_e state);
    void refresh();
    void clearList();

signals:
    void sigUpdateModel();

private:
    QList<PendingCall> list;
    // Static, so the count refresh() compares against is shared between instances of the model.
    static quint8 lastCount;
};
