// The directory window: the row options and their requests, the add/edit
// pane, the keyboards and the title buttons with the model's answers.
#include "Contacts.h"

#include "CallHandler.h"
#include "CallScreenBase.h"
#include "ComboBoxList.h"
#include "Contact.h"
#include "ContactsParts.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "InputValidators.h"
#include "KeyboardHost.h"
#include "LineEdit.h"
#include "MainWindow.h"
#include "QwertyAlphaNumeric.h"
#include "ScrollBar.h"
#include "SearchEditBox.h"

#include <QDebug>
#include <QListView>

using namespace directory;

// --- Option list and actions ---

bool Contacts::isSelectedPresenceEnabled() const
{
    // No selected row and no contact model both read as presence off, which makes
    // prepareOptionList() offer Enable Presence.
    const Row row = selectedRow();
    const Contact *contacts = gContactDb;
    return row.valid && contacts && contacts->isPresenceEnable(quint16(row.contactIndex));
}

// Fills the option popup for the selected row. The order of the texts is a contract with
// setOptionButtonSelectIndex(), which sees just the index: an editable type 1 row gives Call 0,
// Edit 1, Delete 2, Add to Favorites 3, while a row of another type gives Call 0, the presence
// toggle 1 and favorites 2. A change of order here needs the same change there.
void Contacts::prepareOptionList()
{
    optionListModel.clearModel();
    const Row row = selectedRow();
    QStringList texts{tr("Call")};
    if (row.type == 1) {
        // Edit and Delete appear outside the favorites window when isGlobalDirEnabled and
        // inDirPart1 both hold. The editable flag in setOptionButtonSelectIndex() repeats this
        // test; if the two differed, index 1 could open the edit pane where the list said Add to
        // Favorites.
        if (isFavouriteWindow)
            texts << tr("Remove from Favorites");
        else if (isGlobalDirEnabled && row.inDirPart1)
            texts << tr("Edit") << tr("Delete") << tr("Add to Favorites");
        else
            texts << tr("Add to Favorites");
    } else {
        texts << (isSelectedPresenceEnabled() ? tr("Disable Presence") : tr("Enable Presence"));
        texts << (isFavouriteWindow ? tr("Remove from Favorites") : tr("Add to Favorites"));
    }
    for (const QString &t : texts)
        optionListModel.addModelData(t, QString());
    // The count varies with the row: two texts for a type 1 favorite, three for a row of another
    // type, four for an editable one.
    if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList))
        list->m_optionCountOverride = int(texts.size());
}

// Opens or closes the option popup and locks scrolling of the list while it is open. A call with
// the present state returns early, so slotBlockEventChange() runs once per real change.
void Contacts::changeOptionListVisibility(bool open)
{
    if (open == isOptionListOpen)
        return;
    isOptionListOpen = open;
    slotBlockEventChange();
    flickable->scrollLock = open;
    if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList))
        list->visibleChanged(open);
    // Five rows are the first count to overflow the list: 5 * 50 = 250 against a height of 226,
    // while four take 200.
    scrollBar->setVisible(rows() >= 5 && !open && isFavouriteWindow);
    // Forgets the last option on closing. Without this, picking the same option at the next
    // opening would be dropped as unchanged.
    if (!open)
        setOptionButtonSelectIndex(-1);
}

// The direction comes from the window, not from the row: the favorites window removes, the full
// directory adds.
void Contacts::favouriteStep(const Row &row)
{
    Contact *contacts = gContactDb;
    if (isFavouriteWindow) {
        qDebug() << "Contact: Remove From Favorites Called";
        if (contacts)
            contacts->removeFavouriteEntry(row.name, row.number, row.contactIndex, row.type, row.presenceStatus,
                                           row.tupleNote, false);
        contactCountChanged();
    } else {
        qDebug() << "Contact: Add to Favorites Called";
        if (!contacts || !contacts->addFavouriteEntry(row.name, row.number, row.contactIndex, row.type))
            fwin::Alert(tr("Can't add. Favorites is full."));
    }
}

// Carries out the option at this index, numbered as prepareOptionList() built the list. Returns 0
// for an unchanged index, for the reset value -1 and when no row is valid, otherwise 1. The index
// is stored before the row is checked, so a repeat is ignored until another value arrives.
int Contacts::setOptionButtonSelectIndex(int index)
{
    if (index == selectedOptionIndex)
        return 0;
    selectedOptionIndex = index;
    if (index == -1)
        return 0;
    const Row row = selectedRow();
    if (!row.valid)
        return 0;
    const bool editable = row.type == 1 && !isFavouriteWindow && isGlobalDirEnabled && row.inDirPart1;
    if (index == 0) {
        emit sigCallClicked(3);
    } else if (index == 1 && editable) {
        isAddMode = false;
        changeAddEditWindowItemVisibility(true);
        noContactsLabel->setVisible(false);
        nameFieldValue->changevalueText(row.name);
        numberFieldValue->changevalueText(row.number);
        editRowIndex = listView->currentIndex().row();
        // Keeps the row as it was before editing, because the list index is reset below.
        // slotSaveButtonClicked() and editClicked() work from this copy instead of selectedRow().
        editContact = row;
    } else if (index == 1 && row.type != 1) {
        if (Contact *contacts = gContactDb) {
            // The same test chose the option's text, so an enabled contact leaves the buddy list
            // and another one joins it.
            if (isSelectedPresenceEnabled())
                contacts->removeBudyList(quint16(row.contactIndex), row.number);
            else
                contacts->addBudyList(quint16(row.contactIndex), row.number);
        }
    } else if (index == 2 && editable) {
        // Deletion waits for the dialog, and deleteClicked() reads the selected row again. The
        // early return skips setContactListIndex(-1), so the selection is left in place for it.
        emit sigOpenConfirmationDialog();
        return 1;
    } else if (index >= 1 && index <= 3) {
        // Favorites sits at index 1 for a type 1 row that is not editable, at 2 for a row of
        // another type and at 3 for an editable one.
        favouriteStep(row);
    }
    setContactListIndex(-1);
    return 1;
}

void Contacts::emitSigDeleteClicked()
{
    emit sigDeleteClicked();
}

// Asks the call handler to call the selected row and passes keyEvent on to it. The call screen is
// started after the handler accepts, so a refused call leaves it alone. The result is 1 for an
// accepted request even when there is no call screen.
int Contacts::callClicked(int keyEvent)
{
    fwin::Trace(QStringLiteral("Contacts:Call clicked "));
    const Row row = selectedRow();
    if (!row.valid || gCallHandlerDb == nullptr)
        return 0;
    const bool sent = gCallHandlerDb->sendCallFromContact(quint8(row.type), row.name, row.number, row.contactIndex,
                                                          quint8(keyEvent));
    if (sent)
        if (gCallScreen != nullptr)
            gCallScreen->makeCall(row.name, row.number);
    return sent ? 1 : 0;
}

// Submits the fields as they stand; the checks run earlier, in slotSaveButtonClicked(). Returns 0
// without a model or when the model refuses.
int Contacts::addClicked()
{
    Contact *contacts = gContactDb;
    return contacts && contacts->submitAddEntry(nameFieldValue->getValueText(), numberFieldValue->getValueText()) ? 1
                                                                                                                  : 0;
}

int Contacts::editClicked()
{
    if (!editContact.valid)
        return 0;
    Contact *contacts = gContactDb;
    // Sends the kept name, number and index beside the typed values, so the model gets both the
    // old entry and its replacement.
    return contacts && contacts->submitEditEntry(editContact.name, editContact.number, nameFieldValue->getValueText(),
                                                 numberFieldValue->getValueText(), editContact.contactIndex)
               ? 1
               : 0;
}

int Contacts::deleteClicked()
{
    // The row must be read before the list index is reset on the next line, or the entry to delete
    // would be lost.
    const Row row = selectedRow();
    setContactListIndex(-1);
    if (!row.valid)
        return 0;
    Contact *contacts = gContactDb;
    return contacts && contacts->submitDeleteEntry(row.name, row.number, row.contactIndex) ? 1 : 0;
}

// --- Add and edit pane ---

void Contacts::slotAddButtonClicked()
{
    isAddMode = true;
    // Drops the row of an earlier edit, so that editClicked() has no stale contact to submit.
    editContact = Row();
    changeAddEditWindowItemVisibility(true);
    noContactsLabel->setVisible(false);
}

// Stops at the first failure, alerts and moves the focus to that field; the name comes before the
// number. The number is tested for being empty and nothing more. Returns 1 when both pass.
int Contacts::validateContactData()
{
    const QString name = nameFieldValue->getValueText();
    if (name.isEmpty()) {
        fwin::Alert(tr("Invalid Name"));
        nameFieldValue->setValueFocus(true);
        return 0;
    }
    if (!isValidName(name)) {
        fwin::Alert(tr("Invalid name. <,>,") + QLatin1Char('"') + tr(" and special characters are not allowed."));
        nameFieldValue->setValueFocus(true);
        return 0;
    }
    if (numberFieldValue->getValueText().isEmpty()) {
        fwin::Alert(tr("Invalid Number"));
        numberFieldValue->setValueFocus(true);
        return 0;
    }
    return 1;
}

// Serves both modes of the pane. Nothing is submitted here: the signals announce the request, and
// this method closes the pane just for an edit that changed nothing.
void Contacts::slotSaveButtonClicked()
{
    if (validateContactData() != 1)
        return;
    addEditWindow->setFocus(Qt::OtherFocusReason);
    nameFieldValue->setValueFocus(false);
    numberFieldValue->setValueFocus(false);
    // With the position at 0, setFieldValueFromQwerty() writes to neither field while the pane is
    // open, so keyboard text arriving after Save cannot alter them.
    fwin::SetFocusPos(0);
    if (isAddMode) {
        emit sigAddClicked();
        return;
    }
    if (!editContact.valid)
        return;
    if (editContact.name == nameFieldValue->getValueText() && editContact.number == numberFieldValue->getValueText()) {
        changeAddEditWindowItemVisibility(false);
        searchBox->changeFocus(true);
        return;
    }
    emit sigEditClicked();
}

// --- Keyboards ---

void Contacts::openAlphaKeyboard(const QString &title, int length, const QString &value, int cursor)
{
    QwertyAlphaNumeric *keyboard = gAlphaNumQwertyComp;
    if (keyboard == nullptr)
        return;
    keyboard->setFieldTitle(title);
    keyboard->setFieldLength(length);
    keyboard->setFieldValueText(value);
    keyboard->setFeatureId(6);
    // The main window switches the keyboard if there is one; otherwise the KeyboardHost() hook
    // does, provided it is set.
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(1);
    else if (KeyboardHost().changeCurrentQwertyType)
        KeyboardHost().changeCurrentQwertyType(1);
    slotBlockEventChange();
    // The cursor follows the text, since a position has meaning only within the value already
    // loaded.
    keyboard->setInputFieldCurPos(cursor);
    keyboard->setFocus(Qt::OtherFocusReason);
}

void Contacts::slotSigOpenQwerty()
{
    searchBox->changeFocus(false);
    openAlphaKeyboard(tr("Search"), 24, searchBox->lineEdit->text(), searchBox->lineEdit->cursorPosition());
}

void Contacts::slotNameFieldOpenQwerty()
{
    openAlphaKeyboard(nameFieldValue->getFieldText(), 12, nameFieldValue->getValueText(),
                      nameFieldValue->getCurPos());
}

void Contacts::slotNumberFieldOpenQwerty()
{
    searchBox->changeFocus(false);
    fwin::KeypadSetup k = fwin::KeypadFor(numberFieldValue, 6, 7);
    // These flags are added to what KeypadFor() prepared and must be set before OpenKeypad()
    // receives the setup.
    k.star = k.hash = k.plus = 1;
    fwin::OpenKeypad(k);
    slotBlockEventChange();
}

// Position 1 marks the name field as the target for setFieldValueFromQwerty(). Losing focus does
// not clear it, so the mark outlasts the keyboard taking the focus.
void Contacts::slotNameFieldValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(1);
}

void Contacts::slotNumberFieldValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(2);
}

// Brings typed text and cursor back to their source. With the add/edit pane open, the focus
// position chooses the field, 1 for name and 2 for number, and another position writes nothing.
// With the pane hidden, the text belongs to the search box.
void Contacts::setFieldValueFromQwerty()
{
    fwin::Trace(QStringLiteral(" Contacts::setFieldValueFromQwerty"));
    if (!addEditWindow->isHidden()) {
        const int pos = fwin::FocusPos();
        if (pos == 1 && gAlphaNumQwertyComp != nullptr) {
            nameFieldValue->changevalueText(gAlphaNumQwertyComp->getFieldValueText());
            nameFieldValue->setCurPos(gAlphaNumQwertyComp->getInputFieldCurPos());
        } else if (pos == 2) {
            fwin::TakeKeypadValue(numberFieldValue);
        }
        return;
    }
    searchBox->changeFocus(true);
    if (gAlphaNumQwertyComp != nullptr) {
        searchBox->lineEdit->setText(gAlphaNumQwertyComp->getFieldValueText());
        searchBox->lineEdit->setCursorPosition(gAlphaNumQwertyComp->getInputFieldCurPos());
    }
    slotBlockEventChange();
}

// --- Buttons and model feedback ---

void Contacts::slotFavButtonClicked()
{
    setIsFavouriteWindow(true);
    emit sigFavouriteClicked();
}

void Contacts::slotSigBackClicked()
{
    emit sigBackClicked();
}

void Contacts::slotCurrentContactIndexChanged(int row)
{
    fwin::Trace(QStringLiteral(" Contacts::slotCurrentContactIndexChanged : %1").arg(row));
    QAbstractItemModel *m = listView->model();
    if (m == nullptr)
        return;
    listView->scrollTo(m->index(row, 0), QAbstractItemView::PositionAtTop);
    // Kept in step with the view, because scrollListUp() and scrollListDown() count from this
    // value and not from the real scroll position.
    topRowIndex = row;
    setContactListIndex(row);
}

void Contacts::slotUpdateResponseCode(quint16 code)
{
    fwin::Trace(QStringLiteral(" Contacts::slotUpdateResponseCode : %1").arg(code));
    if (code == 487)
        fwin::Toast(tr("Presence Subscription not allowed. Presence Status will not be updated."));
    else
        fwin::Toast(tr("Request rejected. Presence Status will not be updated."));
}

void Contacts::slotMaximumBuddy()
{
    fwin::Trace(QStringLiteral(" Contacts::slotMaximumBuddy"));
    fwin::Alert(tr("Can't enable presence. Not enough resources."));
}
