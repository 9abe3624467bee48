// Home screen: the notification bar at the right of the top bar.
#include "HomeScreen.h"

#include "HomeScreenParts.h"
#include "MainWindow.h"
#include "SystemInfo.h"
#include "TextLabel.h"
#include "TextLookup.h"
#include "UiConstants.h"

#include <QDebug>

using namespace home;

namespace {

// Lays out the notification bar from its right edge leftwards: up to four feature icons in two
// stacked columns, a separator, the badge icon and the call bar icon.
// slotonSigNotificationChanged() stores the feature of one slot, then the whole bar is laid out
// again. A running x carries the left edge from one item to the next, so the order of the steps is
// the order on screen. The value 4 marks an empty slot.
const int kEmpty = 4;
const int kRight = 470;
const int kOthersWidth = 40;

}  // namespace

QString HomeScreen::notifyPictureName(int position, int kind) const
{
    // Feature 0 in the first slot has a picture that varies with signal strength, which counts as
    // 0 without system information. Elsewhere the feature number alone names the picture.
    if (position == 1 && kind == 0) {
        const SystemInfo *info = gSystemInfoDb;
        const int strength = info != nullptr ? info->signalStrength() : 0;
        return QStringLiteral("Notification_Set_Feature_0%1.png").arg(getCategoryValue(qint8(strength)));
    }
    return QStringLiteral("Notification_Set_Feature_%1.png").arg(kind);
}

void HomeScreen::slotUpdateRowNotificationBar()
{
    const int kinds[4] = {featureId1, featureId2, featureId3, featureId4};
    if (gPrintFuncDebug) {
        QDebug d = qDebug().noquote();
        d << " HomeScreen::slotUpdateRowNotificationBar";
        const char *labels[4] = {" featureId1 :", " featureId2 :", " featureId3 :", " featureId4 :"};
        for (int i = 0; i < 4; ++i)
            if (kinds[i] != kEmpty)
                d << labels[i] << kinds[i];
        d << " badgeCount :" << callBackTotalCount;
    }
    // x is the left edge of what has been placed so far; shown tells later icons which neighbours
    // they have.
    int x = kRight;
    bool shown[4] = {};
    for (int i = 0; i < 4; ++i) {
        Image *icon = notifyIcons[i];
        if (kinds[i] == kEmpty) {
            icon->hide();
            continue;
        }
        icon->updateImageSource(Picture(notifyPictureName(i + 1, kinds[i])), false);
        const int w = icon->width();
        int y = 0;
        if (i == 0) {
            x = kRight - w;
        } else if (i == 1) {
            // Slot 2 sits below slot 1 at the same x, or takes its place at the top if slot 1 is
            // empty. With icons 30 wide, x is 440 either way.
            if (!shown[0])
                x -= w;
            y = shown[0] ? notifyIcons[0]->height() : 0;
        } else if (i == 2) {
            // Starts the second column, with a 2 pixel gap only if there is a first one. From 440,
            // an icon 30 wide goes to 408; without a first column it goes to 440.
            x -= (shown[0] || shown[1]) ? w + 2 : w;
        } else if (shown[2]) {
            y = notifyIcons[2]->height();
        } else {
            x -= (shown[0] || shown[1]) ? w + 2 : w;
        }
        icon->move(x, y);
        icon->show();
        shown[i] = true;
    }
    if (!shown[0] && !shown[1] && !shown[2] && !shown[3]) {
        notifySeparator->hide();
    } else {
        x -= notifySeparator->width();
        notifySeparator->move(x, 0);
        notifySeparator->show();
    }
    // Without callbacks or syncs x is not moved, so the call bar icon closes up to the right.
    if (callBackTotalCount == 0) {
        notifyOthersIcon->hide();
    } else {
        x -= kOthersWidth;
        badgeLabel->changeText(QString::number(callBackTotalCount));
        notifyOthersIcon->move(x, 0);
        notifyOthersIcon->show();
    }
    // Without a call screen the call bar icon is left as it is.
    if (gCallScreen != nullptr) {
        if (gMainWindow != nullptr && gMainWindow->callScreenShown) {
            callBarIcon->move(x - kOthersWidth, 0);
            callBarChangeVisibility(true);
        } else {
            callBarChangeVisibility(false);
        }
    }
}

void HomeScreen::callBarChangeVisibility(bool flag)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::callBarChangeVisibility >> flag :" << Bool(flag) << " isVisible :"
                           << Bool(callBarIcon->isVisibleTo(topBar));
    callBarIcon->setVisible(flag);
    // The call bar icon's visibility is one of the idle conditions in processBackLight(), so it is
    // checked again after the change.
    processBackLight();
}

void HomeScreen::slotonSigNotificationChanged(quint8 seqNo, quint8 feature)
{
    qDebug().noquote() << " HomeScreen::slotonSigNotificationChanged >> featureId" << seqNo << " :" << feature;
    switch (seqNo) {
    case 1:
        featureId1 = feature;
        break;
    case 2:
        featureId2 = feature;
        break;
    case 3:
        featureId3 = feature;
        break;
    case 4:
        featureId4 = feature;
        break;
    // An unknown slot number changes no field; the layout is simply redone with the stored values.
    default:
        qDebug().noquote() << " Invalid slotonSigNotificationChanged ";
        break;
    }
    slotUpdateRowNotificationBar();
    slotUpdateOptionList();
}

void HomeScreen::slotCallBarArea()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotCallBarArea";
    if (gMainWindow != nullptr) {
        // The call screen becomes current, and home is recorded as the screen before it.
        gMainWindow->setCurrentScreenState(ScreenCall);
        gMainWindow->setPreviousScreenState(ScreenHome);
    }
    if (gCallScreen != nullptr)
        gCallScreen->setZvalue(1);
    if (gMainWindow != nullptr)
        gMainWindow->setViewZChanged(0);
}
