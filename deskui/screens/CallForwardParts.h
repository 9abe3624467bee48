// What the call forwarding window's files share: the feature ids and
// kinds, the trace line, the models and trunk access codes, the day/night
// server types.
#pragma once

#include "CallFwd.h"
#include "CallFwdNotRegister.h"
#include "CallFwdScheduled.h"
#include "FeatureWindowKit.h"
#include "MainWindow.h"
#include "Phone.h"

#include <QString>

namespace callfwd {

const int kFeature = 12;
const int kNoKind = 5;
const int kNumberRow = 1;

inline void T(const QString &method)
{
    fwin::Trace(QStringLiteral(" CallForward::") + method);
}

inline QString TacCode(int id)
{
    const Phone *phone = gPhoneDb;
    return phone ? phone->getTacAccessCode(quint8(id)) : QString();
}

inline bool DayNight(int serverType)
{
    return serverType == 3 || serverType == 4;
}

}  // namespace callfwd
