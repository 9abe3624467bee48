// A configuration model reached through its class.
#pragma once

#include "BaseConfig.h"

// The model as its class; null when the build or the run has none.
template <class M>
M *Typed(BaseConfig *model)
{
    return qobject_cast<M *>(model);
}
