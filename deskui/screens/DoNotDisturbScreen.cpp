/*
 * Offers a do-not-disturb choice in one of two views, picked by a flag of the model each time the
 * window opens. View 0 is a list of messages where a tap confirms; view 1 has two dropdown rows,
 * for the calls and the message, and a Set button. Both end in the same signal, and
 * submitViewData() then reads the choice from the pressed row or from the two stored indexes. The
 * message model has to be filled before the view is laid out, because the row count decides the
 * list height and the scroll bar.
 */
#include "DoNotDisturbScreen.h"

#include "BaseConfig.h"
#include "Button.h"
#include "ComboBoxListModel.h"
#include "DoNotDisturb.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "MainWindow.h"
#include "ScrollBar.h"
#include "TextLabel.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Used for the delegate's size hint and for the list height, which have to match or the last row
// would be cut off or followed by a gap.
const int kRowHeight = 50;
const int kMessageSlots = 10;

// Sent as the scope from the list view, where no kind of call can be chosen. An index of -1 in the
// other view gives the same value, since -1 & 0xff is 255.
const int kNoScope = 255;
// Given to both rows and to every dropdown opened from here; being one constant, it is spelled the
// same in each place.
const char kOwner[] = "DoNotDistrub";

}  // namespace

doNotDisturDelegate::doNotDisturDelegate(QObject *parent)
    : QAbstractItemDelegate(parent), pressIcon(fwin::Picture("Row_Press.png"))
{
}

doNotDisturDelegate::~doNotDisturDelegate() = default;

// Draws the dividing line, the text cut to 400 pixels and, for the pressed row, the press picture
// on top. The painter is shared by all rows, so its pen and font are restored at the end.
void doNotDisturDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    const QString text = index.data(34).toString();
    painter->save();
    painter->setPen(QPen(QColor("#435a6d"), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->setPen(QPen(QColor("#FFFFFF"), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QFont font("DejaVuSansCondensed");
    font.setPixelSize(16);
    painter->setFont(font);
    painter->drawText(r.adjusted(15, 0, 0, 0), Qt::AlignVCenter,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, 400));
    if (index.row() == pressedRow)
        pressIcon.paint(painter, r, Qt::AlignVCenter, QIcon::Normal, QIcon::Off);
    painter->restore();
}

QSize doNotDisturDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(480, kRowHeight);
}

DoNotDisturbScreen::DoNotDisturbScreen(QWidget *parent)
    : FeatureWindowBase(parent), flickListRect(this), compRect(this), flickList(&flickListRect), flickable(&flickList)
{
    qDebug().noquote() << " DoNotDisturbScreen >> Constructor";
    dndViewType = gDoNotDisturbDb != nullptr && gDoNotDisturbDb->getViewTypeFlag() ? 1 : 0;
    if (parent != nullptr)
        setGeometry(0, 0, parent->width(), parent->height());
    else
        setGeometry(0, 0, 480, 272);
    hide();
    const int w = width();
    const int h = height();
    saveButton = new Button(this, w - 90, 0, 90, 46, tr("Set"), "#FFFFFF");
    // Neither model is given a parent here, and a view does not own its model, so the destructor
    // deletes them.
    dndMsgModel = new ComboBoxListModel;
    flickListRect.setGeometry(0, 46, w, h - 46);
    flickListRect.setVisible(dndViewType == 0);
    flickList.setGeometry(0, 0, flickListRect.width(), flickListRect.height());
    flickList.setModel(dndMsgModel);
    delegate = new doNotDisturDelegate;
    flickList.setItemDelegate(delegate);
    fwin::SetUpRowList(&flickList);
    scrollBar = new ScrollBar(&flickList, flickList.verticalScrollBar(), 1.0f, 1.0f);
    scrollBar->hide();
    flickable.activateOn(&flickList);
    noMsgLabel = new TextLabel(flickListRect.width() / 2, flickListRect.height() / 2, 14,
                               tr("DND Messages are not configured"), &flickListRect, "#FFFFFF",
                               "DejaVuSansCondensed", TEXT_CENTER, 0, false, 0, 0, true, 1, false, Qt::ElideRight,
                               Qt::AlignJustify);
    compRect.setGeometry(0, 46, w, h - 46);
    dndForModel = new ComboBoxListModel;
    fillDndFor();
    dndForComp = new FieldComboIndicator(0, 0, kOwner, tr("DND for"), tr("Default"), true, true, &compRect, -1, false);
    // Placed by the first row's height, so that row has to be created first.
    dndMsgComp = new FieldComboIndicator(0, dndForComp->height(), kOwner, tr("DND Message"), tr("Default"), true, true,
                                         &compRect, -1, false);
    connect(dndMsgComp, &FieldComboIndicator::sigClicked, this, &DoNotDisturbScreen::slotDndMsgCompOnSigClicked);
    connect(dndForComp, &FieldComboIndicator::sigClicked, this, &DoNotDisturbScreen::slotDndForCompOnSigClicked);
    // sigMousePress is overloaded, and QOverload selects the version that passes the event.
    connect(&flickable, QOverload<QMouseEvent *>::of(&Flickable::sigMousePress), this,
            &DoNotDisturbScreen::slotOnFlickListPressed);
    connect(&flickable, &Flickable::sigMouseMove, this, &DoNotDisturbScreen::slotOnFlickListMove);
    connect(&flickable, &Flickable::sigMouseRelease, this, &DoNotDisturbScreen::slotOnFlickListRelease);
    connect(saveButton, &Button::sigRectClicked, this, &DoNotDisturbScreen::slotSaveButtonOnSigClicked);
}

// Takes the connections and the flick handling off first, then deletes the parts. The list is a
// member and outlives this body, so its model and delegate are set to null before they are
// deleted; otherwise it would be left with objects that are gone.
DoNotDisturbScreen::~DoNotDisturbScreen()
{
    qDebug().noquote() << " DoNotDisturbScreen >> Destructor";
    disconnect(dndMsgComp, nullptr, this, nullptr);
    disconnect(dndForComp, nullptr, this, nullptr);
    disconnect(&flickable, nullptr, this, nullptr);
    disconnect(saveButton, nullptr, this, nullptr);
    flickable.deactivateFrom(&flickList);
    delete dndMsgComp;
    delete dndForComp;
    delete noMsgLabel;
    delete scrollBar;
    flickList.setModel(nullptr);
    delete dndForModel;
    delete dndMsgModel;
    delete saveButton;
    flickList.setItemDelegate(nullptr);
    delete delegate;
}

// The position of an entry is the scope that submitViewData() sends: 0 for all, 1 for internal and
// 2 for external calls. Reordering the lines would change the meaning of the request. Clearing
// first lets the method run again after a language change.
void DoNotDisturbScreen::fillDndFor()
{
    dndForModel->clearModel();
    dndForModel->addModelData(tr("All Calls"), QString());
    dndForModel->addModelData(tr("Internal Calls"), QString());
    dndForModel->addModelData(tr("External Calls"), QString());
    dndForModel->refresh();
}

void DoNotDisturbScreen::changeVisibility(bool visible)
{
    fwin::Trace(QStringLiteral(" DoNotDisturbScreen::changeVisibility %1").arg(visible ? "true" : "false"));
    if (!fwin::ShowWindow(this, visible))
        return;
    // Drops a press left over from the last visit, so no row appears pressed and a stray release
    // confirms nothing.
    isPressed = false;
    delegate->pressedRow = -1;
    fwin::SetFocusPos(0);
    fwin::SetTitle(tr("DND"));
    subWindow = -1;
    dndMsgModel->clearModel();
    for (int slot = 0; slot < kMessageSlots; ++slot) {
        const QString text = gDoNotDisturbDb != nullptr ? gDoNotDisturbDb->doNotDisturbMsg(quint8(slot)) : QString();
        // Empty slots are skipped, so a row is not its slot: with slots 0, 3 and 7 filled, rows 0,
        // 1 and 2 stand for them. The slot is therefore stored with the text.
        if (!text.isEmpty())
            dndMsgModel->addModelData(text, slot);
    }
    dndMsgModel->refresh();
    // Comes after the model is filled, because the layout depends on the row count.
    setDndViewType(gDoNotDisturbDb != nullptr && gDoNotDisturbDb->getViewTypeFlag() ? 1 : 0);
    if (dndViewType != 0) {
        setDndForIndex(0);
        setDndMessageIndex(0);
    } else {
        flickList.verticalScrollBar()->setValue(0);
    }
}

// Leaves room for the Set button in view 1: at a width of 480 the title gets 390 and the button
// 90.
void DoNotDisturbScreen::resizeTitleBar()
{
    fwin::SetTitleWidth(dndViewType == 1 ? width() - saveButton->width() : 480);
}

void DoNotDisturbScreen::setDndViewType(int type)
{
    dndViewType = type;
    saveButton->setVisible(type == 1);
    resizeTitleBar();
    const int n = dndMsgModel->rowCount();
    if (type == 0) {
        // With a window height of 272 the area is 226 pixels: four rows take 200 and fit, five
        // take 250 and have to scroll. For fewer than five rows the list shrinks to its rows, so
        // the space below them is not part of it.
        if (n < 5) {
            flickList.resize(flickList.width(), kRowHeight * n);
        } else {
            const int area = flickListRect.height();
            flickList.resize(flickList.width(), area);
            // For five rows in 226 pixels this passes about 0.81 (203.4 / 250) and 24, the pixels
            // that do not fit. The branch is reached with at least five rows, so the divisor is
            // not zero.
            scrollBar->setScrollBar(flickList.verticalScrollBar(), float(area * 0.9 / (kRowHeight * n)),
                                    float(kRowHeight * n - area));
            scrollBar->yPosition();
        }
    }
    scrollBar->setVisible(n > 4);
    noMsgLabel->setVisible(n == 0);
    flickListRect.setVisible(dndViewType == 0);
    compRect.setVisible(dndViewType == 1);
}

// Stores the index and shows its text in the row; -1 stands for no choice and shows "Default". The
// result is 0 in every case.
int DoNotDisturbScreen::setDndForIndex(int index)
{
    dndForIndex = index;
    dndForComp->changeValueText(index == -1 ? tr("Default") : dndForModel->getData(index));
    return 0;
}

int DoNotDisturbScreen::setDndMessageIndex(int index)
{
    dndMessageIndex = index;
    dndMsgComp->changeValueText(index == -1 ? tr("Default") : dndMsgModel->getData(index));
    return 0;
}

void DoNotDisturbScreen::slotDndForCompOnSigClicked()
{
    fwin::SetFocusPos(1);
    // Marks the calls dropdown as open (the message one uses 1), so that procBackClicked() treats
    // the next Back as closing it.
    subWindow = 0;
    fwin::OpenDropDown(tr("DND for"), dndForModel, dndForIndex, kOwner);
}

void DoNotDisturbScreen::slotDndMsgCompOnSigClicked()
{
    fwin::SetFocusPos(2);
    subWindow = 1;
    fwin::OpenDropDown(tr("DND Message"), dndMsgModel, dndMessageIndex, kOwner);
}

// pressedRow is a plain field of the delegate, so the view does not notice a change and the row
// has to be repainted by hand.
void DoNotDisturbScreen::repaintRow(int row)
{
    flickList.update(dndMsgModel->index(row, 0));
}

// Starts a possible tap: remembers the row and height and sets scrollLock until the finger moves
// too far or lifts. Off any row the index is -1, which the release ignores.
void DoNotDisturbScreen::slotOnFlickListPressed(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    pressedIndex = flickList.indexAt(at).row();
    delegate->pressedRow = pressedIndex;
    repaintRow(pressedIndex);
    pressY = at.y();
    flickable.scrollLock = true;
    isPressed = true;
}

void DoNotDisturbScreen::slotOnFlickListMove(QMouseEvent *event)
{
    if (!isPressed)
        return;
    const QPoint at = event->position().toPoint();
    // Small movements still count as a tap. Pressed at y = 100, the finger may go from 95 to 105
    // on the same row; at 106, or on another row, the tap is given up, scrollLock is cleared and
    // the release no longer confirms. Sideways movement within the row does not matter.
    if (flickList.indexAt(at).row() == pressedIndex && at.y() >= pressY - 5 && at.y() <= pressY + 5)
        return;
    flickable.scrollLock = false;
    isPressed = false;
    delegate->pressedRow = -1;
    repaintRow(pressedIndex);
}

void DoNotDisturbScreen::slotOnFlickListRelease(QMouseEvent *)
{
    flickable.scrollLock = false;
    delegate->pressedRow = -1;
    repaintRow(pressedIndex);
    // pressedIndex is kept after the release, because submitViewData() reads it as the chosen
    // message.
    if (pressedIndex >= 0 && pressedIndex < dndMsgModel->rowCount() && isPressed)
        procSaveOkClicked();
}

void DoNotDisturbScreen::slotSaveButtonOnSigClicked()
{
    procSaveOkClicked();
}

// Common end of a tap in the list and a press on Set. It emits the signal; the request itself is
// made by submitViewData().
void DoNotDisturbScreen::procSaveOkClicked()
{
    emit sigOkClicked();
}

bool DoNotDisturbScreen::submitViewData()
{
    const int message = dndViewType != 0 ? dndMessageIndex : pressedIndex;
    const int scope = dndViewType != 0 ? dndForIndex : kNoScope;
    // The row is translated through the model, as it differs from the slot once an empty slot was
    // skipped. Both values are cut to one byte for the model.
    const quint8 code = quint8(dndMsgModel->getPortType(message) & 0xff);
    const bool sent = gDoNotDisturbDb != nullptr && gDoNotDisturbDb->submitViewData(code, quint8(scope & 0xff));
    fwin::Trace(QStringLiteral(" DoNotDisturbScreen::submitViewData >> %1").arg(sent ? "true" : "false"));
    return sent;
}

// In view 1 the first Back after opening a dropdown is used up here and clears the mark; the next
// one is reported as not handled. View 0 has no inner level, so Back is passed on at once.
int DoNotDisturbScreen::procBackClicked()
{
    if (dndViewType == 0) {
        subWindow = -1;
        return fwin::NOT_HANDLE_LOCALLY;
    }
    if (subWindow == 0 || subWindow == 1) {
        subWindow = -1;
        return fwin::HANDLE_LOCALLY;
    }
    return fwin::NOT_HANDLE_LOCALLY;
}

void DoNotDisturbScreen::slotOnLanguageChanged()
{
    saveButton->changeButtonText(tr("Set"));
    // The scope texts are translated when added, so the model is filled again. The messages come
    // from the do-not-disturb object and are left as they are.
    fillDndFor();
    dndForComp->changeFieldText(tr("DND for"));
    dndMsgComp->changeFieldText(tr("DND Message"));
    noMsgLabel->changeText(tr("DND Messages are not configured"));
}
