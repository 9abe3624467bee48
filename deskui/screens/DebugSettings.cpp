/*
 * Runs the debug settings window: an enable switch, the syslog server's address and port, and a
 * row that opens the debug levels page in the same space. Opening the window loads all values from
 * the model. One title button serves both pages: OK on the levels page keeps the flags in that
 * page's cache, and Save on the main page checks the fields and emits a signal. submitViewData()
 * then hands the fields and the cached flags to the model together. The shared focus position, 1
 * for address and 2 for port, decides which field receives keypad text.
 */
#include "DebugSettings.h"

#include "BaseConfig.h"
#include "Button.h"
#include "DebugCnfg.h"
#include "DebugLevel.h"
#include "FeatureWindowKit.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "InputValidators.h"
#include "MainWindow.h"
#include "RowElementType7.h"

#include <QDebug>

namespace {

const int kFeatureDebug = 197;
const int kTitleHeight = 46;
const int kRowHeight = 50;
const int kButtonWidth = 90;
const int kEditIp = 6;
const int kEditDigits = 5;
const int kHandledLocally = 1;
const int kNotHandledLocally = 2;

// Accepts 514, the standard syslog port, and 1024 to 65535. Text that is not a number converts to
// 0 and fails, as does 80.
bool ValidPort(const QString &text)
{
    const int port = text.toInt();
    return port == 514 || (port >= 1024 && port <= 65535);
}

}  // namespace

debug::debug(QWidget *parent, int x, int y, int width, int height, bool visible) : FeatureWindowBase(parent)
{
    qDebug() << " debug : Constructor ";
    panel = new QWidget(this);
    enableRow = new FieldSwitch(0, 0, tr("Enable Debug?"), false, panel, true);
    addressRow = new FieldValue(0, kRowHeight, tr("Syslog Server Address"), kEditIp, 15, panel, 0, QString(), false,
                                false, QString(), QString(), false);
    portRow = new FieldValue(0, 2 * kRowHeight, tr("Syslog Server Port"), kEditDigits, 5, panel, 0, QString(), false,
                             false, QString(), QString(), false);
    levelRow = new RowElementType7(panel, tr("Debug Levels"), tr("Configure debug levels here"), true);
    button = new Button(this, 390, 0, kButtonWidth, kTitleHeight, tr("Save"), QStringLiteral("#FFFFFF"));
    setObjectName(QStringLiteral("Debug"));
    // -1 means the main page and 0 the levels page. This number is a different member from the
    // subWindow pointer, whose name differs by one capital.
    subwindow = -1;
    setGeometry(x, y, width, height);
    subWindow = new DebugLevel(this, false);
    panel->setGeometry(x, kTitleHeight, 480, 226);
    // Placed from the port row's real bottom edge, so it follows that row's height.
    levelRow->move(0, portRow->y() + portRow->height());
    setVisible(visible);
    connect(button, &Button::sigRectClicked, this, &debug::slotprocSaveOkClicked);
    connect(addressRow, &FieldValue::sigValueFocusChanged, this, &debug::slotServerIpCompOnFocusChanged);
    connect(enableRow, &FieldSwitch::sigSwitchToogled, this, &debug::slotServerIpOnSigSwitchToogled);
    connect(addressRow, &FieldValue::sigOpenQwerty, this, &debug::slotServerIpCompOnSigOpenQwerty);
    connect(portRow, &FieldValue::sigValueFocusChanged, this, &debug::slotServerPortCompOnFocusChanged);
    connect(portRow, &FieldValue::sigOpenQwerty, this, &debug::slotServerPortCompOnSigOpenQwerty);
    connect(levelRow, &RowElementType7::sigClicked, this, &debug::slotDebugLevelElemOnSigClicked);
}

debug::~debug()
{
    qDebug() << " debug : Destructor ";
    // Cuts the rows' and button's signals first, so none reaches a slot here while the window is
    // being taken down.
    disconnect(button, nullptr, this, nullptr);
    disconnect(addressRow, nullptr, this, nullptr);
    disconnect(enableRow, nullptr, this, nullptr);
    disconnect(portRow, nullptr, this, nullptr);
    disconnect(levelRow, nullptr, this, nullptr);
    delete subWindow;
}

// Each opening starts on the main page with fresh values from the model, so edits that were not
// saved are dropped. A call that asks for the present state does nothing, and hiding gives the
// title its full width back.
void debug::changeVisibility(bool visible)
{
    fwin::Trace(QStringLiteral(" debug :: changeVisibility >> Flag :") + fwin::Bool(visible) +
                QStringLiteral(" isVisible :") + fwin::Bool(isVisible()));
    if (visible == isVisible())
        return;
    if (!visible) {
        fwin::SetTitleWidth(480);
        hide();
        return;
    }
    show();
    subwindow = -1;
    fwin::SetFocusPos(0);
    fwin::SetTitle(tr("Debug"));
    button->changeButtonText(tr("Save"));
    // Leaves room for the title button: 480 - 90 = 390, which is where the button starts.
    fwin::SetTitleWidth(width() - button->width());
    loadValuesFromDb();
    subWindow->changeVisibility(false);
    panel->show();
}

// Without a model the switch is off, the address empty and the port 0, a value ValidPort() rejects
// on Save.
void debug::loadValuesFromDb()
{
    fwin::Trace(QStringLiteral(" debug::loadValuesFromDb"));
    const DebugCnfg *debug = gDebugCnfgDb;
    enableRow->changeSwitchOnState(debug != nullptr && debug->enableFlag());
    addressRow->changevalueText(debug != nullptr ? debug->serverIp() : QString());
    portRow->changevalueText(QString::number(debug != nullptr ? debug->serverPort() : 0));
    // Also refreshes the levels page's cache, which submitViewData() reads even if that page is
    // never opened.
    subWindow->loadValueFromDb(true);
}

// Gives the focus to the first that applies: the open keypad, the field at the stored position,
// the levels page, then the window itself. A false argument changes nothing.
void debug::changeFocus(bool focus)
{
    fwin::Trace(QStringLiteral(" debug::changeFocus >> currentFocusPos :") + QString::number(fwin::FocusPos()));
    if (!focus)
        return;
    if (fwin::NumericKeypadUp())
        fwin::FocusKeypad();
    else if (fwin::FocusPos() == 1)
        addressRow->setValueFocus(true);
    else if (fwin::FocusPos() == 2)
        portRow->setValueFocus(true);
    else if (subwindow == 0)
        subWindow->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

// Sets up the numeric keypad from the field's own title, length, value and cursor. The dot is
// wanted for the address and not for the port.
void debug::openKeypad(FieldValue *field, bool dot)
{
    fwin::KeypadSetup k;
    k.title = field->getFieldText();
    k.length = field->getMaxLen();
    k.value = field->getValueText();
    k.featureId = kFeatureDebug;
    k.dot = dot;
    k.editMode = field->getEditmode();
    k.cursor = field->getCurPos();
    fwin::OpenKeypad(k);
}

void debug::slotServerIpCompOnSigOpenQwerty()
{
    fwin::Trace(QStringLiteral(" debug :: slotServerIpCompOnSigOpenQwerty"));
    openKeypad(addressRow, true);
}

void debug::slotServerPortCompOnSigOpenQwerty()
{
    fwin::Trace(QStringLiteral(" debug :: slotServerPortCompOnSigOpenQwerty"));
    openKeypad(portRow, false);
}

// Stores which field the keypad text belongs to. Losing focus leaves the position alone, so it
// still holds when the keypad has taken the focus.
void debug::slotServerIpCompOnFocusChanged(bool focus)
{
    fwin::Trace(QStringLiteral(" debug :: slotServerIpCompOnFocusChanged >> flag :") + fwin::Bool(focus));
    if (focus)
        fwin::SetFocusPos(1);
}

void debug::slotServerPortCompOnFocusChanged(bool focus)
{
    fwin::Trace(QStringLiteral(" debug :: slotServerPortCompOnFocusChanged >> flag :") + fwin::Bool(focus));
    if (focus)
        fwin::SetFocusPos(2);
}

void debug::setFieldValueFromQwerty()
{
    fwin::Trace(QStringLiteral(" debug :: setFieldValueFromQwerty  >> currentFocusPos :") +
                QString::number(fwin::FocusPos()));
    // Position 0 belongs to no field, and the keypad text is then ignored.
    FieldValue *field = fwin::FocusPos() == 1 ? addressRow : fwin::FocusPos() == 2 ? portRow : nullptr;
    if (field == nullptr)
        return;
    field->changevalueText(fwin::KeypadText());
    field->setCurPos(fwin::KeypadCursor());
}

void debug::slotServerIpOnSigSwitchToogled()
{
    fwin::Trace(QStringLiteral(" debug :: slotServerIpOnSigSwitchToogled"));
    // The position is cleared first; otherwise changeFocus() would send the focus back to the
    // field last edited.
    fwin::SetFocusPos(0);
    changeFocus(true);
}

void debug::slotDebugLevelElemOnSigClicked()
{
    fwin::Trace(QStringLiteral(" debug::slotDebugLevelElemOnSigClicked"));
    subwindow = 0;
    button->changeButtonText(tr("OK"));
    // Puts the switches back to the cached flags, which removes changes left behind when the page
    // was closed with Back instead of OK.
    subWindow->loadValueFromDb(false);
    // Both pages occupy the same area under the title, so the main panel goes before the levels
    // page appears.
    panel->hide();
    subWindow->changeVisibility(true);
    subWindow->setFocus(Qt::OtherFocusReason);
}

// Returns from the levels page to the main page without touching the cached flags. With no subpage
// open it does nothing.
void debug::procCloseSubWindow()
{
    fwin::Trace(QStringLiteral(" debug::procCloseSubWindow >> subwindow :") + QString::number(subwindow));
    if (subwindow == -1)
        return;
    button->changeButtonText(tr("Save"));
    fwin::SetTitle(tr("Debug"));
    subWindow->changeVisibility(false);
    // Must come before changeFocus(), which would otherwise give the focus to the page just
    // hidden.
    subwindow = -1;
    fwin::SetFocusPos(0);
    panel->show();
    changeFocus(true);
}

// Uses Back to close the levels page and reports 1; on the main page it reports 2 and leaves Back
// to the caller.
int debug::procBackClicked()
{
    fwin::Trace(QStringLiteral(" debug::procBackClicked"));
    if (subwindow == 0) {
        procCloseSubWindow();
        return kHandledLocally;
    }
    return kNotHandledLocally;
}

void debug::slotprocSaveOkClicked()
{
    fwin::Trace(QStringLiteral(" debug :: slotprocSaveOkClicked"));
    // Position 0 and the two calls below take the focus off the fields before changeFocus() runs,
    // so it does not return to them.
    fwin::SetFocusPos(0);
    addressRow->setValueFocus(false);
    portRow->setValueFocus(false);
    changeFocus(true);
    if (subwindow == 0) {
        // OK stores the flags in the page's cache and no further; they reach the model with the
        // next submitViewData().
        subWindow->procSaveOk();
        procCloseSubWindow();
        return;
    }
    if (validateAllData())
        emit sigSaveClicked();
}

// Checks the address, then the port, and stops at the first failure with the focus on that field.
// An empty address passes. The port must be valid even when the enable switch is off.
bool debug::validateAllData()
{
    const QString address = addressRow->getValueText();
    fwin::Trace(QStringLiteral(" debug::validateAllData : \"%1\"").arg(address));
    if (!address.isEmpty() && !isValidIpAddress(address)) {
        fwin::Alert(tr("Invalid Syslog Server Address"));
        addressRow->setValueFocus(true);
        return false;
    }
    if (!ValidPort(portRow->getValueText())) {
        fwin::Alert(tr("Invalid Syslog Server Port"));
        portRow->setValueFocus(true);
        return false;
    }
    return true;
}

// Sends the fields as they stand together with the levels page's cached flags, so switch changes
// not confirmed with OK are left out. Returns false without a model, otherwise the model's answer.
bool debug::submitViewData()
{
    fwin::Trace(QStringLiteral(" debug::submitViewData"));
    auto *model = gDebugCnfgDb;
    if (model == nullptr)
        return false;
    return model->submitViewData(enableRow->getSwitchOnState() ? 1 : 0, addressRow->getValueText(),
                                 quint16(portRow->getValueText().toUInt()), subWindow->getsysstemFlag(),
                                 subWindow->getuiFlag(), subWindow->getnwFlag(), subWindow->getcallFlag(),
                                 subWindow->getsipFlag(), subWindow->getvoppFlag(), subWindow->getmediaFlag(),
                                 subWindow->getdBusFlag(), subWindow->getFuncFlag());
}

void debug::slotOnLanguageChanged()
{
    fwin::Trace(QStringLiteral(" debug::slotOnLanguageChanged"));
    enableRow->changeFieldText(tr("Enable Debug?"));
    addressRow->changeFieldText(tr("Syslog Server Address"));
    portRow->changeFieldText(tr("Syslog Server Port"));
    levelRow->changeHeaderText(tr("Debug Levels"));
    levelRow->changeHintText(tr("Configure debug levels here"));
    subWindow->slotOnLanguageChanged();
    // Title and button follow the page on screen. The levels page sets its own title in the call
    // above, so just the button is left for it, and a hidden window changes neither.
    if (panel->isVisible()) {
        fwin::SetTitle(tr("Debug"));
        button->changeButtonText(tr("Save"));
    } else if (subWindow->isVisible()) {
        button->changeButtonText(tr("OK"));
    }
}
