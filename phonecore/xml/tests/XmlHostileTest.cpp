// Documents a hostile server could send: each is parsed or refused with the
// reader's error, and what the reader allocates stays within a fixed
// multiple of the document plus the expansion budget.
#include <gtest/gtest.h>

#include <string>

#include "HostileDocs.h"
#include "XmlTestUtil.h"

namespace {

using xmltest::Doc;

TEST(XmlHostile, ParsedOrRefusedWithinTheBudget)
{
    const ezxml_budget_t budget = ezxml_get_budget();
    for (const auto &h : xmlhostile::Documents()) {
        SCOPED_TRACE(h.name);
        // The counter is shared by the whole process, so only the difference around one document
        // says anything about it.
        size_t before = ezxml_alloc_total();
        std::string err;
        {
            Doc d(h.text);
            ASSERT_NE(d.root, nullptr);
            // The message is copied out because the tree that holds it is freed at the end of this
            // scope.
            err = d.error();
        }
        size_t used = ezxml_alloc_total() - before;
        if (h.refused) {
            EXPECT_NE(err.find("entity expansion limit exceeded"), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
        // The bound grows linearly with the document, so work that grew with the square of its
        // length would break it at the larger sizes.
        EXPECT_LE(used, 16 * h.text.size() + 6 * budget.maxOut + (1u << 20)) << "document " << h.text.size();
    }
}

// The access layer refuses a document past the budget as unreadable.
TEST(XmlHostile, AccessLayerRefusesTheDocument)
{
    // The entity e6 stands for a million copies of the 100 bytes in e0, so this single reference
    // would produce 100 MB.
    std::string text = xmlhostile::BombDtd() + "<R><a>1</a><b>&e6;</b></R>";
    xmltest::LogCapture log;
    // Starting from a non-null value proves that a refusal resets the handle.
    ezxml_t root = reinterpret_cast<ezxml_t>(1);
    EXPECT_EQ(EzXml_ParseXmlStr(&root, text.data(), text.size()), 0);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(log.count("entity expansion limit exceeded"), 1u);
}

// Entity a holds 10 bytes and b names it ten times, so each x yields 100 bytes and the document
// 300. The budget covers the document as a whole, not each text.
TEST(XmlHostile, BudgetIsASetting)
{
    const std::string doc = "<!DOCTYPE R [<!ENTITY a 'xxxxxxxxxx'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]>"
                            "<R><x>&b;</x><x>&b;</x><x>&b;</x></R>";
    const ezxml_budget_t saved = ezxml_get_budget();
    struct Case {
        ezxml_budget_t budget;
        bool refused;
    } cases[] = {
        { { 300, 1000, 8 }, false },  // 3 x 100 bytes produced
        { { 299, 1000, 8 }, true },   // one byte short, across the three texts
        { { 1000, 329, 8 }, true },   // 3 x (100 + 10) scanned
        { { 1000, 1000, 1 }, true },  // &b; nests &a;
    };
    // The checks are EXPECT and not ASSERT, so a failing row still reaches the reset below and
    // later tests do not inherit its budget.
    for (const auto &c : cases) {
        ezxml_set_budget(&c.budget);
        Doc d(doc);
        EXPECT_EQ(d.error().find("entity expansion limit exceeded") != std::string::npos, c.refused)
            << c.budget.maxOut << " " << c.budget.maxScan << " " << c.budget.maxDepth << ": " << d.error();
    }
    // Null brings back the default budget.
    ezxml_set_budget(nullptr);
    EXPECT_EQ(ezxml_get_budget().maxOut, saved.maxOut);
}

// Tags cycle through a, b and c, so the b elements hold 1, 4, 7 and so on, or 3n + 1, and there
// are 1000 of them.
TEST(XmlHostile, ManyChildrenKeepTheirOrderAndChains)
{
    std::string doc = "<R>";
    for (int i = 0; i < 3000; i++)
        doc += "<" + std::string(i % 3 == 0 ? "a" : i % 3 == 1 ? "b" : "c") + ">" + std::to_string(i) + "</" +
               std::string(i % 3 == 0 ? "a" : i % 3 == 1 ? "b" : "c") + ">t";
    doc += "</R>";
    Doc d(doc);
    ASSERT_EQ(d.error(), "");
    int i = 0;
    for (ezxml_t c = d.root->child; c; c = c->ordered, i++)
        EXPECT_EQ(atoi(c->txt), i);
    EXPECT_EQ(i, 3000);
    int n = 0;
    for (ezxml_t b = ezxml_child(d.root, "b"); b; b = b->next, n++)
        EXPECT_EQ(atoi(b->txt), 3 * n + 1);
    EXPECT_EQ(n, 1000);
    EXPECT_STREQ(ezxml_child(d.root, "a")->sibling->name, "b");
    EXPECT_STREQ(ezxml_child(d.root, "b")->sibling->name, "c");
    EXPECT_EQ(std::string(d.root->txt), std::string(3000, 't'));
    // off is the length of the parent's text in front of the child: the first c follows the two t
    // characters after a and b.
    EXPECT_EQ(ezxml_child(d.root, "c")->off, 2u);
}

}  // namespace
