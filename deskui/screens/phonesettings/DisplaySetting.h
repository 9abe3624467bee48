// "Display" child of the phone settings: brightness level (applied to the
// panel while the slider moves), back-light off timer in seconds and
// inactivity timer in minutes, saved through the display model.
#pragma once

#include <QWidget>

class FieldValue;
class Slider;

class DisplaySetting : public QWidget {
    Q_OBJECT
public:
    DisplaySetting(QWidget *parent, bool visible);
    ~DisplaySetting() override;

    void changeVisibility(bool state);
    void changeFocus(bool focus);
    void loadValuesFromDb();
    void setFieldValueFromQwerty();
    int procSaveOk();

    Slider *brightnessSlider() const { return slider; }
    FieldValue *backLightTimerRow() const { return backLightTimer; }
    FieldValue *inactivityTimerRow() const { return inActiveTimer; }

public slots:
    void slotSigSliderPositionChanged();
    void slotOnSliderPosChanged();
    void slotTimerValueFocusChanged(bool focus);
    void slotTimerValueActiveFocusChanged(bool focus);
    void slotTimerOpenQwerty();
    void slotOnInActiveTimerValueFocusChanged(bool focus);
    void slotInActiveValueActiveFocusChanged(bool focus);
    void slotInActiveOpenQwerty();
    void slotLanguageChanged();

private:
    void padBackLightOffTimer();
    void padInActiveTimer();
    int validateViewData();

    Slider *slider = nullptr;
    FieldValue *backLightTimer = nullptr;
    FieldValue *inActiveTimer = nullptr;
};
