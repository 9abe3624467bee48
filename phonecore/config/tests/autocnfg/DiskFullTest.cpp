// Settings posts on a full disk: small tmpfs file systems over the staging
// and configuration folders in a mount namespace of the test's own. A call
// forward whose request file cannot be written is refused with the local
// error and nothing reaches the provisioning server; with room again the
// same change is posted whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AcHttpServer.h"
#include "AcTestKit.h"
#include "common/CnfgFiles.h"
#include "common/FeatureCnfg.h"
#include "common/IeCnfg.h"
#include "config/AesCrypt.h"
#include "config/AutoCnfg.h"
#include "core/DebugLog.h"
#include "phonetest/PhoneRoot.h"
#include "phonetest/SmallDisk.h"

namespace {

const std::string kHead = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n";

// Drives the state machine on the test's own thread, one step per pass, and checks the condition
// after each step. The bound is on passes: 4000 of them with a pause of 1 ms take at least four
// seconds, and longer on a loaded machine.
bool RunUntil(const std::function<bool()> &done)
{
    for (int pass = 0; pass < 4000; pass++) {
        ProcAutoCnfgFsm();
        if (done())
            return true;
        usleep(1000);
    }
    return false;
}

// The state alone is not enough: right after an event is posted it is still idle while the event
// waits in the queue. Equal indexes mean that the queue is empty.
bool Settled()
{
    return GetAutoCnfgState() == AUTO_CNFG_IDLE && autoCnfgEvQueue.readIndex == autoCnfgEvQueue.writeIndex;
}

TEST(DiskFullTest, CallForwardSaveOnAFullDisk)
{
    // Outside the namespace the test only starts itself again inside one and returns; the rest of
    // the body belongs to that inner run.
    if (!phonetest::InMountNamespace()) {
        phonetest::RunTestInMountNamespace();
        return;
    }
    // Declared before the disks mounted inside it, so it is destroyed after them.
    phonetest::TempPhoneRoot root;
    phonetest::SmallDisk staging(root.path(CNFG_STAGING_DIR));
    phonetest::SmallDisk config(root.path(CNFG_DIR));
    ASSERT_TRUE(staging.Mounted() && config.Mounted()) << staging.Error() << config.Error();

    // Serves both as the login password and as the key for the encrypted feature file.
    const std::string password = std::string(GetAutoCnfgPasswordPrefix()) + actest::kRequestMac;
    actest::AcHttpServer::Options opt;
    opt.auth = "basic";
    opt.password = password;
    actest::AcHttpServer srv(opt);
    ASSERT_GT(srv.Port(), 0);
    InitDebug();
    actest::UiQueue ui;
    actest::links.Reset();
    ASSERT_NE(InitAutoCnfg(), 0u);
    ClearAutoCnfgUpdateInfo();
    // No answer here stalls; a loaded machine's server may be slow to start one.
    SetAutoCnfgTransferLimits(2, 60);

    // Provisioned from a file list naming only the feature file.
    srv.WriteFile("FeatureCnfg.xml", actest::ReadText(std::string(AC_RUN_FIXTURES) + "/FeatureCnfg.xml"));
    ASSERT_EQ(mAesEncrypt((srv.Root() + "/FeatureCnfg.xml").c_str(), (srv.Root() + "/FeatureCnfg.aes").c_str(),
                          password.c_str()),
              0);
    srv.WriteFile("FileList.xml", kHead + "<FILELIST>\n<SERVER_MAC>00:0A:0B:0C:0D:0E</SERVER_MAC>\n<ID>9</ID>\n"
                                          "</FILELIST>\n");
    char addr[] = "127.0.0.1";
    unsigned long port = (unsigned long)srv.Port();
    SetAutoCnfgPrimaryServer(addr, &port, AUTO_CNFG_SERVER_CONFIGURED);
    PreparePreferedAutoCnfgServerList();
    AutoCnfg_t req = actest::StartRequest();
    ASSERT_EQ(StartAutoCnfg(&req), 1);
    // Waits for idle as well, so that the change posted later meets a state machine at rest.
    ASSERT_TRUE(RunUntil([] { return autoCnfg.provisioned == 1 && GetAutoCnfgState() == AUTO_CNFG_IDLE; }));
    // Drops what provisioning sent to the user interface, so that save() sees just its own
    // answers.
    ui.Take();
    srv.WriteFile("reply.xml", kHead + "<RESPONSE><CALL_FWD><STATUS>1</STATUS></CALL_FWD></RESPONSE>\n");
    srv.WriteRules(R"({"configUpdate.xml": {"file": "reply.xml"}})");

    CallFwdCnfg_t fwd;
    memset(&fwd, 0, sizeof fwd);
    fwd.enableFlag = 1;
    fwd.type = 2;
    fwd.destType = 1;
    strcpy(fwd.destNumber, "2001");
    // Posts the same change each time and returns the call forward answers it caused. The event
    // carries the element in byte 0, the sub-element in byte 1 and the settings from byte 2 on.
    const auto save = [&] {
        srv.ClearRequests();
        AutoCnfgEv_t ev;
        memset(&ev, 0, sizeof ev);
        ev.type = AUTO_CNFG_EV_CNFG_CHANGE;
        ev.data[0] = IE_CNFG_CALL_FWD;
        ev.data[1] = SUB_IE_CNFG_SET;
        memcpy(ev.data + 2, &fwd, sizeof fwd);
        EXPECT_EQ(PostEvAutoCnfg(&ev), 1);
        EXPECT_TRUE(RunUntil(Settled));
        std::vector<actest::UiItem> items;
        for (const auto &call : ui.Take())
            for (const auto &item : call)
                if (item.msgType == 0 && item.ie == IE_CNFG_CALL_FWD)
                    items.push_back(item);
        return items;
    };

    // Filled only now, because provisioning itself had to store files in these folders.
    staging.Fill();
    config.Fill();
    auto items = save();
    EXPECT_TRUE(srv.Requests().empty()) << "posted: " << srv.Requests().front().body;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].subIe, SUB_IE_CNFG_LOCAL_ERROR_RESP);

    staging.Free();
    config.Free();
    items = save();
    auto reqs = srv.Requests();
    // Exactly one request: the change refused before was not kept and posted later.
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    // The number and the closing tag together show that the request was not cut short.
    EXPECT_NE(reqs[0].body.find("<DEST_NUM>2001</DEST_NUM>"), std::string::npos) << reqs[0].body;
    EXPECT_NE(reqs[0].body.find("</CALL_FWD>"), std::string::npos) << reqs[0].body;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].subIe, SUB_IE_CNFG_SUCCESS_RESP);

    AbortAutoCnfg();
    SetAutoCnfgTransferLimits(0, 0);
}

}  // namespace
