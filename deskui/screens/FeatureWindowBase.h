// What the feature-window host reaches on every feature window: showing,
// focus, Back, the keypad's value, the language, Save/OK and Call, and the
// action signals it listens to. A window without a step of its own keeps
// the default.
#pragma once

#include <QWidget>

class FeatureWindowBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void changeVisibility(bool show) = 0;
    virtual void changeFocus(bool) {}
    // Back: 1 when the window handled it itself (a list or page closed),
    // 2 when the host is to close the window.
    virtual int procBackClicked() { return 2; }
    // The keypad's Done: its value into the focused row.
    virtual void setFieldValueFromQwerty() {}
    // Save/OK and Call; false when nothing went out.
    virtual bool submitViewData() { return false; }
    virtual bool processCallClicked() { return false; }

public slots:
    virtual void slotOnLanguageChanged() {}

signals:
    void sigSaveClicked();
    void sigOkClicked();
    void sigCallClicked();
    // Call with a key event: the call log's and the directory's Call.
    void sigCallClicked(int keyEvent);
    void sigBackClicked();
    void sigRedirectToContact();
};
