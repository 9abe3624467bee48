/*
 * Shows the current call as a picture with name, number and status, as a message, as a conference
 * picture or as a box for digits. updateView looks up CallScreen's active call in gCallHandlerDb
 * and chooses the display by currentCallState; states without a display of their own go through
 * showSpecialCallType and then showNormalCall. The small setters also move the lines below them,
 * so their order matters. A change of state is signalled to the box itself, which resizes and
 * reloads the facility bar. Speech time is counted here each second and matched with the handler
 * on refresh. setEditBox, setNameNumber, displayLocalProceeding and displayErrorMsg fill the box
 * without reading a call's data.
 */
#include "ActiveCallBox.h"

#include "CallEditBox.h"
#include "CallScreen.h"
#include "FacilityBar.h"

#include "BaseConfig.h"
#include "CallHandler.h"
#include "Image.h"
#include "MainWindow.h"
#include "OneTouchTransfer.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>

namespace {

const QString kWhite = QStringLiteral("#FFFFFF");
const QString kGrey = QStringLiteral("#B2B2B2");
// The state used when there is no CallHandler; updateView has no case for it, so it ends in the
// normal-call display.
const int kNoCallState = 23;

QString Pic(const char *file)
{
    return imagePathPrefix + QLatin1String(file);
}

TextLabel *Line(QWidget *parent, int x, int y, int px, const QString &color, TextLabelAlignment_e anchor,
                int maxWidth, const QString &text = QString())
{
    return new TextLabel(x, y, px, text, parent, color, uiFontFamily, anchor, 0, false, quint16(maxWidth), 0, true,
                         1, false, Qt::ElideRight, Qt::AlignJustify);
}

Image *Picture(QWidget *parent, int x, int y, const QString &source, pointParaType_e anchor)
{
    return new Image(x, y, source, parent, anchor, 0, true, true, true, false);
}

QString Pad(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool IsConferenceState(int state)
{
    return state >= 13 && state <= 16;
}

}  // namespace

ActiveCallBox::ActiveCallBox(QWidget *parent, int x, int y, int w, int h, bool visible) : QWidget(parent)
{
    setObjectName(QStringLiteral("ActiveCallBox"));
    speechTimer.setObjectName(QStringLiteral("speechTimer"));
    // Created first because its height decides where the message area goes and where the name
    // block sits under a call type.
    personIcon = Picture(this, w / 2, 6, Pic("Call_PersonIcon.png"), IMAGE_TOP_CENTER);
    const int H = personIcon->height();

    messageArea = new QWidget(this);
    messageArea->setGeometry(0, H / 2 - h / 2, w, h);
    messageArea->hide();
    messageLabel = Line(messageArea, w / 2, h / 2, 18, kWhite, TEXT_CENTER, w);

    infoArea = new QWidget(this);
    infoArea->setGeometry(0, 0, w, h);
    infoArea->hide();
    callTypeLabel = Line(infoArea, w / 2, 0, 18, kWhite, TEXT_TOP_CENTER, w);

    nameBlock = new QWidget(infoArea);
    nameBlock->setGeometry(0, 20, w, 45);
    nameLabel = Line(nameBlock, w / 2, 0, 22, kWhite, TEXT_TOP_CENTER, w);
    numberLabel = Line(nameBlock, w / 2, 0, 18, kGrey, TEXT_TOP_CENTER, w);
    redirectLabel = Line(nameBlock, w / 2, 0, 14, kGrey, TEXT_TOP_CENTER, w);
    // Room for all three lines plus two gaps of 3 pixels, the gap that setNameLineVisible and
    // setNumberText put between lines.
    nameBlock->resize(w, nameLabel->height() + numberLabel->height() + redirectLabel->height() + 6);
    nameLabel->hide();

    statusBlock = new QWidget(infoArea);
    statusBlock->setGeometry(0, 75, w, 32);
    statusLabel = Line(statusBlock, w / 2, 0, 16, kWhite, TEXT_TOP_CENTER, w);
    progressLabel = Line(statusBlock, w / 2, 0, 14, kGrey, TEXT_TOP_CENTER, w);
    statusBlock->resize(w, statusLabel->height() + progressLabel->height() + 2);
    statusLabel->hide();

    // Both pictures start without a parent because the indicator area is sized from their widths;
    // they join it once it exists.
    recordIcon = Picture(nullptr, 0, 0, Pic("FacilityInfo_Record.png"), IMAGE_TOP_LEFT);
    chainingIcon = Picture(nullptr, 0, 0, Pic("FacilityInfo_Chaining.png"), IMAGE_TOP_LEFT);
    const int rw = recordIcon->width();
    const int cw = chainingIcon->width();
    indicatorArea = new QWidget(infoArea);
    indicatorArea->setGeometry(w - 298 - cw - rw, 75, rw + cw + 6, recordIcon->height());
    recordIcon->setParent(indicatorArea);
    chainingIcon->setParent(indicatorArea);
    // recordIcon keeps this place. placeChaining moves chainingIcon to its left while recording is
    // shown, and back here when it is not.
    recordIcon->resetGeometry(rw + 6, 0);
    recordIcon->hide();
    chainingIcon->resetGeometry(rw + 6, 0);
    chainingIcon->hide();

    conferenceArea = new QWidget(this);
    conferenceArea->setGeometry(0, 6, w, h);
    conferenceArea->hide();
    conferenceIcon = Picture(conferenceArea, w / 2, 0, Pic("Call_ConferenceIcon_Press.png"), IMAGE_TOP_CENTER);
    conferenceIcon->hide();
    conferenceLabel = Line(conferenceArea, w / 2, conferenceIcon->height() + 6, 18, kWhite, TEXT_TOP_CENTER, 0,
                           tr("Conference"));

    editBox = new CallEditBox(this, 0, 0, 1, false);
    editBox->move(w / 2 - editBox->width() / 2, h / 2 - editBox->height() / 2 - y);

    // The call-type rule places by the box's own size.
    setGeometry(x, y, w, h);
    setCallTypeShown(false);

    speechTimer.setInterval(1000);
    connect(&speechTimer, &QTimer::timeout, this, &ActiveCallBox::speechTimerTimeout, Qt::UniqueConnection);
    connect(conferenceIcon, &Image::sigImageClicked, this, &ActiveCallBox::slotConferenceIconClicked,
            Qt::UniqueConnection);
    connect(conferenceIcon, &Image::sigImagePressed, this, &ActiveCallBox::slotConferenceIconPressed,
            Qt::UniqueConnection);
    connect(conferenceIcon, &Image::sigImageRelease, this, &ActiveCallBox::slotConferenceIconReleased,
            Qt::UniqueConnection);
    // A signal to the box's own slot, run directly, so the size and stacking are changed before
    // changeActiveCallState goes on.
    connect(this, &ActiveCallBox::sigActiveCallStateChanged, this, &ActiveCallBox::slotActiveCallStateChanged,
            Qt::UniqueConnection);
    setVisible(visible);
    qDebug().noquote() << "Active Call Box Constructor Start";
}

ActiveCallBox::~ActiveCallBox()
{
    // The timer and the signals are cut before any child goes. Deleting an area takes its labels
    // and pictures along, so those are not deleted one by one.
    speechTimer.stop();
    disconnect(&speechTimer, nullptr, this, nullptr);
    disconnect(conferenceIcon, nullptr, this, nullptr);
    disconnect(this, &ActiveCallBox::sigActiveCallStateChanged, this, &ActiveCallBox::slotActiveCallStateChanged);
    delete editBox;
    delete conferenceArea;
    delete infoArea;
    delete messageArea;
    delete personIcon;
}

int ActiveCallBox::getCallEditMode() const
{
    return editBox->getEditMode();
}

void ActiveCallBox::setCallEditMode(int mode)
{
    editBox->setEditMode(mode);
}

// --- Internal steps ---

void ActiveCallBox::setInfoVisible(bool visible)
{
    infoArea->setVisible(visible);
    nameBlock->setVisible(visible);
    statusBlock->setVisible(visible);
    indicatorArea->setVisible(visible);
}

// An empty name hides its line, and the number moves up into its place.
void ActiveCallBox::setNameText(const QString &text)
{
    nameLabel->changeText(text);
    setNameLineVisible(!text.isEmpty());
}

void ActiveCallBox::setNameLineVisible(bool visible)
{
    nameLabel->setVisible(visible);
    numberLabel->setOffset(quint16(nameBlock->width() / 2), quint16(visible ? nameLabel->height() + 3 : 0));
}

void ActiveCallBox::setNumberText(const QString &text)
{
    numberLabel->changeText(text);
    // Works from numberLabel's current y, which setNameText decides, so the name must be set
    // before the number.
    redirectLabel->setOffset(quint16(nameBlock->width() / 2),
                             quint16(numberLabel->y() + (text.isEmpty() ? 0 : numberLabel->height() + 3)));
    // With a call type shown the block starts 10 pixels below the picture's height; otherwise at
    // 20, or at 38 when there is no number. setCallTypeShown repeats this rule and must agree with
    // it.
    nameBlock->move(0, isCallTypeShown ? personIcon->height() + 10 : (text.isEmpty() ? 38 : 20));
}

void ActiveCallBox::setStatusText(const QString &text)
{
    statusLabel->changeText(text);
    progressLabel->setOffset(quint16(statusBlock->width() / 2),
                             quint16(text.isEmpty() ? 0 : statusLabel->height() + 2));
    statusLabel->setVisible(!text.isEmpty());
}

void ActiveCallBox::setCallTypeShown(bool shown)
{
    const int H = personIcon->height();
    callTypeLabel->setVisible(shown);
    isCallTypeShown = shown;
    // The call type sits at the top, so the picture and the message area move down from 6 to 17.
    personIcon->resetGeometry(width() / 2, shown ? 17 : 6);
    messageArea->move(messageArea->x(), H / 2 - height() / 2 + (shown ? 17 : 6));
    nameBlock->move(0, shown ? H + 10 : (numberLabel->getText().isEmpty() ? 38 : 20));
}

void ActiveCallBox::setChainingVisible(bool visible)
{
    chainingIcon->setVisible(visible);
    if (visible)
        placeChaining();
}

void ActiveCallBox::setRecordVisible(bool visible)
{
    recordIcon->setVisible(visible);
    placeChaining();
}

void ActiveCallBox::placeChaining()
{
    // isVisibleTo asks about the picture's own state, so the answer is right even while the info
    // area is hidden and isVisible would be false. With both pictures 20 wide, recording is at 26
    // and chaining goes to 26 - 20 - 6 = 0.
    if (recordIcon->isVisibleTo(indicatorArea))
        chainingIcon->resetGeometry(recordIcon->x() - chainingIcon->width() - 6, 0);
    else
        chainingIcon->resetGeometry(recordIcon->width() + 6, 0);
}

void ActiveCallBox::showCallEditBox(bool show)
{
    editBox->changeVisibility(show);
    CallScreen *screen = CallScreen::instance();
    const int state = gMainWindow != nullptr ? gMainWindow->getCurrentScreenState() : -1;
    // Showing or hiding the edit box can move the focus, so it is handed back to the current
    // screen. On the call screen the edit box gets it after the screen, or the screen would take
    // it away again.
    if (state == ScreenCall) {
        if (screen != nullptr)
            screen->setFocus(Qt::OtherFocusReason);
        if (show)
            editBox->changeFocus(true);
    } else if (state == ScreenMenuView && gMenuView != nullptr) {
        gMenuView->setFocus(Qt::OtherFocusReason);
    } else if (state == ScreenHome && gHomeScreen != nullptr) {
        gHomeScreen->setFocus(Qt::OtherFocusReason);
    }
}

void ActiveCallBox::resetEditBox()
{
    // The digits are cleared while the box can still be seen; after hiding, isVisible would be
    // false and they would stay.
    if (editBox->isVisible())
        editBox->setDefaultData();
    showCallEditBox(false);
}

void ActiveCallBox::setDefaultData()
{
    messageArea->hide();
    setInfoVisible(false);
    conferenceArea->hide();
    resetEditBox();
}

void ActiveCallBox::setPersonPicture(const QString &file)
{
    personIcon->updateImageSource(file, false);
}

// --- Refresh from the active call ---

void ActiveCallBox::changeActiveCallState(int state)
{
    if (state == currentCallState)
        return;
    // Set before the signal, because the slot and the transfer check both read it.
    currentCallState = state;
    emit sigActiveCallStateChanged();
    isOneTouchTransferIconVisible();
}

void ActiveCallBox::updateView(int previousActiveCallId)
{
    // Starts from an empty box with the timer stopped, so nothing from the last call is left if
    // the new state shows less. The cases below then turn on what they need.
    messageArea->hide();
    setInfoVisible(false);
    conferenceArea->hide();
    redirectLabel->changeText(QString());
    speechTimerEnable(false);

    CallHandler *call = gCallHandlerDb;
    CallScreen *screen = CallScreen::instance();
    const quint8 activeId = quint8(screen != nullptr ? screen->getActiveCallId() : 255);
    const quint8 index = call != nullptr ? call->findlistIndexfromCallId(activeId) : 255;
    // The state comes first: the switch goes by it, and changing it resizes the box. Without a
    // handler the state is 23 and the edit mode 1.
    changeActiveCallState(call != nullptr ? call->activeCallState(index) : kNoCallState);
    editBox->setEditMode(call != nullptr ? call->activeCallEditMode(index) : 1);

    switch (currentCallState) {
    // These states take digits. Edit mode 0 is turned into 1 here, and the box is shown if it is
    // not up yet; its placeholder and scrolling come from the handler.
    case 1:
    case 18:
    case 19:
    case 20:
        setPersonPicture(Pic("Call_PersonIcon.png"));
        personIcon->show();
        if (editBox->getEditMode() == 0)
            editBox->setEditMode(1);
        if (screen != nullptr)
            screen->setIsDetailConferenceView(false);
        if (call != nullptr) {
            editBox->setScrollingFlag(call->activeCallScrolling(index));
            editBox->changePlaceHolderString(call->activeCallPlaceHolder(index));
        }
        if (!editBox->isVisible())
            showCallEditBox(true);
        if (gMainWindow != nullptr && gMainWindow->getCurrentScreenState() == ScreenCall)
            editBox->changeFocus(true);
        // Reloaded here as well, since changeActiveCallState does so just when the state number
        // changes.
        if (screen != nullptr && screen->getFacilityBar() != nullptr)
            screen->getFacilityBar()->reloadFacility();
        return;
    // These two states show the handler's message in place of name and number.
    case 6:
    case 7:
        setPersonPicture(Pic("Call_PersonIcon.png"));
        personIcon->show();
        if (screen != nullptr)
            screen->setIsDetailConferenceView(false);
        resetEditBox();
        messageArea->show();
        messageLabel->changeText(call != nullptr ? call->activeCallMessage(index) : QString());
        return;
    // Conference states leave the detail view as it is, while the other paths close it. States 14
    // and 16 differ from 13 and 15 in setting edit mode 1.
    case 13:
    case 15:
        personIcon->hide();
        resetEditBox();
        conferenceArea->show();
        return;
    case 14:
    case 16:
        personIcon->hide();
        editBox->setEditMode(1);
        resetEditBox();
        conferenceArea->show();
        return;
    default:
        break;
    }
    setPersonPicture(Pic("Call_PersonIcon.png"));
    personIcon->show();
    if (screen != nullptr)
        screen->setIsDetailConferenceView(false);
    // 26 matches no type in either switch, so a missing handler gives an ordinary call.
    const int callType = call != nullptr ? call->activeIcCallType(index) : 26;
    resetEditBox();
    if (showSpecialCallType(callType))
        return;
    showNormalCall(index, previousActiveCallId);
}

// Handles types whose picture and text replace name, number and status altogether. It returns
// false for the rest before touching anything, and updateView goes on with showNormalCall.
bool ActiveCallBox::showSpecialCallType(int callType)
{
    const char *picture = nullptr;
    QString text;
    switch (callType) {
    case 3: picture = "Call_AlarmIcon.png"; text = tr("Alarm call"); break;
    case 10: picture = "Call_PagingIcon.png"; text = tr("Paging call"); break;
    case 11: picture = "Call_AlarmIcon.png"; text = tr("Reminder call"); break;
    case 13: picture = "Call_IncomingIcon.png"; text = tr("Trunk Reservation call"); break;
    case 21: picture = "Call_IncomingIcon.png"; text = tr("Message Wait Notification"); break;
    case 23: picture = "Call_IncomingIcon.png"; text = tr("Security Alarm"); break;
    default: return false;
    }
    setPersonPicture(Pic(picture));
    setInfoVisible(true);
    setNameText(text);
    nameLabel->setFontSize(18);
    setNumberText(QString());
    setStatusText(QString());
    callTypeLabel->changeText(QString());
    progressLabel->changeText(QString());
    setCallTypeShown(true);
    // A paging call is treated as state 4 at once, whatever the handler reported, and the call
    // screen is brought forward.
    if (callType == 10) {
        changeActiveCallState(4);
        CallScreen *screen = CallScreen::instance();
        if (screen != nullptr)
            screen->setZvalue(1);
        if (gMainWindow != nullptr)
            gMainWindow->setViewZChanged(0);
    }
    return true;
}

void ActiveCallBox::showNormalCall(quint8 index, int previousActiveCallId)
{
    CallHandler *call = gCallHandlerDb;
    CallScreen *screen = CallScreen::instance();
    const int activeId = screen != nullptr ? screen->getActiveCallId() : 255;

    setInfoVisible(true);
    callTypeLabel->changeText(QString());
    progressLabel->changeText(QString());
    setCallTypeShown(false);
    nameLabel->setFontSize(22);
    // A true result withholds the caller: the name becomes Private and the number stays empty.
    if (call != nullptr && call->getCLIPresent(index)) {
        setNameText(tr("Private"));
        setNumberText(QString());
    } else {
        setNameText(call != nullptr ? call->activeCallName(index) : QString());
        setNumberText(call != nullptr ? call->activeCallNumber(index) : QString());
    }
    const QString redirectName = call != nullptr ? call->activeCallRedirectPartyName(index) : QString();
    const QString redirectNumber = call != nullptr ? call->activeCallRedirectPartyNumber(index) : QString();
    // The name is preferred to the number; with neither, the line stays empty as updateView left
    // it.
    if (!redirectName.isEmpty())
        redirectLabel->changeText(tr("From ") + redirectName);
    else if (!redirectNumber.isEmpty())
        redirectLabel->changeText(tr("From ") + redirectNumber);
    setChainingVisible(call != nullptr && call->activeCallChainingStatus(index));
    setRecordVisible(false);
    speechTimerEnable(call != nullptr && call->activeCallSpeechTimerEnable(index));

    // The timer was just started or stopped by the handler's answer. Outside state 4 it is stopped
    // again and the time returns to 0.
    if (!speechTimer.isActive() || currentCallState != 4) {
        speechTime = 0;
        formatSpeechTime();
        setStatusText(QString());
        speechTimerEnable(false);
    } else {
        const int value = call != nullptr ? call->activeCallSpeechTimerValue(index) : 0;
        // The local count is not set back for the same call: at 65 with 60 from the handler it
        // stays 65, with 70 it jumps to 70. A different call takes the handler's value either way.
        if ((previousActiveCallId == activeId && speechTime < value) || previousActiveCallId != activeId) {
            speechTime = quint16(qBound(0, value, 65535));
            formatSpeechTime();
            setStatusText(speechTimeText);
        }
    }

    // The progress message takes the status line when there is one; otherwise the fallback shows.
    // The progress line itself ends up empty in both cases.
    auto progressOrStatus = [&](const QString &fallback) {
        const QString progressText = call != nullptr ? call->activeCallProgressMsg(index) : QString();
        progressLabel->changeText(progressText);
        if (progressText.isEmpty()) {
            setStatusText(fallback);
        } else {
            setStatusText(progressText);
            progressLabel->changeText(QString());
        }
    };
    switch (currentCallState) {
    case 2:
        setPersonPicture(Pic("Call_PersonIcon.png"));
        progressOrStatus(tr("Ringing..."));
        break;
    case 3: {
        setPersonPicture(Pic("Call_IncomingIcon.png"));
        setCallTypeShown(true);
        // Types such as 3, 10 and 11 do not reach this switch, as showSpecialCallType has taken
        // them already.
        const int type = call != nullptr ? call->activeIcCallType(index) : 26;
        QString text;
        switch (type) {
        case 1: text = tr("Callback call"); break;
        case 2: text = tr("Auto Redial call"); break;
        case 4: text = tr("Held call return"); break;
        case 6: text = tr("Chained call"); break;
        case 15: text = tr("Emergency Reporting call"); break;
        case 16: text = tr("Message Wait call"); break;
        case 17: text = tr("Door Phone call"); break;
        case 18: text = tr("Emergency Conference call"); break;
        case 19: text = tr("Alarm call"); break;
        case 20: text = tr("Reminder call"); break;
        case 22: text = tr("Standby Alert call"); break;
        default: text = tr("Incoming call"); break;
        }
        callTypeLabel->changeText(text);
        break;
    }
    case 4:
        setPersonPicture(Pic("Call_PersonIcon.png"));
        progressLabel->changeText(call != nullptr ? call->activeCallProgressMsg(index) : QString());
        // Setting the same text again lays out the status and progress lines for what they now
        // hold.
        setStatusText(statusLabel->getText());
        setRecordVisible(call != nullptr && call->activeCallRecordStatus(index));
        break;
    case 8:
        setPersonPicture(Pic("Call_PersonIcon.png"));
        editBox->setEditMode(1);
        setStatusText(tr("On hold"));
        break;
    case 9: setPersonPicture(Pic("Call_PersonIcon.png")); setStatusText(tr("Remote hold")); break;
    case 10: setPersonPicture(Pic("Call_PersonIcon.png")); setStatusText(tr("Busy")); break;
    case 11:
        setPersonPicture(Pic("Call_PersonIcon.png"));
        progressOrStatus(tr("Calling..."));
        break;
    case 12: setPersonPicture(Pic("Call_PersonIcon.png")); setStatusText(tr("Remote park")); break;
    case 17: setPersonPicture(Pic("Call_PersonIcon.png")); setStatusText(tr("In conference")); break;
    default: setPersonPicture(Pic("Call_PersonIcon.png")); break;
    }

    // The large line must not be blank. A number without a name moves up into it, so 201 is shown
    // as the name with nothing below; with neither, it says Unknown.
    if (nameLabel->getText().isEmpty()) {
        if (numberLabel->getText().isEmpty()) {
            setNameText(tr("Unknown"));
        } else {
            const QString number = numberLabel->getText();
            setNameText(number);
            setNumberText(QString());
        }
    }
}

void ActiveCallBox::slotActiveCallStateChanged()
{
    // The bottom edge is fixed at 167 or 272 whatever y is: at y 46 the height is 121 for a
    // conference and 226 otherwise. The conference box is raised above its siblings, the other
    // lowered beneath them.
    if (IsConferenceState(currentCallState)) {
        conferenceIcon->show();
        resize(480, 167 - y());
        raise();
    } else {
        conferenceIcon->hide();
        resize(480, 272 - y());
        lower();
    }
    // The bar's buttons depend on the state shown: a call answered or put
    // on hold keeps the same facility list but needs another bar.
    CallScreen *screen = CallScreen::instance();
    if (screen != nullptr && screen->getFacilityBar() != nullptr)
        screen->getFacilityBar()->reloadFacility();
}

// Works out the icon rather than reporting it, leaving the result in isOneTouchVisible. The icon
// is hidden first, so each early return leaves it off. State 4 needs facility 83 and a number,
// state 15 just the number.
void ActiveCallBox::isOneTouchTransferIconVisible()
{
    CallScreen *screen = CallScreen::instance();
    QWidget *icon = screen != nullptr ? screen->getOneTouchTranfer() : nullptr;
    if (icon != nullptr)
        icon->hide();
    isOneTouchVisible = false;
    const OneTouchTransfer *transfer = gOneTouchTransferDb;
    const QString number = transfer != nullptr ? transfer->getOneTouchTramsferNum() : QString();
    if (currentCallState == 4) {
        if (gCallHandlerDb == nullptr || !gCallHandlerDb->isFacilityPresent(83) || number.isEmpty())
            return;
    } else if (currentCallState == 15) {
        if (number.isEmpty())
            return;
    } else {
        if (gCallHandlerDb != nullptr)
            gCallHandlerDb->setOneTouchTransferResponseFlag();
        return;
    }
    // The detail view keeps the icon hidden, yet isOneTouchVisible becomes true below, so the flag
    // does not tell whether the icon can be seen.
    if (icon != nullptr)
        icon->setVisible(!(screen != nullptr && screen->getIsDetailConferenceView()));
    isOneTouchVisible = true;
}

// --- Speech time ---

void ActiveCallBox::speechTimerEnable(bool enable)
{
    if (enable)
        speechTimer.start(1000);
    else
        speechTimer.stop();
}

void ActiveCallBox::speechTimerTimeout()
{
    // Stops short of 65535 so that a 16-bit count cannot wrap round to 0; counting ends at
    // 18:12:13.
    if (speechTime >= 65533) {
        speechTimer.stop();
        return;
    }
    ++speechTime;
    formatSpeechTime();
    setStatusText(speechTimeText);
}

void ActiveCallBox::formatSpeechTime()
{
    // 3725 seconds give 1, 2 and 5, shown as 01:02:05. Hours are left out at zero, so 65 seconds
    // read 01:05.
    speechHours = quint16(speechTime / 3600);
    speechMinutes = quint16((speechTime - 3600 * speechHours) / 60);
    speechSeconds = quint16(speechTime - 3600 * speechHours - 60 * speechMinutes);
    speechTimeText = (speechHours != 0 ? Pad(speechHours) + QLatin1Char(':') : QString()) + Pad(speechMinutes)
                     + QLatin1Char(':') + Pad(speechSeconds);
}

// --- Conference picture and touches ---

void ActiveCallBox::slotConferenceIconPressed()
{
    // The picture named _Press is the resting one, so the plain file shows while the picture is
    // held down.
    conferenceIcon->updateImageSource(Pic("Call_ConferenceIcon.png"), false);
}

void ActiveCallBox::slotConferenceIconReleased()
{
    conferenceIcon->updateImageSource(Pic("Call_ConferenceIcon_Press.png"), false);
}

void ActiveCallBox::slotConferenceIconClicked()
{
    // States 14 and 16 show the same picture but do not open the detail view.
    if ((currentCallState == 13 || currentCallState == 15) && CallScreen::instance() != nullptr)
        CallScreen::instance()->setIsDetailConferenceView(true);
}

void ActiveCallBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && contentsRect().contains(event->position().toPoint())
        && CallScreen::instance() != nullptr)
        CallScreen::instance()->closePendingDetailView();
    // The base class ignores the press, so it goes on to the parent widget.
    QWidget::mousePressEvent(event);
}

void ActiveCallBox::slotLanguageChanged()
{
    // Other texts are translated when they are next set; this one is otherwise set once, in the
    // constructor.
    conferenceLabel->changeText(tr("Conference"));
}

// --- Local displays ---

void ActiveCallBox::setEditBox(QString digits)
{
    changeVisibility(true);
    setPersonPicture(Pic("Call_PersonIcon.png"));
    personIcon->show();
    messageArea->hide();
    setInfoVisible(false);
    conferenceArea->hide();
    showCallEditBox(true);
    editBox->setDigitBuffer(digits);
    CallScreen *screen = CallScreen::instance();
    if (screen != nullptr) {
        screen->setIsOGProcessing(true);
        screen->defaultActiveCallState();
    }
    if (gCallHandlerDb != nullptr)
        gCallHandlerDb->setCallProcessing(true);
}

void ActiveCallBox::setNameNumber(QString name, QString number)
{
    changeVisibility(true);
    // A later tick would write the time over the empty status line, so the timer is stopped before
    // the texts are set.
    speechTimerEnable(false);
    setRecordVisible(false);
    setChainingVisible(false);
    setPersonPicture(Pic("Call_PersonIcon.png"));
    personIcon->show();
    setStatusText(QString());
    callTypeLabel->changeText(QString());
    setNumberText(QString());
    progressLabel->changeText(QString());
    setCallTypeShown(false);
    nameLabel->setFontSize(22);
    if (name.isEmpty()) {
        setNameText(number);
    } else {
        setNameText(name);
        setNumberText(number);
    }
    setInfoVisible(true);
    messageArea->hide();
    conferenceArea->hide();
    resetEditBox();
}

void ActiveCallBox::displayLocalProceeding()
{
    speechTimerEnable(false);
    messageLabel->changeText(tr("Wait, processing the call"));
    messageArea->show();
    setPersonPicture(Pic("Call_PersonIcon.png"));
    setInfoVisible(false);
    conferenceArea->hide();
    resetEditBox();
    changeVisibility(true);
}

void ActiveCallBox::displayErrorMsg()
{
    changeVisibility(true);
    messageArea->show();
    setInfoVisible(false);
    conferenceArea->hide();
    resetEditBox();
    const quint16 code = gCallHandlerDb != nullptr ? gCallHandlerDb->errorInfo() : callErrorIdle;
    qDebug().noquote() << " errorInfo = " << code;
    QString text;
    if (code == 0) {
        text = tr("Request failed");
    } else if (code == 1) {
        text = tr("Request timed out");
    } else if (code >= 1500 && code <= 2000) {
        // The handler words codes 1500 to 2000; an empty answer falls back to a general text.
        text = gCallHandlerDb != nullptr ? gCallHandlerDb->getErrorCauseString(code) : QString();
        if (text.isEmpty())
            text = tr("Can't serve the request");
    } else {
        // Codes outside these ranges are not shown as errors: the message area opened above is
        // closed again, and the call screen gives way to the home screen.
        messageLabel->changeText(QString());
        if (gMainWindow != nullptr && gMainWindow->getCurrentScreenState() == ScreenCall)
            gMainWindow->setCurrentScreenState(ScreenHome);
        setIsDisplayLocalError(false);
        messageArea->hide();
        return;
    }
    setIsDisplayLocalError(true);
    setPersonPicture(Pic("Call_PersonIcon.png"));
    personIcon->show();
    messageLabel->changeText(text);
}

void ActiveCallBox::setIsDisplayLocalError(bool value)
{
    qDebug().noquote() << " setIsDisplayLocalError " << (value ? "true" : "false");
    // The same value again changes nothing, so the screen switch below is not repeated until the
    // flag has been cleared.
    if (value == isDisplayLocalError)
        return;
    CallScreen *screen = CallScreen::instance();
    if (value && gMainWindow != nullptr && !gMainWindow->callScreenShown && screen != nullptr) {
        // Each state is saved before it is overwritten: with previous A and current B, CallScreen
        // keeps A, previous becomes B and the current screen is the call screen.
        screen->setPreToPreState(gMainWindow->getPreviousScreenState());
        gMainWindow->setPreviousScreenState(gMainWindow->getCurrentScreenState());
        gMainWindow->setCurrentScreenState(ScreenCall);
        screen->setZvalue(1);
        gMainWindow->setViewZChanged(0);
    }
    isDisplayLocalError = value;
    // The local-event flag stays on while getIsOGProcessing is true, even when the error is
    // cleared.
    if (screen != nullptr)
        screen->setIsLocalEvent(screen->getIsOGProcessing() ? true : value);
}
