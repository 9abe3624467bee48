// SA mode (132): the SA password, the SA command list and the day/night
// mode chooser of the PBX.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

// Declares the SA mode window and the day/night chooser it holds. SAModeScreen owns the password
// box, the command list and the chooser, and tracks which of them is up in subWindow. The chooser
// keeps the selected row and asks the global screen for the command id when it loads or submits.
// Requests leave through submitViewData, while model signals received by the slots change the
// pages.
class Button;
class ComboBoxListModel;
class FieldComboIndicator;
class FieldValue;
class RowElementType9;

// The day/night mode chooser: one combo row over four modes.
class OneComboBox : public QWidget {
    Q_OBJECT
public:
    explicit OneComboBox(QWidget *parent);
    ~OneComboBox() override;

    void changeVisibility(bool visible);
    void changeFocus(bool focus);
    void setSelectedIndex(int index);
    bool submitViewData();
    int procBackClicked();

    // Row of the selected mode from 0, or -1 for none; one less than the mode number exchanged
    // with the model.
    int selectedIndex = -1;
    // 1 after the option list was opened, otherwise -1; not to be confused with the page number of
    // SAModeScreen.
    int subWindow = -1;
    FieldComboIndicator *row() const { return oneCombo; }
    ComboBoxListModel *options() const { return oneComboModel; }

signals:
    void sigVisibleChanged(bool visible);

public slots:
    void slotOneComboOnSigClicked();

private:
    void loadValue(int featureId);

    QWidget oneComboRect;
    FieldComboIndicator *oneCombo = nullptr;
    // Created without a parent, so the destructor has to delete it.
    ComboBoxListModel *oneComboModel = nullptr;
};

class SAModeScreen : public FeatureWindowBase {
    Q_OBJECT
public:
    explicit SAModeScreen(QWidget *parent);
    ~SAModeScreen() override;

    void changeVisibility(bool show) override;
    void changeFocus(bool take) override;
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    void setOptionSelected(int index);
    bool submitViewData() override;
    int getSAModeFeatureId() const { return saModeFeatureId; }

    // Page on screen: 0 password, 1 command list, 2 chooser, -1 before the first show.
    int subWindow = -1;
    // 171 means that no command is picked and must equal kNoCommand in the source file.
    int saModeFeatureId = 171;
    FieldValue *passwordField() const { return pwdFieldValue; }
    RowElementType9 *dayNightRow() const { return setDayNightElem; }
    OneComboBox *chooser() const { return oneComboBoxFeature; }
    Button *okButton() const { return saveButton; }

public slots:
    void slotOnLanguageChanged() override;
    void slotSaveButtonOnSigClicked();
    void slotSetDayNightElemOnSigClicked();
    void slotPwdFieldValueSigValueFocusChanged(bool hasFocus);
    void slotPwdFieldValueSigOpenQwerty();
    void slotOneComboBoxFeatureVisibleChanged(bool visible);
    void slotOnSigStopProcessing();
    void slotOnSigOpenSAModeList();
    void slotOnSigResetPassword();
    void slotOnSigLocalErrorReceived();
    void slotOnSigOpenSAModeMenufeature(quint8 id);
    void slotOnSigCloseSAModeFeature();

private:
    void editBoxRectChangeVisibility(bool show);
    void listRectChangeVisibility(bool show);
    void openSAModeFeature(int id);
    bool validateViewData();

    Button *saveButton = nullptr;
    QWidget editBoxRect;
    FieldValue *pwdFieldValue = nullptr;
    QWidget listRect;
    RowElementType9 *setDayNightElem = nullptr;
    OneComboBox *oneComboBoxFeature = nullptr;
};
