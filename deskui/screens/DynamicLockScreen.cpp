/*
 * Shows a 480 x 272 window with an OK button, a lock level row that opens a drop-down and a lock
 * timer field, and passes the edited values to the DynamicLock model. changeVisibility(true)
 * resets the window and calls loadValuesFromDb, which fills the level list and the timer. Edits
 * then stay in lockLevelIndex and in the timer field. OK closes an open drop-down; otherwise it
 * checks the timer and emits sigOkClicked. submitViewData is a separate call that sends level,
 * timer and the password set through setKeypadPassword.
 */
#include "DynamicLockScreen.h"

#include "Button.h"
#include "BaseConfig.h"
#include "ComboBoxListModel.h"
#include "DynamicLock.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "MainWindow.h"
#include "StatusBar.h"

#include <QDebug>

namespace {

const int kDynamicLock = 15;
// Focus positions of the two rows, exchanged through fwin. Position 0 is set here when neither row
// is being edited.
const int kLevelRow = 1;
const int kTimerRow = 2;
const quint8 kDigitsOnly = 5;

// The lock level of a working status; 0 without the model.
int LockLevel(int status)
{
    // Without a model the result is 0, which getLockLevelText turns into "No Calls".
    const DynamicLock *model = gDynamicLockDb;
    return model != nullptr ? model->lockLevel(quint8(status)) : 0;
}

}  // namespace

// Builds the widgets and their connections but loads no values. The OK button takes x 390 to 480
// of the title line, and the field area fills the rest: 46 + 226 = 272.
DynamicLockScreen::DynamicLockScreen(QWidget *parent, bool visible) : FeatureWindowBase(parent)
{
    qDebug().noquote() << " DynamicLockScreen >> Constructor";
    setGeometry(0, 0, 480, 272);
    setVisible(visible);
    okButton = new Button(this, 390, 0, 90, 46, tr("OK"), "#FFFFFF");
    fieldRect = new QWidget(this);
    fieldRect->setGeometry(0, 46, 480, 226);
    lockLevelComp = new FieldComboIndicator(0, 0, "DynamicLock", tr("Lock Level"), tr("Default"), true, true,
                                            fieldRect, -1, false);
    // The timer row starts where the level row ends, so the level row must be created first.
    lockTimerComp = new FieldValue(0, lockLevelComp->height(), tr("Lock Timer"), kDigitsOnly, 2, fieldRect, 0,
                                   QString(), false, false, tr("(min)"), QString(), false);
    // Created without a parent, so the destructor has to delete it.
    lockLevelModel = new ComboBoxListModel;
    connect(okButton, &Button::sigRectClicked, this, &DynamicLockScreen::slotonSigClickedOkButton);
    connect(lockLevelComp, &FieldComboIndicator::sigClicked, this, &DynamicLockScreen::slotonSigClickedLockLevelComp);
    connect(lockTimerComp, &FieldValue::sigOpenQwerty, this, &DynamicLockScreen::slotonSigOpenQwerty);
    connect(lockTimerComp, &FieldValue::sigValueFocusChanged, this, &DynamicLockScreen::slotonValueFocusChanged);
}

DynamicLockScreen::~DynamicLockScreen()
{
    qDebug().noquote() << " DynamicLockScreen >> Destructor";
    // Signals are cut before any widget goes, so that nothing emitted during the deletions reaches
    // a slot of this half-destroyed window.
    disconnect(okButton, nullptr, this, nullptr);
    disconnect(lockLevelComp, nullptr, this, nullptr);
    disconnect(lockTimerComp, nullptr, this, nullptr);
    delete lockLevelModel;
    // The two rows are children of fieldRect and go before it; deleting fieldRect first would
    // delete them too and leave these pointers dangling.
    delete lockTimerComp;
    delete lockLevelComp;
    delete fieldRect;
    delete okButton;
}

// Maps codes 0 to 8 to translated texts. Any other code, negative ones included, gives the
// untranslated "Invalid Data".
QString DynamicLockScreen::getLockLevelText(int code) const
{
    switch (code) {
    case 0: return tr("No Calls");
    case 1: return tr("Local Calls");
    case 2: return tr("Regional Calls");
    case 3: return tr("National Calls");
    case 4: return tr("International Calls");
    case 5: return tr("All Calls");
    case 6: return tr("Limited Calls 1");
    case 7: return tr("Limited Calls 2");
    case 8: return tr("Limited Calls 3");
    default: return QStringLiteral("Invalid Data");
    }
}

void DynamicLockScreen::changeVisibility(bool flag)
{
    fwin::Trace(QStringLiteral(" DynamicLockScreen::changeVisibility %1").arg(flag ? "true" : "false"));
    // A repeated request is ignored, so showing a window that is already visible does not
    // overwrite the user's edits with the stored values.
    if (flag == isVisible())
        return;
    if (!flag) {
        // The title gets the full width back, because the OK button that shortened it to 390
        // disappears with this window.
        fwin::SetTitleWidth(480);
        setVisible(false);
        return;
    }
    setVisible(true);
    // Each showing starts with no drop-down open; a stale 0 would make the first OK or Back merely
    // close a list.
    subWindow = -1;
    fwin::SetFocusPos(0);
    fwin::SetTitleWidth(390);
    fwin::SetTitle(tr("Dynamic Lock"));
    loadValuesFromDb();
    fwin::CloseDropDown();
}

void DynamicLockScreen::loadValuesFromDb()
{
    fwin::Trace(" DynamicLockScreen::loadValuesFromDb");
    // Index -1 shows "Default" without reading the model, so the row does not depend on entries
    // that are about to be cleared.
    setLockLevelIndex(-1);
    lockLevelModel->clearModel();
    // Lock level 0 follows the user's working status; the window offers
    // it only for a known status, so that list positions stay levels.
    const StatusBar *statusBar = gStatusBarDb;
    // Statuses 0 to 2 share the first entry; any other value falls back to status 0. Both branches
    // add one entry, so the list has four: position 0 for the working status and positions 1, 2
    // and 3 for statuses 3, 4 and 5.
    const int status = statusBar != nullptr ? statusBar->userWorkingStatus() : 0;
    if (status >= 0 && status <= 2)
        lockLevelModel->addModelData(getLockLevelText(LockLevel(status)), QString());
    else
        lockLevelModel->addModelData(getLockLevelText(LockLevel(0)), QString());
    for (int i = 3; i <= 5; ++i)
        lockLevelModel->addModelData(getLockLevelText(LockLevel(i)), QString());
    lockLevelModel->refresh();
    const DynamicLock *model = gDynamicLockDb;
    // Must follow the filling of the list, since the row's text is read from the model at this
    // index.
    setLockLevelIndex(model != nullptr ? model->selectedLockIndex() : 0);
    lockTimerComp->changevalueText(QString::number(model != nullptr ? model->lockTimer() : 0));
    // Pads the loaded number, so that a stored 5 appears as "05" and a missing model as "00".
    formatLockTimerValue();
}

// Keeps the index for submitViewData and shows its text. Except for -1, the index must be a
// position in the filled list.
void DynamicLockScreen::setLockLevelIndex(int index)
{
    fwin::Trace(QStringLiteral(" DynamicLockScreen::setLockLevelIndex %1").arg(index));
    lockLevelIndex = index;
    lockLevelComp->changeValueText(index == -1 ? tr("Default") : lockLevelModel->getData(index));
}

void DynamicLockScreen::setKeypadPassword(QString password)
{
    fwin::Trace(" DynamicLockScreen::setKeypadPassword");
    keypadPassword = password;
}

void DynamicLockScreen::slotonSigClickedLockLevelComp()
{
    fwin::Trace(" DynamicLockScreen::slotonSigClickedLockLevelComp");
    // Marks the drop-down as open, which makes the next OK or Back close it instead of saving or
    // leaving.
    subWindow = 0;
    fwin::OpenDropDown(tr("Lock Level"), lockLevelModel, lockLevelIndex, "DynamicLock");
    // Takes the focus from the timer before the position moves to the level row, so that keypad
    // text no longer lands in the timer.
    lockTimerComp->setValueFocus(false);
    fwin::SetFocusPos(kLevelRow);
    setFocus(Qt::OtherFocusReason);
}

// Gaining focus records the timer row as the target for keypad input; losing it pads the value.
void DynamicLockScreen::slotonValueFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kTimerRow);
    else
        formatLockTimerValue();
}

// Hands the field's text, length limit and cursor to the keypad, so that typing goes on where the
// field stood. The result comes back through setFieldValueFromQwerty.
void DynamicLockScreen::slotonSigOpenQwerty()
{
    fwin::Trace(" DynamicLockScreen::slotonSigOpenQwerty");
    fwin::KeypadSetup k;
    k.title = lockTimerComp->getFieldText();
    k.length = lockTimerComp->getMaxLen();
    k.value = lockTimerComp->getValueText();
    k.featureId = kDynamicLock;
    k.star = true;
    k.hash = true;
    k.editMode = kDigitsOnly;
    k.cursor = lockTimerComp->getCurPos();
    fwin::OpenKeypad(k);
}

void DynamicLockScreen::setFieldValueFromQwerty()
{
    fwin::Trace(" DynamicLockScreen::setFieldValueFromQwerty");
    // Keypad text counts just while the timer row holds the focus position; otherwise it is
    // dropped.
    if (fwin::FocusPos() != kTimerRow)
        return;
    // The text is set before the cursor, because the cursor position refers to the new text.
    lockTimerComp->changevalueText(fwin::KeypadText());
    lockTimerComp->setCurPos(fwin::KeypadCursor());
}

// Pads a single character to two, "7" to "07". Empty text stays empty, which lets validateViewData
// still detect it.
void DynamicLockScreen::formatLockTimerValue()
{
    const QString value = lockTimerComp->getValueText();
    if (value.size() == 1)
        lockTimerComp->changevalueText(QStringLiteral("0") + value);
}

void DynamicLockScreen::changeFocus(bool flag)
{
    fwin::Trace(QStringLiteral(" DynamicLockScreen::changeFocus %1").arg(flag ? "true" : "false"));
    // Nothing happens on losing focus or while the keypad claims it.
    if (!flag || fwin::KeypadTakesFocus())
        return;
    if (fwin::FocusPos() == kTimerRow)
        lockTimerComp->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

// Shared by OK and Back: clears the open mark and the focus position, closes the drop-down and
// takes the keyboard focus back.
void DynamicLockScreen::closeList()
{
    subWindow = -1;
    fwin::SetFocusPos(0);
    fwin::CloseDropDown();
    setFocus(Qt::OtherFocusReason);
}

void DynamicLockScreen::slotonSigClickedOkButton()
{
    fwin::Trace(" DynamicLockScreen::slotonSigClickedOkButton");
    // Pads first, since OK can be pressed while the timer is still being edited.
    formatLockTimerValue();
    procSaveOkClicked();
}

void DynamicLockScreen::procSaveOkClicked()
{
    // With the drop-down open, OK only closes it; a second OK is needed to save.
    if (subWindow == 0) {
        closeList();
        return;
    }
    if (!validateViewData())
        return;
    fwin::SetFocusPos(0);
    lockTimerComp->setValueFocus(false);
    setFocus(Qt::OtherFocusReason);
    // Sent after the check has passed and editing has ended, so a receiver finds a filled timer.
    emit sigOkClicked();
}

// Rejects just an empty timer; "00" passes. On failure it alerts and puts the focus back into the
// field.
bool DynamicLockScreen::validateViewData()
{
    if (!lockTimerComp->getValueText().isEmpty())
        return true;
    fwin::Alert(tr("Invalid Lock Timer"));
    lockTimerComp->setValueFocus(true);
    return false;
}

bool DynamicLockScreen::submitViewData()
{
    DynamicLock *model = gDynamicLockDb;
    // Level and timer are narrowed to 8 bits. toUInt reads decimal, so "05" gives 5, and text that
    // is no number gives 0. Without a model nothing is sent and the result is false.
    const bool sent = model != nullptr && model->submitViewData(quint8(lockLevelIndex),
                                                                quint8(lockTimerComp->getValueText().toUInt()),
                                                                keypadPassword);
    fwin::Trace(QStringLiteral(" DynamicLockScreen::submitViewData >> return : %1").arg(sent ? "true" : "false"));
    return sent;
}

// Back closes an open drop-down and reports the key as handled; with none open the caller has to
// deal with it.
int DynamicLockScreen::procBackClicked()
{
    fwin::Trace(" DynamicLockScreen::procBackClicked");
    if (subWindow == -1)
        return fwin::NOT_HANDLE_LOCALLY;
    closeList();
    return fwin::HANDLE_LOCALLY;
}

// Renews the fixed labels. The title and the level texts are translated when
// changeVisibility(true) builds them.
void DynamicLockScreen::slotOnLanguageChanged()
{
    fwin::Trace(" DynamicLockScreen::slotOnLanguageChanged");
    okButton->changeButtonText(tr("OK"));
    lockLevelComp->changeFieldText(tr("Lock Level"));
    lockTimerComp->changeFieldText(tr("Lock Timer"));
}
