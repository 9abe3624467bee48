/*
 * Lets the user choose a department group, see its call forward and change it, on four pages
 * inside one window. The number in subwindow says which page is open: 0 asks for the group number,
 * 1 lists the groups, 2 shows the four forward types and 3 edits the destination. A normal show
 * starts at page 0, a zero reply in slotStopPorocessing opens page 2, and a click on an unset type
 * opens page 3. Save and Back are sent out as signals; submitViewData and procBackClicked then act
 * on the open page. The data sits in the shared model gDepGrpCallFwdDb, which may be null.
 */
#include "DepGrpCallFwdScreen.h"

#include "BaseConfig.h"
#include "Button.h"
#include "DepGrpCallFwd.h"
#include "FeatureWindowKit.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "Image.h"
#include "KeyboardHost.h"
#include "LineEdit.h"
#include "MainWindow.h"
#include "MenuScreenBase.h"
#include "MouseArea.h"
#include "QwertyAlphaNumeric.h"
#include "RowElement14.h"
#include "ScrollBar.h"
#include "SearchEditBox.h"
#include "TextLabel.h"
#include "TextLookup.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

const int kFeature = 131;
const int kRowHeight = 50;
// Focus positions, kept through fwin::SetFocusPos. The focus methods read them to decide which
// field gets the focus back, and setFieldValueFromQwerty to decide which field a typed value
// belongs to.
const int kGroupRow = 1;
const int kNumberRow = 2;
const int kSearchRow = 3;
// Set when the voicemail switch is toggled. It differs from kNumberRow, so optRectChangeFocus then
// focuses the page and not the number field.
const int kSwitchToggled = 4;
const int kNoType = 5;
const quint8 kDestVoicemail = 0;
const quint8 kDestNumber = 1;

void T(const QString &method)
{
    fwin::Trace(QStringLiteral(" DepGrpCallFwdScreen::") + method);
}

// Counts the groups the model reports, while shownRows() counts the rows of the list model. The
// search slots use this one to decide about the empty-list message.
int GroupCount()
{
    const DepGrpCallFwd *model = gDepGrpCallFwdDb;
    return model ? model->depGrpListCount() : 0;
}

// Gives null when the object behind the database is not an item model, so callers test the result
// before they use it.
QAbstractItemModel *Groups()
{
    return qobject_cast<QAbstractItemModel *>(fwin::ListModelOf(gDepGrpCallFwdDb));
}

QFont Font(int pixels)
{
    QFont font(QStringLiteral("DejaVuSansCondensed"));
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

delegateDepGrpCallFwd::~delegateDepGrpCallFwd() = default;

// Draws one group as two lines of text over a separator. Role 33 supplies the name and role 34 the
// number; slotOnFlickListRelease reads the same role 34 when a row is picked.
void delegateDepGrpCallFwd::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const QRect r = option.rect;
    const QString name = index.model() != nullptr ? index.data(33).toString() : QString();
    const QString number = index.model() != nullptr ? index.data(34).toString() : QString();
    // The painter is shared by all rows of the view, so its pen and font are put back by the
    // restore at the end.
    painter->save();
    painter->setPen(QPen(QColor("#435a6d"), 1));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->setPen(QPen(QColor("#FFFFFF"), 1));
    painter->setFont(Font(16));
    painter->drawText(QRect(QPoint(r.left() + 10, r.top() + 4), r.bottomRight()), Qt::AlignLeft,
                      option.fontMetrics.elidedText(name, Qt::ElideRight, 400));
    painter->setFont(Font(12));
    painter->drawText(QRect(QPoint(r.left() + 10, r.top() + 30), r.bottomRight()), Qt::AlignLeft,
                      option.fontMetrics.elidedText(number, Qt::ElideRight, 520));
    painter->restore();
}

// The height must stay equal to kRowHeight, because updateScrollBar works out the list height and
// the scroll range from that constant.
QSize delegateDepGrpCallFwd::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(480, kRowHeight);
}

DepGrpCallFwdScreen::DepGrpCallFwdScreen(QWidget *parent) : FeatureWindowBase(parent), flickable(nullptr)
{
    qDebug().noquote() << " DepGrpCallFwdScreen >> Constructor";
    hide();
    fwin::FitToParent(this);
    const int w = width();
    const int h = height();

    saveButton = new Button(this, w - 90, 0, 90, 46, QString(), QStringLiteral("#FFFFFF"));
    saveButton->hide();
    numberRect.setParent(this);
    numberRect.setGeometry(0, 46, w, h - 46);
    numberRect.hide();
    inputField = new FieldValue(0, 0, tr("Department Group Number"), 1, 6, &numberRect, 0, QString(), false, true,
                                QString(), QString(), false);

    // This page starts at 0 and not at 46 like the other three, because it draws its own top bar
    // and hides the shared title bar while it is open.
    listRect.setParent(this);
    listRect.setGeometry(0, 0, w, h);
    listRect.hide();
    topBarImage = new Image(0, 0, fwin::Picture("Top_Bar.png"), &listRect, IMAGE_TOP_LEFT, 0, true, true, true, false);
    topBarImage->setEnabled(false);
    backImage = new Image(0, 1, fwin::Picture("Back_Button_Normal.png"), &listRect, IMAGE_TOP_LEFT, 0, true, true,
                          true, false);
    titleLabel = new TextLabel(backImage->x() + backImage->width() + 2, 22, 14, tr("Select the contact"), &listRect,
                               QStringLiteral("#C0C0C0"), QStringLiteral("DejaVuSansCondensed"), TEXT_LEFT_CENTER, 0,
                               false, 200, 0, true, 2, false, Qt::ElideRight, Qt::AlignJustify);
    titleLabel->SetBold(true);
    message = new TextLabel(w / 2, h / 2, 16, QString(), &listRect, QStringLiteral("#FFFFFF"),
                            QStringLiteral("DejaVuSansCondensed"), TEXT_CENTER, 0, false, 480, 0, true, 1, false,
                            Qt::ElideRight, Qt::AlignJustify);
    // Hidden by hand here since the text signal is not connected yet. Afterwards
    // slotMessageOnTextChanged shows or hides the label according to its text.
    message->hide();
    searchEditBox = new SearchEditBox(&listRect, w - 235, 6, 220, 34, 24, tr("Search"), QStringLiteral("#556b80"), 4,
                                      false);
    flickList.setParent(&listRect);
    flickList.setGeometry(0, 46, 480, 226);
    flickList.setModel(Groups());
    flickList.setItemDelegate(&listDelegate);
    fwin::SetUpRowList(&flickList);
    scrollBar = new ScrollBar(&flickList, flickList.verticalScrollBar(), 1.0f, 1.0f);
    scrollBar->hide();
    // Covers the back picture and the start of the title, so a press on either one goes back. It
    // is created after them and therefore lies on top.
    pressArea = new MouseArea(0, 0, 160, 46, &listRect, true);
    flickable.setParent(&flickList);
    flickable.activateOn(&flickList);

    rowRect.setParent(this);
    rowRect.setGeometry(0, 46, w, h - 46);
    rowRect.hide();
    // Holds the addresses of the four row members in type order, so type 1 fills typeAlways and
    // type 4 fills typeBusyOrNoreply. typeRow() and typeTitle() must keep the same order, or a
    // click would store the wrong type.
    RowElement14 **rows[] = {&typeAlways, &typeBusy, &typeNoreply, &typeBusyOrNoreply};
    int y = 0;
    for (int type = 1; type <= 4; ++type) {
        RowElement14 *row = new RowElement14(&rowRect, typeTitle(type), QString(), false, true);
        row->move(0, y);
        row->resizeGeometry(480, kRowHeight);
        y += row->height();
        *rows[type - 1] = row;
    }

    optRect.setParent(this);
    optRect.setGeometry(0, 46, w, h - 46);
    optRect.hide();
    fieldSwitch = new FieldSwitch(0, 0, tr("Forward on Voicemail"), false, &optRect, true);
    numberField = new FieldValue(0, fieldSwitch->height(), tr("Number"), 1, 6, &optRect, 0, QString(), false, true,
                                 QString(), QString(), false);
    numberField->changeEnable(false);

    connect(pressArea, &MouseArea::sigMouseClickedEvent, this, &DepGrpCallFwdScreen::slotOnPressAreaClicked);
    connect(numberField, &FieldValue::sigValueFocusChanged, this,
            &DepGrpCallFwdScreen::slotNumberFieldOnValueFocusChanged);
    connect(numberField, &FieldValue::sigOpenQwerty, this, &DepGrpCallFwdScreen::slotNumberFieldOnSigOpenQwerty);
    connect(numberField, &FieldValue::sigRedirectToContact, this,
            &DepGrpCallFwdScreen::slotNumberFieldOnSigRedirectToContact);
    connect(fieldSwitch, &FieldSwitch::sigSwitchToogled, this, &DepGrpCallFwdScreen::slotfieldSwitchOnToggled);
    connect(typeAlways, &RowElement14::sigRectClicked, this, &DepGrpCallFwdScreen::slotTypeAlwaysonSigClicked);
    connect(typeBusy, &RowElement14::sigRectClicked, this, &DepGrpCallFwdScreen::slotTypeBusyonSigClicked);
    connect(typeNoreply, &RowElement14::sigRectClicked, this, &DepGrpCallFwdScreen::slotTypeNoreplyonSigClicked);
    connect(typeBusyOrNoreply, &RowElement14::sigRectClicked, this,
            &DepGrpCallFwdScreen::slotTypeBusyOrNoreplyonSigClicked);
    connect(&flickable, &Flickable::sigMouseRelease, this, &DepGrpCallFwdScreen::slotOnFlickListRelease);
    connect(&flickable, &Flickable::sigMouseMove, this, &DepGrpCallFwdScreen::slotOnFlickListMove);
    connect(&flickable, QOverload<QMouseEvent *>::of(&Flickable::sigMousePress), this,
            &DepGrpCallFwdScreen::slotOnFlickListPressed);
    connect(message, &TextLabel::sigTextChanged, this, &DepGrpCallFwdScreen::slotMessageOnTextChanged);
    connect(searchEditBox, &SearchEditBox::sigFocusChanged, this, &DepGrpCallFwdScreen::slotSearchEditBoxFocusChanged);
    connect(searchEditBox, &SearchEditBox::sigTextChanged, this, &DepGrpCallFwdScreen::slotSearchEditBoxTextChanged);
    connect(searchEditBox, &SearchEditBox::sigOpenQwerty, this, &DepGrpCallFwdScreen::slotSearchEditBoxOpenQwerty);
    connect(inputField, &FieldValue::sigValueFocusChanged, this,
            &DepGrpCallFwdScreen::slotinputFieldOnValueFocusChanged);
    connect(inputField, &FieldValue::sigOpenQwerty, this, &DepGrpCallFwdScreen::slotinputFieldOnSigOpenQwerty);
    connect(inputField, &FieldValue::sigRedirectToContact, this,
            &DepGrpCallFwdScreen::slotinputFieldOnSigRedirectToContact);
    connect(saveButton, &Button::sigRectClicked, this, &DepGrpCallFwdScreen::slotSaveButtonOnSigClicked);
    // Replies and search results arrive through these signals, so the model has to exist before
    // the screen is built for the screen to receive them.
    if (DepGrpCallFwd *model = gDepGrpCallFwdDb) {
        connect(model, &DepGrpCallFwd::sigStopPorocessing, this, &DepGrpCallFwdScreen::slotStopPorocessing);
        connect(model, &DepGrpCallFwd::sigLocalErrorReceived, this, &DepGrpCallFwdScreen::slotLocalErrorReceived);
        connect(model, &DepGrpCallFwd::sigNoSearchResult, this, &DepGrpCallFwdScreen::slotNoSearchResult);
        connect(model, &DepGrpCallFwd::sigSearchResult, this, &DepGrpCallFwdScreen::slotSearchResult);
    }
}

// Takes the screen apart in a fixed order: signals first, then the widgets made with new, then the
// links between the list and the members it uses.
DepGrpCallFwdScreen::~DepGrpCallFwdScreen()
{
    qDebug().noquote() << " DepGrpCallFwdScreen >> Destructor";
    // Cutting the connections first keeps a widget that changes focus or text while it is being
    // deleted from calling a slot that uses one already gone. The model may be null, hence the
    // test in the loop.
    for (QObject *sender : std::initializer_list<QObject *>{pressArea, numberField, fieldSwitch, typeAlways, typeBusy,
                                                            typeNoreply, typeBusyOrNoreply, &flickable, message,
                                                            searchEditBox, inputField, saveButton, gDepGrpCallFwdDb})
        if (sender != nullptr)
            disconnect(sender, nullptr, this, nullptr);
    flickable.deactivateFrom(&flickList);
    // flickable is a member held by value but was made a child of flickList. Qt deletes children
    // with their parent, so it must be detached or the list could try to delete an object that was
    // never allocated with new.
    flickable.setParent(nullptr);
    delete numberField;
    delete fieldSwitch;
    delete typeBusyOrNoreply;
    delete typeNoreply;
    delete typeBusy;
    delete typeAlways;
    delete scrollBar;
    delete searchEditBox;
    delete message;
    delete titleLabel;
    delete pressArea;
    delete backImage;
    delete topBarImage;
    delete inputField;
    delete saveButton;
    // The delegate is a member too and the model is not owned by this screen, so the list lets go
    // of both before the members are destroyed.
    flickList.setModel(nullptr);
    flickList.setItemDelegate(nullptr);
}

// Maps type 1 to 4 to its row and gives null for other values. updateCallForwadData relies on that
// null when the model reports a type outside the range.
RowElement14 *DepGrpCallFwdScreen::typeRow(int type) const
{
    RowElement14 *const rows[] = {typeAlways, typeBusy, typeNoreply, typeBusyOrNoreply};
    return type >= 1 && type <= 4 ? rows[type - 1] : nullptr;
}

QString DepGrpCallFwdScreen::typeTitle(int type) const
{
    switch (type) {
    case 1: return tr("Always");
    case 2: return tr("When busy");
    case 3: return tr("When no-reply");
    case 4: return tr("When busy or no-reply");
    default: return QString();
    }
}

int DepGrpCallFwdScreen::shownRows() const
{
    QAbstractItemModel *groups = Groups();
    return groups != nullptr ? groups->rowCount() : 0;
}

void DepGrpCallFwdScreen::featureTitle()
{
    fwin::SetTitle(getMenuFeatureText(kFeature));
}

// --- Sub-windows ---

void DepGrpCallFwdScreen::saveButtonChangeVisibility(bool show)
{
    // The title gives up the width of the button while the button is shown: with a 90 pixel button
    // it gets 480 - 90 = 390 pixels, and the full 480 again once the button is hidden.
    fwin::SetTitleWidth(show ? 480 - saveButton->width() : 480);
    saveButton->setVisible(show);
}

// Shows or hides page 0. Hiding touches nothing but the panel; showing also sets the page number,
// button text, title and focus position, so callers hide the old page before they show the new
// one.
void DepGrpCallFwdScreen::grpFwdNumberChangeVisibility(bool show)
{
    T(QStringLiteral("grpFwdNumberChangeVisibility >> %1").arg(fwin::Bool(show)));
    numberRect.setVisible(show);
    if (!show)
        return;
    // After a trip to the group list the field keeps its number, whether picked or typed earlier.
    // In other cases, such as Back from page 2, the page opens with an empty field.
    if (!isInternalBack)
        inputField->changevalueText(QString());
    subwindow = 0;
    // Must come after the test above, as this ends the trip to the list. Left set, the next Back
    // on page 0 would open the list again instead of leaving the feature.
    isInternalBack = false;
    inputField->setValueFocus(true);
    saveButton->changeButtonText(tr("OK"));
    saveButtonChangeVisibility(true);
    fwin::ShowTitleBar(true);
    fwin::SetFocusPos(kGroupRow);
    featureTitle();
}

// Shows or hides the group list with an empty search box. The old message is blanked first, and
// the text for an empty list is set last, once the number of rows is known.
void DepGrpCallFwdScreen::grpListChangeVisibility(bool show)
{
    T(QStringLiteral("grpListChangeVisibility >> %1").arg(fwin::Bool(show)));
    listRect.setVisible(show);
    if (!show)
        return;
    fwin::ShowTitleBar(false);
    saveButtonChangeVisibility(false);
    subwindow = 1;
    message->changeText(QString());
    searchEditBox->changeFocus(true);
    searchEditBox->lineEdit->setText(QString());
    updateScrollBar(shownRows());
    if (shownRows() == 0)
        message->changeText(tr("No contacts"));
}

// Shows or hides the page of forward types. The rows are refilled from the model on each show, so
// the model must already hold the chosen group's data.
void DepGrpCallFwdScreen::grpFwdRowChangeVisibility(bool show)
{
    T(QStringLiteral("grpFwdRowChangeVisibility >> %1").arg(fwin::Bool(show)));
    rowRect.setVisible(show);
    if (!show)
        return;
    updateCallForwadData();
    subwindow = 2;
    saveButtonChangeVisibility(false);
    featureTitle();
}

// Shows or hides the destination page for callFwdType. typeClicked stores that type beforehand,
// and the title is taken from it.
void DepGrpCallFwdScreen::grpFwdOptChangeVisibility(bool show)
{
    T(QStringLiteral("grpFwdOptChangeVisibility >> %1").arg(fwin::Bool(show)));
    optRect.setVisible(show);
    if (!show)
        return;
    subwindow = 3;
    const QString title = typeTitle(callFwdType);
    if (!title.isEmpty())
        fwin::SetTitle(title);
    saveButton->changeButtonText(tr("Save"));
    saveButtonChangeVisibility(true);
    // Skips loading while a trip to the contacts is under way, so that the saved values do not
    // replace what the user has entered.
    if (fidOfRedirectedContact != kFeature)
        loadValueFromDb();
}

// Has two ways to show the screen: a return from the contacts, which keeps the open page and fills
// in the chosen number, and a normal show, which starts again at page 0. A call that would change
// nothing returns early, so a repeated show does not reset the page.
void DepGrpCallFwdScreen::changeVisibility(bool visible)
{
    T(QStringLiteral("changeVisibility >> %1").arg(fwin::Bool(visible)));
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (!visible) {
        saveButtonChangeVisibility(false);
        fwin::ShowTitleBar(true);
        return;
    }
    // initializeRedirection stored this feature's id before leaving. Replacing it with 200 makes
    // the next show a normal one.
    if (fidOfRedirectedContact == kFeature) {
        saveButtonChangeVisibility(true);
        fidOfRedirectedContact = 200;
        typeFilterInContact = 2;
        // An empty value means no contact was handed over, so the number already in the field
        // stays.
        if (!passContactToFeature.isEmpty())
            numberField->changevalueText(passContactToFeature);
        passContactToFeature.clear();
        if (optRect.isVisible())
            optRectChangeFocus(true);
        return;
    }
    // The other three pages are hidden first because any of them may still be open from the last
    // visit, and showing page 0 does not hide them.
    grpListChangeVisibility(false);
    grpFwdRowChangeVisibility(false);
    grpFwdOptChangeVisibility(false);
    grpFwdNumberChangeVisibility(true);
    numberRectChangeFocus(true);
}

// --- Focus ---

void DepGrpCallFwdScreen::changeFocus(bool focus)
{
    T(QStringLiteral("changeFocus >> %1").arg(fwin::Bool(focus)));
    // Losing the focus affects the search box alone. Gaining it is decided in order: an open
    // keypad, then the alphanumeric keyboard, then the field or panel of the open page.
    if (!focus) {
        searchEditBox->changeFocus(false);
        return;
    }
    if (fwin::KeypadTakesFocus())
        return;
    if (gMainWindow != nullptr && gMainWindow->getCurrentQwertytype() == 1 && gAlphaNumQwertyComp != nullptr) {
        gAlphaNumQwertyComp->setFocus(Qt::OtherFocusReason);
        return;
    }
    switch (subwindow) {
    case 0: numberRectChangeFocus(true); break;
    case 1: listRectChangeFocus(true); break;
    case 2: rowRect.setFocus(Qt::OtherFocusReason); break;
    case 3: optRectChangeFocus(true); break;
    default: break;
    }
}

// Giving focus goes by the stored focus position: the group number field if that was used last,
// otherwise the panel itself. The list and option pages follow the same pattern with their own
// positions.
void DepGrpCallFwdScreen::numberRectChangeFocus(bool focus)
{
    if (!focus)
        numberRect.clearFocus();
    else if (fwin::FocusPos() == kGroupRow)
        inputField->setValueFocus(true);
    else
        numberRect.setFocus(Qt::OtherFocusReason);
}

void DepGrpCallFwdScreen::listRectChangeFocus(bool focus)
{
    if (!focus)
        listRect.clearFocus();
    else if (fwin::FocusPos() == kSearchRow)
        searchEditBox->changeFocus(true);
    else
        listRect.setFocus(Qt::OtherFocusReason);
}

void DepGrpCallFwdScreen::optRectChangeFocus(bool focus)
{
    if (!focus)
        optRect.clearFocus();
    else if (fwin::FocusPos() == kNumberRow)
        numberField->setValueFocus(true);
    else
        optRect.setFocus(Qt::OtherFocusReason);
}

// --- The group list ---

void DepGrpCallFwdScreen::updateScrollBar(int rows)
{
    // Up to four rows fit in the 226 pixel view, so the list shrinks to its rows: 3 rows give 150
    // pixels, and 0 rows give a list of no height.
    if (rows < 5) {
        flickList.setGeometry(0, 46, 480, rows * kRowHeight);
        scrollBar->hide();
        return;
    }
    flickList.setGeometry(0, 46, 480, 226);
    // With 5 rows the content is 250 pixels high, so the handle ratio is 203.4 / 250 = 0.8136 and
    // the scroll range is 250 - 226 = 24 pixels.
    scrollBar->setScrollBar(flickList.verticalScrollBar(), float(203.4 / (rows * kRowHeight)),
                            float(rows * kRowHeight - 226));
    scrollBar->show();
    flickList.verticalScrollBar()->setValue(0);
}

// Starts a possible tap. The row and position are remembered so that the move and release slots
// can tell a tap from a drag.
void DepGrpCallFwdScreen::slotOnFlickListPressed(QMouseEvent *event)
{
    flickable.scrollLock = true;
    isListClicked = true;
    const QPoint at = event->position().toPoint();
    pressedIndex = flickList.indexAt(at).row();
    pressedPosX = at.x();
    pressedPosY = at.y();
}

void DepGrpCallFwdScreen::slotOnFlickListMove(QMouseEvent *event)
{
    if (!isListClicked)
        return;
    searchEditBox->changeFocus(false);
    const QPoint at = event->position().toPoint();
    // Still a tap while the pointer is on the same row and within 5 pixels up or down: a press at
    // y 100 allows 95 to 105. Beyond that it becomes a drag, the scroll lock is lifted and the
    // release picks nothing.
    if (flickList.indexAt(at).row() == pressedIndex && at.y() - 5 <= pressedPosY && pressedPosY <= at.y() + 5)
        return;
    flickable.scrollLock = false;
    isListClicked = false;
}

void DepGrpCallFwdScreen::slotOnFlickListRelease(QMouseEvent *)
{
    flickable.scrollLock = false;
    if (!isListClicked)
        return;
    // The number is written before Back is signalled. isInternalBack is still set from opening the
    // list, so page 0 keeps this number when it is shown again.
    QAbstractItemModel *groups = Groups();
    const QString number = groups != nullptr ? groups->index(pressedIndex, 0).data(34).toString() : QString();
    inputField->changevalueText(number);
    emit sigBackClicked();
}

// --- Search ---

void DepGrpCallFwdScreen::slotSearchEditBoxTextChanged(QString text)
{
    // A text equal to the hint is passed on as an empty search, so the word shown as a hint does
    // not filter the list.
    const QString hint = searchEditBox->hintLabel != nullptr ? searchEditBox->hintLabel->getText() : QString();
    if (DepGrpCallFwd *model = gDepGrpCallFwdDb)
        model->setSearchPredicate(text == hint ? QString() : text);
}

void DepGrpCallFwdScreen::slotSearchResult()
{
    updateScrollBar(shownRows());
    if (GroupCount() > 0)
        message->changeText(QString());
}

// Chooses between two messages for a list without matches. The list is resized first so that it
// fits the rows that are left.
void DepGrpCallFwdScreen::slotNoSearchResult()
{
    updateScrollBar(shownRows());
    const QString text = searchEditBox->lineEdit->text();
    const QString hint = searchEditBox->hintLabel != nullptr ? searchEditBox->hintLabel->getText() : QString();
    if (text != hint)
        message->changeText(tr("No results"));
    // Has to come second: an empty text also differs from the hint and has just set the other
    // message, which this replaces when the model has no groups at all.
    if (text.isEmpty() && GroupCount() == 0)
        message->changeText(tr("No contacts"));
}

// Ties the label's visibility to its text, so the other methods show or hide it simply by setting
// a text or an empty string.
void DepGrpCallFwdScreen::slotMessageOnTextChanged(QString text)
{
    message->setVisible(!text.isEmpty());
}

// Uses the ordinary Back signal to move between pages 0 and 1. The flag must be set before the
// signal, because procBackClicked reads it on page 0 to choose between opening the list and
// leaving the feature.
void DepGrpCallFwdScreen::internalBack()
{
    isInternalBack = true;
    emit sigBackClicked();
}

// For the group number, the contact request opens this screen's own group list. The number field
// on page 3 goes to the contacts feature instead.
void DepGrpCallFwdScreen::slotinputFieldOnSigRedirectToContact()
{
    T(QStringLiteral("slotinputFieldOnSigRedirectToContact"));
    internalBack();
}

void DepGrpCallFwdScreen::slotOnPressAreaClicked()
{
    T(QStringLiteral("slotOnPressAreaClicked"));
    internalBack();
}

// --- The group's forward ---

void DepGrpCallFwdScreen::slotStopPorocessing(quint8 response)
{
    T(QStringLiteral("slotStopPorocessing >> %1").arg(response));
    if (gMenuScreen != nullptr)
        gMenuScreen->ChangeBlockingFeature(200);
    // A response other than 0 keeps the user on the current page and returns the focus to it. Zero
    // moves on to the forward types, which are read from the model at once, so the model must be
    // filled before it signals.
    if (response != 0) {
        numberRectChangeFocus(true);
        return;
    }
    grpFwdNumberChangeVisibility(false);
    numberRectChangeFocus(false);
    grpFwdRowChangeVisibility(true);
    rowRect.setFocus(Qt::OtherFocusReason);
}

void DepGrpCallFwdScreen::slotLocalErrorReceived()
{
    fwin::Toast(tr("Can't serve your request. Wait and try again, or restart the phone."));
}

// Clears all four rows and then marks at most one, so an old mark cannot remain. With type 2 and
// destination type 0, the busy row is set and reads "to Voicemail". A disabled forward or a type
// outside 1 to 4 leaves every row unset.
void DepGrpCallFwdScreen::updateCallForwadData()
{
    for (int type = 1; type <= 4; ++type) {
        typeRow(type)->changeSetFlag(false);
        typeRow(type)->secondLabel()->changeText(QString());
    }
    DepGrpCallFwd *model = gDepGrpCallFwdDb;
    if (model == nullptr || !model->getEnableFlag())
        return;
    RowElement14 *row = typeRow(model->getCallFwdType());
    if (row == nullptr)
        return;
    row->changeSetFlag(true);
    if (model->getDestinationType() == 0)
        row->secondLabel()->changeText(tr("to Voicemail"));
    else
        row->secondLabel()->changeText(tr("to ") + model->getDepGrpNameNumber());
}

// Stores the type before anything else, since the trace, the title of page 3 and the later submit
// read it from callFwdType.
void DepGrpCallFwdScreen::typeClicked(int type)
{
    callFwdType = type;
    procCallFwdType(typeRow(type)->getSetFlag());
}

void DepGrpCallFwdScreen::slotTypeAlwaysonSigClicked()
{
    typeClicked(1);
}

void DepGrpCallFwdScreen::slotTypeBusyonSigClicked()
{
    typeClicked(2);
}

void DepGrpCallFwdScreen::slotTypeNoreplyonSigClicked()
{
    typeClicked(3);
}

void DepGrpCallFwdScreen::slotTypeBusyOrNoreplyonSigClicked()
{
    typeClicked(4);
}

void DepGrpCallFwdScreen::procCallFwdType(bool isSet)
{
    T(QStringLiteral("procCallFwdType >> isSet :%1 type :%2").arg(fwin::Bool(isSet)).arg(callFwdType));
    // A click on the row already set sends Save while page 2 is open, which ends in the model's
    // submitViewData without arguments. It does so only if fwin::ProcessingFeature() returns 200;
    // otherwise the click is ignored.
    if (isSet) {
        if (fwin::ProcessingFeature() == 200)
            emit sigSaveClicked();
        return;
    }
    grpFwdRowChangeVisibility(false);
    rowRect.clearFocus();
    grpFwdOptChangeVisibility(true);
    optRectChangeFocus(true);
}

// Starts from voicemail with an empty number and switches to the saved number only when the
// forward is enabled with destination type 1. The number is written after the switch, because
// slotfieldSwitchOnToggled empties that field whenever it runs.
void DepGrpCallFwdScreen::loadValueFromDb()
{
    fieldSwitch->changeSwitchOnState(true);
    numberField->changevalueText(QString());
    const DepGrpCallFwd *model = gDepGrpCallFwdDb;
    if (model && model->getEnableFlag() && model->getDestinationType() == 1) {
        fieldSwitch->changeSwitchOnState(false);
        numberField->changevalueText(model->getDestinationNumber());
    }
}

// Keeps the number field in step with the switch. Voicemail on means an empty, disabled field,
// which validateViewData then does not check; voicemail off enables the field and puts the cursor
// in it.
void DepGrpCallFwdScreen::slotfieldSwitchOnToggled()
{
    numberField->changevalueText(QString());
    fwin::SetFocusPos(kSwitchToggled);
    if (fieldSwitch->getSwitchOnState()) {
        // The panel takes the focus before the number field is disabled, so the focus does not
        // stay on a field that can no longer be edited.
        optRect.setFocus(Qt::OtherFocusReason);
        numberField->setValueFocus(false);
        numberField->changeEnable(false);
    } else {
        numberField->changeEnable(true);
        numberField->setValueFocus(true);
    }
}

// Prepares the trip to the contacts and must run before the redirect signal. The old contact is
// cleared so it cannot be taken for a new choice, and the stored feature id lets changeVisibility
// recognise the return.
void DepGrpCallFwdScreen::initializeRedirection()
{
    passContactToFeature.clear();
    fidOfRedirectedContact = kFeature;
    typeFilterInContact = 0;
}

void DepGrpCallFwdScreen::slotNumberFieldOnSigRedirectToContact()
{
    T(QStringLiteral("slotNumberFieldOnSigRedirectToContact"));
    initializeRedirection();
    emit sigRedirectToContact();
}

// --- Keyboards ---

void DepGrpCallFwdScreen::slotinputFieldOnSigOpenQwerty()
{
    fwin::KeypadSetup keypad = fwin::KeypadFor(inputField, kFeature, 1);
    keypad.star = 1;
    keypad.hash = 1;
    fwin::OpenKeypad(keypad);
}

void DepGrpCallFwdScreen::slotNumberFieldOnSigOpenQwerty()
{
    fwin::KeypadSetup keypad = fwin::KeypadFor(numberField, kFeature, 1);
    keypad.star = 1;
    keypad.hash = 1;
    fwin::OpenKeypad(keypad);
}

// Hands the search text over to the alphanumeric keyboard with its length limit and cursor
// position. The edited text comes back through setFieldValueFromQwerty.
void DepGrpCallFwdScreen::slotSearchEditBoxOpenQwerty()
{
    QwertyAlphaNumeric *keyboard = gAlphaNumQwertyComp;
    if (keyboard == nullptr)
        return;
    searchEditBox->changeFocus(false);
    keyboard->setFieldTitle(tr("Search"));
    keyboard->setFieldLength(searchEditBox->lineEdit->maxLength());
    keyboard->setFieldValueText(searchEditBox->lineEdit->text());
    keyboard->setFeatureId(kFeature);
    keyboard->setInputFieldCurPos(searchEditBox->lineEdit->cursorPosition());
    // Type 1 is what changeFocus looks for when it sends the focus to this keyboard, so the two
    // values must agree.
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(1);
    keyboard->setFocus(Qt::OtherFocusReason);
}

void DepGrpCallFwdScreen::setFieldValueFromQwerty()
{
    T(QStringLiteral("setFieldValueFromQwerty"));
    // A value is taken over only when the focus position and the open page belong together, such
    // as position 3 on page 1 for the search box. Any other pair changes nothing, so text cannot
    // land in a field of a hidden page.
    const int pos = fwin::FocusPos();
    if (pos == kGroupRow && subwindow == 0) {
        fwin::TakeKeypadValue(inputField);
        inputField->setValueFocus(true);
    } else if (pos == kSearchRow && subwindow == 1 && gAlphaNumQwertyComp != nullptr) {
        searchEditBox->lineEdit->setText(gAlphaNumQwertyComp->getFieldValueText());
        // The cursor is set after the text, because a position counts only within the text already
        // in the box.
        searchEditBox->lineEdit->setCursorPosition(gAlphaNumQwertyComp->getInputFieldCurPos());
    } else if (pos == kNumberRow && subwindow == 3) {
        fwin::TakeKeypadValue(numberField);
        numberField->setValueFocus(true);
    }
}

void DepGrpCallFwdScreen::slotinputFieldOnValueFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kGroupRow);
}

void DepGrpCallFwdScreen::slotNumberFieldOnValueFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kNumberRow);
}

void DepGrpCallFwdScreen::slotSearchEditBoxFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kSearchRow);
}

// --- Save and Back ---

bool DepGrpCallFwdScreen::validateViewData()
{
    // Each check applies to its own page; pages 1 and 2 have nothing to check and pass. A failed
    // check shows an alert and puts the focus in the field concerned.
    if (subwindow == 0 && inputField->getValueText().isEmpty()) {
        fwin::Alert(tr("Invalid Department Group Number"));
        inputField->setValueFocus(true);
        return false;
    }
    // The number is required only while its field is enabled, that is, when the forward does not
    // go to voicemail.
    if (subwindow == 3 && numberField->getEnable() && numberField->getValueText().isEmpty()) {
        fwin::Alert(tr("Invalid Number"));
        numberField->setValueFocus(true);
        return false;
    }
    return true;
}

// The check runs before the signal, so an incomplete page is not sent from this button. After a
// failure the focus goes through changeFocus, which lets an open keypad have it first.
void DepGrpCallFwdScreen::slotSaveButtonOnSigClicked()
{
    T(QStringLiteral("slotSaveButtonOnSigClicked"));
    if (validateViewData())
        emit sigSaveClicked();
    else
        changeFocus(true);
}

// Calls a different form of the model's submit for each page and returns its result. A null model
// gives false, and so do the group list and the closed state -1, which also log a warning.
bool DepGrpCallFwdScreen::submitViewData()
{
    T(QStringLiteral("submitViewData >> subwindow :%1").arg(subwindow));
    DepGrpCallFwd *model = gDepGrpCallFwdDb;
    switch (subwindow) {
    case 0: return model && model->submitViewData(inputField->getValueText());
    case 2: return model && model->submitViewData();
    case 3: {
        // The switch decides the destination type. For "When busy" to number 201 with the switch
        // off, the model receives 2, 1 and "201"; with the switch on, the destination type is 0.
        const quint8 destType = fieldSwitch->getSwitchOnState() ? kDestVoicemail : kDestNumber;
        return model && model->submitViewData(quint8(callFwdType), destType, numberField->getValueText());
    }
    default:
        WarningMsg(QStringLiteral(" DepGrpCallFwdScreen::submitViewData >> subWindow value not handled"));
        return false;
    }
}

// Moves one page back and returns HANDLE_LOCALLY, or returns NOT_HANDLE_LOCALLY when there is no
// page left to go back to. The old page is hidden before the new one is shown, as showing sets the
// state for the new page.
int DepGrpCallFwdScreen::procBackClicked()
{
    T(QStringLiteral("procBackClicked >> subwindow :%1").arg(subwindow));
    switch (subwindow) {
    case 0:
        // A Back that did not come from internalBack leaves the feature. The page number becomes
        // -1, so a submit is refused until page 0 is shown again.
        if (!isInternalBack) {
            subwindow = -1;
            return fwin::NOT_HANDLE_LOCALLY;
        }
        grpFwdNumberChangeVisibility(false);
        numberRectChangeFocus(false);
        grpListChangeVisibility(true);
        listRectChangeFocus(true);
        return fwin::HANDLE_LOCALLY;
    case 1:
        grpListChangeVisibility(false);
        listRectChangeFocus(false);
        fwin::ShowTitleBar(true);
        grpFwdNumberChangeVisibility(true);
        numberRectChangeFocus(true);
        return fwin::HANDLE_LOCALLY;
    case 2:
        // Returning from here clears the group number, since isInternalBack was reset when page 0
        // was last shown.
        grpFwdRowChangeVisibility(false);
        rowRect.clearFocus();
        grpFwdNumberChangeVisibility(true);
        numberRectChangeFocus(true);
        return fwin::HANDLE_LOCALLY;
    case 3:
        grpFwdOptChangeVisibility(false);
        optRectChangeFocus(false);
        // Showing the page reads the model again, so the rows show what the model holds and not
        // the unsaved entries of page 3.
        grpFwdRowChangeVisibility(true);
        rowRect.setFocus(Qt::OtherFocusReason);
        return fwin::HANDLE_LOCALLY;
    default:
        WarningMsg(QStringLiteral(" DepGrpCallFwdScreen::procBackClicked >> subWindow value not handled"));
        return fwin::NOT_HANDLE_LOCALLY;
    }
}

// Renews the texts that were set once in the constructor. The button text is not among them: pages
// 0 and 3 set it each time they are shown.
void DepGrpCallFwdScreen::slotOnLanguageChanged()
{
    inputField->changeFieldText(tr("Department Group Number"));
    titleLabel->changeText(tr("Select the contact"));
    if (searchEditBox->hintLabel != nullptr)
        searchEditBox->hintLabel->changeText(tr("Search"));
    for (int type = 1; type <= 4; ++type)
        typeRow(type)->mainLabel()->changeText(typeTitle(type));
    fieldSwitch->changeFieldText(tr("Forward on Voicemail"));
    numberField->changeFieldText(tr("Number"));
}
