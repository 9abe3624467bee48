// The main window's answers to the shared pop-ups and the screens'
// visibility, Back, start-up settings and language reports.
#include "MainWindow.h"
#include "MainWindowParts.h"

#include "DebugCnfg.h"
#include "DisplayControl.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "SAMode.h"
#include "TitleBar.h"
#include "UiConstants.h"

#include <QDebug>

using namespace mainwin;

// Yes goes to the menu screen alone, unlike No, which a shown call screen gets as well.
void MainWindow::slotYesClicked()
{
    if (menuScreen != nullptr)
        menuScreen->slotYesConfirmed();
}

// Both screens can get the same No: the call screen first, if it is shown, then the menu screen in
// any case.
void MainWindow::slotNoClicked()
{
    if (callScreenShown && callScreen != nullptr)
        callScreen->slotNoConfirmed();
    if (menuScreen != nullptr)
        menuScreen->slotNoConfirmed();
}

// optionListFeature notes whether the shared list belongs to voicemail (47) or not (200).
// slotOptionClicked and slotClosePopUpList read it later to route the answer.
void MainWindow::slotOnFeatureClicked(int featureId)
{
    optionListFeature = kNoFeature;
    if (featureId == kVoicemail) {
        optionListFeature = kVoicemail;
        if (menuScreen != nullptr)
            menuScreen->openVoiceMailFeature();
    } else if (menuScreen != nullptr) {
        menuScreen->openWindow(featureId);
    }
}

void MainWindow::setComboMarks(bool doubleClicked)
{
    if (comboBoxList == nullptr)
        return;
    comboBoxList->m_isDoubleClicked = doubleClicked;
    comboBoxList->m_isPreviewPlaying = false;
}

// The owner of the list is tested in a fixed order: voicemail, then a BLF list opened from the
// home screen, then whatever feature the menu screen has open. Without a list the index passed on
// is -1.
void MainWindow::slotOptionClicked()
{
    const int index = comboBoxList != nullptr ? comboBoxList->m_selectedOptionIndex : -1;
    if (optionListFeature == kVoicemail) {
        if (menuScreen != nullptr)
            menuScreen->selectOptionVoiceMail(index);
        hideComboBoxList();
        optionListFeature = kNoFeature;
    } else if (homeScreen != nullptr && homeScreen->getIsOptionListBlf()) {
        if (menuScreen != nullptr) {
            // Two indexes are needed here: the key the list was opened for, stored first, and the
            // option chosen in it, passed as the argument.
            menuScreen->dssSoftKeyIndex = homeScreen->getDssSoftKeyindex();
            menuScreen->openBlfFeature(index);
        }
    } else if (menuScreen != nullptr) {
        menuScreen->setSlectedOptionIndex(index);
    }
    if (menuScreen != nullptr)
        menuScreen->voiceMailOptionOpen = false;
}

// Closing without a choice: a voicemail list just gives up its mark, while for other lists the
// menu screen closes the feature behind it.
void MainWindow::slotClosePopUpList()
{
    if (optionListFeature == kVoicemail)
        optionListFeature = kNoFeature;
    else if (menuScreen != nullptr)
        menuScreen->closeFeature(false);
    if (menuScreen != nullptr)
        menuScreen->voiceMailOptionOpen = false;
    hideComboBoxList();
    if (comboBoxList != nullptr)
        comboBoxList->m_isPreviewPlaying = false;
}

void MainWindow::slotItemDoubleClicked()
{
    // The mark is set before the index is handed over, so code that runs on the new index already
    // sees the double click.
    setComboMarks(true);
    const int index = comboBoxList != nullptr ? comboBoxList->m_selectedOptionIndex : -1;
    if (menuScreen != nullptr)
        menuScreen->setSlectedOptionIndex(index);
}

// Does its work only once the list is gone, clearing the marks that belonged to that showing.
void MainWindow::slotComboBoxListVisibility()
{
    const bool visible = comboBoxList != nullptr && comboBoxList->isVisible();
    qDebug().noquote() << " MainWindow::slotComboBoxListVisibility-->visible " << Bool(visible);
    if (visible)
        return;
    setComboMarks(false);
    if (menuScreen != nullptr)
        menuScreen->voiceMailOptionOpen = false;
    if (homeScreen != nullptr && homeScreen->getIsOptionListBlf()) {
        // Left set, this flag would make slotOptionClicked take the next list's choice for a BLF
        // option.
        homeScreen->setIsOptionListBlf(false);
        homeScreen->processBackLight();
    }
}

void MainWindow::slotBlockingFeatureChanged()
{
    // 200 stands for no blocking feature and takes the busy box down; another id, such as 196,
    // puts it up for that feature.
    const int blocking = menuScreen != nullptr ? menuScreen->blockingFeature : kNoFeature;
    showBusyBox(blocking != kNoFeature, blocking);
}

// The call screen shows when there is a call or a local event, unless the menu screen is
// processing feature 194. With one call and 194 in progress, callScreenShown is false and the
// screen is hidden.
void MainWindow::slotMakeCallScreenVisible()
{
    const bool calls = callScreen != nullptr && (callScreen->getCallCount() != 0 || callScreen->getIsLocalEvent());
    const bool languageBusy = menuScreen != nullptr && menuScreen->getProcessingFeature() == kPhoneSettings;
    callScreenShown = calls && !languageBusy;
    if (callScreen != nullptr)
        callScreen->changeVisibility(callScreenShown);
}

// --- Visibility reports ---

void MainWindow::slotMenuViewVisibilityChanged(bool visible)
{
    DebugMsg(QStringLiteral(" MainWindow::slotMenuViewVisibilityChanged :") + Bool(visible));
    // An open menu means the voicemail list is no longer the one waiting for an answer.
    if (visible)
        optionListFeature = kNoFeature;
}

void MainWindow::slotHomeScreenVisibilityChanged(bool visible)
{
    DebugMsg(QStringLiteral(" MainWindow::slotHomeScreenVisibilityChanged -- gHomeScreen :") + Bool(visible));
}

void MainWindow::slotMenuScreenVisibilityChanged(bool visible)
{
    DebugMsg(QStringLiteral("MainWindow::slotMenuScreenVisibilityChanged ") + Bool(visible));
    if (visible)
        optionListFeature = kNoFeature;
    else if (SAMode *sa = gSAModeDb)
        sa->resetSAPassword();
}

void MainWindow::slotCallScreenVisibilityChanged(bool visible)
{
    DebugMsg(QStringLiteral(" MainWindow::slotCallScreenVisibilityChanged -- gCallScreen ") + Bool(visible));
    DisplayControl *display = gDisplayControlDb;
    // The timer reload is a side effect of this condition: it runs only when the screen hides. A
    // missing display control is logged as a failed reload too.
    if (!visible && !(display != nullptr && display->reloadInactiveTimer()))
        qDebug() << " Failed to reload inactive timer ";
    // Tests the window's own flag and not the reported visibility, so the dialog stays while the
    // window still wants the call screen up.
    if (!callScreenShown && singleButtonDialog != nullptr && singleButtonDialog->isVisible())
        singleButtonDialog->hide();
}

// The lock overlay belongs to the home state alone. A lock reported in another state is picked up
// by currentScreenStateChanged when home is entered.
void MainWindow::slotIsKeypadLockedChanged(bool locked)
{
    if (keypadLockScreen != nullptr)
        keypadLockScreen->changeVisible(currentScreenState == ScreenHome && locked);
}

void MainWindow::slotSigBackClicked()
{
    if (currentScreenState == ScreenMenuView) {
        // Below the idle state the menu was reached before power-on finished, so Back leads to
        // start-up rather than home.
        if (uiState < kPowerOnCompleted) {
            setCurrentScreenState(ScreenStartUp);
            if (menuView != nullptr)
                menuView->setShortcutEditMode(false);
        } else if (menuView == nullptr || !menuView->closeGroupView()) {
            // Reached when closeGroupView reports nothing closed. If it did close a group, that
            // used up the Back and the menu stays.
            setCurrentScreenState(ScreenHome);
        }
    } else if (currentScreenState == ScreenFeatureWindow) {
        if (menuScreen != nullptr)
            menuScreen->closeWindow(false);
    } else {
        qDebug() << " MainWindow :: Non Menu state view try to call CloseWindow()";
    }
}

void MainWindow::startUpSettingClicked()
{
    if (menuView != nullptr) {
        // Current and previous view are set alike before the window opens, so neither keeps a
        // value from an earlier visit.
        menuView->setCurrentView(3);
        menuView->setPreviousView(3);
    }
    if (menuScreen != nullptr)
        menuScreen->openWindow(252);
}

// When start-up appears, whatever was in progress is dropped: processing marks, the open feature
// window and the shared list.
void MainWindow::startUpVisibilityChanged(bool visible)
{
    if (gPrintFuncDebug)
        qDebug().noquote() << " MainWindow::startUpVisibilityChanged Visible " << Bool(visible);
    if (!visible)
        return;
    if (callScreen != nullptr)
        callScreen->setIsOGProcessing(false);
    if (menuScreen != nullptr)
        menuScreen->changeProcessingFeature(kNoFeature);
    previousScreenState = ScreenStartUp;
    if (menuScreen != nullptr)
        menuScreen->closeWindow(true);
    // A feature window may have narrowed the title; Manually Add Network, for one, asks for 300 of
    // the 480.
    menuTitleBar->resize(kWidth, kTitleBarHeight);
    hideComboBoxList();
    if (currentScreenState == ScreenStartUp) {
        setMenuBackdropVisible(false);
        if (startup != nullptr)
            startup->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::slotLanguageChange()
{
    // The busy box stays up until every screen and keyboard has been told; 200 means it belongs to
    // no feature.
    showBusyBox(true, kNoFeature);
    if (homeScreen != nullptr)
        homeScreen->slotOnLanguageChanged();
    if (menuView != nullptr)
        menuView->slotOnLanguageChanged();
    alphaNumQwerty->slotOnLanguageChanged();
    pureNumQwerty->slotOnLanguageChanged();
    for (ConfirmationDialog *dialog : {confirmationDialog, singleButtonDialog}) {
        if (dialog != nullptr)
            dialog->slotLanguageChanged();
    }
    if (keypadLockScreen != nullptr)
        keypadLockScreen->slotLanguageChanged();
    if (callScreen != nullptr)
        callScreen->slotLanguageChanged();
    if (menuScreen != nullptr)
        menuScreen->slotLanguageChanged();
    // With the call screen up, the stacking is set again after the texts change: the call screen
    // at 1, this window's content at 0.
    if (callScreenShown) {
        if (callScreen != nullptr)
            callScreen->setZvalue(1);
        setViewZChanged(0);
    }
    showBusyBox(false, kNoFeature);
}

void MainWindow::slotOnPrintFlagChange()
{
    DebugCnfg *debug = gDebugCnfgDb;
    const bool print = debug != nullptr && debug->getPrintFuncFlag();
    qDebug().noquote() << " MainWindow::slotOnPrintFlagChange Flag : " << Bool(print);
    // Function tracing needs three flags together: debugging enabled, the user-interface flag and
    // the print flag. The line logged above shows the print flag alone.
    gPrintFuncDebug = (debug != nullptr && debug->enableFlag() && debug->getUserinterfaceFlag()) ? print : false;
}
