// The window that programs a free soft DSS key as a trunk key (feature 104):
// port type, port number, channel (BRI, T1E1) or call appearance (SIP
// trunks), typed on the keypad or picked from the PBX's trunk names.
#pragma once

#include "FeatureWindowBase.h"

#include "ComboBoxListModel.h"
#include "Flickable.h"

#include <QAbstractItemDelegate>
#include <QPoint>
#include <QWidget>

// Collects a port type, a port number and, for some types, a channel or call appearance, and
// stores them as one trunk key. Port type and call appearance are held as rows of two list models,
// while the numbers stay as text in their fields. The subwindow field says what lies over the
// rows, so a list must be open before a choice is passed in. The name page is another way in: a
// picked name fills port type and number together.
class Button;
class FieldComboIndicator;
class FieldValue;
class QListView;
class QMouseEvent;
class ScrollBar;

// Rows of the trunk-name page: name above port type and port number.
class BlfTrunkDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit BlfTrunkDelegate(QObject *parent = nullptr) : QAbstractItemDelegate(parent) {}

    // pressedRow is a plain field, so changing it repaints nothing by itself; the list has to be
    // updated as well.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The tests tap on a grid of 50-pixel rows, and three names give a page 150 high, so a new row
    // height must be carried over there.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row drawn pressed; -1 none.
    int pressedRow = -1;
};

class BlfTrunk : public FeatureWindowBase {
    Q_OBJECT
public:
    BlfTrunk(QWidget *parent, bool visible);
    ~BlfTrunk() override;

    // Showing the window when it is already open keeps the typed values; a fresh opening resets
    // them.
    void changeVisibility(bool show) override;
    void changeFocus(bool focus) override;
    // Returns 1 when Back was used up by closing a list or the name page, with the window left
    // open.
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    // Takes a row of portTypeModel, not a port type code. A choice empties both numbers and sets
    // the call appearance back to row 0, "All".
    void setSelectedIndex(int index);
    int setCallAppeIndex(int index);
    bool submitViewData() override;

    // Turns a port type code into a list row: code 26 is row 5 on server type 0 but row 2 on type
    // 3. Check the result against the row count before using it.
    int getPortindex(int portType) const;

    // -1 nothing over the rows; 0 trunk-name page; 1 port-type list;
    // 2 call-appearance list.
    int subwindow = -1;
    int getSubwindow() const { return subwindow; }

    // Parts, for tests.
    int getSelectedIndex() const { return selectedIndex; }
    int getCallAppeIndex() const { return callAppeIndex; }
    int getCurrentServerType() const { return currentServerType; }
    Button *saveRow() const { return saveButton; }
    QWidget *rowArea() { return &fieldArea; }
    FieldComboIndicator *portTypeRow() const { return portTypeComp; }
    FieldValue *portNumberRow() const { return portNumberValue; }
    FieldValue *channelRow() const { return channelNumValue; }
    FieldComboIndicator *callAppearanceRow() const { return caTypeComp; }
    ComboBoxListModel *portTypes() { return &portTypeModel; }
    ComboBoxListModel *callAppearances() { return &caTypeModel; }
    QWidget *namePage() { return &trunkNamePage; }
    QListView *nameList() const { return trunkNameListView; }
    ScrollBar *nameScrollBar() const { return trunkNameScrollBar; }
    BlfTrunkDelegate *nameDelegate() const { return delegate; }
    Flickable *nameScroller() { return &trunkNameFlickable; }

public slots:
    void slotOnLanguageChanged() override;
    // Save can fail after the key was stored: with no queue the window stays open, and a second
    // Save reports "Already configured".
    void slotSaveButtonClicked();
    void slotCompClicked();
    void slotActiveFocusChanged();
    void slotPortTypeCompClicked();
    void slotCaTypeCompClicked();
    void slotPortNumberValueFocusChanged(bool focus);
    void slotPortNumberValueActiveFocusChanged(bool focus);
    void slotPortNumberOpenQwerty();
    void slotChannelNumValueFocusChanged(bool focus);
    void slotChannelNumValueActiveFocusChanged(bool focus);
    void slotChannelNumOpenQwerty();
    void slotPortNumberRedirectPageNameList();
    void slotMousePressed(QMouseEvent *event);
    void slotMouseMoveEvent(QMouseEvent *event);
    void slotMouseReleased(QMouseEvent *event);

private:
    void updatePortTypeModel(int serverType);
    void fillCaTypeModel();
    void caTypeCompChangeVisibility(bool show);
    int validateViewData();
    void padPortNumber();
    void padChannelNumber();
    void trunkNameChangeVisibility(bool show);
    int portType() const;
    int nameRows() const;
    void refuse(FieldValue *row, const QString &text);

    int currentServerType = -1;
    // The same row means another type once the server type changes: row 1 is BRI on type 0 and
    // Mobile on type 3.
    int selectedIndex = -1;
    int callAppeIndex = -1;
    Button *saveButton = nullptr;
    QWidget fieldArea;
    FieldComboIndicator *portTypeComp = nullptr;
    FieldValue *portNumberValue = nullptr;
    FieldValue *channelNumValue = nullptr;
    FieldComboIndicator *caTypeComp = nullptr;
    ComboBoxListModel portTypeModel;
    ComboBoxListModel caTypeModel;

    QWidget trunkNamePage;
    QListView *trunkNameListView = nullptr;
    BlfTrunkDelegate *delegate = nullptr;
    Flickable trunkNameFlickable;
    ScrollBar *trunkNameScrollBar = nullptr;
    QPoint pressPoint;
    int pressContentY = 0;
    bool isPressed = false;
};

// "07" for 7, "12" for 12, "00" for 0.
QString twoDigitString(int number);
