/*
 * Runs the phone settings window: a scrolling list of rows and the child windows they open, one at
 * a time. A row click stores the child's number in subwindow, shows the child and hides the list;
 * Save, Back, keypad text and focus are then dispatched by a switch on that number. closeSubWindow
 * is the way back to the list and resets subwindow to -1. The language row works differently: it
 * opens the shared option list over the visible rows, and its choice passes through the host
 * before it is submitted to the Phone model. A trip to Contacts hides the whole window, and the
 * global isContactViewOpen makes the next showing resume in the transfer child.
 */
#include "PhoneSetting.h"

#include "AccessoriesView.h"
#include "Advance.h"
#include "BaseConfig.h"
#include "Button.h"
#include "CallAnswerView.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "DisplaySetting.h"
#include "FieldComboIndicator.h"
#include "Flickable.h"
#include "MainWindow.h"
#include "OneTouchXfer.h"
#include "Phone.h"
#include "Ringer.h"
#include "RowElementType7.h"
#include "ScrollBar.h"
#include "FeatureWindowKit.h"
#include "SettingsKit.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

using namespace settings;

PhoneSetting *gPhoneSetting = nullptr;

namespace {

// Vertical movement in pixels that still counts as a click. After a press at y 100, positions 95
// to 105 leave it a click, while 94 or 106 turns it into a drag.
const int kDragSlack = 5;
const int kHandleLocally = 1;
const int kNotHandleLocally = 2;

// The Language_e order.
const char *const kLanguages[] = {
    QT_TRANSLATE_NOOP("PhoneSetting", "English"), QT_TRANSLATE_NOOP("PhoneSetting", "French"),
    QT_TRANSLATE_NOOP("PhoneSetting", "German"),  QT_TRANSLATE_NOOP("PhoneSetting", "Spanish"),
    QT_TRANSLATE_NOOP("PhoneSetting", "portuguese"), QT_TRANSLATE_NOOP("PhoneSetting", "Italian"),
};

// One list row. The texts are kept untranslated so that slotOnLanguageChanged can pass them
// through tr() again whenever the language changes; y is the row's top inside fieldArea.
struct RowText {
    int y;
    const char *header;
    const char *hint;
};

// The seven child rows, in list order (the Language row sits at 300).
const RowText kRows[] = {
    {0, QT_TRANSLATE_NOOP("PhoneSetting", "Ringtones and Alerts"),
     QT_TRANSLATE_NOOP("PhoneSetting", "Customize the ringer tunes and alert notifications")},
    {50, QT_TRANSLATE_NOOP("PhoneSetting", "Display"), QT_TRANSLATE_NOOP("PhoneSetting", "Change display settings")},
    {100, QT_TRANSLATE_NOOP("PhoneSetting", "Time Format"), QT_TRANSLATE_NOOP("PhoneSetting", "Change time format")},
    {150, QT_TRANSLATE_NOOP("PhoneSetting", "Call"),
     QT_TRANSLATE_NOOP("PhoneSetting", "Manage automatic answer of the call ")},
    {200, QT_TRANSLATE_NOOP("PhoneSetting", "Fixed Transfer Number"),
     QT_TRANSLATE_NOOP("PhoneSetting", "Configure the number for one touch transfer")},
    {250, QT_TRANSLATE_NOOP("PhoneSetting", "Accessories"),
     QT_TRANSLATE_NOOP("PhoneSetting", "Manage Headset connectivity")},
    {350, QT_TRANSLATE_NOOP("PhoneSetting", "Advanced Settings"),
     QT_TRANSLATE_NOOP("PhoneSetting", "Change advanced audio settings like MIC Volume etc.")},
};

// The cast gives null when there is no list or the global holds another type, so callers must
// check the result.
ComboBoxList *OptionList()
{
    return qobject_cast<ComboBoxList *>(gComboBoxList);
}

}  // namespace

PhoneSetting::PhoneSetting(QWidget *parent, bool visible) : FeatureWindowBase(parent)
{
    gPhoneSetting = this;
    if (parent != nullptr)
        setGeometry(parent->x(), parent->y(), parent->width(), parent->height());
    else
        setGeometry(0, 0, 480, 272);
    setObjectName(QStringLiteral("Phone Setting"));
    setVisible(visible);
    isDragged = false;
    subwindow = -1;
    languageSelection = currentLanguage();

    fieldArea = new QWidget(this);
    fieldArea->setGeometry(0, 46, 480, 226);
    scroll = ListArea(this, fieldArea, QRect(0, 46, 480, 226));
    flick = new Flickable(this);
    flick->activateOn(scroll);

    using Slot = void (PhoneSetting::*)();
    // Runs parallel to kRows: slot i serves row i, so both must be reordered together. List order
    // is not subwindow order: the row at index 4 opens subwindow 7 and the one at index 5 opens
    // subwindow 4.
    const Slot rowSlots[] = {&PhoneSetting::slotRingerElemClicked,    &PhoneSetting::slotDisplayElemClicked,
                             &PhoneSetting::slotDateAndTimeElemClicked, &PhoneSetting::slotCallElemClicked,
                             &PhoneSetting::slotXferNumElemClicked,   &PhoneSetting::slotAccessoriesElemClicked,
                             &PhoneSetting::slotAdvanceSettElemClicked};
    for (int i = 0; i < 7; ++i) {
        // The language row is built just before the row at 350, filling the gap at 300. It stays
        // out of elements, so elements[i] keeps matching kRows[i].
        if (kRows[i].y == 350) {
            language = new FieldComboIndicator(0, 300, QStringLiteral("Language"), tr("Language"), tr("Default"),
                                               true, true, fieldArea, -1, false);
            connect(language, &FieldComboIndicator::sigIsActiveFocusChanged, this,
                    &PhoneSetting::slotLanguageActiveFocusChanged);
            connect(language, &FieldComboIndicator::sigClicked, this, &PhoneSetting::slotLanguageCompClicked);
        }
        RowElementType7 *row = new RowElementType7(fieldArea, tr(kRows[i].header), tr(kRows[i].hint), true);
        row->move(0, kRows[i].y);
        connect(row, &RowElementType7::sigClicked, this, rowSlots[i]);
        elements << row;
    }

    languages = new ComboBoxListModel(nullptr);
    languages->clearModel();
    for (const char *text : kLanguages)
        languages->addModelData(tr(text), QString());
    languages->refresh();
    // With -1 no language is known, and the row keeps the "Default" it was built with.
    if (languageSelection != -1)
        language->changeValueText(languages->getData(languageSelection));

    // All children start hidden and are created once; opening a row only shows an existing one.
    ringer = new Ringer(this, false);
    display = new DisplaySetting(this, false);
    callAnswer = new callAnswerType(this, false);
    accessory = new accessories(this, false);
    advance = new Advance(this, false);
    transfer = new OneTouchXfer(this, false);
    connect(transfer, &OneTouchXfer::sigRedirectToContact, this, &PhoneSetting::slotRedirectToContact);
    indicator = new ScrollBar(scroll, scroll->verticalScrollBar(), 174, 0.53f);
    // Eight rows of 50 pixels make 400. The viewport shows 226 of them, so the list can scroll by
    // 174.
    fieldArea->resize(480, 400);

    connect(flick, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this, &PhoneSetting::slotMousePressed);
    connect(flick, &Flickable::sigMouseMove, this, &PhoneSetting::slotMouseMoveEvent);
    connect(flick, &Flickable::sigMouseRelease, this, &PhoneSetting::slotMousereleaseEvent);
    if (Phone *phone = gPhoneDb) {
        // The handles are kept because the Phone model is not owned here: the destructor uses them
        // to cut these links before it deletes the language row that both slots write to.
        modelConnections << connect(phone, &Phone::sigLangChangeRejected, this,
                                    &PhoneSetting::slotLanguageChangedRejected);
        modelConnections << connect(phone, &Phone::sigLanguageChanged, this, &PhoneSetting::slotLanguageChanged);
    }

    // Created last so that it stacks above the child windows; the transfer child, for one, is as
    // large as this whole window. It takes the 90 pixels right of x 390, which is why titles
    // shrink to 390 while it shows.
    save = new Button(this, 390, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    save->setVisible(false);
    connect(save, &Button::sigRectClicked, this, &PhoneSetting::slotSaveButtonClicked);
}

PhoneSetting::~PhoneSetting()
{
    // All links into this object are cut before any part is deleted, since a late signal would run
    // a slot on freed widgets. The rows and the indicator are then deleted ahead of the scroll
    // area they sit in. fieldArea needs no delete of its own, because its Qt parent frees it.
    for (const QMetaObject::Connection &c : modelConnections)
        disconnect(c);
    disconnect(flick, nullptr, this, nullptr);
    disconnect(transfer, nullptr, this, nullptr);
    delete save;
    qDeleteAll(elements);
    delete language;
    delete languages;
    delete ringer;
    delete display;
    delete callAnswer;
    delete accessory;
    delete advance;
    delete transfer;
    delete indicator;
    delete flick;
    delete scroll;
    // Cleared only while it still points here, so a window constructed later keeps its
    // registration.
    if (gPhoneSetting == this)
        gPhoneSetting = nullptr;
}

int PhoneSetting::currentLanguage() const
{
    const Phone *phone = gPhoneDb;
    return phone != nullptr ? phone->currentLanguage() : -1;
}

// --- Touch ---

void PhoneSetting::slotMousePressed(QMouseEvent *event)
{
    pressPosY = event->position().toPoint().y();
}

void PhoneSetting::slotMouseMoveEvent(QMouseEvent *event)
{
    const int y = event->position().toPoint().y();
    if (y < pressPosY - kDragSlack || y > pressPosY + kDragSlack)
        isDragged = true;
}

void PhoneSetting::slotMousereleaseEvent(QMouseEvent *)
{
    isDragged = false;
}

bool PhoneSetting::dragged()
{
    if (!isDragged)
        return false;
    // The flag is used up by the click it suppresses, so the next click opens its row normally.
    isDragged = false;
    return true;
}

// --- Rows ---

void PhoneSetting::openChild(int index, bool withSave)
{
    subwindow = index;
    save->setVisible(withSave);
}

void PhoneSetting::slotRingerElemClicked()
{
    if (dragged())
        return;
    openChild(0, false);
    ringer->changeVisibility(true);
    ringer->changeFocus(true);
    phoneSettingRectVisibleChanged(false);
}

void PhoneSetting::slotDisplayElemClicked()
{
    if (dragged())
        return;
    openChild(1, true);
    display->changeVisibility(true);
    display->changeFocus(true);
    phoneSettingRectVisibleChanged(false);
}

void PhoneSetting::slotDateAndTimeElemClicked()
{
    if (dragged())
        return;
    openChild(2, true);
    // Time format and headset share one accessories object. This flag tells it which of the two to
    // present, so it is set before the window is shown; slotAccessoriesElemClicked passes true
    // instead.
    accessory->changeIsHeadsetWindow(false);
    accessory->changeVisibility(true);
    accessory->setFocus(Qt::OtherFocusReason);
    phoneSettingRectVisibleChanged(false);
}

void PhoneSetting::slotCallElemClicked()
{
    if (dragged())
        return;
    openChild(3, true);
    callAnswer->changeVisibility(true);
    callAnswer->changeFocus(true);
    phoneSettingRectVisibleChanged(false);
}

void PhoneSetting::slotAccessoriesElemClicked()
{
    if (dragged())
        return;
    openChild(4, true);
    accessory->changeIsHeadsetWindow(true);
    accessory->changeVisibility(true);
    accessory->setFocus(Qt::OtherFocusReason);
    phoneSettingRectVisibleChanged(false);
}

void PhoneSetting::slotAdvanceSettElemClicked()
{
    if (dragged())
        return;
    openChild(6, true);
    advance->changeVisibility(true);
    advance->setFocus(Qt::OtherFocusReason);
    phoneSettingRectVisibleChanged(false);
}

void PhoneSetting::slotXferNumElemClicked()
{
    if (dragged())
        return;
    openChild(7, true);
    phoneSettingRectVisibleChanged(false);
    transfer->changeVisibility(true);
    transfer->changeFocus(true);
}

void PhoneSetting::slotLanguageCompClicked()
{
    if (dragged())
        return;
    // The rows stay visible behind the option list, so scrolling is locked until closeSubWindow
    // releases it. openChild is not used, because this choice needs neither the Save button nor a
    // hidden list. Making the row active leads to slotLanguageActiveFocusChanged, which fills and
    // shows the option list.
    flick->scrollLock = true;
    subwindow = 5;
    language->setIsActiveFocus(true);
    SetFocusPos(1);
}

void PhoneSetting::slotLanguageActiveFocusChanged()
{
    ComboBoxList *list = OptionList();
    if (list == nullptr)
        return;
    if (!language->getIsActiveFocus()) {
        list->visibleChanged(false);
        return;
    }
    if (list->m_titleLabel != nullptr)
        list->m_titleLabel->changeText(tr("Language"));
    // The option list is shared with other windows such as Notifications, so everything it shows
    // is set anew each time. Double-click mode is off here, whereas the tune list turns it on to
    // allow previews.
    list->SetModel(languages);
    list->setSelectedOptionIndex(languageSelection);
    list->m_isDoubleClickMode = false;
    list->visibleChanged(true);
}

void PhoneSetting::slotRedirectToContact()
{
    emit sigRedirectToContact();
}

// --- Sub-windows ---

void PhoneSetting::closeSubWindow()
{
    // Each case undoes what its row's click slot did. With no child open there is nothing to
    // close, and the list's title and focus are left alone.
    switch (subwindow) {
    case -1:
        return;
    case 0:
        ringer->changeFocus(false);
        ringer->changeVisibility(false);
        break;
    case 1:
        display->changeFocus(false);
        display->changeVisibility(false);
        break;
    case 2:
    case 4:
        accessory->clearFocus();
        accessory->changeVisibility(false);
        break;
    case 3:
        callAnswer->changeFocus(false);
        callAnswer->changeVisibility(false);
        break;
    case 5:
        flick->scrollLock = false;
        // Dropping the row's active focus also closes the option list, through
        // slotLanguageActiveFocusChanged.
        language->setIsActiveFocus(false);
        SetFocusPos(0);
        break;
    case 6:
        advance->clearFocus();
        advance->changeVisibility(false);
        break;
    case 7:
        // Must be cleared before phoneSettingRectVisibleChanged(true) below, which would otherwise
        // show the transfer child again instead of the list.
        isContactViewOpen = false;
        transfer->changeFocus(false);
        transfer->changeVisibility(false);
        break;
    default:
        break;
    }
    // Reset before changeFocus(true), so that its default branch gives the focus to this window
    // and not to the child just closed.
    subwindow = -1;
    SetFocusPos(0);
    phoneSettingRectVisibleChanged(true);
    changeFocus(true);
}

void PhoneSetting::phoneSettingRectVisibleChanged(bool shown)
{
    fieldArea->setVisible(shown);
    indicator->setVisible(shown);
    if (!shown)
        return;
    // While the contact trip is still marked as open, the transfer child takes the place of the
    // list: the title stays narrow for the Save button and fieldArea is hidden again.
    if (isContactViewOpen) {
        fwin::SetTitleWidth(390);
        save->setVisible(true);
        transfer->changeVisibility(true);
        transfer->changeFocus(true);
        fieldArea->setVisible(false);
        return;
    }
    fwin::SetTitleWidth(480);
    fwin::SetTitle(tr("Phone Settings"));
    save->setVisible(false);
}

void PhoneSetting::loadSubWindowValues()
{
    // Brings the children back in line with the models and drops edits left from an earlier visit.
    // The transfer child is absent because it reads its number each time it is shown.
    setLanguageSelection(currentLanguage());
    ringer->loadValuesFromDb();
    display->loadValuesFromDb();
    callAnswer->loadValuesFromDb();
    advance->loadValuesFromDb();
}

void PhoneSetting::changeVisibility(bool visible)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " PhoneSetting::changeVisibility >> visible :" << visible << " subwindow :" << subwindow;
    if (visible == isVisible())
        return;
    if (!visible) {
        // Has to come before the window itself is hidden. Afterwards the child would already
        // report itself invisible, its changeVisibility would return early, and the title width
        // would stay at 390.
        transfer->changeVisibility(false);
        setVisible(false);
        return;
    }
    setVisible(true);
    fieldArea->setVisible(false);
    // Back from Contacts: the window resumes in the transfer child, which takes the pick as it
    // becomes visible. The reset and the reload below are skipped. setVisible(true) has to run
    // first, because a child of a hidden window never counts as visible.
    if (isContactViewOpen) {
        subwindow = 7;
        transfer->changeVisibility(true);
        fwin::SetTitleWidth(390);
        return;
    }
    subwindow = -1;
    SetFocusPos(0);
    loadSubWindowValues();
    // Plain setVisible is enough here, since phoneSettingRectVisibleChanged(true) below sets the
    // title and its width for the list.
    for (QWidget *child : {static_cast<QWidget *>(transfer), static_cast<QWidget *>(ringer),
                           static_cast<QWidget *>(display),
                           static_cast<QWidget *>(callAnswer), static_cast<QWidget *>(accessory)})
        child->setVisible(false);
    language->setIsActiveFocus(false);
    advance->setVisible(false);
    phoneSettingRectVisibleChanged(true);
    scroll->verticalScrollBar()->setValue(0);
}

void PhoneSetting::changeFocus(bool focus)
{
    if (focus == hasFocus())
        return;
    if (!focus) {
        clearFocus();
        return;
    }
    // Focus goes to the open child. For the language choice it stays on this window, and a number
    // without a child falls back to the list.
    switch (subwindow) {
    case 0: ringer->changeFocus(true); break;
    case 1: display->changeFocus(true); break;
    case 2:
    case 4: accessory->setFocus(Qt::OtherFocusReason); break;
    case 3: callAnswer->changeFocus(true); break;
    case 5: setFocus(Qt::OtherFocusReason); break;
    case 6: advance->setFocus(Qt::OtherFocusReason); break;
    case 7: transfer->changeFocus(true); break;
    default:
        subwindow = -1;
        setFocus(Qt::OtherFocusReason);
        break;
    }
}

// --- Host events ---

void PhoneSetting::slotSaveButtonClicked()
{
    procSaveOkClicked();
}

void PhoneSetting::procSaveOkClicked()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " PhoneSetting::procSaveOkClicked >> subwindow :" << subwindow;
    // A child answers 0 to stay open, for example when the transfer number is empty; any other
    // result closes it. With the list showing, the default case returns and Save does nothing.
    int result = 0;
    switch (subwindow) {
    case 0: result = ringer->procSaveOk() ? 1 : 0; break;
    case 1: result = display->procSaveOk(); break;
    case 2:
    case 4: result = accessory->procSaveOk(); break;
    case 3: result = callAnswer->procSaveOk(); break;
    // Nothing is submitted for the language here: Save only closes the option list, and a choice
    // goes through setLanguageValue.
    case 5: result = 1; break;
    case 6: result = advance->procSaveOk(); break;
    case 7: result = transfer->procSaveOk(); break;
    default: return;
    }
    if (result != 0)
        closeSubWindow();
}

int PhoneSetting::procBackClicked()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " PhoneSetting::procBackClicked >> subwindow :" << subwindow;
    switch (subwindow) {
    case -1:
        return kNotHandleLocally;
    case 0:
        // The ringer child has levels of its own. If it used Back to close one of them, it stays
        // open as the current child.
        if (ringer->procBack() == kHandleLocally)
            return kHandleLocally;
        // Reloading throws away unsaved edits, so the child shows the stored values when it is
        // next opened.
        ringer->loadValuesFromDb();
        break;
    case 1:
        display->loadValuesFromDb();
        break;
    case 3:
        callAnswer->loadValuesFromDb();
        break;
    default:
        break;
    }
    closeSubWindow();
    return kHandleLocally;
}

void PhoneSetting::setFieldValueFromQwerty()
{
    // Only children listed here receive keypad text; with any other subwindow the call does
    // nothing.
    switch (subwindow) {
    case 0: ringer->setFieldValueFromQwerty(); break;
    case 1: display->setFieldValueFromQwerty(); break;
    case 3: callAnswer->setFieldValueFromQwerty(); break;
    case 7: transfer->setFieldValueFromQwerty(); break;
    default: break;
    }
}

void PhoneSetting::ringerValue(int index)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " PhoneSetting::ringerValue >> index :" << index;
    ringer->ringerValue(index);
}

// --- Language ---

void PhoneSetting::setLanguageValue(int index)
{
    // The choice is stored before the signal, because submitLanguage sends whatever
    // languageSelection holds. The host must answer inside the emit, through a direct connection.
    // Say English (0) is current and German (2) is picked: if submitLanguage runs during the emit,
    // 2 is sent; if not, the flag is still false and the row returns to 0.
    setLanguageSelection(index);
    languageSubmitted = false;
    emit sigLanguageChanged();
    // The host refused the choice (keypad lock, a pending request).
    if (!languageSubmitted)
        setLanguageSelection(currentLanguage());
}

bool PhoneSetting::submitLanguage()
{
    languageSubmitted = true;
    Phone *phone = gPhoneDb;
    // True means only that the request went out. The row keeps the new choice until the Phone
    // model reports a change or a rejection, and both slots then read the model again. If sending
    // fails, the old language returns at once.
    const bool sent = phone != nullptr && phone->submitSelectedLanguage(quint8(languageSelection));
    if (!sent)
        setLanguageSelection(currentLanguage());
    return sent;
}

void PhoneSetting::setLanguageSelection(int language)
{
    languageSelection = language;
    // The parameter hides the member of the same name, hence this->. An index of 3 shows
    // "Spanish", and -1 shows "Default".
    this->language->changeValueText(language == -1 ? tr("Default")
                                                   : tr(languages->getData(language).toUtf8().constData()));
}

void PhoneSetting::slotLanguageChanged()
{
    // Rereads the setting only. Translating the texts anew is the job of slotOnLanguageChanged.
    setLanguageSelection(currentLanguage());
}

void PhoneSetting::slotLanguageChangedRejected()
{
    DebugMsg(QStringLiteral("QML:Lang Change Rejected"));
    setLanguageSelection(currentLanguage());
}

void PhoneSetting::slotOnLanguageChanged()
{
    save->changeButtonText(tr("Save"));
    // Relies on elements having been filled in kRows order by the constructor.
    for (int i = 0; i < elements.size(); ++i) {
        elements[i]->changeHeaderText(tr(kRows[i].header));
        elements[i]->changeHintText(tr(kRows[i].hint));
    }
    language->changeFieldText(tr("Language"));
    ringer->slotLanguageChanged();
    display->slotLanguageChanged();
    accessory->slotLanguageChanged();
    callAnswer->slotLanguageChanged();
    advance->slotLanguageChanged();
    transfer->slotLanguageChanged();
    // The title is rewritten only while the list shows; with a child open it would overwrite the
    // child's own title.
    if (fieldArea->isVisible())
        fwin::SetTitle(tr("Phone Settings"));
}
