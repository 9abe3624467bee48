/*
 * Drives the network settings through taps, keyboards and the message queue, and reads back what
 * the GUI sent. SetUp() registers the window and start() allows its feature; both have to run
 * before openNetwork(). The input helpers work on whichever row has the focus, so they tap the row
 * before opening a keyboard. records() empties the list of sent frames, so a test that counts
 * records first drains what came earlier.
 */
#include "NetworkFixture.h"

#include "AppMenu.h"
#include "BaseConfig.h"
#include "Button.h"
#include "ComboBoxList.h"
#include "EditBox.h"
#include "FieldValue.h"
#include "KeyboardHost.h"
#include "MenuScreen.h"
#include "NetworkSetting.h"
#include "NetworkSettings.h"
#include "QwertyAlphaNumeric.h"
#include "QwertyPureNumeric.h"
#include "WiFiSettings.h"
#include "SystemInfo.h"

#include <QProcess>

#include <cstring>

void NetworkTest::SetUp()
{
    PhoneSettingTest::SetUp();
    MenuScreen::setWindowFactory(W_NETWORK_SETTING,
                                 [](QWidget *h) -> FeatureWindowBase * { return new NetworkSetting(h); });
}

void NetworkTest::start()
{
    PhoneSettingTest::start();
    // The model receives a bare pointer without a length, so the whole array is filled. 200, the
    // value openedFeature has when no window is open, goes into the unused entries.
    quint32 ids[AppMenu::kCosListLen];
    for (quint32 &v : ids)
        v = 200;
    ids[0] = 195;
    ids[1] = 196;
    ids[2] = 6;
    gAppMenuDb->featureCOSChanged(reinterpret_cast<Feature_e *>(ids));
    // Drops the frames of the start-up, so that a test sees just its own.
    sent();
}

NetworkSettings *NetworkTest::wired() const
{
    return gNetworkSettingsDb;
}

WiFiSettings *NetworkTest::wifi() const
{
    return gWiFiSettingsDb;
}

// Writes the host's field without opening a window, which lets panels be tested alone.
void NetworkTest::setOpenedFeature(int featureId)
{
    menuHost()->openedFeature = featureId;
}

int NetworkTest::focusPos() const
{
    return menuHost()->focusedFieldIndex;
}

void NetworkTest::openKeyboard(FieldValue *row)
{
    Finger(window).doubleTap(at(row->valueBox()));
}

void NetworkTest::focus(FieldValue *row)
{
    Finger(window).tap(at(row->valueBox()));
    // Without this wait the tap could pair with the first tap of a following openKeyboard().
    ExpireTimers(window, 500);
}

NetworkSetting *NetworkTest::nw() const
{
    return qobject_cast<NetworkSetting *>(menuHost()->window(W_NETWORK_SETTING));
}

void NetworkTest::openNetwork()
{
    menuHost()->openWindow(195);
}

void NetworkTest::typeOnKeypad(FieldValue *row, const QString &text)
{
    focus(row);
    openKeyboard(row);
    // A failing ASSERT leaves this helper but not the calling test.
    ASSERT_EQ(gMainWindow->getCurrentQwertytype(), 2);
    gPureNumQwertyComp->setFieldValue(text);
    menuHost()->slotClosingQwerty(gPureNumQwertyComp->getFeatureId());
}

void NetworkTest::typeOnKeyboard(FieldValue *row, const QString &text)
{
    focus(row);
    openKeyboard(row);
    ASSERT_EQ(gMainWindow->getCurrentQwertytype(), 1);
    gAlphaNumQwertyComp->setFieldValueText(text);
    menuHost()->slotClosingQwerty(gAlphaNumQwertyComp->getFeatureId());
}

void NetworkTest::chooseOption(int index)
{
    ComboBoxList *list = qobject_cast<ComboBoxList *>(gComboBoxList);
    ASSERT_TRUE(list->isVisible());
    // The signal carries no index, so the selection has to be set before it is emitted.
    list->setSelectedOptionIndex(index);
    emit list->sigOptionClicked();
}

void NetworkTest::pressSave()
{
    Finger(window).tap(at(nw()->saveButton));
}

void NetworkTest::setProductMac(const char *mac)
{
    // The MAC lies at the start of the record; the text must fit its field.
    char *rec = static_cast<char *>(gSystemInfoDb->getDbPtr());
    std::strcpy(rec, mac);
}

bool NetworkTest::daemonRecord(const NwCnfg_t &rec)
{
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(&rec), sizeof(rec)).toHex();
    // A differing working copy first, so that arrival shows.
    wired()->submitPppoeData("-", "-", "-");
    // Waits until both the working copy and the stored bytes match. The comparison covers padding
    // too, so rec should start as a copy of the stored record.
    return daemonSends({QStringLiteral("send 0 34 10 ") + QString::fromLatin1(hex)}, [this, rec] {
        return wired()->pppoeUserId() == QString::fromLatin1(rec.pppoeUserId) &&
               std::memcmp(gNetworkSettingsDb->getDbPtr(), &rec, sizeof(rec)) == 0;
    });
}

QList<NwRecord> NetworkTest::records()
{
    QStringList hex;
    for (const QString &frame : sent()) {
        // The prefix is 13 characters long; the rest is the record in hex.
        if (frame.startsWith(QLatin1String("Config 34/10 ")))
            hex << frame.mid(13);
    }
    QList<NwRecord> out;
    if (hex.isEmpty())
        return out;
    QProcess py;
    py.start(QStringLiteral("python3"), {QStringLiteral(NWCNFG_READER)});
    py.waitForStarted(10000);
    py.write(hex.join(QLatin1Char('\n')).toLatin1() + '\n');
    // End of input tells the reader that no more records follow.
    py.closeWriteChannel();
    py.waitForFinished(30000);
    NwRecord rec;
    for (const QString &line : QString::fromLatin1(py.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // A blank line ends a record.
        if (line.isEmpty()) {
            if (!rec.isEmpty())
                out << rec;
            rec.clear();
            continue;
        }
        // Splits at the first equals sign, so a value may contain others.
        const int eq = line.indexOf(QLatin1Char('='));
        rec.insert(line.left(eq), line.mid(eq + 1));
    }
    return out;
}
