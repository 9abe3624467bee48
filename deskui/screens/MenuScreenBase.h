// What the main window, the other screens and the feature windows reach on
// the feature-window host. The host implements it; tests put a fake of it
// in its place.
#pragma once

#include <QWidget>

class Contacts;

class MenuScreenBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void openWindow(int featureId) = 0;
    virtual void openFeature(int featureId) = 0;
    // False when the open window keeps itself open.
    virtual bool closeFeature(bool isForcefully) = 0;
    virtual void closeWindow(bool isForcefully) = 0;
    // The open window placed a call: closed by force, it leaves the keys
    // and the screens to the call screen and what comes after it.
    virtual void closeForCall() = 0;
    virtual void changeVisibility(bool show) = 0;
    virtual void openVoiceMailFeature() = 0;
    virtual void selectOptionVoiceMail(int index) = 0;
    virtual void setSlectedOptionIndex(int index) = 0;
    virtual void processDssKeyFeature(unsigned char keyIndex) = 0;
    virtual void openBlfFeature(int selectedOptionIndex) = 0;
    // The directory window the host owns; null without one.
    virtual Contacts *contactsWindow() const = 0;

    // The feature whose request to the daemon is pending (200: none); a
    // change is signalled.
    int processingFeature = 200;
    int getProcessingFeature() const { return processingFeature; }
    virtual void changeProcessingFeature(int featureId) = 0;
    // The feature the busy box stands for (200: none).
    int blockingFeature = 200;
    virtual void ChangeBlockingFeature(int featureId) = 0;
    // The open feature window's id (200: none).
    int openedFeature = 200;
    // The soft DSS key a feature was started from (-1: none).
    int dssSoftKeyIndex = -1;
    bool voiceMailOptionOpen = false;
    // The open window's focused field.
    int focusedFieldIndex = 0;

    // Answers of the shared dialogs, the call screen's visibility and the
    // language, passed on by the main window.
    virtual void slotYesConfirmed() = 0;
    virtual void slotNoConfirmed() = 0;
    virtual void slotCallScreenVisibilityChanged(bool visible) = 0;
    virtual void slotLanguageChanged() = 0;

signals:
    void sigProcessingFeatureChanged(int featureId);
    void sigBlockingFeatureChanged();
    void sigVisibililtyChanged(bool visible);
};
