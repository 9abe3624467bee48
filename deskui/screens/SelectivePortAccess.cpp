/*
 * Lets the user choose a trunk port type and number and places a call on that port. Showing the
 * window fills the type list from the phone's server type and selects the first entry, which also
 * clears the number and sets its length. Call pads the number with zeros, checks it against the
 * type's range, stores the type and emits sigCallClicked; processCallClicked sends the stored type
 * and the number, and relies on that earlier check. While openList is 0 the option list is up, and
 * Call and Back only close it.
 */
#include "SelectivePortAccess.h"

#include "BaseConfig.h"
#include "Button.h"
#include "CallHandler.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "MainWindow.h"
#include "Phone.h"
#include "TextLabel.h"
#include "TextLookup.h"
#include "UiConstants.h"

#include <QDebug>

namespace {

// Focus positions of the two rows; 0 is set when neither row is active.
const int kTypeRow = 1;
const int kNumberRow = 2;
// This server type offers a single port type with a number of its own, and its texts come from
// getQRBTrunkPortStrings instead of getTrunkPortStrings.
const int kServerQrb = 9;
const int kSipTrunkQrb = 15;

enum PortType_e { kCo = 3, kBri = 4, kT1E1 = 5, kEandM = 6, kMobile = 25, kSipTrunk = 26, kLd = 35 };

void T(const QString &method)
{
    fwin::Trace(QStringLiteral(" SelectivePortAccess::") + method);
}

// Port types offered by a server type; empty for a type without a row.
QList<int> PortTypes(int serverType)
{
    switch (serverType) {
    case 0: case 1: case 5: case 6: case 7: case 8:
        return {kCo, kBri, kT1E1, kEandM, kMobile, kSipTrunk, kLd};
    case 2: return {kCo, kBri, kT1E1, kMobile, kSipTrunk};
    case 3: case 4: return {kCo, kMobile, kSipTrunk};
    case kServerQrb: return {kSipTrunkQrb};
    default: return {};
    }
}

// Highest port number of a port type; 0 for a type outside the table.
int HighestPort(int serverType, int portType)
{
    // The two numberings are kept apart: type 15 is valid only here, and the types of PortType_e
    // give 0 with this server.
    if (serverType == kServerQrb)
        return portType == kSipTrunkQrb ? 99 : 0;
    switch (portType) {
    case kCo: case kEandM: case kMobile: return 128;
    case kT1E1: return 24;
    case kBri: case kLd: return 32;
    // The range depends on the server for this type alone: port 40 is accepted with server type 6
    // and refused with the others.
    case kSipTrunk: return serverType == 6 ? 99 : 32;
    default: return 0;
    }
}

// Digits a port number is padded to and limited to. It follows the width of HighestPort (24 needs
// two digits, 128 three), so a change to one table usually needs the other changed too.
int PortLength(int serverType, int portType)
{
    if (serverType == kServerQrb)
        return portType == kSipTrunkQrb ? 2 : 3;
    return (portType == kBri || portType == kT1E1 || portType == kSipTrunk || portType == kLd) ? 2 : 3;
}

ComboBoxList *SharedList()
{
    // Null when the global is unset or is not a ComboBoxList, so callers have to check.
    return qobject_cast<ComboBoxList *>(gComboBoxList);
}

}  // namespace

SelectivePortAccess::SelectivePortAccess(QWidget *parent, bool visible) : FeatureWindowBase(parent)
{
    qDebug().noquote() << " SelectivePortAccess >> Constructor";
    setGeometry(0, 0, 480, 272);
    setVisible(visible);
    button = new Button(this, 390, 0, 90, 46, tr("Call"), QStringLiteral("#FFFFFF"));
    fieldPanel = new QWidget(this);
    fieldPanel->setGeometry(0, 46, 480, 226);
    portType = new FieldComboIndicator(0, 0, QStringLiteral("SelectivePortAccess"), tr("Port Type"), QString(), true,
                                       true, fieldPanel, -1, false);
    // Placed by the height of the type row, which must therefore be created first.
    portNumber = new FieldValue(0, portType->height(), tr("Port Number"), 5, 3, fieldPanel, 0, QString(), false,
                                false, QString(), QString(), false);
    model = new ComboBoxListModel(nullptr);
    connect(portNumber, &FieldValue::sigOpenQwerty, this, &SelectivePortAccess::slotonSigPortNumberOpenQwerty);
    connect(portNumber, &FieldValue::sigValueFocusChanged, this,
            &SelectivePortAccess::slotOnsigPortNumberValueFocusChanged);
    connect(portType, &FieldComboIndicator::sigClicked, this, &SelectivePortAccess::slotOnSigPortTypeClicked);
    connect(button, &Button::sigRectClicked, this, &SelectivePortAccess::slotOnSigOkClicked);
}

SelectivePortAccess::~SelectivePortAccess()
{
    qDebug().noquote() << " SelectivePortAccess >> Destructor";
    // Disconnected before anything is deleted, so that a focus or click signal sent during the
    // teardown can't reach a slot that uses widgets already gone.
    disconnect(portNumber, nullptr, this, nullptr);
    disconnect(portType, nullptr, this, nullptr);
    disconnect(button, nullptr, this, nullptr);
    delete button;
    // Both rows were created with this panel as their parent, so they are not deleted separately;
    // the model was created without a parent and needs its own delete.
    delete fieldPanel;
    delete model;
}

void SelectivePortAccess::closeList()
{
    if (ComboBoxList *list = SharedList())
        list->visibleChanged(false);
}

void SelectivePortAccess::changeVisibility(bool flag)
{
    T(QStringLiteral("changeVisibility >> flag :%1 isVisble :%2").arg(fwin::Bool(flag), fwin::Bool(isVisible())));
    if (!fwin::ShowWindow(this, flag))
        return;
    const Phone *phone = gPhoneDb;
    // Must come before setSelectedIndex(0), which reads the model and the server type stored here.
    // Without a phone object the list of server type 0 is used.
    setModel(phone != nullptr ? phone->serverType() : 0);
    fwin::SetTitleWidth(480 - button->width());
    fwin::SetTitle(tr("Selective Port Access"));
    setSelectedIndex(-1);
    fwin::SetFocusPos(0);
    // setModel returns early when the server type is unchanged, so this call is what clears the
    // number left from the last visit.
    setSelectedIndex(0);
    closeList();
    openList = -1;
}

void SelectivePortAccess::changeFocus(bool flag)
{
    if (!flag)
        return;
    // An open keypad takes precedence over both rows; otherwise the number field gets the focus
    // back only if it was the active row.
    if (fwin::NumericKeypadUp())
        fwin::FocusKeypad();
    else if (fwin::FocusPos() == kNumberRow)
        portNumber->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

void SelectivePortAccess::setModel(int serverType)
{
    T(QStringLiteral("setModel << serverType :%1").arg(serverType));
    // The list is rebuilt only when the server type changes. The initial -1 makes the first
    // showing fill it.
    if (serverType == listServerType)
        return;
    const QList<int> types = PortTypes(serverType);
    if (!types.isEmpty()) {
        model->clearModel();
        for (int type : types)
            model->addModelData(serverType == kServerQrb ? getQRBTrunkPortStrings(quint8(type))
                                                         : getTrunkPortStrings(quint8(type)),
                                type);
    }
    model->refresh();
    listServerType = serverType;
    setSelectedIndex(model->rowCount() - 1);
    model->refresh();
    setSelectedIndex(0);
}

// Makes an entry current and adapts the number field to it. With -1 the selection is dropped and
// both rows keep their texts.
void SelectivePortAccess::setSelectedIndex(int index)
{
    selectedIndex = index;
    if (index == -1)
        return;
    portType->changeValueText(model->getData(index));
    // A number typed for another type may be too long or out of range for this one, so it is
    // cleared before the new length is set.
    portNumber->changevalueText(QString());
    portNumber->setMaxLen(PortLength(listServerType, model->getPortType(index)));
}

void SelectivePortAccess::slotOnSigPortTypeClicked()
{
    T(QStringLiteral("slotOnSigPortTypeClicked "));
    ComboBoxList *list = SharedList();
    if (list != nullptr) {
        // The list widget is a global one, so title, model, selection and owner are set again at
        // each opening, before it is shown.
        list->m_titleLabel->changeText(tr("Port Type"));
        list->SetModel(model);
        list->setSelectedOptionIndex(selectedIndex);
        list->m_ownerName = QStringLiteral("SelectivePortAccess");
        list->m_isDoubleClickMode = false;
        list->visibleChanged(true);
    }
    openList = 0;
    fwin::SetFocusPos(kTypeRow);
    portNumber->setValueFocus(false);
    setFocus(Qt::OtherFocusReason);
}

void SelectivePortAccess::slotonSigPortNumberOpenQwerty()
{
    T(QStringLiteral("slotonSigPortNumberOpenQwerty "));
    fwin::OpenKeypad(fwin::KeypadFor(portNumber, 37, 5));
}

void SelectivePortAccess::setFieldValueFromQwerty()
{
    T(QStringLiteral("setFieldValueFromQwerty "));
    // The keypad's value is taken only while the number row is active, which
    // slotOnsigPortNumberValueFocusChanged records when the field gains focus.
    if (fwin::FocusPos() != kNumberRow)
        return;
    fwin::TakeKeypadValue(portNumber);
}

void SelectivePortAccess::slotOnsigPortNumberValueFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kNumberRow);
    else
        padPortNumber();
}

// Fills a short number with leading zeros up to the field's length: 7 becomes 07 for a length of 2
// and 007 for 3. An empty number stays empty so that validation can refuse it, and a full one is
// unchanged, so calling this twice does no harm.
void SelectivePortAccess::padPortNumber()
{
    const QString text = portNumber->getValueText();
    const int length = portNumber->getMaxLen();
    if (text.isEmpty() || length <= 1 || text.size() >= length)
        return;
    if (length == 2 || length == 3)
        portNumber->changevalueText(QString(length - text.size(), QLatin1Char('0')) + text);
}

void SelectivePortAccess::slotOnSigOkClicked()
{
    T(QStringLiteral("slotOnSigOkClicked "));
    // Call can be pressed while the number field still has the focus, before the padding on focus
    // loss has run.
    padPortNumber();
    procSaveOkClicked();
}

bool SelectivePortAccess::procSaveOkClicked()
{
    T(QStringLiteral("procSaveOkClicked "));
    // With the list up, the press only closes it and still returns true; no number is checked and
    // no call is signalled.
    if (openList == 0) {
        openList = -1;
        closeList();
    } else {
        if (!validatePortNumber())
            return false;
        // Stored before the signal, because a directly connected receiver may run
        // processCallClicked during the emit.
        selectedPortType = model->getPortType(selectedIndex);
        emit sigCallClicked();
    }
    fwin::SetFocusPos(0);
    portNumber->setValueFocus(false);
    setFocus(Qt::OtherFocusReason);
    return true;
}

// Accepts 1 up to the type's highest port. The text is read as decimal, so padded zeros don't
// matter: 024 is 24. Text that is no number reads as 0 and is refused like an empty field, with an
// alert and the focus put back on the number.
bool SelectivePortAccess::validatePortNumber()
{
    const QString text = portNumber->getValueText();
    const int value = text.toInt();
    const int type = model->getPortType(selectedIndex);
    const int highest = HighestPort(listServerType, type);
    if (highest == 0) {
        WarningMsg(QStringLiteral("Invalid Port Type in Selective Port Access"));
        return false;
    }
    if (!text.isEmpty() && value != 0 && value <= highest)
        return true;
    fwin::Alert(tr("Invalid Port Number"));
    portNumber->setValueFocus(true);
    return false;
}

bool SelectivePortAccess::processCallClicked()
{
    T(QStringLiteral("processCallClicked "));
    // The number goes out as text, with its padding zeros. If there is no call handler or it
    // refuses, the call screen doesn't take over and the caller gets false.
    if (gCallHandlerDb == nullptr
        || !gCallHandlerDb->sendCallFromSelectedPort(quint8(selectedPortType), portNumber->getValueText()))
        return false;
    fwin::CallScreenTakes(fwin::OpenedFeature());
    return true;
}

int SelectivePortAccess::procBackClicked()
{
    // With no list open there is nothing to undo here, so 2 leaves the key to the caller; 1 means
    // it was used up by closing the list.
    if (openList == -1) {
        T(QStringLiteral("procBackClicked >> return NOT_HANDLE_LOCALLY"));
        return 2;
    }
    T(QStringLiteral("procBackClicked >> return HANDLE_LOCALLY"));
    fwin::SetFocusPos(0);
    setFocus(Qt::OtherFocusReason);
    closeList();
    openList = -1;
    return 1;
}

void SelectivePortAccess::slotOnLanguageChanged()
{
    T(QStringLiteral("slotOnLanguageChanged "));
    button->changeButtonText(tr("Call"));
    portType->changeFieldText(tr("Port Type"));
    portNumber->changeFieldText(tr("Port Number"));
}
