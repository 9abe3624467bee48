// The four PBX lists against the python daemon peer on the real queue:
// tables the daemon's own code parsed and staged, announced with update
// files, and a message-wait set answered with success.
#include "CallPickUp.h"
#include "MessageWait.h"
#include "ModelFixture.h"
#include "PageZone.h"
#include "PeerHarness.h"
#include "TrunkName.h"

#include "common/CnfgFiles.h"
#include "config/FeatureCnfgStore.h"
#include "config/ListCnfgStore.h"
#include "phonesys/Path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PbxListsPeerTest = ModelTest;

// A PBX XML file parsed by fill, as the daemon's provisioning does.
template <class Fill>
void Parse(phonetest::TempPhoneRoot &root, const std::string &xml, Fill fill)
{
    // One file name serves all calls: each one overwrites the XML of the one before, which has
    // been parsed by then.
    const std::string path = std::string(CNFG_STAGING_DIR) + "pbx.xml";
    root.writeFile(path, "<?xml version=\"1.0\"?>\n" + xml);
    // fill is given the path as the phone knows it, not the one under the temporary root, and must
    // return 1 for a successful parse.
    ASSERT_EQ(fill(path.c_str()), 1);
}

TEST_F(PbxListsPeerTest, StagedTablesAndAnAnswerFromTheDaemon)
{
    // The four blocks that follow parse one entry each and write it to the staging directory,
    // which the last argument 1 selects where there is one. This must be done before the peer
    // starts announcing files, as the models take the staged copies when told to.
    std::vector<TrunkNameCnfg_t> trunks(TRUNK_NAME_CNFG_MAX);
    Parse(root, "<TRUNK_NAME><PORT_TYPE type=\"SIP_TRUNK_PORT_ID\"><ID id=\"0\"><NAME>Carrier</NAME><NUMBER>9</NUMBER>"
                "</ID></PORT_TYPE></TRUNK_NAME>",
          [&](const char *p) { return XmlParse_TrunkNameCnfg(p, trunks.data()); });
    ASSERT_EQ(ValidateWriteTrunkNameCnfg(trunks.data(), 1), 1);
    std::vector<PageZoneCnfg_t> zones(PAGE_ZONE_CNFG_MAX);
    Parse(root, "<PAGE_ZONE_NAME><ID id=\"0\"><NAME>Hall</NAME><NUMBER>3</NUMBER></ID></PAGE_ZONE_NAME>",
          [&](const char *p) { return XmlParse_PageZoneCnfg(p, zones.data()); });
    ASSERT_EQ(ValidateWritePageZoneCnfg(zones.data(), 1), 1);
    CallPickUpCnfg_t calls{};
    Parse(root, "<GROUP_CALL_PICKUP><ID id=\"0\"><CALLED_PARTY_NAME>Ann</CALLED_PARTY_NAME><CALLED_PARTY_NUMBER>201"
                "</CALLED_PARTY_NUMBER><CALLING_PARTY_NUMBER>5550100</CALLING_PARTY_NUMBER><REFERENCE_ID>R7"
                "</REFERENCE_ID></ID></GROUP_CALL_PICKUP>",
          [&](const char *p) { return XmlParse_ParseCallPickUpCnfg(p, &calls); });
    ASSERT_EQ(ValidateWriteCallPickUpCnfg(&calls), 1);
    std::vector<MessageWaitCnfg_t> mwi(MESSAGE_WAIT_CNFG_MAX);
    Parse(root, "<MESSAGE_WAIT_STATUS><ID id=\"0\"><NUMBER>204</NUMBER></ID></MESSAGE_WAIT_STATUS>",
          [&](const char *p) { return XmlParse_MessageWaitCnfg(p, mwi.data()); });
    ASSERT_EQ(ValidateWriteMessageWaitCnfg(mwi.data(), 1), 1);

    PeerHarness h;
    TrunkName *trunkName = h.get<TrunkName>("TrunkName");
    PageZone *pageZone = h.get<PageZone>("PageZone");
    CallPickUp *pickUp = h.get<CallPickUp>("CallPickUp");
    MessageWait *wait = h.get<MessageWait>("MessageWait");
    ASSERT_TRUE(trunkName && pageZone && pickUp && wait);

    // The first four commands announce the staged files of the elements 24, 21, 22 and 23; the
    // last one has the peer answer the message-wait request made further down.
    h.start({"send 0 24 1", "send 0 21 1", "send 0 22 1", "send 0 23 1", "serve-config 1 20 3"});
    // The announcements arrive through the queue at their own pace, so the test waits until each
    // list shows its single entry.
    ASSERT_TRUE(h.pollUntil([&] {
        return trunkName->list().rowCount() == 1 && pageZone->list().rowCount() == 1 &&
               pickUp->list().rowCount() == 1 && wait->list().rowCount() == 1;
    }));
    EXPECT_EQ(trunkName->list().data(trunkName->list().index(0), 33).toString(), "Carrier");
    EXPECT_EQ(pickUp->list().data(pickUp->list().index(0), 36).toString(), "R7");

    ASSERT_TRUE(wait->list().submitSetMessageWait("205"));
    // The row for 205 appears only once the peer's success has come back; sending the request does
    // not add it.
    ASSERT_TRUE(h.pollUntil([&] { return wait->list().rowCount() == 2; }));
    // A newly set station goes to the top, ahead of the 204 from the staged file.
    EXPECT_EQ(wait->list().data(wait->list().index(0), 34).toString(), "205");
    // The daemon's own reader has to accept the file that the model rewrote after the answer.
    EXPECT_EQ(ReadMessageWaitCnfg(), 1);
    h.finish();
}

}  // namespace
