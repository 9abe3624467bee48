/*
 * Lays a dimmed overlay with time, date, voicemail and missed-call counts over its parent, and
 * turns a tap or a long press into opening the keypad-lock window through the menu screen. Signals
 * from the home screen, the general settings and the missed-call log keep the labels current. The
 * voicemail indicator has the first place under the date and the missed-call one stands to its
 * right, or moves into the first place when there is no voicemail. lockFlag follows the settings
 * and governs both the overlay's visibility and the "Processing..." panel.
 */
#include "KeypadLockScreen.h"

#include "CallLogs.h"
#include "GeneralCnfg.h"
#include "HomeScreenParts.h"
#include "MainWindow.h"
#include "Rectangle.h"
#include "UiConstants.h"

#include <QDebug>
#include <QMouseEvent>

using namespace home;

namespace {

// The feature number used both to open the window and to recognise, in setProcessingVisibilty,
// that this feature is being processed.
const int kKeypadLock = 42;
const int kBlockHeight = 124;

}  // namespace

KeypadLockScreen::KeypadLockScreen(QWidget *parent) : KeypadLockScreenBase(parent)
{
    if (parent != nullptr) {
        w = parent->width();
        h = parent->height();
    }
    resize(w, h);
    // Taken as locked until sigKeypadLockEnableflagChanged brings the settings' value.
    lockFlag = true;

    backdrop = new Rectangle(0, 0, w, h, QStringLiteral("#000000"), this, 0, 0, QStringLiteral("#000000"), 0.7f);
    block = new QWidget(this);
    timeLabel = NewText(0, 0, 32, QString(), block, QStringLiteral("#FFFFFF"), TEXT_TOP_LEFT, 0);
    dateLabel = NewText(0, timeLabel->height() + 10, 16, QString(), block, QStringLiteral("#FFFFFF"), TEXT_TOP_LEFT, 0);
    // Anchors the block to the bottom right by the date's width. With w at 480 and a date 100 wide
    // it starts at 365 and is 105 wide, ending 10 short of the edge.
    block->setGeometry(w - 15 - dateLabel->width(), h - kBlockHeight, dateLabel->width() + 5, kBlockHeight);

    vmsIndicator = new QWidget(block);
    vmsIcon = NewImage(0, 0, QStringLiteral("KeypadLockScreen_VMS.png"), vmsIndicator);
    vmsCount = NewText(vmsIcon->width() + 4, vmsIcon->height() / 2, 11, QStringLiteral(" "), vmsIndicator,
                       QStringLiteral("#FFFFFF"), TEXT_LEFT_CENTER, 0);
    // Needs dateLabel in place, since firstPlace is worked out from it.
    vmsIndicator->move(firstPlace());
    fitIndicator(vmsIndicator, vmsIcon, vmsCount);
    vmsIndicator->hide();
    missedIndicator = new QWidget(block);
    missedIcon = NewImage(0, 0, QStringLiteral("KeypadLockScreen_MissedCall.png"), missedIndicator);
    missedCount = NewText(missedIcon->width() + 4, missedIcon->height() / 2, 11, QStringLiteral(" "),
                          missedIndicator, QStringLiteral("#FFFFFF"), TEXT_LEFT_CENTER, 0);
    missedIndicator->hide();

    // Built before the loop below that makes children transparent to the mouse; it reaches only
    // widgets that exist when it runs, and one added later would take touches away from the
    // overlay.
    processingLayer =
        new Rectangle(0, 0, w, h, QStringLiteral("#000000"), this, 0, 0, QStringLiteral("#000000"), 0.15f);
    processingBox = new Rectangle(w / 2 - 110, h / 2 - 40, 220, 80, 4, QStringLiteral("#43596b"),
                                  QStringLiteral("#22313e"), this, 1, 1.0f);
    processingText = new TextLabel(110, 40, 12, tr("Processing..."), processingBox, QStringLiteral("#FFFFFF"),
                                   uiFontFamily, TEXT_CENTER, 0, false, 220, 0, true, 1, false, Qt::ElideRight,
                                   Qt::AlignJustify);
    setProcessingVisibilty();

    // Touches anywhere reach the overlay itself.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    holdTimer.setObjectName(QStringLiteral("holdTimer"));
    holdTimer.setInterval(800);
    // One press gives at most one long press.
    holdTimer.setSingleShot(true);

    if (gGeneralCnfgDb != nullptr) {
        missedCount->changeText(QString::number(missedCalls()));
        vmsCount->changeText(QString::number(voicemailTotal()));
    }

    // UniqueConnection makes Qt refuse a second identical connection, so a slot can't run twice
    // for one signal. The handles are kept for the destructor.
    const Qt::ConnectionType unique = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connections << connect(&holdTimer, &QTimer::timeout, this, &KeypadLockScreen::onPressAndHold, unique);
    connections << connect(this, &KeypadLockScreen::sigClicked, this, &KeypadLockScreen::onClicked, unique);
    if (GeneralCnfg *general = gGeneralCnfgDb) {
        connections << connect(general, &GeneralCnfg::sigVmsCountChanged, this, &KeypadLockScreen::onSigVmsCountChanged,
                               unique);
        connections << connect(general, &GeneralCnfg::sigKeypadLockEnableflagChanged, this,
                               &KeypadLockScreen::slotEnableFlagChanged, unique);
    }
    if (MissedCallLog *missed = gMissedCallLogDb)
        connections << connect(missed, &MissedCallLog::sigMissedCallCountChanged, this,
                               &KeypadLockScreen::onSigMissedCallCountChanged, unique);
    if (gHomeScreen != nullptr)
        connections << connect(gHomeScreen, &HomeScreenBase::sigTimeChanged, this,
                               &KeypadLockScreen::slotDateAndTimeChanged, unique);
    if (gMenuScreen != nullptr)
        connections << connect(gMenuScreen, &MenuScreenBase::sigProcessingFeatureChanged, this,
                               &KeypadLockScreen::setProcessingVisibilty, unique);
    // Asked for after sigTimeChanged is connected, so that a time signal raised by this call
    // already reaches the labels, which are still empty.
    if (gHomeScreen != nullptr)
        gHomeScreen->slotonModifyDateTime();
    show();
}

KeypadLockScreen::~KeypadLockScreen()
{
    // Drops the saved connections while the object is still whole. as_const keeps the loop from
    // detaching a shared Qt container.
    for (const QMetaObject::Connection &c : std::as_const(connections))
        disconnect(c);
}

// Adds two counters of the settings; 3 and 2 give 5. Without settings the total is 0.
int KeypadLockScreen::voicemailTotal() const
{
    const GeneralCnfg *general = gGeneralCnfgDb;
    return general == nullptr ? 0 : general->vmsCount() + general->msgWaitCount();
}

int KeypadLockScreen::missedCalls() const
{
    const MissedCallLog *missed = gMissedCallLogDb;
    return missed != nullptr ? missed->missedCallCount() : 0;
}

QPoint KeypadLockScreen::firstPlace() const
{
    return QPoint(dateLabel->x(), dateLabel->y() + dateLabel->height() + 10);
}

// Depends on the voicemail indicator's current width, so that must be fitted first. At x 0 and
// width 40, the second place starts at 54.
QPoint KeypadLockScreen::secondPlace() const
{
    return QPoint(vmsIndicator->x() + vmsIndicator->width() + 14, vmsIndicator->y());
}

// The 4 is the gap at which the count label was placed beside its icon: an icon 20 wide and a
// count 8 wide give 32. Call it after the text changes, since the width follows the text.
void KeypadLockScreen::fitIndicator(QWidget *indicator, Image *icon, TextLabel *count)
{
    indicator->resize(icon->width() + 4 + count->width(), icon->height());
}

void KeypadLockScreen::changeVisible(bool visible)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << "KeypadLockScreen::changeVisible " << Bool(visible);
    setVisible(visible);
    if (!visible)
        return;
    // Brought to the front on each showing, so that siblings raised in the meantime don't cover
    // it.
    raise();
    if (gHomeScreen != nullptr)
        gHomeScreen->setEmergencyNumber(QString());
    // The slots are called directly to refresh the counts; they ignore the 200. Voicemail goes
    // first because the missed-call position uses its fitted width.
    onSigVmsCountChanged(200, quint8(voicemailTotal() % 256), false);
    onSigMissedCallCountChanged(200, quint8(missedCalls() % 256));
}

void KeypadLockScreen::onSigVmsCountChanged(quint8, quint8 count, bool)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " KeypadLockScreen::onSigVmsCountChanged count :" << count;
    vmsIndicator->setVisible(count != 0);
    vmsCount->setVisible(count != 0);
    vmsCount->changeText(QString::number(count));
    if (count != 0) {
        fitIndicator(vmsIndicator, vmsIcon, vmsCount);
        // A new voicemail width shifts the second place, so the missed-call indicator has to
        // follow.
        if (missedCalls() > 0)
            missedIndicator->move(secondPlace());
    } else if (missedCalls() > 0) {
        // With no voicemail left, the missed-call indicator moves up into the first place instead
        // of leaving a gap.
        missedIndicator->move(firstPlace());
        fitIndicator(missedIndicator, missedIcon, missedCount);
    }
}

void KeypadLockScreen::onSigMissedCallCountChanged(quint8, quint8 count)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << "KeypadLockScreen::onSigMissedCallCountChanged count : " << count;
    missedIndicator->setVisible(count != 0);
    missedCount->setVisible(count != 0);
    missedCount->changeText(QString::number(count));
    if (count == 0)
        return;
    fitIndicator(missedIndicator, missedIcon, missedCount);
    // The place is chosen from the stored voicemail total, not from whether that indicator is
    // visible.
    missedIndicator->move(voicemailTotal() == 0 ? firstPlace() : secondPlace());
}

void KeypadLockScreen::slotEnableFlagChanged()
{
    const GeneralCnfg *general = gGeneralCnfgDb;
    // Missing settings count as unlocked, which hides the overlay just below.
    lockFlag = general != nullptr && general->keypadLockEnableflag();
    if (gPrintFuncDebug)
        qDebug().noquote() << "KeypadLockScreen::slotEnableFlagChanged flag :" << Bool(lockFlag);
    // The overlay shows only while the main window is on the home screen and the lock is on;
    // otherwise this call hides it.
    changeVisible(gMainWindow != nullptr && gMainWindow->getCurrentScreenState() == ScreenHome && lockFlag);
}

void KeypadLockScreen::setProcessingVisibilty()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " KeypadLockScreen::setProcessingVisibilty ";
    // Busy means that the menu screen is processing this very feature and the lock is still on.
    // Without a menu screen the panel stays hidden.
    const bool busy = gMenuScreen != nullptr && gMenuScreen->getProcessingFeature() == kKeypadLock && lockFlag;
    processingLayer->setVisible(busy);
    processingBox->setVisible(busy);
}

void KeypadLockScreen::slotDateAndTimeChanged(QString timeText, QString dateText)
{
    timeLabel->changeText(timeText);
    dateLabel->changeText(dateText);
    // The date's width changes with its text, so the block is placed again after both labels have
    // changed, to keep its distance from the right edge.
    block->setGeometry(w - 15 - dateLabel->width(), h - kBlockHeight, dateLabel->width() + 5, kBlockHeight);
}

void KeypadLockScreen::slotLanguageChanged()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << "KeypadLockScreen::slotLanguageChanged";
    processingText->changeText(tr("Processing..."));
}

void KeypadLockScreen::openKeypadLock()
{
    // Ignores touches while the feature is being processed. isVisibleTo asks about the box
    // relative to this overlay, so the answer holds even when the overlay itself is hidden.
    if (!processingBox->isVisibleTo(this) && gMenuScreen != nullptr)
        gMenuScreen->openWindow(kKeypadLock);
}

void KeypadLockScreen::onClicked()
{
    openKeypadLock();
}

void KeypadLockScreen::onPressAndHold()
{
    holdTimer.stop();
    openKeypadLock();
}

void KeypadLockScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Starts the 800 ms that separate a tap from a long press.
        holdTimer.start(800);
        pressed = true;
    }
    QWidget::mousePressEvent(event);
}

void KeypadLockScreen::mouseReleaseEvent(QMouseEvent *event)
{
    // An active timer means a short press: released after 300 ms it counts as a click. Held for
    // 900 ms, the timer has already fired and opened the window, so the release does nothing and
    // the window isn't opened twice.
    if (event->button() == Qt::LeftButton && pressed && holdTimer.isActive()) {
        emit sigClicked();
        // Stopped so that the same press can't also end as a long press.
        holdTimer.stop();
        pressed = false;
    }
    QWidget::mouseReleaseEvent(event);
}
