// The directory window: touch on the list, the letter scroll column and
// the search box.
#include "Contacts.h"

#include "ComboBoxList.h"
#include "Contact.h"
#include "ContactScrollBar.h"
#include "ContactsParts.h"
#include "Image.h"
#include "LineEdit.h"
#include "MainWindow.h"
#include "ScrollBar.h"
#include "SearchEditBox.h"
#include "UiConstants.h"

#include <QDebug>
#include <QListView>
#include <QMouseEvent>

using namespace directory;

// --- Touch on the list ---

void Contacts::slotMousePress(QMouseEvent *event)
{
    // An empty list starts no press, so neither the hold timer nor the scroll lock is set.
    if (rows() == 0)
        return;
    const QModelIndex i = listView->indexAt(event->position().toPoint());
    // The touched row becomes current at once, because the click and the hold both act on
    // selectedRow().
    if (i.isValid())
        listView->setCurrentIndex(i);
    pressAndHoldTimer->start();
    pressPoint = event->position().toPoint();
    isPressed = true;
    flickable->scrollLock = true;
}

void Contacts::slotFlickMove(QMouseEvent *event)
{
    if (!isPressed)
        return;
    const QPoint p = event->position().toPoint();
    const bool sameRow = listView->indexAt(p) == listView->indexAt(pressPoint);
    // Small drift still counts as a press: 8 pixels within a row change nothing, while 12 pixels,
    // or any step into another row, make it a flick. A flick clears isPressed, so the release no
    // longer clicks.
    if (sameRow && qAbs(p.y() - pressPoint.y()) <= 10)
        return;
    searchBox->changeFocus(false);
    pressAndHoldTimer->stop();
    isPressed = false;
    flickable->scrollLock = false;
}

void Contacts::slotMouseReleased(QMouseEvent *)
{
    if (pressAndHoldTimer->isActive())
        pressAndHoldTimer->stop();
    // A flick or a fired hold has already cleared isPressed, so one touch does not end in a second
    // action here.
    if (isPressed) {
        isPressed = false;
        slotMouseClicked();
    }
    pressPoint = QPoint();
    flickable->scrollLock = false;
}

void Contacts::slotMouseClicked()
{
    const Row row = selectedRow();
    if (!row.valid)
        return;
    if (!picking())
        emit sigCallClicked(3);
    else
        handBack(row);
}

// Returns the picked contact to the feature that asked for it: the contact index as text for the
// corporate directory key, the number for the others. The value is stored before the signal, so a
// directly connected slot can read it.
void Contacts::handBack(const Row &row)
{
    passContactToFeature =
        fidOfRedirectedContact == kCorporateDirectoryKey ? QString::number(row.contactIndex) : row.number;
    emit sigBackToParentFeature();
}

void Contacts::slotMousePressAndHold()
{
    if (!isPressed)
        return;
    isPressed = false;
    const Row row = selectedRow();
    if (!row.valid)
        return;
    if (picking()) {
        handBack(row);
        return;
    }
    // The options are built for the held row before the popup gets the model. The popup is reached
    // through a global pointer, so its title, selection and owner name are set again at each
    // opening.
    prepareOptionList();
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    if (list != nullptr) {
        list->comboVisibleChanged(true);
        if (list->m_titleLabel != nullptr)
            list->m_titleLabel->changeText(row.name);
        list->SetModel(&optionListModel);
        list->setSelectedOptionIndex(-1);
        list->m_ownerName = QStringLiteral("Contacts");
    }
    changeOptionListVisibility(true);
}

void Contacts::slotFlickStop()
{
    // Reads the top row back from the view after a flick. With no row at that point the index is
    // invalid and the old value stays.
    const QModelIndex top = listView->indexAt(QPoint(0, 0));
    if (top.isValid())
        topRowIndex = top.row();
}

// --- Scroll column ---

void Contacts::slotScrollImagePress(int index)
{
    switch (index) {
    case 1:
        flickable->scrollLock = true;
        break;
    case 2:
        // The first step happens at once; the timer then repeats it through slotTimerTimeout(),
        // with isScrollDown giving the direction, until the release stops it.
        scrollListUp();
        isScrollDown = false;
        scrollRepeatTimer->start();
        break;
    case 3:
        scrollListDown();
        isScrollDown = true;
        scrollRepeatTimer->start();
        break;
    default:
        qDebug() << " Contacts::slotScrollImagePress invalid index " << index;
        break;
    }
}

void Contacts::slotScrollImageRelease(int index)
{
    switch (index) {
    case 1:
        flickable->scrollLock = false;
        break;
    case 2:
    case 3:
        scrollRepeatTimer->stop();
        break;
    default:
        qDebug() << " Contacts::slotScrollImageRelease invalid index " << index;
        break;
    }
}

void Contacts::slotTimerTimeout()
{
    if (isScrollDown)
        scrollListDown();
    else
        scrollListUp();
}

void Contacts::scrollListDown()
{
    if (topRowIndex + 2 >= contactCount())
        return;
    topRowIndex += 4;
    if (QAbstractItemModel *m = listView->model())
        listView->scrollTo(m->index(topRowIndex, 0), QAbstractItemView::PositionAtTop);
}

void Contacts::scrollListUp()
{
    if (topRowIndex < 0) {
        listView->verticalScrollBar()->setValue(0);
        return;
    }
    // Steps back four rows and stops at the top: row 10 leads to 6, row 3 to 0.
    topRowIndex = topRowIndex < 4 ? 0 : topRowIndex - 4;
    if (QAbstractItemModel *m = listView->model())
        listView->scrollTo(m->index(topRowIndex, 0), QAbstractItemView::PositionAtTop);
}

// --- Search ---

void Contacts::slotTextChanged(QString text)
{
    const QString hint = searchBox->hintLabel != nullptr ? searchBox->hintLabel->getText() : tr("Search");
    // The box can hold its own hint as text. That counts as no search, so the predicate becomes an
    // empty string.
    if (Contact *contacts = gContactDb)
        contacts->setSearchPredicate(text == hint ? QString() : text);
    topRowIndex = 0;
    if (rows() == 0) {
        contactScrollBar->setVisible(false);
        scrollBar->setVisible(false);
    }
}

void Contacts::slotSearchResult()
{
    qDebug() << "Contact:In search res";
    const int n = rows();
    slotCountChanged(n);
    listView->scrollToTop();
    scrollBar->setVisible(n > 4 && isFavouriteWindow);
    // For 10 rows the ratio is 203.4 / 500, about 0.41, and the range 500 - 226 = 274. Up to four
    // rows give a ratio of 1.
    scrollBar->setScrollBar(listView->verticalScrollBar(), RatioFor(n, 203.4), RangeFor(n));
    // Takes back the "No results" text that slotNoSearchResult() puts into these same labels.
    noContactsLabel->changeText(tr("No contacts"));
    noFavContactsLabel->changeText(tr("No contacts"));
    noContactsLabel->setVisible(false);
    noFavContactsLabel->setVisible(false);
    setContactListIndex(-1);
    topRowIndex = 0;
}

void Contacts::slotNoSearchResult()
{
    qDebug() << "Contact:In No Search Results";
    scrollBgImage->setVisible(false);
    contactScrollBar->setVisible(false);
    // The list stays hidden while the add/edit pane is open.
    listView->setVisible(!!addEditWindow->isHidden());
    const QString hint = searchBox->hintLabel != nullptr ? searchBox->hintLabel->getText() : tr("Search");
    const QString typed = searchBox->lineEdit->text();
    if (isFavouriteWindow) {
        scrollBar->setVisible(false);
        // An empty favorites list or a box showing its hint is no failed search, so "No results"
        // is kept for typed text without a match. The full directory applies the same rule below.
        if (favouriteCount() == 0 || typed == hint)
            return;
        listView->setVisible(false);
        noFavContactsLabel->changeText(tr("No results"));
        noFavContactsLabel->setVisible(true);
        return;
    }
    if (contactCount() == 0 || typed == hint)
        return;
    listView->setVisible(false);
    noContactsLabel->changeText(tr("No results"));
    noContactsLabel->setVisible(true);
}

// Closes the option popup on a key press; with none open, changeOptionListVisibility() returns at
// once.
void Contacts::slotSigKeyPress()
{
    changeOptionListVisibility(false);
}
