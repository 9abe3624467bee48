/*
 * Takes an account code, typed as digits or picked from a searchable list, and places a call with
 * it. accountCodeWindowType decides which pane is up: 1 for the number field, 2 for the list, 0
 * for neither, and changeVisibility chooses it from the opened feature. Typing in the search box
 * sends a predicate to gAccountCodeDb, whose signals come back here to resize the list. A tap on a
 * row returns to mode 1 and fills in the row's number. OK checks that field and emits
 * sigCallClicked; processCallClicked reads the same field.
 */
#include "AccountCodeScreen.h"

#include "AccountCode.h"
#include "BaseConfig.h"
#include "Button.h"
#include "CallHandler.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "Image.h"
#include "LineEdit.h"
#include "MainWindow.h"
#include "MouseArea.h"
#include "ScrollBar.h"
#include "SearchEditBox.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include <QDebug>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

const int kRowHeight = 54;
// Four rows take 4 * 54 = 216 pixels and fit; a fifth makes 270 and needs scrolling, hence the
// limit of 4 in updateAccountList.
const int kListArea = 226;
const int kCodeRow = 1;
const int kKeypadFeature = 39;

void T(const QString &method)
{
    fwin::Trace(QStringLiteral(" AccountCodeScreen::") + method);
}

QPen Pen(const char *colour)
{
    QPen pen{QColor(QLatin1String(colour))};
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

}  // namespace

// --- Rows ---

void accountDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Role 33 gives the upper line and role 34 the lower. slotOnFlickListRelease reads role 34
    // too, so a change of roles must be made in both places.
    const QRect r = option.rect;
    const QString name = index.data(33).toString();
    const QString number = index.data(34).toString();
    painter->save();
    painter->setPen(Pen("#435a6d"));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->setPen(Pen("#FFFFFF"));
    QFont font(uiFontFamily);
    font.setPixelSize(16);
    painter->setFont(font);
    painter->drawText(QRect(QPoint(r.left() + 10, r.top() + 5), r.bottomRight()), Qt::AlignLeft,
                      option.fontMetrics.elidedText(name, Qt::ElideRight, 400));
    font.setPixelSize(12);
    painter->setFont(font);
    painter->drawText(QRect(QPoint(r.left() + 10, r.top() + 36), r.bottomRight()), Qt::AlignLeft,
                      option.fontMetrics.elidedText(number, Qt::ElideRight, 520));
    painter->restore();
}

QSize accountDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(480, kRowHeight);
}

// --- Window ---

AccountCodeScreen::AccountCodeScreen(QWidget *parent) : FeatureWindowBase(parent), flickable(nullptr)
{
    qDebug().noquote() << " AccountCodeScreen >> Constructor";
    // The size must be settled before width and height are read, since the panes, the OK button
    // and the search box are placed from them.
    fwin::FitToParent(this);
    setVisible(false);
    const int w = width();
    const int h = height();
    acByNumberPane = new QWidget(this);
    acByNumberPane->setGeometry(0, 46, w, h - 46);
    acByNumberPane->setVisible(false);
    okButton = new Button(this, w - 90, 0, 90, 46, tr("OK"), QStringLiteral("#FFFFFF"));
    numberComp = new FieldValue(0, 0, tr("Code"), 5, 3, acByNumberPane, 0, QString(), false, false, QString(),
                                QString(), false);

    acByNamePane = new QWidget(this);
    acByNamePane->setGeometry(0, 0, w, h);
    acByNamePane->setVisible(false);
    topBarImage = new Image(0, 0, imagePathPrefix + QStringLiteral("Top_Bar.png"), acByNamePane, IMAGE_TOP_LEFT, 0,
                            true, true, true, false);
    topBarImage->setEnabled(false);
    backImage = new Image(0, 1, imagePathPrefix + QStringLiteral("Back_Button_Normal.png"), acByNamePane,
                          IMAGE_TOP_LEFT, 0, true, true, true, false);
    titleLabel = new TextLabel(backImage->x() + backImage->width() + 2, 22, 14, tr("Select Account Code"),
                               acByNamePane, QStringLiteral("#C0C0C0"), uiFontFamily, TEXT_LEFT_CENTER, 0, false,
                               200, 0, true, 2, false, Qt::ElideRight, Qt::AlignJustify);
    titleLabel->SetBold(true);
    messageLabel = new TextLabel(240, 136, 16, QString(), acByNamePane, QStringLiteral("#FFFFFF"), uiFontFamily,
                                 TEXT_CENTER, 0, false, 480, 0, true, 1, false, Qt::ElideRight, Qt::AlignJustify);
    messageLabel->setVisible(false);
    searchEditBox = new SearchEditBox(acByNamePane, w - 235, 6, 220, 34, 24, tr("Search"), QStringLiteral("#556b80"),
                                      4, false);
    flickList = new QListView(acByNamePane);
    flickList->setGeometry(0, 46, 480, kListArea);
    // Without gAccountCodeDb, or if its model is not an item model, the list has no model. Later
    // code therefore checks model() before using it, and listRows counts it as empty.
    if (gAccountCodeDb != nullptr)
        flickList->setModel(qobject_cast<QAbstractItemModel *>(gAccountCodeDb->getListModel()));
    // setItemDelegate takes no ownership, so the list is made the delegate's parent and frees it.
    flickList->setItemDelegate(new accountDelegate(flickList));
    flickList->viewport()->setAutoFillBackground(false);
    flickList->setFrameStyle(QFrame::NoFrame);
    flickList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    flickList->setFocusPolicy(Qt::NoFocus);
    scrollBar = new ScrollBar(flickList, flickList->verticalScrollBar(), 1.0f, 1.0f);
    scrollBar->setVisible(false);
    pressArea = new MouseArea(0, 0, 160, 46, acByNamePane, true);
    flickable.setParent(flickList);
    flickable.activateOn(flickList);

    if (AccountCode *codes = gAccountCodeDb) {
        connect(codes, &AccountCode::sigNoSearchResult, this, &AccountCodeScreen::slotOnSigNoSearchResult);
        connect(codes, &AccountCode::sigSearchResult, this, &AccountCodeScreen::slotOnSigSearchResult);
        connect(codes, &AccountCode::sigCurrentAccountIndexChanged, this,
                &AccountCodeScreen::slotOnSigCurrentAccountIndexChanged);
    }
    connect(&flickable, &Flickable::sigMouseRelease, this, &AccountCodeScreen::slotOnFlickListRelease);
    connect(&flickable, &Flickable::sigMouseMove, this, &AccountCodeScreen::slotOnFlickListMove);
    connect(&flickable, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this,
            &AccountCodeScreen::slotOnFlickListPressed);
    // The label shows or hides itself through this signal: setting a text shows it and setting an
    // empty one hides it, so other methods just change the text.
    connect(messageLabel, &TextLabel::sigTextChanged, this, &AccountCodeScreen::slotMessageOnTextChanged);
    connect(searchEditBox, &SearchEditBox::sigTextChanged, this, &AccountCodeScreen::slotSearchEditBoxOnTextChanged);
    connect(pressArea, &MouseArea::sigMouseClickedEvent, this, &AccountCodeScreen::slotOnPressAreaClicked);
    connect(numberComp, &FieldValue::sigRedirectToContact, this,
            &AccountCodeScreen::slotNumberCompOnSigRedirectToContact);
    connect(numberComp, &FieldValue::sigOpenQwerty, this, &AccountCodeScreen::slotNumberCompOnSigOpenQwerty);
    connect(numberComp, &FieldValue::sigValueFocusChanged, this,
            &AccountCodeScreen::slotNumberCompOnValueFocusChanged);
    connect(okButton, &Button::sigRectClicked, this, &AccountCodeScreen::slotOkButtonOnSigClicked);
}

AccountCodeScreen::~AccountCodeScreen()
{
    qDebug().noquote() << " AccountCodeScreen >> Destructor";
    // Connections go first, so that no signal runs a slot while the widgets it uses are being
    // deleted.
    if (gAccountCodeDb != nullptr)
        disconnect(gAccountCodeDb, nullptr, this, nullptr);
    disconnect(&flickable, nullptr, this, nullptr);
    disconnect(messageLabel, nullptr, this, nullptr);
    disconnect(searchEditBox, nullptr, this, nullptr);
    disconnect(pressArea, nullptr, this, nullptr);
    disconnect(numberComp, nullptr, this, nullptr);
    disconnect(okButton, nullptr, this, nullptr);
    flickable.deactivateFrom(flickList);
    // The list would delete flickable as its child, although it is a member of this object, so the
    // parent is cleared before flickList is deleted.
    flickable.setParent(nullptr);
    // Children are deleted before the pane that holds them; each one leaves its parent's child
    // list as it goes, so the pane does not delete it again.
    delete pressArea;
    delete scrollBar;
    delete flickList;
    delete searchEditBox;
    delete messageLabel;
    delete titleLabel;
    delete backImage;
    delete topBarImage;
    delete acByNamePane;
    delete numberComp;
    delete okButton;
    delete acByNumberPane;
}

int AccountCodeScreen::listRows() const
{
    return flickList->model() != nullptr ? flickList->model()->rowCount() : 0;
}

int AccountCodeScreen::accountCount() const
{
    const AccountCode *codes = gAccountCodeDb;
    return codes != nullptr ? codes->accountCodeCount() : 0;
}

QString AccountCodeScreen::hintText() const
{
    return searchEditBox->hintLabel != nullptr ? searchEditBox->hintLabel->getText() : QString();
}

void AccountCodeScreen::setAccountCodeWindowType(int mode)
{
    T(QStringLiteral("setAccountCodeWindowType %1").arg(mode));
    accountCodeWindowType = mode;
    // The two calls each show or hide one pane, so a mode other than 1 or 2 hides both. The name
    // pane is handled first: on the way to mode 1 the search box gives up focus before the code
    // field takes it.
    acByNameChangeVisibility(mode == 2);
    acByNumberChangeVisibility(mode == 1);
}

// Showing this pane blanks the code field each time, so a caller that wants a value in it must set
// the value afterwards.
void AccountCodeScreen::acByNumberChangeVisibility(bool flag)
{
    acByNumberPane->setVisible(flag);
    okButton->setVisible(flag);
    okButton->setMouseTracking(false);
    setMouseTracking(false);
    if (flag) {
        fwin::SetTitle(tr("Assign account code"));
        fwin::SetTitleWidth(width() - okButton->width());
        numberComp->changevalueText(QString());
        numberComp->setValueFocus(true);
    } else {
        numberComp->setValueFocus(false);
        fwin::SetTitleWidth(480);
    }
}

void AccountCodeScreen::acByNameChangeVisibility(bool flag)
{
    acByNamePane->setVisible(flag);
    if (!flag) {
        searchEditBox->changeFocus(false);
        return;
    }
    fwin::ShowTitleBar(false);
    const int rows = listRows();
    messageLabel->changeText(rows > 0 ? QString() : tr("No account codes"));
    updateAccountList(rows);
    searchEditBox->changeFocus(true);
    searchEditBox->lineEdit->setText(QString());
    if (flickList->model() != nullptr)
        flickList->scrollTo(flickList->model()->index(0, 0), QAbstractItemView::PositionAtTop);
}

// Up to four rows the list is as tall as its rows and needs no bar. Above that the height stays at
// 226 and the bar gets the visible share and the hidden length: 10 rows are 540 pixels, so the
// share is 226 / 540, about 0.42, and 540 - 226 = 314 pixels remain to scroll.
void AccountCodeScreen::updateAccountList(int rows)
{
    if (rows > 4) {
        flickList->setGeometry(0, 46, 480, kListArea);
        scrollBar->setScrollBar(flickList->verticalScrollBar(), float(kListArea) / float(kRowHeight * rows),
                                float(kRowHeight * rows - kListArea));
        scrollBar->yPosition();
        scrollBar->setVisible(true);
    } else {
        flickList->setGeometry(0, 46, 480, kRowHeight * rows);
        scrollBar->setVisible(false);
    }
}

void AccountCodeScreen::changeVisibility(bool flag)
{
    T(QStringLiteral("changeVisibility >> flag :%1").arg(fwin::Bool(flag)));
    if (flag == isVisible())
        return;
    setVisible(flag);
    if (flag) {
        if (gMenuTitleBar != nullptr)
            gMenuTitleBar->updateTextWidth(166);
        // Features 39 and 40 start with the number field and 41 with the list. With another
        // feature the screen is shown but the mode stays as it was.
        const int feature = fwin::OpenedFeature();
        if (feature == 39 || feature == 40)
            setAccountCodeWindowType(1);
        else if (feature == 41)
            setAccountCodeWindowType(2);
        else
            WarningMsg(QStringLiteral("Invalid account code window type"));
        return;
    }
    if (gMenuTitleBar != nullptr)
        gMenuTitleBar->updateTextWidth(204);
    // closeAccountCodeName goes through mode 1, which narrows the title for the OK button, so the
    // width of 480 must be set after it.
    closeAccountCodeName();
    fwin::SetTitleWidth(480);
}

void AccountCodeScreen::changeFocus(bool flag)
{
    T(QStringLiteral("changeFocus >> flag :%1").arg(fwin::Bool(flag)));
    if (!flag) {
        searchEditBox->changeFocus(false);
        return;
    }
    // An open keypad comes first; otherwise focus goes to the input of the current mode, and in
    // mode 0 nothing takes it.
    if (fwin::NumericKeypadUp())
        fwin::FocusKeypad();
    else if (accountCodeWindowType == 1)
        numberComp->setValueFocus(true);
    else if (accountCodeWindowType == 2)
        searchEditBox->changeFocus(true);
}

int AccountCodeScreen::procBackClicked()
{
    T(QStringLiteral("procBackClicked "));
    fwin::ShowTitleBar(true);
    setAccountCodeWindowType(0);
    return 1;
}

void AccountCodeScreen::closeAccountCodeName()
{
    T(QStringLiteral("closeAccountCodeName "));
    fwin::ShowTitleBar(true);
    setAccountCodeWindowType(1);
}

void AccountCodeScreen::slotNumberCompOnValueFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kCodeRow);
    // The way to the list is offered while there are codes to pick. Checking at each focus change
    // lets codes that arrive later count.
    numberComp->changeIsContactRediraction(accountCount() > 0);
}

void AccountCodeScreen::slotNumberCompOnSigRedirectToContact()
{
    T(QStringLiteral("slotNumberCompOnSigRedirectToContact "));
    numberComp->setValueFocus(false);
    setAccountCodeWindowType(2);
}

void AccountCodeScreen::slotNumberCompOnSigOpenQwerty()
{
    T(QStringLiteral("slotNumberCompOnSigOpenQwerty "));
    fwin::OpenKeypad(fwin::KeypadFor(numberComp, kKeypadFeature, 5));
}

void AccountCodeScreen::setFieldValueFromQwerty()
{
    T(QStringLiteral("setFieldValueFromQwerty "));
    // Keypad text is taken while the code row holds the focus position. OK sets the position to 0,
    // so text coming back after that is ignored.
    if (fwin::FocusPos() != kCodeRow)
        return;
    fwin::TakeKeypadValue(numberComp);
}

void AccountCodeScreen::slotOkButtonOnSigClicked()
{
    T(QStringLiteral("slotOkButtonOnSigClicked "));
    QString value = numberComp->getValueText();
    if (value.isEmpty()) {
        numberComp->setValueFocus(true);
        fwin::Alert(tr("Account Code cannot be blank"));
        return;
    }
    // toInt gives 0 for text that is not a number or does not fit an int, so those are refused
    // along with "0" and "000".
    if (value.toInt() == 0) {
        numberComp->setValueFocus(true);
        fwin::Alert(tr("Invalid Account Code"));
        return;
    }
    fwin::SetFocusPos(0);
    numberComp->setValueFocus(false);
    // Pads to three digits: 7 becomes 007 and 42 becomes 042, while longer codes stay as typed.
    // The zeros change the display but not the number, as processCallClicked converts the text
    // with toInt.
    if (value.size() < 3) {
        value.prepend(QString(3 - value.size(), QLatin1Char('0')));
        numberComp->changevalueText(value);
    }
    emit sigCallClicked();
}

bool AccountCodeScreen::processCallClicked()
{
    T(QStringLiteral("processCallClicked "));
    const quint16 number = quint16(numberComp->getValueText().toInt());
    // Success passes the open feature on to the call screen. With no handler, or when the handler
    // refuses, a toast is shown and the screen stays as it is.
    if (gCallHandlerDb != nullptr && gCallHandlerDb->sendCallFromAccountCode(QString(), number))
    {
        fwin::CallScreenTakes(fwin::OpenedFeature());
        return true;
    }
    fwin::Toast(uiMsgCantServe);
    return false;
}

void AccountCodeScreen::slotSearchEditBoxOnTextChanged(QString txt)
{
    // The hint text in the box means nothing has been typed, so it becomes an empty predicate
    // rather than a search for that word.
    const QString predicate = txt == hintText() ? QString() : txt;
    if (AccountCode *codes = gAccountCodeDb)
        codes->setSearchPredicate(predicate);
    if (flickList->model() != nullptr)
        flickList->scrollTo(flickList->model()->index(0, 0), QAbstractItemView::PositionAtTop);
}

void AccountCodeScreen::slotOnSigSearchResult()
{
    updateAccountList(listRows());
    flickList->update();
    if (accountCount() > 0)
        messageLabel->changeText(QString());
}

void AccountCodeScreen::slotOnSigNoSearchResult()
{
    updateAccountList(listRows());
    flickList->update();
    // "No results" needs both existing codes and a typed search; without them the present message
    // is left alone.
    if (accountCount() > 0 && searchEditBox->lineEdit->text() != hintText())
        messageLabel->changeText(tr("No results"));
}

void AccountCodeScreen::slotMessageOnTextChanged(QString txt)
{
    messageLabel->setVisible(!txt.isEmpty());
}

void AccountCodeScreen::slotOnSigCurrentAccountIndexChanged(int index)
{
    updateAccountList(listRows());
    flickList->update();
    if (flickList->model() == nullptr)
        return;
    const QModelIndex row = flickList->model()->index(index, 0);
    flickList->scrollTo(row, QAbstractItemView::PositionAtTop);
    flickList->setCurrentIndex(row);
}

void AccountCodeScreen::slotOnFlickListPressed(QMouseEvent *event)
{
    // Remembers where the touch began and locks scrolling until it proves to be a drag. Empty
    // space gives -1, which the release handler ignores.
    const QModelIndex row = flickList->indexAt(event->position().toPoint());
    pressedIndex = row.isValid() ? row.row() : -1;
    pressedY = int(event->position().y());
    flickable.scrollLock = true;
    pressPending = true;
}

void AccountCodeScreen::slotOnFlickListMove(QMouseEvent *event)
{
    if (!pressPending)
        return;
    searchEditBox->changeFocus(false);
    const QModelIndex row = flickList->indexAt(event->position().toPoint());
    const int y = int(event->position().y());
    // Staying on the same row and within 5 pixels still counts as a tap: from y 100, positions 95
    // to 105 do. Beyond that the lock is lifted and pressPending drops, so the release picks
    // nothing.
    const int under = row.isValid() ? row.row() : -1;
    if (under == pressedIndex && y >= pressedY - 5 && y <= pressedY + 5)
        return;
    flickable.scrollLock = false;
    pressPending = false;
    fwin::Trace(QStringLiteral(" Not Hnadling >> AccountCodeScreen::slotOnFlickListMove"));
}

void AccountCodeScreen::slotOnFlickListRelease(QMouseEvent *)
{
    flickable.scrollLock = false;
    // The row count is checked again because a search result may have shortened the list since the
    // press.
    if (pressedIndex < 0 || pressedIndex >= listRows() || !pressPending)
        return;
    const QString number = flickList->model()->index(pressedIndex, 0).data(34).toString();
    // Must come before changevalueText, since returning to mode 1 blanks the field.
    closeAccountCodeName();
    numberComp->changevalueText(number);
}

void AccountCodeScreen::slotOnPressAreaClicked()
{
    emit sigBackClicked();
}

void AccountCodeScreen::slotOnLanguageChanged()
{
    T(QStringLiteral("slotOnLanguageChanged "));
    okButton->changeButtonText(tr("OK"));
    numberComp->changeFieldText(tr("Code"));
    titleLabel->changeText(tr("Select Account Code"));
    if (searchEditBox->hintLabel != nullptr)
        searchEditBox->hintLabel->changeText(tr("Search"));
}
