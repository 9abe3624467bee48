#include "FunctionKeys.h"

namespace {

FunctionKeyHandlers Defaults()
{
    FunctionKeyHandlers h;
    h.accessDssKeyFeature = [](int) {};
    return h;
}

}  // namespace

FunctionKeyHandlers &FunctionKeys()
{
    static FunctionKeyHandlers handlers = Defaults();
    return handlers;
}

void ResetFunctionKeys()
{
    FunctionKeys() = Defaults();
}
