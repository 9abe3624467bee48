// Home screen: the presence list and the call-back and sync list.
#include "HomeScreen.h"

#include "AccountCode.h"
#include "AutoRedial.h"
#include "BaseConfig.h"
#include "ComboBoxListModel.h"
#include "Contact.h"
#include "GeneralCnfg.h"
#include "HomeScreenParts.h"
#include "ListView.h"
#include "MainWindow.h"
#include "MouseArea.h"
#include "PopOverList.h"
#include "Presence.h"
#include "ProcessingDialog.h"
#include "Rectangle.h"
#include "ScrollBar.h"
#include "TrunkName.h"
#include "TrunkRes.h"
#include "UiConstants.h"

#include <QDebug>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using namespace home;

namespace {

// Roles of the call-back and sync rows.
const int kNameRole = 33;
// Picks the action in slotonsigOptionListClicked() and the title, hint and picture in paint(), so
// a new type needs a case in each.
const int kTypeRole = 35;
// Handed to listClicked() for types 1 and 2, to tell which entry was touched.
const int kIndexRole = 36;
// Used by both sizeHint() and slotUpdateOptionList(). The fixed 200 pixel list height there is
// four rows of 50, so a new value must change that too.
const int kRowHeight = 50;

}  // namespace

int HomeScreen::processingFeature() const
{
    // 200 stands for no feature in progress, and is also the answer when there is no menu screen.
    return gMenuScreen != nullptr ? gMenuScreen->getProcessingFeature() : 200;
}

// --- Presence list ---

int HomeScreen::presenceRowOf(int index) const
{
    // Turns a presence status into its row. With texts only for 0, 2 and 5, status 5 is in row 2;
    // status 1 has no row and gives -1.
    return presenceRowIndex.indexOf(index);
}

// Fills the model and presenceRowIndex in step, so entry n of the index belongs to row n of the
// model. Change both together, or a touched row would select the wrong status.
void HomeScreen::fillPresenceModel()
{
    presenceModel->clearModel();
    presenceRowIndex.clear();
    for (int i = 0; i < 10; ++i) {
        const QString text = gPresenceDb != nullptr ? gPresenceDb->presenceString(quint8(i)) : QString();
        // A status without text gets no row, and without a presence object the list stays empty.
        if (text.isEmpty())
            continue;
        presenceModel->addModelData(text, QString());
        presenceRowIndex << i;
    }
    presenceModel->refresh();
}

void HomeScreen::slotonSigUpdatePresenceModel()
{
    qDebug().noquote() << " HomeScreen::slotonSigUpdatePresenceModel";
    fillPresenceModel();
}

void HomeScreen::setCurrentPresenceStatus(quint8 val)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::setCurrentPresenceStatus >> val :" << val;
    currentPresenceStatus = val;
    // The text is read from the model, so fillPresenceModel() must have run before this; the
    // picture depends only on the number.
    presenceTextLabel->changeText(presenceModel->getData(presenceRowOf(val)));
    presenceIcon->updateImageSource(Picture(QStringLiteral("Presence_Icon%1.png").arg(val)), false);
}

void HomeScreen::openPresenceList()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::openPresenceList << isVisible :" << Bool(presenceList->isVisible());
    if (presenceList->isVisible())
        return;
    presenceList->listX = 2;
    presenceList->arrowX = 9;
    isPresenceListOpened = true;
    // Opens the list on the row of the current status, which serves as both selection and scroll
    // position.
    const QModelIndex current = presenceModel->index(presenceRowOf(currentPresenceStatus), 0);
    presenceList->setSelectedOptionIndex(current);
    presenceList->setListModel(presenceModel);
    presenceList->setLastPosition();
    presenceList->setPosition(current);
    presenceList->setOptionListCount(0);
    // 38 is the presence feature, the same number sendPresence() reports while a change is being
    // processed.
    if (gMenuScreen != nullptr)
        gMenuScreen->openedFeature = 38;
    presenceList->setIsVisible(true);
    presenceList->raise();
}

void HomeScreen::slotonsigOptionClicked()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotonsigOptionClicked";
    sendBacklightON();
    if (processingFeature() == 200) {
        // The row's own presence index: the texts may have gaps.
        const int row = presenceList->selectedOptionIndex.row();
        presenceListTimer.start();
        // Only the display changes here; the request itself goes out from sendPresence(). A row
        // beyond the index list falls back to its own number.
        setCurrentPresenceStatus(quint8(presenceRowIndex.value(row, row)));
    } else {
        toast(QObject::tr("Can't process this request until the last one is done"));
    }
    presenceList->setIsVisible(false);
    if (gMenuScreen != nullptr)
        gMenuScreen->closeFeature(false);
}

// Shared end of both timer slots, which differ only in the forced flag passed on to closeWindow().
void HomeScreen::sendPresence(bool forced)
{
    if (isPresenceListOpened && gMenuScreen != nullptr)
        gMenuScreen->closeWindow(forced);
    Presence *presence = gPresenceDb;
    // Choosing the status the phone already has sends no request.
    if (presence == nullptr || currentPresenceStatus == presence->currentPresenceIcon())
        return;
    // The feature is marked as in progress only once the request is accepted. Until
    // slotonsigPresenceStatusChanged() sets it back to 200, slotonsigOptionClicked() refuses
    // another choice.
    if (!presence->submitViewData(quint8(currentPresenceStatus)))
        toast(QObject::tr("Can't serve the request. Wait and try again, or restart the phone"));
    else if (gMenuScreen != nullptr)
        gMenuScreen->changeProcessingFeature(38);
}

void HomeScreen::slotpresencelistTimerTimeout()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotpresencelistTimerTimeout";
    sendPresence(false);
}

void HomeScreen::slotPresencelistTimerOnTriggered()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotPresencelistTimerOnTriggered";
    sendPresence(true);
}

void HomeScreen::slotonsigPresenceStatusChanged(quint8 val)
{
    qDebug().noquote() << " HomeScreen::slotonsigPresenceStatusChanged >> val :" << val;
    // The reported status replaces the one shown, so the display follows the phone even if it
    // differs from the user's choice.
    setCurrentPresenceStatus(val);
    if (gMenuScreen != nullptr)
        gMenuScreen->changeProcessingFeature(200);
}

void HomeScreen::slotonSigClosePopUpList()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotonSigClosePopUpList";
    // closeFeature() is called only if the presence list was showing, so another open feature is
    // left alone. The test has to come before the list is hidden.
    if (presenceList->isVisible() && gMenuScreen != nullptr)
        gMenuScreen->closeFeature(false);
    presenceList->setIsVisible(false);
}

void HomeScreen::slotPopOverListOnVisibleChanged(bool flag)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotPopOverListOnVisibleChanged >> flag :" << Bool(flag);
    // Once the list is hidden, sendPresence() no longer asks the menu screen to close a window.
    if (!flag)
        isPresenceListOpened = false;
}

void HomeScreen::slotPopOverListOnSigReleased()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotPopOverListOnSigReleased";
    processBackLight();
}

// --- Call-back and sync list ---

bool HomeScreen::getIsSyncOptionListOpend() const
{
    return callBackSyncBox->isVisible();
}

void HomeScreen::setCallBackSyncListVisible(bool show)
{
    // isVisibleTo(this) gives the box's own state even while the home screen is hidden. Plain
    // isVisible() would be false then, and a request to close the list would be dropped.
    if (callBackSyncBox->isVisibleTo(this) == show)
        return;
    callBackSyncBox->setVisible(show);
    upArrow->setVisible(show);
    listOutsideArea->setVisible(show);
    // The raise order matters: the outside area goes up first, then the box and arrow above it.
    // Otherwise the area would cover the rows and take their touches.
    if (show) {
        listOutsideArea->raise();
        callBackSyncBox->raise();
        upArrow->raise();
    }
}

void HomeScreen::openCallBackAndSyncList()
{
    const bool open = callBackSyncBox->isVisibleTo(this);
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::openCallBackAndSyncList << isVisible :" << Bool(open);
    // A second call while the list is open closes it, so the same touch works as a toggle.
    if (open) {
        setCallBackSyncListVisible(false);
        return;
    }
    // The size depends on the row count, so it is worked out before the box is shown, and the list
    // starts again from the top.
    slotUpdateOptionList();
    callBackSyncList->verticalScrollBar()->setValue(0);
    setCallBackSyncListVisible(true);
}

void HomeScreen::closePopOverList()
{
    setCallBackSyncListVisible(false);
    presenceList->setIsVisible(false);
}

void HomeScreen::slotcloseCallBackAndSyncList(QMouseEvent *)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotcloseCallBackAndSyncList";
    setCallBackSyncListVisible(false);
}

void HomeScreen::slotUpdateOptionList()
{
    // A list without a model counts as zero rows.
    listCount = callBackSyncList->model() != nullptr ? callBackSyncList->model()->rowCount() : 0;
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotUpdateOptionList" << " listCount :" << listCount;
    QWidget *inner = callBackSyncFrame->parentWidget();
    const int n = listCount;
    // Beyond four rows the box stops growing and the scroll bar appears. Six rows make 300 pixels
    // of content: the visible share is 200 / 300, about 0.67, and the scroll range is 300 - 200 =
    // 100.
    if (n > 4) {
        callBackSyncBox->setGeometry(205, 53, 272, 204);
        inner->setGeometry(0, 0, 272, 204);
        callBackSyncFrame->resetGeometry(1, 1, 270, 202);
        callBackSyncList->setGeometry(2, 2, 268, 200);
        listScrollBar->setScrollBar(callBackSyncList->verticalScrollBar(), 200.0f / float(kRowHeight * n),
                                    float(kRowHeight * n - 200));
        listScrollBar->yPosition();
        listScrollBar->show();
    } else {
        listScrollBar->hide();
        // Up to four rows the box fits its content, with 2 pixels around the list on each side.
        // Three rows give a list of 150, a frame of 152 and a box of 154.
        callBackSyncBox->setGeometry(205, 53, 272, kRowHeight * n + 4);
        inner->setGeometry(0, 0, 272, kRowHeight * n + 4);
        callBackSyncFrame->resetGeometry(1, 1, 270, unsigned(kRowHeight * n + 2));
        callBackSyncList->setGeometry(2, 2, 268, kRowHeight * n);
    }
    updateUpArrowX();
}

void HomeScreen::updateUpArrowX()
{
    // Centres the arrow under the notification icon. An icon at x 300 and 40 wide with an arrow 20
    // wide gives 300 + 20 - 10 = 310.
    upArrowX = notifyOthersIcon->x() + notifyOthersIcon->width() / 2 - upArrow->width() / 2;
    upArrow->move(upArrowX, 43);
}

void HomeScreen::slotonsigOptionListPressed(QMouseEvent *mouse)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotonsigOptionListPressed";
    if (mouse != nullptr)
        pressPoint = mouse->position().toPoint();
    pressPos = vScrollValue;
    // slotonsigOptionListClicked() ignores a click until a press has set this.
    isPressed = true;
}

void HomeScreen::slotonsigOptionListClicked(QModelIndex model)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " HomeScreen::slotonsigOptionListClicked >> row :" << model.row();
    if (!isPressed)
        return;
    // A release beside every row carries no row: nothing to act on.
    if (!model.isValid())
        return;
    const int type = model.data(kTypeRole).toInt();
    const quint8 index = quint8(model.data(kIndexRole).toInt());
    // Types 0 to 2 act on a callback and finish at once. Types 3 to 5 request a file and leave the
    // progress dialog up until slotonSigTotalCount() ends it.
    switch (type) {
    case 0:
        if (GeneralCnfg *general = gGeneralCnfgDb)
            general->submitAcbData();
        break;
    case 1:
        if (AutoRedial *redial = gAutoRedialDb)
            redial->list().listClicked(index);
        break;
    case 2:
        if (TrunkRes *reserved = gTrunkResDb)
            reserved->list().listClicked(index);
        break;
    case 3:
        if (Contact *contact = gContactDb)
            contact->submitFileGetRequest();
        setSyncingFeature(6);
        break;
    case 4:
        if (AccountCode *codes = gAccountCodeDb)
            codes->submitFileGetRequest();
        setSyncingFeature(39);
        break;
    case 5:
        if (TrunkName *trunks = gTrunkNameDb)
            trunks->list().submitTrunkNameFileGetRequest();
        setSyncingFeature(104);
        break;
    default:
        qDebug().noquote() << " HomeScreen::slotonsigOptionListClicked >> Invalid type :" << type;
        break;
    }
    // Runs for every type, an unknown one included, so a touched row closes the list.
    setCallBackSyncListVisible(false);
}

void HomeScreen::setSyncingFeature(int feature)
{
    // Stored first, because showSyncingProgress() picks its text from it. 200 means no sync and
    // hides the dialog.
    syncingFeature = feature;
    showSyncingProgress(feature != 200);
}

void HomeScreen::showSyncingProgress(bool show)
{
    if (show) {
        // Stays as the text for features without their own, such as trunk names (104).
        QString text = QObject::tr("Processing...");
        if (syncingFeature == 6)
            text = tr("Updating Contacts...");
        else if (syncingFeature == 39)
            text = tr("Updating Account Codes...");
        processingDialog->textLabel->changeText(text);
        processingDialog->raise();
    }
    processingDialog->setVisible(show);
}

void HomeScreen::slotonSigTotalCount(quint8 count)
{
    qDebug().noquote() << "  HomeScreen::slotonSigTotalCount >> count :" << count;
    // Any new total ends the sync in progress, whichever feature it was for.
    if (syncingFeature != 200)
        setSyncingFeature(200);
    callBackTotalCount = count;
    // With nothing left to list, an open box is closed rather than shrunk to an empty frame.
    if (count == 0)
        setCallBackSyncListVisible(false);
    // The bar goes first, since it moves notifyOthersIcon and updateUpArrowX() places the arrow
    // from that icon's position.
    slotUpdateRowNotificationBar();
    slotUpdateOptionList();
}

// --- Row painter ---

QString notifyCompDelegate::getTitleText(int type)
{
    switch (type) {
    case 3:
        return tr("Sync Contacts");
    case 4:
        return tr("Sync Account Codes");
    case 5:
        return tr("Sync Trunk Names");
    default:
        qDebug().noquote() << " Invalid type in getHintText";
        return QString();
    }
}

QString notifyCompDelegate::getHintText(int type)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
        return tr("Touch to cancel the callback");
    case 3:
        return tr("Touch to synchronize contacts");
    case 4:
        return tr("Touch to synchronize account codes");
    case 5:
        return tr("Touch to synchronize trunk names");
    default:
        qDebug().noquote() << " Invalid type in getHintText";
        return QString();
    }
}

void notifyCompDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // An invalid index is painted as type 0 with an empty name, so it shows the callback hint and
    // picture.
    const QString name = index.isValid() ? index.data(kNameRole).toString() : QString();
    const int type = index.isValid() ? index.data(kTypeRole).toInt() : 0;
    const QRect r = option.rect;
    const auto pen = [](const char *colour) {
        return QPen(QBrush(QColor(QString::fromLatin1(colour))), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    };
    // The view uses one painter for its rows; save() and restore() keep this row's pen and font
    // from leaking into the next.
    painter->save();
    painter->setPen(pen("#394652"));
    painter->drawLine(r.bottomLeft(), r.bottomRight());

    QFont font(uiFontFamily);
    font.setPixelSize(16);
    painter->setFont(font);
    painter->setPen(pen("#FFFFFF"));
    // Sync rows have fixed titles; other rows show the name from the model.
    const QString title = type >= 3 && type <= 5 ? getTitleText(type) : name;
    // The title starts at 13 and is cut at 190 pixels, so it ends by 203, clear of the picture
    // area that starts at 230.
    painter->drawText(QRect(QPoint(r.left() + 13, r.top() + 3), r.bottomRight()), Qt::AlignLeft,
                      QFontMetrics(font).elidedText(title, Qt::ElideRight, 190));
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(pen("#99acbf"));
    painter->drawText(QRect(QPoint(r.left() + 13, r.top() + 31), r.bottomRight()), Qt::AlignLeft,
                      QFontMetrics(font).elidedText(getHintText(type), Qt::ElideRight, 255));

    const QString picture = type < 3 ? QStringLiteral("CallBack_Notification.png")
                                     : QStringLiteral("Sync_Notification.png");
    const QIcon icon(QPixmap(Picture(picture)));
    icon.paint(painter, QRect(QPoint(r.left() + 230, r.top()), r.bottomRight()), Qt::AlignVCenter, QIcon::Normal,
               QIcon::Off);
    painter->restore();
}

QSize notifyCompDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The height has to match the one slotUpdateOptionList() multiplies by the row count, or the
    // box would cut off rows or leave a gap.
    return QSize(269, kRowHeight);
}
