/*
 * Shows the alarms or the reminders in one list view, with a form of spin buttons for adding an
 * entry and a delete icon painted into each row. The current tab decides which model the view
 * uses, which roles the delegate reads and which request is sent. Add, save and delete all go
 * through one submit step that checks a gate, runs the request and marks it as processing or shows
 * a toast. List presses arrive from the flick helper and share a small state: the pressed row,
 * whether the press still counts, and whether it began on a delete icon. The spins must exist
 * before the time format is applied, and their ranges are set when the window is shown.
 */
#include "AlarmAndReminder.h"

#include "Button.h"
#include "Alarm.h"
#include "BaseConfig.h"
#include "Clock.h"
#include "DateTimeFormat.h"
#include "FeatureWindowKit.h"
#include "GeneralCnfg.h"
#include "Flickable.h"
#include "IconButton.h"
#include "IconButtonPlainBg.h"
#include "Image.h"
#include "MainWindow.h"
#include "MouseArea.h"
#include "Phone.h"
#include "Rectangle.h"
#include "Reminder.h"
#include "ScrollBar.h"
#include "SpinButton.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QAbstractItemModel>
#include <QDebug>
#include <QIcon>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// These ids are what submit() passes to the request gate and to the processing mark.
const int kAlarm = 17;
const int kReminder = 19;
const int kRowHeight = 50;
// The list area shows about four and a half rows: four take 200 pixels and fit, five take 250 and
// do not. That is why the row count is compared with 5 further down.
const int kListHeight = 226;
const char kFont[] = "DejaVuSansCondensed";

TextLabel *NewLabel(int x, int y, int size, const QString &text, QWidget *parent)
{
    return new TextLabel(x, y, size, text, parent, "#FFFFFF", kFont, TEXT_CENTER, 0, false, 0, 0, true, 1, false,
                         Qt::ElideRight, Qt::AlignVCenter);
}

// A field of the system clock; 0 without one.
int TimeValue(quint16 (Time::*field)())
{
    return gTimeDb != nullptr ? (gTimeDb->*field)() : 0;
}

int TimeValue(quint8 (Time::*field)())
{
    return gTimeDb != nullptr ? (gTimeDb->*field)() : 0;
}

// The phone's 24-hour setting; 12 hours without the model.
bool Hours24()
{
    const Phone *phone = gPhoneDb;
    return phone != nullptr && phone->getTimeFormat();
}

AlarmList *Alarms()
{
    // The cast gives null when there is no model or it has another type, so callers have to test
    // the result.
    return qobject_cast<AlarmList *>(fwin::ListModelOf(gAlarmDb));
}

ReminderList *Reminders()
{
    return qobject_cast<ReminderList *>(fwin::ListModelOf(gReminderDb));
}

}  // namespace

alarmListDelegate::alarmListDelegate(QObject *parent, const AlarmAndReminder *window)
    : QAbstractItemDelegate(parent), window(window)
{
}

QSize alarmListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Each row has the same height. deleteArea() works out positions from that height alone, so
    // rows of varying height would break the hit test.
    return QSize(410, kRowHeight);
}

void alarmListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    // The same role number means different things in the two models, so currentTab must change
    // together with the view's model, as it does in setCurrentTab().
    const bool alarms = window->currentTab == 0;
    const auto text = [&](int role) { return index.data(role).toString(); };
    // Reminders use roles 33 to 37 for their date and time, which moves the category to 38. Alarms
    // have it at 36.
    const int category = index.data(alarms ? 36 : 38).toInt();
    // The view paints its rows with the same painter, so the pen and font set here are put back by
    // restore() at the end.
    painter->save();
    const auto pen = [](const char *colour) {
        return QPen(QColor(colour), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    };
    QFont font(kFont);
    painter->setPen(pen("#435a6d"));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());

    QString detail;
    if (alarms) {
        // The values match repeatType: 1 is once and 2 is daily. Another value is shown as invalid
        // and still gets a row.
        const int type = index.data(35).toInt();
        detail = type == 1 ? AlarmAndReminder::tr("Once only") : type == 2 ? AlarmAndReminder::tr("Daily")
                                                                         : QStringLiteral("Invalid");
        if (category == 1)
            detail += QStringLiteral(", ") + AlarmAndReminder::tr("Operator assisted");
    } else if (category == 1) {
        detail = AlarmAndReminder::tr("Operator assisted");
    }
    // A row without a detail line has its main text 14 + 4 = 18 pixels below the top. With a
    // detail line at 31 the main text moves up to 1 + 4 = 5.
    int offset = 14;
    if (!detail.isEmpty()) {
        painter->setPen(pen("#99acbf"));
        font.setPixelSize(12);
        painter->setFont(font);
        painter->drawText(QRect(QPoint(r.left() + 15, r.top() + 31), r.bottomRight()), Qt::AlignLeft,
                          option.fontMetrics.elidedText(detail, Qt::ElideRight, 388));
        offset = 1;
    }
    const bool is24 = Hours24();
    QString main;
    if (alarms) {
        main = getTimeStringByFormat(text(33), text(34), is24);
    } else {
        main = getDateStringByDate(text(33), text(34), text(35), QString::number(TimeValue(&Time::GetSystemYear))) +
               QStringLiteral(", ") + getTimeStringByFormat(text(36), text(37), is24);
    }
    painter->setPen(pen("#FFFFFF"));
    font.setPixelSize(16);
    painter->setFont(font);
    painter->drawText(QRect(QPoint(r.left() + 15, r.top() + offset + 4), r.bottomRight()), Qt::AlignLeft,
                      option.fontMetrics.elidedText(main, Qt::ElideRight, 297));

    // The pressed picture depends on window state and not on the model, so whoever changes
    // pressedRow or deletePressed must also update the viewport.
    const bool pressed = index.row() == window->pressedRow && window->deletePressed;
    QIcon icon(fwin::Picture(pressed ? "Alarm_Cancel_Button_Press.png" : "Alarm_Cancel_Button_Normal.png"));
    icon.paint(painter, QRect(QPoint(r.left() + 349, r.top()), r.bottomRight()), Qt::AlignLeft | Qt::AlignVCenter,
               QIcon::Normal, QIcon::Off);
    painter->restore();
}

// The date, time and repeat areas are children of timeRect, so hiding or showing timeRect covers
// the whole form at once.
AlarmAndReminder::AlarmAndReminder(QWidget *parent, int x, int y, int width, int height, bool visible)
    : FeatureWindowBase(parent), listRect(this), timeRect(this), dateRect(&timeRect), timeBoxRect(&timeRect),
      repeatRect(&timeRect)
{
    qDebug().noquote() << " AlarmAndReminder >> Constructor";
    setGeometry(x, y, width, height);
    setVisible(visible);
    addButton = new IconButton(this, fwin::Picture("Contact_Button_Add.png"), fwin::Picture("Contact_Button_Add_Press.png"),
                               QString(), 420, 0, 60, 46, QString(), true, true);
    doneButton = new Button(this, 390, 0, 90, 46, tr("Done"), "#FFFFFF");
    doneButton->hide();

    listRect.setGeometry(0, 46, 480, 226);
    alarmTab = new IconButtonPlainBg(&listRect, fwin::Picture("Alarm_Option_Not_Selected.png"),
                                     fwin::Picture("Alarm_Option_Selected.png"), false, currentTab == 0, 0, 0, 68, 112,
                                     "#304354");
    reminderTab = new IconButtonPlainBg(&listRect, fwin::Picture("Reminder_Option_Not_Selected.png"),
                                        fwin::Picture("Reminder_Option_Selected.png"), false, currentTab == 1, 0,
                                        alarmTab->height() + 2, 68, 112, "#304354");
    separator = new Rectangle(alarmTab->width(), 0, 2, 226, 0, QString(), "#4d5c69", &listRect, 0, 1.0f);
    listView = new QListView(&listRect);
    listView->setGeometry(70, 0, 410, kListHeight);
    delegate = new alarmListDelegate(listView, this);
    listView->setItemDelegate(delegate);
    listView->viewport()->setAutoFillBackground(false);
    listView->setStyleSheet("background: transparent");
    listView->setFrameStyle(0);
    // Scrolling per pixel makes the scroll bar's value a pixel offset, which deleteArea()
    // subtracts directly.
    listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    listView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listView->setFocusPolicy(Qt::NoFocus);
    listView->setModel(qobject_cast<QAbstractItemModel *>(listModel(0)));
    listView->hide();
    emptyLabel = new TextLabel(separator->x() + 207, 113, 16, QString(), &listRect, "#FFFFFF", kFont, TEXT_CENTER, 0,
                               false, 0, 0, true, 1, false, Qt::ElideRight, Qt::AlignVCenter);
    scrollBar = new ScrollBar(listView, listView->verticalScrollBar(), 1.0f, 1.0f);
    scrollBar->hide();

    timeRect.setGeometry(0, 46, 480, 226);
    timeRect.hide();
    dateRect.setGeometry(0, 24, 198, 134);
    spins[DAY] = new SpinButton(0, 0, &dateRect, 1, 31, 1, 6, false);
    spins[MONTH] = new SpinButton(67, 0, &dateRect, 1, 12, 1, 5, false);
    spins[YEAR] = new SpinButton(134, 0, &dateRect, 0, 59, 0, 6, false);
    timeBoxRect.setGeometry(dateRect.width(), 24, 198, 134);
    spins[HOUR] = new SpinButton(0, 0, &timeBoxRect, 1, 12, -1, 6, false);
    spins[MINUTE] = new SpinButton(67, 0, &timeBoxRect, 0, 59, -1, 6, false);
    spins[AMPM] = new SpinButton(134, 0, &timeBoxRect, -1, -1, -1, 2, true);
    repeatRect.setGeometry(143, 170, 194, 26);
    onceImg = new Image(0, 0, fwin::Picture("Alarm_Option_Press.png"), &repeatRect, IMAGE_TOP_LEFT, 0, true, true, true,
                        false);
    onceLabel = NewLabel(47, 13, 12, tr("Once only"), onceImg);
    onceArea = new MouseArea(0, 0, 94, 26, onceImg, true);
    dailyImg = new Image(onceImg->x() + onceImg->width() + 6, 0, fwin::Picture("Alarm_Option_Normal.png"), &repeatRect,
                         IMAGE_TOP_LEFT, 0, true, true, true, false);
    dailyLabel = NewLabel(47, 13, 12, tr("Daily"), dailyImg);
    dailyArea = new MouseArea(0, 0, 94, 26, dailyImg, true);

    // Must come after the spins are created, because it uses the hour and minute spins at once.
    onTimeFormatChange();
    pressHoldTimer.setObjectName("holdTimer");
    // A press on a delete icon held for 800 ms deletes without waiting for the release. A single
    // shot means one timeout for each press.
    pressHoldTimer.setInterval(800);
    pressHoldTimer.setSingleShot(true);
    flick = new Flickable(this);
    flick->activateOn(listView);
    flick->setMaxFlickSpeed(1500);

    // Both lists stay connected whichever tab is shown. The slot counts the model in the view at
    // that time, so a change in the other list merely repeats the layout.
    if (AlarmList *alarms = Alarms())
        connect(alarms, &AlarmList::sigListCountChanged, this, &AlarmAndReminder::slotOnListCountChanged);
    if (ReminderList *reminders = Reminders())
        connect(reminders, &ReminderList::sigListCountChanged, this, &AlarmAndReminder::slotOnListCountChanged);
    // Month and year determine how many days the day spin may offer. The day itself affects
    // neither, so it has no connection.
    connect(spins[MONTH], &SpinButton::sigValueChanged, this, &AlarmAndReminder::slotOnValueChanged);
    connect(spins[YEAR], &SpinButton::sigValueChanged, this, &AlarmAndReminder::slotOnValueChanged);
    connect(&pressHoldTimer, &QTimer::timeout, this, &AlarmAndReminder::slotOnPressAndHoldTimeOut);
    connect(flick, &Flickable::sigMouseMove, this, &AlarmAndReminder::slotOnListMove);
    connect(flick, &Flickable::sigMouseRelease, this, &AlarmAndReminder::slotOnListReleased);
    connect(flick, QOverload<QMouseEvent *>::of(&Flickable::sigMousePress), this, &AlarmAndReminder::slotOnListPressed);
    if (GeneralCnfg *general = gGeneralCnfgDb)
        connect(general, &GeneralCnfg::sigRepeatAlarmEnableFlagChanged, this,
                &AlarmAndReminder::onSigRepeatAlarmEnableFlagChanged);
    for (MouseArea *area : {dailyArea, onceArea}) {
        const auto slot = area == dailyArea ? &AlarmAndReminder::slotSetRepeatFlagToTwo
                                            : &AlarmAndReminder::slotSetRepeatFlagToOne;
        // A short press and a held press both select the option, so they share one slot.
        connect(area, &MouseArea::sigMousePressEvent, this, slot);
        connect(area, &MouseArea::sigMousePressAndHoldEvent, this, slot);
    }
    if (Phone *phone = gPhoneDb)
        connect(phone, &Phone::sigHourFormatChanged, this, &AlarmAndReminder::onTimeFormatChange);
    connect(addButton, &IconButton::sigRectClicked, this, &AlarmAndReminder::slotAddButtonOnSigClicked);
    connect(doneButton, &Button::sigRectClicked, this, &AlarmAndReminder::slotSaveButtonOnSigClicked);
    connect(alarmTab, &Rectangle::sigRectClicked, this, &AlarmAndReminder::slotAlarmButtonOnSigClicked);
    connect(reminderTab, &Rectangle::sigRectClicked, this, &AlarmAndReminder::slotReminderButtonOnSigClicked);
}

AlarmAndReminder::~AlarmAndReminder()
{
    qDebug().noquote() << " AlarmAndReminder >> Destructor";
    // The timer and the incoming signals are cut off first, so that no slot runs while the widgets
    // it uses are being deleted.
    pressHoldTimer.stop();
    for (int tab = 0; tab < 2; ++tab)
        if (QObject *model = listModel(tab))
            disconnect(model, nullptr, this, nullptr);
    if (gGeneralCnfgDb != nullptr)
        disconnect(gGeneralCnfgDb, nullptr, this, nullptr);
    if (gPhoneDb != nullptr)
        disconnect(gPhoneDb, nullptr, this, nullptr);
    disconnect(flick, nullptr, this, nullptr);
    // Detached while the view still exists, before the helper is deleted below. Deleting a QObject
    // also removes it from its parent's child list, so the base destructor does not delete it
    // again.
    flick->deactivateFrom(listView);
    storedEvent.reset();
    delete flick;
    delete addButton;
    delete doneButton;
}

QObject *AlarmAndReminder::listModel(int tab) const
{
    return tab == 0 ? fwin::ListModelOf(gAlarmDb) : fwin::ListModelOf(gReminderDb);
}

bool AlarmAndReminder::hourFormat24() const
{
    return Hours24();
}

void AlarmAndReminder::changeVisibility(bool show)
{
    fwin::Trace(QStringLiteral(" AlarmAndReminder::changeVisibility %1").arg(show ? "true" : "false"));
    // A repeated request changes nothing, so showing an open window does not scroll its list back
    // or close its form.
    if (show == isVisible())
        return;
    if (!show) {
        setVisible(false);
        fwin::SetTitleWidth(480);
        reminderTab->setTabSelected(false);
        addButton->hide();
        emptyLabel->hide();
        listView->hide();
        // The next showing calls setCurrentTab() with this value and therefore starts on the
        // alarms. The press state is cleared too, so a half-finished press cannot delete anything
        // later.
        currentTab = 0;
        pressHoldTimer.stop();
        storedEvent.reset();
        deletePressed = false;
        pressHandled = false;
        return;
    }
    setVisible(true);
    // The title gives way to the button beside it: 480 - 60 = 420 with the add button, and 480 -
    // 90 = 390 with the done button.
    fwin::SetTitleWidth(480 - addButton->width());
    addButton->show();
    listView->verticalScrollBar()->setValue(0);
    setCurrentTab(currentTab);
    // Hiding the window leaves an open form as it is, with timeRect shown and listRect hidden.
    // These two calls bring the list back.
    listRect.show();
    timeRectChangeVisibility(false);
    const bool is24 = hourFormat24();
    spins[AMPM]->setVisible(!is24);
    // The hour range has to agree with loadTime() and readEnteredTime(): 0 to 23 for 24 hours,
    // otherwise 1 to 12 with the AM/PM spin.
    spins[HOUR]->changeMinValue(is24 ? 0 : 1);
    spins[HOUR]->changeMaxValue(is24 ? 23 : 12);
    spins[DAY]->changeMinValue(1);
    spins[DAY]->changeMaxValue(31);
    spins[MONTH]->changeMinValue(1);
    spins[MONTH]->changeMaxValue(12);
    spins[YEAR]->changeMinValue(2005);
    spins[YEAR]->changeMaxValue(2035);
}

// Also serves as a refresh: calling it with the current tab sets the title, model, row count and
// selection again.
void AlarmAndReminder::setCurrentTab(int tab)
{
    fwin::Trace(QStringLiteral(" AlarmAndReminder::setCurrentTab %1").arg(tab));
    currentTab = tab;
    emptyLabel->hide();
    listView->hide();
    // The model has to be set before slotOnListCountChanged(), which reads the row count from the
    // view's model.
    listView->setModel(qobject_cast<QAbstractItemModel *>(listModel(tab == 0 ? 0 : 1)));
    if (tab == 0) {
        fwin::SetTitle(tr("Alarm"));
        dateRect.hide();
        repeatRect.show();
    } else {
        fwin::SetTitle(tr("Reminder"));
        dateRect.show();
        repeatRect.hide();
    }
    // Keeps the form's visibility and repeats its layout, since the date area has just been shown
    // or hidden. If the form is open, this also loads the clock time again over whatever was
    // entered.
    timeRectChangeVisibility(timeRect.isVisible());
    slotOnListCountChanged();
    alarmTab->setTabSelected(tab == 0);
    reminderTab->setTabSelected(tab == 1);
}

void AlarmAndReminder::slotOnListCountChanged()
{
    qDebug().noquote() << " AlarmAndReminder::slotOnListCountChanged";
    QAbstractItemModel *model = listView->model();
    if (model == nullptr) {
        WarningMsg(" AlarmAndReminder >> No Model Assigned in list");
        return;
    }
    rowCount = model->rowCount();
    // The view shrinks to its rows, so three rows give 150 pixels. From five rows on it stays at
    // 226 and scrolls.
    listView->setGeometry(70, 0, 410, rowCount < 5 ? rowCount * kRowHeight : kListHeight);
    if (rowCount == 0) {
        listView->hide();
        emptyLabel->changeText(currentTab == 0 ? tr("No alarms") : tr("No reminders"));
        emptyLabel->show();
    } else {
        emptyLabel->hide();
        listView->show();
    }
    if (rowCount >= 5) {
        // The first number is 0.9 of the 226 pixel list height divided by the content height; the
        // second is the distance that can be scrolled. Five rows give 203.4 / 250 = 0.81 and 250 -
        // 226 = 24.
        scrollBar->setScrollBar(listView->verticalScrollBar(), float(203.4 / (rowCount * kRowHeight)),
                                float(rowCount * kRowHeight - kListHeight));
        scrollBar->show();
    } else {
        scrollBar->hide();
    }
}

void AlarmAndReminder::slotAddButtonOnSigClicked()
{
    fwin::Trace(" AlarmAndReminder::slotAddButtonOnSigClicked");
    listRect.hide();
    addButton->hide();
    // Fills the spins with the current time and places them, so the form opens on the present
    // moment each time.
    timeRectChangeVisibility(true);
    spins[HOUR]->ChangeHasFocus(true);
    spins[MINUTE]->ChangeHasFocus(true);
    if (currentTab == 0) {
        fwin::SetTitle(tr("New Alarm"));
    } else {
        fwin::SetTitle(tr("New Reminder"));
        for (int s : {DAY, MONTH, YEAR})
            spins[s]->ChangeHasFocus(true);
    }
    fwin::SetTitleWidth(480 - doneButton->width());
}

void AlarmAndReminder::timeRectChangeVisibility(bool show)
{
    timeRect.setVisible(show);
    doneButton->setVisible(show);
    if (!show)
        return;
    loadTime();
    // isHidden() reports the widget's own flag, while isVisible() is also false whenever a parent
    // is hidden. The layout needs the former.
    const bool amPm = !spins[AMPM]->isHidden();
    dateRect.move(amPm ? 25 : 45, 24);
    if (!dateRect.isHidden())
        timeBoxRect.move(dateRect.x() + dateRect.width() + (amPm ? 32 : 50), 24);
    else
        timeBoxRect.move(amPm ? 141 : 173, 24);
}

void AlarmAndReminder::loadTime()
{
    setRepeatFlag(1);
    const int hour = TimeValue(&Time::GetSystemHour);
    const bool is24 = hourFormat24();
    if (is24)
        spins[HOUR]->ChangeValue(hour);
    else
        spins[HOUR]->ChangeValue(hour == 0 ? 12 : hour <= 12 ? hour : hour % 12);
    spins[MINUTE]->ChangeValue(TimeValue(&Time::GetSystemMinute));
    // Type 3 stands for PM and type 2 for AM. readEnteredTime() tests for the same 2.
    spins[AMPM]->changeSpinUseType(!is24 && hour > 11 ? 3 : 2);
    spins[YEAR]->ChangeValue(TimeValue(&Time::GetSystemYear));
    spins[MONTH]->ChangeValue(TimeValue(&Time::GetSystemMonth));
    // The day limit has to fit the new month and year before the day is set, otherwise the limit
    // of the month shown earlier would still apply.
    slotOnValueChanged();
    spins[DAY]->ChangeValue(TimeValue(&Time::GetSystemDay));
}

void AlarmAndReminder::slotOnValueChanged()
{
    const int month = spins[MONTH]->getValue();
    const int year = spins[YEAR]->getValue();
    int limit = 31;
    if (month == 2)
        limit = year % 4 == 0 ? 29 : 28;
    else if (month == 4 || month == 6 || month == 9 || month == 11)
        limit = 30;
    spins[DAY]->changeMaxValue(limit);
    // Going from 31 January to April lowers the day to 30.
    if (spins[DAY]->getValue() > limit)
        spins[DAY]->ChangeValue(limit);
}

// The two pictures act as a pair of radio buttons: a value of 1 or 2 lights one and turns the
// other off.
void AlarmAndReminder::setRepeatFlag(int value)
{
    repeatType = value;
    onceImg->updateImageSource(fwin::Picture(value == 1 ? "Alarm_Option_Press.png" : "Alarm_Option_Normal.png"), false);
    dailyImg->updateImageSource(fwin::Picture(value == 2 ? "Alarm_Option_Press.png" : "Alarm_Option_Normal.png"), false);
}

void AlarmAndReminder::slotSetRepeatFlagToOne()
{
    setRepeatFlag(1);
}

void AlarmAndReminder::slotSetRepeatFlagToTwo()
{
    setRepeatFlag(2);
}

void AlarmAndReminder::onSigRepeatAlarmEnableFlagChanged(bool allowed)
{
    qDebug().noquote() << " AlarmAndReminder::onSigRepeatAlarmEnableFlagChanged" << (allowed ? "true" : "false");
    // Falls back to once in both cases, so that daily cannot stay selected after repeating has
    // been disallowed.
    setRepeatFlag(1);
    for (Image *option : {onceImg, dailyImg}) {
        option->setOpacity(allowed ? 1.0f : 0.3f);
        option->setEnabled(allowed);
    }
}

void AlarmAndReminder::onTimeFormatChange()
{
    qDebug().noquote() << " AlarmAndReminder::onTimeFormatChange";
    const int type = hourFormat24() ? 0 : 1;
    spins[HOUR]->changeSpinUseType(type);
    spins[MINUTE]->changeSpinUseType(type);
}

void AlarmAndReminder::slotSaveButtonOnSigClicked()
{
    fwin::Trace(" AlarmAndReminder::slotSaveButtonOnSigClicked");
    procAddAlarmReminder();
    // The add button is back once the form closes, so the title gets its 420 pixels again. A
    // hidden window must leave the title alone.
    if (isVisible())
        fwin::SetTitleWidth(420);
}

void AlarmAndReminder::procAddAlarmReminder()
{
    if (currentTab == 0)
        addAlarm();
    else
        addReminder();
    // The form closes whatever became of the request. A refused one is reported by submit(), and
    // the entry has to be made again.
    procCloseWindow();
}

// Turns the spins into a 24-hour time for the request. 3 PM gives 15, 12 PM stays 12, 12 AM gives
// 0 and 7 AM stays 7. With the 24-hour setting the value is taken as it stands.
void AlarmAndReminder::readEnteredTime()
{
    enteredHour = spins[HOUR]->getValue();
    enteredMinute = spins[MINUTE]->getValue();
    if (hourFormat24())
        return;
    if (spins[AMPM]->getSpinUsedType() != 2) {
        if (enteredHour != 12)
            enteredHour += 12;
    } else if (enteredHour == 12) {
        enteredHour = 0;
    }
}

void AlarmAndReminder::submit(int featureId, bool checkCos, const std::function<bool()> &request)
{
    // Without checkCos the gate gets 0 in place of the feature id. If it refuses, the request is
    // not run and no toast is shown from here.
    if (!fwin::RequestGate(checkCos ? featureId : 0))
        return;
    // The request runs right here and is not stored, so the lambdas may capture this. Only an
    // accepted request is marked as processing; a false result, such as from a null list, ends in
    // the toast.
    if (request())
        fwin::MarkProcessing(featureId);
    else
        fwin::Toast(uiMsgCantServe);
}

void AlarmAndReminder::addAlarm()
{
    submit(kAlarm, true, [this] {
        readEnteredTime();
        AlarmList *alarms = Alarms();
        return alarms != nullptr &&
               alarms->submitAddAlarm(quint8(enteredHour), quint8(enteredMinute), quint8(repeatType));
    });
}

void AlarmAndReminder::addReminder()
{
    submit(kReminder, false, [this] {
        readEnteredTime();
        ReminderList *reminders = Reminders();
        // The year needs 16 bits because 2005 to 2035 do not fit in eight. The other values stay
        // below 60.
        return reminders != nullptr &&
               reminders->submitAddReminder(quint8(spins[DAY]->getValue()), quint8(spins[MONTH]->getValue()),
                                            quint16(spins[YEAR]->getValue()), quint8(enteredHour),
                                            quint8(enteredMinute));
    });
}

void AlarmAndReminder::removeAlram()
{
    submit(kAlarm, true, [this] {
        AlarmList *alarms = Alarms();
        // The entry is named by its row in the model. procRemoveAlarmReminder() has checked the
        // row, since -1 would turn into 65535 in this cast.
        return alarms != nullptr && alarms->submitDeleteAlarm(quint16(pressedRow));
    });
}

void AlarmAndReminder::removeReminder()
{
    submit(kReminder, false, [this] {
        ReminderList *reminders = Reminders();
        return reminders != nullptr && reminders->submitDeleteReminder(quint16(pressedRow));
    });
}

// Returns false when no form was open, which is how procBackClicked() knows to leave the back key
// to its caller.
bool AlarmAndReminder::procCloseWindow()
{
    if (!timeRect.isVisible())
        return false;
    listRect.show();
    addButton->show();
    listView->show();
    timeRectChangeVisibility(false);
    // Runs after the form is hidden, so the spins are not loaded again. It also decides anew
    // between the list and the empty text, overriding the plain show() above.
    setCurrentTab(currentTab);
    return true;
}

int AlarmAndReminder::procBackClicked()
{
    fwin::Trace(" AlarmAndReminder::procBackClicked");
    if (!procCloseWindow())
        return fwin::NOT_HANDLE_LOCALLY;
    fwin::SetTitleWidth(420);
    return fwin::HANDLE_LOCALLY;
}

void AlarmAndReminder::slotAlarmButtonOnSigClicked()
{
    // Goes back to the top even when the tab tapped is already selected.
    listView->verticalScrollBar()->setValue(0);
    setCurrentTab(0);
}

void AlarmAndReminder::slotReminderButtonOnSigClicked()
{
    listView->verticalScrollBar()->setValue(0);
    setCurrentTab(1);
}

QRect AlarmAndReminder::deleteArea(int row) const
{
    // In viewport coordinates: row 3 scrolled by 60 pixels starts at 150 + 2 - 60 = 92. The 349
    // has to match the icon position in paint(), or presses would miss the picture.
    return QRect(349, row * kRowHeight + 2 - listView->verticalScrollBar()->value(), 46, 36);
}

void AlarmAndReminder::keepEvent(const QMouseEvent *event)
{
    // Qt's event is valid only during its handler, but the hold timer needs the position later, so
    // a copy is kept. reset() frees the one before it.
    storedEvent.reset(static_cast<QMouseEvent *>(event->clone()));
}

void AlarmAndReminder::slotOnListPressed(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = listView->indexAt(at);
    // A press outside the rows gives -1, which prevents a delete from starting.
    pressedRow = index.isValid() ? index.row() : -1;
    pressHandled = true;
    // The list stays still until the finger has clearly moved; slotOnListMove() or the release
    // lifts the lock.
    flick->scrollLock = true;
    pressPos = at;
    keepEvent(event);
    if (pressedRow >= 0 && deleteArea(pressedRow).contains(at)) {
        pressHoldTimer.start();
        deletePressed = true;
        listView->viewport()->update();
    }
}

void AlarmAndReminder::slotOnListMove(QMouseEvent *event)
{
    if (!pressHandled)
        return;
    // Keeps the latest position, so that the timeout judges where the finger is and not where it
    // first went down.
    if (deletePressed)
        keepEvent(event);
    const QPoint at = event->position().toPoint();
    const QPoint moved = at - pressPos;
    // A shift of 4 by 3 pixels within the row still counts as a press. A shift of 6, or moving
    // onto another row, ends it and lets the list scroll.
    if (qAbs(moved.x()) <= 5 && qAbs(moved.y()) <= 5 && listView->indexAt(at).row() == pressedRow)
        return;
    flick->scrollLock = false;
    pressHandled = false;
    qDebug().noquote() << " Not Handling >> AlarmAndReminder::slotOnListMove";
}

// Gives its answer through pressHandled, which it clears when the position lies outside the
// pressed row's delete area. With no event the flag stays as it was.
void AlarmAndReminder::validateMouseReleasePos(QMouseEvent *event)
{
    if (!pressHandled || event == nullptr || deleteArea(pressedRow).contains(event->position().toPoint()))
        return;
    pressHandled = false;
    qDebug().noquote() << " Not Handling" << " AlarmAndReminder::validateMouseReleasePos";
}

void AlarmAndReminder::slotOnListReleased(QMouseEvent *event)
{
    flick->scrollLock = false;
    // An active timer means the release came within 800 ms, so a short tap deletes here. After a
    // timeout the hold has already been dealt with, and one press does not send two requests.
    if (pressHoldTimer.isActive()) {
        pressHoldTimer.stop();
        if (deletePressed) {
            validateMouseReleasePos(event);
            if (pressHandled)
                procRemoveAlarmReminder();
        }
    }
    deletePressed = false;
    storedEvent.reset();
    listView->viewport()->update();
}

void AlarmAndReminder::slotOnPressAndHoldTimeOut()
{
    pressHoldTimer.stop();
    if (!deletePressed)
        return;
    validateMouseReleasePos(storedEvent.get());
    if (!pressHandled)
        return;
    procRemoveAlarmReminder();
    // Cleared while the finger is still down, so the icon returns to its normal picture without
    // waiting for the release.
    deletePressed = false;
    listView->viewport()->update();
}

void AlarmAndReminder::procRemoveAlarmReminder()
{
    // Rejects -1 and rows beyond the last count, so both remove methods can cast the row without a
    // check.
    if (pressedRow < 0 || pressedRow >= rowCount)
        return;
    if (currentTab == 0)
        removeAlram();
    else
        removeReminder();
    setCurrentTab(currentTab);
    scrollBar->yPosition();
}

void AlarmAndReminder::slotOnLanguageChanged()
{
    fwin::Trace(" AlarmAndReminder::slotOnLanguageChanged");
    // Only the fixed texts are set here. The delegate translates whenever it paints, and
    // setCurrentTab() translates the title and the empty text when it sets them.
    doneButton->changeButtonText(tr("Done"));
    onceLabel->changeText(tr("Once only"));
    dailyLabel->changeText(tr("Daily"));
}
