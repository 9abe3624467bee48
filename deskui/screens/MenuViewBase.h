// What the main window and the other screens reach on the menu of feature
// icons. The menu view implements it; tests put a fake of it in its place.
#pragma once

#include <QWidget>

class MenuViewBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void setCurrentView(int view) = 0;
    virtual void setPreviousView(int view) = 0;
    virtual void currentViewChanged() = 0;
    // True when the group is opened.
    virtual bool openGroupView(int groupId) = 0;
    // True when a group was open and is closed now.
    virtual bool closeGroupView() = 0;
    virtual void closeMenuViewForceFully() = 0;
    virtual void changeVisibility(bool show) = 0;
    virtual void setPageOnCall() = 0;
    virtual void setShortcutEditMode(bool mode) = 0;
    virtual void connectOnAllObjectsCompletion() = 0;
    virtual void disconnectOnAllObjectsDeletion() = 0;
    virtual void slotOnLanguageChanged() = 0;

signals:
    void sigVisibilityChanged(bool visible);
};
