/*
 * Lets the user pick one of ten tunes for each of six kinds of call, all through the one option
 * list shared with the rest of the settings. A tapped row takes active focus, which opens the
 * list; the host sends list choices to playRing, which either previews a tune or stores it in the
 * active row. Choices stay in each row's choiceIndex until procSaveOk submits all six together.
 * The return values of procBack and procSaveOk tell the host whether this window still has
 * something open.
 */
#include "RingerTune.h"

#include "BaseConfig.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "Flickable.h"
#include "MainWindow.h"
#include "RingerControl.h"
#include "ScrollBar.h"
#include "SettingsKit.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

using namespace settings;

namespace {

// The host tests for the same value 1 to learn that this window stays open.
const int kHandleLocally = 1;
const int kNotHandleLocally = 2;
const int kDragSlack = 5;

// Ties a row's caption to the RingerControl getter that supplies its stored tune.
struct TuneRow {
    const char *caption;
    quint8 (RingerControl::*getter)() const;
};

// The order is the row number used throughout: by the pointer and slot arrays in the constructor,
// by TUNE_ROW_SLOTS and by the arguments of submitRingTuneData. A change here has to be made in
// all of them.
const TuneRow kRows[] = {
    {QT_TRANSLATE_NOOP("RingerTune", "Internal calls"), &RingerControl::internalCallTune},
    {QT_TRANSLATE_NOOP("RingerTune", "External calls"), &RingerControl::externalCallTune},
    {QT_TRANSLATE_NOOP("RingerTune", "Priority calls"), &RingerControl::priorityCallTune},
    {QT_TRANSLATE_NOOP("RingerTune", "Alarm calls"), &RingerControl::alarmCallTune},
    {QT_TRANSLATE_NOOP("RingerTune", "Emergency calls"), &RingerControl::emergencyCallTune},
    {QT_TRANSLATE_NOOP("RingerTune", "Callback and notification calls"), &RingerControl::cbNotificationCallTune},
};

// Tune indexes count from 0 while the names count from 1: index 3 is Ringtone 4.
const char *const kTunes[] = {
    QT_TRANSLATE_NOOP("RingerTune", "Ringtone 1"), QT_TRANSLATE_NOOP("RingerTune", "Ringtone 2"),
    QT_TRANSLATE_NOOP("RingerTune", "Ringtone 3"), QT_TRANSLATE_NOOP("RingerTune", "Ringtone 4"),
    QT_TRANSLATE_NOOP("RingerTune", "Ringtone 5"), QT_TRANSLATE_NOOP("RingerTune", "Ringtone 6"),
    QT_TRANSLATE_NOOP("RingerTune", "Ringtone 7"), QT_TRANSLATE_NOOP("RingerTune", "Ringtone 8"),
    QT_TRANSLATE_NOOP("RingerTune", "Ringtone 9"), QT_TRANSLATE_NOOP("RingerTune", "Ringtone 10"),
};

ComboBoxList *OptionList()
{
    return qobject_cast<ComboBoxList *>(gComboBoxList);
}

}  // namespace

// Leaves the top 46 pixels uncovered by the content, where the host shows the title and its Save
// button.
RingerTune::RingerTune(QWidget *parent, bool visible) : QWidget(parent)
{
    if (parent != nullptr)
        setGeometry(0, 0, parent->width(), parent->height());
    else
        setGeometry(0, 0, 480, 272);
    setObjectName(QStringLiteral("RingerTune"));
    setVisible(visible);
    isOptionListOpened = false;
    pressPosY = 0;
    isDragged = false;
    contentArea = new QWidget(this);
    contentArea->setGeometry(0, 46, 480, 226);
    scrollContent = new QWidget(contentArea);
    scrollContent->setGeometry(0, 0, 480, 226);
    scroll = ListArea(contentArea, scrollContent, QRect(0, 0, 480, 226));
    flick = new Flickable(nullptr);
    flick->activateOn(scroll);

    // Pointers to the named members let one loop create the rows; each row is reachable both by
    // its member and by its number in rows.
    FieldComboIndicator **members[] = {&internalCallCombo, &externalCallCombo, &priorityCallCombo,
                                       &alarmCallCombo,    &emergencyCallCombo, &cbNotificationCallCombo};
    using Slot = void (RingerTune::*)();
    const Slot taps[] = {&RingerTune::slotInternalCallFieldComboClicked, &RingerTune::slotExternalCallFieldComboClicked,
                         &RingerTune::slotPriorityCallFieldComboClicked, &RingerTune::slotAlarmCallFieldComboClicked,
                         &RingerTune::slotEmergencyCallFieldComboClicked,
                         &RingerTune::slotCbnotificationCallFieldComboClicked};
    const Slot focuses[] = {
        &RingerTune::slotInternalCallActiveFocusChanged, &RingerTune::slotExternalCallActiveFocusChanged,
        &RingerTune::slotPriorityCallActiveFocusChanged, &RingerTune::slotAlarmCallActiveFocusChanged,
        &RingerTune::slotEmergencyCallActiveFocusChanged, &RingerTune::slotCbnotificationCallActiveFocusChanged};
    for (int i = 0; i < 6; ++i) {
        FieldComboIndicator *row = new FieldComboIndicator(0, 50 * i, QStringLiteral("RingerTune"),
                                                           tr(kRows[i].caption), tr("Default"), true, true,
                                                           scrollContent, -1, false);
        *members[i] = row;
        rows << row;
    }
    tuneListModel = new ComboBoxListModel(nullptr);
    fillTuneList();
    indicator = new ScrollBar(scroll, scroll->verticalScrollBar(), 74, 0.7f);
    for (int i = 0; i < 6; ++i) {
        connect(rows[i], &FieldComboIndicator::sigClicked, this, taps[i]);
        connect(rows[i], &FieldComboIndicator::sigIsActiveFocusChanged, this, focuses[i]);
    }
    connect(flick, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this, &RingerTune::slotMousePressed);
    connect(flick, &Flickable::sigMouseMove, this, &RingerTune::slotMouseMoveEvent);
    connect(flick, &Flickable::sigMouseRelease, this, &RingerTune::sloMouseReleaseEvent);
    // Six rows of 50 make 300, and 300 - 226 = 74 is the part out of view, the same figure the
    // ScrollBar got above.
    scrollContent->resize(480, 300);
}

// Rows are disconnected first, so that a signal sent during their destruction cannot enter slots
// that read the list of rows. The indicator goes before the scroll area it was built on, and
// contentArea last, after its contents.
RingerTune::~RingerTune()
{
    for (FieldComboIndicator *row : rows)
        disconnect(row, nullptr, this, nullptr);
    qDeleteAll(rows);
    delete indicator;
    delete scroll;
    delete flick;
    delete tuneListModel;
    delete contentArea;
}

void RingerTune::fillTuneList()
{
    tuneListModel->clearModel();
    for (const char *tune : kTunes)
        tuneListModel->addModelData(tr(tune), QString());
    tuneListModel->refresh();
}

// Finds the row the list was opened for, or null when no row has active focus.
FieldComboIndicator *RingerTune::activeRow() const
{
    for (FieldComboIndicator *row : rows)
        if (row->getIsActiveFocus())
            return row;
    return nullptr;
}

// Showing the window loads the stored tunes again, so choices left unsaved earlier are lost. A
// second call while it is already visible returns at once and keeps them.
void RingerTune::changeVisibility(bool state)
{
    if (state == isVisible())
        return;
    setVisible(state);
    contentArea->setVisible(state);
    scrollContent->setVisible(state);
    if (!state)
        return;
    // The list is shared and may still be up for another row, so it is put away before this
    // window's rows are reset.
    if (ComboBoxList *list = OptionList())
        list->visibleChanged(false);
    fwin::SetTitle(tr("Ringtones"));
    for (FieldComboIndicator *row : rows)
        row->setIsActiveFocus(false);
    scroll->verticalScrollBar()->setValue(0);
    const RingerControl *ringer = gRingerControlDb;
    for (int i = 0; i < 6; ++i) {
        // Without a RingerControl each row falls back to index 0, shown as Ringtone 1.
        rows[i]->choiceIndex = ringer != nullptr ? (ringer->*kRows[i].getter)() : 0;
        rows[i]->changeValueText(tuneListModel->getData(rows[i]->choiceIndex));
    }
}

// --- Touch ---

void RingerTune::slotMousePressed(QMouseEvent *event)
{
    pressPosY = event->position().toPoint().y();
}

void RingerTune::slotMouseMoveEvent(QMouseEvent *event)
{
    const int y = event->position().toPoint().y();
    // Up to 5 pixels of movement still count as a tap: after a press at 100, 95 to 105 is a tap,
    // 94 or 106 a drag.
    if (y < pressPosY - kDragSlack || y > pressPosY + kDragSlack)
        isDragged = true;
}

void RingerTune::sloMouseReleaseEvent(QMouseEvent *)
{
    isDragged = false;
}

// --- Rows and the list ---

void RingerTune::rowTapped(int row)
{
    // The tap that ends a drag is swallowed and uses up the mark, so the next tap counts again.
    if (isDragged) {
        isDragged = false;
        return;
    }
    rows[row]->setIsActiveFocus(true);
    // Makes the next procBack stay in this window instead of leaving it.
    isOptionListOpened = true;
}

// Follows the row's active focus: gaining it fills and shows the list, losing it hides the list.
// Other code here therefore closes the list by clearing the row's active focus.
void RingerTune::rowFocusChanged(int row)
{
    ComboBoxList *list = OptionList();
    if (list == nullptr)
        return;
    FieldComboIndicator *r = rows[row];
    if (!r->getIsActiveFocus()) {
        list->visibleChanged(false);
        return;
    }
    if (list->m_titleLabel != nullptr)
        list->m_titleLabel->changeText(tr(kRows[row].caption));
    list->SetModel(tuneListModel);
    list->setSelectedOptionIndex(r->choiceIndex);
    // In this mode a first tap previews a tune and a second accepts it; playRing tells them apart
    // by m_isDoubleClicked.
    list->m_isDoubleClickMode = true;
    list->visibleChanged(true);
}

// Makes the two slots of one row, which the constructor connects by position. The number must be
// the row's place in kRows.
#define TUNE_ROW_SLOTS(name, row)                                                                                      \
    void RingerTune::slot##name##FieldComboClicked() { rowTapped(row); }                                             \
    void RingerTune::slot##name##ActiveFocusChanged() { rowFocusChanged(row); }
TUNE_ROW_SLOTS(InternalCall, 0)
TUNE_ROW_SLOTS(ExternalCall, 1)
TUNE_ROW_SLOTS(PriorityCall, 2)
TUNE_ROW_SLOTS(AlarmCall, 3)
TUNE_ROW_SLOTS(EmergencyCall, 4)
TUNE_ROW_SLOTS(CbnotificationCall, 5)
#undef TUNE_ROW_SLOTS

void RingerTune::playRing(int selectedIndex)
{
    // A single tap plays the tune and moves the highlight, leaving the row's choice alone. A
    // double tap stores the index in the active row and closes the list.
    if (gPrintFuncDebug)
        qDebug().noquote() << " RingerTune::playRing >> index :" << selectedIndex;
    ComboBoxList *list = OptionList();
    if (list == nullptr)
        return;
    if (!list->m_isDoubleClicked) {
        if (RingerControl *ringer = gRingerControlDb)
            ringer->ringerTuneChanged(quint8(selectedIndex));
        list->setSelectedOptionIndex(selectedIndex);
        list->m_isPreviewPlaying = true;
        return;
    }
    TuneMenuClosed();
    // The row is looked up before its active focus is cleared, since afterwards activeRow would no
    // longer find it.
    FieldComboIndicator *row = activeRow();
    if (row == nullptr)
        return;
    row->setIsActiveFocus(false);
    row->choiceIndex = selectedIndex;
    row->changeValueText(tuneListModel->getData(selectedIndex));
}

// With a list opened from a row, clears that row's active focus and answers 1, so the host keeps
// this window. Otherwise the answer is 2 and the host closes it.
int RingerTune::procBack()
{
    TuneMenuClosed();
    if (!isOptionListOpened)
        return kNotHandleLocally;
    if (FieldComboIndicator *row = activeRow())
        row->setIsActiveFocus(false);
    isOptionListOpened = false;
    return kHandleLocally;
}

// Returns 1 when the visible list took the Save, 2 when the six tunes were handed over. The host
// tries to close this window on 2 alone; 2 is also returned without a RingerControl.
int RingerTune::procSaveOk()
{
    ComboBoxList *list = OptionList();
    if (list != nullptr && list->isVisible()) {
        // Accepts the highlighted tune through the host, as a second tap.
        list->emitDoubleClickOption();
        return 1;
    }
    // Arguments follow the row order of kRows, from internal calls to callback and notification
    // calls.
    if (RingerControl *ringer = gRingerControlDb)
        ringer->submitRingTuneData(quint8(rows[0]->choiceIndex), quint8(rows[1]->choiceIndex),
                                   quint8(rows[2]->choiceIndex), quint8(rows[3]->choiceIndex),
                                   quint8(rows[4]->choiceIndex), quint8(rows[5]->choiceIndex));
    return 2;
}

// The model is refilled first because the row texts are read back from it; choiceIndex does not
// depend on the language.
void RingerTune::slotLanguageChanged()
{
    fillTuneList();
    for (int i = 0; i < 6; ++i) {
        rows[i]->changeFieldText(tr(kRows[i].caption));
        rows[i]->changeValueText(tuneListModel->getData(rows[i]->choiceIndex));
    }
    if (isVisible())
        fwin::SetTitle(tr("Ringtones"));
}
