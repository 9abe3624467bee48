// What the parts of the feature-window host share: the window table, the
// wiring of window signals to host slots and small helpers.
#pragma once

#include "BaseConfig.h"
#include "MenuScreen.h"

#include <initializer_list>

namespace menuhost {

// No feature open, processing or blocking.
constexpr int kNone = 200;
// A window's Back answer when the host is to close it.
constexpr int kNotHandleLocally = 2;

struct WindowSpec {
    const char *className;
    bool hideAtOnce;
    // For a window the host also reaches through its own class: whether
    // the window built is of it. Null: the base is all the host uses.
    bool (*ofItsClass)(const QObject *window);
};
extern const WindowSpec kWindows[W_COUNT];

inline const char *Bool(bool value)
{
    return value ? "true" : "false";
}

inline bool OneOf(int id, std::initializer_list<int> ids)
{
    for (int v : ids)
        if (v == id)
            return true;
    return false;
}

}  // namespace menuhost
