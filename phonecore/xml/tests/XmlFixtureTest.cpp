// Well-formed fixture documents: our tree, serialised again, must be the
// same document as the original in xmllint's canonical form.

#include "XmlTestUtil.h"

#include "phonetest/PhoneRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Canonical form (C14N, entities and defaults applied) of a file.
std::string Canonical(const std::string &path)
{
    // The path stands in single quotes, so it must not contain one itself. Standard error is
    // merged in so that a failure message shows what xmllint complained about.
    std::string cmd = "/usr/bin/xmllint --noent --c14n '" + path + "' 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return "popen failed";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
        out.append(buf, n);
    int rc = pclose(p);
    return rc == 0 ? out : "xmllint failed: " + out;
}

std::vector<std::string> Fixtures()
{
    std::vector<std::string> files;
    for (const auto &e : fs::directory_iterator(XML_FIXTURE_DIR))
        if (e.path().extension() == ".xml")
            files.push_back(e.path().string());
    // Directory iteration has no defined order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(XmlFixture, SerialisedTreeMatchesXmllint)
{
    phonetest::TempPhoneRoot root;
    auto files = Fixtures();
    // Without a minimum count an empty fixture directory would pass with nothing compared.
    ASSERT_GE(files.size(), 5u);
    for (const auto &file : files) {
        std::string expect = Canonical(file);
        ASSERT_EQ(std::string::npos, expect.find("xmllint failed")) << file << ": " << expect;

        ezxml_t xml = nullptr;
        ASSERT_EQ(1, EzXml_ParseXmlFile(&xml, file.c_str())) << file;
        EXPECT_STREQ("", ezxml_error(xml)) << file;
        char *out = ezxml_toxml(xml);
        std::string ours = root.path("/tmp/ours.xml");
        // writeFile takes the path inside the temporary root, while xmllint needs the host path
        // from root.path().
        root.writeFile("/tmp/ours.xml", out);
        free(out);
        EzXml_FreeXmlHndl(xml);

        // Both sides are canonical, so quoting style, attribute order and the form of empty
        // elements do not count as differences.
        EXPECT_EQ(expect, Canonical(ours)) << file;
    }
}

}  // namespace
