#include "FunctionKeys.h"

namespace {

FunctionKeyHandlers Defaults()
{
    FunctionKeyHandlers h;
    h.hwKeyToKeyValue = [](quint8 hwKey) { return int(hwKey) - 0x2f; };
    h.accessDssKeyFeature = [](int) {};
    h.toastExists = [] { return false; };
    h.addNotification = [](QString) {};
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
