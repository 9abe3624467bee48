/*
 * Constructs the engine under its parent with a fixed object name.
 */
#include "AppView.h"

AppView::AppView(QObject *parent) : QQmlEngine(parent)
{
    setObjectName(QStringLiteral("AppView"));
}
