// "Advanced Settings" child of the phone settings: the speaker, headset
// and handset microphone levels (1 to 8), saved through the volume model.
#pragma once

#include <QWidget>

class Slider;

class Advance : public QWidget {
    Q_OBJECT
public:
    Advance(QWidget *parent, bool visible);
    ~Advance() override;

    void changeVisibility(bool visible);
    void loadValuesFromDb();
    int procSaveOk();

    Slider *speakerSlider() const { return speaker; }
    Slider *headsetSlider() const { return headset; }
    Slider *handsetSlider() const { return handset; }

public slots:
    void slotLanguageChanged();

private:
    // The level to save: the slider's when the user moved it, else the
    // stored one (which a slider of 1 to 8 may not show).
    quint8 level(const Slider *slider, quint8 index) const;

    Slider *speaker = nullptr;
    Slider *headset = nullptr;
    Slider *handset = nullptr;
    // Sliders the user dragged since the last load.
    QList<const Slider *> moved;
};
