// The call forwarding window: the rows from the models, the type rows, the
// requests of Save and dual ring, and the answers.
#include "CallForward.h"

#include "CallForwardParts.h"
#include "ComboBoxListModel.h"
#include "FeatureWindowKit.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "IconButton.h"
#include "IconButtonPlainBg.h"
#include "MainWindow.h"
#include "MenuScreenBase.h"
#include "RowElement14.h"
#include "TextLabel.h"
#include "UiConstants.h"

using namespace callfwd;

namespace {

// Also the row number of typeNR. This kind is routed to CallFwdNotRegister instead of the two
// forward models.
const int kNotRegistered = 4;
// When reading, 0 is voicemail and any other value counts as a number; when sending a number, 3 is
// written.
const quint8 kDestVoicemail = 0;
const quint8 kDestNumber = 3;

// The forward entry a tab shows: 0 the plain forward, 1-3 a schedule. An
// absent model reads as off and empty.
struct TabEntry {
    // At most one of the two pointers is set, and both stay null when the tab's model is absent.
    CallFwd *plain = nullptr;
    CallFwdScheduled *scheduled = nullptr;
    // Schedules count from 0, so tab 3 reads entry 2. The plain forward ignores this.
    quint8 at = 0;

    explicit TabEntry(int tab)
    {
        if (tab == 0)
            plain = gCallFwdDb;
        else
            scheduled = gCallFwdScheduledDb, at = quint8(tab - 1);
    }
    bool on() const
    {
        return plain ? plain->callFwdEnableFlag() : scheduled && scheduled->callFwdScheduledEnableFlag(at);
    }
    // An absent model gives 0, which is also the kind "always", so on() has to be asked before the
    // kind is trusted.
    int kind() const { return plain ? plain->callFwdType() : scheduled ? scheduled->callFwdType(at) : 0; }
    int destType() const { return plain ? plain->destinationType() : scheduled ? scheduled->destinationType(at) : 0; }
    QString number() const
    {
        return plain ? plain->destinationNumber() : scheduled ? scheduled->destinationNumber(at) : QString();
    }
    // For display in the type rows; the detail page loads number() instead, because that value is
    // edited and sent back.
    QString numberOrName() const
    {
        return plain ? plain->destinationNumberOrName()
                     : scheduled ? scheduled->destinationNumberOrName(at) : QString();
    }
    int tacId() const { return plain ? plain->tacId() : scheduled ? scheduled->tacId(at) : 0; }
    bool dualRing() const { return plain ? plain->dualRing() : scheduled && scheduled->dualRing(at); }
};

// The not-registered entry of a case (0 always, 1-3 by working status).
struct NotRegEntry {
    // One model serves all four tabs and is indexed by the tab itself: tab 2 is entry 2 here but
    // entry 1 in the scheduled model.
    CallFwdNotRegister *model = gCallFwdNotRegisterDb;
    quint8 at;

    explicit NotRegEntry(int c) : at(quint8(c)) {}
    bool on() const { return model && model->callFwdNotRegisterSetFlag(at); }
    int destType() const { return model ? model->destinationType(at) : 0; }
    QString number() const { return model ? model->destinationNumber(at) : QString(); }
    QString numberOrName() const { return model ? model->destinationNumberOrName(at) : QString(); }
    int tacId() const { return model ? model->tacId(at) : 0; }
};

}  // namespace

// --- The rows from the models ---

void CallForward::updateCallForwadData()
{
    // All five rows are cleared first, so a kind that has been turned off leaves no mark behind.
    // Up to two are then set again: the forward's single kind and, independently of it, the
    // not-registered row.
    T(QStringLiteral("updateCallForwadData >> tab :%1").arg(currentTab));
    for (int kind = 0; kind < 5; ++kind) {
        typeRow(kind)->changeSetFlag(false);
        typeRow(kind)->secondLabel()->changeText(QString());
    }
    if (!detailPage->isVisible())
        setDualRingButtonVisible(false);
    // A generic lambda, because TabEntry and NotRegEntry are unrelated types that merely share the
    // accessor names used here.
    const auto destination = [this](const auto &entry) {
        if (entry.destType() == 0)
            return tr("to Voicemail");
        return tr("to ") + entry.numberOrName();
    };
    if (currentTab >= 0 && currentTab <= 3) {
        const TabEntry entry(currentTab);
        if (entry.on()) {
            const int kind = entry.kind();
            // The kind comes from the model. 4 would mark the not-registered row by mistake, and
            // higher values have no row.
            if (kind >= 0 && kind <= 3) {
                typeRow(kind)->changeSetFlag(true);
                typeRow(kind)->secondLabel()->changeText(destination(entry));
            }
            setDualRingFlag(entry.dualRing());
            setDualRingButtonVisible(true);
        }
        const NotRegEntry notReg(currentTab);
        if (notReg.on()) {
            typeNR->changeSetFlag(true);
            typeNR->secondLabel()->changeText(destination(notReg));
        }
    }
    // The title is left alone while the detail page shows, since it then names the kind being
    // edited.
    if (!detailPage->isVisible() && isVisible()) {
        const bool dayNight = DayNight(serverType);
        switch (currentTab) {
        case 0: fwin::SetTitle(tr("Forward")); break;
        case 1: fwin::SetTitle(dayNight ? tr("Forward - Day Time") : tr("Forward - Working hours")); break;
        case 2: fwin::SetTitle(tr("Forward - Break hours")); break;
        case 3: fwin::SetTitle(dayNight ? tr("Forward - Night/Break Time") : tr("Forward - Non-working hours")); break;
        default: break;
        }
    }
    // Every tab is checked, not just the current one. Tab 2 is marked when scheduled entry 1 or
    // not-registered entry 2 is on.
    const auto tabOn = [](int tab) { return TabEntry(tab).on() || NotRegEntry(tab).on(); };
    ab->setIsSetFlag(tabOn(0));
    whb->setIsSetFlag(tabOn(1));
    bhb->setIsSetFlag(tabOn(2));
    nhb->setIsSetFlag(tabOn(3));
}

void CallForward::setDualRingFlag(bool flag)
{
    // An unchanged flag does not reload the picture, so the button has to start with the not-set
    // picture to match the initial false.
    if (flag == dualRingFlag)
        return;
    dualRingFlag = flag;
    dualRingButton->changeSourceImage(fwin::Picture(flag ? "cf_dual_ring_set.png" : "cf_dual_ring_not_set.png"));
}

void CallForward::loadDestination(int destType, const QString &number, int tacId)
{
    // A number is loaded with the voicemail switch off; voicemail goes through the reset instead.
    // The code is chosen last in both cases, so the stored id decides the final selection.
    if (destType != 0) {
        fieldSwitch->changeSwitchOnState(false);
        inputField->changevalueText(number);
        inputField->setValueFocus(true);
    } else {
        resetDetailFields();
    }
    loadSelectedIndex(tacId);
}

void CallForward::loadValuesFromDb()
{
    T(QStringLiteral("loadValuesFromDb >> tab :%1 type :%2").arg(currentTab).arg(callFwdType));
    if (currentTab < 0 || currentTab > 3)
        return;
    // Returns before the dual ring step, because not-registered entries carry no such setting.
    if (callFwdType == kNotRegistered) {
        const NotRegEntry entry(currentTab);
        loadDestination(entry.destType(), entry.number(), entry.tacId());
        return;
    }
    const TabEntry entry(currentTab);
    loadDestination(entry.destType(), entry.number(), entry.tacId());
    setDualRingFlag(entry.dualRing());
}

// --- Type rows ---

void CallForward::typeClicked(int kind)
{
    // The flag is read first and callFwdType set before the call, because procCallFwdType works on
    // the member and gets just the flag as an argument.
    const bool isSet = typeRow(kind)->getSetFlag();
    callFwdType = kind;
    procCallFwdType(isSet);
}

void CallForward::slotTypeAlwaysonSigClicked()
{
    typeClicked(0);
}

void CallForward::slotTypeBusyonSigClicked()
{
    typeClicked(1);
}

void CallForward::slotTypeNoreplyonSigClicked()
{
    typeClicked(2);
}

void CallForward::slotTypeBusyOrNoreplyonSigClicked()
{
    typeClicked(3);
}

void CallForward::slotTypeNRonSigClicked()
{
    typeClicked(kNotRegistered);
    // procCallFwdType does not change the row's flag itself. A flag still set here means the tap
    // was a turn-off and no detail page opened, so the kind goes back to none.
    if (typeNR->getSetFlag())
        callFwdType = kNoKind;
}

void CallForward::procCallFwdType(bool isSet)
{
    T(QStringLiteral("procCallFwdType >> isSet :%1 type :%2").arg(fwin::Bool(isSet)).arg(callFwdType));
    if (isSet) {
        // A refused gate ends the tap with nothing sent and the rows unchanged.
        if (!fwin::RequestGate(0))
            return;
        bool sent = false;
        // The short submitViewData overloads carry no destination and turn a forward off; the long
        // ones in CallForward::submitViewData set it.
        if (callFwdType == kNotRegistered) {
            CallFwdNotRegister *model = gCallFwdNotRegisterDb;
            sent = model && model->submitViewData(quint8(currentTab));
        } else if (currentTab == 0) {
            CallFwd *model = gCallFwdDb;
            sent = model && model->submitViewData();
        } else if (currentTab >= 1 && currentTab <= 3) {
            CallFwdScheduled *model = gCallFwdScheduledDb;
            sent = model && model->submitViewData(quint8(currentTab - 1));
        }
        // Processing is marked only for a request that really went out; otherwise the window would
        // wait for an answer that never comes.
        if (sent)
            fwin::MarkProcessing(kFeature);
        else
            fwin::Toast(uiMsgCantServe);
        return;
    }
    const QString title = kindTitle(callFwdType);
    if (!title.isEmpty())
        fwin::SetTitle(title);
    // Dual ring can be edited for the plain and scheduled kinds, even if the forward is not on
    // yet.
    setDualRingButtonVisible(callFwdType != kNotRegistered);
    typePage->hide();
    callFwdChangeVisibility(true);
}

// --- Save ---

bool CallForward::validateViewData()
{
    // Voicemail needs no number, so an empty field passes while the switch is on. Otherwise the
    // one test is for emptiness; the digits are not examined.
    if (fieldSwitch->getSwitchOnState())
        return true;
    if (inputField->getValueText().isEmpty()) {
        fwin::Alert(tr("Invalid Number"));
        return false;
    }
    return true;
}

void CallForward::slotSaveButtononSigClicked()
{
    T(QStringLiteral("slotSaveButtononSigClicked"));
    if (!validateViewData()) {
        // The detail page stays open with its input, and focus goes back so that the user can
        // correct it.
        changeFocus(true);
        return;
    }
    fwin::SetFocusPos(0);
    procSaveButtonClicked();
}

void CallForward::procSaveButtonClicked()
{
    // No request is sent here. The window returns to the type page first and the signal goes last,
    // so directly connected slots find that page already shown.
    inputField->setValueFocus(false);
    fwin::SetFocusPos(0);
    detailPage->clearFocus();
    callFwdChangeVisibility(false);
    setFocus(Qt::OtherFocusReason);
    typePage->show();
    adjustTitleBarWidth();
    emit sigSaveClicked();
}

bool CallForward::submitViewData()
{
    QString destNumber;
    quint8 tacId = 0;
    quint8 destType = kDestVoicemail;
    // With voicemail the request keeps an empty number and code id 0. With a number the id comes
    // from the selected row: row 1 holding id 3 sends 3, and no selection sends 1.
    if (!fieldSwitch->getSwitchOnState()) {
        destNumber = inputField->getValueText();
        // Never an id outside 1-6, whatever a rebuilt list left behind.
        const int port = tacListModel->getPortType(selectedIndex);
        tacId = (selectedIndex >= 0 && selectedIndex <= 5 && port >= 1 && port <= 6) ? quint8(port) : 1;
        destType = kDestNumber;
    }
    T(QStringLiteral("submitViewData >> tab :%1 type :%2 destType :%3 tacId :%4")
          .arg(currentTab)
          .arg(callFwdType)
          .arg(destType)
          .arg(tacId));
    bool sent = false;
    if (currentTab >= 0 && currentTab <= 3) {
        // Mind the argument order: this model takes tacId before destType, the other two take
        // destType before tacId. Both are quint8, so the compiler would not notice a swap.
        if (callFwdType == kNotRegistered) {
            CallFwdNotRegister *model = gCallFwdNotRegisterDb;
            sent = model && model->submitViewData(quint8(currentTab), tacId, destType, destNumber);
        } else if (currentTab == 0) {
            CallFwd *model = gCallFwdDb;
            sent = model && model->submitViewData(quint8(callFwdType), destType, tacId, destNumber, dualRingFlag);
        } else {
            CallFwdScheduled *model = gCallFwdScheduledDb;
            sent = model && model->submitViewData(quint8(currentTab - 1), quint8(callFwdType), destType, tacId,
                                                  destNumber, dualRingFlag);
        }
    }
    if (!sent)
        return false;
    fwin::MarkProcessing(kFeature);
    updateCallForwadData();
    return true;
}

// --- Dual ring ---

void CallForward::slotDualRingButtononSigClicked()
{
    T(QStringLiteral("slotDualRingButtononSigClicked"));
    // On the detail page the button just flips the pending flag, which Save sends along. On the
    // type page it acts on the stored forward at once.
    if (detailPage->isVisible()) {
        setDualRingFlag(!dualRingFlag);
        changeFocus(true);
        return;
    }
    submitDualRingData();
}

void CallForward::submitDualRingData()
{
    if (!fwin::RequestGate(0))
        return;
    bool sent = false;
    // Neither request carries dualRingFlag. The picture changes when updateCallForwadData next
    // reads the model.
    if (currentTab == 0) {
        CallFwd *model = gCallFwdDb;
        sent = model && model->submitDualRingViewData();
    } else if (currentTab >= 1 && currentTab <= 3) {
        CallFwdScheduled *model = gCallFwdScheduledDb;
        sent = model && model->submitDualRingViewData(quint8(currentTab - 1));
    }
    if (sent)
        fwin::MarkProcessing(kFeature);
    else
        fwin::Toast(uiMsgCantServe);
}

// --- Answers ---

void CallForward::procResponseRecieved()
{
    // The answer may arrive after another feature has been opened. The rows are then left alone,
    // but the blocking feature is changed in either case.
    if (fwin::OpenedFeature() == kFeature)
        updateCallForwadData();
    if (gMenuScreen != nullptr)
        gMenuScreen->ChangeBlockingFeature(200);
}

void CallForward::slotOnSigCallFwdRespReceived()
{
    // All three answers share one path, because a redraw reads the plain, scheduled and
    // not-registered models together.
    procResponseRecieved();
}

void CallForward::slotOnSigCallFwdNotRegRespReceived()
{
    procResponseRecieved();
}

void CallForward::slotOnSigCallFwdScheduledRespReceived()
{
    procResponseRecieved();
}
