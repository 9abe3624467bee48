/*
 * Lets the user replace a password by typing the old one and a new one. Each row records its focus
 * position in the window kit, and that position later decides which row receives the keypad's
 * value. Save runs a table of checks against both rows and the stored password; only when all pass
 * is `sigSaveClicked` emitted. The data itself is sent by `submitViewData`, a separate call that
 * reads the rows again, so they must stay unchanged in between.
 */
#include "UserPassword.h"

#include "BaseConfig.h"
#include "Button.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "GeneralCnfg.h"
#include "InputValidators.h"
#include "MainWindow.h"
#include "UiConstants.h"

#include <QDebug>

namespace {

// Focus positions of the two rows, written by the focus slots and read when focus or a keypad
// value has to find its row; 0 means neither.
const int kOldRow = 1;
const int kNewRow = 2;
const int kPasswordLength = 4;

void T(const QString &method)
{
    fwin::Trace(QStringLiteral(" UserPassword::") + method);
}

}  // namespace

// Geometry depends on order: the window is fitted to its parent before its width places the
// button, and the old row exists before its height places the new one.
UserPassword::UserPassword(QWidget *parent) : FeatureWindowBase(parent)
{
    qDebug().noquote() << " UserPassword >> Constructor";
    setVisible(false);
    fwin::FitToParent(this);
    button = new Button(this, width() - 90, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    rows = new QWidget(this);
    rows->setGeometry(0, 46, width(), height() - 46);
    oldPassword = new FieldValue(0, 0, tr("Old Password"), 3, kPasswordLength, rows, 0, QString(), false, false,
                                 QString(), QString(), false);
    newPassword = new FieldValue(0, oldPassword->height(), tr("New Password"), 3, kPasswordLength, rows, 0, QString(),
                                 false, false, QString(), QString(), false);
    connect(newPassword, &FieldValue::sigOpenQwerty, this, &UserPassword::slotNewPasswordOnSigOpenQwerty);
    connect(newPassword, &FieldValue::sigValueFocusChanged, this, &UserPassword::slotNewPasswordOnValueFocusChanged);
    connect(oldPassword, &FieldValue::sigOpenQwerty, this, &UserPassword::slotOldPasswordOnSigOpenQwerty);
    connect(oldPassword, &FieldValue::sigValueFocusChanged, this, &UserPassword::slotOldPasswordOnValueFocusChanged);
    connect(button, &Button::sigRectClicked, this, &UserPassword::slotSaveButtonOnSigClicked);
}

// Connections are cut before anything is deleted, so a dying row cannot call back into this
// window. The rows are deleted before the panel they were built on, which as a Qt parent would
// delete its children itself.
UserPassword::~UserPassword()
{
    qDebug().noquote() << " UserPassword >> Destructor";
    disconnect(newPassword, nullptr, this, nullptr);
    disconnect(oldPassword, nullptr, this, nullptr);
    disconnect(button, nullptr, this, nullptr);
    delete button;
    delete newPassword;
    delete oldPassword;
    delete rows;
}

void UserPassword::changeVisibility(bool flag)
{
    T(QStringLiteral("changeVisibility >> flag :%1").arg(fwin::Bool(flag)));
    if (!fwin::ShowWindow(this, flag))
        return;
    fwin::SetTitle(tr("User Password"));
    // Leaves the title the space beside the button: 480 - 90 = 390 pixels.
    fwin::SetTitleWidth(480 - button->width());
    oldPassword->setValueFocus(true);
    // Set explicitly, so the position is the old row even if focusing it sent no change signal.
    fwin::SetFocusPos(kOldRow);
    // Both rows are emptied whenever the window is really shown, so passwords do not carry over
    // from one visit to the next.
    oldPassword->changevalueText(QString());
    newPassword->changevalueText(QString());
}

void UserPassword::changeFocus(bool flag)
{
    T(QStringLiteral("changeFocus >> flag :%1").arg(fwin::Bool(flag)));
    if (!flag)
        return;
    // The keypad has priority while it is up; taking focus to a row would pull it away from the
    // user's typing.
    if (fwin::NumericKeypadUp())
        fwin::FocusKeypad();
    else if (fwin::FocusPos() == kOldRow)
        oldPassword->setValueFocus(true);
    else if (fwin::FocusPos() == kNewRow)
        newPassword->setValueFocus(true);
    else
        setFocus(Qt::OtherFocusReason);
}

// Only gaining focus is recorded, so the position still names this row after the keypad has taken
// the focus.
void UserPassword::slotOldPasswordOnValueFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kOldRow);
}

void UserPassword::slotNewPasswordOnValueFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kNewRow);
}

// Both rows use the same setup: feature 33 and edit mode 3, with `star` and `hash` set after
// `KeypadFor` has filled the rest.
void UserPassword::openKeypad(FieldValue *row)
{
    fwin::KeypadSetup k = fwin::KeypadFor(row, 33, 3);
    k.star = k.hash = 1;
    fwin::OpenKeypad(k);
}

void UserPassword::slotOldPasswordOnSigOpenQwerty()
{
    T(QStringLiteral("slotOldPasswordOnSigOpenQwerty "));
    openKeypad(oldPassword);
}

void UserPassword::slotNewPasswordOnSigOpenQwerty()
{
    T(QStringLiteral("slotNewPasswordOnSigOpenQwerty "));
    openKeypad(newPassword);
}

void UserPassword::setFieldValueFromQwerty()
{
    T(QStringLiteral("setFieldValueFromQwerty "));
    // With a position other than 1 or 2 there is no target row, and the keypad value is not taken.
    FieldValue *row = fwin::FocusPos() == kOldRow ? oldPassword : fwin::FocusPos() == kNewRow ? newPassword : nullptr;
    if (row == nullptr)
        return;
    fwin::TakeKeypadValue(row);
}

void UserPassword::slotSaveButtonOnSigClicked()
{
    T(QStringLiteral("slotSaveButtonOnSigClicked "));
    procSaveOkClicked();
}

// Focus is released only after the checks have passed, because a failed check has just put it on
// the row to be corrected.
void UserPassword::procSaveOkClicked()
{
    if (!validateData())
        return;
    oldPassword->setValueFocus(false);
    newPassword->setValueFocus(false);
    fwin::SetFocusPos(0);
    setFocus(Qt::OtherFocusReason);
    emit sigSaveClicked();
}

// All conditions are worked out first, then the first failing entry alone is reported. For
// example, old "12" with an empty new password gives "Wrong New Password": the test for an empty
// new row comes before the length test of the old one.
bool UserPassword::validateData()
{
    const QString oldText = oldPassword->getValueText();
    const QString newText = newPassword->getValueText();
    const GeneralCnfg *general = gGeneralCnfgDb;
    // Without a model this is empty, so a four-digit old password fails the comparison and is
    // reported as wrong.
    const QString stored = general != nullptr ? general->userPassword() : QString();
    const QString wrongOld = tr("Wrong Old Password");
    const QString wrongNew = tr("Wrong New Password");
    struct Check {
        bool fails;
        // A reference, so the message strings are locals declared ahead of the table and live as
        // long as it does.
        const QString &message;
        FieldValue *row;
    };
    // Belongs to the last check, so it appears only once the old password has matched the stored
    // one; the new row is the one emptied.
    const QString same = tr("Old Password and New Password should not be same");
    // The order decides which message a pair with two faults gets.
    const Check checks[] = {
        {oldText.isEmpty(), wrongOld, oldPassword},
        {newText.isEmpty(), wrongNew, newPassword},
        {oldText.size() != kPasswordLength, wrongOld, oldPassword},
        {!isPureNumber(newText), wrongNew, newPassword},
        {!isPureNumber(oldText), wrongOld, oldPassword},
        {newText.size() != kPasswordLength, wrongNew, newPassword},
        {oldText != stored, wrongOld, oldPassword},
        {oldText == newText, same, newPassword},
    };
    for (const Check &c : checks) {
        if (!c.fails)
            continue;
        fwin::Alert(c.message);
        // Just the faulty row is emptied and focused; the other keeps its text.
        c.row->changevalueText(QString());
        c.row->setValueFocus(true);
        return false;
    }
    return true;
}

// False both when there is no model and when the model refuses the data.
bool UserPassword::submitViewData()
{
    GeneralCnfg *general = gGeneralCnfgDb;
    const bool sent =
        general != nullptr && general->submitUserPasswordData(oldPassword->getValueText(), newPassword->getValueText());
    T(QStringLiteral("submitViewData >> return :%1").arg(fwin::Bool(sent)));
    return sent;
}

void UserPassword::slotOnLanguageChanged()
{
    T(QStringLiteral("slotOnLanguageChanged "));
    button->changeButtonText(tr("Save"));
    oldPassword->changeFieldText(tr("Old Password"));
    newPassword->changeFieldText(tr("New Password"));
}
