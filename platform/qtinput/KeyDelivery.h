// Where the GUI's key events go: the focused widget, else the main window.
// The main window installs the resolver when it is built; until then the
// application's focus object takes them.
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>

#include <functional>

void SetKeyTargetResolver(std::function<QObject *()> resolver);
// The object that takes the next key event; null when there is none.
QObject *KeyTarget();
// Sends one key event (press or release, no auto-repeat) to the key target;
// false when there is none.
bool DeliverKey(QEvent::Type type, int key, const QString &text);
