/*
 * Edits the single extension number used for one-touch transfer. Each showing loads the stored
 * number from gOneTouchTransferDb, and procSaveOk writes the row back. The number can also come
 * from Contacts: slotRedirectToContact notes in shared globals which feature asked, and when the
 * window is shown again visibleChanged finds that mark and takes the pick. Text typed on the
 * keypad comes back through setFieldValueFromQwerty.
 */
#include "OneTouchXfer.h"

#include "FeatureWindowKit.h"
#include "FieldValue.h"
#include "MainWindow.h"
#include "MenuScreenBase.h"
#include "OneTouchTransfer.h"
#include "SettingsKit.h"
#include "UiConstants.h"

#include <QDebug>

using namespace settings;

namespace {

const int kNumberRow = 1;
const int kNumberMax = 6;
// Put into fidOfRedirectedContact once a pick has been dealt with. It must differ from kFeatureId,
// or every later showing would look like a return from Contacts.
const quint8 kNoPick = 200;

}  // namespace

OneTouchXfer::OneTouchXfer(QWidget *parent, bool visible) : QWidget(parent)
{
    if (parent != nullptr)
        setGeometry(0, 0, parent->width(), parent->height());
    else
        setGeometry(0, 0, 480, 272);
    setObjectName(QStringLiteral("OneTouchXfer"));
    setVisible(visible);
    contentArea = new QWidget(this);
    contentArea->setGeometry(0, 46, 480, 226);
    contentArea->clearFocus();
    number = new FieldValue(0, 0, tr("Extension Number"), kDigitsStarHash, kNumberMax, contentArea, 0, QString(),
                            false, true, QString(), QString(), false);
    connect(number, &FieldValue::sigValueFocusChanged, this, &OneTouchXfer::slotValueFocusChanged);
    connect(number, &FieldValue::sigOpenQwerty, this, &OneTouchXfer::slotOpenQwerty);
    connect(number, &FieldValue::sigRedirectToContact, this, &OneTouchXfer::slotRedirectToContact);
}

OneTouchXfer::~OneTouchXfer()
{
    disconnect(number, nullptr, this, nullptr);
    delete number;
    delete contentArea;
}

void OneTouchXfer::changeVisibility(bool visible)
{
    if (visible == isVisible())
        return;
    setVisible(visible);
    visibleChanged();
}

void OneTouchXfer::visibleChanged()
{
    // Qt reports a widget as visible only when its ancestors are shown too, so the parent window
    // has to be visible before this one is shown; otherwise this branch runs and no number is
    // loaded.
    if (!isVisible()) {
        fwin::SetTitleWidth(480);
        return;
    }
    fwin::SetTitleWidth(390);
    const OneTouchTransfer *transfer = gOneTouchTransferDb;
    // The stored number goes in first, so it remains in the row when the pick is empty or too
    // long. With kNumberMax at 6, a pick of six characters is taken and one of seven raises the
    // alert.
    number->changevalueText(transfer != nullptr ? transfer->getOneTouchTramsferNum() : QString());
    SetFocusPos(kNumberRow);
    number->setValueFocus(true);
    number->changeIsContactRediraction(true);
    fwin::SetTitle(tr("Fixed Transfer Number"));
    if (fidOfRedirectedContact != kFeatureId)
        return;
    fidOfRedirectedContact = kNoPick;
    typeFilterInContact = 2;
    // A pick longer than the record holds would lose its tail.
    if (passContactToFeature.size() > kNumberMax)
        Alert(tr("Invalid Extension Number"));
    else if (!passContactToFeature.isEmpty())
        number->changevalueText(passContactToFeature);
    number->setValueFocus(true);
    passContactToFeature.clear();
}

void OneTouchXfer::changeFocus(bool focus)
{
    if (FocusChild(this, focus) && FocusPos() == kNumberRow)
        number->setValueFocus(true);
}

void OneTouchXfer::slotValueFocusChanged(bool focus)
{
    if (focus)
        SetFocusPos(kNumberRow);
}

void OneTouchXfer::slotOpenQwerty()
{
    OpenKeypad(number, kDigitsStarHash);
}

void OneTouchXfer::setFieldValueFromQwerty()
{
    if (FocusPos() == kNumberRow)
        fwin::TakeKeypadValue(number);
}

void OneTouchXfer::slotRedirectToContact()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " OneTouchXfer::slotRedirectToContact";
    isContactViewOpen = true;
    passContactToFeature.clear();
    typeFilterInContact = 0;
    fidOfRedirectedContact =
        quint8(gMenuScreen != nullptr ? gMenuScreen->openedFeature : kFeatureId);
    emit sigRedirectToContact();
}

int OneTouchXfer::procSaveOk()
{
    // Position 0 keeps changeFocus from handing the focus straight back to the number row.
    SetFocusPos(0);
    changeFocus(true);
    // An empty number is refused before the model is touched. The result 0 tells PhoneSetting to
    // leave this child open, while 1 lets it close.
    if (number->getValueText().isEmpty()) {
        Alert(tr("Invalid Extension Number"));
        // The row keeps the keyboard's Done even when its focus never left.
        SetFocusPos(kNumberRow);
        number->setValueFocus(true);
        return 0;
    }
    // Not written means lost at the next start: the window stays open.
    OneTouchTransfer *transfer = gOneTouchTransferDb;
    if (transfer == nullptr || !transfer->submitViewData(number->getValueText())) {
        Toast(uiMsgCantServe);
        return 0;
    }
    return 1;
}

void OneTouchXfer::slotLanguageChanged()
{
    number->changeFieldText(tr("Extension Number"));
    if (isVisible())
        fwin::SetTitle(tr("Fixed Transfer Number"));
}
