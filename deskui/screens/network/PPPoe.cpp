/*
 * Three stacked rows edit the PPPoE login, and a shared focus position, 1 to 3 from the top or 0
 * for none, ties them to the on-screen keyboard. A row that gains focus records its position,
 * which later picks the row that receives the keyboard's value. loadValuesFromDb(true) has to come
 * first: it fills the rows and the kept copies that a call with false restores. validateData
 * renews those copies once the input passes, and submitViewData then hands the row texts to the
 * model without checking them again.
 */
#include "PPPoe.h"

#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "NetworkKit.h"

namespace {

const quint8 kTextMode = 2;
const quint8 kMaskedMode = 4;
// Each within its field of the record, terminating zero included.
const int kUserIdLen = 40;
const int kPasswordLen = 24;
const int kServiceNameLen = 24;

}  // namespace

PPPoe::PPPoe(QWidget *parent, bool visible, QString name, int x, int y, int width, int height) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(x, y, width, height);
    setVisible(visible);
    // Rows are created top down because each takes its y from the one above: with rows 60 high,
    // the tops are 0, 60 and 120.
    userIdComp = new FieldValue(0, 0, tr("User ID"), kTextMode, kUserIdLen, this, 0, QString(), false, false,
                                QString(), QString(), false);
    passwordComp = new FieldValue(0, userIdComp->y() + userIdComp->height(), tr("Password"), kMaskedMode,
                                  kPasswordLen, this, 0, QString(), false, false, QString(), QString(), false);
    serviceNameComp = new FieldValue(0, passwordComp->y() + passwordComp->height(), tr("Service Name"), kTextMode,
                                     kServiceNameLen, this, 0, QString(), false, false, QString(), QString(), false);
    connect(userIdComp, &FieldValue::sigOpenQwerty, this, &PPPoe::slotUserIdCompOpenQwerty, Qt::UniqueConnection);
    connect(passwordComp, &FieldValue::sigOpenQwerty, this, &PPPoe::slotPasswordCompOpenQwerty, Qt::UniqueConnection);
    connect(serviceNameComp, &FieldValue::sigOpenQwerty, this, &PPPoe::slotServiceNameCompOpenQwerty,
            Qt::UniqueConnection);
    connect(userIdComp, &FieldValue::sigValueFocusChanged, this, &PPPoe::userIdCompValueFocusChanged,
            Qt::UniqueConnection);
    connect(passwordComp, &FieldValue::sigValueFocusChanged, this, &PPPoe::passwordCompValueFocusChanged,
            Qt::UniqueConnection);
    connect(serviceNameComp, &FieldValue::sigValueFocusChanged, this, &PPPoe::serviceNameCompValueFocusChanged,
            Qt::UniqueConnection);
}

PPPoe::~PPPoe()
{
    // Signals are cut first, so a row that reports a focus change while being deleted cannot call
    // back into this half-destroyed form. Deleting a child also removes it from the parent's child
    // list, so QWidget does not delete it twice.
    for (FieldValue *f : {userIdComp, passwordComp, serviceNameComp})
        disconnect(f, nullptr, this, nullptr);
    delete userIdComp;
    delete passwordComp;
    delete serviceNameComp;
}

void PPPoe::changeVisibility(bool visible)
{
    net::Trace(QStringLiteral("PPPoe::changeVisibility %1").arg(fwin::Bool(visible)));
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (visible)
        fwin::SetTitle(tr("PPPoE Parameters"));
}

void PPPoe::changeFocus(bool focus)
{
    net::Trace(QStringLiteral("PPPoe::changeFocus %1").arg(fwin::Bool(focus)));
    if (!focus) {
        clearFocus();
        return;
    }
    // With the keyboard up, focus goes there and the recorded position stays. Otherwise position
    // 2, say, returns to the password, and 0 leaves the focus on the form itself.
    if (net::KeyboardShown() == 1) {
        net::FocusShownKeyboard();
        return;
    }
    switch (fwin::FocusPos()) {
    case 1: userIdComp->setValueFocus(true); break;
    case 2: passwordComp->setValueFocus(true); break;
    case 3: serviceNameComp->setValueFocus(true); break;
    default: setFocus(Qt::OtherFocusReason); break;
    }
}

void PPPoe::loadValuesFromDb(bool fromDbFlag)
{
    net::Trace(QStringLiteral("PPPoe::loadValuesFromDb %1").arg(fwin::Bool(fromDbFlag)));
    if (fromDbFlag) {
        const NetworkSettings *model = gNetworkSettingsDb;
        userIdComp->changevalueText(net::Read(model, &NetworkSettings::pppoeUserId));
        passwordComp->setAlphaNumPwd(net::Read(model, &NetworkSettings::pppoePassword));
        serviceNameComp->changevalueText(net::Read(model, &NetworkSettings::pppoeServiceName));
        // The copies are read back from the rows, so they match what the rows hold. If "abc" was
        // loaded and "abd" typed, a call with false brings "abc" back, unless validateData has
        // accepted "abd" in between.
        keptUserId = userIdComp->getValueText();
        keptPassword = passwordComp->getActualValueText();
        keptServiceName = serviceNameComp->getValueText();
        return;
    }
    userIdComp->changevalueText(keptUserId);
    passwordComp->setAlphaNumPwd(keptPassword);
    serviceNameComp->changevalueText(keptServiceName);
}

bool PPPoe::refuse(const QString &message, FieldValue *failing)
{
    errorMsgText = message;
    fwin::Alert(errorMsgText);
    failing->setValueFocus(true);
    return false;
}

bool PPPoe::validateData()
{
    // Lengths only: the password itself is never traced.
    net::Trace(QStringLiteral("PPPoe::validateData user %1 password %2 service %3")
                   .arg(userIdComp->getValueText().size())
                   .arg(passwordComp->getActualValueText().size())
                   .arg(serviceNameComp->getValueText().size()));
    // Checks run top down and stop at the first failure, before the kept copies change. An empty
    // service name is accepted.
    if (userIdComp->getValueText().isEmpty())
        return refuse(tr("Invalid User ID"), userIdComp);
    if (passwordComp->getActualValueText().isEmpty())
        return refuse(tr("Wrong Password"), passwordComp);
    // Position 0 must be set before changeFocus(true), which would otherwise focus the last edited
    // row again. The focus handlers ignore a loss, so clearing the rows leaves the 0 in place.
    fwin::SetFocusPos(0);
    for (FieldValue *f : {userIdComp, passwordComp, serviceNameComp})
        f->setValueFocus(false);
    changeFocus(true);
    keptUserId = userIdComp->getValueText();
    keptPassword = passwordComp->getActualValueText();
    keptServiceName = serviceNameComp->getValueText();
    return true;
}

int PPPoe::submitViewData()
{
    net::Trace(QStringLiteral("PPPoe::submitViewData"));
    NetworkSettings *model = gNetworkSettingsDb;
    // The result is 1 or 0 as an int; without a model it is 0 and nothing is staged.
    return model != nullptr && model->submitPppoeData(userIdComp->getValueText(), passwordComp->getActualValueText(),
                                                      serviceNameComp->getValueText());
}

void PPPoe::setFieldValueFromQwerty()
{
    net::Trace(QStringLiteral("PPPoe::setFieldValueFromQwerty %1").arg(fwin::FocusPos()));
    // These numbers must agree with changeFocus and the three focus handlers, or a typed value
    // lands in the wrong row. At 0 the value is not taken.
    switch (fwin::FocusPos()) {
    case 1: net::TakeKeyboardValue(userIdComp); break;
    case 2: net::TakeKeyboardValue(passwordComp, true); break;
    case 3: net::TakeKeyboardValue(serviceNameComp); break;
    default: break;
    }
}

void PPPoe::slotUserIdCompOpenQwerty()
{
    net::OpenTextKeyboard(userIdComp, net::kWiredFeature, false, false);
}

void PPPoe::slotPasswordCompOpenQwerty()
{
    net::OpenTextKeyboard(passwordComp, net::kWiredFeature, false, true);
}

void PPPoe::slotServiceNameCompOpenQwerty()
{
    net::OpenTextKeyboard(serviceNameComp, net::kWiredFeature, false, false);
}

void PPPoe::userIdCompValueFocusChanged(bool focus)
{
    // Only a gain is recorded: when focus moves from row 1 to row 2, a late loss signal from row 1
    // must not overwrite the 2.
    if (focus)
        fwin::SetFocusPos(1);
}

void PPPoe::passwordCompValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(2);
}

void PPPoe::serviceNameCompValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(3);
}

void PPPoe::slotLanguageChanged()
{
    userIdComp->changeFieldText(tr("User ID"));
    passwordComp->changeFieldText(tr("Password"));
    serviceNameComp->changeFieldText(tr("Service Name"));
    // The title is set only while this form is on screen, so a hidden one does not replace another
    // window's title.
    if (isVisible())
        fwin::SetTitle(tr("PPPoE Parameters"));
}
