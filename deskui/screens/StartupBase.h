// What the main window reaches on the start-up screen. The start-up screen
// implements it; tests put a fake of it in its place.
#pragma once

#include <QWidget>

class StartupBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void changeVisibility(bool visible) = 0;

signals:
    void sigSettingClicked();
    void sigVisibilityChanged(bool visible);
};
