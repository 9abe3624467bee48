// The call-target pop-up list and the one-touch transfer.

#include "CallScreen.h"

#include "ActiveCallBox.h"
#include "CallEditBox.h"
#include "FacilityBar.h"

#include "BaseConfig.h"
#include "CallHandler.h"
#include "CallScreenListModel.h"
#include "CallScreenParts.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "ConferenceCallView.h"
#include "ConfirmationDialog.h"
#include "DigitMsgHandler.h"
#include "Image.h"
#include "MainWindow.h"
#include "OneTouchTransfer.h"
#include "PendingCallModel.h"
#include "PendingCallView.h"
#include "PopOverList.h"
#include "Rectangle.h"
#include "SliderNotification.h"
#include "TextLabel.h"
#include "TextLookup.h"
#include "UiConstants.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace callscreen;

// --- Call-target pop-up and one-touch transfer ---

void CallScreen::setPendingListCount(int count)
{
    pendingListCount = count;
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::setPendingListCount : ") + QString::number(count));
}

// Fills the call-target list in two passes. The first counts the usable rows and settles whether a
// list is needed; the second fills it. With pending states 8, 3 and 14, found is 2, the list gets
// those two plus "New number", and the option count ends at 3.
void CallScreen::updateCallListModel(int facility)
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::updateCallListModel Facility : ") + QString::number(facility));
    if (callListModel->rowCount() > 0)
        callListModel->clearModel();
    setPendingListCount(0);
    if (facility == 83) {
        callList->m_titleLabel->changeText(tr("Transfer to"));
        isConferenceList = false;
    } else if (facility == 61) {
        callList->m_titleLabel->changeText(tr("Conference with"));
        isConferenceList = true;
    }
    PendingCallModel *pending = gPendingCallModelDb;
    // A missing pending model counts as zero rows, so the method leaves at the found == 0 test and
    // pending is never dereferenced.
    const int rows = pending != nullptr ? pending->listCount() : 0;
    int found = 0;
    for (int r = 0; r < rows; ++r) {
        const int state = pending->callState(quint8(r));
        if (state == 8 || state == 14 || state == 16)
            ++found;
    }
    setPendingListCount(found);
    // With nothing to choose from, the facility goes straight to the call handler and the pop-up
    // is not opened.
    if (found == 0) {
        if (gCallHandlerDb != nullptr)
            gCallHandlerDb->sendFacility(quint8(facility));
        return;
    }
    int built = 0;
    for (int r = 0; r < rows; ++r) {
        const int state = pending->callState(quint8(r));
        if (state == 8) {
            // A held call without a name is listed by its number.
            const QString name = pending->name(quint8(r));
            callListModel->insertModelData(pending->callId(quint8(r)), name.isEmpty() ? pending->number(quint8(r))
                                                                                      : name,
                                           8, built++);
        } else if (state == 14 || state == 16) {
            // A conference is listed under a fixed text and without a call id, so
            // slotOptionClicked has to recognise it by its state.
            callListModel->insertModelData(kNoCall, QStringLiteral("Current conference"), state, 0);
            ++built;
        }
    }
    callListModel->insertModelData(kNoCall, QStringLiteral("New number"), kNoCallState, 0);
    // With -1, a click handled before a row is chosen sends nothing and just closes the list.
    callList->m_selectedOptionIndex = -1;
    // Adds the "New number" entry, which the count of pending calls doesn't include.
    setPendingListCount(pendingListCount + 1);
    callList->SetModel(callListModel);
    callList->m_optionCount = pendingListCount;
    callList->comboVisibleChanged(true);
    callList->visibleChanged(true);
    // Told once the list is up and takes touches.
    qDebug().noquote() << QStringLiteral("CallScreen: call list shown with %1 rows").arg(callListModel->rowCount());
}

// Clearing drops the call ids and states of the rows, so a caller that needs them must read them
// first, as slotOptionClicked does.
void CallScreen::closeCallList()
{
    callList->visibleChanged(false);
    if (callListModel->rowCount() > 0)
        callListModel->clearModel();
}

void CallScreen::slotOptionClicked()
{
    const int row = callList->m_selectedOptionIndex;
    CallHandler *call = gCallHandlerDb;
    if (call != nullptr) {
        if (row == 0) {
            call->sendFeatureRequest(kNoCall, 83);
        } else if (row > 0 && row < callListModel->rowCount()) {
            // Rows after the first are told apart by state. A held call is named by its id, with
            // 93 for a conference list and 101 for a transfer list. A conference row sends
            // facility 102 from a conference list; from a transfer list it sends nothing, and the
            // list still closes.
            const int state = callListModel->getCallState(row);
            if (state == 8)
                call->sendFeatureRequest(quint8(callListModel->getCallId(row)), isConferenceList ? 93 : 101);
            else if ((state == 14 || state == 16) && isConferenceList)
                call->sendFacility(102);
        }
    }
    closeCallList();
}

void CallScreen::slotClosePopUpList()
{
    closeCallList();
}

// Sends nothing itself: it tells whether a one-touch transfer may be asked for now, which takes
// both a visible one-touch control and an enabled icon.
bool CallScreen::sendOneTouchRequest()
{
    return activeCallBox->getIsOneTouchVisible() && oneTouchTransferIcon->isEnabled();
}

void CallScreen::slotOneTouchTransfereIconClicked(int, QMouseEvent *event)
{
    // The mouse event must lie inside the icon, so a press dragged off it is dropped.
    if (event == nullptr || !oneTouchTransferIcon->contentsRect().contains(event->position().toPoint()))
        return;
    if (!sendOneTouchRequest() || gCallHandlerDb == nullptr)
        return;
    const OneTouchTransfer *transfer = gOneTouchTransferDb;
    // Without a transfer object the request still goes out, with an empty number.
    gCallHandlerDb->sendoneTouchTransferRequest(transfer != nullptr ? transfer->getOneTouchTramsferNum() : QString());
}

void CallScreen::slotResponseReceived(bool flag)
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" CallScreen::slotResponseReceived Enable : ") + Bool(flag));
    // Disabling the icon also makes sendOneTouchRequest return false, so clicks are ignored until
    // a response enables it again. The opacity only shows this state.
    oneTouchTransferIcon->setEnabled(flag);
    oneTouchTransferIcon->setOpacity(flag ? 1.0f : 0.3f);
}
