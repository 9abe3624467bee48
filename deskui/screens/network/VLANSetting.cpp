/*
 * Edits VLAN ID and CoS for the LAN and PC sides in a scrolling page, where each side has a switch
 * that enables its two value rows. Values load from the wired network model into the rows, IDs are
 * padded to a fixed width, and the result is saved as kept copies for undo. validateData
 * range-checks the rows, strictly for a side that is on and by falling back to the model for a
 * side that is off. submitViewData sends what the rows hold, so it belongs after a successful
 * validation. The window-wide focus position, 1 to 4, links the focused row to the keypad's
 * result.
 */
#include "VLANSetting.h"

#include "FeatureWindowKit.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "NetworkKit.h"
#include "ScrollBar.h"
#include "SettingsKit.h"
#include "UiConstants.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

const quint8 kDigitMode = 5;
const int kIdLen = 4;
const int kCosLen = 1;
// Both limits are exclusive: ID 4094 passes and 4095 is refused, CoS 7 passes and 8 is refused.
// Zero is accepted for both.
const quint32 kIdLimit = 4095;
const quint32 kCosLimit = 8;
const int kPageHeight = 300;

// Empty text is ruled out first, so it can't pass as a small number.
bool InRange(const QString &text, quint32 limit)
{
    return !text.isEmpty() && net::Number(text) < limit;
}

// Brings a short ID to four characters: "12" is padded, while "1234" and an empty text stay as
// they are. Leaving empty text alone lets InRange still see that nothing was entered.
void Pad(FieldValue *id)
{
    const QString text = id->getValueText();
    if (!text.isEmpty() && text.size() < kIdLen)
        id->changevalueText(settings::Padded(text, kIdLen));
}

}  // namespace

VLANSetting::VLANSetting(QWidget *parent, bool visible, QString name, int x, int y, int width, int height)
    : QWidget(parent), flickable(this)
{
    setObjectName(name);
    setGeometry(x, y, width, height);
    setVisible(visible);
    DebugMsg(QStringLiteral("VLANSetting Constructor"));
    // Created without a parent and handed to ListArea below; the destructor deletes it explicitly.
    contentWidget = new QWidget(nullptr);
    contentWidget->resize(width, kPageHeight);
    scrollArea = settings::ListArea(this, contentWidget, QRect(0, 0, width, 226));
    scrollArea->setFocusPolicy(Qt::NoFocus);
    flickable.activateOn(scrollArea);
    // With tracking off, Qt delivers mouse moves only while a button is pressed, which is all a
    // drag needs.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(scrollArea), contentWidget})
        w->setMouseTracking(false);

    phoneVLANComp = new FieldSwitch(0, 0, tr("LAN VLAN/CoS"), false, contentWidget, true);
    // Each row is placed at the bottom edge of the one before, so a change in one row's height
    // moves all those below it.
    phoneVLANIdComp = new FieldValue(0, phoneVLANComp->y() + phoneVLANComp->height(), tr("VLAN ID"), kDigitMode,
                                     kIdLen, contentWidget, 0, QString(), false, false, QString(), QString(), false);
    phoneCosComp = new FieldValue(0, phoneVLANIdComp->y() + phoneVLANIdComp->height(), tr("CoS"), kDigitMode,
                                  kCosLen, contentWidget, 0, QString(), false, false, QString(), QString(), false);
    pcVLANComp = new FieldSwitch(0, phoneCosComp->y() + phoneCosComp->height(), tr("PC VLAN/CoS"), false,
                                 contentWidget, true);
    pcVLANIdComp = new FieldValue(0, pcVLANComp->y() + pcVLANComp->height(), tr("VLAN ID"), kDigitMode, kIdLen,
                                  contentWidget, 0, QString(), false, false, QString(), QString(), false);
    pcCosComp = new FieldValue(0, pcVLANIdComp->y() + pcVLANIdComp->height(), tr("CoS"), kDigitMode, kCosLen,
                               contentWidget, 0, QString(), false, false, QString(), QString(), false);
    for (FieldValue *f : {phoneVLANIdComp, phoneCosComp, pcVLANIdComp, pcCosComp}) {
        f->setMouseTracking(false);
        // The value rows start disabled; toggled() enables them according to their side's switch.
        f->changeEnable(false);
    }
    phoneVLANComp->setMouseTracking(false);
    pcVLANComp->setMouseTracking(false);
    // The distance the page can travel: a 300 high page in a 226 high area leaves 74.
    const float range = float(contentWidget->height() - scrollArea->height());
    scrollBar = new ScrollBar(scrollArea, scrollArea->verticalScrollBar(), range, 0.75f);

    connect(phoneVLANComp, &FieldSwitch::sigSwitchToogled, this, &VLANSetting::slotPhoneVLANCompSwitchToggled,
            Qt::UniqueConnection);
    connect(phoneVLANIdComp, &FieldValue::sigOpenQwerty, this, &VLANSetting::slotPhoneVLANIdCompOpenQwerty,
            Qt::UniqueConnection);
    // Active focus is watched for the two ID rows alone, because they are padded when editing
    // ends; a CoS is a single digit and needs no padding.
    connect(phoneVLANIdComp, &FieldValue::sigValueActiveFocusChanged, this,
            &VLANSetting::slotPhoneVLANIdCompValueActiveFocusChanged, Qt::UniqueConnection);
    connect(phoneCosComp, &FieldValue::sigOpenQwerty, this, &VLANSetting::slotPhoneCosCompOpenQwerty,
            Qt::UniqueConnection);
    connect(pcVLANComp, &FieldSwitch::sigSwitchToogled, this, &VLANSetting::slotPcVLANCompSwitchToggled,
            Qt::UniqueConnection);
    connect(pcVLANIdComp, &FieldValue::sigValueActiveFocusChanged, this,
            &VLANSetting::slotPcVLANIdActiveFocusChanged, Qt::UniqueConnection);
    connect(pcVLANIdComp, &FieldValue::sigOpenQwerty, this, &VLANSetting::slotPcVLANIdCompOpenQwerty,
            Qt::UniqueConnection);
    connect(pcCosComp, &FieldValue::sigOpenQwerty, this, &VLANSetting::slotPcCosCompOpenQwerty, Qt::UniqueConnection);
    // These four slots store the positions that row() translates back, so the numbering must match
    // there.
    connect(phoneVLANIdComp, &FieldValue::sigValueFocusChanged, this, &VLANSetting::phoneVLANIdCompValueFocusChanged,
            Qt::UniqueConnection);
    connect(phoneCosComp, &FieldValue::sigValueFocusChanged, this, &VLANSetting::phoneCosCompValueFocusChanged,
            Qt::UniqueConnection);
    connect(pcVLANIdComp, &FieldValue::sigValueFocusChanged, this, &VLANSetting::pcVLANIdCompValueFocusChanged,
            Qt::UniqueConnection);
    connect(pcCosComp, &FieldValue::sigValueFocusChanged, this, &VLANSetting::pcCosCompValueFocusChanged,
            Qt::UniqueConnection);
}

VLANSetting::~VLANSetting()
{
    // Signals are cut before anything is deleted, so no slot runs against a row or scroll area
    // that is already gone.
    disconnect(phoneVLANComp, nullptr, this, nullptr);
    disconnect(pcVLANComp, nullptr, this, nullptr);
    for (FieldValue *f : {phoneVLANIdComp, phoneCosComp, pcVLANIdComp, pcCosComp})
        disconnect(f, nullptr, this, nullptr);
    // The rows go before contentWidget, which they were given as parent, and the content goes
    // before the scroll area. A Qt parent deletes its remaining children, so the opposite order
    // could free the same widget twice.
    delete phoneVLANComp;
    delete pcVLANComp;
    delete phoneVLANIdComp;
    delete phoneCosComp;
    delete pcVLANIdComp;
    delete pcCosComp;
    delete scrollBar;
    delete contentWidget;
    delete scrollArea;
}

// Gives null for position 0, meaning no row, and for anything beyond 4.
FieldValue *VLANSetting::row(int pos) const
{
    switch (pos) {
    case 1: return phoneVLANIdComp;
    case 2: return phoneCosComp;
    case 3: return pcVLANIdComp;
    case 4: return pcCosComp;
    default: return nullptr;
    }
}

void VLANSetting::adjustPhoneVLANId()
{
    Pad(phoneVLANIdComp);
}

void VLANSetting::adjustPcVLANId()
{
    Pad(pcVLANIdComp);
}

// Snapshots the rows as they stand, so callers pad the IDs and finish their checks before calling
// it.
void VLANSetting::takeKeptCopies()
{
    keptPhoneVLANEnable = phoneVLANComp->getSwitchOnState();
    keptPhoneVLANId = phoneVLANIdComp->getValueText();
    keptPhoneCos = phoneCosComp->getValueText();
    keptPcVLANEnable = pcVLANComp->getSwitchOnState();
    keptPcVLANId = pcVLANIdComp->getValueText();
    keptPcCos = pcCosComp->getValueText();
}

void VLANSetting::loadValuesFromDb(bool fromDbFlag)
{
    DebugMsg(QStringLiteral("VLANSetting::loadValuesFromDb %1").arg(fwin::Bool(fromDbFlag)));
    // The kept IDs were taken after padding, so restoring them needs no further adjustment.
    if (!fromDbFlag) {
        phoneVLANComp->changeSwitchOnState(keptPhoneVLANEnable);
        phoneVLANIdComp->changevalueText(keptPhoneVLANId);
        phoneCosComp->changevalueText(keptPhoneCos);
        pcVLANComp->changeSwitchOnState(keptPcVLANEnable);
        pcVLANIdComp->changevalueText(keptPcVLANId);
        pcCosComp->changevalueText(keptPcCos);
        return;
    }
    const NetworkSettings *model = gNetworkSettingsDb;
    phoneVLANComp->changeSwitchOnState(net::Read(model, &NetworkSettings::phoneVlanEnableFlag));
    phoneVLANIdComp->changevalueText(QString::number(net::Read(model, &NetworkSettings::phoneVlanId)));
    phoneCosComp->changevalueText(QString::number(net::Read(model, &NetworkSettings::phoneVlanCos)));
    pcVLANComp->changeSwitchOnState(net::Read(model, &NetworkSettings::pcVlanEnableFlag));
    pcVLANIdComp->changevalueText(QString::number(net::Read(model, &NetworkSettings::pcVlanId)));
    pcCosComp->changevalueText(QString::number(net::Read(model, &NetworkSettings::pcVlanCos)));
    // QString::number gives no leading characters, so the IDs are padded here, before the copies
    // are taken.
    adjustPhoneVLANId();
    adjustPcVLANId();
    takeKeptCopies();
}

// Shows the message, focuses the failing row and returns false for the caller to pass on. A
// scrollTo of 0 means the row needs no scrolling.
bool VLANSetting::refuse(const QString &message, FieldValue *failing, int scrollTo)
{
    errorMsgText = message;
    QScrollBar *bar = scrollArea->verticalScrollBar();
    // Scrolls only from the very top, leaving a position the user has already scrolled to.
    // QScrollBar limits the value to its range, so a target past the end stops at the end.
    if (scrollTo != 0 && bar->value() == 0)
        bar->setValue(scrollTo);
    fwin::Alert(errorMsgText);
    failing->setValueFocus(true);
    return false;
}

// Checks the rows from top to bottom and stops at the first refusal. A bad value on a side that is
// switched off doesn't block the user: with the LAN switch off, an ID of 4095 is replaced by the
// model's ID, and with it on the same text is refused.
bool VLANSetting::validateData()
{
    net::Trace(QStringLiteral("VLANSetting::validateData"));
    const NetworkSettings *model = gNetworkSettingsDb;
    if (!InRange(phoneVLANIdComp->getValueText(), kIdLimit)) {
        if (phoneVLANComp->getSwitchOnState())
            return refuse(tr("Invalid LAN VLAN ID"), phoneVLANIdComp, 0);
        phoneVLANIdComp->changevalueText(QString::number(net::Read(model, &NetworkSettings::phoneVlanId)));
        // The model's number arrives unpadded, so it gets the same treatment as on loading.
        adjustPhoneVLANId();
    }
    if (!InRange(phoneCosComp->getValueText(), kCosLimit)) {
        if (phoneVLANComp->getSwitchOnState())
            return refuse(tr("Invalid CoS"), phoneCosComp, 0);
        phoneCosComp->changevalueText(QString::number(net::Read(model, &NetworkSettings::phoneVlanCos)));
    }
    if (!InRange(pcVLANIdComp->getValueText(), kIdLimit)) {
        // The PC rows sit lower on the page, so their refusals pass a scroll target to bring the
        // row into view.
        if (pcVLANComp->getSwitchOnState())
            return refuse(tr("Invalid PC VLAN ID"), pcVLANIdComp, 50);
        pcVLANIdComp->changevalueText(QString::number(net::Read(model, &NetworkSettings::pcVlanId)));
        adjustPcVLANId();
    }
    if (!InRange(pcCosComp->getValueText(), kCosLimit)) {
        if (pcVLANComp->getSwitchOnState())
            return refuse(tr("Invalid CoS"), pcCosComp, 108);
        pcCosComp->changevalueText(QString::number(net::Read(model, &NetworkSettings::pcVlanCos)));
    }
    // Set to 0 before the rows lose focus, so that changeFocus finds no row and gives focus to the
    // panel. The value focus slots react only to gaining focus and leave the 0 in place.
    fwin::SetFocusPos(0);
    for (FieldValue *f : {phoneVLANIdComp, phoneCosComp, pcVLANIdComp, pcCosComp})
        f->setValueFocus(false);
    changeFocus(true);
    // Taken last, so the copies include any values just restored from the model and a refused
    // attempt never alters them.
    takeKeptCopies();
    return true;
}

bool VLANSetting::submitViewData()
{
    net::Trace(QStringLiteral("VLANSetting::submitViewData"));
    NetworkSettings *model = gNetworkSettingsDb;
    // Fails when there is no model. After validation a CoS is at most 7, so narrowing it to eight
    // bits loses nothing.
    return model != nullptr && model->submitVlanSettingsData(phoneVLANComp->getSwitchOnState(),
                                                             net::Number(phoneVLANIdComp->getValueText()),
                                                             quint8(net::Number(phoneCosComp->getValueText())),
                                                             pcVLANComp->getSwitchOnState(),
                                                             net::Number(pcVLANIdComp->getValueText()),
                                                             quint8(net::Number(pcCosComp->getValueText())));
}

// Shared by both switches. Focus is moved off the rows, since the one being edited may just have
// been disabled, and an ID left half typed is padded.
void VLANSetting::toggled(FieldSwitch *sw, FieldValue *id, FieldValue *cos)
{
    fwin::SetFocusPos(0);
    id->changeEnable(sw->getSwitchOnState());
    cos->changeEnable(sw->getSwitchOnState());
    Pad(id);
    changeFocus(true);
}

void VLANSetting::slotPhoneVLANCompSwitchToggled()
{
    toggled(phoneVLANComp, phoneVLANIdComp, phoneCosComp);
}

void VLANSetting::slotPcVLANCompSwitchToggled()
{
    toggled(pcVLANComp, pcVLANIdComp, pcCosComp);
}

void VLANSetting::slotPhoneVLANIdCompOpenQwerty()
{
    // The wired feature is passed as a constant because this panel reads and writes only the wired
    // network model.
    net::OpenDigitKeypad(phoneVLANIdComp, net::kWiredFeature);
}

void VLANSetting::slotPhoneCosCompOpenQwerty()
{
    net::OpenDigitKeypad(phoneCosComp, net::kWiredFeature);
}

void VLANSetting::slotPcVLANIdCompOpenQwerty()
{
    net::OpenDigitKeypad(pcVLANIdComp, net::kWiredFeature);
}

void VLANSetting::slotPcCosCompOpenQwerty()
{
    net::OpenDigitKeypad(pcCosComp, net::kWiredFeature);
}

void VLANSetting::setFieldValueFromQwerty()
{
    net::Trace(QStringLiteral("VLANSetting::setFieldValueFromQwerty"));
    // A keypad result with no recorded row is ignored.
    if (FieldValue *r = row(fwin::FocusPos()))
        fwin::TakeKeypadValue(r);
}

// Hands focus to the recorded row, or to the panel alone when the position is 0.
void VLANSetting::changeFocus(bool focus)
{
    net::Trace(QStringLiteral("VLANSetting::changeFocus %1").arg(fwin::Bool(focus)));
    net::FocusPanel(this, focus, row(fwin::FocusPos()));
}

// Losing focus is ignored on purpose of the keypad path: the position must still name this row
// when the typed value comes back.
void VLANSetting::phoneVLANIdCompValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(1);
}

void VLANSetting::phoneCosCompValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(2);
}

void VLANSetting::pcVLANIdCompValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(3);
}

void VLANSetting::pcCosCompValueFocusChanged(bool focus)
{
    if (focus)
        fwin::SetFocusPos(4);
}

void VLANSetting::slotPhoneVLANIdCompValueActiveFocusChanged()
{
    // Pads only once editing has ended; doing it on entry would change the text under the user's
    // cursor.
    if (!phoneVLANIdComp->valueActiveFocus)
        adjustPhoneVLANId();
}

void VLANSetting::slotPcVLANIdActiveFocusChanged()
{
    if (!pcVLANIdComp->valueActiveFocus)
        adjustPcVLANId();
}

void VLANSetting::changeVisibility(bool visible)
{
    DebugMsg(QStringLiteral("VLANSetting::changeVisibility %1").arg(fwin::Bool(visible)));
    // Returning early when nothing changes keeps the scroll position of a page that is already
    // showing.
    if (visible == isVisible())
        return;
    setVisible(visible);
    scrollBar->setVisible(visible);
    if (!visible)
        return;
    // Each new showing starts at the top, which is also the position from which refuse is willing
    // to scroll.
    scrollArea->verticalScrollBar()->setValue(0);
    fwin::SetTitle(tr("VLAN Settings"));
}

void VLANSetting::slotLanguageChanged()
{
    phoneVLANComp->changeFieldText(tr("LAN VLAN/CoS"));
    phoneVLANIdComp->changeFieldText(tr("VLAN ID"));
    phoneCosComp->changeFieldText(tr("CoS"));
    pcVLANComp->changeFieldText(tr("PC VLAN/CoS"));
    pcVLANIdComp->changeFieldText(tr("VLAN ID"));
    pcCosComp->changeFieldText(tr("CoS"));
    // Only the visible panel may write the shared window title.
    if (isVisible())
        fwin::SetTitle(tr("VLAN Settings"));
}
