/*
 * Lists the parties of a conference with a button on each row, and turns a completed press on that
 * button into a call handler request. Party data flows from ConferenceCallModel through
 * slotUpdateModel into the row model, after which setListModel fits the list and scroll bar to the
 * number of rows. The mouse slots and the painter share pressedRow and isPressed in the delegate:
 * the slots write them and ask for a repaint, and paint picks the picture from them. Painter and
 * hit test both depend on the same row height and button position.
 */
#include "ConferenceCallView.h"

#include "CallScreen.h"

#include "CallHandler.h"
#include "ConferenceCallModel.h"
#include "MainWindow.h"
#include "ScrollBar.h"
#include "TextLabel.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include <QDebug>
#include <QIcon>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

const int kRowHeight = 50;
// Four rows need 200 pixels and fit; five need 250 and don't, which is why setListModel switches
// to scrolling at five.
const int kListHeight = 226;
const int kButtonX = 420;

// Fetched anew at each use and null without a call handler, so callers check the result.
ConferenceCallModel *Parties()
{
    return gCallHandlerDb != nullptr ? gCallHandlerDb->getConferenceCallModel() : nullptr;
}

}  // namespace

// --- Rows ---

ConferenceCallViewModel::ConferenceCallViewModel(QObject *parent) : QAbstractListModel(parent) {}

ConferenceCallViewModel::~ConferenceCallViewModel() = default;

int ConferenceCallViewModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(rows.size());
}

QVariant ConferenceCallViewModel::data(const QModelIndex &index, int role) const
{
    // An index left over from before a reset can be out of range, so it gets an empty value
    // instead of reading past the rows.
    if (!index.isValid() || index.row() < 0 || index.row() >= rows.size())
        return {};
    const ConfModel &r = rows.at(index.row());
    switch (role) {
    case 33: return int(r.callId);
    case 34: return r.name;
    case 35: return r.number;
    // Standard roles such as the display role come back empty; the delegate asks for 34 and 35
    // itself.
    default: return {};
    }
}

QHash<int, QByteArray> ConferenceCallViewModel::roleNames() const
{
    return {{33, "CallId"}, {34, "Name"}, {35, "Number"}};
}

void ConferenceCallViewModel::clearModel()
{
    beginResetModel();
    rows.clear();
    endResetModel();
}

// Sets, adds or removes one row. Call id 255 removes the row if it exists, an existing row is
// replaced, and a row past the end is appended. With one row present, a call for row 3 therefore
// creates row 1, so callers should fill rows in ascending order.
void ConferenceCallViewModel::setPartyData(int row, quint8 callId, const QString &name, const QString &number)
{
    if (row < 0 || row >= maxRows)
        return;
    if (callId == 255) {
        if (row < rows.size()) {
            beginRemoveRows(QModelIndex(), row, row);
            rows.removeAt(row);
            endRemoveRows();
        }
        return;
    }
    if (row < rows.size()) {
        // A replaced row is announced as a full reset, so views drop their selection and current
        // index.
        beginResetModel();
        rows[row] = {name, number, callId};
        endResetModel();
        return;
    }
    const int at = int(rows.size());
    beginInsertRows(QModelIndex(), at, at);
    rows.append({name, number, callId});
    endInsertRows();
}

// Gives 255, the same value that means no call, for a row out of range, so callers can probe
// without checking the size.
quint8 ConferenceCallViewModel::callIdAt(int row) const
{
    return (row >= 0 && row < rows.size()) ? rows.at(row).callId : 255;
}

// --- Row painter ---

ConferenceCallDelegate::ConferenceCallDelegate() = default;

ConferenceCallDelegate::~ConferenceCallDelegate() = default;

void ConferenceCallDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QRect r = option.rect;
    // Paired with the restore at the end, so the pen and font set here don't leak into the next
    // row.
    painter->save();
    painter->setPen(QPen(QColor("#435a6d"), 1));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());

    // Asked at paint time. The same property, stored by slotUpdateModel, picks the request on
    // release, so the picture and the action belong together: Remove goes with 63, Private with
    // 66.
    const bool multi = Parties() != nullptr && Parties()->isMultiPartyConf();
    // Both are needed: pressedRow keeps its value after the release, and only isPressed ends the
    // pressed look.
    const bool pressed = index.row() == pressedRow && isPressed;
    const QString picture = QStringLiteral("ConferenceParty_%1%2.png")
                                .arg(multi ? QStringLiteral("Remove") : QStringLiteral("Private"),
                                     pressed ? QStringLiteral("_Press") : QString());
    QIcon(imagePathPrefix + picture)
        .paint(painter, QRect(QPoint(r.left() + kButtonX, r.top()), r.bottomRight()), Qt::AlignVCenter,
               QIcon::Normal, QIcon::Off);

    const QString name = index.data(34).toString();
    const QString number = index.data(35).toString();
    const QRect top(QPoint(r.left() + 15, r.top() + 5), r.bottomRight());
    QFont font(uiFontFamily);
    auto draw = [&](const QRect &box, const QString &text, int px, const char *colour, bool centred) {
        // The size must be set before the text is measured, because the cut at 412 pixels depends
        // on the font in use.
        font.setPixelSize(px);
        painter->setFont(font);
        painter->setPen(QColor(colour));
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, 412);
        painter->drawText(box, Qt::AlignLeft | (centred ? Qt::AlignVCenter : Qt::AlignTop), shown);
    };
    // With both texts, the name stands 5 pixels below the row's top and the smaller number 30
    // below. A lone name is centred vertically, and a lone number takes its place in the same size
    // and colour.
    if (!name.isEmpty()) {
        draw(top, name, 16, "#FFFFFF", number.isEmpty());
        if (!number.isEmpty())
            draw(QRect(QPoint(r.left() + 15, r.top() + 30), r.bottomRight()), number, 12, "#99acbf", false);
    } else if (!number.isEmpty()) {
        draw(top, number, 16, "#FFFFFF", true);
    }
    painter->restore();
}

QSize ConferenceCallDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Must stay at kRowHeight, since the list height, the scroll range and buttonArea are all
    // worked out from it.
    return {480, kRowHeight};
}

// --- Page ---

ConferenceCallView::ConferenceCallView(QWidget *parent, int width, int height, bool visible) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConferenceCallView"));
    qDebug().noquote() << " ConferenceCallView Contructor Start";
    resize(width, height);
    setVisible(visible);

    titleBar = new TitleBar(this, tr("Conference"), 0, 0, 480, 46, 250);
    noPartyLabel = new TextLabel(width / 2, height / 2, 16, tr("No party"), this, QStringLiteral("#FFFFFF"),
                                 uiFontFamily, TEXT_CENTER, 0, false, 0, 0, true, 1, false, Qt::ElideRight,
                                 Qt::AlignJustify);
    listArea = new QWidget(this);
    listArea->setGeometry(0, titleBar->height(), 480, height - titleBar->height());
    listView = new QListView(listArea);
    listView->setFrameShape(QFrame::NoFrame);
    listView->viewport()->setAutoFillBackground(false);
    listView->setAutoFillBackground(false);
    listView->setStyleSheet(QStringLiteral("background: transparent;"));
    listView->setFocusPolicy(Qt::NoFocus);
    // Makes the scroll bar's value a pixel offset, which buttonArea subtracts as it is; scrolling
    // by item would put the hit areas in the wrong place.
    listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    listView->setGeometry(0, 0, 480, 0);
    delegate = new ConferenceCallDelegate;
    flickable.activateOn(listView);
    viewModel = new ConferenceCallViewModel;
    scrollBar = new ScrollBar(listArea, listView->verticalScrollBar(), 0.7f, 1.0f);
    // Needs the delegate, the row model and the scroll bar, so it comes after all three are made.
    // The model is still empty, so the list starts with height 0 and no scroll bar.
    setListModel();

    connect(titleBar, &TitleBar::sigBackClicked, this, &ConferenceCallView::slotBackClicked, Qt::UniqueConnection);
    // The party model is connected only here, so the call handler must exist before this view is
    // built for updates to arrive.
    if (Parties() != nullptr)
        connect(Parties(), &ConferenceCallModel::sigUpdateModel, this, &ConferenceCallView::slotUpdateModel,
                Qt::UniqueConnection);
    connect(&flickable, qOverload<QMouseEvent *>(&Flickable::sigMousePress), this,
            &ConferenceCallView::slotListPressed, Qt::UniqueConnection);
    connect(&flickable, &Flickable::sigMouseRelease, this, &ConferenceCallView::slotListRelease,
            Qt::UniqueConnection);
    connect(&flickable, &Flickable::sigMouseMove, this, &ConferenceCallView::slotListMove, Qt::UniqueConnection);
}

ConferenceCallView::~ConferenceCallView()
{
    disconnect(titleBar, nullptr, this, nullptr);
    if (Parties() != nullptr)
        disconnect(Parties(), &ConferenceCallModel::sigUpdateModel, this, &ConferenceCallView::slotUpdateModel);
    disconnect(&flickable, nullptr, this, nullptr);
    delete titleBar;
    delete noPartyLabel;
    // Goes before the list view, whose own vertical scroll bar it was built on.
    delete scrollBar;
    // Detached first, so the view doesn't hold a model that is being deleted.
    listView->setModel(nullptr);
    delete viewModel;
    delete listView;
    delete listArea;
    // The delegate and the row model were made without a parent and a view doesn't own them, so
    // they need an explicit delete. The delegate goes after the view that paints with it.
    delete delegate;
}

void ConferenceCallView::changeVisibility(bool visible)
{
    setVisible(visible);
    noPartyLabel->setVisible(rowCount < 1);
}

void ConferenceCallView::setListModel()
{
    listView->setModel(viewModel);
    listView->setItemDelegate(delegate);
    rowCount = viewModel->rowCount();
    // Three rows give a height of 150, just enough to show them; from five on the height stays at
    // 226.
    listView->setGeometry(0, 0, 480, rowCount < 5 ? rowCount * kRowHeight : kListHeight);
    scrollBar->setVisible(rowCount >= 5);
    // Passes the handle ratio and the scroll distance. For six rows the content is 300 pixels
    // high, so the ratio is 203.4 / 300, about 0.68, and the distance is 300 - 226 = 74.
    if (rowCount >= 5)
        scrollBar->setScrollBar(listView->verticalScrollBar(), 203.4f / float(rowCount * kRowHeight),
                                float(rowCount * kRowHeight - kListHeight));
}

void ConferenceCallView::slotUpdateModel()
{
    if (gPrintFuncDebug)
        DebugMsg(QStringLiteral(" ConferenceCallView::slotUpdateModel"));
    ConferenceCallModel *parties = Parties();
    isMultiParty = parties != nullptr && parties->isMultiPartyConf();
    rowCount = parties != nullptr ? parties->listCount() : 0;
    // Starting from an empty model makes the calls below append in party order, and no party of
    // the former conference is left behind.
    viewModel->clearModel();
    for (int i = 0; i < ConferenceCallViewModel::maxRows; ++i) {
        if (i < rowCount) {
            QString name;
            QString number;
            // When this is true the party's name and number are not read: the row shows "Private"
            // and the number stays empty.
            if (parties->isCLIPresent(quint8(i))) {
                name = tr("Private");
            } else {
                name = parties->name(quint8(i));
                number = parties->number(quint8(i));
            }
            // Keeps a row from being painted without any text.
            if (name.isEmpty() && number.isEmpty())
                name = tr("Unknown");
            viewModel->setPartyData(i, parties->callId(quint8(i)), name, number);
        } else if (viewModel->callIdAt(i) != 255) {
            viewModel->setPartyData(i, 255, QString(), QString());
        }
    }
    noPartyLabel->setVisible(rowCount < 1);
    noPartyLabel->setOffset(quint16(width() / 2), quint16(height() / 2));
    // setListModel takes rowCount from the row model again, so a conference with more than maxRows
    // parties is sized by the rows held, not by the party count.
    if (rowCount != 0)
        setListModel();
}

QRect ConferenceCallView::buttonArea(int row) const
{
    // In viewport coordinates, hence the scroll offset. Row 2 scrolled by 24 pixels has its button
    // at y = 2 * 50 + 2 - 24 = 78.
    return QRect(kButtonX, row * kRowHeight + 2 - listView->verticalScrollBar()->value(), 50, 50);
}

bool ConferenceCallView::onButton(QPoint at) const
{
    // The row is the one the press began on, so sliding to the button of another row counts as
    // leaving.
    return delegate->pressedRow >= 0 && buttonArea(delegate->pressedRow).contains(at);
}

// A request goes only for a press that began on a row's button and stayed
// on it until the release.
void ConferenceCallView::slotListPressed(QMouseEvent *event)
{
    lastPoint = pressPoint = event->position().toPoint();
    buttonPressed = false;
    delegate->isPressed = false;
    // A press below the last row gives an invalid index, whose row is -1; onButton then returns
    // false.
    delegate->pressedRow = listView->indexAt(pressPoint).row();
    if (onButton(pressPoint)) {
        buttonPressed = true;
        delegate->isPressed = true;
    }
    listView->viewport()->update();
}

void ConferenceCallView::slotListMove(QMouseEvent *event)
{
    if (!buttonPressed)
        return;
    lastPoint = event->position().toPoint();
    // Leaving the button cancels the press for good: coming back doesn't set buttonPressed again,
    // and a new press is needed.
    if (!onButton(lastPoint))
        buttonPressed = false;
}

void ConferenceCallView::slotListRelease(QMouseEvent *event)
{
    // The release point is checked as well, since the last move reported may still have been on
    // the button.
    if (buttonPressed && !onButton(event->position().toPoint()))
        buttonPressed = false;
    // Cleared whether or not a request follows, so the button doesn't stay drawn as pressed.
    delegate->isPressed = false;
    listView->viewport()->update();
    if (buttonPressed && gCallHandlerDb != nullptr)
        gCallHandlerDb->sendFeatureRequest(viewModel->callIdAt(delegate->pressedRow), isMultiParty ? 63 : 66);
    buttonPressed = false;
}

void ConferenceCallView::slotBackClicked()
{
    // The page doesn't hide itself: the call screen holds the flag for the detail view, and
    // changing it there keeps the two in step.
    if (CallScreen::instance() != nullptr)
        CallScreen::instance()->setIsDetailConferenceView(false);
}

// Renews only the fixed texts. "Private" and "Unknown" are stored in the rows as translated text
// and change at the next slotUpdateModel.
void ConferenceCallView::slotLanguageChanged()
{
    titleBar->updateText(tr("Conference"));
    noPartyLabel->changeText(tr("No party"));
}
