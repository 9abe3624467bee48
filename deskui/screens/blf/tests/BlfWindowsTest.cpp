// The key programming windows in the real host over the real key table:
// validation alerts, what Save stores and when the host closes the window.
#include "BlfFixture.h"
#include "BlfSubscription.h"
#include "FieldValue.h"
#include "UiConstants.h"

#include "phonesys/Path.h"

#include <cstdlib>

namespace {

// The two alerts show how far a value got: "Contact not available" means the index passed the
// range check and only the lookup failed. Server type 0 accepts from 100 up to the 999 its three
// digits allow, type 7 from 100 to 3000. Leading zeros do not count: "0099" is 99 and is refused.
TEST_F(BlfWindows, CorporateIndexRange)
{
    const struct {
        int serverType;
        const char *index;
        const char *alert;
    } cases[] = {
        {0, "", "Invalid Index Number"},
        {0, "99", "Invalid Index Number"},
        {0, "100", "Can't configured. Contact not available."},
        {0, "999", "Can't configured. Contact not available."},
        {0, "1000", "Can't configured. Contact not available."},  // the row keeps 3 digits: 100
        {7, "0100", "Can't configured. Contact not available."},
        {7, "0099", "Invalid Index Number"},
        {7, "1000", "Can't configured. Contact not available."},
        {7, "3000", "Can't configured. Contact not available."},
        {7, "3001", "Invalid Index Number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.serverType) + " " + c.index);
        // Set before opening, as the row length of 3 or 4 digits depends on it.
        serverType(c.serverType);
        open(249, 2);
        ASSERT_TRUE(extension->isVisible());
        EXPECT_EQ(extension->valueRow()->getMaxLen(), c.serverType == 7 ? 4 : 3);
        extension->valueRow()->changevalueText(c.index);
        clearAlert();
        extension->slotSaveButtonClicked();
        EXPECT_EQ(alert(), c.alert);
        EXPECT_TRUE(extension->isVisible());
        host->closeWindow(true);
        EXPECT_FALSE(extension->isVisible());
        EXPECT_EQ(host->dssSoftKeyIndex, -1);
    }
}

// Programs extension and intercom keys, first without a queue and at the end with one.
TEST_F(BlfWindows, ExtensionKeysWithTheLinkDownAndUp)
{
    // Link down: the key is stored, Save fails, the window stays open.
    open(103, 3);
    ASSERT_TRUE(extension->isVisible());
    EXPECT_EQ(extension->valueRow()->getMaxLen(), 6);
    extension->valueRow()->changevalueText("201");
    extension->slotSaveButtonClicked();
    // Type 0 is what feature 103 stores, although nothing could be sent.
    EXPECT_EQ(keyType(3), 0);
    EXPECT_TRUE(extension->isVisible());
    EXPECT_EQ(extension->valueRow()->getValueText(), "201");
    clearAlert();
    extension->slotSaveButtonClicked();
    EXPECT_EQ(alert(), "Already configured");
    host->closeWindow(true);

    // The same number on an intercom key is refused too; another is stored
    // and the host closes the window.
    open(48, 4);
    extension->valueRow()->changevalueText("201");
    clearAlert();
    extension->slotSaveButtonClicked();
    EXPECT_EQ(alert(), "Already configured");
    extension->valueRow()->changevalueText("202");
    // An intercom key saves and closes even without a queue, unlike the extension key above.
    extension->slotSaveButtonClicked();
    EXPECT_EQ(keyType(4), 1);
    EXPECT_FALSE(extension->isVisible());
    EXPECT_EQ(host->dssSoftKeyIndex, -1);

    // A picked number longer than the row is refused; the typed value stays.
    open(103, 6);
    extension->valueRow()->changevalueText("20");
    // Hides the window and notes its feature number, so the contact screen knows where to return.
    extension->slotRedirectToContact();
    EXPECT_EQ(fidOfRedirectedContact, 103);
    EXPECT_FALSE(extension->isVisible());
    EXPECT_EQ(host->dssSoftKeyIndex, 6);  // a pick keeps the key
    // Stands for the picked contact. Seven digits are one more than the row takes, so the pick
    // must be refused whole, not cut to six.
    passContactToFeature = "1234567";
    clearAlert();
    host->slotContactBackToParentFeature();
    EXPECT_TRUE(extension->isVisible());
    EXPECT_EQ(alert(), "Invalid Extension Number");
    EXPECT_EQ(extension->valueRow()->getValueText(), "20");
    EXPECT_EQ(fidOfRedirectedContact, 200);

    // Link up: Save subscribes and closes.
    ctl->registerCommMgr();
    // "203" is not in the table yet; 201 and 202 would be refused as duplicates.
    extension->valueRow()->changevalueText("203");
    extension->slotSaveButtonClicked();
    EXPECT_EQ(keyType(6), 0);
    EXPECT_FALSE(extension->isVisible());
}

// The name is checked before the number: "x>" with an empty number gets the name alert. "Ann"
// passes and then fails on the number.
TEST_F(BlfWindows, ExternalNumberRows)
{
    open(250, 5);
    ASSERT_TRUE(external->isVisible());
    const struct {
        const char *name, *number, *alert;
    } refused[] = {
        {"a<b", "555", "Invalid name. <,>,\" and special characters are not allowed."},
        {"x>", "", "Invalid name. <,>,\" and special characters are not allowed."},
        {"\"q", "1", "Invalid name. <,>,\" and special characters are not allowed."},
        {"Ann", "", "Invalid Number"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        external->nameRow()->changevalueText(c.name);
        external->numberRow()->changevalueText(c.number);
        clearAlert();
        external->slotSaveButtonClicked();
        EXPECT_EQ(alert(), c.alert);
        EXPECT_TRUE(external->isVisible());
    }
    // The ampersand and apostrophe are allowed in a name, but an ampersand must be escaped in XML,
    // which the check of the written file covers.
    external->nameRow()->changevalueText("R&D a'b");
    external->numberRow()->changevalueText("555");
    external->slotSaveButtonClicked();
    // The window closes although no queue was registered.
    EXPECT_FALSE(external->isVisible());
    EXPECT_EQ(keyType(5), 4);
    EXPECT_EQ(gBlfSubscriptionDb->getName(5), "R&D a'b");
    const std::string path = SysPath(std::string(CNFG_DIR) + BLF_LIST_XML_FILE);
    // Needs xmllint on the machine; if it is absent, the command returns non-zero and the test
    // fails.
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);

    // Every opening starts empty.
    open(250, 7);
    EXPECT_EQ(external->nameRow()->getValueText(), "");
    EXPECT_EQ(external->numberRow()->getValueText(), "");
}

}  // namespace
