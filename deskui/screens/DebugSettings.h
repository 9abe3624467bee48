// The debug settings window (feature 197): remote debugging on or off, the
// syslog server address and port, and the Debug Levels page; saved in one
// request through the debug configuration model.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

// Declares a settings window built from one switch, two value fields, a row for the nested
// DebugLevel page and a button. The parts are forward-declared and held by pointer, so including
// this header does not pull in theirs. All part pointers start out null and the accessors return
// them unchecked, so a caller must not use one before it is set.
class Button;
class DebugLevel;
class FieldSwitch;
class FieldValue;
class RowElementType7;

class debug : public FeatureWindowBase {
    Q_OBJECT
public:
    debug(QWidget *parent, int x, int y, int width, int height, bool visible);
    ~debug() override;

    // Parts, for tests and screenshots.
    FieldSwitch *enableSwitch() const { return enableRow; }
    FieldValue *addressField() const { return addressRow; }
    FieldValue *portField() const { return portRow; }
    RowElementType7 *levelsRow() const { return levelRow; }
    Button *saveButton() const { return button; }
    DebugLevel *levels() const { return subWindow; }
    QWidget *contentPanel() const { return panel; }
    int openSubwindow() const { return subwindow; }

    void changeVisibility(bool visible) override;
    void changeFocus(bool focus) override;
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    bool submitViewData() override;

public slots:
    void slotOnLanguageChanged() override;
    void slotprocSaveOkClicked();
    void slotServerIpCompOnFocusChanged(bool focus);
    void slotServerIpOnSigSwitchToogled();
    void slotServerIpCompOnSigOpenQwerty();
    void slotServerPortCompOnFocusChanged(bool focus);
    void slotServerPortCompOnSigOpenQwerty();
    void slotDebugLevelElemOnSigClicked();

private:
    void loadValuesFromDb();
    void procCloseSubWindow();
    bool validateAllData();
    void openKeypad(FieldValue *field, bool dot);

    // Differs from subWindow only in the case of one letter. This one is a number that starts at
    // -1 and is returned by openSubwindow(); the other is the DebugLevel pointer returned by
    // levels().
    int subwindow = -1;
    DebugLevel *subWindow = nullptr;
    QWidget *panel = nullptr;
    FieldSwitch *enableRow = nullptr;
    FieldValue *addressRow = nullptr;
    FieldValue *portRow = nullptr;
    RowElementType7 *levelRow = nullptr;
    Button *button = nullptr;
};
