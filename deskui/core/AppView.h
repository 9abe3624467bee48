// Carrier of the models' context properties: a declarative engine whose
// root context the controller publishes every model on. It never loads a
// document and has no window.
#pragma once

#include <QQmlContext>
#include <QQmlEngine>

class AppView : public QQmlEngine {
    Q_OBJECT
public:
    explicit AppView(QObject *parent = nullptr);
};
