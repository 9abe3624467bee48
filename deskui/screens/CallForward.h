// Call forwarding (12): per schedule tab the five kinds of forwarding with
// their destinations; a detail page for voicemail or a number with its
// trunk access code and dual ring; a set kind is turned off with one tap.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

class Button;
class ComboBoxListModel;
class FieldSwitch;
class FieldValue;
class IconButton;
class IconButtonPlainBg;
class Image;
class MouseArea;
class QMouseEvent;
class Rectangle;
class RowElement14;
class TextLabel;

// A tap on a type row goes one of two ways: a set row sends a turn-off request, an unset one opens
// the detail page for that kind. Save puts the type page back and emits sigSaveClicked, and
// submitViewData builds the request from the detail fields. The rows are redrawn from the models
// after a request and after an answer, so they show stored state rather than typed input.
class CallForward : public FeatureWindowBase {
    Q_OBJECT
public:
    explicit CallForward(QWidget *parent);
    ~CallForward() override;

    void changeVisibility(bool visible) override;
    void changeFocus(bool focus) override;
    int procBackClicked() override;
    // True means a model accepted the request. On false nothing was marked as processing and no
    // message was shown.
    bool submitViewData() override;
    void setSelectedIndex(int index);
    void setFieldValueFromQwerty() override;

    // The callers toggle typePage themselves: it is hidden before a call with true and shown after
    // a call with false.
    void callFwdChangeVisibility(bool show);
    void setServerType(int type);
    void setCurrentTab(int tab);
    void adjustTitleBarWidth();
    void setDualRingButtonVisible(bool visible);
    void resetDetailFields();

    // 0 to 3 are always, busy, no reply, and busy or no reply; 4 is the not-registered kind, which
    // has its own model; 5 means none.
    int callFwdType = 5;
    // 0 is the plain forward and 1 to 3 are schedules. The start value 4 lies outside that range,
    // so no request can go out before a tab is set.
    int currentTab = 4;
    // A row of tacListModel, not a code id. With only codes 1 and 3 filled, row 1 stands for id 3.
    // -1 means no choice.
    int selectedIndex = -1;
    int serverType = -1;
    // On the detail page this is a pending edit that goes out with Save; on the type page it
    // follows the stored forward.
    bool dualRingFlag = false;
    bool isTacListOpen = false;
    bool isDualRingVisible = false;

    // For tests and screenshots.
    QWidget *typePageWidget() const { return typePage; }
    QWidget *detailPageWidget() const { return detailPage; }
    QWidget *tabColumnWidget() { return &tabColumn; }
    QWidget *typeListWidget() { return &typeList; }
    QWidget *tacLineWidget() const { return tacLine; }
    IconButtonPlainBg *tab(int index) const;
    // Results for kinds 0 to 4 are dereferenced without a null check, so every one of them needs a
    // row.
    RowElement14 *typeRow(int kind) const;
    FieldSwitch *voicemailSwitch() const { return fieldSwitch; }
    FieldValue *numberField() const { return inputField; }
    TextLabel *tacText() const { return tacLabel; }
    ComboBoxListModel *tacOptions() const { return tacListModel; }
    IconButton *dualRing() const { return dualRingButton; }
    Button *save() const { return saveButton; }

public slots:
    void slotOnLanguageChanged() override;
    void slotOnSigCallFwdRespReceived();
    void slotOnSigCallFwdNotRegRespReceived();
    void slotOnSigCallFwdScheduledRespReceived();
    void slotOnSigTacCodeChanged();
    void slotMouseAreaonPressed(QMouseEvent *event);
    void slotMouseAreaonClicked(QMouseEvent *event);
    void slotMouseAreaonPressAndHold(QMouseEvent *event);
    void slotMouseAreaonReleased(QMouseEvent *event);
    void slotinputFieldOnValueFocusChanged(bool flag);
    void slotinputFieldOnSigOpenQwerty();
    void slotinputFieldOnSigRedirectToContact();
    void slotfieldSwitchOnToggled();
    void slotDualRingButtononSigClicked();
    void slotSaveButtononSigClicked();
    void slotTypeAlwaysonSigClicked();
    void slotTypeBusyonSigClicked();
    void slotTypeNoreplyonSigClicked();
    void slotTypeBusyOrNoreplyonSigClicked();
    void slotTypeNRonSigClicked();
    void slotABonSigClicked();
    void slotWHBonSigClicked();
    void slotBHBonSigClicked();
    void slotNHBonSigClicked();

private:
    void updateCallForwadData();
    void loadValuesFromDb();
    void setDualRingFlag(bool flag);
    void procCallFwdType(bool isSet);
    void initializeRedirection();
    void procCallFwdTacClickEvent();
    // Takes a code id and looks up its row, whereas setSelectedIndex takes the row itself.
    void loadSelectedIndex(int tacIndex);
    bool validateViewData();
    void procSaveButtonClicked();
    void submitDualRingData();
    void procResponseRecieved();
    void typeClicked(int kind);
    void tabClicked(int tab);
    // The destination shown on the detail page from one stored record.
    void loadDestination(int destType, const QString &number, int tacId);
    // tr() of a kind's name; empty for 5.
    QString kindTitle(int kind) const;
    QString tacText(int index) const;

    QWidget *typePage = nullptr;
    // These panes are held by value and are destroyed before the QWidget base, which takes them
    // off their parent's child list, so Qt does not delete them a second time.
    QWidget tabColumn;
    QWidget typeList;
    QWidget titleButtons;
    QWidget detailFields;
    Rectangle *tabSeparator = nullptr;
    IconButtonPlainBg *ab = nullptr;
    IconButtonPlainBg *whb = nullptr;
    IconButtonPlainBg *bhb = nullptr;
    IconButtonPlainBg *nhb = nullptr;
    RowElement14 *typeAlways = nullptr;
    RowElement14 *typeBusy = nullptr;
    RowElement14 *typeNoreply = nullptr;
    RowElement14 *typeBusyOrNoreply = nullptr;
    RowElement14 *typeNR = nullptr;
    IconButton *dualRingButton = nullptr;
    Button *saveButton = nullptr;
    QWidget *detailPage = nullptr;
    FieldSwitch *fieldSwitch = nullptr;
    FieldValue *inputField = nullptr;
    QWidget *tacLine = nullptr;
    Image *tacSettingsIcon = nullptr;
    Image *tacPressImage = nullptr;
    MouseArea *mouseArea = nullptr;
    TextLabel *tacLabel = nullptr;
    ComboBoxListModel *tacListModel = nullptr;
};
