// Ringtones and Alerts with its ring tunes and notification tones windows,
// over the real main window, host, phone-settings window and ringer model:
// previews, choices through the shared list, Save and Back, what reaches
// the queue and ringer.cnfg, read back by a python reader and phonecore.
#include "PhoneSettingFixture.h"

#include "BaseConfig.h"
#include "Button.h"
#include "ComboBoxList.h"
#include "FieldComboIndicator.h"
#include "FieldSwitch.h"
#include "FieldValue.h"
#include "MenuScreen.h"
#include "Phone.h"
#include "RingerControl.h"
#include "RowElementType7.h"
#include "Slider.h"
#include "TitleBar.h"
#include "UiConstants.h"
#include "phonesettings/Notifications.h"
#include "phonesettings/PhoneSetting.h"
#include "phonesettings/Ringer.h"
#include "phonesettings/RingerTune.h"

#include "common/CnfgFiles.h"
#include "config/DeviceCnfgStore.h"
#include "phonetest/FileSizeLimit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>

#include <cstring>

using standin::Journal;

namespace {

// The record's fields as the python reader decodes them.
QJsonObject Decoded(const QStringList &args)
{
    // The reader gets ten seconds, and its whole standard output is parsed as one JSON object. If
    // it does not start or prints no JSON object, the result is an empty object, so a caller sees
    // the failure as a mismatch with the fields it expects.
    QProcess reader;
    reader.start("/usr/bin/python3", QStringList{QStringLiteral(RINGER_RECORD_READER)} + args);
    reader.waitForFinished(10000);
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// Builds the object from name and number pairs. Inserting replaces an existing key, so a repeated
// name keeps its last value.
QJsonObject Fields(std::initializer_list<std::pair<const char *, int>> values)
{
    QJsonObject o;
    for (const auto &v : values)
        o.insert(v.first, v.second);
    return o;
}

// The defaults with some fields replaced.
QJsonObject Record(std::initializer_list<std::pair<const char *, int>> changed = {})
{
    // Tests compare whole records with this one, so a field changed by accident fails just as one
    // that was not saved does. Record({{"external", 6}}) gives the same fifteen fields with only
    // external moved from 1 to 6.
    QJsonObject o = Fields({{"internal", 0}, {"external", 1}, {"priority", 2}, {"alarm", 3}, {"emergency", 4},
                            {"callback", 5}, {"alert", 0}, {"play", 1}, {"selection", 0}, {"ringerVol", 3},
                            {"notificationVol", 3}, {"mode", 0}, {"delay", 10}, {"acknowledge", 0},
                            {"keyTone", 0}});
    // A name that is not in the list above would add a sixteenth field, and no decoded record
    // would then compare equal.
    for (const auto &v : changed)
        o.insert(v.first, v.second);
    return o;
}

// Fixture that opens the ringer page, works the shared option list and reads back both results of
// a save: the records in the queue and the file. Reading the queue uses messages up, so previews
// and records that belong to one step have to be taken in one call.
class RingerWindows : public PhoneSettingTest {
protected:
    // Opens the page from the first settings row, then drops what was queued so far, so that the
    // next sent() or records() holds only what the test itself caused. The ASSERT leaves only this
    // helper on failure; the calling test goes on.
    void openRinger()
    {
        open();
        tap(settings()->rows()[0]);
        ASSERT_EQ(settings()->subwindow, 0);
        sent();
    }
    Ringer *ringer() const { return settings()->ringerWindow(); }
    // The list is one global object shared by all rows, so tests read its title to tell which row
    // opened it and its selected index to see what is highlighted.
    ComboBoxList *list() const { return qobject_cast<ComboBoxList *>(gComboBoxList); }
    // A tap on option i of the open list, and a tap on the highlighted one.
    void chooseOption(int i)
    {
        // The index goes into the list first, because the slot is called without one and the
        // window has to take the option from the list.
        list()->setSelectedOptionIndex(i);
        window->slotOptionClicked();
    }
    // In the tone lists this is the accepting tap: chooseOption() on another tone only previews
    // it, and this call closes the list and puts the tone into the row.
    void chooseHighlighted() { window->slotItemDoubleClicked(); }
    // The ringer records sent since the last call (the IE 42 sets).
    QStringList records()
    {
        // The prefix is 13 characters long, so mid(13) leaves just the part that Decoded() passes
        // to the reader. Since sent() is emptied here, previews queued in the same step are
        // dropped and cannot be checked afterwards.
        QStringList out;
        for (const QString &s : sent())
            if (s.startsWith("Config 42/10 "))
                out << s.mid(13);
        return out;
    }
    QJsonObject fileRecord()
    {
        // The file's record decodes to the same fields as a queued one plus "version", which tests
        // take out before comparing it with Record().
        return Decoded({"--file", QString::fromStdString(root.path(std::string(CNFG_DIR) + RINGER_CNFG_FILE))});
    }
    void dragRow(QWidget *row, int dy)
    {
        // The finger moves straight down or up by dy from the row's own point. The distance is
        // passed as an absolute value, so an upward drag works too.
        const QPoint p = at(row);
        Finger finger(window);
        finger.press(p);
        finger.drag(p, p + QPoint(0, dy), std::abs(dy));
        finger.release();
    }
};

// A round trip without edits: the page must show the stored values, send no change of its own, and
// return the same record when it is saved.
TEST_F(RingerWindows, LoadShowsTheStoredValuesWithoutAPreview)
{
    start();
    openRinger();
    Ringer *r = ringer();
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(r->saveButton()->isVisible());
    // The page brings its own Save button, and the one of the settings window has to be hidden
    // while the page is open.
    EXPECT_FALSE(settings()->saveButton()->isVisible());
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Ringtones and Alerts");
    EXPECT_EQ(gMenuTitleBar->width(), 390);
    EXPECT_EQ(r->selectionRow()->getValueText(), "Speaker");
    // Slider positions start at 1 while the record starts at 0, so the default ringerVol of 3
    // stands at position 4.
    EXPECT_EQ(r->ringerVolumeSlider()->getPosition(), 4);
    EXPECT_EQ(r->notificationVolumeSlider()->getPosition(), 4);
    EXPECT_EQ(r->modeRow()->getValueText(), "Immediately");
    EXPECT_EQ(r->delayRow()->getValueText(), "10");
    EXPECT_EQ(r->acknowledgeRow()->getValueText(), "00");
    EXPECT_FALSE(r->keyToneRow()->getSwitchOnState());
    GrabToPng(window, "ringer_page_top");
    r->scrollArea()->verticalScrollBar()->setValue(r->scrollArea()->verticalScrollBar()->maximum());
    GrabToPng(window, "ringer_page_scrolled");
    // Saved unchanged: the defaults.
    ringer()->saveButton()->sigRectClicked();
    // A subwindow of -1 means that no child window is open, so this Save has closed the page.
    EXPECT_EQ(settings()->subwindow, -1);
    const QStringList sets = records();
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(Decoded({sets[0]}), Record());
}

// Selection 2 and mode 3 have no text to show, so their rows stay blank. A save that worked the
// value out from the shown text would lose both numbers; they have to come back as 2 and 3.
TEST_F(RingerWindows, AStoredSelectionOrModeWithoutTextIsSavedBackUnchanged)
{
    RingerCnfg_t rec;
    // The struct is written to the file as raw bytes, so fields that are not set below must be
    // zero and not whatever was on the stack.
    std::memset(&rec, 0, sizeof(rec));
    rec.internalCallTune = 10;
    rec.externalCallTune = 1;
    rec.ringerSelection = 2;
    rec.ringerMode = 3;
    rec.ringerVol = 7;
    rec.notificationVol = 0;
    rec.ringerDelayTimer = 5;
    rec.notificationPlayFlag = 1;
    // The file is one version byte followed by the 48 bytes of the struct. It is written before
    // start(), so the page finds these values when it loads.
    root.writeFile(std::string(CNFG_DIR) + RINGER_CNFG_FILE,
                   std::string(1, char(RINGER_CNFG_VERSION)) + std::string(reinterpret_cast<char *>(&rec), 48));
    start();
    openRinger();
    EXPECT_EQ(ringer()->selectionRow()->getValueText(), "");
    EXPECT_EQ(ringer()->modeRow()->getValueText(), "");
    // Both ends of the volume range: 7 is shown as position 8 and 0 as position 1, and the save
    // below has to turn them back into 7 and 0.
    EXPECT_EQ(ringer()->ringerVolumeSlider()->getPosition(), 8);
    EXPECT_EQ(ringer()->notificationVolumeSlider()->getPosition(), 1);
    save();
    const QStringList sets = records();
    ASSERT_EQ(sets.size(), 1);
    const QJsonObject d = Decoded({sets[0]});
    EXPECT_EQ(d["selection"].toInt(), 2);
    EXPECT_EQ(d["mode"].toInt(), 3);
    EXPECT_EQ(d["ringerVol"].toInt(), 7);
    EXPECT_EQ(d["notificationVol"].toInt(), 0);
    EXPECT_EQ(d["internal"].toInt(), 10);
    EXPECT_EQ(d["delay"].toInt(), 5);
}

// One pair of typed timers with its outcome. The focus index is checked only for rows with an
// alert, and the two seconds values only for rows that are saved.
struct TimerRow {
    const char *delay;
    const char *acknowledge;
    const char *alert;  // "" saved
    int focus;
    int delaySeconds;
    int ackSeconds;
};

TEST_F(RingerWindows, TimersAreCheckedPaddedAndSavedInTheRecordAndTheFile)
{
    // The delay is checked before the acknowledge timer: with both empty the delay is reported and
    // field 4 gets the focus, and only a valid delay such as "3" lets the empty acknowledge timer
    // be reported, with field 5.
    const TimerRow rows[] = {
        {"5", "0", "", 0, 5, 0},
        {"99", "7", "", 0, 99, 7},
        {"", "", "Invalid Ringer Delay Timer", 4, 0, 0},
        {"3", "", "Invalid Ring Acknowlegde Timer", 5, 0, 0},
    };
    for (const TimerRow &t : rows) {
        SCOPED_TRACE(std::string(t.delay) + "/" + t.acknowledge);
        // The framework sets up and tears down once per test, so each row renews the fixture by
        // hand. The order keeps the calls paired: the first TearDown() ends the framework's own
        // SetUp(), and the framework's final TearDown() ends the last one here. Removing the file
        // keeps one row's saved timers out of the next.
        TearDown();
        SetUp();
        removeFiles({RINGER_CNFG_FILE});
        start();
        openRinger();
        Ringer *r = ringer();
        r->delayRow()->changevalueText(t.delay);
        r->acknowledgeRow()->changevalueText(t.acknowledge);
        r->keyToneRow()->changeSwitchOnState(true);
        save();
        // A rejected save leaves the page open, puts the focus on the faulty field and sends
        // nothing; the checks further down apply to saved rows only.
        if (*t.alert) {
            EXPECT_EQ(alert(), t.alert);
            EXPECT_EQ(settings()->subwindow, 0);
            EXPECT_EQ(menuHost()->focusedFieldIndex, t.focus);
            EXPECT_TRUE(records().isEmpty());
            GrabToPng(window, "ringer_alert");
            continue;
        }
        EXPECT_EQ(settings()->subwindow, -1);
        // The saved text is padded to two digits, so "5" becomes "05". The row still exists after
        // the page has closed, so it can be read here.
        EXPECT_EQ(r->delayRow()->getValueText().size(), 2);
        const QJsonObject want = Record({{"delay", t.delaySeconds}, {"acknowledge", t.ackSeconds}, {"keyTone", 1}});
        const QStringList sets = records();
        ASSERT_EQ(sets.size(), 1);
        EXPECT_EQ(Decoded({sets[0]}), want);
        QJsonObject file = fileRecord();
        // Taking the version out checks it and also leaves the same fields as the queued record,
        // so one expected object serves both.
        EXPECT_EQ(file.take("version").toInt(), 2);
        EXPECT_EQ(file, want);
        // Loads the file into the global ringerCnfg, which checks the bytes with the phone's own
        // reader besides the python one.
        ReadRingerCnfg();
        EXPECT_EQ(ringerCnfg.ringerDelayTimer, t.delaySeconds);
        EXPECT_EQ(ringerCnfg.acknowledgeTimer, t.ackSeconds);
        EXPECT_EQ(ringerCnfg.playKeyToneFlag, 1);
    }
}

TEST_F(RingerWindows, VolumeSlidersPreviewEachLevelAndBackResendsTheStoredRecord)
{
    start();
    openRinger();
    Ringer *r = ringer();
    auto drag = [this](Slider *s, int level) {
        Finger finger(window);
        QWidget *thumb = reinterpret_cast<QWidget *>(s->thumb());
        const QPoint from = thumb->mapTo(window, thumb->rect().center());
        // The distance is the number of levels times the width of one step: from position 4 to 6
        // two steps to the right, from 4 to 3 one step to the left.
        const int dx = (level - s->getPosition()) * s->getStepWidth();
        finger.press(from);
        finger.drag(from, from + QPoint(dx, 0), std::abs(dx));
        finger.release();
    };
    drag(r->ringerVolumeSlider(), 6);
    // Passing position 5 on the way to 6 previews both levels, each sent as position minus one: 04
    // and then 05. The notification slider uses another signal, and its position 3 is sent as 02.
    EXPECT_EQ(sent(), QStringList({"Signal 1/7 04", "Signal 1/7 05"}));
    drag(r->notificationVolumeSlider(), 3);
    EXPECT_EQ(sent(), QStringList({"Signal 1/10 02"}));
    // The previews changed what is heard but not what is stored. Back therefore sends the stored
    // record once more and puts both sliders back to 4.
    back();
    const QStringList sets = records();
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(Decoded({sets[0]}), Record());
    EXPECT_EQ(settings()->subwindow, -1);
    EXPECT_EQ(r->ringerVolumeSlider()->getPosition(), 4);
    EXPECT_EQ(r->notificationVolumeSlider()->getPosition(), 4);
}

TEST_F(RingerWindows, OptionRowsChooseInPlaceAndSaveOrBackCloseOnlyTheList)
{
    start();
    openRinger();
    Ringer *r = ringer();
    // The finger touches a place in the window, so a row further down the page must be scrolled
    // into view before it can be tapped.
    r->scrollArea()->ensureWidgetVisible(r->modeRow());
    tap(r->modeRow());
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->m_titleLabel->getText(), "Play Ring");
    EXPECT_EQ(r->subwindow, 1);
    GrabToPng(window, "ringer_mode_list");
    // Unlike the tone lists, this one has no preview: the first tap closes it and sets the row.
    // Only the page's subwindow returns to -1; the one of the settings window stays 0, because the
    // page is still open.
    chooseOption(1);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(r->modeRow()->getValueText(), "After Delay");
    EXPECT_EQ(r->subwindow, -1);
    EXPECT_EQ(settings()->subwindow, 0);
    EXPECT_TRUE(r->isVisible());

    // Save with the list open closes it and stores nothing.
    r->scrollArea()->ensureWidgetVisible(r->selectionRow());
    tap(r->selectionRow());
    EXPECT_EQ(list()->m_titleLabel->getText(), "Play Ring/Notification on");
    GrabToPng(window, "ringer_selection_list");
    save();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(settings()->subwindow, 0);
    EXPECT_TRUE(records().isEmpty());
    // Back with the list open closes only the list.
    tap(r->selectionRow());
    back();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(settings()->subwindow, 0);
    EXPECT_TRUE(r->isVisible());

    // A press that leaves its row band scrolls; that tap is swallowed.
    r->scrollArea()->verticalScrollBar()->setValue(0);
    // After the swallowed 30 px drag the flag must be down again, since the next plain tap has to
    // open the list.
    dragRow(r->selectionRow(), 30);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_FALSE(r->isDragged);
    tap(r->selectionRow());
    EXPECT_TRUE(list()->isVisible());
    chooseOption(1);
    EXPECT_EQ(r->selectionRow()->getValueText(), "Headset");
    save();
    const QStringList sets = records();
    ASSERT_EQ(sets.size(), 1);
    // The mode chosen at the start has survived the Save and the Back that closed only the list,
    // and now goes out together with the selection in a single record.
    EXPECT_EQ(Decoded({sets[0]}), Record({{"mode", 1}, {"selection", 1}}));
}

// --- Ring tunes ---

TEST_F(RingerWindows, RingTunesPreviewThenAcceptAndSaveTheSix)
{
    start();
    openRinger();
    tap(ringer()->tunesRow());
    RingerTune *t = ringer()->tunesWindow();
    ASSERT_TRUE(t->isVisible());
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Ringtones");
    EXPECT_TRUE(ringer()->saveButton()->isVisible());
    const QList<FieldComboIndicator *> &rows = t->tuneRows();
    // Tunes are numbered from 0 in the record and from 1 on the screen, so the default callback
    // tune 5 is shown as "Ringtone 6".
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rows[i]->getValueText(), QStringLiteral("Ringtone %1").arg(i + 1));

    // Another tune: a preview, the list stays with it highlighted.
    t->scrollArea()->ensureWidgetVisible(rows[5]);
    tap(rows[5]);
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->m_titleLabel->getText(), "Callback and notification calls");
    EXPECT_EQ(list()->m_selectedOptionIndex, 5);
    chooseOption(8);
    // The preview carries the tune number as four bytes with the lowest first, so 8 is sent as
    // 08000000. The row keeps its old text until the tune is accepted.
    EXPECT_EQ(sent(), QStringList({"Signal 1/6 08000000"}));
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->m_selectedOptionIndex, 8);
    EXPECT_EQ(rows[5]->getValueText(), "Ringtone 6");
    GrabToPng(window, "ringer_tunes_preview");
    // The second tap accepts it; the stored record ends the preview.
    chooseHighlighted();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(rows[5]->getValueText(), "Ringtone 9");
    EXPECT_EQ(rows[5]->choiceIndex, 8);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(ringer()->subwindow, 0);
    // Ended by the choice and by the Back of the host's close step.
    const QStringList ends = records();
    ASSERT_EQ(ends.size(), 2);
    // Accepting changes only the row. The record sent to end the preview still has callback 5,
    // because nothing is stored before the window's own Save.
    EXPECT_EQ(Decoded({ends[0]}), Record());
    // The highlighted tune tapped first: accepted without a preview.
    t->scrollArea()->verticalScrollBar()->setValue(0);
    tap(rows[0]);
    chooseHighlighted();
    EXPECT_FALSE(list()->isVisible());
    // Other messages may be sent when the highlighted tune is accepted; only the preview signal
    // must be missing.
    for (const QString &s : sent())
        EXPECT_FALSE(s.startsWith("Signal 1/6")) << s.toStdString();
    // Save with the list open accepts the highlighted tune.
    tap(rows[1]);
    chooseOption(6);
    save();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(rows[1]->getValueText(), "Ringtone 7");
    EXPECT_TRUE(t->isVisible());
    // Save with the list closed sends the six tunes and closes the window.
    sent();
    save();
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(ringer()->subwindow, -1);
    EXPECT_TRUE(ringer()->page()->isVisible());
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Ringtones and Alerts");
    const QStringList sets = records();
    // More than one record may follow the Save, so the first and the last are both checked: a
    // close step that sent the old tunes again would undo the save. The internal tune stays 0, as
    // its highlighted option was accepted unchanged.
    ASSERT_GE(sets.size(), 1);
    EXPECT_EQ(Decoded({sets[0]}), Record({{"external", 6}, {"callback", 8}}));
    EXPECT_EQ(Decoded({sets.last()}), Record({{"external", 6}, {"callback", 8}}));
    QJsonObject file = fileRecord();
    file.remove("version");
    EXPECT_EQ(file, Record({{"external", 6}, {"callback", 8}}));
}

TEST_F(RingerWindows, EveryBackFromRingTunesResendsAndDragsOpenNothing)
{
    RingerCnfg_t rec;
    std::memset(&rec, 0, sizeof(rec));
    rec.internalCallTune = 10;
    rec.ringerDelayTimer = 10;
    root.writeFile(std::string(CNFG_DIR) + RINGER_CNFG_FILE,
                   std::string(1, char(RINGER_CNFG_VERSION)) + std::string(reinterpret_cast<char *>(&rec), 48));
    start();
    openRinger();
    tap(ringer()->tunesRow());
    RingerTune *t = ringer()->tunesWindow();
    FieldComboIndicator *first = t->tuneRows()[0];
    EXPECT_EQ(first->getValueText(), "");
    // 6 px opens nothing; 5 px does.
    dragRow(first, 6);
    EXPECT_FALSE(list()->isVisible());
    dragRow(first, 5);
    EXPECT_TRUE(list()->isVisible());
    // Tune 10 matches no option, so the list opens with nothing highlighted and the row shows no
    // text.
    EXPECT_FALSE(list()->listView()->currentIndex().isValid());
    chooseOption(2);
    sent();
    // Back with the list open: the list closes, the tune stays, one resend.
    back();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(first->getValueText(), "");
    EXPECT_EQ(records().size(), 1);
    // Back again closes the window, again with the stored record.
    back();
    EXPECT_FALSE(t->isVisible());
    EXPECT_TRUE(ringer()->isVisible());
    EXPECT_EQ(records().size(), 1);
    // Saved from the page: tune 10 passes back unchanged.
    tap(ringer()->tunesRow());
    save();
    const QStringList sets = records();
    // The blank row was not touched, and yet the record must carry the stored 10 and not a tune
    // taken from the empty text.
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(Decoded({sets[0]})["internal"].toInt(), 10);
}

// --- Notifications ---

TEST_F(RingerWindows, NotificationsPreviewAcceptAndSaveTheToneAndItsSwitch)
{
    start();
    openRinger();
    tap(ringer()->notificationsRow());
    Notifications *n = ringer()->notificationsWindow();
    ASSERT_TRUE(n->isVisible());
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Notifications");
    EXPECT_EQ(n->toneRow()->getValueText(), "Alert 1");
    EXPECT_TRUE(n->playRow()->getSwitchOnState());
    GrabToPng(window, "ringer_notifications");
    tap(n->toneRow());
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->m_titleLabel->getText(), "Notification tone");
    chooseOption(2);
    EXPECT_EQ(sent(), QStringList({"Signal 1/9 02000000"}));
    EXPECT_TRUE(list()->isVisible());
    GrabToPng(window, "ringer_notifications_list");
    chooseHighlighted();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(n->toneRow()->getValueText(), "Alert 3");
    // As with the ring tunes, accepting sends two records: one for the choice and one for the
    // close step.
    EXPECT_EQ(records().size(), 2);
    EXPECT_TRUE(n->isVisible());
    // Save with the list open stores nothing; the next Save stores.
    tap(n->toneRow());
    chooseOption(3);
    sent();
    save();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(n->isVisible());
    const QStringList ended = records();
    // Here Save with the list open drops the previewed option 3, where the ring tunes window would
    // accept it. The one record sent still holds the defaults, since the accepted tone 2 has not
    // been stored yet either.
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(Decoded({ended[0]}), Record());
    n->playRow()->changeSwitchOnState(false);
    save();
    EXPECT_FALSE(n->isVisible());
    const QStringList sets = records();
    ASSERT_EQ(sets.size(), 1);
    // The tone is 2 from the earlier accepted choice and not the previewed 3, and the switch has
    // gone from 1 to 0.
    EXPECT_EQ(Decoded({sets[0]}), Record({{"alert", 2}, {"play", 0}}));
    // A switch toggled and left with Back shows the stored state again.
    tap(ringer()->notificationsRow());
    n->playRow()->changeSwitchOnState(true);
    back();
    EXPECT_FALSE(n->isVisible());
    tap(ringer()->notificationsRow());
    EXPECT_FALSE(n->playRow()->getSwitchOnState());
    EXPECT_EQ(n->toneRow()->getValueText(), "Alert 3");
}

// --- A full disk ---

TEST_F(RingerWindows, ASaveThatCannotBeStoredIsToastedAndChangesNothing)
{
    start();
    openRinger();
    const QJsonObject stored = fileRecord();
    ringer()->delayRow()->changevalueText("7");
    {
        // The limit holds for this block only. It is lifted at the closing brace, before the file
        // is read back and the later save needs to write.
        phonetest::FileSizeLimit full(0);
        save();
    }
    // The model's local error reaches the menu's toast.
    EXPECT_EQ(toasts(), QStringList{"toast Sorry! Can't serve your request right now"});
    // Storing comes before sending: when the file cannot be written, no record may go out, and the
    // model keeps its delay of 10.
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(fileRecord(), stored);
    const auto *ringerModel = gRingerControlDb;
    ASSERT_NE(ringerModel, nullptr);
    EXPECT_EQ(ringerModel->ringerDelayTimer(), 10);

    // With room the same save is stored and sent.
    openRinger();
    ringer()->delayRow()->changevalueText("7");
    save();
    QJsonObject file = fileRecord();
    file.remove("version");
    EXPECT_EQ(file, Record({{"delay", 7}}));
    const QStringList sets = records();
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(Decoded({sets[0]}), Record({{"delay", 7}}));
}

// --- The queue gone; a language change ---

TEST_F(RingerWindows, WithTheQueueGoneEachWindowClosesAndTheFileHoldsTheValues)
{
    start();
    openRinger();
    // The queue is removed only after openRinger(), which still reads it. From here on the test
    // looks at the windows and the file, not at sent messages.
    removeQueue();
    tap(ringer()->tunesRow());
    tap(ringer()->tunesWindow()->tuneRows()[2]);
    chooseOption(9);
    chooseHighlighted();
    save();
    EXPECT_FALSE(ringer()->tunesWindow()->isVisible());
    tap(ringer()->notificationsRow());
    ringer()->notificationsWindow()->playRow()->changeSwitchOnState(false);
    save();
    EXPECT_FALSE(ringer()->notificationsWindow()->isVisible());
    ringer()->delayRow()->changevalueText("7");
    save();
    EXPECT_EQ(settings()->subwindow, -1);
    QJsonObject file = fileRecord();
    file.remove("version");
    // Three windows were saved one after another, and each save must keep what the earlier ones
    // stored: priority from the tunes, play from the notifications, delay from the page.
    EXPECT_EQ(file, Record({{"priority", 9}, {"play", 0}, {"delay", 7}}));
    ReadRingerCnfg();
    EXPECT_EQ(ringerCnfg.priorityCallTune, 9u);
    EXPECT_EQ(ringerCnfg.notificationPlayFlag, 0);
    EXPECT_EQ(ringerCnfg.ringerDelayTimer, 7);
}

TEST_F(RingerWindows, ALanguageChangeWithAChildOpenLeavesTheChildsTitle)
{
    start();
    openRinger();
    tap(ringer()->tunesRow());
    menuHost()->processingFeature = 200;
    gPhoneDb->languageChanged(1);
    // The page below is translated as well, but the title has to stay that of the open child. Row
    // texts follow the language while the stored tune stays the same: tune 0 turns from "Ringtone
    // 1" into "Sonnerie 1".
    EXPECT_EQ(gMenuTitleBar->titleLine()->getText(), "Sonneries");
    EXPECT_EQ(ringer()->tunesRow()->headerLabel()->getText(), "Sonneries");
    EXPECT_EQ(ringer()->modeRow()->getFieldText(), "Mode de sonnerie");
    EXPECT_EQ(ringer()->tunesWindow()->tuneRows()[0]->getValueText(), "Sonnerie 1");
    // Puts the first language back, so that the change does not outlast this test.
    gPhoneDb->languageChanged(0);
}

}  // namespace
