/*
 * Builds the directory window and keeps its list, scroll indicators, titles and add/edit pane in
 * step with the Contact, Phone and StatusBar models. One QListView serves two lists:
 * setIsFavouriteWindow swaps its model and passes the new row count to slotCountChanged, which
 * sizes the list, sets the indicators and locks flicking. changeVisibility takes the window back
 * to the top of the directory at each showing, with a different type filter in pick mode.
 * procBackClicked undoes one open layer per call. The constructor wires up the child widgets;
 * connectSignalSlots does the same for the models and has to be called separately.
 */
#include "Contacts.h"

#include "BaseConfig.h"
#include "Button.h"
#include "ConfirmationDialog.h"
#include "Contact.h"
#include "ContactScrollBar.h"
#include "ContactsParts.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "Flickable.h"
#include "IconButton.h"
#include "Image.h"
#include "KeyboardHost.h"
#include "LineEdit.h"
#include "MainWindow.h"
#include "MenuScreenBase.h"
#include "MouseArea.h"
#include "Phone.h"
#include "QwertyAlphaNumeric.h"
#include "ScrollBar.h"
#include "SearchEditBox.h"
#include "StatusBar.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

using namespace directory;

namespace {

// The value of fidOfRedirectedContact while no window is waiting for a contact; picking() treats
// every other value as a pick in progress.
const int kNoPick = 200;
// The top bar's buttons are 46 high, so the list, the scroll column and the pane's fields all
// start just below them.
const int kListTop = 46;
const int kWidth = 480;

// The values run on from 33: number 34, type 35, index 36, part flag 37, presence 38, note 39.
// Inserting a role in the middle shifts the later ones and breaks the literal numbers in
// ContactDelegate::paint.
enum Roles { NameRole = 33, NumberRole, TypeRole, IndexRole, InDirPart1Role, PresenceRole, NoteRole };

QAbstractItemModel *ModelOf(QObject *object)
{
    // Gives null for a null object and for one that is not an item model; rows() then reports 0
    // once such a result is set on the list.
    return qobject_cast<QAbstractItemModel *>(object);
}

// The global directory's flag for the user's working status (0 without a
// status bar model); off without the phone model.
bool GlobalDirEnabled()
{
    const StatusBar *statusBar = gStatusBarDb;
    const Phone *phone = gPhoneDb;
    return phone && phone->currGlobalDirFlag(statusBar ? statusBar->userWorkingStatus() : 0);
}

}  // namespace


// --- Construction ---

Contacts::Contacts(QWidget *parent) : FeatureWindowBase(parent)
{
    qDebug() << "Contact Screen Contructor Started";
    setObjectName(QStringLiteral("Contacts"));
    setGeometry(0, 0, kWidth, 272);

    pressAndHoldTimer = new QTimer(this);
    pressAndHoldTimer->setObjectName(QStringLiteral("pressAndHoldTimer"));
    pressAndHoldTimer->setInterval(800);
    // Fires once, 800 ms after it is started, and stays idle until started again.
    pressAndHoldTimer->setSingleShot(true);

    topBar = new Image(0, 0, fwin::Picture("Top_Bar.png"), this, IMAGE_TOP_LEFT, 0, true, true, true, false);
    backButton = new IconButton(topBar, fwin::Picture("Back_Button_Normal.png"), QString(), QString(), 0, 1, 30, 46,
                                QString(), true, false);
    titleLabel = new TextLabel(32, 23, 14, tr("Contacts"), topBar, QStringLiteral("#C0C0C0"), uiFontFamily,
                               TEXT_LEFT_CENTER, 0, false, 103, 0, true, 2, false, Qt::ElideRight, Qt::AlignJustify);
    titleLabel->SetBold(true);
    searchBox = new SearchEditBox(topBar, kWidth - 345, topBar->height() / 2 - 17, 220, 34, 24, tr("Search"),
                                  QStringLiteral("#556b80"), 2, false);
    connect(searchBox, &SearchEditBox::sigTextChanged, this, &Contacts::slotTextChanged, Qt::UniqueConnection);
    connect(searchBox, &SearchEditBox::sigKeyPressed, this, &Contacts::slotSigKeyPress, Qt::UniqueConnection);
    connect(searchBox, &SearchEditBox::sigOpenQwerty, this, &Contacts::slotSigOpenQwerty, Qt::UniqueConnection);
    addButton = new IconButton(topBar, fwin::Picture("Contact_Button_Add.png"),
                               fwin::Picture("Contact_Button_Add_Press.png"), QString(), 360, 0, 60, 46, QString(),
                               true, false);
    // isGlobalDirEnabled still has its initial false here, so the button starts hidden until the
    // flag is worked out and the visibility is set again.
    addButton->setVisible(isGlobalDirEnabled && fidOfRedirectedContact == kNoPick);
    connect(addButton, &IconButton::sigRectClicked, this, &Contacts::slotAddButtonClicked, Qt::UniqueConnection);
    favButton = new IconButton(topBar, fwin::Picture("Contact_Button_Favourite.png"),
                               fwin::Picture("Contact_Button_Favourite_Press.png"), QString(), 420, 0, 60, 46,
                               QString(), true, false);
    connect(favButton, &IconButton::sigRectClicked, this, &Contacts::slotFavButtonClicked, Qt::UniqueConnection);

    scrollRepeatTimer = new QTimer(this);
    scrollRepeatTimer->setObjectName(QStringLiteral("scrollRepeatTimer"));
    scrollRepeatTimer->setInterval(500);
    connect(scrollRepeatTimer, &QTimer::timeout, this, &Contacts::slotTimerTimeout, Qt::UniqueConnection);

    const int count = contactCount();
    listView = new QListView(this);
    listView->setModel(directoryModel());
    // Below five contacts the view is just as tall as its rows, so no empty list area lies under
    // them; from five on it has the fixed maximum height.
    listView->setGeometry(0, kListTop, kWidth, count < 5 ? count * kRowHeight : kListMax);
    // Scrolling by pixel lets a flick stop between rows; the per-item mode would jump a whole row
    // at a time.
    listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    listView->setFrameShape(QFrame::NoFrame);
    listView->viewport()->setAutoFillBackground(false);
    listView->setAutoFillBackground(false);
    listView->setStyleSheet(QStringLiteral("background: transparent;"));
    listView->setFocusPolicy(Qt::NoFocus);
    flickable = new Flickable(listView);
    flickable->activateOn(listView);
    flickable->scrollLock = rows() < 4;
    delegate = new ContactDelegate();
    // setItemDelegate does not take ownership, so the parent link is what deletes the delegate
    // together with the list.
    delegate->setParent(listView);
    listView->setItemDelegate(delegate);
    connect(flickable, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this, &Contacts::slotMousePress,
            Qt::UniqueConnection);
    connect(flickable, &Flickable::sigMouseMove, this, &Contacts::slotFlickMove, Qt::UniqueConnection);
    connect(flickable, &Flickable::sigMouseRelease, this, &Contacts::slotMouseReleased, Qt::UniqueConnection);
    connect(pressAndHoldTimer, &QTimer::timeout, this, &Contacts::slotMousePressAndHold, Qt::UniqueConnection);

    // The model's row count, which a filter can make differ from the contact count read above.
    const int n = rows();
    scrollBar = new ScrollBar(listView, listView->verticalScrollBar(), RangeFor(n), RatioFor(n, 203.4));
    // isFavouriteWindow is still false at this point, so this bar starts hidden whatever n is;
    // setIsFavouriteWindow shows it.
    scrollBar->setVisible(n >= 5 && !isOptionListOpen && isFavouriteWindow);

    scrollBgImage = new Image(kWidth - 5, kListTop, fwin::Picture("Sroll_Bar_Bg.png"), this, IMAGE_TOP_RIGHT, 1, true,
                              true, true, false);
    scrollUpImage = new Image(0, 2, fwin::Picture("Scroll_Bar_Up_Arrow.png"), scrollBgImage, IMAGE_TOP_LEFT, 2, true,
                              true, true, false);
    scrollUpImage->scale(50, 40);
    scrollDownImage = new Image(0, scrollBgImage->height() - 5, fwin::Picture("Scroll_Bar_Down_Button.png"),
                                scrollBgImage, IMAGE_BOTTOM_LEFT, 3, true, true, true, false);
    scrollDownImage->scale(50, 40);
    for (Image *image : {scrollBgImage, scrollUpImage, scrollDownImage}) {
        connect(image, &Image::sigImagePressed, this, &Contacts::slotScrollImagePress, Qt::UniqueConnection);
        connect(image, &Image::sigImageRelease, this, &Contacts::slotScrollImageRelease, Qt::UniqueConnection);
    }
    scrollBgImage->resize(50, 139);
    contactScrollBar =
        new ContactScrollBar(scrollBgImage, listView->verticalScrollBar(), RangeFor(n), RatioFor(n, kListMax), false);
    contactScrollBar->move(contactScrollBar->x() + 2, scrollUpImage->y() + scrollUpImage->height());
    scrollBgImage->resize(50, kListMax);

    const int favCount = favouriteCount();
    noContactsLabel = new TextLabel(kWidth / 2, 136, 16, count == 0 ? tr("No contacts") : QString(), this,
                                    QStringLiteral("#FFFFFF"), uiFontFamily, TEXT_CENTER, 0, false, 252, 0, true, 1,
                                    false, Qt::ElideRight, Qt::AlignJustify);
    noContactsLabel->setVisible(count == 0 && !isFavouriteWindow);
    noFavContactsLabel = new TextLabel(kWidth / 2, 136, 16, favCount == 0 ? tr("No contacts") : QString(), this,
                                       QStringLiteral("#FFFFFF"), uiFontFamily, TEXT_CENTER, 0, false, 252, 0, true,
                                       1, false, Qt::ElideRight, Qt::AlignJustify);
    noFavContactsLabel->setVisible(favCount == 0 && isFavouriteWindow);

    addEditWindow = new QWidget(this);
    addEditWindow->setGeometry(0, 0, kWidth, 272);
    addEditWindow->setFocusPolicy(Qt::StrongFocus);
    // The explicit hide keeps the pane closed when Contacts is shown later, because Qt otherwise
    // shows the children along with their parent. It also makes isHidden() true, which the other
    // methods use as the test for a closed pane.
    addEditWindow->setVisible(false);
    listView->setVisible(isVisible());
    contactScrollBar->setVisible(n >= 5 && !isFavouriteWindow && isVisible());
    scrollBgImage->setVisible(n >= 1 && !isFavouriteWindow && isVisible());

    saveButton = new Button(addEditWindow, kWidth - 90, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    connect(saveButton, &Button::sigRectClicked, this, &Contacts::slotSaveButtonClicked, Qt::UniqueConnection);
    fieldContainer = new QWidget(addEditWindow);
    fieldContainer->setGeometry(0, kListTop, kWidth, kListMax);
    nameFieldValue = new FieldValue(0, 0, tr("Name"), 2, 12, fieldContainer, 0, QString(), false, false, QString(),
                                    QString(), false);
    connect(nameFieldValue, &FieldValue::sigValueFocusChanged, this, &Contacts::slotNameFieldValueFocusChanged,
            Qt::UniqueConnection);
    connect(nameFieldValue, &FieldValue::sigOpenQwerty, this, &Contacts::slotNameFieldOpenQwerty,
            Qt::UniqueConnection);
    numberFieldValue = new FieldValue(0, nameFieldValue->y() + nameFieldValue->height(), tr("Number"), 7, 16,
                                      fieldContainer, 0, QString(), false, false, QString(), QString(), false);

    // Created after the back icon and the title, so it lies on top of them and takes their
    // touches. At 140 wide it covers the 30 wide icon and much of the title, and a long press goes
    // back just as a click does.
    backMouseArea = new MouseArea(0, 1, 140, 46, topBar, true);
    connect(backMouseArea, &MouseArea::sigMouseClickedEvent, this, &Contacts::slotSigBackClicked,
            Qt::UniqueConnection);
    connect(backMouseArea, &MouseArea::sigMousePressAndHoldEvent, this, &Contacts::slotSigBackClicked,
            Qt::UniqueConnection);
    connect(numberFieldValue, &FieldValue::sigValueFocusChanged, this, &Contacts::slotNumberFieldValueFocusChanged,
            Qt::UniqueConnection);
    connect(numberFieldValue, &FieldValue::sigOpenQwerty, this, &Contacts::slotNumberFieldOpenQwerty,
            Qt::UniqueConnection);
    // valueChanged also fires when code moves the list, for example through scrollToTop(), so
    // slotFlickStop must cope with calls that no finger caused.
    connect(listView->verticalScrollBar(), &QScrollBar::valueChanged, this, &Contacts::slotFlickStop,
            Qt::UniqueConnection);
    flickable->setMaxFlickSpeed(4000);
}

Contacts::~Contacts()
{
    // QObject would drop these connections by itself, but only in its own destructor, after this
    // class's members are gone. Cutting them first means no model signal can reach a
    // half-destroyed window.
    disConnectSignalSlots();
    // The constructor's connections end with the senders, all children.
    pressAndHoldTimer->stop();
    // Unlike pressAndHoldTimer this one repeats, so it has to be stopped explicitly.
    scrollRepeatTimer->stop();
}

void Contacts::connectSignalSlots()
{
    // Each handle is kept for disConnectSignalSlots. These connections are not unique ones, so a
    // second call without a disconnect in between would run every slot twice per signal. A model
    // that is null now is skipped and stays unconnected until the next call.
    if (Contact *contacts = gContactDb) {
        modelConnections << connect(contacts, &Contact::sigNoSearchResult, this, &Contacts::slotNoSearchResult)
                         << connect(contacts, &Contact::sigSearchResult, this, &Contacts::slotSearchResult)
                         << connect(contacts, &Contact::sigCurrentContactIndexChanged, this,
                                    &Contacts::slotCurrentContactIndexChanged)
                         << connect(contacts, &Contact::sigUpdateResponseCode, this, &Contacts::slotUpdateResponseCode)
                         << connect(contacts, &Contact::sigMaximumBuddy, this, &Contacts::slotMaximumBuddy);
    }
    if (Phone *phone = gPhoneDb)
        modelConnections << connect(phone, &Phone::sigCurrGlobalDirFlagChanged, this,
                                    &Contacts::slotCurrGlobalDirFlagChanged);
    if (StatusBar *statusBar = gStatusBarDb)
        modelConnections << connect(statusBar, &StatusBar::sigMenuCosChanged, this, &Contacts::slotMenuCosChanged);
    if (gMenuScreen != nullptr)
        modelConnections << connect(gMenuScreen, &MenuScreenBase::sigBlockingFeatureChanged, this,
                                    &Contacts::slotBlockEventChange);
}

void Contacts::disConnectSignalSlots()
{
    // Disconnecting by handle leaves the constructor's connections between the child widgets and
    // this window in place.
    for (const QMetaObject::Connection &c : modelConnections)
        disconnect(c);
    modelConnections.clear();
}

// --- Reading the models ---

QAbstractItemModel *Contacts::directoryModel() const
{
    // May be null. QListView accepts a null model and then shows nothing, and rows() returns 0.
    return gContactDb != nullptr ? ModelOf(gContactDb->getListModel()) : nullptr;
}

QAbstractItemModel *Contacts::favouritesModel() const
{
    return gContactDb != nullptr ? ModelOf(gContactDb->getFavModel()) : nullptr;
}

int Contacts::rows() const
{
    // Counts what the list currently shows, in either view. contactCount() and favouriteCount()
    // ask Contact instead, whichever model the list has.
    return listView != nullptr && listView->model() != nullptr ? listView->model()->rowCount() : 0;
}

int Contacts::contactCount() const
{
    const Contact *contacts = gContactDb;
    return contacts ? contacts->ContactCount() : 0;
}

int Contacts::favouriteCount() const
{
    const Contact *contacts = gContactDb;
    return contacts ? contacts->favContactCount() : 0;
}

bool Contacts::picking() const
{
    return fidOfRedirectedContact != kNoPick;
}

Contacts::Row Contacts::selectedRow() const
{
    Row r;
    const QModelIndex i = listView->currentIndex();
    // With no current row, or an index from another model, the default Row goes back with valid
    // false, so callers must test valid before using the rest.
    if (!i.isValid() || i.model() != listView->model())
        return r;
    // The values are copied out, so the result stays usable after the list changes its model or
    // selection.
    r.valid = true;
    r.name = i.data(NameRole).toString();
    r.number = i.data(NumberRole).toString();
    r.type = i.data(TypeRole).toInt();
    r.contactIndex = i.data(IndexRole).toInt();
    r.inDirPart1 = i.data(InDirPart1Role).toBool();
    r.presenceStatus = i.data(PresenceRole).toInt();
    r.tupleNote = i.data(NoteRole).toString();
    return r;
}

void Contacts::setContactListIndex(int row)
{
    QAbstractItemModel *m = listView->model();
    // A negative row gives an invalid index, which clears the current row; selectedRow() then
    // reports valid as false.
    listView->setCurrentIndex(row < 0 || m == nullptr ? QModelIndex() : m->index(row, 0));
}

// --- Showing, focus, Back ---

void Contacts::showViewTitle()
{
    // Pick mode wins over the view, so the prompt stays in place when the user switches to
    // favourites.
    if (picking())
        titleLabel->changeText(tr("Select the contact"));
    else
        titleLabel->changeText(isFavouriteWindow ? tr("Favorites") : tr("Contacts"));
}

void Contacts::updateAddButton()
{
    addButton->setVisible(isGlobalDirEnabled && !picking() && !isFavouriteWindow);
}

void Contacts::changeVisibility(bool visible)
{
    fwin::Trace(QStringLiteral(" Contacts::changeVisibility Visible : ") + fwin::Bool(visible));
    // Repeated calls stop here, so the reset below runs once per showing and does not wipe a
    // search in progress.
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (visible) {
        addButton->setVisible(isGlobalDirEnabled && !picking());
        searchBox->keypadDisabled = false;
        showViewTitle();
        Contact *contacts = gContactDb;
        if (!picking()) {
            if (contacts)
                contacts->setFilterByType(2);
            slotCountChanged(contactCount());
        } else {
            // The filter goes in before rows() is read, so the list is sized for the entries the
            // asking window can use. Outside pick mode the size comes from contactCount().
            if (contacts)
                contacts->setFilterByType(quint8(typeFilterInContact));
            slotCountChanged(rows());
        }
        topRowIndex = 0;
        isScrollDown = false;
        // Returns at once if the pane is already closed. If it was left open, this also empties
        // its fields and brings the top bar back.
        changeAddEditWindowItemVisibility(false);
        setContactListIndex(-1);
        listView->scrollToTop();
        changeOptionListVisibility(false);
        searchBox->lineEdit->clear();
        // Does nothing if the directory is already showing; otherwise it swaps the model back and
        // runs slotCountChanged again with the directory's count.
        setIsFavouriteWindow(false);
        // Comes after the calls above because closing the pane and slotCountChanged also set the
        // list's visibility; here the rows now in the model decide.
        listView->setVisible(rows() > 0);
        // The window has its own top bar, so the shared title bar goes while it is shown and comes
        // back when it is hidden.
        fwin::ShowTitleBar(false);
        return;
    }
    fwin::ShowTitleBar(true);
    fwin::SetTitleWidth(kWidth);
    scrollRepeatTimer->stop();
    listView->scrollToTop();
    // Keyboard type 1 keeps the search box's keypad disabled. Once the type is set to 3,
    // slotBlockEventChange must work the flag out again, or it would stay as it was.
    if (gMainWindow != nullptr && gMainWindow->getCurrentQwertytype() == 1) {
        gMainWindow->changeCurrentQwertyType(3);
        slotBlockEventChange();
    }
}

void Contacts::changeFocus(bool focus)
{
    fwin::Trace(QStringLiteral(" Contacts::changeFocus Focus : ") + fwin::Bool(focus));
    if (!focus) {
        searchBox->changeFocus(false);
        return;
    }
    // Without a main window this falls back to 3, which matches neither keyboard branch, so focus
    // goes to the search box or the pane.
    const int keyboard = gMainWindow != nullptr ? gMainWindow->getCurrentQwertytype() : 3;
    if (keyboard == 1 && gAlphaNumQwertyComp != nullptr) {
        searchBox->changeFocus(false);
        gAlphaNumQwertyComp->setFocus(Qt::OtherFocusReason);
    } else if (keyboard == 2) {
        searchBox->changeFocus(false);
        fwin::FocusKeypad();
    } else if (!!addEditWindow->isHidden()) {
        searchBox->changeFocus(true);
    } else {
        searchBox->changeFocus(false);
        // changeAddEditWindowItemVisibility stores 1 when it opens the pane for adding and 0 for
        // editing, so after opening for an edit neither field has the focus and the pane itself
        // takes it.
        const int pos = fwin::FocusPos();
        if (pos == 1)
            nameFieldValue->setValueFocus(true);
        else if (pos == 2)
            numberFieldValue->setValueFocus(true);
        else
            addEditWindow->setFocus(Qt::OtherFocusReason);
    }
}

int Contacts::procBackClicked()
{
    // The checks run in a fixed order and each return closes one layer. With the options open in
    // the favourites view, the first Back closes the options, the second leaves favourites, and a
    // third, with nothing else open and no pick, returns NOT_HANDLE_LOCALLY for the caller to deal
    // with.
    if (isOptionListOpen) {
        changeOptionListVisibility(false);
        return fwin::HANDLE_LOCALLY;
    }
    if (isFavouriteWindow) {
        setIsFavouriteWindow(false);
        return fwin::HANDLE_LOCALLY;
    }
    if (gConfirmationDialog != nullptr && gConfirmationDialog->isVisible()) {
        gConfirmationDialog->setVisible(false);
        // Back counts as answering No, so the dialog's own No handling runs after it is hidden.
        // The cast is needed because the global is not declared as a ConfirmationDialog.
        if (ConfirmationDialog *dialog = qobject_cast<ConfirmationDialog *>(gConfirmationDialog))
            dialog->slotSigNoClicked();
        return fwin::HANDLE_LOCALLY;
    }
    if (!addEditWindow->isHidden()) {
        changeAddEditWindowItemVisibility(false);
        searchBox->changeFocus(true);
        if (rows() == 0)
            noContactsLabel->setVisible(true);
        return fwin::HANDLE_LOCALLY;
    }
    if (!picking())
        return fwin::NOT_HANDLE_LOCALLY;
    // Cleared before the signal, because directly connected slots run inside the emit and must not
    // find a contact left from an earlier pick.
    passContactToFeature.clear();
    emit sigBackToParentFeature();
    return fwin::HANDLE_LOCALLY;
}

void Contacts::changeAddEditWindowItemVisibility(bool show)
{
    fwin::Trace(QStringLiteral(" Contacts::changeAddEditWindowItemVisibility : ") + fwin::Bool(show));
    // isHidden() reports the pane's own state. isVisible() would also be false whenever Contacts
    // itself is hidden, and an open pane would then look closed.
    if (show == !addEditWindow->isHidden())
        return;
    // The fields are emptied on opening as well as on closing, so values for an edit must be
    // filled in after this call.
    nameFieldValue->changevalueText(QString());
    numberFieldValue->changevalueText(QString());
    addEditWindow->setVisible(show);
    listView->setVisible(!show);
    scrollBgImage->setVisible(rows() >= 1 && !show && !isFavouriteWindow);
    if (show) {
        fwin::ShowTitleBar(true);
        // The title leaves the Save button's 90 pixels free: 480 - 90 = 390, which is where the
        // button starts.
        fwin::SetTitleWidth(kWidth - saveButton->width());
        topBar->setVisible(false);
        // isAddMode has to be set before the pane opens, as it chooses the title and the starting
        // focus here.
        if (isAddMode) {
            fwin::SetTitle(tr("Add Contact"));
            nameFieldValue->setValueFocus(true);
            fwin::SetFocusPos(1);
        } else {
            addEditWindow->setFocus(Qt::OtherFocusReason);
            fwin::SetFocusPos(0);
            fwin::SetTitle(tr("Edit Contact"));
        }
        return;
    }
    titleLabel->changeText(tr("Contacts"));
    fwin::ShowTitleBar(false);
    fwin::SetTitleWidth(kWidth);
    topBar->setVisible(true);
}

void Contacts::setIsFavouriteWindow(bool favourites)
{
    fwin::Trace(QStringLiteral(" Contacts::setIsFavouriteWindow isFavouriteWindow : ") + fwin::Bool(favourites));
    // Switching to the view already shown does nothing, so it also leaves the search text and
    // scroll position alone.
    if (favourites == isFavouriteWindow)
        return;
    isFavouriteWindow = favourites;
    if (Contact *contacts = gContactDb)
        contacts->setFavouriteContactView(favourites);
    changeOptionListVisibility(false);
    if (favourites) {
        // setModel gives the list a new selection model, so the earlier current row is lost. The
        // vertical scroll bar object stays the same, and with it the connection to slotFlickStop.
        listView->setModel(favouritesModel());
        addButton->setVisible(false);
        favButton->setVisible(false);
        const int n = rows();
        scrollBar->setScrollBar(listView->verticalScrollBar(), RatioFor(n, 203.4), RangeFor(n));
        showViewTitle();
        // In a pick the filtered rows count; otherwise Contact's own total for the view does.
        slotCountChanged(picking() ? n : favouriteCount());
    } else {
        updateAddButton();
        favButton->setVisible(true);
        listView->setModel(directoryModel());
        showViewTitle();
        slotCountChanged(picking() ? rows() : contactCount());
    }
    // This bar belongs to the favourites view and appears from five favourites on; the directory
    // view uses contactScrollBar instead.
    scrollBar->setVisible(favouriteCount() >= 5 && !isOptionListOpen && isFavouriteWindow);
    searchBox->lineEdit->clear();
    listView->scrollToTop();
    setContactListIndex(-1);
}

void Contacts::slotOnLanguageChanged()
{
    // tr() is evaluated when a text is set, so existing labels keep the old language until they
    // are given their text again.
    if (searchBox->hintLabel != nullptr)
        searchBox->hintLabel->changeText(tr("Search"));
    noContactsLabel->changeText(tr("No contacts"));
    noFavContactsLabel->changeText(tr("No contacts"));
    nameFieldValue->changeFieldText(tr("Name"));
    numberFieldValue->changeFieldText(tr("Number"));
    saveButton->changeButtonText(tr("Save"));
}

void Contacts::slotMenuCosChanged()
{
    DebugMsg(QStringLiteral("Global directory flag is changed from StatusBarDb"));
    // The flag depends on two models, the working status from StatusBar and the setting for that
    // status from Phone, so a change in either one recomputes the whole value.
    isGlobalDirEnabled = GlobalDirEnabled();
    updateAddButton();
}

void Contacts::slotCurrGlobalDirFlagChanged()
{
    DebugMsg(QStringLiteral("Global directory flag is changed from PhoneDb"));
    isGlobalDirEnabled = GlobalDirEnabled();
    updateAddButton();
}

void Contacts::slotBlockEventChange()
{
    // keypadDisabled is derived from three conditions: option list open, keyboard type 1, busy box
    // visible. Nothing recomputes it by itself, so this must run after one of them changes.
    const bool busy = gMainWindow != nullptr && gMainWindow->busyBox() != nullptr && gMainWindow->busyBox()->isVisible();
    const bool alpha = gMainWindow != nullptr && gMainWindow->getCurrentQwertytype() == 1;
    searchBox->keypadDisabled = isOptionListOpen || alpha || busy;
}

// --- Row count and indicators ---

void Contacts::updateListIndicators()
{
    const bool paneShown = !addEditWindow->isHidden();
    const int count = contactCount();
    // The column needs just one row, while the bar inside it needs five contacts. slotCountChanged
    // calls this first and then overrides parts of it for its own n.
    scrollBgImage->setVisible(rows() >= 1 && !isFavouriteWindow && !paneShown);
    contactScrollBar->setVisible(count >= 5 && !isFavouriteWindow && !paneShown);
    noContactsLabel->setVisible(count == 0 && !isFavouriteWindow);
    noFavContactsLabel->setVisible(favouriteCount() == 0 && isFavouriteWindow);
}

void Contacts::slotCountChanged(int n)
{
    updateListIndicators();
    int height = kListMax;
    if (n < 5) {
        // With n = 3 the list is three rows high, has no bar and is locked against flicking. With
        // n = 4 it is four rows high and unlocked. From n = 5 it is kListMax high and the bar
        // shows in the directory view.
        contactScrollBar->setVisible(false);
        listView->setVisible(n != 0 && !!addEditWindow->isHidden());
        if (n == 0) {
            noFavContactsLabel->setVisible(isFavouriteWindow);
            noContactsLabel->setVisible(!isFavouriteWindow);
            // An empty list is hidden, so its old height and scroll lock are left as they are
            // until a later call with rows sets them.
            return;
        }
        height = n * kRowHeight;
    } else {
        contactScrollBar->setVisible(!isFavouriteWindow && !!addEditWindow->isHidden());
        listView->setVisible(!!addEditWindow->isHidden());
    }
    listView->resize(kWidth, height);
    contactScrollBar->changeValues(listView->verticalScrollBar(), RangeFor(n), RatioFor(n, 203.4), false);
    // Undoes what updateListIndicators chose from the full counts, as there are rows to show.
    noContactsLabel->setVisible(false);
    noFavContactsLabel->setVisible(false);
    flickable->scrollLock = n < 4;
}

void Contacts::contactCountChanged()
{
    // Uses the rows now in the list's model, so a search result sizes the list by its matches and
    // not by the whole directory.
    slotCountChanged(rows());
}
