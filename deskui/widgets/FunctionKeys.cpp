/*
 * Holds one program-wide handler set, created empty on first use.
 */
#include "FunctionKeys.h"

FunctionKeyHandlers &FunctionKeys()
{
    static FunctionKeyHandlers handlers;
    return handlers;
}

void ResetFunctionKeys()
{
    FunctionKeys() = FunctionKeyHandlers();
}
