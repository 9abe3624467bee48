// Configuration-model base: naming, sub-IE dispatch, default handlers,
// submit flags and the unregistering destructor.
#include "BaseConfig.h"

#include "LogCapture.h"
#include "ModelFixture.h"
#include "TestModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(BaseConfig, NamesTheModelAfterItsClassAndAppliesDefaultsWhenAsked)
{
    VolumeControl volume;
    EXPECT_EQ(volume.objectName(), "VolumeControlDb");
    EXPECT_EQ(volume.record[0], 7);  // defaults ran after naming

    // The constructor argument decides whether the defaults run: with false the record keeps the 1
    // set by the constructor, with true the defaults overwrite it with 0.
    Hotline kept(false);
    EXPECT_EQ(kept.objectName(), "HotlineDb");
    EXPECT_EQ(kept.record[0], 1);  // the constructor's values stand
    Hotline reset(true);
    EXPECT_EQ(reset.record[0], 0);
}

// One row drives two models: a Hotline, which has its own handlers, and a VolumeControl, which
// falls back on those of the base class.
struct DispatchCase {
    SubIeCnfg_e subIe;
    std::vector<std::string> calls;  // what the serving model saw
    bool served;                     // iEHandler's result at the serving model
    const char *defaultLine;         // what a model with the defaults logs
    bool defaultResult;
};

// The result of iEHandler is not simply "handled". A reject response gives false even where a
// handler ran, the default read handler gives true although it only logs, and a sub-IE outside the
// dispatch gives true on both models.
TEST(BaseConfig, DispatchesEachSubIeToItsHandler)
{
    const DispatchCase cases[] = {
        {SUB_IE_CNFG_READ_FILE, {"Hotline read"}, true, "iEReadFileHandler() not handled in \"VolumeControlDb\"", true},
        {SUB_IE_CNFG_UPDATE_FILE, {"Hotline update"}, true, "iEUpdateFileHandler() not handled in \"VolumeControlDb\"", false},
        {SUB_IE_CNFG_REQUEST_FILE, {"Hotline request"}, true, "iERequestFileHandler() not handled in \"VolumeControlDb\"", false},
        {SUB_IE_CNFG_SUCCESS_RESP, {"Hotline success"}, true, "iESuccessRespHandler() not handled in \"VolumeControlDb\"", false},
        {SUB_IE_CNFG_REJECT_RESP, {"Hotline reject"}, false, "iERejectRespHandler() not handled in \"VolumeControlDb\"", false},
        {SUB_IE_CNFG_LOCAL_ERROR_RESP, {"local error signal", "Hotline local error"}, true,
         "iELocalErrorRespHandler() not handled in \"VolumeControlDb\"", false},
        {SUB_IE_CNFG_SET, {"Hotline set 00000000 len 0"}, true, "iESetHandler() not handled in \"VolumeControlDb\"", false},
        {SUB_IE_CNFG_FILE_GET_REQ, {}, true, "invalid subIe received from master 6", true},
        {SUB_IE_CNFG_DELETE, {}, true, "invalid subIe received from master 9", true},
        {SUB_IE_CNFG_GET_DATA, {}, true, "invalid subIe received from master 11", true},
        {SubIeCnfg_e(200), {}, true, "invalid subIe received from master 200", true},
    };
    const quint8 zeros[4] = {0, 0, 0, 0};
    for (const DispatchCase &c : cases) {
        SCOPED_TRACE(int(c.subIe));
        Hotline serving;
        // Only the local error case expects this entry, and expects it ahead of the handler's own,
        // so the signal has to be emitted before the handler is called.
        QObject::connect(&serving, &BaseConfig::sigLocalErrorReceived, [] { TestCall("local error signal"); });
        // Cleared after construction and connection, so that only the dispatch itself is compared.
        TestCalls().clear();
        // No length is passed here, which is why the set row expects "len 0" next to four zero
        // bytes.
        EXPECT_EQ(serving.iEHandler(c.subIe, zeros), c.served);
        EXPECT_EQ(TestCalls(), c.calls);

        VolumeControl plain;
        // Opened after the model is built, so the expected line can only come from the dispatch.
        LogCapture log;
        EXPECT_EQ(plain.iEHandler(c.subIe, zeros), c.defaultResult);
        EXPECT_TRUE(Logged(log, c.defaultLine)) << log.texts().size();
        // writeDb runs the same dispatch and always answers false.
        EXPECT_FALSE(plain.writeDb(c.subIe, zeros, true));
    }
}

// Submitting is a question put through a signal: the model emits with a pointer to a flag, the
// receiver writes its verdict there, and the submit call returns it.
TEST(BaseConfig, SubmitReportsTheReceiversVerdict)
{
    struct Case {
        const char *name;
        int verdict;  // -1: nothing connected
        bool expected;
    };
    const Case cases[] = {{"taken", 1, true}, {"refused", 0, false}, {"no receiver", -1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VolumeControl model;
        std::vector<std::string> seen;
        // With nothing connected the flag is never written, and the submit has to come back as
        // false.
        if (c.verdict >= 0) {
            QObject::connect(&model, &BaseConfig::sigSubmitConfigData,
                             [&](IeCnfg_e ie, SubIeCnfg_e sub, void *, quint16 size, quint8 *flag) {
                                 // The flag is recorded before it is overwritten, which shows that
                                 // it starts at 0 and not at some leftover value.
                                 seen.push_back("config " + std::to_string(ie) + "/" + std::to_string(sub) + " " +
                                                std::to_string(size) + " flag " + std::to_string(*flag));
                                 *flag = quint8(c.verdict);
                             });
            QObject::connect(&model, &BaseConfig::sigSubmitSignalData,
                             [&](IeSignal_e ie, subIeSignal_e sub, void *, quint16 size, quint8 *flag) {
                                 seen.push_back("signal " + std::to_string(ie) + "/" + std::to_string(sub) + " " +
                                                std::to_string(size) + " flag " + std::to_string(*flag));
                                 *flag = quint8(c.verdict);
                             });
        }
        // No IE is passed: the model supplies its own. The signal variant on the next line takes
        // the IE from the caller.
        EXPECT_EQ(model.submitDbObj(SUB_IE_CNFG_SET, model.record, 6), c.expected);
        EXPECT_EQ(model.submitSignalData(IE_SIGNAL_TYPE_VOLUME, SUB_IE_SIGNAL_TYPE_RINGER_VOLUME, model.record, 1),
                  c.expected);
        if (c.verdict >= 0) {
            // 43 is the IE of the volume model and 10 the value of SUB_IE_CNFG_SET; 6 and 1 are
            // the sizes handed in above.
            EXPECT_EQ(seen, (std::vector<std::string>{"config 43/10 6 flag 0", "signal 0/7 1 flag 0"}));
        }
    }
}

TEST(BaseConfig, UpdateViewRepublishesUnderItsName)
{
    VolumeControl model;
    QString name;
    // Starts as null, so a signal that never comes fails the pointer check.
    BaseConfig *obj = nullptr;
    QObject::connect(&model, &BaseConfig::sigUpdateView, [&](QString n, BaseConfig *o) { name = n; obj = o; });
    model.updateView(&model);
    EXPECT_EQ(name, "VolumeControlDb");
    EXPECT_EQ(obj, &model);
}

// Two models, two outcomes: LocalConfig logs its removal and renames itself when destroyed, while
// AccountCode writes no such line.
TEST(BaseConfig, DestructorRules)
{
    {
        LogCapture log;
        auto unregisters = std::make_unique<LocalConfig>();
        QString nameWhileDying;
        // QObject emits destroyed from its own destructor, after those of the derived classes have
        // run. The name read here is therefore the one the model's destructor left behind.
        QObject::connect(unregisters.get(), &QObject::destroyed, [&](QObject *o) { nameWhileDying = o->objectName(); });
        // Destroyed by hand, not at the end of the block: nameWhileDying is declared later and
        // would go first, leaving the lambda to write to a dead string.
        unregisters.reset();
        EXPECT_TRUE(Logged(log, "db: \"LocalConfigDb\" obj removed"));
        EXPECT_EQ(nameWhileDying, "UnRegistered");
    }
    {
        LogCapture log;
        auto keeps = std::make_unique<AccountCode>();
        keeps.reset();
        // Other log lines are allowed; only one with "db:" in it fails.
        for (const std::string &line : log.texts())
            EXPECT_EQ(line.find("db:"), std::string::npos) << line;
    }
}

}  // namespace
