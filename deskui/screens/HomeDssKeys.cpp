// Home screen: the soft DSS keys of pages 2 to 4.
#include "HomeScreen.h"

#include "AppMenu.h"
#include "BlfSubscription.h"
#include "CallHandler.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "HomeScreenParts.h"
#include "MainWindow.h"
#include "MouseArea.h"
#include "SoftDsskeyButton.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>
#include <QScrollArea>

using namespace home;

namespace {

// The kind of target a key is programmed with; the click handler picks the request by it.
enum {
    BlfExtension = 0,
    BlfIntercom = 1,
    BlfTrunk = 2,
    BlfCorporate = 3,
    BlfExternal = 4,
    // A key with nothing assigned: a tap or a hold opens the assign list instead of calling.
    BlfFree = 5,
};
// The presence status that turns a tap on an extension or trunk key from a call into a pickup.
const int kRinging = 8;

}  // namespace

bool HomeScreen::validateDssKeyIndex(int index) const
{
    // The unsigned comparison covers both ends at once: -1 becomes 4294967295 and fails just like
    // an index past the last key.
    if (unsigned(index) < unsigned(kDssKeys))
        return true;
    CriticalMsg(QStringLiteral(" HomeScreen::validateDssKeyIndex >> Invalid Index :") + QString::number(index));
    return false;
}

void HomeScreen::updateSoftDssKey(int index, QString name, int status, QString message, int blfType)
{
    if (!validateDssKeyIndex(index))
        return;
    SoftDsskeyButton *key = softDssKeys[index];
    key->setName(name);
    key->changeStatusBlfPresence(status);
    key->setMessage(message);
    key->changeBlfType(blfType);
}

void HomeScreen::slotonSigUpdateBlfInHomescreen(quint8 keyIndex, QString name, quint8 status, QString message,
                                                quint8 blfType)
{
    qDebug().noquote() << " HomeScreen::slotonSigUpdateBlfInHomescreen >> keyIndex :" << keyIndex << " name :" << name
                       << " status :" << status << " message :" << message << " blfType :" << blfType;
    updateSoftDssKey(keyIndex, name, status, message, blfType);
}

void HomeScreen::slotonSigUpdateSoftKeyHomescreen(quint8 keyIndex, QString name, quint8 blfType)
{
    qDebug().noquote() << " HomeScreen::slotonSigUpdateSoftKeyHomescreen >> keyIndex :" << keyIndex << " name :"
                       << name << " blfType :" << blfType;
    // A changed assignment clears the message and passes -1, which can't be mistaken for a
    // reported status because those arrive as quint8, 0 to 255.
    updateSoftDssKey(keyIndex, name, -1, QString(), blfType);
}

void HomeScreen::slotSoftDssPressEvent(int, QMouseEvent *mouse, int keyIndex)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotSoftDssPressEvent << key :" << keyIndex;
    if (mouse != nullptr)
        pressPoint = mouse->position().toPoint();
    dssKeyPressed = true;
    pageFlickable.scrollLock = true;
    sendBacklightON();
    isPressed = true;
    dssDeleteHandled = false;
    // Pressing another key ends delete mode on the old one. This has to run while
    // pressedDssIconSeq still names the old key, and after dssDeleteHandled was cleared, since
    // processDeleteFlag sets it again so that the rest of this touch neither calls nor holds.
    if (keyIndex != pressedDssIconSeq)
        processDeleteFlag();
    pressedDssIconSeq = keyIndex;
    if (!validateDssKeyIndex(keyIndex))
        return;
    SoftDsskeyButton *key = softDssKeys[keyIndex];
    // Still true only when the key in delete mode is itself pressed again.
    if (dssDeleteMode) {
        BlfSubscription *blf = gBlfSubscriptionDb;
        // The right half of the key deletes, the left half just cancels: on a key 100 wide, x = 51
        // removes the entry and x = 50 does not.
        if (blf != nullptr && pressPoint.x() > key->width() / 2)
            blf->removeBlfSubscription(quint8(keyIndex));
        processDeleteFlag();
        dssDeleteHandled = true;
        return;
    }
    // A touch that has just cancelled delete mode on another key gets no pressed look.
    if (!dssDeleteHandled)
        key->changePressed(true);
}

void HomeScreen::slotSoftDssReleaseEvent(int, QMouseEvent *, int keyIndex)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotSoftDssReleaseEvent << key :" << keyIndex;
    dssKeyPressed = false;
    if (validateDssKeyIndex(keyIndex))
        softDssKeys[keyIndex]->changePressed(false);
    // Undoes the deactivation made when a hold on a free key opened the assign list.
    pageFlickable.activateOn(pageArea);
}

void HomeScreen::slotSoftDssPressAndHoldEvent(int, int keyIndex, QMouseEvent *)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotSoftDssPressAndHoldEvent >> key :" << keyIndex;
    pageFlickable.scrollLock = false;
    if (!validateDssKeyIndex(keyIndex) || !softDssKeys[keyIndex]->getEnable())
        return;
    // The touch was already dropped by a move off the key, or spent on delete mode, so the hold
    // does nothing and the click is blocked too.
    if (!isPressed || dssDeleteHandled) {
        isPressed = false;
        return;
    }
    SoftDsskeyButton *key = softDssKeys[keyIndex];
    if (key->getBlfType() == BlfFree) {
        pageFlickable.deactivateFrom(pageArea);
        openAssignSoftKeyList();
        // Clearing isPressed keeps the click that may follow this hold from opening the list a
        // second time.
        isPressed = false;
        return;
    }
    // A programmed key enters delete mode. It stays there after the finger lifts, until the next
    // key press, a menu-bar press or slotDssProcessDeleteImage calls processDeleteFlag.
    dssDeleteMode = true;
    key->changeIsDeleteImage(true);
    deleteModeTopArea->show();
    deleteModeTopArea->raise();
    deleteModeBottomArea->show();
    deleteModeBottomArea->raise();
    // Keeps the end of this hold from being taken as a tap and placing a call.
    isPressed = false;
}

// Common end of the call requests from the DSS keys: the call screen takes over only when the
// request went out; otherwise the user gets a toast and stays here.
void HomeScreen::afterCallRequest(bool sent, int feature)
{
    if (!sent)
        toast(QObject::tr("Can't serve the request. Wait and try again, or restart the phone"));
    else if (gCallScreen != nullptr)
        gCallScreen->makeCallFeature(feature);
}

void HomeScreen::sendBlfCall(quint8 feature, const QString &number, const QString &calling, quint8 channel,
                             quint16 portType, quint16 index)
{
    // A missing call handler counts as a failed send, so the user sees the same toast.
    const bool sent = gCallHandlerDb != nullptr
                      && gCallHandlerDb->sendBlfCallFeature(feature, number, calling, channel, portType, index);
    afterCallRequest(sent, feature);
}

void HomeScreen::slotSoftDssClickEvent(int, QMouseEvent *, int keyIndex)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotSoftDssClickEvent << key :" << keyIndex;
    if (!validateDssKeyIndex(keyIndex))
        return;
    SoftDsskeyButton *key = softDssKeys[keyIndex];
    // isPressed is false after a hold or after the finger slid off the key, and dssDeleteHandled
    // is true when the press served delete mode; neither may place a call.
    if (!key->getEnable() || dssDeleteHandled || !isPressed)
        return;
    const int type = key->getBlfType();
    if (type == BlfFree) {
        openAssignSoftKeyList();
        return;
    }
    // Without the key table no key is programmed: nothing to call.
    BlfSubscription *blf = gBlfSubscriptionDb;
    if (blf == nullptr)
        return;
    const quint8 k = quint8(keyIndex);
    const QString number = blf->getNumber(k);
    const QString name = blf->getName(k);
    // The request carries the contact index in 16 bits, so the low 16 bits are kept.
    const quint16 contact = quint16(blf->getContactIndex(k) & 0xffff);
    const bool ringing = key->getStausBlfPresence() == kRinging;
    // Answers a call ringing at the key's target. The class of service of the pickup feature is
    // tested first. The called party is looked up by the key's number, even for a trunk, where the
    // port goes out as the target.
    const auto pickUp = [&](quint8 feature, const QString &port, quint8 channel, quint16 portType) {
        if (gAppMenuDb == nullptr || !gAppMenuDb->getCosEnableFlag(feature)) {
            toast(tr("DSS Call Pickup not allowed"));
            return;
        }
        sendBlfCall(feature, port, blf->getCalledPartyNumber(number), channel, portType, 0);
    };
    switch (type) {
    case BlfExtension:
    case BlfIntercom:
        // Both extension kinds share one pickup feature when ringing; otherwise they differ in the
        // call feature, 48 being the id that also gates the intercom row in openAssignSoftKeyList.
        if (ringing)
            pickUp(103, number, 0, 0);
        else
            sendBlfCall(type == BlfExtension ? 6 : 48, number, QString(), 0, 0, contact);
        break;
    case BlfTrunk: {
        const QString port = blf->getPortNumber(k);
        const quint8 channel = blf->getChannelNumber(k);
        const quint16 portType = blf->getPortTypeByNumber(k);
        if (ringing)
            pickUp(104, port, channel, portType);
        else
            sendBlfCall(105, port, QString(), channel, portType, contact);
        break;
    }
    case BlfCorporate:
        // While ringing, a corporate or external key ignores the tap: these two kinds have no
        // pickup.
        if (!ringing)
            sendBlfCall(6, number, QString(), 0, 0, contact);
        break;
    case BlfExternal:
        if (!ringing) {
            // An external number goes out with its name through the call log's redial request
            // instead of sendBlfCall, but ends in the same afterCallRequest.
            const bool sent = gCallHandlerDb != nullptr
                              && gCallHandlerDb->sendCallFromCallLogRedial(7, name, number, 2, QString(), 15, 0, 0, 3);
            afterCallRequest(sent, 7);
        }
        break;
    default:
        break;
    }
}

void HomeScreen::openAssignSoftKeyList()
{
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    if (list == nullptr)
        return;
    dssOptionModel->clearModel();
    dssOptionModel->addModelData(tr("Extension"), QString());
    // With the intercom row the row numbers equal the BLF types, 0 Extension to 4 External.
    // Without it the later rows move up by one, so Trunk is row 1 while its type is 2.
    // m_optionCount has to match the rows added.
    if (gAppMenuDb != nullptr && gAppMenuDb->getCosEnableFlag(48)) {
        dssOptionModel->addModelData(tr("Extension with Intercom"), QString());
        list->m_optionCount = 5;
    } else {
        list->m_optionCount = 4;
    }
    dssOptionModel->addModelData(tr("Trunk"), QString());
    dssOptionModel->addModelData(tr("Corporate Directory"), QString());
    dssOptionModel->addModelData(tr("External Number"), QString());
    dssOptionModel->refresh();
    list->comboVisibleChanged(true);
    if (list->m_titleLabel != nullptr)
        list->m_titleLabel->changeText(tr("Assign Softkey"));
    list->SetModel(dssOptionModel);
    list->m_ownerName = QStringLiteral("HomeScreen");
    list->m_isDoubleClickMode = false;
    isOptionListBlf = true;
    list->setSelectedOptionIndex(0);
    list->visibleChanged(true);
    // The list opens on row 0 and the index is then set to -1, outside its rows, so no entry stays
    // chosen until the user taps one.
    list->setSelectedOptionIndex(-1);
}

// Leaves delete mode and does nothing outside it, so press handlers can call it freely. It works
// on pressedDssIconSeq, so call it before that changes.
void HomeScreen::processDeleteFlag()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::processDeleteFlag << flag :" << Bool(dssDeleteMode) << "key :"
                           << pressedDssIconSeq;
    if (!dssDeleteMode)
        return;
    deleteModeTopArea->hide();
    deleteModeBottomArea->hide();
    if (unsigned(pressedDssIconSeq) < unsigned(kDssKeys)) {
        softDssKeys[pressedDssIconSeq]->changeIsDeleteImage(false);
        softDssKeys[pressedDssIconSeq]->changePressed(false);
        // Marks the current touch as used up; the next key press clears it.
        dssDeleteHandled = true;
        dssDeleteMode = false;
    }
}

void HomeScreen::slotDssProcessDeleteImage(QMouseEvent *)
{
    processDeleteFlag();
}

void HomeScreen::enableDisableDssSoftKey(int index, bool flag)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::enableDisableDssSoftKey >> index :" << index << " flag :" << Bool(flag);
    // A disabled key still shows its press, but the click and hold handlers test getEnable() and
    // ignore it.
    if (validateDssKeyIndex(index))
        softDssKeys[index]->changeEnable(flag);
}

void HomeScreen::enableAllDssSoftKey()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::enableAllDssSoftKey";
    for (SoftDsskeyButton *key : softDssKeys)
        key->changeEnable(true);
}

void HomeScreen::slotonSigEnableAllsoftDssKey()
{
    qDebug().noquote() << " HomeScreen::slotonSigEnableAllsoftDssKey";
    enableAllDssSoftKey();
}

void HomeScreen::slotonSigReceiveResponseCode(quint8 reponseCode)
{
    qDebug().noquote() << " HomeScreen::slotonSigReceiveResponseCode >> reponseCode :" << reponseCode;
    if (reponseCode == 1)
        toast(tr("BLF Subscription not allowed. BLF Status will not be updated."));
    else if (reponseCode == 2)
        toast(tr("Request rejected. BLF Status will not be updated."));
    // The keys are enabled again whatever the code, including the codes that show no toast.
    enableAllDssSoftKey();
}
