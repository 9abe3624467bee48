// The station's hotline (feature 16): type, destination number (typed or
// picked), trunk access code and timer, saved through the host's gate to
// the hotline model.
#pragma once

#include "FeatureWindowBase.h"

#include "ComboBoxListModel.h"

#include <QWidget>

class Button;
class FieldComboIndicator;
class FieldValue;

class HotlineScreen : public FeatureWindowBase {
    Q_OBJECT
public:
    explicit HotlineScreen(QWidget *parent);
    ~HotlineScreen() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool flag) override;
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    // Applies to whichever list openedComboList names; -1 is ignored.
    void setSelectedIndex(int index);
    // Sends the rows as they stand; the checks belong to the Save button's path.
    bool submitViewData() override;

    FieldComboIndicator *typeRow() const { return hotlineTypeComp; }
    FieldValue *numberRow() const { return numberComp; }
    FieldComboIndicator *tacRow() const { return tacComp; }
    FieldValue *timerRow() const { return timerComp; }
    const ComboBoxListModel &tacList() const { return tacModel; }
    int typeIndex() const { return hltSelectedIndex; }
    int tacIndex() const { return tacSelectedIndex; }
    Button *save() const { return saveButton; }

public slots:
    void slotOnLanguageChanged() override;
    // Also called directly, by the constructor and on a language change.
    void slotOnSigTacCodeChanged();
    void slotTimerCompOnSigOpenQwerty();
    void slotTimerCompOnFocusChanged(bool flag);
    void slotTacCompTypeOnSigClicked();
    void slotNumberCompOnSigOpenQwerty();
    void slotNumberCompOnSigRedirectToContact();
    void slotNumberCompOnFocusChanged(bool flag);
    void slotHotlineTypeOnSigClicked();
    void slotSaveButtonOnSigClicked();

private:
    void setHltSelectedIndex(int type);
    void setTacSelectedIndex(int position);
    void loadValuesFromDb();
    void adjustHotlineTimer();
    void initializeRedirection();
    bool validateViewData();
    void procSaveOkClicked();
    void fillTypes();
    // Falls back to 0, the first row, for an unknown id.
    int tacPositionOf(int id) const;
    void openList(int which, const QString &title, ComboBoxListModel *model, int selected);

    // The destructor deletes these widgets itself, the rows before contentRect.
    Button *saveButton = nullptr;
    QWidget *contentRect = nullptr;
    FieldComboIndicator *hotlineTypeComp = nullptr;
    FieldValue *numberComp = nullptr;
    FieldComboIndicator *tacComp = nullptr;
    FieldValue *timerComp = nullptr;
    // Row order equals the hotline type's number.
    ComboBoxListModel hotlineTypeModel;
    // Holds only the configured codes, each with its id from 1 to 6 as port type.
    ComboBoxListModel tacModel;
    // Row in hotlineTypeModel; -1 means no type is chosen.
    int hltSelectedIndex = -1;
    // Row in tacModel, not the code's id. -1 shows as "Default" and is sent as id 0.
    int tacSelectedIndex = -1;
    // 0 for the type list, 1 for the code list, -1 when neither is open.
    int openedComboList = -1;
};
