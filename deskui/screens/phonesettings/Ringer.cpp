/*
 * Builds a settings page of nine rows in a scrolling area and steers what opens over it. The
 * member subwindow is the hub: the click slots set it, ringerValue uses it to send a chosen index
 * to the right row or child, and procBack and procSaveOk use it to decide what closes. List
 * choices and timer texts stay in the widgets until procSaveOk submits them in one call, while
 * slider moves also go to RingerControl at once. The shared focus position tells changeFocus and
 * setFieldValueFromQwerty which timer is meant.
 */
#include "Ringer.h"

#include "BaseConfig.h"
#include "Button.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "Flickable.h"
#include "MainWindow.h"
#include "Notifications.h"
#include "PhoneSetting.h"
#include "RingerControl.h"
#include "RingerTune.h"
#include "RowElementType7.h"
#include "ScrollBar.h"
#include "SettingsKit.h"
#include "Slider.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

using namespace settings;

namespace {

// Answers of procBack: 1 when something open here took the key, 2 when the page itself was
// showing. closeSubWindow compares the children's answers with the same 1, so RingerTune has to
// keep equal values.
const int kHandleLocally = 1;
const int kNotHandleLocally = 2;
// Values for SetFocusPos. changeFocus and setFieldValueFromQwerty test for 4 and 5 alone; any
// other value names no timer, and changeFocus then picks the page itself.
const int kModeListPos = 3;
const int kDelayRow = 4;
const int kAckRow = 5;
// Must match the spacing of the y positions in the constructor, because slotMouseMoveEvent divides
// by it to find the pressed row.
const int kRowHeight = 50;

// The array position is the index that is loaded and submitted, so a new order would change what a
// stored setting means. QT_TRANSLATE_NOOP just marks the texts; they are translated when a model
// is filled, which lets a refill pick up a new language.
const char *const kModes[] = {QT_TRANSLATE_NOOP("Ringer", "Immediately"), QT_TRANSLATE_NOOP("Ringer", "After Delay"),
                              QT_TRANSLATE_NOOP("Ringer", "Ring Off")};
const char *const kSelections[] = {QT_TRANSLATE_NOOP("Ringer", "Speaker"), QT_TRANSLATE_NOOP("Ringer", "Headset")};

// Every text of the window carries an empty string behind its translation.
QString Text(const char *source)
{
    return Ringer::tr(source) + QString();
}

// Replaces the whole content of the model. The caller must pass a count no larger than the array,
// as nothing here checks it.
void Fill(ComboBoxListModel *model, const char *const *texts, int count)
{
    model->clearModel();
    for (int i = 0; i < count; ++i)
        model->addModelData(Text(texts[i]), QString());
    model->refresh();
}

// Gives null when the global is null or is not a ComboBoxList, so callers have to test the result.
ComboBoxList *OptionList()
{
    return qobject_cast<ComboBoxList *>(gComboBoxList);
}

}  // namespace

// Creation order matters here: the rows exist before the models are filled, and both child windows
// start hidden and are stacked above the page.
Ringer::Ringer(QWidget *parent, bool visible) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ringer"));
    setVisible(visible);
    if (parent != nullptr)
        setGeometry(parent->x(), parent->y(), parent->width(), parent->height());
    subwindow = ringerSelectionIndex = ringerModeIndex = -1;
    isDragged = false;
    pressContentY = 0;

    // The top 46 pixels stay free for the title and the Save button; 46 + 226 gives the full
    // height of 272.
    fieldArea = new QWidget(this);
    fieldArea->setGeometry(0, 46, 480, 226);
    scroll = ListArea(this, fieldArea, QRect(0, 46, 480, 226));
    scroll->setFocusPolicy(Qt::NoFocus);
    flick = new Flickable(this);
    flick->activateOn(scroll);

    tunes = new RowElementType7(fieldArea, tr("Ringtones"), tr("Customize the ringer tone for different calls"),
                                true);
    connect(tunes, &RowElementType7::sigClicked, this, &Ringer::slotRingerTuneElemClicked);
    notes = new RowElementType7(fieldArea, tr("Notifications"),
                                tr("Customize the alert tone and notification settings"), true);
    notes->move(0, 50);
    connect(notes, &RowElementType7::sigClicked, this, &Ringer::slotNotificationElemClicked);
    selection = new FieldComboIndicator(0, 100, QStringLiteral("Ringer"), tr("Play Ring/Notification on"),
                                        tr("Default"), true, true, fieldArea, -1, false);
    connect(selection, &FieldComboIndicator::sigClicked, this, &Ringer::slotRingerSelectionClicked);
    connect(selection, &FieldComboIndicator::sigIsActiveFocusChanged, this,
            &Ringer::slotRingerSelectionActiveFocusChanged);
    ringerVolume = new Slider(fieldArea, tr("Ringer Volume"), 1, 8, 0);
    ringerVolume->move(0, 150);
    connect(ringerVolume, &Slider::sigSliderPositionChanged, this, &Ringer::slotRingerVolumeSliderPositionChanged);
    notificationVolume = new Slider(fieldArea, tr("Notification Volume"), 1, 8, 0);
    notificationVolume->move(0, 200);
    connect(notificationVolume, &Slider::sigSliderPositionChanged, this,
            &Ringer::slotNotificationVolumeSliderPositionChanged);
    mode = new FieldComboIndicator(0, 250, QStringLiteral("Ringer"), tr("Play Ring"), tr("Default"), true, true,
                                   fieldArea, -1, false);
    connect(mode, &FieldComboIndicator::sigClicked, this, &Ringer::slotRingerModeClicked);
    connect(mode, &FieldComboIndicator::sigIsActiveFocusChanged, this, &Ringer::slotRingerModeActiveFocusChanged);
    delay = new FieldValue(0, 300, tr("Ringer Delay Timer"), kDigitsOnly, 2, fieldArea, 0, QString(), false, false,
                           tr("(sec)"), QString(), false);
    connect(delay, &FieldValue::sigValueFocusChanged, this, &Ringer::slotRingerDelayTimerValueFocusChanged);
    connect(delay, &FieldValue::sigValueActiveFocusChanged, this,
            &Ringer::slotRingerDelayTimerValueActiveFocusChanged);
    connect(delay, &FieldValue::sigOpenQwerty, this, &Ringer::slotRingerDelayTimerOpenQwerty);
    acknowledge = new FieldValue(0, 350, tr("Ring Acknowledge Timer"), kDigitsOnly, 2, fieldArea, 0, QString(),
                                 false, false, tr("(sec)"), QString(), false);
    connect(acknowledge, &FieldValue::sigValueFocusChanged, this, &Ringer::slotRingerAckTimerValueFocusChanged);
    connect(acknowledge, &FieldValue::sigValueActiveFocusChanged, this,
            &Ringer::slotRingerAckTimerValueActiveFocusChanged);
    connect(acknowledge, &FieldValue::sigOpenQwerty, this, &Ringer::slotRingerAckTimerOpenQwerty);
    keyTone = new FieldSwitch(0, 400, tr("Play Key Tone"), false, fieldArea, true);

    indicator = new ScrollBar(scroll, scroll->verticalScrollBar(), 224, 0.5f);
    // Nine rows of 50 make 450. With 226 on show, 224 pixels lie out of view, the same figure that
    // is handed to the ScrollBar above; adding a row changes both.
    fieldArea->resize(480, 450);

    ringerTune = new RingerTune(this, false);
    modeModel = new ComboBoxListModel(nullptr);
    loadRingerModeList();
    selectionModel = new ComboBoxListModel(nullptr);
    loadRingerSelectionList();
    notifications = new Notifications(this, false);

    connect(flick, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this, &Ringer::slotMousePressed);
    connect(flick, &Flickable::sigMouseMove, this, &Ringer::slotMouseMoveEvent);
    connect(flick, &Flickable::sigMouseRelease, this, &Ringer::sloMouseReleaseEvent);

    // Last, so that it stays above both children.
    save = new Button(this, 390, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    connect(save, &Button::sigRectClicked, this, &Ringer::slotSaveButtonClicked);
}

// The touch signals are cut first so that none reaches a half-destroyed page. A QWidget leaves its
// parent when deleted, so deleting the rows by hand does not lead to a second delete by fieldArea.
// The indicator goes before scroll, which it was built on.
Ringer::~Ringer()
{
    disconnect(flick, nullptr, this, nullptr);
    delete save;
    delete tunes;
    delete notes;
    delete selection;
    delete ringerVolume;
    delete notificationVolume;
    delete mode;
    delete delay;
    delete acknowledge;
    delete keyTone;
    delete indicator;
    delete ringerTune;
    delete modeModel;
    delete selectionModel;
    delete notifications;
    delete flick;
    delete scroll;
}

// Records what is open and, for 0 and 3, also shows the child. It hides nothing: with -1, 1 or 2
// the caller has to put away whatever was open before.
void Ringer::setSubwindow(int index)
{
    subwindow = index;
    if (index == 0)
        ringerTune->changeVisibility(true);
    else if (index == 3)
        notifications->changeVisibility(true);
}

void Ringer::loadRingerSelectionList()
{
    Fill(selectionModel, kSelections, 2);
}

void Ringer::loadRingerModeList()
{
    Fill(modeModel, kModes, 3);
}

// Keeps index and shown text in step; -1 means no choice and shows Default. The text comes from
// the model, which must be filled first: index 1 shows Headset.
void Ringer::setRingerSelectionIndex(int index)
{
    ringerSelectionIndex = index;
    selection->changeValueText(index == -1 ? tr("Default") : selectionModel->getData(index));
}

void Ringer::setRingerModeIndex(int index)
{
    ringerModeIndex = index;
    mode->changeValueText(index == -1 ? tr("Default") : modeModel->getData(index));
}

// Runs after loading, when the field loses active focus and before saving, so the text has been
// through Padded at each of these points.
void Ringer::padRingerDelayTimer()
{
    delay->changevalueText(Padded(delay->getValueText(), 2));
}

void Ringer::padRingerAckTimer()
{
    acknowledge->changevalueText(Padded(acknowledge->getValueText(), 2));
}

// --- Opening, loading, focus ---

void Ringer::changeVisibility(bool visible)
{
    // A repeated call with the same state changes nothing, so an open list or child survives it.
    if (visible == isVisible())
        return;
    setVisible(visible);
    fieldArea->setVisible(visible);
    if (!visible) {
        // Gives the title its full width back; while the page is open it is cut to 390 to leave
        // room for the Save button, which covers x 390 to 479.
        fwin::SetTitleWidth(480);
        return;
    }
    // Opening starts from the bare page: no list or child open, scrolled to the top. Setting
    // values are not read here; loadValuesFromDb does that separately.
    setSubwindow(-1);
    fwin::SetTitle(tr("Ringtones and Alerts"));
    fwin::SetTitleWidth(390);
    mode->setIsActiveFocus(false);
    selection->setIsActiveFocus(false);
    scroll->verticalScrollBar()->setValue(0);
    ringerTune->setVisible(false);
    notifications->setVisible(false);
}

// Overwrites unsaved edits in the rows with the values held by RingerControl. Both models must be
// filled beforehand, since the index setters read their texts from them.
void Ringer::loadValuesFromDb()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " Ringer::loadValuesFromDb";
    const RingerControl *ringer = gRingerControlDb;
    // Takes the getter as a member pointer so that the null test stands in one place; without a
    // RingerControl each value loads as 0.
    const auto value = [ringer](quint8 (RingerControl::*getter)() const) {
        return ringer != nullptr ? int((ringer->*getter)()) : 0;
    };
    setRingerSelectionIndex(value(&RingerControl::ringerSelection));
    ringerVolume->setSliderPosition(value(&RingerControl::ringerVol));
    notificationVolume->setSliderPosition(value(&RingerControl::notificationVol));
    setRingerModeIndex(value(&RingerControl::ringerMode));
    delay->changevalueText(QString::number(value(&RingerControl::ringerDelayTimer)));
    padRingerDelayTimer();
    acknowledge->changevalueText(QString::number(value(&RingerControl::acknowledgeTimer)));
    keyTone->changeSwitchOnState(ringer != nullptr && ringer->getPlayKeyTone());
    padRingerAckTimer();
}

// Hands the focus to whichever part should have it: a visible child first, then the timer named by
// the focus position, else the page. Callers that want the page must therefore set the position to
// 0 beforehand.
void Ringer::changeFocus(bool focus)
{
    // hasFocus looks at this widget alone. While a child or a timer field holds the focus,
    // changeFocus(false) returns here and leaves it alone.
    if (focus == hasFocus())
        return;
    if (!focus) {
        clearFocus();
        return;
    }
    if (fwin::KeypadTakesFocus())
        return;
    if (ringerTune->isVisible())
        ringerTune->setFocus(Qt::OtherFocusReason);
    else if (notifications->isVisible())
        notifications->setFocus(Qt::OtherFocusReason);
    else if (FocusPos() == kDelayRow)
        delay->setValueFocus(true);
    else if (FocusPos() == kAckRow)
        acknowledge->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

// --- Touch ---

void Ringer::slotMousePressed(QMouseEvent *event)
{
    // Adding the scroll offset turns the view position into a content position: a press at 30 with
    // the page scrolled by 100 is stored as 130.
    pressContentY = event->position().toPoint().y() + scroll->verticalScrollBar()->value();
    flick->scrollLock = true;
}

void Ringer::slotMouseMoveEvent(QMouseEvent *event)
{
    if (!flick->scrollLock)
        return;
    // The band is the pressed row in content coordinates. A press at 130 gives 130 / 50 = 2, so
    // the band covers 100 to 149: moving to 149 is still a tap, 150 makes it a drag. Leaving the
    // band sideways counts too. Once the lock is dropped, later moves return early above.
    const QRect band(0, (pressContentY / kRowHeight) * kRowHeight, 480, kRowHeight);
    const QPoint p = event->position().toPoint() + QPoint(0, scroll->verticalScrollBar()->value());
    if (!band.contains(p)) {
        isDragged = true;
        flick->scrollLock = false;
    }
}

void Ringer::sloMouseReleaseEvent(QMouseEvent *)
{
    // The drag mark ends with the release, so a row's click slot can see it through dragged() only
    // if it runs before this.
    flick->scrollLock = false;
    pressContentY = 0;
    isDragged = false;
}

bool Ringer::dragged()
{
    if (!isDragged)
        return false;
    isDragged = false;
    return true;
}

// --- Rows ---

void Ringer::timersLoseFocus()
{
    delay->setValueFocus(false);
    acknowledge->setValueFocus(false);
}

// Puts a child window in place of the page. The focus position is reset so that no timer is still
// marked when the page comes back.
void Ringer::openChild(int index, QWidget *child)
{
    setSubwindow(index);
    indicator->setVisible(false);
    timersLoseFocus();
    SetFocusPos(0);
    if (index == 0)
        ringerTune->changeVisibility(true);
    else
        notifications->changeVisibility(true);
    // The child gets the focus before fieldArea is hidden, because Qt moves the focus on by itself
    // when the widget holding it disappears.
    child->setFocus(Qt::OtherFocusReason);
    fieldArea->setVisible(false);
}

void Ringer::slotRingerTuneElemClicked()
{
    if (!dragged())
        openChild(0, ringerTune);
}

void Ringer::slotNotificationElemClicked()
{
    if (!dragged())
        openChild(3, notifications);
}

// Opens a list by giving its row active focus; the row's focus signal leads to showList. subwindow
// is set before that, so that a choice made in the list already finds its row in ringerValue.
void Ringer::openList(int index, FieldComboIndicator *row, int focusPos)
{
    if (dragged())
        return;
    setSubwindow(index);
    row->setIsActiveFocus(true);
    timersLoseFocus();
    SetFocusPos(focusPos);
    changeFocus(true);
}

void Ringer::slotRingerSelectionClicked()
{
    openList(2, selection, 0);
}

void Ringer::slotRingerModeClicked()
{
    openList(1, mode, kModeListPos);
}

// Shows or hides the shared option list to follow the row's active focus. Since RingerTune uses
// the same list object, title, model, selection and click mode are all set afresh on each showing.
void Ringer::showList(FieldComboIndicator *row, const QString &title, ComboBoxListModel *model, int selected)
{
    ComboBoxList *list = OptionList();
    if (list == nullptr)
        return;
    if (!row->getIsActiveFocus()) {
        list->visibleChanged(false);
        return;
    }
    if (list->m_titleLabel != nullptr)
        list->m_titleLabel->changeText(title);
    list->SetModel(model);
    list->setSelectedOptionIndex(selected);
    // RingerTune switches this on for its previews; left on, it would carry over to these lists.
    list->m_isDoubleClickMode = false;
    list->visibleChanged(true);
}

void Ringer::slotRingerSelectionActiveFocusChanged()
{
    showList(selection, tr("Play Ring/Notification on"), selectionModel, ringerSelectionIndex);
}

void Ringer::slotRingerModeActiveFocusChanged()
{
    showList(mode, tr("Play Ring"), modeModel, ringerModeIndex);
}

// Receives the index chosen in the option list and passes it on by subwindow. For 1 and 2 just the
// index and row text change; the list stays open until closeSubWindow, and nothing is submitted
// yet. With -1 the index is dropped.
void Ringer::ringerValue(int index)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " Ringer::ringerValue >> index :" << index << " subwindow :" << subwindow;
    switch (subwindow) {
    case 0: ringerTune->playRing(index); break;
    case 1: setRingerModeIndex(index); break;
    case 2: setRingerSelectionIndex(index); break;
    case 3: notifications->playAlertTone(index); break;
    default: break;
    }
}

// --- Timers ---

void Ringer::slotRingerDelayTimerValueFocusChanged(bool focus)
{
    // Remembers the timer in use, which is how setFieldValueFromQwerty later knows where the
    // keypad's value belongs. Losing focus does not clear the position.
    if (focus)
        SetFocusPos(kDelayRow);
}

void Ringer::slotRingerAckTimerValueFocusChanged(bool focus)
{
    if (focus)
        SetFocusPos(kAckRow);
}

void Ringer::slotRingerDelayTimerValueActiveFocusChanged(bool focus)
{
    if (!focus)
        padRingerDelayTimer();
}

void Ringer::slotRingerAckTimerValueActiveFocusChanged(bool focus)
{
    if (!focus)
        padRingerAckTimer();
}

void Ringer::slotRingerDelayTimerOpenQwerty()
{
    OpenKeypad(delay, kDigitsOnly);
}

void Ringer::slotRingerAckTimerOpenQwerty()
{
    OpenKeypad(acknowledge, kDigitsOnly);
}

// Relies on the focus position still naming the timer the keypad was opened for; with any other
// position no field takes the value.
void Ringer::setFieldValueFromQwerty()
{
    if (FocusPos() == kDelayRow)
        fwin::TakeKeypadValue(delay);
    else if (FocusPos() == kAckRow)
        fwin::TakeKeypadValue(acknowledge);
}

// --- Volumes ---

void Ringer::sliderMoved()
{
    // Takes the focus away from the timers. Position 0 has to be set before changeFocus, which
    // would otherwise put the focus straight back into a timer field.
    timersLoseFocus();
    SetFocusPos(0);
    changeFocus(true);
}

// Reports each move at once, ahead of Save. The position is read from the slider again in
// procSaveOk.
void Ringer::slotRingerVolumeSliderPositionChanged()
{
    sliderMoved();
    if (RingerControl *ringer = gRingerControlDb)
        ringer->ringerVolChanged(quint8(ringerVolume->getPosition()));
}

void Ringer::slotNotificationVolumeSliderPositionChanged()
{
    sliderMoved();
    if (RingerControl *ringer = gRingerControlDb)
        ringer->notificationVolChanged(quint8(notificationVolume->getPosition()));
}

// --- Closing, Back, Save ---

void Ringer::closeSubWindow()
{
    // Closes whatever subwindow names. A child is asked first through procBack and may keep itself
    // open, for instance while its own list is up; then subwindow must stay as it is, hence the
    // early return.
    switch (subwindow) {
    case 0:
    case 3: {
        QWidget *child = subwindow == 0 ? static_cast<QWidget *>(ringerTune) : static_cast<QWidget *>(notifications);
        const int answer = subwindow == 0 ? ringerTune->procBack() : notifications->procBack();
        if (answer == kHandleLocally)
            return;
        SetFocusPos(0);
        // The page is shown and focused before the child is hidden, so the focus does not wander
        // when the child disappears. The child must be hidden before changeFocus, which prefers a
        // visible child.
        fieldArea->setVisible(true);
        indicator->setVisible(true);
        fieldArea->setFocus(Qt::OtherFocusReason);
        if (child == ringerTune)
            ringerTune->changeVisibility(false);
        else
            notifications->changeVisibility(false);
        fwin::SetTitle(tr("Ringtones and Alerts"));
        changeFocus(true);
        break;
    }
    case 1:
    case 2:
        (subwindow == 1 ? mode : selection)->setIsActiveFocus(false);
        SetFocusPos(0);
        changeFocus(true);
        break;
    default:
        break;
    }
    // Comes last, because the steps above still read subwindow to pick the child or row.
    setSubwindow(-1);
}

// On the bare page RingerControl is told of the cancel and the answer is 2. Otherwise the answer
// is 1, even when the child stayed open and closed just its own list.
int Ringer::procBack()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " Ringer::procBack >> subwindow :" << subwindow;
    if (subwindow == -1) {
        if (RingerControl *ringer = gRingerControlDb)
            ringer->cancelButtonClicked();
        return kNotHandleLocally;
    }
    closeSubWindow();
    return kHandleLocally;
}

// Returns 1 when both timers hold text, else 0 with the focus on the first empty one and an alert.
// Only emptiness is tested, not a range. On success the focus goes back to the page.
int Ringer::validateViewData()
{
    if (delay->getValueText().isEmpty()) {
        SetFocusPos(kDelayRow);
        delay->setValueFocus(true);
        Alert(tr("Invalid Ringer Delay Timer"));
        return 0;
    }
    if (acknowledge->getValueText().isEmpty()) {
        SetFocusPos(kAckRow);
        acknowledge->setValueFocus(true);
        Alert(tr("Invalid Ring Acknowlegde Timer"));
        return 0;
    }
    SetFocusPos(0);
    timersLoseFocus();
    changeFocus(true);
    return 1;
}

// Saves the innermost open thing. With a child or list open the result is false and the page's own
// values are not submitted; that takes another Save on the bare page. True means the page passed
// validation, whether or not a RingerControl was there to take the values.
bool Ringer::procSaveOk()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " Ringer::procSaveOk >> subwindow :" << subwindow;
    padRingerDelayTimer();
    padRingerAckTimer();
    switch (subwindow) {
    case 0:
    case 3:
        // The child's Save may re-enter this window (an accepted choice):
        // read subwindow again afterwards.
        if ((subwindow == 0 ? ringerTune->procSaveOk() : notifications->procSaveOk()) == 2 && subwindow != -1)
            closeSubWindow();
        return false;
    case 1:
    case 2:
        // For a list, Save merely closes it: ringerValue has already put the choice into the row.
        closeSubWindow();
        return false;
    default:
        break;
    }
    if (validateViewData() == 0)
        return false;
    // Values travel as quint8 in a fixed argument order. Base 10 reads a leading zero as a plain
    // digit, so 05 becomes 5.
    if (RingerControl *ringer = gRingerControlDb)
        ringer->submitRingerData(quint8(ringerSelectionIndex), quint8(ringerVolume->getPosition()),
                                 quint8(notificationVolume->getPosition()), quint8(ringerModeIndex),
                                 quint8(delay->getValueText().toInt(nullptr, 10)),
                                 quint8(acknowledge->getValueText().toInt(nullptr, 10)), keyTone->getSwitchOnState());
    return true;
}

// Goes through the phone settings window instead of calling procSaveOk directly; without that
// window the button does nothing.
void Ringer::slotSaveButtonClicked()
{
    if (gPhoneSetting != nullptr)
        gPhoneSetting->procSaveOkClicked();
}

// Retranslates in place without touching the chosen values.
void Ringer::slotLanguageChanged()
{
    tunes->changeHeaderText(tr("Ringtones"));
    tunes->changeHintText(tr("Customize the ringer tone for different calls"));
    notes->changeHeaderText(tr("Notifications"));
    notes->changeHintText(tr("Customize the alert tone and notification settings"));
    selection->changeFieldText(tr("Play Ring/Notification on"));
    // The model is refilled before the index is set again, because the setter takes the row text
    // from the model; the other way round the row would keep the old language.
    loadRingerSelectionList();
    setRingerSelectionIndex(ringerSelectionIndex);
    ringerVolume->titleLabel()->changeText(tr("Ringer Volume"));
    notificationVolume->titleLabel()->changeText(tr("Notification Volume"));
    mode->changeFieldText(tr("Play Ring"));
    loadRingerModeList();
    setRingerModeIndex(ringerModeIndex);
    delay->changeFieldText(tr("Ringer Delay Timer"));
    delay->changeFormatText(tr("(sec)"));
    acknowledge->changeFieldText(tr("Ring Acknowledge Timer"));
    acknowledge->changeFormatText(tr("(sec)"));
    keyTone->changeFieldText(tr("Play Key Tone"));
    save->changeButtonText(tr("Save"));
    ringerTune->slotLanguageChanged();
    notifications->slotLanguageChanged();
    // With a child open fieldArea is hidden, and the title belongs to that child.
    if (fieldArea->isVisible())
        fwin::SetTitle(tr("Ringtones and Alerts"));
}
