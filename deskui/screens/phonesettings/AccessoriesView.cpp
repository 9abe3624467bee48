/*
 * Drives a single switch row that edits one of two models, picked by headsetMode. The mode decides
 * the caption, the window title, the model read on showing and the model written on saving. A
 * caller sets the mode first and shows the widget after, because changeVisibility is what reads
 * the switch state from the model. The toggle slot writes to no model; procSaveOk does that.
 */
#include "AccessoriesView.h"

#include "Accessories.h"
#include "FeatureWindowKit.h"
#include "FieldSwitch.h"
#include "MainWindow.h"
#include "Phone.h"
#include "SettingsKit.h"
#include "UiConstants.h"

#include <QDebug>

using namespace settings;

accessories::accessories(QWidget *parent, bool visible) : QWidget(parent)
{
    setGeometry(0, 46, 480, 226);
    setObjectName(QStringLiteral("accessories"));
    setVisible(visible);
    headsetMode = true;
    row = new FieldSwitch(0, 0, tr("Use Headset"), false, this, true);
    connect(row, &FieldSwitch::sigSwitchToogled, this, &accessories::slotOnSwitchToogled);
}

accessories::~accessories()
{
    // Cut first, so that nothing the row emits during its teardown reaches this half-destroyed
    // object.
    disconnect(row, nullptr, this, nullptr);
    delete row;
}

QString accessories::caption() const
{
    return headsetMode ? tr("Use Headset") : tr("Use 24-hour format");
}

QString accessories::title() const
{
    return headsetMode ? tr("Accessories") : tr("Time Format");
}

void accessories::changeIsHeadsetWindow(bool headset)
{
    // Title and switch state follow at the next changeVisibility.
    headsetMode = headset;
    row->changeFieldText(caption());
}

void accessories::changeVisibility(bool visible)
{
    if (!ShowChild(this, visible, title()))
        return;
    const Accessories *accessory = gAccessoriesDb;
    const Phone *phone = gPhoneDb;
    // A null model shows as off.
    row->changeSwitchOnState(headsetMode ? accessory != nullptr && accessory->headsetConnectivity()
                                         : phone != nullptr && phone->getTimeFormat());
}

void accessories::slotOnSwitchToogled()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " accessories::slotOnSwitchToogled >> state :" << row->getSwitchOnState();
}

int accessories::procSaveOk()
{
    // The result is 1 even when the mode's model is null and nothing was stored.
    if (headsetMode) {
        if (Accessories *accessory = gAccessoriesDb)
            accessory->submitViewData(row->getSwitchOnState());
    } else if (Phone *phone = gPhoneDb) {
        phone->setTimeFormat(row->getSwitchOnState());
    }
    return 1;
}

void accessories::slotLanguageChanged()
{
    row->changeFieldText(caption());
    if (isVisible())
        fwin::SetTitle(title());
}
