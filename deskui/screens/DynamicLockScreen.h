// Dynamic lock (15): the lock level of outgoing calls and the lock timer,
// saved with the user password that the lock screen accepted.
#pragma once

#include "FeatureWindowBase.h"

#include <QString>
#include <QWidget>

class Button;
class ComboBoxListModel;
class FieldComboIndicator;
class FieldValue;

// Owns its widgets and the list model, and deletes them in its destructor. Callers show it with
// changeVisibility, since a bare setVisible would load no values.
class DynamicLockScreen : public FeatureWindowBase {
    Q_OBJECT
public:
    DynamicLockScreen(QWidget *parent, bool visible);
    ~DynamicLockScreen() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool flag) override;
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    bool submitViewData() override;
    // Also the way to hand in a choice from the drop-down: the index is the list position and is
    // submitted unchanged.
    void setLockLevelIndex(int index);
    // Has to be called before submitViewData, which passes this text on.
    void setKeypadPassword(QString password);

    // Text of a call-class code.
    QString getLockLevelText(int code) const;

    // 0 while the level drop-down is open, -1 otherwise.
    int subWindow = -1;
    // Position in the level list; -1 until values are loaded.
    int lockLevelIndex = -1;
    Button *okButtonWidget() const { return okButton; }
    FieldComboIndicator *lockLevelRow() const { return lockLevelComp; }
    FieldValue *lockTimerField() const { return lockTimerComp; }
    ComboBoxListModel *lockLevels() const { return lockLevelModel; }

public slots:
    void slotOnLanguageChanged() override;
    void slotonSigClickedOkButton();
    void slotonSigClickedLockLevelComp();
    void slotonValueFocusChanged(bool flag);
    void slotonSigOpenQwerty();

private:
    void loadValuesFromDb();
    bool validateViewData();
    void procSaveOkClicked();
    // Called after loading, on leaving the timer field and on OK.
    void formatLockTimerValue();
    void closeList();

    QString keypadPassword;
    Button *okButton = nullptr;
    QWidget *fieldRect = nullptr;
    FieldComboIndicator *lockLevelComp = nullptr;
    FieldValue *lockTimerComp = nullptr;
    // Filled by loadValuesFromDb and lent to the drop-down.
    ComboBoxListModel *lockLevelModel = nullptr;
};
