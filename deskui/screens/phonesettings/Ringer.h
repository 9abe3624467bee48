// "Ringtones and Alerts" child of the phone settings: where ringing and
// notifications play, the two volumes with a test ring while a slider
// moves, when to ring, the delay and acknowledge timers and key tones; two
// rows open the ring tunes and notification tones windows in its place.
// Its own Save button serves both of them.
#pragma once

#include <QWidget>

class Button;
class ComboBoxListModel;
class FieldComboIndicator;
class FieldSwitch;
class FieldValue;
class Flickable;
class Notifications;
class QMouseEvent;
class QScrollArea;
class RingerTune;
class RowElementType7;
class ScrollBar;
class Slider;

class Ringer : public QWidget {
    Q_OBJECT
public:
    Ringer(QWidget *parent, bool visible);
    ~Ringer() override;

    // -1 the page; 0 ring tunes; 1 the ring-mode list; 2 the ringer-selection
    // list; 3 notification tones.
    int subwindow = -1;
    int ringerSelectionIndex = -1;
    int ringerModeIndex = -1;
    int pressContentY = 0;
    bool isDragged = false;

    void changeVisibility(bool visible);
    void changeFocus(bool focus);
    void loadValuesFromDb();
    bool procSaveOk();
    int procBack();
    void setFieldValueFromQwerty();
    void ringerValue(int index);

    // Parts, for tests.
    QWidget *page() const { return fieldArea; }
    QScrollArea *scrollArea() const { return scroll; }
    Flickable *scroller() const { return flick; }
    Button *saveButton() const { return save; }
    RowElementType7 *tunesRow() const { return tunes; }
    RowElementType7 *notificationsRow() const { return notes; }
    FieldComboIndicator *selectionRow() const { return selection; }
    FieldComboIndicator *modeRow() const { return mode; }
    Slider *ringerVolumeSlider() const { return ringerVolume; }
    Slider *notificationVolumeSlider() const { return notificationVolume; }
    FieldValue *delayRow() const { return delay; }
    FieldValue *acknowledgeRow() const { return acknowledge; }
    FieldSwitch *keyToneRow() const { return keyTone; }
    RingerTune *tunesWindow() const { return ringerTune; }
    Notifications *notificationsWindow() const { return notifications; }

public slots:
    void slotRingerTuneElemClicked();
    void slotNotificationElemClicked();
    void slotRingerSelectionClicked();
    void slotRingerSelectionActiveFocusChanged();
    void slotRingerVolumeSliderPositionChanged();
    void slotNotificationVolumeSliderPositionChanged();
    void slotRingerModeClicked();
    void slotRingerModeActiveFocusChanged();
    void slotRingerDelayTimerValueFocusChanged(bool focus);
    void slotRingerDelayTimerValueActiveFocusChanged(bool focus);
    void slotRingerDelayTimerOpenQwerty();
    void slotRingerAckTimerValueFocusChanged(bool focus);
    void slotRingerAckTimerValueActiveFocusChanged(bool focus);
    void slotRingerAckTimerOpenQwerty();
    void slotMousePressed(QMouseEvent *event);
    void slotMouseMoveEvent(QMouseEvent *event);
    void sloMouseReleaseEvent(QMouseEvent *event);
    void slotSaveButtonClicked();
    void slotLanguageChanged();

private:
    void setSubwindow(int index);
    void loadRingerSelectionList();
    void loadRingerModeList();
    void padRingerDelayTimer();
    void padRingerAckTimer();
    void setRingerSelectionIndex(int index);
    void setRingerModeIndex(int index);
    void closeSubWindow();
    int validateViewData();
    // True (and the mark cleared) when the tap ended a drag.
    bool dragged();
    void openChild(int index, QWidget *child);
    void openList(int index, FieldComboIndicator *row, int focusPos);
    void showList(FieldComboIndicator *row, const QString &title, ComboBoxListModel *model, int selected);
    void sliderMoved();
    void timersLoseFocus();

    QWidget *fieldArea = nullptr;
    QScrollArea *scroll = nullptr;
    Flickable *flick = nullptr;
    ScrollBar *indicator = nullptr;
    RowElementType7 *tunes = nullptr;
    RowElementType7 *notes = nullptr;
    FieldComboIndicator *selection = nullptr;
    Slider *ringerVolume = nullptr;
    Slider *notificationVolume = nullptr;
    FieldComboIndicator *mode = nullptr;
    FieldValue *delay = nullptr;
    FieldValue *acknowledge = nullptr;
    FieldSwitch *keyTone = nullptr;
    ComboBoxListModel *modeModel = nullptr;
    ComboBoxListModel *selectionModel = nullptr;
    RingerTune *ringerTune = nullptr;
    Notifications *notifications = nullptr;
    Button *save = nullptr;
};
