/*
 * Offers two choices for Call Park or Call Retrieve and turns the tapped one into a request. A tap
 * stores 0 or 1 in statusValue and emits sigCallClicked; processCallClicked then combines that
 * value with the open feature, sends the request and passes the screen on to the call. The general
 * orbit is the exception: it needs a number, so the window hides itself and opens gCallFeature.
 * While that window is visible this one refuses to appear and hands any focus on to it.
 */
#include "CallFeatureOptions.h"

#include "CallFeature.h"
#include "CallHandler.h"
#include "CallScreenBase.h"
#include "FeatureWindowKit.h"
#include "MainWindow.h"
#include "MenuScreenBase.h"
#include "RowElementType9.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>

namespace {

// 71 and 25 are features the host can have open here; 72, 73 and 26 are the requests that
// processCallClicked derives from them.
const int kCallRetrieve = 25;
const int kCallPark = 71;
const int kPersonalPark = 72;
const int kGeneralPark = 73;
const int kPersonalOrbit = 26;

bool CallFeatureShown()
{
    return gCallFeature != nullptr && gCallFeature->isVisible();
}

}  // namespace

CallFeatureOptions::CallFeatureOptions(QWidget *parent, bool visible) : FeatureWindowBase(parent), optionRect(this)
{
    qDebug().noquote() << " CallFeatureOptions >> Constructor";
    setObjectName("Call Feature options");
    if (parent != nullptr)
        setGeometry(parent->geometry());
    else
        setGeometry(0, 0, 480, 272);
    setVisible(visible);
    // Leaves the 46 px title strip free: 272 - 46 = 226.
    optionRect.setGeometry(0, 46, width(), 226);
    option1 = new RowElementType9(&optionRect, QString(), true);
    option1->setGeometry(0, 0, 480, 50);
    option2 = new RowElementType9(&optionRect, QString(), true);
    option2->move(0, 50);
    connect(option1, &RowElementType9::sigClicked, this, &CallFeatureOptions::slotOption1Clicked);
    connect(option2, &RowElementType9::sigClicked, this, &CallFeatureOptions::slotOption2Clicked);
}

// The rows are children of optionRect, which is a member and is destroyed after this body. By then
// it has no heap children left, and it removes itself from the window before the base class
// deletes the window's children.
CallFeatureOptions::~CallFeatureOptions()
{
    qDebug().noquote() << " CallFeatureOptions >> Destructor";
    disconnect(option1, nullptr, this, nullptr);
    disconnect(option2, nullptr, this, nullptr);
    delete option1;
    delete option2;
}

void CallFeatureOptions::changeVisibility(bool flag)
{
    fwin::Trace(QStringLiteral(" CallFeatureOptions::changeVisibility %1").arg(flag ? "true" : "false"));
    if (flag == isVisible())
        return;
    if (!flag) {
        setVisible(false);
        return;
    }
    // Both windows serve Call Retrieve, and the one asking for the orbit number takes precedence.
    if (CallFeatureShown())
        return;
    setVisible(true);
    fwin::SetFocusPos(0);
    const int feature = fwin::OpenedFeature();
    if (feature == kCallPark) {
        fwin::SetTitle(tr("Call Park"));
        option1->textLabel()->changeText(tr("Personal Park"));
        option2->textLabel()->changeText(tr("General Park"));
    } else if (feature == kCallRetrieve) {
        fwin::SetTitle(tr("Call Retrieve"));
        option1->textLabel()->changeText(tr("Personal Orbit"));
        option2->textLabel()->changeText(tr("General Orbit"));
    } else {
        WarningMsg(QStringLiteral("invalid feature access %1").arg(feature));
    }
}

void CallFeatureOptions::changeFocus(bool flag)
{
    fwin::Trace(QStringLiteral(" CallFeatureOptions::changeFocus %1").arg(flag ? "true" : "false"));
    if (!flag || flag == hasFocus())
        return;
    // Focus meant for this window goes to the call-feature window if that one is showing, and this
    // window steps aside.
    if (CallFeatureShown()) {
        if (CallFeature *feature = gCallFeature)
            feature->changeFocus(true);
        changeVisibility(false);
        return;
    }
    setFocus(Qt::OtherFocusReason);
}

void CallFeatureOptions::slotOption1Clicked()
{
    fwin::Trace(" CallFeatureOptions::slotOption1Clicked");
    // Stored before the signal, since processCallClicked reads it and may run inside the emit.
    statusValue = 0;
    emit sigCallClicked();
}

void CallFeatureOptions::slotOption2Clicked()
{
    fwin::Trace(" CallFeatureOptions::slotOption2Clicked");
    statusValue = 1;
    // General Park needs no number and can be requested at once, unlike the general orbit.
    if (fwin::OpenedFeature() != kCallRetrieve) {
        emit sigCallClicked();
        return;
    }
    // General orbit: the call-feature window asks for the orbit number.
    changeVisibility(false);
    if (CallFeature *feature = gCallFeature) {
        // Showing comes first because it sets the focus position to the number row, and
        // changeFocus gives the field the focus only at that position.
        feature->changeVisibility(true);
        feature->changeFocus(true);
    }
}

// Maps feature and option to a request: 71 with option 0 gives 72, 71 with option 1 gives 73, and
// 25 with option 0 gives 26. Returns true only if the request was sent.
bool CallFeatureOptions::processCallClicked()
{
    fwin::Trace(" CallFeatureOptions::processCallClicked");
    const int feature = fwin::OpenedFeature();
    int request = 0;
    bool sent = false;
    if (feature == kCallPark) {
        if (statusValue != 0 && statusValue != 1) {
            WarningMsg(QStringLiteral("invalid statusvalue in the Call Park %1").arg(statusValue));
            return false;
        }
        request = statusValue == 0 ? kPersonalPark : kGeneralPark;
        sent = gCallHandlerDb != nullptr && gCallHandlerDb->sendFacility(quint8(request));
    } else if (feature == kCallRetrieve) {
        // Option 1 of Call Retrieve is not sent from here, since its number is entered and sent
        // through the call-feature window.
        if (statusValue != 0) {
            WarningMsg(QStringLiteral("invalid statusvalue in the callRetrieve %1").arg(statusValue));
            return false;
        }
        request = kPersonalOrbit;
        sent = gCallHandlerDb != nullptr && gCallHandlerDb->sendCallFeature(quint8(request));
    } else {
        statusValue = -1;
        return false;
    }
    // The choice is used up whether or not the send worked. The value -1 is refused by both
    // branches above, so another attempt needs a new tap.
    statusValue = -1;
    if (!sent) {
        fwin::Toast(uiMsgCantServe);
        return false;
    }
    if (gCallScreen != nullptr)
        gCallScreen->makeCallFeature(request);
    if (gMenuScreen != nullptr)
        gMenuScreen->closeForCall();
    return true;
}
