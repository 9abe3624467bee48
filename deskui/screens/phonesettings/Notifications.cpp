/*
 * Lets the user choose the alert tune for notifications, hear a tune before taking it, and switch
 * the sound on or off. Showing the window copies the stored values from gRingerControlDb into the
 * two rows; edits stay in the rows until procSaveOk submits them. The tune is picked in the shared
 * option list, which opens and closes with the tone row's active focus, and playAlertTone handles
 * a choice made there. Both procBack and procSaveOk deal with an open list before anything else.
 */
#include "Notifications.h"

#include "BaseConfig.h"
#include "ComboBoxList.h"
#include "ComboBoxListModel.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "FieldSwitch.h"
#include "MainWindow.h"
#include "RingerControl.h"
#include "SettingsKit.h"
#include "TextLabel.h"
#include "UiConstants.h"

#include <QDebug>

using namespace settings;

namespace {

const int kHandleLocally = 1;
const int kNotHandleLocally = 2;

// The position here is the tune index kept in alertTuneIndex and sent to the ringer model, so
// index 2 shows "Alert 3". Reordering would change what a stored index means.
const char *const kAlerts[] = {
    QT_TRANSLATE_NOOP("Notifications", "Alert 1"), QT_TRANSLATE_NOOP("Notifications", "Alert 2"),
    QT_TRANSLATE_NOOP("Notifications", "Alert 3"), QT_TRANSLATE_NOOP("Notifications", "Alert 4"),
};

ComboBoxList *OptionList()
{
    return qobject_cast<ComboBoxList *>(gComboBoxList);
}

}  // namespace

Notifications::Notifications(QWidget *parent, bool visible) : QWidget(parent)
{
    if (parent != nullptr)
        setGeometry(0, 0, parent->width(), parent->height());
    else
        setGeometry(0, 0, 480, 272);
    setObjectName(QStringLiteral("Notifications"));
    setVisible(visible);
    alertTuneIndex = -1;
    contentArea = new QWidget(this);
    contentArea->setGeometry(0, 46, 480, 226);
    alertTuneComp = new FieldComboIndicator(0, 0, QStringLiteral("Notifications"), tr("Notification tone"),
                                            tr("Default"), true, true, contentArea, -1, false);
    notificationPlayComp = new FieldSwitch(0, 50, tr("Play Notification tone"), false, contentArea, true);
    alertTuneListModel = new ComboBoxListModel(nullptr);
    fillAlertTuneList();
    connect(alertTuneComp, &FieldComboIndicator::sigClicked, this, &Notifications::slotSigClicked);
    connect(alertTuneComp, &FieldComboIndicator::sigIsActiveFocusChanged, this,
            &Notifications::slotIsActiveFocusChanged);
}

Notifications::~Notifications()
{
    // Cut first, so that nothing the tone row emits while it is deleted reaches a slot of this
    // half-destroyed window. The rows go before contentArea, the widget that holds them.
    disconnect(alertTuneComp, nullptr, this, nullptr);
    delete alertTuneComp;
    delete notificationPlayComp;
    delete alertTuneListModel;
    delete contentArea;
}

void Notifications::fillAlertTuneList()
{
    alertTuneListModel->clearModel();
    for (const char *alert : kAlerts)
        alertTuneListModel->addModelData(tr(alert), QString());
    alertTuneListModel->refresh();
}

QString Notifications::shownTune() const
{
    return alertTuneIndex == -1 ? tr("Default") : alertTuneListModel->getData(alertTuneIndex);
}

void Notifications::setAlertTuneIndex(int index)
{
    // The index starts at -1, so the first load of tune 0 still counts as a change and replaces
    // "Default" with "Alert 1".
    if (index == alertTuneIndex)
        return;
    alertTuneIndex = index;
    alertTuneComp->changeValueText(shownTune());
}

void Notifications::changeVisibility(bool state)
{
    if (state == isVisible())
        return;
    setVisible(state);
    contentArea->setVisible(state);
    if (!state)
        return;
    fwin::SetTitle(tr("Notifications"));
    alertTuneComp->setIsActiveFocus(false);
    const RingerControl *ringer = gRingerControlDb;
    setAlertTuneIndex(ringer != nullptr ? ringer->alertTune() : 0);
    notificationPlayComp->changeSwitchOnState(ringer != nullptr && ringer->notificationPlayFlag());
}

void Notifications::slotSigClicked()
{
    alertTuneComp->setIsActiveFocus(true);
}

void Notifications::slotIsActiveFocusChanged()
{
    ComboBoxList *list = OptionList();
    if (list == nullptr)
        return;
    if (!alertTuneComp->getIsActiveFocus()) {
        list->visibleChanged(false);
        return;
    }
    if (list->m_titleLabel != nullptr)
        list->m_titleLabel->changeText(tr("Notification tone"));
    // Other windows use the same list, so title, model, selection and click mode are all set again
    // before it is shown.
    list->SetModel(alertTuneListModel);
    list->setSelectedOptionIndex(alertTuneIndex);
    list->m_isDoubleClickMode = true;
    list->visibleChanged(true);
}

int Notifications::playAlertTone(int selectedIndex)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " Notifications::playAlertTone >> index :" << selectedIndex;
    ComboBoxList *list = OptionList();
    if (list == nullptr)
        return 0;
    // Without a double click this is only a preview: the ringer gets the index, the list marks it,
    // and 1 is returned with alertTuneIndex unchanged. A double click takes the index and returns
    // 0.
    if (!list->m_isDoubleClicked) {
        if (RingerControl *ringer = gRingerControlDb)
            ringer->notificationTuneChanged(quint8(selectedIndex));
        list->setSelectedOptionIndex(selectedIndex);
        list->m_isPreviewPlaying = true;
        return 1;
    }
    TuneMenuClosed();
    if (alertTuneComp->getIsActiveFocus())
        setAlertTuneIndex(selectedIndex);
    return 0;
}

int Notifications::procBack()
{
    if (!alertTuneComp->getIsActiveFocus())
        return kNotHandleLocally;
    alertTuneComp->setIsActiveFocus(false);
    TuneMenuClosed();
    return kHandleLocally;
}

int Notifications::procSaveOk()
{
    // With the list open, Save only closes it and returns 1: the marked tune is not taken and
    // nothing is submitted. With the list closed, both rows are submitted and the result is 2.
    if (alertTuneComp->getIsActiveFocus()) {
        alertTuneComp->setIsActiveFocus(false);
        TuneMenuClosed();
        return 1;
    }
    if (RingerControl *ringer = gRingerControlDb)
        ringer->submitNotificationData(quint8(alertTuneIndex), notificationPlayComp->getSwitchOnState());
    return 2;
}

void Notifications::slotLanguageChanged()
{
    fillAlertTuneList();
    alertTuneComp->changeFieldText(tr("Notification tone"));
    alertTuneComp->changeValueText(shownTune());
    notificationPlayComp->changeFieldText(tr("Play Notification tone"));
    if (isVisible())
        fwin::SetTitle(tr("Notifications"));
}
