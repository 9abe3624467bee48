// Kind of each feature id 0..200: 0 lives in the PBX (sent as a
// programmable-key press), 1 call feature, 2 feature window, 3 phone
// setting or facility, 4 menu.
#pragma once

#include <QtGlobal>

inline constexpr int kFeatureKindCount = 201;
extern const quint32 featureKindTable[kFeatureKindCount];

// The table's kind; ids outside it count as kind 0.
inline quint32 FeatureKind(int featureId)
{
    return (featureId >= 0 && featureId < kFeatureKindCount) ? featureKindTable[featureId] : 0;
}
