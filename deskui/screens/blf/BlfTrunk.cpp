/*
 * Runs a form in which the chosen port type decides what else is asked for: a channel, a call
 * appearance or neither. setSelectedIndex is the hub that shows, hides, limits and clears the
 * dependent rows, whether the form was just opened or a trunk was picked on the name page. The
 * subwindow field records what is open: -1 the plain form, 0 the name page, 1 the port-type list,
 * 2 the call-appearance list; Back and Save both act on it. Save pads and validates before
 * emitting sigSaveClicked, and submitViewData then rejects duplicates and stores the key.
 */
#include "BlfTrunk.h"

#include "BlfSubscription.h"
#include "Button.h"
#include "ComboBoxList.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "HomeScreenParts.h"
#include "MainWindow.h"
#include "MenuScreenBase.h"
#include "Phone.h"
#include "ScrollBar.h"
#include "TextLookup.h"
#include "TrunkName.h"
#include "UiConstants.h"

#include <QDebug>
#include <QIcon>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using namespace home;

namespace {

const int kFeature = 104;
const int kRowHeight = 50;
// The page shows four whole rows and part of a fifth (226 / 50), which is why
// trunkNameChangeVisibility begins scrolling at five rows.
const int kPageHeight = 226;
const int kPortRow = 1;
const int kChannelRow = 2;
const quint8 kDigitsOnly = 5;
const int kQrbServer = 9;

// These codes are narrowed to quint8 for name lookup and for storing, so a new one has to stay
// below 256.
enum PortType_e {
    kCo = 3,
    kBri = 4,
    kT1E1 = 5,
    kEnm = 6,
    kMobile = 25,
    kSipTrunk = 26,
    kLd = 35,
    kQrbSipTrunk = 15,
};

void T(const QString &line)
{
    fwin::Trace(QStringLiteral(" BlfTrunk::") + line);
}

// Without a phone object the result is 0, which is also a server type with the full list of seven
// port types.
int PhoneServerType()
{
    const Phone *phone = gPhoneDb;
    return phone == nullptr ? 0 : phone->serverType();
}

// Port types offered per server type, in list order.
QList<int> PortTypesOf(int serverType)
{
    // An unlisted server type gets an empty list. The order matters, since a position here becomes
    // the index held in selectedIndex.
    switch (serverType) {
    case 0:
    case 1:
    case 5:
    case 6:
    case 7:
    case 8: return {kCo, kBri, kT1E1, kEnm, kMobile, kSipTrunk, kLd};
    case 2: return {kCo, kBri, kT1E1, kMobile, kSipTrunk};
    case 3:
    case 4: return {kCo, kMobile, kSipTrunk};
    case kQrbServer: return {kQrbSipTrunk};
    default: return {};
    }
}

QString PortTypeName(int serverType, int portType)
{
    return serverType == kQrbServer ? getQRBTrunkPortStrings(quint8(portType)) : getTrunkPortStrings(quint8(portType));
}

// The SIP trunk code depends on the server type: 15 on server type 9, 26 on the others. A test on
// the code alone would miss one of them.
bool IsSipTrunk(int serverType, int portType)
{
    return serverType == kQrbServer ? portType == kQrbSipTrunk : portType == kSipTrunk;
}

QPen RowPen(const char *colour, int width)
{
    return QPen(QColor(QLatin1String(colour)), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// An inclusive range tested on typed text. toInt() gives 0 for text that is not a number, so the
// nonzero test rejects it along with a real zero; leading zeros do no harm, as "007" reads as 7. A
// range of {0, -1} accepts nothing.
struct Range {
    int low, high;
    bool accepts(const QString &text) const
    {
        const int value = text.toInt();
        return !text.isEmpty() && value != 0 && value >= low && value <= high;
    }
};

}  // namespace

// Gives 7 as "07", 0 as "00" and 12 as "12". The number must not be negative, because the zero
// would be put in front of the sign.
QString twoDigitString(int number)
{
    return number < 10 ? QStringLiteral("0") + QString::number(number) : QString::number(number);
}

// --- Trunk-name rows ---

void BlfTrunkDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    // Roles 33, 34 and 35 carry the trunk's name, number and port type. slotMouseReleased reads 34
    // and 35 too, so a change of roles has to be made in both places.
    const QString name = index.data(33).toString();
    const QString number = index.data(34).toString();
    const int type = index.data(35).toInt();
    // The view uses the same painter for its other rows, so pen and font changes are undone by the
    // restore at the end.
    painter->save();
    painter->setPen(RowPen("#435a6d", 0));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    QFont font(uiFontFamily);
    font.setPixelSize(16);
    painter->setFont(font);
    painter->setPen(RowPen("#FFFFFF", 1));
    painter->drawText(QRect(QPoint(r.left() + 15, r.top() + 3), r.bottomRight()), Qt::AlignLeft | Qt::AlignTop,
                      option.fontMetrics.elidedText(name, Qt::ElideRight, 364));
    const QString second = PortTypeName(PhoneServerType(), type) + QStringLiteral(" - ") + number;
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(RowPen("#99acbf", 1));
    painter->drawText(QRect(QPoint(r.left() + 15, r.top() + 20), r.bottomRight()), Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(second, Qt::ElideRight, 364));
    // Drawn last so that the pressed image lies over the text and the divider.
    if (pressedRow == index.row())
        QIcon(imagePathPrefix + QStringLiteral("Row_Press.png")).paint(painter, r, Qt::AlignLeft, QIcon::Normal,
                                                                        QIcon::Off);
    painter->restore();
}

// The height must stay kRowHeight, because the scroll-bar sizes and the press band in
// slotMouseMoveEvent are worked out from that constant.
QSize BlfTrunkDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(480, kRowHeight);
}

// --- Window ---

BlfTrunk::BlfTrunk(QWidget *parent, bool visible)
    : FeatureWindowBase(parent), fieldArea(this), trunkNamePage(this), trunkNameFlickable(&trunkNamePage)
{
    if (parent != nullptr)
        setGeometry(parent->x(), parent->y(), parent->width(), parent->height());
    else
        setGeometry(0, 0, 480, 272);
    setObjectName(QStringLiteral("Blf Trunk Screen"));
    setVisible(visible);
    saveButton = new Button(this, 390, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    connect(saveButton, &Button::sigRectClicked, this, &BlfTrunk::slotSaveButtonClicked);
    fieldArea.setGeometry(0, 46, 480, 226);
    // The form starts hidden and is shown by changeVisibility, once the port types and rows are
    // set up.
    fieldArea.hide();
    saveButton->hide();

    portTypeComp = new FieldComboIndicator(0, 0, QStringLiteral("BlfTrunk"), tr("Port Type"), QString(), true, true,
                                           &fieldArea, -1, false);
    connect(portTypeComp, &FieldComboIndicator::sigClicked, this, &BlfTrunk::slotCompClicked);
    connect(portTypeComp, &FieldComboIndicator::sigIsActiveFocusChanged, this, &BlfTrunk::slotActiveFocusChanged);

    portNumberValue = new FieldValue(0, 50, tr("Port Number"), kDigitsOnly, 3, &fieldArea, 0, QString(), false,
                                     false, QString(), QString(), false);
    connect(portNumberValue, &FieldValue::sigValueFocusChanged, this, &BlfTrunk::slotPortNumberValueFocusChanged);
    connect(portNumberValue, &FieldValue::sigValueActiveFocusChanged, this,
            &BlfTrunk::slotPortNumberValueActiveFocusChanged);
    connect(portNumberValue, &FieldValue::sigOpenQwerty, this, &BlfTrunk::slotPortNumberOpenQwerty);
    connect(portNumberValue, &FieldValue::sigRedirectPageNameList, this,
            &BlfTrunk::slotPortNumberRedirectPageNameList);

    channelNumValue = new FieldValue(0, 100, tr("Channel Number"), kDigitsOnly, 2, &fieldArea, 0, QString(), false,
                                     false, QString(), QString(), false);
    // Hidden until setSelectedIndex meets a port type that has channels.
    channelNumValue->hide();
    connect(channelNumValue, &FieldValue::sigValueFocusChanged, this, &BlfTrunk::slotChannelNumValueFocusChanged);
    connect(channelNumValue, &FieldValue::sigValueActiveFocusChanged, this,
            &BlfTrunk::slotChannelNumValueActiveFocusChanged);
    connect(channelNumValue, &FieldValue::sigOpenQwerty, this, &BlfTrunk::slotChannelNumOpenQwerty);

    caTypeComp = new FieldComboIndicator(0, 150, QStringLiteral("BlfTrunk"), tr("Call Appearance"), tr("Default"),
                                         true, true, &fieldArea, -1, false);
    caTypeComp->hide();
    connect(caTypeComp, &FieldComboIndicator::sigClicked, this, &BlfTrunk::slotCaTypeCompClicked);

    // The trunk-name page.
    trunkNamePage.hide();
    trunkNamePage.setGeometry(0, 46, 480, kPageHeight);
    trunkNameListView = new QListView(&trunkNamePage);
    trunkNameListView->resize(trunkNamePage.size());
    // The model is a global one that the view does not own, so it outlives this window. It may
    // also be null, which nameRows() counts as no rows.
    trunkNameListView->setModel(qobject_cast<QAbstractItemModel *>(fwin::ListModelOf(gTrunkNameDb)));
    delegate = new BlfTrunkDelegate(trunkNameListView);
    trunkNameListView->setItemDelegate(delegate);
    trunkNameListView->setFocusPolicy(Qt::NoFocus);
    trunkNameFlickable.activateOn(trunkNameListView);
    trunkNameListView->setFrameShape(QFrame::NoFrame);
    // Per-pixel scrolling makes the scroll-bar value a pixel offset. The press handling adds that
    // value to mouse positions, and the thumb sizes assume it; per-item scrolling would break
    // both.
    trunkNameListView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    trunkNameListView->viewport()->setAutoFillBackground(false);
    connect(&trunkNameFlickable, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this,
            &BlfTrunk::slotMousePressed);
    connect(&trunkNameFlickable, &Flickable::sigMouseRelease, this, &BlfTrunk::slotMouseReleased);
    connect(&trunkNameFlickable, &Flickable::sigMouseMove, this, &BlfTrunk::slotMouseMoveEvent);
    const int rows = nameRows();
    if (rows > 0)
        portNumberValue->changeIspageNameList(true);
    // An empty list has no thumb to size: ratio 1.
    trunkNameScrollBar = new ScrollBar(&trunkNamePage, trunkNameListView->verticalScrollBar(),
                                       float(rows * kRowHeight - kPageHeight),
                                       rows > 0 ? 203.4f / float(rows * kRowHeight) : 1.0f);
    trunkNameScrollBar->hide();

    // The port-type model is not filled here but in changeVisibility, when the phone's server type
    // is read.
    fillCaTypeModel();
}

BlfTrunk::~BlfTrunk()
{
    for (QObject *sender : {static_cast<QObject *>(saveButton), static_cast<QObject *>(portTypeComp),
                            static_cast<QObject *>(portNumberValue), static_cast<QObject *>(channelNumValue),
                            static_cast<QObject *>(caTypeComp), static_cast<QObject *>(&trunkNameFlickable)})
        disconnect(sender, nullptr, this, nullptr);
    // The flickable lets go of the list while the list still exists. The scroll bar is likewise
    // deleted before the view, since it was given the view's own vertical scroll bar.
    trunkNameFlickable.deactivateFrom(trunkNameListView);
    delete saveButton;
    delete portTypeComp;
    delete portNumberValue;
    delete channelNumValue;
    delete caTypeComp;
    delete trunkNameScrollBar;
    delete trunkNameListView;
}

int BlfTrunk::nameRows() const
{
    const QAbstractItemModel *m = trunkNameListView->model();
    return m != nullptr ? m->rowCount() : 0;
}

int BlfTrunk::portType() const
{
    return portTypeModel.getPortType(selectedIndex);
}

// --- Models ---

void BlfTrunk::updatePortTypeModel(int serverType)
{
    T(QStringLiteral("updatePortTypeModel serverType %1").arg(serverType));
    portTypeModel.clearModel();
    for (int code : PortTypesOf(serverType))
        portTypeModel.addModelData(PortTypeName(serverType, code), code);
    portTypeModel.refresh();
    // Must be set before setSelectedIndex, which branches on it. That call does nothing if row 0
    // is already selected, so callers that need the row text rewritten do it themselves:
    // changeVisibility goes through -1 first, and slotOnLanguageChanged sets the text.
    currentServerType = serverType;
    setSelectedIndex(0);
}

// Entry 0 is "All" and entry n is the number n, so the list index doubles as the value.
// submitViewData relies on this when it turns callAppeIndex into two digits; inserting an entry
// would shift what is stored.
void BlfTrunk::fillCaTypeModel()
{
    caTypeModel.clearModel();
    caTypeModel.addModelData(tr("All"), QString());
    for (int n = 1; n <= 32; ++n)
        caTypeModel.addModelData(QString::number(n), QString());
    caTypeModel.refresh();
}

// --- Choices ---

void BlfTrunk::setSelectedIndex(int index)
{
    T(QStringLiteral("setSelectedIndex %1").arg(index));
    // Choosing the same row again changes nothing and keeps the typed digits. A caller that wants
    // a full reset passes -1 first.
    if (index == selectedIndex)
        return;
    selectedIndex = index;
    // -1 only forgets the choice; the rows keep their contents until a real index follows.
    if (index == -1)
        return;
    portTypeComp->changeValueText(portTypeModel.getData(index));
    portTypeComp->choiceIndex = index;
    const int type = portType();
    bool ca = false;
    // The lengths match the ranges in validateViewData: ports up to 32 or 99 need two digits,
    // ports up to 128 need three. A BRI channel is 1 or 2 and needs one digit, a T1/E1 channel up
    // to 30 needs two. The padding uses the same lengths, so they also shape the stored text.
    if (currentServerType == kQrbServer) {
        ca = type == kQrbSipTrunk;
        portNumberValue->setMaxLen(ca ? 2 : 3);
    } else {
        ca = type == kSipTrunk;
        const bool channel = type == kBri || type == kT1E1;
        const bool twoDigitPort = channel || ca || type == kLd;
        portNumberValue->setMaxLen(twoDigitPort ? 2 : 3);
        channelNumValue->setMaxLen(type == kBri ? 1 : 2);
        channelNumValue->setVisible(channel);
    }
    // Has to come after the channel row is shown or hidden, because the call-appearance row is
    // placed according to it.
    caTypeCompChangeVisibility(ca);
    // Digits typed for the former port type may not fit the new one, so both numbers start empty.
    // Anything filled in by code must be set after this call.
    portNumberValue->changevalueText(QString());
    channelNumValue->changevalueText(QString());
    setCallAppeIndex(0);
}

void BlfTrunk::caTypeCompChangeVisibility(bool show)
{
    caTypeComp->setVisible(show);
    if (show)
        setCallAppeIndex(0);
    // The row moves up to y = 100 when the channel row leaves that place free. isHidden() tests
    // the row's own flag; isVisible() would be false as long as the form around it is hidden, as
    // it can be while changeVisibility sets things up.
    caTypeComp->move(0, channelNumValue->isHidden() ? 100 : 150);
}

// Returns the new index, or -1 when it was already current. An index of -1 is shown as "Default".
int BlfTrunk::setCallAppeIndex(int index)
{
    T(QStringLiteral("setCallAppeIndex %1").arg(index));
    if (index == callAppeIndex)
        return -1;
    callAppeIndex = index;
    caTypeComp->changeValueText(index == -1 ? tr("Default") : caTypeModel.getData(index));
    caTypeComp->choiceIndex = index;
    return index;
}

// A type that is not offered gives rowCount(), one past the last row. With server type 3 the codes
// are 3, 25 and 26, so type 4 returns 3, and slotMouseReleased takes that as not allowed.
int BlfTrunk::getPortindex(int type) const
{
    for (int i = 0; i < portTypeModel.rowCount(); ++i)
        if (portTypeModel.getPortType(i) == type)
            return i;
    return portTypeModel.rowCount();
}

// --- Opening, focus, Back ---

void BlfTrunk::changeVisibility(bool show)
{
    T(QStringLiteral("changeVisibility show %1").arg(fwin::Bool(show)));
    if (show == isVisible())
        return;
    setVisible(show);
    if (!show) {
        fwin::SetTitleWidth(480);
        fillCaTypeModel();
        return;
    }
    const int serverType = PhoneServerType();
    // The list is rebuilt only when the server type differs from the one it was filled for.
    if (currentServerType != serverType)
        updatePortTypeModel(serverType);
    fwin::SetTitleWidth(390);
    fwin::SetTitle(getMenuFeatureText(kFeature));
    // Passing through -1 makes the next call run in full, so lengths, visible rows and values are
    // reset even if row 0 was still selected from last time.
    setSelectedIndex(-1);
    fwin::SetFocusPos(0);
    setSelectedIndex(0);
    setCallAppeIndex(0);
    portNumberValue->changevalueText(QString());
    channelNumValue->changevalueText(QString());
    trunkNameChangeVisibility(false);
    // Repeated here because trunkNameChangeVisibility returns early when the page is already
    // hidden, and the number of names may have changed since.
    portNumberValue->changeIspageNameList(nameRows() > 0);
    fieldArea.show();
    saveButton->show();
    subwindow = -1;
    portTypeComp->setIsActiveFocus(false);
    fwin::CloseDropDown();
}

void BlfTrunk::changeFocus(bool focus)
{
    if (focus == hasFocus())
        return;
    if (!focus) {
        clearFocus();
        return;
    }
    // When the keypad takes the focus, the rows must not claim it back.
    if (fwin::KeypadTakesFocus())
        return;
    const int pos = fwin::FocusPos();
    if (pos == kPortRow)
        portNumberValue->setValueFocus(true);
    else if (pos == kChannelRow)
        channelNumValue->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

// On the plain form, Back drops the key selection and leaves the closing to the caller through
// NOT_HANDLE_LOCALLY. Otherwise it steps back to the form and reports the press as handled.
// slotMouseReleased also calls it, to return from the name page after a pick.
int BlfTrunk::procBackClicked()
{
    T(QStringLiteral("procBackClicked subwindow %1").arg(subwindow));
    switch (subwindow) {
    case -1:
        if (gMenuScreen != nullptr)
            gMenuScreen->dssSoftKeyIndex = -1;
        return fwin::NOT_HANDLE_LOCALLY;
    case 0:
        fieldArea.show();
        saveButton->show();
        fwin::SetTitleWidth(390);
        fieldArea.setFocus(Qt::OtherFocusReason);
        trunkNameChangeVisibility(false);
        break;
    // Clearing the active state is enough, as its change signal leads to slotActiveFocusChanged,
    // which closes the list.
    case 1: portTypeComp->setIsActiveFocus(false); break;
    default: break;
    }
    subwindow = -1;
    return fwin::HANDLE_LOCALLY;
}

void BlfTrunk::slotCompClicked()
{
    // The list is not opened directly: the active state changes, and slotActiveFocusChanged opens
    // or closes the list to match.
    portTypeComp->setIsActiveFocus(true);
}

void BlfTrunk::slotActiveFocusChanged()
{
    if (portTypeComp->getIsActiveFocus())
        slotPortTypeCompClicked();
    else
        fwin::CloseDropDown();
}

void BlfTrunk::slotPortTypeCompClicked()
{
    T(QStringLiteral("slotPortTypeCompClicked"));
    subwindow = 1;
    fwin::OpenDropDown(tr("Port Type"), &portTypeModel, selectedIndex, QStringLiteral("BlfTrunk"));
    if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList))
        list->m_isPreviewPlaying = false;
    fwin::SetFocusPos(0);
    portNumberValue->setValueFocus(false);
}

void BlfTrunk::slotCaTypeCompClicked()
{
    T(QStringLiteral("slotCaTypeCompClicked"));
    subwindow = 2;
    fwin::OpenDropDown(tr("Call Appearance"), &caTypeModel, callAppeIndex, QStringLiteral("BlfTrunk"));
    if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList))
        list->m_isPreviewPlaying = false;
    fwin::SetFocusPos(0);
    portNumberValue->setValueFocus(false);
    // With the focus position at 0, changeFocus gives focus to the window itself and not to a
    // number row, unless the keypad takes it.
    changeFocus(true);
}

// --- Rows and keypad ---

void BlfTrunk::slotPortNumberValueFocusChanged(bool focus)
{
    // Gaining focus records the row; losing it pads the number but leaves the recorded position
    // alone, so a keypad value still finds its way back.
    if (focus)
        fwin::SetFocusPos(kPortRow);
    else
        padPortNumber();
}

void BlfTrunk::slotPortNumberValueActiveFocusChanged(bool focus)
{
    // Both kinds of focus loss can pad the same value. That is harmless, since a number already at
    // full length is left unchanged.
    if (!focus)
        padPortNumber();
}

void BlfTrunk::slotChannelNumValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(kChannelRow);
    else
        padChannelNumber();
}

void BlfTrunk::slotChannelNumValueActiveFocusChanged(bool focus)
{
    if (!focus)
        padChannelNumber();
}

void BlfTrunk::slotPortNumberOpenQwerty()
{
    T(QStringLiteral("slotPortNumberOpenQwerty"));
    fwin::OpenKeypad(fwin::KeypadFor(portNumberValue, kFeature, kDigitsOnly));
}

void BlfTrunk::slotChannelNumOpenQwerty()
{
    T(QStringLiteral("slotChannelNumOpenQwerty"));
    fwin::OpenKeypad(fwin::KeypadFor(channelNumValue, kFeature, kDigitsOnly));
}

void BlfTrunk::setFieldValueFromQwerty()
{
    // The recorded position picks the row. At position 0 neither matches and the keypad text is
    // not taken.
    const int pos = fwin::FocusPos();
    if (pos == kPortRow)
        fwin::TakeKeypadValue(portNumberValue);
    else if (pos == kChannelRow)
        fwin::TakeKeypadValue(channelNumValue);
}

// Fills up with zeros to the row's current length: with a length of 3, "7" gets 3 - 1 = 2 zeros
// and becomes "007"; with a length of 2 it becomes "07". An empty row stays empty, so that
// validation can refuse it.
void BlfTrunk::padPortNumber()
{
    const QString value = portNumberValue->getValueText();
    const int length = portNumberValue->getMaxLen();
    if (value.isEmpty() || length <= 1 || value.size() >= length)
        return;
    portNumberValue->changevalueText(QString(length - value.size(), QLatin1Char('0')) + value);
}

// "5" becomes "05" where two digits are allowed; a BRI channel has a length of 1 and stays as
// typed.
void BlfTrunk::padChannelNumber()
{
    const QString value = channelNumValue->getValueText();
    if (channelNumValue->getMaxLen() == 2 && value.size() == 1)
        channelNumValue->changevalueText(QStringLiteral("0") + value);
}

// --- Save ---

void BlfTrunk::refuse(FieldValue *row, const QString &text)
{
    fwin::Alert(text);
    row->setValueFocus(true);
}

void BlfTrunk::slotSaveButtonClicked()
{
    T(QStringLiteral("slotSaveButtonClicked"));
    padPortNumber();
    // The channel too, so the key's dial string is the one a power-on
    // subscription builds from the stored channel.
    padChannelNumber();
    // With a list open, Save just closes it, and a second press is needed to save.
    if (subwindow != -1) {
        subwindow = -1;
        fwin::CloseDropDown();
        return;
    }
    if (validateViewData() == 1)
        emit sigSaveClicked();
}

int BlfTrunk::validateViewData()
{
    changeFocus(true);
    const QString port = portNumberValue->getValueText();
    const QString channel = channelNumValue->getValueText();
    const int type = portType();
    // A high end of -1 marks a port type for which no range was set; it is tested before any
    // number is compared.
    Range portRange{0, -1};
    Range channelRange{0, -1};
    bool channelChecked = false;
    if (currentServerType == kQrbServer) {
        if (type == kQrbSipTrunk)
            portRange = {1, 99};
    } else {
        switch (type) {
        case kCo:
        case kEnm:
        case kMobile: portRange = {1, 128}; break;
        case kBri:
            portRange = {1, 32};
            channelRange = {1, 2};
            channelChecked = true;
            break;
        case kT1E1:
            portRange = {1, 24};
            channelRange = {1, 30};
            channelChecked = true;
            break;
        // Server type 6 allows SIP trunk ports up to 99, the others up to 32, so "40" passes on 6
        // and is refused elsewhere.
        case kSipTrunk: portRange = currentServerType == 6 ? Range{1, 99} : Range{1, 32}; break;
        case kLd: portRange = {1, 32}; break;
        default: break;
        }
    }
    if (portRange.high < 0) {
        // This case is logged without an alert, since no entry in the rows could put it right.
        WarningMsg(QStringLiteral("BlfTrunk: invalid port type %1").arg(type));
        return 0;
    }
    if (!portRange.accepts(port)) {
        refuse(portNumberValue, tr("Invalid Port Number"));
        return 0;
    }
    // The channel is tested just for types that have one; for the rest the row is hidden and
    // empty, and would fail.
    if (channelChecked && !channelRange.accepts(channel)) {
        refuse(channelNumValue, tr("Invalid Channel Number"));
        return 0;
    }
    return 1;
}

bool BlfTrunk::submitViewData()
{
    const int type = portType();
    // For a SIP trunk the channel argument carries the call appearance instead: "All" gives "00"
    // and entry 5 gives "05". Port types with neither row pass an empty string.
    const QString channel =
        IsSipTrunk(currentServerType, type) ? twoDigitString(callAppeIndex) : channelNumValue->getValueText();
    const QString port = portNumberValue->getValueText();
    T(QStringLiteral("submitViewData port %1 type %2 channel %3").arg(port).arg(type).arg(channel));
    // Looked up before anything is written, with the padded port, type and channel together. A
    // match puts the user back on the port row and returns false.
    if (gBlfSubscriptionDb != nullptr && gBlfSubscriptionDb->isCnfgTrunk(port, quint8(type), channel)) {
        refuse(portNumberValue, tr("Already configured"));
        return false;
    }
    fwin::SetFocusPos(0);
    changeFocus(true);
    portNumberValue->setValueFocus(false);
    const int key = gMenuScreen != nullptr ? gMenuScreen->dssSoftKeyIndex : -1;
    return gBlfSubscriptionDb != nullptr && gBlfSubscriptionDb->isBlfSubscriptionForTrunk(quint8(key & 0xff), port, quint8(type), channel);
}

// --- Trunk-name page ---

void BlfTrunk::slotPortNumberRedirectPageNameList()
{
    T(QStringLiteral("slotPortNumberRedirectPageNameList"));
    subwindow = 0;
    trunkNameChangeVisibility(true);
    // The page takes focus before the form is hidden, because Qt passes focus on to another widget
    // when the one holding it is hidden.
    trunkNamePage.setFocus(Qt::OtherFocusReason);
    fieldArea.hide();
    saveButton->hide();
    fwin::SetTitleWidth(480);
}

void BlfTrunk::trunkNameChangeVisibility(bool show)
{
    // isHidden() is the page's own flag, so the test holds even while the window around it is not
    // shown.
    if (show == !trunkNamePage.isHidden())
        return;
    trunkNamePage.setVisible(show);
    trunkNameListView->verticalScrollBar()->setValue(0);
    const int rows = nameRows();
    portNumberValue->changeIspageNameList(rows > 0);
    // Up to four rows take 200 pixels and fit, so the page shrinks to the rows and needs no scroll
    // bar.
    if (rows < 5) {
        trunkNamePage.resize(480, rows * kRowHeight);
        trunkNameScrollBar->hide();
        return;
    }
    trunkNamePage.resize(480, kPageHeight);
    // For ten rows the content is 500 pixels, giving a ratio of 203.4 / 500, about 0.41, and a
    // scroll range of 500 - 226 = 274. The ratio comes before the range here, the reverse of the
    // ScrollBar constructor.
    trunkNameScrollBar->setScrollBar(trunkNameListView->verticalScrollBar(), 203.4f / float(rows * kRowHeight),
                                     float(rows * kRowHeight - kPageHeight));
    trunkNameScrollBar->show();
}

void BlfTrunk::slotMousePressed(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex row = trunkNameListView->indexAt(pos);
    if (row.isValid()) {
        delegate->pressedRow = row.row();
        trunkNameListView->viewport()->update();
    }
    pressPoint = pos;
    // Scrolling is held back until the pointer leaves the pressed row, so a slightly unsteady tap
    // still counts as a tap.
    trunkNameFlickable.scrollLock = true;
    isPressed = true;
    // Kept as a position in the content, not on the screen: a press at y = 30 with the list
    // scrolled by 100 is stored as 130.
    pressContentY = pos.y() + trunkNameListView->verticalScrollBar()->value();
}

void BlfTrunk::slotMouseMoveEvent(QMouseEvent *event)
{
    if (!isPressed)
        return;
    // Integer division finds the top of the pressed row: 130 / 50 is 2, so the band covers 100 to
    // 149. Leaving it unlocks scrolling and clears isPressed, which makes the later release pick
    // nothing.
    const QRect band(0, (pressContentY / kRowHeight) * kRowHeight, 480, kRowHeight);
    const QPoint pos = event->position().toPoint();
    if (band.contains(pos.x(), pos.y() + trunkNameListView->verticalScrollBar()->value()))
        return;
    trunkNameFlickable.scrollLock = false;
    isPressed = false;
    delegate->pressedRow = -1;
    trunkNameListView->viewport()->update();
}

void BlfTrunk::slotMouseReleased(QMouseEvent *)
{
    delegate->pressedRow = -1;
    trunkNameListView->viewport()->update();
    // The row is looked up at the press point, not at the release point.
    const QModelIndex row = trunkNameListView->indexAt(pressPoint);
    if (isPressed && row.isValid()) {
        const int index = getPortindex(row.data(35).toInt());
        if (index >= portTypeModel.rowCount()) {
            // A trunk of a port type this server type does not offer.
            fwin::Alert(QObject::tr("Not Allowed"));
        } else {
            // The reset through -1 clears the rows even if the type is unchanged. The trunk's
            // number goes in afterwards, because setSelectedIndex empties the port row.
            setSelectedIndex(-1);
            setSelectedIndex(index);
            portNumberValue->changevalueText(row.data(34).toString());
            procBackClicked();
        }
    }
    isPressed = false;
    pressPoint = QPoint();
    pressContentY = 0;
}

void BlfTrunk::slotOnLanguageChanged()
{
    // Refilling the model fetches the names in the new language and goes back to the first port
    // type; if another one was selected, the typed numbers are cleared with it.
    updatePortTypeModel(PhoneServerType());
    saveButton->changeButtonText(tr("Save"));
    portTypeComp->changeFieldText(tr("Port Type"));
    portNumberValue->changeFieldText(tr("Port Number"));
    channelNumValue->changeFieldText(tr("Channel Number"));
    caTypeComp->changeFieldText(tr("Call Appearance"));
    // Needed when row 0 was already selected: setSelectedIndex then returned early and left the
    // old language's name in the row.
    portTypeComp->changeValueText(portTypeModel.getData(selectedIndex));
    fillCaTypeModel();
}
