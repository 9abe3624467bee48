#include "Contacts.h"

#include "BaseConfig.h"
#include "Button.h"
#include "ByName.h"
#include "CallHandler.h"
#include "ComboBoxList.h"
#include "ConfirmationDialog.h"
#include "Contact.h"
#include "ContactScrollBar.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "Flickable.h"
#include "IconButton.h"
#include "Image.h"
#include "InputValidators.h"
#include "KeyboardHost.h"
#include "LineEdit.h"
#include "MainWindow.h"
#include "MenuScreen.h"
#include "MouseArea.h"
#include "Phone.h"
#include "QwertyAlphaNumeric.h"
#include "ScrollBar.h"
#include "SearchEditBox.h"
#include "StatusBar.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include <QDebug>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

const int kNoPick = 200;
const int kCorporateDirectoryKey = 249;
const int kRowHeight = 50;
const int kListTop = 46;
const int kListMax = 226;
const int kWidth = 480;

enum Roles { NameRole = 33, NumberRole, TypeRole, IndexRole, InDirPart1Role, PresenceRole, NoteRole };

// Range and ratio of the scroll indicators for a row count; an empty or
// short list never divides by zero.
float RangeFor(int rows)
{
    return float(rows * kRowHeight - kListMax);
}

float RatioFor(int rows, double visible)
{
    return rows < 5 ? 1.0f : float(visible / (rows * kRowHeight));
}

QAbstractItemModel *ModelOf(QObject *object)
{
    return qobject_cast<QAbstractItemModel *>(object);
}

Contact *ContactModelOf()
{
    return qobject_cast<Contact *>(gContactDb);
}

// The global directory's flag for the user's working status (0 without a
// status bar model); off without the phone model.
bool GlobalDirEnabled()
{
    const StatusBar *statusBar = qobject_cast<StatusBar *>(gStatusBarDb);
    const Phone *phone = qobject_cast<Phone *>(gPhoneDb);
    return phone && phone->currGlobalDirFlag(statusBar ? statusBar->userWorkingStatus() : 0);
}

}  // namespace

// --- Construction ---

Contacts::Contacts(QWidget *parent) : QWidget(parent)
{
    qDebug() << "Contact Screen Contructor Started";
    setObjectName(QStringLiteral("Contacts"));
    setGeometry(0, 0, kWidth, 272);

    pressAndHoldTimer = new QTimer(this);
    pressAndHoldTimer->setObjectName(QStringLiteral("pressAndHoldTimer"));
    pressAndHoldTimer->setInterval(800);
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
    listView->setGeometry(0, kListTop, kWidth, count < 5 ? count * kRowHeight : kListMax);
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
    delegate->setParent(listView);
    listView->setItemDelegate(delegate);
    connect(flickable, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this, &Contacts::slotMousePress,
            Qt::UniqueConnection);
    connect(flickable, &Flickable::sigMouseMove, this, &Contacts::slotFlickMove, Qt::UniqueConnection);
    connect(flickable, &Flickable::sigMouseRelease, this, &Contacts::slotMouseReleased, Qt::UniqueConnection);
    connect(pressAndHoldTimer, &QTimer::timeout, this, &Contacts::slotMousePressAndHold, Qt::UniqueConnection);

    const int n = rows();
    scrollBar = new ScrollBar(listView, listView->verticalScrollBar(), RangeFor(n), RatioFor(n, 203.4));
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

    backMouseArea = new MouseArea(0, 1, 140, 46, topBar, true);
    connect(backMouseArea, &MouseArea::sigMouseClickedEvent, this, &Contacts::slotSigBackClicked,
            Qt::UniqueConnection);
    connect(backMouseArea, &MouseArea::sigMousePressAndHoldEvent, this, &Contacts::slotSigBackClicked,
            Qt::UniqueConnection);
    connect(numberFieldValue, &FieldValue::sigValueFocusChanged, this, &Contacts::slotNumberFieldValueFocusChanged,
            Qt::UniqueConnection);
    connect(numberFieldValue, &FieldValue::sigOpenQwerty, this, &Contacts::slotNumberFieldOpenQwerty,
            Qt::UniqueConnection);
    connect(listView->verticalScrollBar(), &QScrollBar::valueChanged, this, &Contacts::slotFlickStop,
            Qt::UniqueConnection);
    flickable->setMaxFlickSpeed(4000);
}

Contacts::~Contacts()
{
    disConnectSignalSlots();
    // The constructor's connections end with the senders, all children.
    pressAndHoldTimer->stop();
    scrollRepeatTimer->stop();
}

void Contacts::connectSignalSlots()
{
    if (Contact *contacts = ContactModelOf()) {
        modelConnections << connect(contacts, &Contact::sigNoSearchResult, this, &Contacts::slotNoSearchResult)
                         << connect(contacts, &Contact::sigSearchResult, this, &Contacts::slotSearchResult)
                         << connect(contacts, &Contact::sigCurrentContactIndexChanged, this,
                                    &Contacts::slotCurrentContactIndexChanged)
                         << connect(contacts, &Contact::sigUpdateResponseCode, this, &Contacts::slotUpdateResponseCode)
                         << connect(contacts, &Contact::sigMaximumBuddy, this, &Contacts::slotMaximumBuddy);
    }
    if (Phone *phone = qobject_cast<Phone *>(gPhoneDb))
        modelConnections << connect(phone, &Phone::sigCurrGlobalDirFlagChanged, this,
                                    &Contacts::slotCurrGlobalDirFlagChanged);
    if (StatusBar *statusBar = qobject_cast<StatusBar *>(gStatusBarDb))
        modelConnections << connect(statusBar, &StatusBar::sigMenuCosChanged, this, &Contacts::slotMenuCosChanged);
    const QMetaObject::Connection c =
        ConnectByName(gMenuScreen, "sigBlockingFeatureChanged()", this, "slotBlockEventChange()");
    if (c)
        modelConnections << c;
}

void Contacts::disConnectSignalSlots()
{
    for (const QMetaObject::Connection &c : modelConnections)
        disconnect(c);
    modelConnections.clear();
}

// --- Reading the models ---

QAbstractItemModel *Contacts::directoryModel() const
{
    return gContactDb != nullptr ? ModelOf(gContactDb->getListModel()) : nullptr;
}

QAbstractItemModel *Contacts::favouritesModel() const
{
    return gContactDb != nullptr ? ModelOf(gContactDb->getFavModel()) : nullptr;
}

int Contacts::rows() const
{
    return listView != nullptr && listView->model() != nullptr ? listView->model()->rowCount() : 0;
}

int Contacts::contactCount() const
{
    const Contact *contacts = ContactModelOf();
    return contacts ? contacts->ContactCount() : 0;
}

int Contacts::favouriteCount() const
{
    const Contact *contacts = ContactModelOf();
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
    if (!i.isValid() || i.model() != listView->model())
        return r;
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
    listView->setCurrentIndex(row < 0 || m == nullptr ? QModelIndex() : m->index(row, 0));
}

// --- Showing, focus, Back ---

void Contacts::showViewTitle()
{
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
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (visible) {
        addButton->setVisible(isGlobalDirEnabled && !picking());
        searchBox->keypadDisabled = false;
        showViewTitle();
        Contact *contacts = ContactModelOf();
        if (!picking()) {
            if (contacts)
                contacts->setFilterByType(2);
            slotCountChanged(contactCount());
        } else {
            if (contacts)
                contacts->setFilterByType(quint8(typeFilterInContact));
            slotCountChanged(rows());
        }
        topRowIndex = 0;
        isScrollDown = false;
        changeAddEditWindowItemVisibility(false);
        setContactListIndex(-1);
        listView->scrollToTop();
        changeOptionListVisibility(false);
        searchBox->lineEdit->clear();
        setIsFavouriteWindow(false);
        listView->setVisible(rows() > 0);
        fwin::ShowTitleBar(false);
        return;
    }
    fwin::ShowTitleBar(true);
    fwin::SetTitleWidth(kWidth);
    scrollRepeatTimer->stop();
    listView->scrollToTop();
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
    passContactToFeature.clear();
    emit sigBackToParentFeature();
    return fwin::HANDLE_LOCALLY;
}

void Contacts::changeAddEditWindowItemVisibility(bool show)
{
    fwin::Trace(QStringLiteral(" Contacts::changeAddEditWindowItemVisibility : ") + fwin::Bool(show));
    if (show == !addEditWindow->isHidden())
        return;
    nameFieldValue->changevalueText(QString());
    numberFieldValue->changevalueText(QString());
    addEditWindow->setVisible(show);
    listView->setVisible(!show);
    scrollBgImage->setVisible(rows() >= 1 && !show && !isFavouriteWindow);
    if (show) {
        fwin::ShowTitleBar(true);
        fwin::SetTitleWidth(kWidth - saveButton->width());
        topBar->setVisible(false);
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
    if (favourites == isFavouriteWindow)
        return;
    isFavouriteWindow = favourites;
    if (Contact *contacts = ContactModelOf())
        contacts->setFavouriteContactView(favourites);
    changeOptionListVisibility(false);
    if (favourites) {
        listView->setModel(favouritesModel());
        addButton->setVisible(false);
        favButton->setVisible(false);
        const int n = rows();
        scrollBar->setScrollBar(listView->verticalScrollBar(), RatioFor(n, 203.4), RangeFor(n));
        showViewTitle();
        slotCountChanged(picking() ? n : favouriteCount());
    } else {
        updateAddButton();
        favButton->setVisible(true);
        listView->setModel(directoryModel());
        showViewTitle();
        slotCountChanged(picking() ? rows() : contactCount());
    }
    scrollBar->setVisible(favouriteCount() >= 5 && !isOptionListOpen && isFavouriteWindow);
    searchBox->lineEdit->clear();
    listView->scrollToTop();
    setContactListIndex(-1);
}

void Contacts::slotLanguageChanged()
{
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
    const bool busy = gMainWindow != nullptr && gMainWindow->busyBox() != nullptr && gMainWindow->busyBox()->isVisible();
    const bool alpha = gMainWindow != nullptr && gMainWindow->getCurrentQwertytype() == 1;
    searchBox->keypadDisabled = isOptionListOpen || alpha || busy;
}

// --- Row count and indicators ---

void Contacts::updateListIndicators()
{
    const bool paneShown = !addEditWindow->isHidden();
    const int count = contactCount();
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
        contactScrollBar->setVisible(false);
        listView->setVisible(n != 0 && !!addEditWindow->isHidden());
        if (n == 0) {
            noFavContactsLabel->setVisible(isFavouriteWindow);
            noContactsLabel->setVisible(!isFavouriteWindow);
            return;
        }
        height = n * kRowHeight;
    } else {
        contactScrollBar->setVisible(!isFavouriteWindow && !!addEditWindow->isHidden());
        listView->setVisible(!!addEditWindow->isHidden());
    }
    listView->resize(kWidth, height);
    contactScrollBar->changeValues(listView->verticalScrollBar(), RangeFor(n), RatioFor(n, 203.4), false);
    noContactsLabel->setVisible(false);
    noFavContactsLabel->setVisible(false);
    flickable->scrollLock = n < 4;
}

void Contacts::contactCountChanged()
{
    slotCountChanged(rows());
}

// --- Touch on the list ---

void Contacts::slotMousePress(QMouseEvent *event)
{
    if (rows() == 0)
        return;
    const QModelIndex i = listView->indexAt(event->position().toPoint());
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
    topRowIndex = topRowIndex < 4 ? 0 : topRowIndex - 4;
    if (QAbstractItemModel *m = listView->model())
        listView->scrollTo(m->index(topRowIndex, 0), QAbstractItemView::PositionAtTop);
}

// --- Search ---

void Contacts::slotTextChanged(QString text)
{
    const QString hint = searchBox->hintLabel != nullptr ? searchBox->hintLabel->getText() : tr("Search");
    if (Contact *contacts = ContactModelOf())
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
    scrollBar->setScrollBar(listView->verticalScrollBar(), RatioFor(n, 203.4), RangeFor(n));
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
    listView->setVisible(!!addEditWindow->isHidden());
    const QString hint = searchBox->hintLabel != nullptr ? searchBox->hintLabel->getText() : tr("Search");
    const QString typed = searchBox->lineEdit->text();
    if (isFavouriteWindow) {
        scrollBar->setVisible(false);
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

void Contacts::slotSigKeyPress()
{
    changeOptionListVisibility(false);
}

// --- Option list and actions ---

bool Contacts::isSelectedPresenceEnabled() const
{
    const Row row = selectedRow();
    const Contact *contacts = ContactModelOf();
    return row.valid && contacts && contacts->isPresenceEnable(quint16(row.contactIndex));
}

void Contacts::prepareOptionList()
{
    optionListModel.clearModel();
    const Row row = selectedRow();
    QStringList texts{tr("Call")};
    if (row.type == 1) {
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
    if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList))
        list->m_optionCountOverride = int(texts.size());
}

void Contacts::changeOptionListVisibility(bool open)
{
    if (open == isOptionListOpen)
        return;
    isOptionListOpen = open;
    slotBlockEventChange();
    flickable->scrollLock = open;
    if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList))
        list->visibleChanged(open);
    scrollBar->setVisible(rows() >= 5 && !open && isFavouriteWindow);
    if (!open)
        setOptionButtonSelectIndex(-1);
}

void Contacts::favouriteStep(const Row &row)
{
    Contact *contacts = ContactModelOf();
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
        editContact = row;
    } else if (index == 1 && row.type != 1) {
        if (Contact *contacts = ContactModelOf()) {
            if (isSelectedPresenceEnabled())
                contacts->removeBudyList(quint16(row.contactIndex), row.number);
            else
                contacts->addBudyList(quint16(row.contactIndex), row.number);
        }
    } else if (index == 2 && editable) {
        emit sigOpenConfirmationDialog();
        return 1;
    } else if (index >= 1 && index <= 3) {
        favouriteStep(row);
    }
    setContactListIndex(-1);
    return 1;
}

void Contacts::emitSigDeleteClicked()
{
    emit sigDeleteClicked();
}

int Contacts::callClicked(int keyEvent)
{
    fwin::Trace(QStringLiteral("Contacts:Call clicked "));
    const Row row = selectedRow();
    if (!row.valid || gCallHandlerDb == nullptr)
        return 0;
    const bool sent = gCallHandlerDb->sendCallFromContact(quint8(row.type), row.name, row.number, row.contactIndex,
                                                          quint8(keyEvent));
    if (sent)
        CallByName(gCallScreen, "makeCall(QString,QString)", {row.name, row.number});
    return sent ? 1 : 0;
}

int Contacts::addClicked()
{
    Contact *contacts = ContactModelOf();
    return contacts && contacts->submitAddEntry(nameFieldValue->getValueText(), numberFieldValue->getValueText()) ? 1
                                                                                                                  : 0;
}

int Contacts::editClicked()
{
    if (!editContact.valid)
        return 0;
    Contact *contacts = ContactModelOf();
    return contacts && contacts->submitEditEntry(editContact.name, editContact.number, nameFieldValue->getValueText(),
                                                 numberFieldValue->getValueText(), editContact.contactIndex)
               ? 1
               : 0;
}

int Contacts::deleteClicked()
{
    const Row row = selectedRow();
    setContactListIndex(-1);
    if (!row.valid)
        return 0;
    Contact *contacts = ContactModelOf();
    return contacts && contacts->submitDeleteEntry(row.name, row.number, row.contactIndex) ? 1 : 0;
}

// --- Add and edit pane ---

void Contacts::slotAddButtonClicked()
{
    isAddMode = true;
    editContact = Row();
    changeAddEditWindowItemVisibility(true);
    noContactsLabel->setVisible(false);
}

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

void Contacts::slotSaveButtonClicked()
{
    if (validateContactData() != 1)
        return;
    addEditWindow->setFocus(Qt::OtherFocusReason);
    nameFieldValue->setValueFocus(false);
    numberFieldValue->setValueFocus(false);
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
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(1);
    else if (KeyboardHost().changeCurrentQwertyType)
        KeyboardHost().changeCurrentQwertyType(1);
    slotBlockEventChange();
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
    k.star = k.hash = k.plus = 1;
    fwin::OpenKeypad(k);
    slotBlockEventChange();
}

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

int Contacts::setFieldValueFromQwerty()
{
    fwin::Trace(QStringLiteral(" Contacts::setFieldValueFromQwerty"));
    if (!addEditWindow->isHidden()) {
        const int pos = fwin::FocusPos();
        if (pos == 1 && gAlphaNumQwertyComp != nullptr) {
            nameFieldValue->changevalueText(gAlphaNumQwertyComp->getFieldValueText());
            nameFieldValue->setCurPos(gAlphaNumQwertyComp->getInputFieldCurPos());
        } else if (pos == 2) {
            fwin::TakeKeypadValue(numberFieldValue);
        } else {
            return 2;
        }
        return 1;
    }
    searchBox->changeFocus(true);
    if (gAlphaNumQwertyComp != nullptr) {
        searchBox->lineEdit->setText(gAlphaNumQwertyComp->getFieldValueText());
        searchBox->lineEdit->setCursorPosition(gAlphaNumQwertyComp->getInputFieldCurPos());
    }
    slotBlockEventChange();
    return 1;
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
