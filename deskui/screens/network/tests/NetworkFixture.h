// Fixture of the network settings tests: the phone-settings fixture's main
// window, real host and models on a fresh PHONE_ROOT, with Network
// Settings (195) and Wi-Fi settings (196) allowed by the class of service.
#pragma once

#include "PhoneSettingFixture.h"

class FieldValue;
class QObject;

class NetworkTest : public PhoneSettingTest {
public:
    void SetUp() override;
    void start();

    QObject *wired() const;
    QObject *wifi() const;
    // A member of a model by exact signature.
    QVariant model(QObject *db, const char *signature, const QVariantList &args = {}) const;
    void setOpenedFeature(int featureId);
    int focusPos() const;
    // Double tap on the row's value box.
    void openKeyboard(FieldValue *row);
    // Takes the row's value focus as a tap on it does.
    void focus(FieldValue *row);
};
