/*
 * Shared body of two feature windows that take an extension number and a password. The `Kind`
 * record passed up by each subclass supplies the translation context, feature id, keypad mode,
 * submit member and the small differences in focus handling. The focus position kept by the window
 * kit links the parts: rows record it when they gain focus, and the keypad result goes to the row
 * it names. The OK button leads to `procSaveOkClicked`, which validates and then only emits
 * `sigSaveClicked`; `submitViewData` is the separate step that reads the fields again and hands
 * them to the model.
 */
#include "StationPasswordWindow.h"

#include "BaseConfig.h"
#include "Button.h"
#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "GeneralCnfg.h"
#include "MainWindow.h"
#include "UiConstants.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// These values are the focus positions: the focus slots store them, `changeFocus` and
// `setFieldValueFromQwerty` read them back. 0 stands for no row.
const int kExtensionRow = 1;
const int kPasswordRow = 2;
const int kPasswordLength = 4;

// Both windows look their texts up under their own class name; listed here
// so that the catalogue update keeps them in both contexts.
[[maybe_unused]] const char *const kMarkedTexts[] = {
    QT_TRANSLATE_NOOP("FollowMe", "OK"),
    QT_TRANSLATE_NOOP("FollowMe", "Extension Number"),
    QT_TRANSLATE_NOOP("FollowMe", "Password"),
    QT_TRANSLATE_NOOP("FollowMe", "Invalid Extension Number"),
    QT_TRANSLATE_NOOP("FollowMe", "Wrong Password"),
    QT_TRANSLATE_NOOP("FollowMe", "Default password %1 not allowed"),
    QT_TRANSLATE_NOOP("WalkInClassOfService", "OK"),
    QT_TRANSLATE_NOOP("WalkInClassOfService", "Extension Number"),
    QT_TRANSLATE_NOOP("WalkInClassOfService", "Password"),
    QT_TRANSLATE_NOOP("WalkInClassOfService", "Invalid Extension Number"),
    QT_TRANSLATE_NOOP("WalkInClassOfService", "Wrong Password"),
    QT_TRANSLATE_NOOP("WalkInClassOfService", "Default password %1 not allowed"),
};

}  // namespace

// Builds the parts but leaves the OK button unconnected; each subclass connects it to its own slot
// through `okButton()`.
StationPasswordWindow::StationPasswordWindow(QWidget *parent, const Kind &kind) : FeatureWindowBase(parent), kind(kind)
{
    qDebug().noquote() << QStringLiteral(" %1 >> Constructor").arg(QLatin1String(kind.name));
    setVisible(false);
    fwin::FitToParent(this);
    // The position is worked out from the window width, so `FitToParent` has to run first. At a
    // width of 480 the button starts at x 390 and ends at the right edge.
    button = new Button(this, width() - 90, 0, 90, 46, text("OK"), QStringLiteral("#FFFFFF"));
    fieldPanel = new QWidget(this);
    fieldPanel->setGeometry(0, 46, width(), height() - 46);
    extensionField = new FieldValue(0, 0, text("Extension Number"), 1, 6, fieldPanel, 0, QString(), false, true,
                                    QString(), QString(), false);
    // The row sits directly below the extension row and takes its y from that row's height, so the
    // extension row must exist already.
    passwordField = new FieldValue(0, extensionField->height(), text("Password"), 3, kPasswordLength, fieldPanel, 0,
                                   QString(), false, false, QString(), QString(), false);
    connect(passwordField, &FieldValue::sigOpenQwerty, this, &StationPasswordWindow::slotPasswordOnSigOpenQwerty);
    connect(passwordField, &FieldValue::sigValueFocusChanged, this,
            &StationPasswordWindow::slotPasswordOnValueFocusChanged);
    connect(extensionField, &FieldValue::sigRedirectToContact, this,
            &StationPasswordWindow::slotStationNumberOnSigRedirectToContact);
    connect(extensionField, &FieldValue::sigOpenQwerty, this,
            &StationPasswordWindow::slotStationNumberOnSigOpenQwerty);
    connect(extensionField, &FieldValue::sigValueFocusChanged, this,
            &StationPasswordWindow::slotStationNumberOnValueFocusChanged);
}

// Signals are cut first, so that a row losing focus while it is deleted cannot call a slot of a
// half-destroyed window. The rows go before the panel they were built on, because a Qt parent
// deletes its children and the pointers here would then be stale.
StationPasswordWindow::~StationPasswordWindow()
{
    qDebug().noquote() << QStringLiteral(" %1 >> Destructor").arg(QLatin1String(kind.name));
    disconnect(passwordField, nullptr, this, nullptr);
    disconnect(extensionField, nullptr, this, nullptr);
    disconnect(button, nullptr, this, nullptr);
    delete button;
    delete passwordField;
    delete extensionField;
    delete fieldPanel;
}

// Uses the name in `kind` as context instead of `tr()`, which would look under
// StationPasswordWindow, where none of the marked texts are listed.
QString StationPasswordWindow::text(const char *source) const
{
    return QCoreApplication::translate(kind.name, source);
}

void StationPasswordWindow::trace(const QString &method) const
{
    fwin::Trace(QStringLiteral(" %1::%2").arg(QLatin1String(kind.name), method));
}

void StationPasswordWindow::changeVisibility(bool flag)
{
    // Flags only: the fields hold a password.
    trace(QStringLiteral("changeVisibility >> flag :%1 isVisible :%2").arg(fwin::Bool(flag), fwin::Bool(isVisible())));
    // False from the kit ends the call here, so title, focus and field contents change only when
    // it reports true.
    if (!fwin::ShowWindow(this, flag))
        return;
    fwin::SetTitle(text(kind.title));
    fwin::SetTitleWidth(480 - button->width());
    // Walk-In only notes the row here, and `changeFocus` gives it the focus later. Follow Me
    // focuses the row at once, and the focus slot notes the position.
    if (kind.walkIn)
        fwin::SetFocusPos(kExtensionRow);
    else
        extensionField->setValueFocus(true);
    // True when this window sent the user to the contacts, since
    // `slotStationNumberOnSigRedirectToContact` stored its feature id. Both fields are then kept,
    // and a picked contact replaces the extension; an empty pick leaves the extension as it was.
    if (fidOfRedirectedContact == kind.featureId) {
        // 200 matches neither 14 nor 32, so the next ordinary opening falls through to the
        // clearing below.
        fidOfRedirectedContact = 200;
        typeFilterInContact = 2;
        if (!passContactToFeature.isEmpty())
            extensionField->changevalueText(passContactToFeature);
        passContactToFeature.clear();
        return;
    }
    // An ordinary opening starts empty, so no password from an earlier visit remains in the field.
    extensionField->changevalueText(QString());
    passwordField->changevalueText(QString());
}

// Only gaining focus is acted on. An open numeric keypad comes first, then the row named by the
// focus position, then the window itself.
void StationPasswordWindow::changeFocus(bool flag)
{
    trace(QStringLiteral("changeFocus >> flag :%1 hasFocus :%2").arg(fwin::Bool(flag), fwin::Bool(hasFocus())));
    if (!flag)
        return;
    if (fwin::NumericKeypadUp()) {
        fwin::FocusKeypad();
        return;
    }
    switch (fwin::FocusPos()) {
    case kExtensionRow: extensionField->setValueFocus(true); break;
    case kPasswordRow: passwordField->setValueFocus(true); break;
    default:
        setFocus(Qt::OtherFocusReason);
        if (kind.walkIn)
            fwin::SetFocusPos(0);
        break;
    }
}

// `star` and `hash` are set after `KeypadFor` has filled the setup, so they hold for both rows
// whatever it chose.
void StationPasswordWindow::openKeypad(FieldValue *row, int editMode)
{
    fwin::KeypadSetup k = fwin::KeypadFor(row, kind.featureId, editMode);
    k.star = k.hash = 1;
    fwin::OpenKeypad(k);
}

void StationPasswordWindow::slotStationNumberOnSigOpenQwerty()
{
    trace(QStringLiteral("slotStationNumberOnSigOpenQwerty "));
    openKeypad(extensionField, kind.extensionKeypadMode);
}

void StationPasswordWindow::slotPasswordOnSigOpenQwerty()
{
    trace(QStringLiteral("slotPasswordOnSigOpenQwerty "));
    openKeypad(passwordField, 3);
}

// The row is found through the focus position, not through actual widget focus, which the keypad
// may hold by now. With any position other than 1 or 2 the value is not taken.
void StationPasswordWindow::setFieldValueFromQwerty()
{
    trace(QStringLiteral("setFieldValueFromQwerty "));
    FieldValue *row = fwin::FocusPos() == kExtensionRow ? extensionField
                      : fwin::FocusPos() == kPasswordRow ? passwordField
                                                         : nullptr;
    if (row == nullptr)
        return;
    fwin::TakeKeypadValue(row);
}

// Losing focus is ignored on purpose: the position has to survive while the keypad is in front, or
// its result would find no row.
void StationPasswordWindow::slotStationNumberOnValueFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kExtensionRow);
}

void StationPasswordWindow::slotPasswordOnValueFocusChanged(bool flag)
{
    if (flag)
        fwin::SetFocusPos(kPasswordRow);
}

// Leaves a mark for the way back: the opened feature's id is stored, and `changeVisibility`
// compares it with its own. Clearing the old pick first keeps an earlier contact from being taken
// for a new one.
void StationPasswordWindow::slotStationNumberOnSigRedirectToContact()
{
    trace(QStringLiteral("slotStationNumberOnSigRedirectToContact "));
    passContactToFeature.clear();
    typeFilterInContact = 0;
    fidOfRedirectedContact = quint8(fwin::OpenedFeature());
    emit sigRedirectToContact();
}

// The two kinds differ in when focus is dropped. Follow Me drops it before the checks, and a
// failed check focuses the faulty row again; Walk-In keeps it until the checks have passed.
void StationPasswordWindow::procSaveOkClicked()
{
    trace(QStringLiteral("procSaveOkClicked "));
    if (!kind.walkIn) {
        extensionField->setValueFocus(false);
        passwordField->setValueFocus(false);
        fwin::SetFocusPos(0);
    }
    if (!validateData())
        return;
    if (kind.walkIn) {
        fwin::SetFocusPos(0);
        extensionField->setValueFocus(false);
        passwordField->setValueFocus(false);
        setFocus(Qt::OtherFocusReason);
    }
    emit sigSaveClicked();
}

// The extension is checked only for being empty. The password needs exactly four characters and
// must differ from the default; with a default of 1234, entering 1234 gives the "not allowed"
// message and 123 gives "Wrong Password".
bool StationPasswordWindow::validateData()
{
    trace(QStringLiteral("validateData "));
    if (extensionField->getValueText().isEmpty()) {
        fwin::Alert(text("Invalid Extension Number"));
        extensionField->setValueFocus(true);
        return false;
    }
    const QString password = passwordField->getValueText();
    const GeneralCnfg *general = gGeneralCnfgDb;
    // Without a model this is an empty string, which no four-character password equals, so only
    // the length counts then.
    const QString standard = general != nullptr ? general->defaultUserPassword() : QString();
    if (password.size() == kPasswordLength && password != standard)
        return true;
    // A password of the right length gets here only by matching the default, since the others have
    // returned above.
    if (password.size() == kPasswordLength)
        fwin::Alert(text("Default password %1 not allowed").arg(standard));
    else
        fwin::Alert(text("Wrong Password"));
    // Only the password is emptied; the extension stays for the next try.
    passwordField->changevalueText(QString());
    passwordField->setValueFocus(true);
    return false;
}

// Calls the model member chosen by the subclass through the pointer in `kind`. Without a model
// nothing is sent and the result is false.
bool StationPasswordWindow::submitViewData()
{
    GeneralCnfg *general = gGeneralCnfgDb;
    const bool sent =
        general != nullptr && (general->*kind.submit)(extensionField->getValueText(), passwordField->getValueText());
    trace(QStringLiteral("submitViewData >> return :%1").arg(fwin::Bool(sent)));
    return sent;
}

// Replaces labels only; what has been typed in the rows is not touched.
void StationPasswordWindow::slotOnLanguageChanged()
{
    trace(QStringLiteral("slotOnLanguageChanged "));
    button->changeButtonText(text("OK"));
    extensionField->changeFieldText(text("Extension Number"));
    passwordField->changeFieldText(text("Password"));
}

// --- The two windows ---

FollowMe::FollowMe(QWidget *parent)
    : StationPasswordWindow(parent, {"FollowMe", 14, QT_TRANSLATE_NOOP("FollowMe", "Follow Me"), 1,
                                     &GeneralCnfg::submitFollowMeData, false})
{
    // Follow Me runs with feature id 14, extension keypad mode 1 and the focus steps of the
    // non-walk-in branch.
    connect(okButton(), &Button::sigRectClicked, this, &FollowMe::slotSaveButtonOnSigClicked);
}

// Walk-In runs with feature id 32, extension keypad mode 5 and the walk-in branches of the shared
// code.
WalkInClassOfService::WalkInClassOfService(QWidget *parent)
    : StationPasswordWindow(parent, {"WalkInClassOfService", 32, QT_TRANSLATE_NOOP("WalkInClassOfService", "Walk-In"),
                                     5, &GeneralCnfg::submitWalkInData, true})
{
    connect(okButton(), &Button::sigRectClicked, this, &WalkInClassOfService::slotOkButtonOnSigRectClicked);
}

// 2 is the answer the trace line calls NOT_HANDLE_LOCALLY: this window does nothing of its own on
// back and leaves it to the caller.
int WalkInClassOfService::procBackClicked()
{
    fwin::Trace(QStringLiteral(" WalkInClassOfService::procBackClicked << NOT_HANDLE_LOCALLY"));
    return 2;
}
