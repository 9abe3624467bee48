/*
 * Holds the pointers to both on-screen keyboards and one program-wide set of handlers for
 * switching them. The set is built on first use, and an owner overwrites its members through the
 * returned reference.
 */
#include "KeyboardHost.h"

#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"

QwertyAlphaNumeric *gAlphaNumQwertyComp = nullptr;
QwertyPureNumeric *gPureNumQwertyComp = nullptr;

namespace {

void DefaultChangeType(int qwertyType)
{
    // The other keyboard is hidden before the wanted one appears.
    if (qwertyType == 1) {
        if (gPureNumQwertyComp)
            gPureNumQwertyComp->changeVisibility(false);
        if (gAlphaNumQwertyComp)
            gAlphaNumQwertyComp->changeVisibility(true);
        return;
    }
    if (gAlphaNumQwertyComp)
        gAlphaNumQwertyComp->changeVisibility(false);
    if (gPureNumQwertyComp)
        gPureNumQwertyComp->changeVisibility(qwertyType == 2);
}

KeyboardHostHandlers Defaults()
{
    // closingQwerty stays empty, so test it before calling: an empty std::function throws.
    KeyboardHostHandlers h;
    h.changeCurrentQwertyType = DefaultChangeType;
    return h;
}

}  // namespace

KeyboardHostHandlers &KeyboardHost()
{
    static KeyboardHostHandlers handlers = Defaults();
    return handlers;
}

void ResetKeyboardHost()
{
    KeyboardHost() = Defaults();
}
