/*
 * Runs the SA mode window as three pages selected by subWindow: password box (0), command list (1)
 * and day/night chooser (2). OK or a tap on the command emits sigSaveClicked, and submitViewData
 * sends the request that fits the page. Page changes come back as model signals: sigOpenSAModeList
 * opens the list, sigOpenSAModeMenufeature the chooser, and sigCloseSAModeFeature steps back. When
 * the class of service waives the password, the window starts at the list.
 */
#include "SAModeScreen.h"

#include "BaseConfig.h"
#include "Button.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "FieldValue.h"
#include "MainWindow.h"
#include "MenuScreenBase.h"
#include "RowElementType9.h"
#include "SAMode.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>

namespace {

const int kSaMode = 132;
const int kSaWithoutPassword = 133;
const int kSetDayNightMode = 32;
// Marks that no command is picked; the header starts saModeFeatureId with the same number, so
// change both together.
const int kNoCommand = 171;
const int kPasswordRow = 1;
const quint8 kNumericPassword = 3;

// submitViewData passes kSaMode before it sends, and 200 ends the busy state; without a menu
// screen nothing happens.
void Blocking(int featureId)
{
    if (gMenuScreen != nullptr)
        gMenuScreen->ChangeBlockingFeature(featureId);
}

// The password of a command request: none (and the stored one cleared)
// when the class of service lets the user skip it.
QString CommandPassword()
{
    if (fwin::CosEnabled(kSaWithoutPassword)) {
        if (SAMode *model = gSAModeDb)
            model->resetSAPassword();
        return QString();
    }
    return gSAModeDb != nullptr ? gSAModeDb->getSAPassword() : QString();
}

// The chooser asks the global screen for the picked command, so that id must stay set from the
// opening of the chooser until its submit. Without a screen the answer is kNoCommand, which
// neither loadValue nor submitViewData accepts.
int SaFeatureId()
{
    return gSaMode != nullptr ? gSaMode->getSAModeFeatureId() : kNoCommand;
}

}  // namespace

OneComboBox::OneComboBox(QWidget *parent) : QWidget(parent), oneComboRect(this)
{
    if (parent != nullptr)
        setGeometry(0, 46, parent->width(), parent->height() - 46);
    else
        setGeometry(0, 46, 480, 226);
    oneComboModel = new ComboBoxListModel;
    // Placeholder rows; loadValue clears them each time the chooser is shown.
    for (int i = 0; i < 4; ++i)
        oneComboModel->addModelData(tr("Default"), QString());
    oneComboRect.setGeometry(0, 0, width(), height());
    oneCombo = new FieldComboIndicator(0, 0, "OneComboBox", tr("Default"), tr("Default"), true, true, &oneComboRect,
                                       -1, false);
    hide();
    connect(oneCombo, &FieldComboIndicator::sigClicked, this, &OneComboBox::slotOneComboOnSigClicked);
}

OneComboBox::~OneComboBox()
{
    disconnect(oneCombo, &FieldComboIndicator::sigClicked, this, &OneComboBox::slotOneComboOnSigClicked);
    delete oneCombo;
    delete oneComboModel;
}

void OneComboBox::changeVisibility(bool visible)
{
    // isVisible() is also false while a parent is hidden, so closing a chooser that was left open
    // works only once the window itself is up again.
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (visible) {
        subWindow = -1;
        fwin::CloseDropDown();
        loadValue(SaFeatureId());
    }
    // Sent after loadValue, so the screen switches to its chooser page with the row already
    // filled.
    emit sigVisibleChanged(visible);
}

void OneComboBox::changeFocus(bool focus)
{
    if (!focus) {
        clearFocus();
        return;
    }
    setFocus(Qt::OtherFocusReason);
    oneComboRect.setFocus(Qt::OtherFocusReason);
}

void OneComboBox::loadValue(int featureId)
{
    oneComboModel->clearModel();
    if (featureId == kSetDayNightMode) {
        fwin::SetTitle(tr("Set Day/Night Mode"));
        if (ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList); list && list->m_titleLabel)
            list->m_titleLabel->changeText(tr("Day/Night Mode"));
        oneCombo->changeFieldText(tr("Day/Night Mode"));
        for (const QString &mode : {tr("Working Hours"), tr("Non-Working Hours"), tr("Break Hours"),
                                    tr("As per System Time Table")})
            oneComboModel->addModelData(mode, QString());
        // The model counts modes from 1 and the rows count from 0: mode 3 selects row 2, Break
        // Hours. Mode 0 or a missing model gives -1, shown as Default.
        setSelectedIndex((gSAModeDb != nullptr ? gSAModeDb->getDayNightMode() : 0) - 1);
    } else {
        qDebug().noquote() << " Invalid SA Mode feture ID in loadValue";
    }
    oneComboModel->refresh();
}

// The index must be -1 or a row of the model, because getData receives every other value as it is.
void OneComboBox::setSelectedIndex(int index)
{
    selectedIndex = index;
    oneCombo->changeValueText(index == -1 ? tr("Default") : oneComboModel->getData(index));
}

void OneComboBox::slotOneComboOnSigClicked()
{
    // Marks the option list as open, which procBackClicked checks.
    subWindow = 1;
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    if (list == nullptr)
        return;
    // The list keeps the title that loadValue gave it.
    list->SetModel(oneComboModel);
    list->setSelectedOptionIndex(selectedIndex);
    list->m_ownerName = "OneComboBox";
    list->m_isDoubleClickMode = false;
    list->visibleChanged(true);
}

bool OneComboBox::submitViewData()
{
    const QString password = CommandPassword();
    if (SaFeatureId() != kSetDayNightMode) {
        WarningMsg(" OneComboBox::submitViewData >> Invalid saModeFeatureId");
        return false;
    }
    // Turns the row back into a mode number: row 2 goes out as 3, and -1, with nothing selected,
    // as 0.
    return gSAModeDb != nullptr && gSAModeDb->submitDayNightMode(password, quint8(selectedIndex + 1));
}

int OneComboBox::procBackClicked()
{
    // With the option list open, a back press only clears the mark. Otherwise the press is
    // returned unhandled, and SAModeScreen::procBackClicked closes the chooser.
    if (subWindow != 1)
        return fwin::NOT_HANDLE_LOCALLY;
    subWindow = -1;
    return fwin::HANDLE_LOCALLY;
}

SAModeScreen::SAModeScreen(QWidget *parent) : FeatureWindowBase(parent), editBoxRect(this), listRect(this)
{
    qDebug().noquote() << " SAModeScreen >> Constructor";
    hide();
    if (parent != nullptr)
        setGeometry(0, 0, parent->width(), parent->height());
    else
        setGeometry(0, 0, 480, 272);
    const int w = width();
    const int h = height();
    saveButton = new Button(this, w - 90, 0, 90, 46, tr("OK"), "#FFFFFF");
    saveButton->hide();
    // The password box and the list fill the same space under the 46-pixel title bar, 480 x 226 in
    // a 480 x 272 window, so only one of them may be visible at a time.
    editBoxRect.setGeometry(0, 46, w, h - 46);
    editBoxRect.hide();
    pwdFieldValue = new FieldValue(0, 0, tr("Enter SA Password"), kNumericPassword, 12, &editBoxRect, 0, QString(),
                                   false, false, QString(), QString(), false);
    listRect.setGeometry(0, 46, w, h - 46);
    listRect.hide();
    setDayNightElem = new RowElementType9(&listRect, tr("Set Day/Night Mode"), true);
    oneComboBoxFeature = new OneComboBox(this);
    oneComboBoxFeature->hide();
    // The model is connected only if it exists by now; one created later would not drive the
    // pages.
    if (SAMode *model = gSAModeDb) {
        connect(model, &SAMode::sigCloseSAModeFeature, this, &SAModeScreen::slotOnSigCloseSAModeFeature);
        connect(model, &SAMode::sigLocalErrorReceived, this, &SAModeScreen::slotOnSigLocalErrorReceived);
        connect(model, &SAMode::sigResetPassowrd, this, &SAModeScreen::slotOnSigResetPassword);
        connect(model, &SAMode::sigOpenSAModeMenufeature, this, &SAModeScreen::slotOnSigOpenSAModeMenufeature);
        connect(model, &SAMode::sigOpenSAModeList, this, &SAModeScreen::slotOnSigOpenSAModeList);
        connect(model, &SAMode::sigStopProcessing, this, &SAModeScreen::slotOnSigStopProcessing);
    }
    connect(oneComboBoxFeature, &OneComboBox::sigVisibleChanged, this,
            &SAModeScreen::slotOneComboBoxFeatureVisibleChanged);
    connect(setDayNightElem, &RowElementType9::sigClicked, this, &SAModeScreen::slotSetDayNightElemOnSigClicked);
    connect(pwdFieldValue, &FieldValue::sigValueFocusChanged, this,
            &SAModeScreen::slotPwdFieldValueSigValueFocusChanged);
    connect(pwdFieldValue, &FieldValue::sigOpenQwerty, this, &SAModeScreen::slotPwdFieldValueSigOpenQwerty);
    connect(saveButton, &Button::sigRectClicked, this, &SAModeScreen::slotSaveButtonOnSigClicked);
}

SAModeScreen::~SAModeScreen()
{
    qDebug().noquote() << " SAModeScreen >> Destructor";
    if (gSAModeDb != nullptr)
        disconnect(gSAModeDb, nullptr, this, nullptr);
    // The casts give four different classes one element type for the list. Disconnecting before
    // the deletes keeps late signals, such as a focus change, out of the slots.
    for (QObject *part : {static_cast<QObject *>(oneComboBoxFeature), static_cast<QObject *>(setDayNightElem),
                          static_cast<QObject *>(pwdFieldValue), static_cast<QObject *>(saveButton)})
        disconnect(part, nullptr, this, nullptr);
    // These parts go while the panels that parent them still exist, so each leaves its parent's
    // child list and is not deleted twice.
    delete oneComboBoxFeature;
    delete setDayNightElem;
    delete pwdFieldValue;
    delete saveButton;
}

// Showing sets the page number, title, OK button and an empty field. Hiding touches the panel
// alone, so a page can be hidden before or after the next one is shown.
void SAModeScreen::editBoxRectChangeVisibility(bool show)
{
    editBoxRect.setVisible(show);
    if (!show)
        return;
    subWindow = 0;
    fwin::SetTitle(tr("SA Password"));
    saveButton->show();
    fwin::SetTitleWidth(480 - saveButton->width());
    pwdFieldValue->changevalueText(QString());
    pwdFieldValue->setValueFocus(true);
}

void SAModeScreen::listRectChangeVisibility(bool show)
{
    listRect.setVisible(show);
    if (!show)
        return;
    subWindow = 1;
    // The list needs no OK button, since a tap on the row sends the command itself.
    saveButton->hide();
    fwin::SetTitleWidth(480);
    // Forgetting the command makes slotOnSigOpenSAModeMenufeature drop a late answer: id 32 no
    // longer equals 171, so the chooser does not open over the list.
    saModeFeatureId = kNoCommand;
    fwin::SetTitle(tr("SA Commands"));
}

void SAModeScreen::changeVisibility(bool show)
{
    fwin::Trace(QStringLiteral(" SAModeScreen::changeVisibility %1").arg(show ? "true" : "false"));
    if (!fwin::ShowWindow(this, show))
        return;
    // The window may have been hidden on any page, so all three are closed before the starting
    // page is chosen. The signal sent by a closing chooser is ignored by its slot.
    editBoxRectChangeVisibility(false);
    listRectChangeVisibility(false);
    oneComboBoxFeature->changeVisibility(false);
    // With the password waived the password page is skipped, and CommandPassword supplies an empty
    // one for each later request.
    if (fwin::CosEnabled(kSaWithoutPassword)) {
        listRectChangeVisibility(true);
        listRect.setFocus(Qt::OtherFocusReason);
        return;
    }
    editBoxRectChangeVisibility(true);
    editBoxRect.setFocus(Qt::OtherFocusReason);
    if (fwin::FocusPos() == kPasswordRow)
        pwdFieldValue->setValueFocus(true);
}

void SAModeScreen::changeFocus(bool take)
{
    if (!take || fwin::KeypadTakesFocus())
        return;
    if (subWindow == 0) {
        editBoxRect.setFocus(Qt::OtherFocusReason);
        if (fwin::FocusPos() == kPasswordRow)
            pwdFieldValue->setValueFocus(true);
    } else if (subWindow == 1) {
        listRect.setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

void SAModeScreen::slotPwdFieldValueSigValueFocusChanged(bool hasFocus)
{
    if (hasFocus)
        fwin::SetFocusPos(kPasswordRow);
}

void SAModeScreen::slotPwdFieldValueSigOpenQwerty()
{
    fwin::KeypadSetup k;
    k.title = pwdFieldValue->getFieldText();
    k.length = pwdFieldValue->getMaxLen();
    k.value = pwdFieldValue->getValueText();
    k.featureId = kSaMode;
    k.editMode = 5;
    k.cursor = pwdFieldValue->getCurPos();
    fwin::OpenKeypad(k);
}

void SAModeScreen::setFieldValueFromQwerty()
{
    // Keypad text belongs to the password row only; it is dropped if the focus position has
    // changed.
    if (fwin::FocusPos() != kPasswordRow)
        return;
    pwdFieldValue->changevalueText(fwin::KeypadText());
    pwdFieldValue->setCurPos(fwin::KeypadCursor());
}

void SAModeScreen::slotSaveButtonOnSigClicked()
{
    if (validateViewData())
        emit sigSaveClicked();
}

bool SAModeScreen::validateViewData()
{
    // Only the password page has text to check, so OK on the chooser passes straight on to
    // sigSaveClicked.
    if (subWindow != 0)
        return true;
    // Length 0 and a wrong length get different alerts: 3 digits bring the second one, 4 to 12
    // pass. Either failure puts the cursor back in the field.
    const int length = pwdFieldValue->getValueText().size();
    if (length == 0) {
        fwin::Alert(tr("Invalid SA Password"));
    } else if (length >= 4 && length <= 12) {
        return true;
    } else {
        fwin::Alert(tr("Password must be 4 to 12 digits long"));
    }
    pwdFieldValue->setValueFocus(true);
    return false;
}

bool SAModeScreen::submitViewData()
{
    // Set before the request goes out, so that a sigStopProcessing raised during the call is not
    // overridden afterwards.
    Blocking(kSaMode);
    bool sent = false;
    if (subWindow == 0) {
        sent = gSAModeDb != nullptr && gSAModeDb->submitViewData(pwdFieldValue->getValueText());
    } else if (subWindow == 1) {
        // The command id travels as one byte; the mask keeps the low eight bits, and the ids used
        // here, 32 and 171, fit.
        sent = gSAModeDb != nullptr && gSAModeDb->submitViewData(CommandPassword(), quint8(saModeFeatureId & 0xff));
    } else if (subWindow == 2) {
        sent = oneComboBoxFeature->submitViewData();
    }
    // A request that did not go out gets no answer to end the busy box.
    if (!sent)
        Blocking(200);
    return sent;
}

void SAModeScreen::slotSetDayNightElemOnSigClicked()
{
    // Must be set before the signal: submitViewData sends this id, and the model's answer is later
    // compared with it.
    saModeFeatureId = kSetDayNightMode;
    emit sigSaveClicked();
}

void SAModeScreen::slotOnSigStopProcessing()
{
    Blocking(200);
}

void SAModeScreen::slotOnSigOpenSAModeList()
{
    // The list is shown last because showing it sets the page number, title and button state that
    // the password box had claimed.
    editBoxRectChangeVisibility(false);
    editBoxRect.clearFocus();
    listRectChangeVisibility(true);
    listRect.setFocus(Qt::OtherFocusReason);
}

void SAModeScreen::slotOnSigResetPassword()
{
    pwdFieldValue->changevalueText(QString());
}

void SAModeScreen::slotOnSigLocalErrorReceived()
{
    fwin::Toast(tr("Can't serve your request. Wait and try again, or restart the phone."));
}

void SAModeScreen::slotOnSigOpenSAModeMenufeature(quint8 id)
{
    // Only the answer to the command that is still picked opens its page.
    if (id == saModeFeatureId)
        openSAModeFeature(id);
}

void SAModeScreen::openSAModeFeature(int id)
{
    if (id != kSetDayNightMode) {
        DebugMsg(QStringLiteral("Invalid saModeFeatureId %1").arg(id));
        return;
    }
    // Showing the chooser makes it load the modes and, through its signal, moves this screen to
    // page 2 with the OK button back. Hiding the list afterwards leaves the command id alone,
    // which the chooser still needs for its submit.
    oneComboBoxFeature->changeVisibility(true);
    oneComboBoxFeature->changeFocus(true);
    listRectChangeVisibility(false);
}

void SAModeScreen::slotOneComboBoxFeatureVisibleChanged(bool visible)
{
    // Closing needs no work here, because procBackClicked restores the list itself.
    if (!visible)
        return;
    subWindow = 2;
    saveButton->show();
    fwin::SetTitleWidth(480 - saveButton->width());
}

void SAModeScreen::slotOnSigCloseSAModeFeature()
{
    // A close request from the model takes the same path as a back press.
    procBackClicked();
}

int SAModeScreen::procBackClicked()
{
    // On the password and list pages there is no inner step to undo, so the press is left to the
    // caller.
    if (subWindow != 2)
        return fwin::NOT_HANDLE_LOCALLY;
    if (oneComboBoxFeature->procBackClicked() == fwin::HANDLE_LOCALLY)
        return fwin::HANDLE_LOCALLY;
    oneComboBoxFeature->changeFocus(false);
    oneComboBoxFeature->changeVisibility(false);
    saveButton->hide();
    fwin::SetTitleWidth(480);
    // This also returns to page 1 and forgets the command, so the chooser opens again only after a
    // new tap.
    listRectChangeVisibility(true);
    listRect.setFocus(Qt::OtherFocusReason);
    return fwin::HANDLE_LOCALLY;
}

void SAModeScreen::setOptionSelected(int index)
{
    // An index has a meaning only on the chooser page, where the option rows are the day/night
    // modes.
    if (subWindow == 2)
        oneComboBoxFeature->setSelectedIndex(index);
}

// The chooser is not handled here; loadValue builds its title, label and options in the current
// language at each show.
void SAModeScreen::slotOnLanguageChanged()
{
    saveButton->changeButtonText(tr("OK"));
    pwdFieldValue->changeFieldText(tr("Enter SA Password"));
    setDayNightElem->textLabel()->changeText(tr("Set Day/Night Mode"));
}
