// Phone Settings over the real main window, host and configuration
// models: the list and its children, driven by touch and keypad, with
// what reaches the queue, the files and phonecore's readers.
#include "PhoneSettingFixture.h"

#include "BaseConfig.h"
#include "Button.h"
#include "ComboBoxList.h"
#include "KeyboardHost.h"
#include "FieldComboIndicator.h"
#include "FieldSwitch.h"
#include "TextLabel.h"
#include "EditBox.h"
#include "FieldValue.h"
#include "LineEdit.h"
#include "LogCapture.h"
#include "MenuScreen.h"
#include "Phone.h"
#include "ProcessingDialog.h"
#include "QwertyPureNumeric.h"
#include "RowElementType7.h"
#include "Slider.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "phonesettings/AccessoriesView.h"
#include "phonesettings/Advance.h"
#include "phonesettings/CallAnswerView.h"
#include "phonesettings/DisplaySetting.h"
#include "phonesettings/OneTouchXfer.h"
#include "phonesettings/PhoneSetting.h"

#include "common/CnfgFiles.h"
#include "common/PhoneCnfg.h"
#include "config/DeviceCnfgStore.h"
#include "GeneralCnfg.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <sys/stat.h>

using standin::Journal;

namespace {

// Rows of the list, in list order.
enum { ROW_RINGER, ROW_DISPLAY, ROW_TIME, ROW_CALL, ROW_XFER, ROW_HEADSET, ROW_ADVANCE };

void Type(FieldValue *row, const QString &text)
{
    // Sets the text in one call rather than by key presses; the transfer test presses single keys
    // where the refusal of one key matters.
    row->changevalueText(text);
}

// Drags a slider's thumb from its position to another level.
void DragSlider(QWidget *window, Slider *slider, int level)
{
    Finger finger(window);
    QWidget *thumb = reinterpret_cast<QWidget *>(slider->thumb());
    const QPoint from = thumb->mapTo(window, thumb->rect().center());
    // The distance is counted in whole steps from where the thumb stands: from level 3 to level 1
    // it is minus two step widths, a drag to the left.
    const int dx = (level - slider->getPosition()) * slider->getStepWidth();
    finger.press(from);
    finger.drag(from, from + QPoint(dx, 0), std::abs(dx));
    finger.release();
}

class PhoneSettings : public PhoneSettingTest {};

TEST_F(PhoneSettings, EachRowOpensItsChildAndBackReturnsToTheList)
{
    start();
    open();
    PhoneSetting *ps = settings();
    ASSERT_NE(ps, nullptr);
    ASSERT_TRUE(ps->isVisible());
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Phone Settings");
    EXPECT_EQ(gMenuTitleBar->width(), 480);
    EXPECT_FALSE(ps->saveButton()->isVisible());
    GrabToPng(window, "phonesettings_list_top");

    // sub is the value subwindow takes while the child is open; -1 means the list. The numbers
    // don't follow the list order, and Time Format and Accessories share one window, so only sub
    // and title tell those two apart.
    struct Row {
        int row;
        int sub;
        const char *title;
        QWidget *child;
    } rows[] = {
        {ROW_DISPLAY, 1, "Display", ps->displayWindow()},
        {ROW_TIME, 2, "Time Format", ps->accessoriesWindow()},
        {ROW_CALL, 3, "Call", ps->callAnswerWindow()},
        {ROW_HEADSET, 4, "Accessories", ps->accessoriesWindow()},
        {ROW_ADVANCE, 6, "Advanced Settings", ps->advanceWindow()},
        {ROW_XFER, 7, "Fixed Transfer Number", ps->transferWindow()},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.title);
        // The tap lands at window coordinates, so the row has to be scrolled into view first.
        ps->scrollArea()->ensureWidgetVisible(ps->rows()[r.row]);
        tap(ps->rows()[r.row]);
        EXPECT_EQ(ps->subwindow, r.sub);
        EXPECT_TRUE(r.child->isVisible());
        EXPECT_FALSE(ps->listBody()->isVisible());
        EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), r.title);
        // The title bar gives up 90 of its 480 pixels while Save is shown and takes them back on
        // the list.
        EXPECT_EQ(gMenuTitleBar->width(), 390);
        EXPECT_TRUE(ps->saveButton()->isVisible());
        GrabToPng(window, QStringLiteral("phonesettings_child_%1").arg(r.sub));
        back();
        EXPECT_EQ(ps->subwindow, -1);
        EXPECT_FALSE(r.child->isVisible());
        EXPECT_TRUE(ps->listBody()->isVisible());
        EXPECT_TRUE(ps->isVisible());
        EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Phone Settings");
        EXPECT_EQ(gMenuTitleBar->width(), 480);
        EXPECT_FALSE(ps->saveButton()->isVisible());
    }
    GrabToPng(window, "phonesettings_list_bottom");
    // Back on the list closes the feature.
    back();
    EXPECT_FALSE(ps->isVisible());
    // With no child open the same back() ends the feature, and 200 is the host's value for none
    // open.
    EXPECT_EQ(menuHost()->openedFeature, 200);
}

struct DragRow {
    const char *name;
    QPoint move;
    bool opens;
};

// The list stands at an end the finger pushes against, so it stays still
// and only the window's own guard decides.
TEST_F(PhoneSettings, ADragOfMoreThanFivePixelsCancelsThatClickOnly)
{
    // The limit is on vertical travel only: 5 pixels still count as a click, 6 do not, and 60
    // sideways still do.
    const DragRow rows[] = {
        {"5 px down", {0, 5}, true},   {"5 px up", {0, -5}, true},     {"6 px down", {0, 6}, false},
        {"6 px up", {0, -6}, false},   {"sideways", {60, 0}, true},
    };
    start();
    open();
    PhoneSetting *ps = settings();
    for (const DragRow &r : rows) {
        SCOPED_TRACE(r.name);
        // Upward drags use the last row with the list at its bottom end, downward and sideways
        // ones the Display row with the list at the top, which gives the still list the test
        // depends on.
        const bool up = r.move.y() < 0;
        const int row = up ? ROW_ADVANCE : ROW_DISPLAY;
        const int sub = up ? 6 : 1;
        QScrollBar *bar = ps->scrollArea()->verticalScrollBar();
        bar->setValue(up ? bar->maximum() : 0);
        const QPoint p = at(ps->rows()[row]);
        Finger finger(window);
        finger.press(p);
        finger.drag(p, p + r.move, std::max(std::abs(r.move.x()), std::abs(r.move.y())));
        finger.release();
        EXPECT_EQ(ps->subwindow == sub, r.opens);
        // The flag has to be cleared by the release, or the next click would be dropped as well.
        EXPECT_FALSE(ps->isDragged);
        if (ps->subwindow != sub) {
            // The next click works.
            bar->setValue(up ? bar->maximum() : 0);
            tap(ps->rows()[row]);
            EXPECT_EQ(ps->subwindow, sub);
        }
        back();
    }
}

TEST_F(PhoneSettings, ReopeningReloadsScrollsToTopAndSharesTheSwitchByMode)
{
    // The first byte comes before the record and the second is the headset flag. The explicit
    // length lets such binary strings hold zero bytes too.
    root.writeFile(std::string(CNFG_DIR) + ACCESSORIES_CNFG_FILE, std::string("\x01\x01", 2));
    start();
    open();
    PhoneSetting *ps = settings();
    tap(ps->rows()[ROW_DISPLAY]);
    // 45 is typed but not saved, so the reopened window must show the stored 03 again.
    Type(ps->displayWindow()->inactivityTimerRow(), "45");
    // Closed in the child (another feature would do the same).
    menuHost()->closeWindow(true);
    ps->scrollArea()->verticalScrollBar()->setValue(120);
    open();
    EXPECT_EQ(ps->subwindow, -1);
    EXPECT_TRUE(ps->listBody()->isVisible());
    EXPECT_FALSE(ps->displayWindow()->isVisible());
    EXPECT_EQ(ps->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(ps->displayWindow()->inactivityTimerRow()->getValueText(), "03");

    // Headset on in its file; the clock on 12 hours.
    ps->scrollArea()->ensureWidgetVisible(ps->rows()[ROW_HEADSET]);
    tap(ps->rows()[ROW_HEADSET]);
    EXPECT_TRUE(ps->accessoriesWindow()->switchRow()->getSwitchOnState());
    EXPECT_EQ(ps->accessoriesWindow()->switchRow()->getFieldText(), "Use Headset");
    back();
    ps->scrollArea()->verticalScrollBar()->setValue(0);
    // This is the same switch row as for the headset. Each opening must reload caption and state
    // for its mode, or the headset's on state would show up as the 24-hour setting.
    tap(ps->rows()[ROW_TIME]);
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Time Format");
    EXPECT_EQ(ps->accessoriesWindow()->switchRow()->getFieldText(), "Use 24-hour format");
    EXPECT_FALSE(ps->accessoriesWindow()->switchRow()->getSwitchOnState());
}

// --- Language ---

class Language : public PhoneSettings {
protected:
    // Opens the language list and chooses option index as the host does.
    void choose(int index)
    {
        PhoneSetting *ps = settings();
        ps->scrollArea()->ensureWidgetVisible(ps->languageRow());
        tap(ps->languageRow());
        // A failed ASSERT returns from this helper only; the failure is recorded, but the calling
        // test runs on.
        ASSERT_EQ(ps->subwindow, 5);
        ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(list->m_titleLabel->getText(), "Language");
        EXPECT_FALSE(list->m_isDoubleClickMode);
        GrabToPng(window, "phonesettings_language_list");
        // The choice is handed over as an option index: 0 is English, 1 is French and 2 is the row
        // shown as Deutsche.
        menuHost()->setSlectedOptionIndex(index);
    }
    QString shown() const { return settings()->languageRow()->getValueText(); }
};

TEST_F(Language, FrenchIsSentAndTheWindowReadsFrenchOnceAccepted)
{
    start();
    open();
    EXPECT_EQ(shown(), "English");
    choose(1);
    // The option index travels as four bytes, low byte first, so French, index 1, reads 01000000.
    EXPECT_TRUE(sent().contains("Config 9/10 01000000"));
    EXPECT_EQ(menuHost()->processingFeature, 194);
    ASSERT_TRUE(window->busyBox()->isVisible());
    EXPECT_EQ(qobject_cast<ProcessingDialog *>(window->busyBox())->textLabel->getText(), "Applying Language...");
    GrabToPng(window, "phonesettings_busy_language");
    PhoneSetting *ps = settings();
    // The list is back before the daemon has answered; the busy box and processingFeature are what
    // mark the request as pending.
    EXPECT_EQ(ps->subwindow, -1);
    EXPECT_FALSE(gComboBoxList->isVisible());
    EXPECT_TRUE(ps->isVisible());

    // The language changes on the daemon's answer, not on the choice, so the loop waits on
    // currentLanguage() and the texts are checked after it. The accepting answer differs from the
    // rejecting one in the refusal test only in its last number, 3 against 4.
    ASSERT_TRUE(daemonSends({"send 0 9 3"}, [] { return int(gPhoneDb->currentLanguage()) == 1; }));
    EXPECT_EQ(shown(), "Français");
    EXPECT_EQ(ps->rows()[ROW_DISPLAY]->headerLabel()->getText(), "Affichage");
    EXPECT_EQ(ps->saveButton()->captionLabel()->getText(), "Enregistrer");
    // This child and the transfer child are closed at this point, yet their texts have to be in
    // French already.
    EXPECT_EQ(ps->displayWindow()->brightnessSlider()->titleLabel()->getText(), "Niveau de luminosité");
    EXPECT_EQ(ps->transferWindow()->numberRow()->getFieldText(), "Numéro de poste");
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Réglages du téléphone");
    EXPECT_FALSE(window->busyBox()->isVisible());
    GrabToPng(window, "phonesettings_list_french");

    // The call window's switch captions, shown whole.
    callAnswerType *call = ps->callAnswerWindow();
    tap(ps->rows()[ROW_CALL]);
    const std::pair<FieldSwitch *, const char *> switches[] = {
        {call->autoAnswerRow(), "Réponse automatique"},
        {call->icwtRow(), "Bips d'attente - internes"},
        {call->ccwtRow(), "Bips d'attente - externes"},
    };
    for (const auto &[row, text] : switches) {
        EXPECT_TRUE(row->isVisible()) << text;
        EXPECT_EQ(row->captionLabel()->getText(), QString::fromUtf8(text));
    }
    GrabToPng(window, "phonesettings_call_french");
}

struct RefusalRow {
    const char *name;
    std::function<void(Language *)> before;  // before the choice
    const char *answer;                     // daemon answer, "" none
    const char *toast;                      // "" none
    const char *logged;                     // "" none
};

TEST_F(Language, ARefusedChoicePutsTheRowBack)
{
    // Only the first row gets as far as the daemon; the other three are turned down on the phone
    // itself, by a dead queue, the keypad lock or another feature's pending request.
    const RefusalRow rows[] = {
        {"rejected", nullptr, "send 0 9 4", "", "QML:Lang Change Rejected"},
        {"link down", [](Language *t) { t->removeQueue(); }, "",
         "Can't serve the request. Wait and try again, or restart the phone", ""},
        {"keypad locked",
         [](Language *) { static_cast<GenCnfg_t *>(gGeneralCnfgDb->getDbPtr())->keypadLock = 1; }, "",
         "Keypad is locked", ""},
        {"request pending", [](Language *t) { t->menuHost()->changeProcessingFeature(16); }, "",
         "Can't process this request until the last one is done", ""},
    };
    for (const RefusalRow &r : rows) {
        SCOPED_TRACE(r.name);
        // The framework has already run SetUp and will run TearDown at the end, so tearing down
        // first keeps the calls in pairs and gives each row a fresh fixture.
        TearDown();
        SetUp();
        removeFiles({PHONE_CNFG_FILE});
        start();
        open();
        if (r.before)
            r.before(this);
        LogCapture log;
        Journal().clear();
        choose(2);
        if (*r.answer) {
            // While the answer is pending the row shows the new choice; the rejection has to put
            // English back in the row and leave the model at 0. The local refusals must restore
            // the row without any daemon message being handled.
            EXPECT_EQ(shown(), "Deutsche");
            ASSERT_TRUE(daemonSends({r.answer}, [this] { return shown() == "English"; }));
            EXPECT_EQ(int(gPhoneDb->currentLanguage()), 0);
        }
        EXPECT_EQ(shown(), "English");
        EXPECT_EQ(settings()->getLanguageSelection(), 0);
        if (*r.toast) {
            EXPECT_EQ(toasts(), QStringList{QStringLiteral("toast ") + r.toast});
        }
        if (*r.logged) {
            bool found = false;
            for (const std::string &line : log.texts())
                found = found || line.find(r.logged) != std::string::npos;
            EXPECT_TRUE(found);
        }
    }
}

// In each translation every text of every child is drawn whole (the English
// texts and their cuts are given); the Display child is saved per language.
TEST_F(Language, EveryChildsTranslatedTextsDrawnWhole)
{
    const char *const codes[] = {"en", "fr", "gr", "sp", "pr", "it"};
    start();
    open();
    PhoneSetting *ps = settings();
    const std::pair<int, QWidget *> children[] = {
        {ROW_DISPLAY, ps->displayWindow()}, {ROW_TIME, ps->accessoriesWindow()},
        {ROW_CALL, ps->callAnswerWindow()}, {ROW_HEADSET, ps->accessoriesWindow()},
        {ROW_ADVANCE, ps->advanceWindow()}, {ROW_XFER, ps->transferWindow()},
    };
    for (int language : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(codes[language]);
        gPhoneDb->languageChanged(language);
        for (const auto &[row, child] : children) {
            SCOPED_TRACE(row);
            ps->scrollArea()->ensureWidgetVisible(ps->rows()[row]);
            tap(ps->rows()[row]);
            ASSERT_TRUE(child->isVisible());
            int checked = 0;
            for (const TextLabel *label : child->findChildren<TextLabel *>()) {
                if (!label->isVisibleTo(child) || label->getText().isEmpty())
                    continue;
                ++checked;
                // The ellipsis character U+2026 is the sign of a text that was cut to fit.
                EXPECT_FALSE(label->getText().contains(QChar(0x2026))) << label->getText().toStdString();
            }
            // Without this, a child with no visible labels would pass with nothing checked.
            EXPECT_GT(checked, 0);
            if (row == ROW_DISPLAY)
                GrabToPng(window, QStringLiteral("phonesettings_display_%1").arg(codes[language]));
            back();
        }
    }
}

// --- Display ---

struct DisplayRow {
    const char *backLight;
    const char *inActive;
    const char *alert;  // "" saved
    int focus;          // refused row
    // What the row reads after Save: padded to three digits, so 5 becomes 005, even when the other
    // timer is the one refused. An empty entry stays empty.
    const char *shownBackLight;
    int seconds;
    int minutes;
};

TEST_F(PhoneSettings, DisplayTimersAreCheckedPaddedAndSaved)
{
    // The inactivity timer is accepted at both ends, 1 and 60, while 61, 00 and an empty field are
    // refused. The back-light timer may be 0 but not empty.
    const DisplayRow rows[] = {
        {"5", "1", "", 0, "005", 5, 1},
        {"000", "60", "", 0, "000", 0, 60},
        {"", "5", "Invalid Backlight Off Timer", 1, "", 0, 0},
        {"7", "61", "Invalid Inactivity Timer value", 2, "007", 0, 0},
        {"7", "00", "Invalid Inactivity Timer value", 2, "007", 0, 0},
        {"7", "", "Invalid Inactivity Timer value", 2, "007", 0, 0},
    };
    for (const DisplayRow &r : rows) {
        SCOPED_TRACE(std::string(r.backLight) + "/" + r.inActive);
        TearDown();
        SetUp();
        removeFiles({DISPLAY_CNFG_FILE});
        start();
        open();
        PhoneSetting *ps = settings();
        DisplaySetting *d = ps->displayWindow();
        tap(ps->rows()[ROW_DISPLAY]);
        Type(d->backLightTimerRow(), r.backLight);
        Type(d->inactivityTimerRow(), r.inActive);
        const std::string before = file(DISPLAY_CNFG_FILE);
        Journal().clear();
        save();
        EXPECT_EQ(d->backLightTimerRow()->getValueText(), r.shownBackLight);
        if (*r.alert) {
            EXPECT_EQ(alert(), r.alert);
            EXPECT_EQ(ps->subwindow, 1);
            EXPECT_TRUE(d->isVisible());
            // Focus goes to the field at fault, 1 for back-light and 2 for inactivity, and nothing
            // may have been sent or written by then.
            EXPECT_EQ(menuHost()->focusedFieldIndex, r.focus);
            EXPECT_TRUE(sent().isEmpty());
            EXPECT_EQ(file(DISPLAY_CNFG_FILE), before);
            if (r.focus == 2)
                GrabToPng(window, "phonesettings_display_alert");
            continue;
        }
        EXPECT_EQ(ps->subwindow, -1);
        // Three values of two bytes each, low byte first: brightness 3, back-light seconds,
        // inactivity minutes. For 5 and 1 that is 0300 0500 0100, and the file puts 02 in front.
        // The timers used here fit one byte, so the high byte is a fixed 00.
        const QString record = QStringLiteral("0300%1%2")
                                   .arg(QString::fromLatin1(QByteArray(1, char(r.seconds)).toHex()) + "00")
                                   .arg(QString::fromLatin1(QByteArray(1, char(r.minutes)).toHex()) + "00");
        EXPECT_EQ(sent(), QStringList({"Signal 2/11 03", "Config 40/10 " + record}));
        EXPECT_EQ(QByteArray::fromStdString(file(DISPLAY_CNFG_FILE)).toHex(), "02" + record.toLatin1());
        EXPECT_TRUE(Journal().contains(QStringLiteral("interval %1").arg(r.seconds)));
        ReadDisplayCnfg();
        EXPECT_EQ(displayCnfg.backLightOffTimer, r.seconds);
        EXPECT_EQ(displayCnfg.inactivityTimer, r.minutes);
    }
}

TEST_F(PhoneSettings, TheBrightnessSliderPreviewsEachLevelAndBackPutsTheStoredOneBack)
{
    start();
    open();
    PhoneSetting *ps = settings();
    DisplaySetting *d = ps->displayWindow();
    tap(ps->rows()[ROW_DISPLAY]);
    Type(d->inactivityTimerRow(), "09");
    DragSlider(window, d->brightnessSlider(), 1);
    EXPECT_EQ(d->brightnessSlider()->getPosition(), 1);
    // Dragging from 3 to 1 passes level 2, and both levels are sent as signals at once, with no
    // Config message before Save.
    EXPECT_EQ(sent(), QStringList({"Signal 2/11 02", "Signal 2/11 01"}));
    back();
    // Back has to send the stored level, because the preview already told the other side to use 1.
    EXPECT_EQ(sent(), QStringList({"Signal 2/11 03"}));
    EXPECT_EQ(d->brightnessSlider()->getPosition(), 3);
    // Back discarded the typed timer too.
    tap(ps->rows()[ROW_DISPLAY]);
    EXPECT_EQ(d->inactivityTimerRow()->getValueText(), "03");
    DragSlider(window, d->brightnessSlider(), 4);
    sent();
    save();
    // The drag's own signals were drained before Save, so Save sends the level once more and then
    // the record: level 4, back-light timer 0 and inactivity timer 3, the two timers untouched.
    EXPECT_EQ(sent(), QStringList({"Signal 2/11 04", "Config 40/10 040000000300"}));
}

// --- Call answer ---

struct AnswerRow {
    bool on;
    const char *timer;
    const char *record;  // "" refused
};

TEST_F(PhoneSettings, CallAnswerTimerIsRefusedOnlyWhileAnsweringIsOn)
{
    // The record holds the on flag, the timer and two more flags, the first of them for icwtRow().
    // With answering on, an empty or zero timer is refused; with it off, the same entries are
    // saved as 1, while a 9 is kept in both cases.
    const AnswerRow rows[] = {
        {true, "", ""},          {true, "0", ""},          {true, "9", "01090101"},
        {false, "", "00010101"}, {false, "0", "00010101"}, {false, "9", "00090101"},
    };
    for (const AnswerRow &r : rows) {
        SCOPED_TRACE(std::string(r.on ? "on/" : "off/") + r.timer);
        TearDown();
        SetUp();
        removeFiles({AUTO_ANSWER_CNFG_FILE});
        start();
        open();
        PhoneSetting *ps = settings();
        callAnswerType *c = ps->callAnswerWindow();
        tap(ps->rows()[ROW_CALL]);
        EXPECT_FALSE(c->timerRow()->getEnable());
        c->autoAnswerRow()->changeSwitchOnState(r.on);
        // The timer row's enabled state follows the switch at once, before any save. Type() still
        // puts text into the disabled row, which is how the off cases get their entries.
        EXPECT_EQ(c->timerRow()->getEnable(), r.on);
        Type(c->timerRow(), r.timer);
        save();
        if (!*r.record) {
            EXPECT_EQ(alert(), "Invalid Timer");
            EXPECT_EQ(ps->subwindow, 3);
            EXPECT_TRUE(sent().isEmpty());
            continue;
        }
        EXPECT_EQ(ps->subwindow, -1);
        EXPECT_EQ(sent(), QStringList{QStringLiteral("Config 39/10 ") + r.record});
        EXPECT_EQ(QByteArray::fromStdString(file(AUTO_ANSWER_CNFG_FILE)).toHex(), QByteArray("01") + r.record);
    }
}

TEST_F(PhoneSettings, LoadedAutoAnswerEnablesTheTimer)
{
    // After the leading byte: answering on, timer 4, the flag for icwtRow() off, the last flag on.
    root.writeFile(std::string(CNFG_DIR) + AUTO_ANSWER_CNFG_FILE, std::string("\x01\x01\x04\x00\x01", 5));
    start();
    open();
    callAnswerType *c = settings()->callAnswerWindow();
    EXPECT_TRUE(c->autoAnswerRow()->getSwitchOnState());
    EXPECT_TRUE(c->timerRow()->getEnable());
    EXPECT_EQ(c->timerRow()->getValueText(), "4");
    EXPECT_FALSE(c->icwtRow()->getSwitchOnState());
    // Back after toggling restores the stored states.
    tap(settings()->rows()[ROW_CALL]);
    c->icwtRow()->changeSwitchOnState(true);
    back();
    EXPECT_FALSE(c->icwtRow()->getSwitchOnState());
}

// --- Headset, time format, microphone levels ---

TEST_F(PhoneSettings, HeadsetIsSentOnEverySaveTimeFormatOnlyWhenChanged)
{
    start();
    open();
    PhoneSetting *ps = settings();
    accessories *a = ps->accessoriesWindow();
    // The headset switch isn't touched, yet both rounds must send the record; an unchanged value
    // is no reason to skip it.
    for (int i = 0; i < 2; ++i) {
        ps->scrollArea()->ensureWidgetVisible(ps->rows()[ROW_HEADSET]);
        tap(ps->rows()[ROW_HEADSET]);
        save();
        EXPECT_EQ(sent(), QStringList{"Config 41/10 00"});
    }
    QSignalSpy format(gPhoneDb, &Phone::sigHourFormatChanged);
    const std::string uiConfig = std::string(CNFG_DIR) + UI_CONFIG_CNFG_FILE;
    const std::string before = root.readFile(uiConfig);
    ps->scrollArea()->verticalScrollBar()->setValue(0);
    tap(ps->rows()[ROW_TIME]);
    save();
    EXPECT_EQ(format.count(), 0);
    EXPECT_EQ(root.readFile(uiConfig), before);
    tap(ps->rows()[ROW_TIME]);
    a->switchRow()->changeSwitchOnState(true);
    save();
    ASSERT_EQ(format.count(), 1);
    // True is the 24-hour format. The change shows in Phone's signal and in the UI config file,
    // and no queue message goes out for it.
    EXPECT_TRUE(format.at(0).at(0).toBool());
    EXPECT_NE(root.readFile(uiConfig), before);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(PhoneSettings, MicrophoneLevelsSaveTransmitMinusOneAndKeepReceive)
{
    // Handset transmit stored as 8, above what a slider shows.
    root.writeFile(std::string(CNFG_DIR) + VOLUME_CNFG_FILE, std::string("\x01\x08\x06\x04\x05\x04\x03", 7));
    start();
    open();
    PhoneSetting *ps = settings();
    Advance *adv = ps->advanceWindow();
    ps->scrollArea()->ensureWidgetVisible(ps->rows()[ROW_ADVANCE]);
    tap(ps->rows()[ROW_ADVANCE]);
    // Level 8 would need position 9, so the slider stands at 8 instead.
    EXPECT_EQ(adv->handsetSlider()->getPosition(), 8);
    EXPECT_EQ(adv->speakerSlider()->getPosition(), 5);
    DragSlider(window, adv->headsetSlider(), 8);
    EXPECT_EQ(adv->headsetSlider()->getPosition(), 8);
    EXPECT_TRUE(sent().isEmpty());
    save();
    // Headset at position 8 is saved as 7. The handset slider, left alone, keeps its stored 8
    // instead of dropping to 7, and the receive levels 6, 5 and 3 go back unchanged.
    EXPECT_EQ(sent(), QStringList{"Config 43/10 080607050403"});
    ReadVolumeCnfg();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&volumeCnfg), 6).toHex(), "080607050403");
    // A move left with Back is gone at the next opening.
    tap(ps->rows()[ROW_ADVANCE]);
    DragSlider(window, adv->speakerSlider(), 2);
    back();
    tap(ps->rows()[ROW_ADVANCE]);
    EXPECT_EQ(adv->speakerSlider()->getPosition(), 5);
}

// --- Fixed transfer number ---

TEST_F(PhoneSettings, TransferNumberTypedPickedAndRefused)
{
    start();
    open();
    PhoneSetting *ps = settings();
    OneTouchXfer *x = ps->transferWindow();
    FieldValue *row = x->numberRow();
    tap(ps->rows()[ROW_XFER]);
    save();
    EXPECT_EQ(alert(), "Invalid Extension Number");
    EXPECT_EQ(ps->subwindow, 7);
    // Typed on the keypad; the seventh key is refused.
    row->setValueFocus(true);
    for (QChar key : QStringLiteral("12*#567"))
        PressKeypadKey(row->valueBox()->lineEdit, key);
    EXPECT_EQ(row->getValueText(), "12*#56");
    GrabToPng(window, "phonesettings_transfer");
    // The keypad over the child takes '*' and '#'; Done brings its text back.
    Finger(window).doubleTap(at(row->valueBox()));
    ASSERT_TRUE(gPureNumQwertyComp->isVisible());
    EXPECT_EQ(gPureNumQwertyComp->getEditMode(), 1);
    EXPECT_EQ(gPureNumQwertyComp->getFeatureId(), 194);
    EXPECT_EQ(gPureNumQwertyComp->getFieldValueText(), "12*#56");
    GrabToPng(window, "phonesettings_transfer_keypad");
    // The text is changed in the keypad only; closing it for feature 194 is what brings 9# into
    // the row.
    gPureNumQwertyComp->setFieldValue("9#");
    menuHost()->slotClosingQwerty(194);
    EXPECT_FALSE(gPureNumQwertyComp->isVisible());
    EXPECT_EQ(row->getValueText(), "9#");
    Type(row, "12*#56");
    save();
    EXPECT_EQ(ps->subwindow, -1);
    // A leading 01, the six characters in ASCII, then a zero byte: the number field is seven bytes
    // long, which leaves room for six characters and the terminator.
    EXPECT_EQ(QByteArray::fromStdString(file(ONE_TOUCH_TRANSFER_CNFG_FILE)).toHex(), "0131322a233536" "00");

    // A pick replaces the value; every opening lands in the child.
    tap(ps->rows()[ROW_XFER]);
    tap(row->contactPicture());
    EXPECT_TRUE(isContactViewOpen);
    EXPECT_EQ(fidOfRedirectedContact, 194);
    EXPECT_EQ(typeFilterInContact, 0);
    auto *contacts = qobject_cast<settingsstandin::Contacts *>(menuHost()->window(W_CONTACTS));
    ASSERT_TRUE(contacts->isVisible());
    EXPECT_FALSE(ps->isVisible());
    contacts->pick("4321");
    EXPECT_TRUE(ps->isVisible());
    EXPECT_EQ(ps->subwindow, 7);
    EXPECT_EQ(row->getValueText(), "4321");
    // The redirect ends with the pick, yet the feature reopens in the transfer child until back()
    // leaves it. After that isContactViewOpen must be false, and the next opening shows the list.
    EXPECT_EQ(fidOfRedirectedContact, 200);
    menuHost()->closeWindow(true);
    open();
    EXPECT_EQ(ps->subwindow, 7);
    EXPECT_TRUE(x->isVisible());
    EXPECT_FALSE(ps->listBody()->isVisible());
    back();
    EXPECT_FALSE(isContactViewOpen);
    menuHost()->closeWindow(true);
    open();
    EXPECT_EQ(ps->subwindow, -1);

    struct Pick {
        const char *number;
        const char *alert;
    } picks[] = {{"", ""}, {"1234567", "Invalid Extension Number"}};
    for (const Pick &p : picks) {
        SCOPED_TRACE(p.number);
        tap(ps->rows()[ROW_XFER]);
        tap(row->contactPicture());
        // An alert still showing from earlier would be read by alert() as the result of this pick.
        gAlertNotification->hide();
        contacts->pick(p.number);
        // back() discarded 4321, so the stored 12*#56 is the value both picks must leave: an empty
        // one silently, a seven-digit one with an alert.
        EXPECT_EQ(row->getValueText(), "12*#56");
        EXPECT_EQ(alert(), p.alert);
        back();
    }
}

// --- The queue gone, the folder unwritable ---

TEST_F(PhoneSettings, WithTheQueueGoneTheChildrenCloseAndTheFilesHoldTheValues)
{
    start();
    open();
    PhoneSetting *ps = settings();
    // Removed only after open(), so the window loads as usual and it is the sends of the saves
    // that fail.
    removeQueue();
    tap(ps->rows()[ROW_DISPLAY]);
    Type(ps->displayWindow()->inactivityTimerRow(), "12");
    save();
    // A lost message doesn't hold the child open here, in contrast to the language choice, which
    // is undone when the queue is gone.
    EXPECT_EQ(ps->subwindow, -1);
    tap(ps->rows()[ROW_CALL]);
    ps->callAnswerWindow()->autoAnswerRow()->changeSwitchOnState(true);
    Type(ps->callAnswerWindow()->timerRow(), "7");
    save();
    EXPECT_EQ(ps->subwindow, -1);
    ps->scrollArea()->ensureWidgetVisible(ps->rows()[ROW_ADVANCE]);
    tap(ps->rows()[ROW_HEADSET]);
    ps->accessoriesWindow()->switchRow()->changeSwitchOnState(true);
    save();
    EXPECT_EQ(ps->subwindow, -1);
    ps->scrollArea()->ensureWidgetVisible(ps->rows()[ROW_ADVANCE]);
    tap(ps->rows()[ROW_ADVANCE]);
    DragSlider(window, ps->advanceWindow()->speakerSlider(), 2);
    save();
    EXPECT_EQ(ps->subwindow, -1);

    ReadDisplayCnfg();
    ReadAutoAnswerCnfg();
    ReadAccessoryCnfg();
    ReadVolumeCnfg();
    EXPECT_EQ(displayCnfg.inactivityTimer, 12);
    EXPECT_EQ(autoAnswer.autoAnswerEnableFlag, 1);
    EXPECT_EQ(autoAnswer.autoAnswerTimer, 7);
    EXPECT_EQ(accessoriesCnfg.headsetConnectivity, 1);
    // Only the fifth byte has moved: speaker position 2 is stored as 1, and the other five keep
    // their defaults.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&volumeCnfg), 6).toHex(), "040504050105");
}

TEST_F(PhoneSettings, AnUnwrittenTransferNumberKeepsTheChildOpen)
{
    start();
    open();
    PhoneSetting *ps = settings();
    FieldValue *row = ps->transferWindow()->numberRow();
    // A folder in the file's place: the written image cannot replace it.
    const std::string target = root.path(std::string(CNFG_DIR) + ONE_TOUCH_TRANSFER_CNFG_FILE);
    unlink(target.c_str());
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    // The inner folder keeps the outer one from being empty, so a plain remove of the target can't
    // clear the way for the save.
    ASSERT_EQ(mkdir((target + "/x").c_str(), 0755), 0);
    tap(ps->rows()[ROW_XFER]);
    Type(row, "55");
    save();
    EXPECT_EQ(toasts(), QStringList{"toast Can't serve the request. Wait and try again, or restart the phone"});
    EXPECT_EQ(ps->subwindow, 7);
    rmdir((target + "/x").c_str());
    // rmdir works only on an empty folder, so success also shows that the failed save left nothing
    // inside it.
    EXPECT_EQ(rmdir(target.c_str()), 0) << "the folder is left as it was";
    // The typed 55 is still in the row, so a second Save without retyping is enough once the path
    // is free.
    save();
    EXPECT_EQ(ps->subwindow, -1);
    EXPECT_EQ(QByteArray::fromStdString(file(ONE_TOUCH_TRANSFER_CNFG_FILE)).toHex(), "0135350000000000");
}

}  // namespace
