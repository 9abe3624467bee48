// Menu feature 194, "Phone Settings": a scrolling list of eight rows. Seven
// open a child window in the same area; the Language row opens the shared
// option list. The window remembers the open child in subwindow and routes
// every host event for feature 194 (Save, Back, keyboard Done, a choice in
// the shared list, focus, language) to it.
#pragma once

#include "FeatureWindowBase.h"

#include <QWidget>

class Advance;
class Button;
class ComboBoxListModel;
class DisplaySetting;
class FieldComboIndicator;
class Flickable;
class OneTouchXfer;
class QMouseEvent;
class QScrollArea;
class Ringer;
class RowElementType7;
class ScrollBar;
class accessories;
class callAnswerType;

class PhoneSetting : public FeatureWindowBase {
    Q_OBJECT
public:
    PhoneSetting(QWidget *parent, bool visible);
    ~PhoneSetting() override;

    // -1 the list; 0 ringer, 1 display, 2 time format, 3 call answer,
    // 4 headset, 5 language choice, 6 advanced audio, 7 transfer number.
    int subwindow = -1;
    int getSubwindow() const { return subwindow; }
    int languageSelection = -1;
    int pressPosY = 0;
    bool isDragged = false;

    void changeVisibility(bool visible) override;
    void changeFocus(bool focus) override;
    int procBackClicked() override;
    void setFieldValueFromQwerty() override;
    void ringerValue(int index);
    void setLanguageValue(int index);
    bool submitLanguage();
    // The texts again in the phone's language.
    void slotOnLanguageChanged() override;

    void procSaveOkClicked();
    int getLanguageSelection() const { return languageSelection; }
    void setLanguageSelection(int language);

    // Parts, for tests.
    QWidget *listBody() const { return fieldArea; }
    QScrollArea *scrollArea() const { return scroll; }
    Flickable *scroller() const { return flick; }
    Button *saveButton() const { return save; }
    FieldComboIndicator *languageRow() const { return language; }
    const QList<RowElementType7 *> &rows() const { return elements; }
    ComboBoxListModel *languageModel() const { return languages; }
    Ringer *ringerWindow() const { return ringer; }
    DisplaySetting *displayWindow() const { return display; }
    callAnswerType *callAnswerWindow() const { return callAnswer; }
    accessories *accessoriesWindow() const { return accessory; }
    Advance *advanceWindow() const { return advance; }
    OneTouchXfer *transferWindow() const { return transfer; }

signals:
    void sigLanguageChanged();

public slots:
    void slotRingerElemClicked();
    void slotDisplayElemClicked();
    void slotDateAndTimeElemClicked();
    void slotCallElemClicked();
    void slotXferNumElemClicked();
    void slotAccessoriesElemClicked();
    void slotAdvanceSettElemClicked();
    void slotLanguageCompClicked();
    void slotLanguageActiveFocusChanged();
    void slotMousePressed(QMouseEvent *event);
    void slotMouseMoveEvent(QMouseEvent *event);
    void slotMousereleaseEvent(QMouseEvent *event);
    void slotRedirectToContact();
    // The daemon took or refused the language chosen here.
    void slotLanguageChanged();
    void slotLanguageChangedRejected();
    void slotSaveButtonClicked();

private:
    // True (and the flag cleared) when the click ended a drag.
    bool dragged();
    // Opens a child: the index, the Save button, the list hidden.
    void openChild(int index, bool withSave);
    void closeSubWindow();
    void phoneSettingRectVisibleChanged(bool shown);
    void loadSubWindowValues();
    int currentLanguage() const;

    QWidget *fieldArea = nullptr;
    QScrollArea *scroll = nullptr;
    Flickable *flick = nullptr;
    ScrollBar *indicator = nullptr;
    QList<RowElementType7 *> elements;
    FieldComboIndicator *language = nullptr;
    ComboBoxListModel *languages = nullptr;
    Button *save = nullptr;
    Ringer *ringer = nullptr;
    DisplaySetting *display = nullptr;
    callAnswerType *callAnswer = nullptr;
    accessories *accessory = nullptr;
    Advance *advance = nullptr;
    OneTouchXfer *transfer = nullptr;
    // The host answered the last language choice by submitting it.
    bool languageSubmitted = false;
    QList<QMetaObject::Connection> modelConnections;
};

// The one phone-settings window, set by its constructor.
extern PhoneSetting *gPhoneSetting;
