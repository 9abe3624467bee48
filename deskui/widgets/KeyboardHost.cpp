#include "KeyboardHost.h"

#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"

#include <map>

QwertyAlphaNumeric *gAlphaNumQwertyComp = nullptr;
QwertyPureNumeric *gPureNumQwertyComp = nullptr;

namespace {

std::map<int, std::function<void()>> &Receivers()
{
    static std::map<int, std::function<void()>> receivers;
    return receivers;
}

void DefaultChangeType(int qwertyType)
{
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

void DefaultClosing(int featureId)
{
    KeyboardHost().changeCurrentQwertyType(3);
    if (gAlphaNumQwertyComp)
        gAlphaNumQwertyComp->setPwdMode(false);
    const auto it = Receivers().find(featureId);
    if (it != Receivers().end() && it->second) {
        // A receiver may replace itself while it runs.
        const std::function<void()> receiver = it->second;
        receiver();
    }
}

KeyboardHostHandlers Defaults()
{
    KeyboardHostHandlers h;
    h.changeCurrentQwertyType = DefaultChangeType;
    h.closingQwerty = DefaultClosing;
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

void SetKeyboardReceiver(int featureId, std::function<void()> receiver)
{
    if (receiver)
        Receivers()[featureId] = std::move(receiver);
    else
        Receivers().erase(featureId);
}

void ClearKeyboardReceivers()
{
    Receivers().clear();
}
