/*
 * Shows nine debug switches in a scrolling panel and holds a cached copy of their positions.
 * Loading fills the switches from the model or from the cache, and OK copies them back into the
 * cache; nothing here writes to the model. Switches and cached flags are indexed by flag number,
 * while a table gives the screen order, so the two orders must not be mixed. The User Interface
 * switch also decides whether UI Advance can be changed.
 */
#include "DebugLevel.h"

#include "BaseConfig.h"
#include "DebugCnfg.h"
#include "FeatureWindowKit.h"
#include "FieldSwitch.h"
#include "Flickable.h"
#include "MainWindow.h"
#include "ScrollBar.h"

#include <QDebug>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const int kRowHeight = 50;
const int kWidth = 480;
const int kHeight = 226;
// Nine rows of 50; a further row needs a larger value here.
const int kPanelHeight = 450;

// Ties a screen row to its flag and to the model getter that loads it. The caption is stored
// untranslated and goes through tr() at use, so it can follow a language change.
struct RowDef {
    int flag;             // cached-flag index
    const char *caption;  // context DebugLevel
    bool (DebugCnfg::*getter)() const;  // on the model
};

// Screen order: "UI Advance" third, while its flag is the last.
const RowDef kRows[] = {
    {0, QT_TRANSLATE_NOOP("DebugLevel", "System"), &DebugCnfg::getSystemFlag},
    {1, QT_TRANSLATE_NOOP("DebugLevel", "User Interface"), &DebugCnfg::getUserinterfaceFlag},
    {8, QT_TRANSLATE_NOOP("DebugLevel", "UI Advance"), &DebugCnfg::getPrintFuncFlag},
    {2, QT_TRANSLATE_NOOP("DebugLevel", "Network"), &DebugCnfg::getNetworkFlag},
    {3, QT_TRANSLATE_NOOP("DebugLevel", "Call"), &DebugCnfg::getCallFlag},
    {4, QT_TRANSLATE_NOOP("DebugLevel", "SIP"), &DebugCnfg::getSipFlag},
    {5, QT_TRANSLATE_NOOP("DebugLevel", "VoPP"), &DebugCnfg::getVoppFlag},
    {6, QT_TRANSLATE_NOOP("DebugLevel", "Media"), &DebugCnfg::getMediaFlag},
    {7, QT_TRANSLATE_NOOP("DebugLevel", "DBus"), &DebugCnfg::getDbusFlag},
};
// Must equal FlagCount, with each flag in the table once: a flag left out would leave a null
// pointer in rows, which copyRows() dereferences.
const int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));

}  // namespace

DebugLevel::DebugLevel(QWidget *parent, bool visible) : QWidget(parent)
{
    qDebug() << " DebugLevel : Constructor ";
    panel = new QWidget;
    for (int i = 0; i < kRowCount; ++i)
        rows[kRows[i].flag] = new FieldSwitch(0, kRowHeight * i, tr(kRows[i].caption), false, panel, true);
    flick = new Flickable(this);
    area = new QScrollArea(this);
    setGeometry(0, 46, kWidth, kHeight);
    setVisible(visible);
    panel->resize(width(), kPanelHeight);
    area->setGeometry(0, 0, kWidth, kHeight);
    // The scroll area takes ownership of the panel, which was created without a parent.
    area->setWidget(panel);
    flick->activateOn(area);
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    QPalette palette(QColor(9, 9, 9), QColor(Qt::transparent));
    area->setPalette(palette);
    // The range is the hidden part of the panel, 450 - 226 = 224.
    indicator = new ScrollBar(area, area->verticalScrollBar(), kPanelHeight - kHeight, 0.452f);
    connect(rows[UserInterface], &FieldSwitch::sigSwitchToogled, this, &DebugLevel::slotfieldSwitchUIToggled);
}

DebugLevel::~DebugLevel()
{
    qDebug() << " DebugLevel >> Destructor";
    disconnect(rows[UserInterface], &FieldSwitch::sigSwitchToogled, this, &DebugLevel::slotfieldSwitchUIToggled);
    // Deleted while area still exists, as the indicator was built on that area and its scroll bar.
    delete indicator;
}

// Translates a screen position into a flag: position 2 gives flag 8, UI Advance. A position
// outside the table gives null.
FieldSwitch *DebugLevel::row(int screenIndex) const
{
    return screenIndex >= 0 && screenIndex < kRowCount ? rows[kRows[screenIndex].flag] : nullptr;
}

void DebugLevel::setRow(int flag, bool on)
{
    // A disabled row ignores a new position: enable it for the load, the
    // enable rule runs after.
    rows[flag]->changeEnabled(true);
    rows[flag]->changeSwitchOnState(on);
}

void DebugLevel::loadValueFromDb(bool fromModel)
{
    fwin::Trace(QStringLiteral(" DebugLevel::loadValueFromDb << flag :") + fwin::Bool(fromModel));
    static const int order[] = {System, Network, Call, Sip, Vopp, Media, Dbus, PrintFunc, UserInterface};
    for (int flag : order) {
        bool on = flags[flag] != 0;
        const DebugCnfg *debug = gDebugCnfgDb;
        if (fromModel) {
            // Finds the getter by flag, since the table is in screen order. Without a model every
            // switch loads as off.
            for (const RowDef &r : kRows)
                if (r.flag == flag)
                    on = debug != nullptr && (debug->*r.getter)();
        }
        setRow(flag, on);
    }
    // Brings the cache level with the model. A load from the cache needs no copy.
    if (fromModel)
        copyRows();
    // setRow() left all rows enabled, so the UI Advance rule has to be applied again after the
    // loop.
    slotfieldSwitchUIToggled();
}

void DebugLevel::procSaveOk()
{
    fwin::Trace(QStringLiteral(" DebugLevel::procSaveOk"));
    copyRows();
}

void DebugLevel::copyRows()
{
    for (int flag = 0; flag < FlagCount; ++flag)
        flags[flag] = rows[flag]->getSwitchOnState() ? 1 : 0;
}

void DebugLevel::changeVisibility(bool visible)
{
    fwin::Trace(QStringLiteral(" DebugLevel::changeVisibility >> flag :") + fwin::Bool(visible) +
                QStringLiteral(" isVisible :") + fwin::Bool(isVisible()));
    if (visible == isVisible())
        return;
    if (!visible) {
        hide();
        return;
    }
    show();
    fwin::SetTitle(tr("Debug Levels"));
    area->verticalScrollBar()->setValue(0);
}

void DebugLevel::slotfieldSwitchUIToggled()
{
    const bool on = rows[UserInterface]->getSwitchOnState();
    fwin::Trace(QStringLiteral(" DebugLevel::slotfieldSwitchUIToggled >> enable :") + fwin::Bool(on));
    rows[PrintFunc]->changeEnabled(on);
}

void DebugLevel::slotOnLanguageChanged()
{
    fwin::Trace(QStringLiteral(" DebugLevel::slotOnLanguageChanged"));
    for (const RowDef &r : kRows)
        rows[r.flag]->changeFieldText(tr(r.caption));
    // The title is shared with other pages, so a hidden page must leave it alone.
    if (isVisible())
        fwin::SetTitle(tr("Debug Levels"));
}
