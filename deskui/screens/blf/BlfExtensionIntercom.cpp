/*
 * Runs the one-row window that ties a soft key to an extension, an intercom number or a corporate
 * directory index, chosen by the host's openedFeature. changeVisibility prepares the row, and the
 * value then comes from typing, from the numeric keypad or from a directory pick. A pick leaves
 * through slotRedirectToContact and comes back through the next changeVisibility, with
 * fidOfRedirectedContact marking the trip. Save runs validateViewData and emits sigSaveClicked;
 * submitViewData then stores the value under the host's dssSoftKeyIndex and relies on that earlier
 * check for the index range and duplicates.
 */
#include "BlfExtensionIntercom.h"

#include "AlertNotification.h"
#include "BlfSubscription.h"
#include "Button.h"
#include "Contact.h"
#include "FieldValue.h"
#include "HomeScreenParts.h"
#include "KeyboardHost.h"
#include "MainWindow.h"
#include "MenuScreenBase.h"
#include "Phone.h"
#include "QwertyPureNumeric.h"
#include "TextLookup.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include <QDebug>

using namespace home;

namespace {

const int kExtension = 103;
const int kIntercom = 48;
const int kCorporate = 249;
const int kValueRow = 1;
// Means that no directory pick is under way, so it must differ from the three feature ids above.
const quint8 kNoPick = 200;
const quint8 kAllContacts = 2;
const quint8 kDigitsStarHash = 1;
const quint8 kDigitsOnly = 5;
const int kNumberLength = 6;

// The host's fields; 0 without a host.
int HostInt(int MenuScreenBase::*field)
{
    // The member pointer lets one helper read any int field of the host with a single null check.
    return gMenuScreen != nullptr ? gMenuScreen->*field : 0;
}

void SetHostInt(int MenuScreenBase::*field, int value)
{
    if (gMenuScreen != nullptr)
        gMenuScreen->*field = value;
}

bool ExtendedDirectory(int serverType)
{
    return serverType == 5 || serverType == 7 || serverType == 8 || serverType == 9;
}

int CurrentServerType()
{
    const Phone *phone = gPhoneDb;
    return phone == nullptr ? 0 : phone->serverType();
}


}  // namespace

BlfExtensionIntercom::BlfExtensionIntercom(QWidget *parent, bool visible) : FeatureWindowBase(parent), fieldArea(this)
{
    if (parent != nullptr)
        setGeometry(parent->x(), parent->y(), parent->width(), parent->height());
    else
        setGeometry(0, 0, 480, 272);
    setObjectName(QStringLiteral("Blf Extension Intercom"));
    setVisible(visible);
    serverType = CurrentServerType();
    saveButton = new Button(this, 390, 0, 90, 46, tr("Save"), QStringLiteral("#FFFFFF"));
    connect(saveButton, &Button::sigRectClicked, this, &BlfExtensionIntercom::slotSaveButtonClicked);
    fieldArea.setGeometry(x(), 46, width(), 226);
    fieldArea.clearFocus();
    valueField = new FieldValue(0, 0, QString(), kDigitsStarHash, 0, &fieldArea, 0, QString(), false, false,
                                QString(), QString(), false);
    connect(valueField, &FieldValue::sigValueFocusChanged, this, &BlfExtensionIntercom::slotValueFocusChanged);
    connect(valueField, &FieldValue::sigOpenQwerty, this, &BlfExtensionIntercom::slotOpenQwerty);
    connect(valueField, &FieldValue::sigRedirectToContact, this, &BlfExtensionIntercom::slotRedirectToContact);
}

BlfExtensionIntercom::~BlfExtensionIntercom()
{
    // The signals are cut first so that nothing emitted during the deletes reaches a window
    // already being torn down.
    disconnect(saveButton, nullptr, this, nullptr);
    disconnect(valueField, nullptr, this, nullptr);
    delete saveButton;
    delete valueField;
}

int BlfExtensionIntercom::upperIndex() const
{
    // Goes with the row's length limit in changeVisibility: four digits with an extended
    // directory, otherwise three. Four digits still allow 3500 to be typed, so validateViewData
    // checks the value against this bound as well.
    return ExtendedDirectory(serverType) ? 3000 : 999;
}

void BlfExtensionIntercom::changeVisibility(bool flag)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " BlfExtensionIntercom::changeVisibility >> show :" << flag;
    // Showing a window that is already visible prepares nothing; it has to be hidden first for the
    // row to be set up again.
    if (flag == isVisible())
        return;
    setVisible(flag);
    if (!flag) {
        if (gMenuTitleBar != nullptr)
            gMenuTitleBar->resize(480, 46);
        return;
    }
    const int feature = HostInt(&MenuScreenBase::openedFeature);
    // The title bar gives up its right 90 pixels to the Save button, which starts at 390; hiding
    // the window restores the full 480.
    if (gMenuTitleBar != nullptr)
        gMenuTitleBar->resize(390, 46);
    SetHostInt(&MenuScreenBase::focusedFieldIndex, kValueRow);
    valueField->changeIspageNameList(false);
    fieldArea.show();
    serverType = CurrentServerType();
    // Any feature other than 103 and 249 counts as type 1, including the 0 read without a host.
    blfType = feature == kExtension ? 0 : feature == kCorporate ? 3 : 1;
    if (fidOfRedirectedContact == kIntercom || fidOfRedirectedContact == kExtension ||
        fidOfRedirectedContact == kCorporate) {
        // Back from a directory pick: a picked value that fits the row.
        fidOfRedirectedContact = kNoPick;
        typeFilterInContact = kAllContacts;
        // An empty pick leaves the earlier value in the row. A pick that is too long is refused,
        // not cut: with a limit of 6, a 7 digit number keeps the old value and raises the alert.
        if (!passContactToFeature.isEmpty()) {
            if (passContactToFeature.size() <= valueField->getMaxLen())
                valueField->changevalueText(passContactToFeature);
            else
                refuse(blfType == 3 ? tr("Invalid Index Number") : tr("Invalid Extension Number"));
        }
        passContactToFeature.clear();
        if (gMenuTitleBar != nullptr)
            gMenuTitleBar->updateText(getMenuFeatureText(quint8(feature)));
        // Leaving here keeps the caption, length limit and edit mode set before the pick; the code
        // below would also wipe the picked value.
        return;
    }
    valueField->changevalueText(QString());
    valueField->changeFormatText(QString());
    valueField->changeEditMode(kDigitsStarHash);
    if (gMenuTitleBar != nullptr)
        gMenuTitleBar->updateText(getMenuFeatureText(quint8(feature)));
    if (feature == kCorporate) {
        valueField->changeFieldText(tr("Index Number"));
        valueField->setMaxLen(ExtendedDirectory(serverType) ? 4 : 3);
        valueField->changeEditMode(kDigitsOnly);
    } else {
        valueField->changeFieldText(tr("Number"));
        valueField->setMaxLen(kNumberLength);
        valueField->changeEditMode(kDigitsStarHash);
    }
    valueField->changeIsContactRediraction(true);
}

void BlfExtensionIntercom::changeFocus(bool focus)
{
    // Only gaining focus is handled. An open numeric keypad (type 2) comes before the value row.
    if (!focus || focus == hasFocus())
        return;
    if (gMainWindow != nullptr && gMainWindow->getCurrentQwertytype() == 2 && gPureNumQwertyComp != nullptr)
        gPureNumQwertyComp->setFocus(Qt::OtherFocusReason);
    else if (HostInt(&MenuScreenBase::focusedFieldIndex) == kValueRow)
        valueField->setValueFocus(true);
}

void BlfExtensionIntercom::slotValueFocusChanged(bool focus)
{
    if (focus)
        SetHostInt(&MenuScreenBase::focusedFieldIndex, kValueRow);
}

void BlfExtensionIntercom::slotOpenQwerty()
{
    QwertyPureNumeric *keypad = gPureNumQwertyComp;
    if (keypad == nullptr)
        return;
    const int feature = HostInt(&MenuScreenBase::openedFeature);
    keypad->setFieldTitle(valueField->getFieldText());
    keypad->setFieldLength(valueField->getMaxLen());
    keypad->setFieldValue(valueField->getValueText());
    keypad->setPwdMode(false);
    keypad->dotFieldEnable(false);
    keypad->setFeatureId(feature);
    // A directory index is digits only, so star and hash are turned off for it and on for the
    // other types.
    const bool corporate = feature == kCorporate;
    keypad->setEditMode(corporate ? kDigitsOnly : kDigitsStarHash);
    keypad->starFieldEnable(!corporate);
    keypad->hashFieldEnable(!corporate);
    if (gMainWindow != nullptr)
        gMainWindow->changeCurrentQwertyType(2);
    else
        KeyboardHost().changeCurrentQwertyType(2);
    keypad->setCurPos(valueField->getCurPos());
    keypad->setFocus(Qt::OtherFocusReason);
}

void BlfExtensionIntercom::setFieldValueFromQwerty()
{
    // Keypad text is taken only while the value row is the focused field.
    if (HostInt(&MenuScreenBase::focusedFieldIndex) != kValueRow || gPureNumQwertyComp == nullptr)
        return;
    valueField->changevalueText(gPureNumQwertyComp->getFieldValueText());
    valueField->setCurPos(gPureNumQwertyComp->getCurPos());
    valueField->setValueFocus(true);
}

void BlfExtensionIntercom::slotRedirectToContact()
{
    const int feature = HostInt(&MenuScreenBase::openedFeature);
    // Cleared before leaving so that an abandoned pick cannot bring back an older value.
    passContactToFeature.clear();
    typeFilterInContact = feature == kCorporate ? 1 : 0;
    // This mark makes the next changeVisibility take the return path, and makes procBackClicked
    // keep the key index.
    fidOfRedirectedContact = quint8(feature);
    emit sigRedirectToContact();
}

void BlfExtensionIntercom::refuse(const QString &text)
{
    // Without an alert window the message is dropped, but the focus still returns to the row for
    // correction.
    if (auto *alert = qobject_cast<AlertNotification *>(gAlertNotification))
        alert->alertMessage(text);
    valueField->setValueFocus(true);
}

int BlfExtensionIntercom::validateViewData()
{
    const QString value = valueField->getValueText();
    if (blfType == 3) {
        // toInt gives 0 for text that is not a number, so the lower bound refuses that too. "099"
        // reads as 99 and fails, "100" passes.
        const int index = value.toInt();
        if (value.isEmpty() || index < 100 || index > upperIndex()) {
            refuse(tr("Invalid Index Number"));
            return 0;
        }
        if (gContactDb == nullptr || !gContactDb->isGlobalCotactIndexPresent(quint16(index))) {
            refuse(tr("Can't configured. Contact not available."));
            return 0;
        }
    } else if (value.isEmpty()) {
        refuse(tr("Invalid Extension Number"));
        return 0;
    }
    if (gBlfSubscriptionDb != nullptr && gBlfSubscriptionDb->isCnfgNumber(quint8(blfType), value)) {
        refuse(tr("Already configured"));
        return 0;
    }
    // The index must leave the value row before changeFocus runs, or changeFocus would put the
    // focus straight back into the value.
    SetHostInt(&MenuScreenBase::focusedFieldIndex, 0);
    valueField->setValueFocus(false);
    changeFocus(true);
    return 1;
}

void BlfExtensionIntercom::slotSaveButtonClicked()
{
    // Nothing is stored here; submitViewData does that in a separate call.
    if (validateViewData() == 1)
        emit sigSaveClicked();
}

bool BlfExtensionIntercom::submitViewData()
{
    const quint8 key = quint8(HostInt(&MenuScreenBase::dssSoftKeyIndex) & 0xff);
    const QString value = valueField->getValueText();
    if (blfType == 3) {
        const quint16 index = quint16(value.toUInt());
        const QString name = gContactDb == nullptr ? QString() : gContactDb->getGlobalContactName(index);
        const QString number = gContactDb == nullptr ? QString() : gContactDb->getGlobalContactNumber(index);
        // The key is stored with the contact's name and number, so an entry lacking either is
        // refused, as is a missing contact model, which leaves both empty.
        if (name.isEmpty() || number.isEmpty()) {
            qDebug() << "Invalid Name and Number for Index number" << value;
            return false;
        }
        return gBlfSubscriptionDb != nullptr && gBlfSubscriptionDb->submitGlobalContactSoftKey(key, value, name, number);
    }
    // Types 0 and 1 pass the text on as entered, with blfType telling them apart.
    return gBlfSubscriptionDb != nullptr && gBlfSubscriptionDb->isBlfSubscriptionForExtension(key, quint8(blfType), value);
}

int BlfExtensionIntercom::procBackClicked()
{
    // While a directory pick is under way the key index has to survive, since the value that comes
    // back is still to be saved under it.
    if (fidOfRedirectedContact == kNoPick)
        SetHostInt(&MenuScreenBase::dssSoftKeyIndex, -1);
    return 2;
}

void BlfExtensionIntercom::slotOnLanguageChanged()
{
    // The row caption and title are not touched here; changeVisibility sets them when the window
    // opens.
    saveButton->changeButtonText(tr("Save"));
}
