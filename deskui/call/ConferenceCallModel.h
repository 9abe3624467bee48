// Members of the conference in front on the call screen.
#pragma once

#include "CallTypes.h"

#include <QList>
#include <QObject>
#include <QString>

struct ConferenceCall {
    // This is the key: inserting and removing compare nothing else.
    quint8 callId = callIdNone;
    QString name;
    QString number;
    bool cliPresent = false;
};

class ConferenceCallModel : public QObject
{
    Q_OBJECT

public:
    explicit ConferenceCallModel(QObject *parent = nullptr);
    ~ConferenceCallModel() override;

    Q_INVOKABLE quint8 listCount();
    Q_INVOKABLE quint8 callId(quint8 index);
    Q_INVOKABLE QString name(quint8 index);
    Q_INVOKABLE QString number(quint8 index);
    Q_INVOKABLE bool isMultiPartyConf();
    Q_INVOKABLE bool isCLIPresent(quint8 index);

    void setMultiPartyConfEnable(bool on);
    // The entry is copied, so the caller keeps ownership; the pointer must not be null.
    void insertCallData(ConferenceCall *call);
    void removeCallData(quint8 callId);
    void refresh();
    void clearList();

signals:
    void sigUpdateModel();

private:
    QList<ConferenceCall> list;
    bool multiParty = false;
    // Shared by all instances, so what one model announced affects whether another announces its
    // empty list.
    static quint8 lastCount;
};
