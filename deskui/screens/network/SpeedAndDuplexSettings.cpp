/*
 * Lets the user pick a speed and duplex mode for two rows that share one option model and one
 * drop-down. Each row has a working value, which is what it displays, and a kept value. Loading
 * fills both, the setters change the working one, submitOk copies working to kept, and
 * loadValuesFromDb(false) copies kept back. submitViewData sends the kept pair, so submitOk has to
 * run first for a new choice to reach the model. A click gives a row active focus, and the
 * resulting focus signal opens or closes the list.
 */
#include "SpeedAndDuplexSettings.h"

#include "ComboBoxListModel.h"
#include "FeatureWindowKit.h"
#include "FieldComboIndicator.h"
#include "NetworkKit.h"

namespace {

// The position in this table is the type number stored and submitted, so reordering entries
// changes what saved values mean: type 2 reads "100 Mbps and Half Duplex". The macro only marks
// the strings for translation; refreshModel looks them up with tr.
const char *const kOptions[] = {
    QT_TRANSLATE_NOOP("SpeedAndDuplexSettings", "Auto Negotiation"),
    QT_TRANSLATE_NOOP("SpeedAndDuplexSettings", "100 Mbps and Full Duplex"),
    QT_TRANSLATE_NOOP("SpeedAndDuplexSettings", "100 Mbps and Half Duplex"),
    QT_TRANSLATE_NOOP("SpeedAndDuplexSettings", "10 Mbps and Full Duplex"),
    QT_TRANSLATE_NOOP("SpeedAndDuplexSettings", "10 Mbps and Half Duplex"),
};

}  // namespace

SpeedAndDuplexSettings::SpeedAndDuplexSettings(QWidget *parent, bool visible, QString name, int x, int y, int width,
                                               int height)
    : QWidget(parent)
{
    setObjectName(name);
    setGeometry(x, y, width, height);
    setVisible(visible);
    speedAndDuplexModel = new ComboBoxListModel(nullptr);
    // The model must be filled before the rows get their texts, because optionText reads from it.
    refreshModel();
    lanSpeedAndDupComp = new FieldComboIndicator(0, 0, tr("SpeedAndDuplexSettings"), tr("LAN Speed and Duplex"),
                                                 tr("Default"), true, true, this, -1, false);
    pcSpeedAndDuplexComp = new FieldComboIndicator(0, 50, tr("SpeedAndDuplexSettings"), tr("PC Speed and Duplex"),
                                                   tr("Default"), true, true, this, -1, false);
    // The working types start at 0, so a new row shows the first option instead of "Default".
    // setType relies on this: a first load of 0 counts as unchanged and does not touch the text.
    if (lanTmpSpeedAndDuplexType != -1)
        lanSpeedAndDupComp->changeValueText(optionText(lanTmpSpeedAndDuplexType));
    if (pcTmpSpeedAndDuplexType != -1)
        pcSpeedAndDuplexComp->changeValueText(optionText(pcTmpSpeedAndDuplexType));
    connect(lanSpeedAndDupComp, &FieldComboIndicator::sigClicked, this,
            &SpeedAndDuplexSettings::slotLanSpeedAndDupCompClicked);
    connect(pcSpeedAndDuplexComp, &FieldComboIndicator::sigClicked, this,
            &SpeedAndDuplexSettings::slotPcSpeedAndDuplexCompClicked);
    connect(lanSpeedAndDupComp, &FieldComboIndicator::sigIsActiveFocusChanged, this,
            &SpeedAndDuplexSettings::slotLanSpeedAndDupCompActiveFocusChanged);
    connect(pcSpeedAndDuplexComp, &FieldComboIndicator::sigIsActiveFocusChanged, this,
            &SpeedAndDuplexSettings::slotPcSpeedAndDuplexCompActiveFocusChanged);
}

SpeedAndDuplexSettings::~SpeedAndDuplexSettings()
{
    // Cuts the rows' signals first, so that nothing they emit while being torn down reaches a slot
    // of this half-destroyed panel.
    disconnect(lanSpeedAndDupComp, nullptr, this, nullptr);
    disconnect(pcSpeedAndDuplexComp, nullptr, this, nullptr);
    // The model was created without a parent, so no Qt parent will free it.
    delete speedAndDuplexModel;
    delete lanSpeedAndDupComp;
    delete pcSpeedAndDuplexComp;
}

void SpeedAndDuplexSettings::refreshModel()
{
    speedAndDuplexModel->clearModel();
    for (const char *text : kOptions)
        speedAndDuplexModel->addModelData(tr(text), QString());
    speedAndDuplexModel->refresh();
}

// -1 stands for no choice and has no entry in the model, so it must be caught before the lookup.
QString SpeedAndDuplexSettings::optionText(int type) const
{
    return type == -1 ? tr("Default") : speedAndDuplexModel->getData(type);
}

void SpeedAndDuplexSettings::changeVisibility(bool visible)
{
    net::Trace(QStringLiteral("SpeedAndDuplexSettings::changeVisibility %1").arg(fwin::Bool(visible)));
    if (visible == isVisible())
        return;
    setVisible(visible);
    if (visible)
        fwin::SetTitle(tr("Speed and Duplex Settings"));
}

void SpeedAndDuplexSettings::loadValuesFromDb(bool fromDb)
{
    net::Trace(QStringLiteral("SpeedAndDuplexSettings::loadValuesFromDb %1").arg(fwin::Bool(fromDb)));
    // Undo path: the setters put the kept types back and repaint just the rows that differ.
    if (!fromDb) {
        setLanTmpSpeedAndDuplexType(keptLanSpeedAndDuplexType);
        setPcTmpSpeedAndDuplexType(keptPcSpeedAndDuplexType);
        return;
    }
    const NetworkSettings *model = gNetworkSettingsDb;
    setLanTmpSpeedAndDuplexType(net::Read(model, &NetworkSettings::lanSpeedAndDuplexOption));
    keptLanSpeedAndDuplexType = lanTmpSpeedAndDuplexType;
    setPcTmpSpeedAndDuplexType(net::Read(model, &NetworkSettings::pcSpeedAndDuplexOption));
    keptPcSpeedAndDuplexType = pcTmpSpeedAndDuplexType;
}

// Takes the working value by reference so that both rows share one path. The text is rewritten
// only on a change, which keeps number and label in step as long as callers go through the
// setters.
void SpeedAndDuplexSettings::setType(FieldComboIndicator *row, int &current, int type)
{
    if (type == current)
        return;
    current = type;
    row->changeValueText(optionText(type));
}

void SpeedAndDuplexSettings::setLanTmpSpeedAndDuplexType(int type)
{
    setType(lanSpeedAndDupComp, lanTmpSpeedAndDuplexType, type);
}

void SpeedAndDuplexSettings::setPcTmpSpeedAndDuplexType(int type)
{
    setType(pcSpeedAndDuplexComp, pcTmpSpeedAndDuplexType, type);
}

int SpeedAndDuplexSettings::submitOk()
{
    keptLanSpeedAndDuplexType = lanTmpSpeedAndDuplexType;
    keptPcSpeedAndDuplexType = pcTmpSpeedAndDuplexType;
    return 1;
}

// Closes at most the open list and leaves the chosen types alone. Any subwindow other than 0 or 1
// is passed back to the caller as not handled.
int SpeedAndDuplexSettings::procBack()
{
    net::Trace(QStringLiteral("SpeedAndDuplexSettings::procBack %1").arg(subwindow));
    if (subwindow != 0 && subwindow != 1)
        return net::NOT_HANDLE_LOCALLY;
    FieldComboIndicator *row = subwindow == 0 ? lanSpeedAndDupComp : pcSpeedAndDuplexComp;
    // Cleared before the focus change, so the focus slot already runs with no list marked open.
    subwindow = -1;
    row->setIsActiveFocus(false);
    return net::HANDLE_LOCALLY;
}

bool SpeedAndDuplexSettings::submitViewData()
{
    net::Trace(QStringLiteral("SpeedAndDuplexSettings::submitViewData"));
    NetworkSettings *model = gNetworkSettingsDb;
    // Without a model the submit reports failure. The casts keep eight bits, so a kept -1 would go
    // out as 255.
    return model != nullptr &&
           model->submitSpeedAndDuplexType(quint8(keptLanSpeedAndDuplexType), quint8(keptPcSpeedAndDuplexType));
}

void SpeedAndDuplexSettings::slotLanSpeedAndDupCompClicked()
{
    lanSpeedAndDupComp->setIsActiveFocus(true);
    subwindow = 0;
}

void SpeedAndDuplexSettings::slotPcSpeedAndDuplexCompClicked()
{
    pcSpeedAndDuplexComp->setIsActiveFocus(true);
    subwindow = 1;
}

// Serves both gaining and losing focus by asking the row for its present state. The working type
// goes along as the current selection, and the object name tells the drop-down which panel opened
// it.
void SpeedAndDuplexSettings::activeFocusChanged(FieldComboIndicator *row, const QString &caption, int type)
{
    if (row->getIsActiveFocus())
        fwin::OpenDropDown(caption, speedAndDuplexModel, type, objectName());
    else
        fwin::CloseDropDown();
}

void SpeedAndDuplexSettings::slotLanSpeedAndDupCompActiveFocusChanged()
{
    activeFocusChanged(lanSpeedAndDupComp, tr("LAN Speed and Duplex"), lanTmpSpeedAndDuplexType);
}

void SpeedAndDuplexSettings::slotPcSpeedAndDuplexCompActiveFocusChanged()
{
    activeFocusChanged(pcSpeedAndDuplexComp, tr("PC Speed and Duplex"), pcTmpSpeedAndDuplexType);
}

void SpeedAndDuplexSettings::slotLanguageChanged()
{
    // The option texts are rebuilt first, since the value texts set below are read from the model.
    refreshModel();
    lanSpeedAndDupComp->changeFieldText(tr("LAN Speed and Duplex"));
    if (lanTmpSpeedAndDuplexType != -1)
        lanSpeedAndDupComp->changeValueText(optionText(lanTmpSpeedAndDuplexType));
    pcSpeedAndDuplexComp->changeFieldText(tr("PC Speed and Duplex"));
    if (pcTmpSpeedAndDuplexType != -1)
        pcSpeedAndDuplexComp->changeValueText(optionText(pcTmpSpeedAndDuplexType));
    if (isVisible())
        fwin::SetTitle(tr("Speed and Duplex Settings"));
}
