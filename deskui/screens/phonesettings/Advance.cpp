/*
 * Edits three microphone levels with sliders and writes them back through the volume model. Each
 * successful show reloads the sliders and empties moved; from then on, a slider's position signal
 * adds it to that list. On saving, level() takes the slider position for listed sliders and the
 * stored level for the rest, so an untouched level goes back as it was.
 */
#include "Advance.h"

#include "FeatureWindowKit.h"
#include "MainWindow.h"
#include "SettingsKit.h"
#include "Slider.h"
#include "TextLabel.h"
#include "UiConstants.h"
#include "VolumeControl.h"

#include <QDebug>

using namespace settings;

namespace {

// Transmit levels in the volume record.
const quint8 kHandset = 0;
const quint8 kHeadset = 2;
const quint8 kSpeaker = 4;

// A microphone level as stored; 0 without the model.
quint8 Stored(quint8 index)
{
    const VolumeControl *volume = gVolumeControlDb;
    return volume != nullptr ? volume->volumeValue(index) : 0;
}

}  // namespace

Advance::Advance(QWidget *parent, bool visible) : QWidget(parent)
{
    setGeometry(0, 46, 480, 226);
    setObjectName(QStringLiteral("Advance"));
    setVisible(visible);
    speaker = new Slider(this, tr("Speaker MIC Volume"), 1, 8, 0);
    headset = new Slider(this, tr("Headset MIC Volume"), 1, 8, 0);
    headset->move(0, 50);
    handset = new Slider(this, tr("Handset MIC Volume"), 1, 8, 0);
    handset->move(0, 100);
    for (Slider *s : {speaker, headset, handset})
        connect(s, &Slider::sigSliderPositionChanged, this, [this, s] {
            // A drag can signal many times; the check keeps one entry for each slider.
            if (!moved.contains(s))
                moved << s;
        });
}

Advance::~Advance()
{
    delete speaker;
    delete headset;
    delete handset;
}

void Advance::loadValuesFromDb()
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " Advance::loadValuesFromDb";
    handset->setSliderPosition(Stored(kHandset));
    headset->setSliderPosition(Stored(kHeadset));
    speaker->setSliderPosition(Stored(kSpeaker));
    // Comes last, so that an entry added while the positions were being set does not count as a
    // user's move.
    moved.clear();
}

void Advance::changeVisibility(bool visible)
{
    if (ShowChild(this, visible, tr("Advanced Settings")))
        loadValuesFromDb();
}

quint8 Advance::level(const Slider *slider, quint8 index) const
{
    // With a stored level of 0, an untouched slider saves 0 again; once it is dragged to 3, it
    // saves 3.
    if (moved.contains(slider))
        return quint8(slider->getPosition());
    return Stored(index);
}

int Advance::procSaveOk()
{
    // The model takes handset, headset, speaker, the reverse of the order on screen.
    if (VolumeControl *volume = gVolumeControlDb)
        volume->submitViewData(level(handset, kHandset), level(headset, kHeadset), level(speaker, kSpeaker));
    return 1;
}

void Advance::slotLanguageChanged()
{
    speaker->titleLabel()->changeText(tr("Speaker MIC Volume"));
    headset->titleLabel()->changeText(tr("Headset MIC Volume"));
    handset->titleLabel()->changeText(tr("Handset MIC Volume"));
    if (isVisible())
        fwin::SetTitle(tr("Advanced Settings"));
}
