// Application model: creation order, registry lookups, routing of the
// daemon's Config IEs and the timed re-read pass.
#include "AppModel.h"

#include "LogCapture.h"
#include "ModelFixture.h"
#include "TestModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AppModelTest = ModelTest;

// The factories are given for five classes, and the registry must then answer for those five and
// for the built-in debug model, under the right name and IE. Lookups go through static members, so
// no AppModel pointer is involved.
TEST_F(AppModelTest, RegistersWhatItCreatesInTheFixedOrder)
{
    UseTestModels({"TolvaDoor", "LocalConfig", "Hotline", "VolumeControl", "Phone"});
    // The constructor runs the creation pass, so the call list compared next was recorded while
    // the models were being built. The comparison covers the whole list: a second model that
    // recorded a call would fail it.
    AppModel model;
    // A model sees, while it is built, only the models above it.
    EXPECT_EQ(TestCalls(), std::vector<std::string>{"TolvaDoor sees 15"});

    // A null name marks an IE for which the lookup has to return null and still write its log
    // line.
    struct Case {
        IeCnfg_e ie;
        const char *name;  // null: no model
    };
    const Case cases[] = {
        {IE_CNFG_HOTLINE, "HotlineDb"}, {IE_CNFG_VOLUME, "VolumeControlDb"}, {IE_CNFG_PHONE, "PhoneDb"},
        {IE_CNFG_TOLVA_DOOR, "TolvaDoorDb"}, {IE_CNFG_LOCAL_CONFIG, "LocalConfigDb"},
        {IE_CNFG_DEBUG, "DebugCnfgDb"},  // built in
        {IeCnfg_e(4), nullptr}, {IeCnfg_e(5), nullptr}, {IeCnfg_e(6), nullptr}, {IeCnfg_e(8), nullptr},
        {IeCnfg_e(19), nullptr}, {IeCnfg_e(37), nullptr},
        {IE_CNFG_ALARM, nullptr},  // no factory given
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.ie));
        // A new capture for each lookup keeps the line of an earlier case from satisfying this
        // one.
        LogCapture log;
        BaseConfig *found = AppModel::getInstant(c.ie);
        if (c.name == nullptr) {
            EXPECT_EQ(found, nullptr);
            EXPECT_TRUE(Logged(log, "AppModel :: Instant of IE "));
        } else {
            // ASSERT, not EXPECT, because the next lines dereference the pointer.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->objectName(), c.name);
            EXPECT_EQ(found->getIeCnfg(), c.ie);
            EXPECT_TRUE(Logged(log, std::string("AppModel :: Instant of IE  \"") + c.name + "\""));
        }
    }
    // Five factories plus the built-in DebugCnfgDb make six. The seven lookups that failed above
    // must not have added entries of their own.
    EXPECT_EQ(AppModel::dbList.size(), 6);
}

// Reads only the static creation table, so no model is built.
TEST_F(AppModelTest, TheCreationTableKeepsOneClassPerIe)
{
    QSet<int> ies;
    for (const AppModel::ModelSlot &slot : AppModel::creationOrder) {
        EXPECT_FALSE(ies.contains(slot.ie)) << slot.className;
        ies.insert(slot.ie);
    }
    for (int none : {0, 4, 5, 6, 8, 19, 37})
        EXPECT_FALSE(ies.contains(none)) << none;
    // A set folds duplicates together, so a repeated IE would leave it smaller than kModelCount
    // even if the checks in the loop were dropped.
    EXPECT_EQ(ies.size(), AppModel::kModelCount);
}

TEST_F(AppModelTest, RoutesConfigIesByIeAndSubIe)
{
    UseTestModels({"Hotline", "VolumeControl"});
    AppModel model;
    // One byte more than the Hotline test model prints. A full set shows a1a2a3a4, and the fifth
    // byte is seen only in the reported length.
    const quint8 data[] = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    struct Case {
        quint8 ie;
        quint8 subIe;
        quint16 len;
        std::vector<std::string> calls;
        const char *logLine;  // null: nothing particular
    };
    const Case cases[] = {
        {IE_CNFG_HOTLINE, SUB_IE_CNFG_SET, 5, {"Hotline set a1a2a3a4 len 5"}, " dbObject : \"HotlineDb\" ------------------------------ Start\n"},
        // Reads stop at the IE's length: the rest of the copy is zero.
        {IE_CNFG_HOTLINE, SUB_IE_CNFG_SET, 2, {"Hotline set a1a20000 len 2"}, nullptr},
        {IE_CNFG_HOTLINE, SUB_IE_CNFG_SUCCESS_RESP, 0, {"Hotline success"}, nullptr},
        {IE_CNFG_HOTLINE, SUB_IE_CNFG_GET_DATA, 0, {}, "invalid subIe received from master 11"},
        {IE_CNFG_HOTLINE, 12, 0, {}, "invalid subie is received 12"},
        {IE_CNFG_VOLUME, SUB_IE_CNFG_SET, 5, {}, "iESetHandler() not handled in \"VolumeControlDb\""},
        {IE_CNFG_ALARM, SUB_IE_CNFG_SET, 5, {}, nullptr},  // no model: dropped
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.ie) + "/" + std::to_string(c.subIe));
        // The call list is shared by all test models and outlives a case, so it is emptied before
        // each message.
        TestCalls().clear();
        LogCapture log;
        model.UpdateConfigData(c.ie, c.subIe, data, c.len);
        EXPECT_EQ(TestCalls(), c.calls);
        // Where no line is expected, nothing is checked about the log. The message for the absent
        // alarm model is judged by its empty call list alone.
        if (c.logLine != nullptr) {
            EXPECT_TRUE(Logged(log, c.logLine));
        }
    }
}

TEST_F(AppModelTest, IeZeroReReadsEveryModelThreeSecondsLater)
{
    UseTestModels({"Hotline", "VolumeControl"});
    AppModel model;
    SteppedClock clock;
    // The scheduler must be in place before the first request, so that the delay is measured by
    // the stepped clock and not in real time.
    model.setScheduler(clock.scheduler());
    std::vector<std::string> sent;
    QObject::connect(&model, &AppModel::sigSubmitSignalData,
                     [&](IeSignal_e ie, subIeSignal_e sub, void *data, quint16 size, quint8 *flag) {
                         sent.push_back(std::to_string(ie) + "/" + std::to_string(sub) + " size " +
                                        std::to_string(size) + (data ? " data" : "") + (flag ? " flag" : ""));
                     });

    LogCapture log;
    // The sub-IE plays no part for IE 0: 77 and 0 both start a pass. Neither request carries data.
    model.UpdateConfigData(IE_CNFG_ALL_FILES, 77, nullptr, 0);
    model.UpdateConfigData(IE_CNFG_ALL_FILES, 0, nullptr, 0);
    // Requests are not merged; each waits with its own delay.
    EXPECT_EQ(clock.waiting(), 2u);
    // One unit short of the 3000 at which both passes fall due, so nothing may have run yet.
    clock.advance(2999);
    EXPECT_TRUE(TestCalls().empty());
    EXPECT_TRUE(sent.empty());

    clock.advance(1);
    // Two requests, two passes; each pass ends with signal IE 6 sub-IE 31.
    EXPECT_EQ(TestCalls(), (std::vector<std::string>{"Hotline read", "Hotline read"}));
    // The closing signal carries no data and size 0 but does pass a flag pointer, which the
    // receiver can write to.
    EXPECT_EQ(sent, (std::vector<std::string>{"6/31 size 0 flag", "6/31 size 0 flag"}));
    // A model without its own read handler only logs, and the pass goes on to the next one. The
    // built-in debug model is visited as well.
    EXPECT_TRUE(Logged(log, "iEReadFileHandler() not handled in \"VolumeControlDb\""));
    EXPECT_TRUE(Logged(log, "iEReadFileHandler() not handled in \"DebugCnfgDb\""));
}

TEST_F(AppModelTest, AnswersTheServerTypeFromThePhoneModel)
{
    UseTestModels({"Phone", "Contact"});
    AppModel model;
    // The result is dereferenced at once, so this line depends on the Phone factory given above.
    static_cast<Phone *>(AppModel::getInstant(IE_CNFG_PHONE))->record[0] = 9;
    Contact *contact = static_cast<Contact *>(AppModel::getInstant(IE_CNFG_CONTACT));
    quint8 type = 0;
    // The value has to be there when emit returns: the answer is written through the pointer
    // during the call, from the first byte of the Phone record.
    emit contact->sigGetServerType(&type);
    EXPECT_EQ(type, 9);
}

TEST_F(AppModelTest, ObjectsOutsideTheRegistryAreCreatedAfterTheModels)
{
    // The factories below hold a reference to this list, so it is declared before the AppModel
    // that runs them.
    std::vector<std::string> order;
    // Registered before MissedCallLog but created after it: the order of registration has no
    // effect. In the same way the LocalConfig model, registered last, is built first.
    AppModel::setObjectFactory("ScanNwList", [&] { order.push_back("ScanNwList"); return new QObject; });
    AppModel::setObjectFactory("MissedCallLog", [&] { order.push_back("MissedCallLog"); return new QObject; });
    AppModel::setModelFactory("LocalConfig", [&] {
        order.push_back("LocalConfig");
        return static_cast<BaseConfig *>(new LocalConfig);
    });
    AppModel model;
    EXPECT_EQ(order, (std::vector<std::string>{"LocalConfig", "MissedCallLog", "ScanNwList"}));
    EXPECT_NE(model.object("ScanNwList"), nullptr);
    // Without a factory the name yields null and no placeholder object.
    EXPECT_EQ(model.object("DialedCallLog"), nullptr);
    // The two plain objects have no IE, and must not end up in the model registry under key 0.
    EXPECT_FALSE(AppModel::dbList.contains(0));
}

}  // namespace
