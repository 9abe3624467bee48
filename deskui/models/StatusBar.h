// The user the PBX reports: user id, name and working status (IE 20), in
// memory only.
#pragma once

#include "BaseConfig.h"

#include "common/StatusCnfg.h"

#include <QString>

class StatusBar : public BaseConfig {
    Q_OBJECT
public:
    StatusBar();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_STATUS_BAR; }
    quint32 getDbSize() override { return sizeof(StatusBarCnfg_t); }
    void *getDbPtr() override { return &mCnfg; }
    bool iESetHandler(const void *data) override;

    // The cast loses nothing for values taken by iESetHandler, which refuses those from
    // USER_WORKING_STATUS_MAX up.
    Q_INVOKABLE quint8 userWorkingStatus() const { return quint8(mCnfg.userWorkingStatus); }
    QString name() const;
    QString userId() const;

signals:
    void sigUserInfoChanged(QString name, QString userId);
    void sigWorkingStatusChanged(quint8 status);
    void sigMenuCosChanged();
    // A question put as a signal: the receiver writes its answer through the pointer before emit
    // returns. It needs a direct connection, since the pointer is to a local variable of
    // iESetHandler.
    void sigGetServerType(quint8 *serverType);

private:
    StatusBarCnfg_t mCnfg;
};
