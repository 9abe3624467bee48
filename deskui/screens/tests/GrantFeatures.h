#pragma once

#include "AppMenu.h"
#include "MainWindow.h"

#include <initializer_list>

// The class-of-service list as the daemon sends it: the granted feature ids
// first, every other entry 200 (no feature).
inline void GrantFeatures(std::initializer_list<int> granted)
{
    quint32 ids[AppMenu::kCosListLen];
    for (quint32 &v : ids)
        v = 200;
    int n = 0;
    for (int id : granted)
        ids[n++] = quint32(id);
    gAppMenuDb->featureCOSChanged(reinterpret_cast<Feature_e *>(ids));
}
