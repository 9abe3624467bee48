// A call on a chosen trunk port (feature 37): the port type from a list
// that follows the PBX's server type, the port number, and Call.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

class Button;
class ComboBoxListModel;
class FieldComboIndicator;
class FieldValue;

class SelectivePortAccess : public FeatureWindowBase {
    Q_OBJECT
public:
    SelectivePortAccess(QWidget *parent, bool visible);
    ~SelectivePortAccess() override;

    void changeVisibility(bool flag) override;
    void changeFocus(bool flag) override;
    // Takes a row of portTypeModel(), or -1 for no selection; other values are not checked against
    // the row count.
    void setSelectedIndex(int index);
    void setFieldValueFromQwerty() override;
    int procBackClicked() override;
    bool processCallClicked() override;

    FieldComboIndicator *portTypeRow() const { return portType; }
    FieldValue *portNumberRow() const { return portNumber; }
    ComboBoxListModel *portTypeModel() const { return model; }
    Button *callButton() const { return button; }
    bool listOpen() const { return openList == 0; }

public slots:
    void slotOnLanguageChanged() override;
    void slotOnSigOkClicked();
    void slotOnSigPortTypeClicked();
    void slotonSigPortNumberOpenQwerty();
    void slotOnsigPortNumberValueFocusChanged(bool flag);

private:
    void setModel(int serverType);
    bool procSaveOkClicked();
    bool validatePortNumber();
    void padPortNumber();
    void closeList();

    // 0 while the option list is open for the port type row, -1 when it is closed.
    int openList = -1;
    // Server type the list was last set up for; it also decides number length and range.
    int listServerType = -1;
    // Type confirmed by the last accepted Call, whereas selectedIndex follows the list at once.
    int selectedPortType = -1;
    int selectedIndex = -1;
    Button *button = nullptr;
    QWidget *fieldPanel = nullptr;
    FieldComboIndicator *portType = nullptr;
    FieldValue *portNumber = nullptr;
    // Owned here and deleted in the destructor; the option list only borrows it.
    ComboBoxListModel *model = nullptr;
};
