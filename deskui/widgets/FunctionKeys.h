// Where a focused line edit sends the phone's function keys: the hook
// switch to the call handler, the programmable keys to the menu screen.
// The call handler, phone model and menu screen install their handlers
// here; a key without one does nothing. Refusals go to the toast box
// (ToastNotification::toastNoti).
#pragma once

#include <QtGlobal>

#include <functional>

struct FunctionKeyHandlers {
    // Call handler's fixed-key request; false when it could not be sent.
    // Installed by the program; uninstalled, the key answers false.
    std::function<bool(quint8 keyType, quint8 keyIndex, quint8 keyEvent)> procFixedKey;
    // Phone model's key mapping of the low byte of Qt::Key_F1..F19;
    // installed with the models. Without it every key is unknown (86).
    std::function<int(quint8 hwKey)> hwKeyToKeyValue;
    // Menu screen's programmable-key feature access.
    std::function<void(int keyValue)> accessDssKeyFeature;
};

// The installed handlers.
FunctionKeyHandlers &FunctionKeys();
// Removes them all.
void ResetFunctionKeys();
