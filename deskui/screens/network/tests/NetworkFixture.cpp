#include "NetworkFixture.h"

#include "AppMenu.h"
#include "ByName.h"
#include "EditBox.h"
#include "FieldValue.h"
#include "MenuScreen.h"

void NetworkTest::SetUp()
{
    PhoneSettingTest::SetUp();
}

void NetworkTest::start()
{
    PhoneSettingTest::start();
    quint32 ids[AppMenu::kCosListLen];
    for (quint32 &v : ids)
        v = 200;
    ids[0] = 195;
    ids[1] = 196;
    ids[2] = 6;
    gAppMenuDb->featureCOSChanged(reinterpret_cast<Feature_e *>(ids));
    sent();
}

QObject *NetworkTest::wired() const
{
    return gNetworkSettingsDb;
}

QObject *NetworkTest::wifi() const
{
    return gWiFiSettingsDb;
}

QVariant NetworkTest::model(QObject *db, const char *signature, const QVariantList &args) const
{
    bool called = false;
    const QVariant result = CallByName(db, signature, args, &called);
    EXPECT_TRUE(called) << signature;
    return result;
}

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
    // The tap's wait for a second one runs out.
    ExpireTimers(window, 500);
}
