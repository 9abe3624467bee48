// Fixture of the network settings tests: the phone-settings fixture's main
// window, real host and models on a fresh PHONE_ROOT, with Network
// Settings (195) registered and allowed with Wi-Fi settings (196).
#pragma once

#include "PhoneSettingFixture.h"

#include "common/NwCnfg.h"

#include <QMap>

class FieldValue;
class NetworkSetting;
class NetworkSettings;
class WiFiSettings;

using NwRecord = QMap<QString, QString>;

class NetworkTest : public PhoneSettingTest {
public:
    void SetUp() override;
    void start();

    // The real models.
    NetworkSettings *wired() const;
    WiFiSettings *wifi() const;
    void setOpenedFeature(int featureId);
    int focusPos() const;
    // Double tap on the row's value box.
    void openKeyboard(FieldValue *row);
    // A tap on the row's value box; its wait for a second tap runs out.
    void focus(FieldValue *row);

    NetworkSetting *nw() const;
    void openNetwork();
    // Done on the open keyboard after it took this text.
    void typeOnKeypad(FieldValue *row, const QString &text);
    void typeOnKeyboard(FieldValue *row, const QString &text);
    // A tap on the option of the shared list.
    void chooseOption(int index);
    void pressSave();
    // The product MAC the daemon reported.
    void setProductMac(const char *mac);
    // The daemon's wired record, through the queue.
    bool daemonRecord(const NwCnfg_t &rec);
    // The network records the GUI sent since the last call, decoded from
    // their byte offsets by a reader of its own.
    QList<NwRecord> records();
};
