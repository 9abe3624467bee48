/*
 * Takes one number for whichever feature the host has open, checks it and sends it.
 * changeVisibility(true) sets up title, label, edit mode and length for fwin::OpenedFeature(), and
 * the later steps ask for that feature again instead of keeping a copy. The button, or for Call
 * Retrieve the field's sigMatchLength, leads to validateViewData and then to sigCallClicked;
 * processCallClicked does the sending. For Paging a zone list can take the place of the number
 * pane, and a tap in it is followed from press through move to release. A trip to Contacts is
 * remembered in fidOfRedirectedContact until the window is shown again.
 */
#include "CallFeature.h"

#include "AppMenu.h"
#include "BaseConfig.h"
#include "Button.h"
#include "CallHandler.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "MainWindow.h"
#include "PageZone.h"
#include "ScrollBar.h"
#include "TextLookup.h"
#include "UiConstants.h"

#include <QDebug>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Serves both as the row size reported by sizeHint and as the divisor in slotMouseMove; the two
// must agree, or a press would be measured against the wrong band.
const int kRowHeight = 50;
const int kPaneHeight = 226;
const int kListHeight = 228;
// Focus position of the number field. validateViewData sets position 0 once a value is accepted,
// and changeFocus and setFieldValueFromQwerty act on the field only while this position is
// current.
const int kNumberRow = 1;

// Compared with fwin::OpenedFeature() and narrowed to quint8 for the menu text, the permission
// check and the call handler, so the values have to stay below 256.
enum CallFeatureId_e {
    kSelectivePickup = 11,
    kCallRetrieve = 25,
    kRoomMonitoring = 28,
    kCallSupervision = 30,
    kPaging = 34,
    kMeetMePaging = 35,
};

// Groups the features that share one set of rules: up to six characters, star and hash on the
// keypad, a pick from Contacts, and no check beyond the number not being empty.
bool ByExtension(int feature)
{
    return feature == kRoomMonitoring || feature == kCallSupervision || feature == kMeetMePaging;
}

void T(const char *method)
{
    fwin::Trace(QStringLiteral(" CallFeature::%1 ").arg(QLatin1String(method)));
}

// A width of 0 gives Qt's cosmetic pen, which draws one pixel wide whatever the painter's scale;
// the row separator relies on it.
QPen RowPen(const char *colour, qreal width)
{
    QPen pen{QColor(QLatin1String(colour))};
    pen.setWidthF(width);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

}  // namespace

// --- Zone rows ---

void CallFeatureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    // The view hands the same painter to each row in turn, so font and pen changes are undone by
    // the restore at the end.
    painter->save();
    painter->setPen(RowPen("#435a6d", 0));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    QFont font(uiFontFamily);
    font.setPixelSize(16);
    painter->setFont(font);
    painter->setPen(RowPen("#FFFFFF", 1));
    // Role 33 holds the zone's name and role 34 its number; the number is also what
    // slotMouseCliked copies into the field.
    const QString name = option.fontMetrics.elidedText(index.data(33).toString(), Qt::ElideRight, 450);
    painter->drawText(r.adjusted(15, 3, 0, 0), Qt::AlignLeft, name);
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(RowPen("#99acbf", 1));
    const QString number = option.fontMetrics.elidedText(tr("Page Zone - ") + index.data(34).toString(),
                                                         Qt::ElideRight, 450);
    painter->drawText(r.adjusted(15, 30, 0, 0), Qt::AlignLeft, number);
    painter->restore();
}

QSize CallFeatureDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(480, kRowHeight);
}

// --- Window ---

CallFeature::CallFeature(QWidget *parent, int width, int height, int x, int y) : FeatureWindowBase(parent), flick(this)
{
    qDebug().noquote() << " CallFeature >> Constructor";
    setGeometry(x, y, width, height);
    button = new Button(this, width - 90, 0, 90, 46, tr("OK"), QStringLiteral("#FFFFFF"));
    numberPane = new QWidget(this);
    numberPane->setGeometry(0, 46, width, height - 46);
    field = new FieldValue(0, 0, QString(), 1, 0, numberPane, 1, QString(), false, false, QString(), QString(), false);

    listPane = new QWidget(this);
    listPane->setGeometry(numberPane->geometry());
    list = new QListView(listPane);
    // Per-pixel scrolling makes the scroll bar's value a pixel offset. slotMousePress and
    // slotMouseMove add that value to the finger's y, which would be meaningless if it counted
    // rows.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setFrameStyle(QFrame::NoFrame);
    list->viewport()->setAutoFillBackground(false);
    list->setFocusPolicy(Qt::NoFocus);
    flick.activateOn(list);
    delegate = new CallFeatureDelegate;
    list->setItemDelegate(delegate);
    // Without the zone database the list has no model, and zoneRows then reports 0 rather than
    // failing.
    if (gPageZoneDb != nullptr)
        list->setModel(qobject_cast<QAbstractItemModel *>(gPageZoneDb->getListModel()));
    const int rows = zoneRows();
    // Up to four rows get exactly their own height, so three zones make a list of 150 px. Five
    // would need 250 px, so from there on the height is fixed and the list scrolls.
    list->setGeometry(0, 0, listPane->width(), rows < 5 ? rows * kRowHeight : kListHeight);
    // No zones: the indicator stays hidden and shows the whole list.
    const float ratio = rows > 0 ? float(kPaneHeight) / float(rows * kRowHeight) : 1.0f;
    indicator = new ScrollBar(listPane, list->verticalScrollBar(), float(rows * kRowHeight - kPaneHeight), ratio);
    indicator->setVisible(rows > 5);
    listPane->setVisible(false);

    connect(button, &Button::sigRectClicked, this, &CallFeature::slotCallButtonClicked, Qt::UniqueConnection);
    connect(field, &FieldValue::sigValueFocusChanged, this, &CallFeature::slotValueFocusChanged,
            Qt::UniqueConnection);
    connect(field, &FieldValue::sigOpenQwerty, this, &CallFeature::slotOpenQwerty, Qt::UniqueConnection);
    connect(field, &FieldValue::sigRedirectToContact, this, &CallFeature::slotRedirectToContact,
            Qt::UniqueConnection);
    connect(field, &FieldValue::sigRedirectPageNameList, this, &CallFeature::slotRedirectPagNameList,
            Qt::UniqueConnection);
    connect(field, &FieldValue::sigMatchLength, this, &CallFeature::slotMatchLength, Qt::UniqueConnection);
    connect(&flick, &Flickable::sigMouseRelease, this, &CallFeature::slotMouseCliked, Qt::UniqueConnection);
    connect(&flick, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this, &CallFeature::slotMousePress,
            Qt::UniqueConnection);
    connect(&flick, &Flickable::sigMouseMove, this, &CallFeature::slotMouseMove, Qt::UniqueConnection);
    if (PageZone *zones = gPageZoneDb)
        connect(zones, &PageZone::sigUpdateResponce, this, &CallFeature::slotUpdateResponse, Qt::UniqueConnection);
}

// Signals are cut first, so nothing reaches the window while its parts go away. Children are
// deleted before the panes that hold them, because deleting a pane would delete them too and leave
// these pointers dangling.
CallFeature::~CallFeature()
{
    qDebug().noquote() << " CallFeature >> Destructor";
    disconnect(button, nullptr, this, nullptr);
    disconnect(field, nullptr, this, nullptr);
    disconnect(&flick, nullptr, this, nullptr);
    if (gPageZoneDb != nullptr)
        disconnect(gPageZoneDb, nullptr, this, nullptr);
    // flick is a member and outlives the list, so it has to let go of the list before the list is
    // deleted.
    flick.deactivateFrom(list);
    delete button;
    delete field;
    delete numberPane;
    delete indicator;
    // A Qt view does not own its delegate and this one has no parent, so it is detached and then
    // deleted by hand.
    list->setItemDelegate(nullptr);
    delete delegate;
    delete list;
    delete listPane;
}

int CallFeature::zoneRows() const
{
    return list->model() != nullptr ? list->model()->rowCount() : 0;
}

void CallFeature::showNumberPane()
{
    numberPane->setVisible(true);
    // Keeps the title clear of the button: a 480 px window with the 90 px button leaves the title
    // 390 px.
    fwin::SetTitleWidth(width() - button->width());
    button->setVisible(true);
}

void CallFeature::applyTitle(int feature)
{
    // The menu text names the feature as a whole, while this window handles just the general
    // orbit, hence a title of its own.
    if (feature == kCallRetrieve) {
        fwin::SetTitle(tr("General Orbit"));
        return;
    }
    fwin::SetTitle(getMenuFeatureText(quint8(feature)));
    if (!ByExtension(feature) && feature != kPaging)
        WarningMsg(QStringLiteral("No window for this Non-Call feature:%1").arg(feature));
}

void CallFeature::changeVisibility(bool flag)
{
    T("changeVisibility");
    if (flag == isVisible())
        return;
    setVisible(flag);
    // Hiding leaves the field's text and the Contacts state alone, so that a return from Contacts
    // finds the half-filled form again.
    if (!flag) {
        fwin::SetTitleWidth(width());
        return;
    }
    const int feature = fwin::OpenedFeature();
    fwin::SetFocusPos(kNumberRow);
    // Off for each showing; in this method only the Paging branch turns it on again.
    field->changeIspageNameList(false);
    listPane->setVisible(false);
    listOpen = 0;
    showNumberPane();

    // slotRedirectToContact stored the feature before leaving. 200 stands for no pick pending, so
    // it is restored at once and the next showing starts fresh.
    if (fidOfRedirectedContact == feature) {
        // Back from a pick in Contacts: the set-up and the value stay.
        fidOfRedirectedContact = 200;
        typeFilterInContact = 2;
        // An empty pick means nothing was chosen, and the number typed before the trip is kept.
        if (!passContactToFeature.isEmpty())
            field->changevalueText(passContactToFeature);
        passContactToFeature.clear();
        applyTitle(feature);
        return;
    }
    if (fidOfRedirectedContact != 200) {
        // A pick abandoned for another feature: dropped.
        fidOfRedirectedContact = 200;
        typeFilterInContact = 2;
        passContactToFeature.clear();
    }

    // Starts from a blank field in edit mode 1. The branches below state just their differences,
    // so a new feature inherits these values unless it sets its own.
    field->changevalueText(QString());
    field->changeFormatText(QString());
    field->changeEditMode(1);
    applyTitle(feature);
    if (feature == kCallRetrieve) {
        // Undoes what showNumberPane did: the general orbit needs no button, since slotMatchLength
        // checks and sends the number itself, and the title can use the full width.
        fwin::SetTitleWidth(width());
        button->setVisible(false);
        field->changeFieldText(tr("Orbit Number"));
        field->changeEditMode(5);
        field->setMaxLen(1);
        field->changeIsContactRediraction(false);
    } else if (ByExtension(feature)) {
        button->changeButtonText(feature == kRoomMonitoring ? tr("Start")
                                 : feature == kCallSupervision ? tr("OK")
                                                               : tr("Call"));
        field->changeFieldText(tr("Extension Number"));
        field->setMaxLen(6);
        field->changeIsContactRediraction(true);
    } else if (feature == kPaging) {
        button->changeButtonText(tr("Start"));
        field->changeFieldText(tr("Page Zone"));
        field->changeEditMode(5);
        field->setMaxLen(2);
        field->changeIsContactRediraction(false);
        // The zone list is offered only if it has rows, so the user cannot be led to an empty
        // page.
        field->changeIspageNameList(zoneRows() > 0);
    }
}

void CallFeature::changeFocus(bool flag)
{
    T("changeFocus");
    if (!flag)
        return;
    // An open numeric keypad has priority; otherwise the field gets the focus, provided its row is
    // the current position.
    if (fwin::NumericKeypadUp())
        fwin::FocusKeypad();
    else if (fwin::FocusPos() == kNumberRow)
        field->setValueFocus(true);
}

void CallFeature::slotOpenQwerty()
{
    T("slotOpenQwerty");
    const int feature = fwin::OpenedFeature();
    fwin::KeypadSetup k = fwin::KeypadFor(field, feature, 1);
    if (ByExtension(feature) || feature == kPaging || feature == kCallRetrieve) {
        // Star and hash can be part of an extension but not of a zone or orbit, which
        // validateViewData reads as plain numbers.
        k.star = k.hash = ByExtension(feature);
        k.featureId = feature;
        k.editMode = feature == kCallRetrieve ? 5 : 1;
    } else {
        // The keypad still opens for an unexpected feature, in edit mode 8 and with star and hash
        // as KeypadFor left them.
        WarningMsg(QStringLiteral("Invalid openedFeature to get Qwerty Field"));
        k.featureId = feature;
        k.editMode = 8;
    }
    fwin::OpenKeypad(k);
}

void CallFeature::slotValueFocusChanged(bool flag)
{
    T("slotValueFocusChanged");
    // Losing focus does not clear the position, so the row is still current when
    // setFieldValueFromQwerty brings the keypad's value back.
    if (flag)
        fwin::SetFocusPos(kNumberRow);
}

void CallFeature::setFieldValueFromQwerty()
{
    T("setFieldValueFromQwerty");
    if (fwin::FocusPos() != kNumberRow)
        return;
    fwin::TakeKeypadValue(field);
    field->setValueFocus(true);
}

void CallFeature::slotCallButtonClicked()
{
    T("slotCallButtonClicked");
    if (validateViewData())
        emit sigCallClicked();
}

// Sends without a button press for Call Retrieve; the other features wait for the button even when
// the field is full.
void CallFeature::slotMatchLength()
{
    T("slotMatchLength");
    if (fwin::OpenedFeature() == kCallRetrieve && validateViewData())
        emit sigCallClicked();
}

// Checks the field against the open feature's rule, then whether the feature is allowed. A refused
// value raises an alert and puts the focus back in the field; a feature that is not allowed gives
// a toast and leaves the text in place. True means the caller may emit sigCallClicked.
bool CallFeature::validateViewData()
{
    T("validateViewData");
    const int feature = fwin::OpenedFeature();
    QString value = field->getValueText();
    QString refusal;
    if (ByExtension(feature)) {
        if (value.isEmpty())
            refusal = tr("Invalid Extension Number");
    } else if (feature == kPaging) {
        // A single digit is padded and written back to the field, because processCallClicked reads
        // the text from there: "7" becomes "07", passes as zone 7 and is sent as "07".
        if (value.size() == 1) {
            value.prepend(QLatin1Char('0'));
            field->changevalueText(value);
        }
        const int zone = value.toInt();
        // toInt yields 0 for text that is not a number, so such input fails the range check just
        // as "00" and "13" do.
        if (value.isEmpty() || zone < 1 || zone > 12)
            refusal = tr("Wrong Page Zone");
    } else if (feature == kCallRetrieve) {
        // The field holds one character here, which leaves 2 to 9 as valid orbits; "0", "1" and a
        // non-digit are refused.
        if (value.isEmpty() || value.toInt() < 2)
            refusal = tr("Invalid Orbit Number");
    } else {
        WarningMsg(QStringLiteral("No validation for this Non-Call feature:%1").arg(feature));
        return false;
    }
    if (!refusal.isEmpty()) {
        fwin::Alert(refusal);
        field->setValueFocus(true);
        return false;
    }
    // The value is accepted, so the focus leaves the field for the window before the permission
    // check. A missing menu database counts as not allowed.
    fwin::SetFocusPos(0);
    field->setValueFocus(false);
    setFocus(Qt::OtherFocusReason);
    if (gAppMenuDb == nullptr || !gAppMenuDb->getCosEnableFlag(quint8(feature))) {
        fwin::Toast(uiMsgNotAllowed);
        return false;
    }
    return true;
}

// Sends the field's text as it stands, with no check of its own, so validateViewData must have
// passed first. The call screen takes over only after a successful send; on failure the window
// stays as it is and the caller learns of it from the result.
bool CallFeature::processCallClicked()
{
    T("processCallClicked");
    const int feature = fwin::OpenedFeature();
    const bool sent = gCallHandlerDb != nullptr && gCallHandlerDb->sendCallFeatureData(quint8(feature),
                                                                                        field->getValueText());
    if (sent)
        fwin::CallScreenTakes(feature);
    return sent;
}

// --- Contacts ---

void CallFeature::slotRedirectToContact()
{
    T("slotRedirectToContact");
    // Old picks are cleared and the feature is stored before the signal, because directly
    // connected slots run inside the emit and may already switch windows.
    passContactToFeature.clear();
    typeFilterInContact = 0;
    fidOfRedirectedContact = quint8(fwin::OpenedFeature());
    emit sigRedirectToContact();
}

// --- Zone list ---

void CallFeature::slotRedirectPagNameList()
{
    T("slotRedirectPagNameList");
    numberPane->setVisible(false);
    fwin::SetTitleWidth(width());
    button->setVisible(false);
    changePageZoneNameVisibility(true);
}

void CallFeature::changePageZoneNameVisibility(bool flag)
{
    T("changePageZoneNameVisibility");
    // Compares with the pane's real visibility, so a repeated request neither scrolls the list
    // back to the top nor sets the title again.
    if (listPane->isVisible() == flag)
        return;
    listPane->setVisible(flag);
    if (flag) {
        listOpen = 1;
        fwin::SetTitle(tr("Page Zones"));
        list->scrollToTop();
        return;
    }
    listOpen = 0;
    showNumberPane();
}

// Returns 1 when an open zone list was closed in favour of the number pane, and 2 when there was
// no list to close. slotMouseCliked uses it too, to leave the list after a choice.
int CallFeature::procBackClicked()
{
    T("procBackClicked");
    if (listOpen != 1)
        return 2;
    showNumberPane();
    changePageZoneNameVisibility(false);
    return 1;
}

void CallFeature::setFieldValueFromPageNameList(QString number)
{
    T("setFieldValueFromPageNameList");
    field->changevalueText(number);
}

void CallFeature::slotMousePress(QMouseEvent *event)
{
    T("slotMousePress");
    tapArmed = true;
    // Stored in list coordinates, so later scrolling does not shift it: a press at y 30 with the
    // list scrolled by 100 gives 130, which is row 2.
    pressPosition = int(event->position().y()) + list->verticalScrollBar()->value();
    flick.scrollLock = true;
}

void CallFeature::slotMouseMove(QMouseEvent *event)
{
    T("slotMouseMove");
    if (!tapArmed)
        return;
    // The pressed row's band in the same coordinates: 130 / 50 * 50 is 100, so the finger may move
    // between 100 and 149. Leaving it, also sideways, disarms the tap until the next press.
    const QRect band(0, (pressPosition / kRowHeight) * kRowHeight, 480, kRowHeight);
    const QPoint at(int(event->position().x()), int(event->position().y()) + list->verticalScrollBar()->value());
    if (!band.contains(at)) {
        tapArmed = false;
        flick.scrollLock = false;
    }
}

void CallFeature::slotMouseCliked(QMouseEvent *event)
{
    T("slotMouseCliked");
    // indexAt expects viewport coordinates, so unlike in the press and move handlers the scroll
    // offset is not added. A release below the last row gives an invalid index and chooses
    // nothing.
    const QModelIndex row = list->indexAt(event->position().toPoint());
    if (!row.isValid() || !tapArmed)
        return;
    setFieldValueFromPageNameList(row.data(34).toString());
    procBackClicked();
}

// The zones may have changed in number. The list keeps its model, and just its height and the
// indicator are fitted to the new row count.
void CallFeature::slotUpdateResponse()
{
    T("slotUpdateResponse");
    if (list->model() == nullptr)
        return;
    const int rows = zoneRows();
    if (rows < 5) {
        list->resize(listPane->width(), rows * kRowHeight);
        indicator->setVisible(false);
        return;
    }
    list->resize(listPane->width(), kListHeight);
    indicator->setScrollBar(list->verticalScrollBar(), 205.2f / float(rows * kRowHeight),
                            float(rows * kRowHeight - 221));
    indicator->setVisible(true);
}
