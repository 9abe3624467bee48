/*
 * Holds the conference members as copies in a list and serves them to the screen by position, with
 * neutral values for a position past the end. Inserting and removing change the list silently;
 * refresh then announces the result, so several changes can share one signal. Clearing a filled
 * list announces itself.
 */
#include "ConferenceCallModel.h"

#include "UiConstants.h"

quint8 ConferenceCallModel::lastCount = 0;

ConferenceCallModel::ConferenceCallModel(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ConferenceCallModel"));
}

ConferenceCallModel::~ConferenceCallModel()
{
    list.clear();
}

quint8 ConferenceCallModel::listCount()
{
    return quint8(list.size());
}

quint8 ConferenceCallModel::callId(quint8 index)
{
    return index < list.size() ? list.at(index).callId : callIdNone;
}

QString ConferenceCallModel::name(quint8 index)
{
    return index < list.size() ? list.at(index).name : QString();
}

QString ConferenceCallModel::number(quint8 index)
{
    return index < list.size() ? list.at(index).number : QString();
}

bool ConferenceCallModel::isMultiPartyConf()
{
    return multiParty;
}

bool ConferenceCallModel::isCLIPresent(quint8 index)
{
    return index < list.size() && list.at(index).cliPresent;
}

void ConferenceCallModel::setMultiPartyConfEnable(bool on)
{
    multiParty = on;
}

// A call id appears once at most. A second insert keeps the first entry with its old name and
// number, so remove it first to update it.
void ConferenceCallModel::insertCallData(ConferenceCall *call)
{
    for (const ConferenceCall &c : list)
        if (c.callId == call->callId)
            return;
    list.append(*call);
}

void ConferenceCallModel::removeCallData(quint8 id)
{
    DebugMsg(QStringLiteral("\"%1\" remove from conference list: %2").arg(objectName()).arg(id));
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).callId == id) {
            list.removeAt(i);
            return;
        }
    }
}

void ConferenceCallModel::refresh()
{
    // Non-empty lists are announced each time, empty ones only once: sizes 2, 0, 0 give two
    // signals.
    if (CallListRefreshDue(list.size(), &lastCount))
        emit sigUpdateModel();
}

void ConferenceCallModel::clearList()
{
    if (!list.isEmpty()) {
        list.clear();
        emit sigUpdateModel();
    }
}
