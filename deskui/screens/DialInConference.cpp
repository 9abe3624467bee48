/*
 * Runs a window with two pages in the same area: three option rows, and a form for a conference
 * number and password. Choosing a row stores its action in statusValue and opens the form; the
 * confirm button validates the form and emits one signal for schedule or cancel and another for
 * join. The sending is done in submitViewData() and processCallClicked(), which read statusValue
 * and the fields but do not validate them. The focus position kept by fwin links the form to the
 * keypad, since it tells which field receives the typed text.
 */
#include "DialInConference.h"

#include "BaseConfig.h"
#include "Button.h"
#include "CallHandler.h"
#include "CallScreenBase.h"
#include "ConferenceDialIn.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "GeneralCnfg.h"
#include "MainWindow.h"
#include "Phone.h"
#include "RowElementType9.h"
#include "TextLabel.h"

#include <QDebug>

namespace {

const int kDialInConference = 22;
const int kJoinConference = 23;
// Focus positions of the two form fields. Position 0 means neither, which is why
// setFieldValueFromQwerty() ignores it.
const int kNumberRow = 1;
const int kPasswordRow = 2;
// Each mode goes both to the field and to the keypad opened for it, so the two entry paths follow
// the same mode.
const quint8 kNumericPassword = 3;
const quint8 kDigitsOnly = 5;

// Has to agree with maxConferenceNumber(): types 5 to 9 allow up to 15 or 20 and need two digits,
// while types 0 to 4 stop at 7, 5 or 2. A new type with a limit above 9 must be added here too, or
// its higher numbers cannot be typed.
bool TwoDigitServer(int type)
{
    return type >= 5 && type <= 9;
}

}  // namespace

DialInConference::DialInConference(QWidget *parent, bool visible)
    : FeatureWindowBase(parent), conferenceDialInRect(this), conferenceDialInContentRect(this)
{
    qDebug().noquote() << " DialInConference >> Constructor";
    setObjectName("Conference Dial In");
    if (parent != nullptr)
        setGeometry(parent->geometry());
    else
        setGeometry(0, 0, 480, 272);
    setVisible(visible);
    readServerType();
    conferenceDialInRect.setGeometry(x(), 46, width(), height() - 46);
    conferenceDialInRect.hide();
    schdlConfComp = new RowElementType9(&conferenceDialInRect, tr("Schedule Conference"), true);
    cnclConfComp = new RowElementType9(&conferenceDialInRect, tr("Cancel Conference"), true);
    cnclConfComp->move(0, 50);
    joinConfComp = new RowElementType9(&conferenceDialInRect, tr("Join Conference"), true);
    joinConfComp->move(0, 100);
    connect(schdlConfComp, &RowElementType9::sigClicked, this, &DialInConference::slotSchdlConfClicked);
    connect(cnclConfComp, &RowElementType9::sigClicked, this, &DialInConference::slotCnclConfClicked);
    connect(joinConfComp, &RowElementType9::sigClicked, this, &DialInConference::slotJoinConfClicked);
    // Both pages cover the same rectangle below the 46 pixel title strip, so one has to be hidden
    // when the other is shown.
    conferenceDialInContentRect.setGeometry(conferenceDialInRect.geometry());
    conferenceDialInContentRect.hide();
    saveButton = new Button(this, 390, 0, 90, 46, tr("OK"), "#FFFFFF");
    saveButton->hide();
    connect(saveButton, &Button::sigRectClicked, this, &DialInConference::slotSaveButtonClicked);
    // The length of 1 is provisional; it is set again from the server type each time the form
    // opens.
    numberComp = new FieldValue(0, 0, tr("Conference Number"), kDigitsOnly, 1, &conferenceDialInContentRect, 0,
                                QString(), false, false, QString(), QString(), false);
    connect(numberComp, &FieldValue::sigValueFocusChanged, this, &DialInConference::slotNumberValueFocusChanged);
    connect(numberComp, &FieldValue::sigOpenQwerty, this, &DialInConference::slotNumberCompOpenQwerty);
    // The length of 4 matches validateViewData(), which refuses a password of any other size.
    passComp = new FieldValue(0, 50, tr("Conference Password"), kNumericPassword, 4, &conferenceDialInContentRect, 0,
                              QString(), false, false, QString(), QString(), false);
    connect(passComp, &FieldValue::sigValueFocusChanged, this, &DialInConference::slotPassCompValueFocusChanged);
    connect(passComp, &FieldValue::sigOpenQwerty, this, &DialInConference::slotPassCompOpenQwerty);
}

// Disconnects first, so that a signal sent while the parts are being deleted cannot reach a slot
// that uses a part already gone. The parts are deleted while the two page members still exist; a
// deleted child leaves its parent, so the pages do not delete it again.
DialInConference::~DialInConference()
{
    qDebug().noquote() << " DialInConference >> Destructor";
    for (QObject *part : {static_cast<QObject *>(schdlConfComp), static_cast<QObject *>(cnclConfComp),
                          static_cast<QObject *>(joinConfComp), static_cast<QObject *>(saveButton),
                          static_cast<QObject *>(numberComp), static_cast<QObject *>(passComp)})
        disconnect(part, nullptr, this, nullptr);
    delete schdlConfComp;
    delete cnclConfComp;
    delete joinConfComp;
    delete saveButton;
    delete numberComp;
    delete passComp;
}

void DialInConference::readServerType()
{
    const Phone *phone = gPhoneDb;
    // Without a phone object the type falls back to 0, which allows conference numbers up to 7.
    serverType = phone != nullptr ? phone->serverType() : 0;
}

int DialInConference::maxConferenceNumber() const
{
    switch (serverType) {
    case 0: return 7;
    case 1: case 2: return 5;
    case 3: case 4: return 2;
    case 5: case 7: case 8: case 9: return 15;
    case 6: return 20;
    default:
        qDebug().noquote() << "invalid server type:" << serverType;
        // Any positive number is greater than -1, so with an unknown server type
        // validateViewData() refuses it.
        return -1;
    }
}

void DialInConference::changeVisibility(bool state)
{
    fwin::Trace(QStringLiteral(" DialInConference::changeVisibility %1").arg(state ? "true" : "false"));
    if (state == isVisible())
        return;
    // Must come before the form page is hidden below. A child of a hidden window reports
    // isVisible() as false, so conferenceDialInContentRectVisibility(false) would return early and
    // a form left open last time would come up together with the options.
    setVisible(state);
    if (!state) {
        // The button and the narrowed title are undone on closing too, because the title is shared
        // with other windows.
        saveButton->hide();
        fwin::SetTitleWidth(480);
        return;
    }
    subWindow = -1;
    fwin::SetTitle(tr("Dial-In Conference"));
    // Read at each opening, so a server type that has changed since construction sets the limits
    // for this visit.
    readServerType();
    fwin::SetFocusPos(0);
    conferenceDialInContentRectVisibility(false);
    conferenceDialInRect.show();
}

void DialInConference::changeFocus(bool focus)
{
    fwin::Trace(QStringLiteral(" DialInConference::changeFocus %1").arg(focus ? "true" : "false"));
    if (focus == hasFocus())
        return;
    if (!focus) {
        clearFocus();
        return;
    }
    // Page 0 is the form, where focus returns to the field last used; for the option page the page
    // widget itself takes the focus.
    if (subWindow != 0)
        conferenceDialInRect.setFocus(Qt::OtherFocusReason);
    else
        conferenceDialInContentRectFocus(true);
}

// Goes back one level. From the form it returns to the options and reports the press as handled;
// from the options it reports it as not handled, leaving the next step to the caller. Button and
// title width are reset in both cases, as neither place needs a confirm button.
int DialInConference::procBackClicked()
{
    fwin::Trace(" DialInConference::procBackClicked");
    fwin::SetFocusPos(0);
    fwin::SetTitleWidth(480);
    saveButton->hide();
    if (subWindow != 0)
        return fwin::NOT_HANDLE_LOCALLY;
    subWindow = -1;
    conferenceDialInContentRectVisibility(false);
    conferenceDialInRect.show();
    fwin::SetTitle(tr("Dial-In Conference"));
    return fwin::HANDLE_LOCALLY;
}

void DialInConference::setFieldValueFromQwerty()
{
    fwin::Trace(" DialInConference::setFieldValueFromQwerty");
    FieldValue *field = fwin::FocusPos() == kNumberRow ? numberComp : fwin::FocusPos() == kPasswordRow ? passComp : nullptr;
    if (field == nullptr)
        return;
    // Text goes in before the cursor, so that the position refers to the new text.
    field->changevalueText(fwin::KeypadText());
    field->setCurPos(fwin::KeypadCursor());
}

// Text that is not a number gives 0. The cast to quint8 would wrap from 256 on, but a validated
// number is at most 20.
quint8 DialInConference::number() const
{
    return quint8(numberComp->getValueText().toInt());
}

bool DialInConference::submitViewData()
{
    fwin::Trace(" DialInConference::submitViewData");
    // Join (2) and no action (-1) are refused here; join goes through processCallClicked().
    if (statusValue != 0 && statusValue != 1)
        return false;
    ConferenceDialIn *model = gConferenceDialInDb;
    // The first argument is true for schedule (0) and false for cancel (1).
    return model != nullptr && model->submitViewData(statusValue == 0, quint8(number()), passComp->getValueText());
}

bool DialInConference::processCallClicked()
{
    fwin::Trace(" DialInConference::processCallClicked");
    const bool sent =
        gCallHandlerDb != nullptr && gCallHandlerDb->sendCallJoinConference(number(), passComp->getValueText());
    if (sent) {
        if (gCallScreen != nullptr)
            gCallScreen->makeCallFeature(kJoinConference);
    }
    // Clears the action whether or not the request went out, which also hides the button. After a
    // refusal slotSaveButtonClicked() puts the action back.
    setStatusValue(-1);
    return sent;
}

// Keeps the action, the button and the title width in step, so change the action through this
// method. The title gets 390 pixels because the button takes the other 90 of 480.
void DialInConference::setStatusValue(int value)
{
    statusValue = value;
    if (value == -1) {
        fwin::SetTitleWidth(480);
        saveButton->hide();
        return;
    }
    fwin::SetTitleWidth(390);
    saveButton->changeButtonText(statusValue == 2 ? tr("Join") : tr("OK"));
    saveButton->show();
}

void DialInConference::conferenceDialInContentRectVisibility(bool state)
{
    if (state == conferenceDialInContentRect.isVisible())
        return;
    conferenceDialInContentRect.setVisible(state);
    if (!state)
        return;
    subWindow = 0;
    // Each opening starts empty, so a number or password typed for one action does not carry over
    // to the next.
    numberComp->changevalueText(QString());
    passComp->changevalueText(QString());
    numberComp->setMaxLen(TwoDigitServer(serverType) ? 2 : 1);
    numberComp->setValueFocus(true);
    fwin::SetFocusPos(kNumberRow);
}

// Gives focus back to the field named by the focus position, or to the page if neither is named. A
// request to remove focus is ignored, and nothing happens while the keypad takes the focus.
void DialInConference::conferenceDialInContentRectFocus(bool focus)
{
    if (!focus || conferenceDialInContentRect.hasFocus() == focus)
        return;
    if (fwin::KeypadTakesFocus())
        return;
    if (fwin::FocusPos() == kNumberRow)
        numberComp->setValueFocus(true);
    else if (fwin::FocusPos() == kPasswordRow)
        passComp->setValueFocus(true);
    else
        conferenceDialInContentRect.setFocus(Qt::OtherFocusReason);
}

// The form is shown last, because opening it moves the focus into the number field.
void DialInConference::openAction(int action, const QString &title)
{
    setStatusValue(action);
    fwin::SetTitle(title);
    conferenceDialInRect.hide();
    conferenceDialInContentRectVisibility(true);
}

void DialInConference::slotSchdlConfClicked()
{
    fwin::Trace(" DialInConference::slotSchdlConfClicked");
    openAction(0, tr("Schedule Conference"));
}

void DialInConference::slotCnclConfClicked()
{
    fwin::Trace(" DialInConference::slotCnclConfClicked");
    openAction(1, tr("Cancel Conference"));
}

void DialInConference::slotJoinConfClicked()
{
    fwin::Trace(" DialInConference::slotJoinConfClicked");
    openAction(2, tr("Join Conference"));
}

// Reports the first problem found and puts the focus on the field at fault. With server type 3 the
// limit is 2, so "5" is refused; with type 6 it is 20, so "25" fits the two digits but is refused
// as well. A wrong number stays in its field for correction, while a wrong password is cleared.
bool DialInConference::validateViewData()
{
    const QString numberText = numberComp->getValueText();
    if (numberText.isEmpty() || numberText.toInt() == 0 || numberText.toInt() > maxConferenceNumber()) {
        fwin::Alert(tr("Invalid Conference Number"));
        numberComp->setValueFocus(true);
        return false;
    }
    const QString password = passComp->getValueText();
    const GeneralCnfg *general = gGeneralCnfgDb;
    const QString standard = general != nullptr ? general->defaultUserPassword() : QString();
    QString refusal;
    // The order matters for the message: an empty password also fails the size test and would
    // otherwise get the second text. The default password is compared only if one is known.
    if (password.isEmpty())
        refusal = tr("Wrong Conference Password");
    else if (password.size() != 4)
        refusal = tr("Wrong Password");
    else if (!standard.isEmpty() && password == standard)
        refusal = tr("Default password %1 not allowed").arg(standard);
    if (refusal.isEmpty())
        return true;
    fwin::Alert(refusal);
    passComp->changevalueText(QString());
    passComp->setValueFocus(true);
    return false;
}

void DialInConference::slotSaveButtonClicked()
{
    fwin::Trace(" DialInConference::slotSaveButtonClicked");
    if (subWindow == -1 || !validateViewData())
        return;
    // Copied before the signal, since processCallClicked() resets statusValue to -1 while handling
    // a join.
    const int action = statusValue;
    if (action == 2)
        emit sigCallClicked();
    else
        emit sigOkClicked();
    // A refused request leaves the page as it was, ready for another try;
    // a request that went out has closed the page or the window.
    if (isVisible() && subWindow == 0 && conferenceDialInContentRect.isVisible()) {
        // Restores the button, its text and the title width after a refused join. For schedule and
        // cancel, submitViewData() leaves statusValue alone.
        if (statusValue != action)
            setStatusValue(action);
        return;
    }
    // Set before changeFocus(), which would otherwise send the focus back to the form.
    subWindow = -1;
    fwin::SetFocusPos(0);
    numberComp->setValueFocus(false);
    passComp->setValueFocus(false);
    changeFocus(true);
}

// Records gaining focus but not losing it. The position therefore survives when the field gives up
// focus to the keypad, and the typed text finds its way back.
void DialInConference::slotNumberValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(kNumberRow);
}

void DialInConference::slotPassCompValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(kPasswordRow);
}

void DialInConference::slotNumberCompOpenQwerty()
{
    fwin::Trace(" DialInConference::slotNumberCompOpenQwerty");
    fwin::KeypadSetup k;
    k.title = numberComp->getFieldText();
    k.length = numberComp->getMaxLen();
    k.value = numberComp->getValueText();
    k.featureId = kDialInConference;
    k.editMode = kDigitsOnly;
    k.cursor = numberComp->getCurPos();
    fwin::OpenKeypad(k);
}

void DialInConference::slotPassCompOpenQwerty()
{
    fwin::Trace(" DialInConference::slotPassCompOpenQwerty");
    fwin::KeypadSetup k;
    k.title = passComp->getFieldText();
    k.length = passComp->getMaxLen();
    k.value = passComp->getValueText();
    // Star and hash are switched on for the password; the number's keypad leaves them at their
    // defaults.
    k.star = true;
    k.hash = true;
    k.featureId = kDialInConference;
    k.editMode = kNumericPassword;
    k.cursor = passComp->getCurPos();
    fwin::OpenKeypad(k);
}

// The texts were translated once when the parts were built, so a new language reaches them only by
// setting them again.
void DialInConference::slotOnLanguageChanged()
{
    fwin::Trace(" DialInConference::slotOnLanguageChanged");
    schdlConfComp->textLabel()->changeText(tr("Schedule Conference"));
    cnclConfComp->textLabel()->changeText(tr("Cancel Conference"));
    joinConfComp->textLabel()->changeText(tr("Join Conference"));
    numberComp->changeFieldText(tr("Conference Number"));
    passComp->changeFieldText(tr("Conference Password"));
}
