/*
 * Exercises the XML reader from file loading to serialisation, both through the EzXml_ access
 * layer and through the ezxml_ functions under it. Most tests build a Doc from a literal, which
 * parses in its constructor and frees the tree in its destructor, and then compare the tree, the
 * error string or the text written back. The table-driven tests print the document on failure, so
 * the broken row can be told from the others. LogCapture keeps its lines in one static list behind
 * one hook, so it must be created before the calls whose lines a test counts.
 */
#include "XmlTestUtil.h"

#include "phonetest/PhoneRoot.h"
#include "phonesys/Path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using xmltest::Doc;
using xmltest::LogCapture;

namespace {

TEST(XmlFile, MissingFileFailsAndLogsThePath)
{
    phonetest::TempPhoneRoot root;
    LogCapture log;
    ezxml_t xml = reinterpret_cast<ezxml_t>(&root);  // must be overwritten
    std::string path = root.path("/kolven/config/none.xml");
    EXPECT_EQ(0, EzXml_ParseXmlFile(&xml, path.c_str()));
    EXPECT_EQ(nullptr, xml);
    // count() matches substrings, so a prefix or suffix around the message is accepted, but the
    // full host path must be there and exactly one line may carry it.
    EXPECT_EQ(1u, log.count("XmlParserErr: Failed to Parse Xml File '" + path + "'"));
}

// A return of 1 says only that the file could be read. Without an element the caller still gets a
// handle, which it has to free, and the null tag name is the sign that there is no document in it.
TEST(XmlFile, FilesWithoutElementsOpenButHaveNoRootTag)
{
    phonetest::TempPhoneRoot root;
    for (const char *body : {"", "just some text\n", "<!-- only a comment -->"}) {
        root.writeFile("/kolven/config/x.xml", body);
        ezxml_t xml = nullptr;
        ASSERT_EQ(1, EzXml_ParseXmlFile(&xml, root.path("/kolven/config/x.xml").c_str())) << body;
        ASSERT_NE(nullptr, xml);
        EXPECT_EQ(nullptr, EzXml_GetHndlTagName(xml)) << body;
        EzXml_FreeXmlHndl(xml);
    }
}

TEST(XmlFile, DirectoryIsTreatedAsUnreadable)
{
    phonetest::TempPhoneRoot root;
    // On Linux a directory can be opened for reading and fails only at the read, so this takes
    // another failure path than a name that does not exist.
    std::filesystem::create_directories(root.path("/kolven/config/dir"));
    ezxml_t xml = nullptr;
    EXPECT_EQ(0, EzXml_ParseXmlFile(&xml, root.path("/kolven/config/dir").c_str()));
    EXPECT_EQ(nullptr, xml);
}

TEST(XmlFile, ReadsAFileWholeAndFreesItsBuffer)
{
    phonetest::TempPhoneRoot root;
    root.writeFile("/kolven/config/p.xml", "<?xml version='1.0' encoding='ISO-8859-1' ?>\n"
                                           "<PHONE><Port>5060</Port><Name>desk</Name></PHONE>\n");
    ezxml_t xml = nullptr;
    ASSERT_EQ(1, EzXml_ParseXmlFile(&xml, root.path("/kolven/config/p.xml").c_str()));
    EXPECT_STREQ("PHONE", EzXml_GetHndlTagName(xml));
    EXPECT_EQ(5060, EzXml_GetNextChildDataValueByTag(xml, "Port"));
    EXPECT_STREQ("desk", EzXml_GetNextChildDataStrByTag(xml, "Name"));
    // A parse without errors reports an empty string, not null, which is also what lets
    // Doc::error() build a std::string from it directly.
    EXPECT_STREQ("", ezxml_error(xml));
    EzXml_FreeXmlHndl(xml);
}

// Three links tie the children together: next joins elements of the same tag, sibling joins the
// first elements of distinct tags, and ordered follows the document. Here B1 has next B2, sibling
// C and ordered C, while C has ordered B2.
TEST(XmlTree, SameTagAndDistinctTagChains)
{
    Doc d("<A><B>1</B><C/><B>2</B></A>");
    LogCapture log;
    ezxml_t b1 = EzXml_GetNextChildHndlByTag(d.root, "B");
    ASSERT_NE(nullptr, b1);
    EXPECT_STREQ("1", EzXml_GetHndlDataStr(b1));
    ezxml_t b2 = EzXml_GetNextSimlilarChildHndl(b1);
    ASSERT_NE(nullptr, b2);
    EXPECT_STREQ("2", EzXml_GetHndlDataStr(b2));
    EXPECT_EQ(nullptr, EzXml_GetNextSimlilarChildHndl(b2));
    // The end of a chain is reported like a failed lookup, naming the tag of the handle that was
    // passed in.
    EXPECT_EQ(1u, log.count("XmlParserErr: EzXml_GetNextSimlilarChildHndl() Failed to get next similar child-tag <B>"));
    ezxml_t c = EzXml_GetNextSiblingHndl(b1);
    ASSERT_NE(nullptr, c);
    EXPECT_STREQ("C", c->name);
    EXPECT_EQ(nullptr, EzXml_GetNextSiblingHndl(c));
    // The second B hangs on the first through next and is not the head of its tag, so it carries
    // no sibling link although C exists.
    EXPECT_EQ(nullptr, b2->sibling);
    // document order runs B, C, B
    EXPECT_EQ(c, b1->ordered);
    EXPECT_EQ(b2, c->ordered);
    EXPECT_STREQ("B", ezxml_child_name(d.root));
    // The index counts along the same-tag chain from the given handle, starting at 0, so 1 is the
    // second B and 2 runs off the end.
    EXPECT_EQ(b2, ezxml_idx(b1, 1));
    EXPECT_EQ(nullptr, ezxml_idx(b1, 2));
}

TEST(XmlTree, WalkingAListToItsEndLogsOnce)
{
    std::string text = "<L>";
    for (int i = 0; i < 5; i++)
        text += "<E idx=\"" + std::to_string(i) + "\"/>";
    text += "</L>";
    Doc d(text);
    LogCapture log;
    int seen = 0;
    // Elements 0 to 3 each lead to the next one without a log line; the step from element 4
    // returns null, ends the loop and writes the single line checked below.
    for (ezxml_t e = EzXml_GetNextChildHndlByTag(d.root, "E"); e; e = EzXml_GetNextSimlilarChildHndl(e))
        EXPECT_EQ(seen++, EzXml_GetAttributeDataValue(e, "idx"));
    EXPECT_EQ(5, seen);
    EXPECT_EQ(1u, log.lines().size());
    EXPECT_EQ(1u, log.count("Failed to get next similar child-tag <E>"));
}

// Numbers are read as atoi does: leading white space and a sign are accepted and reading stops at
// the first character that is not a decimal digit. So 0x10 gives 0 and -17abc gives -17, while the
// text getter returns the same content untrimmed.
TEST(XmlAccess, TextAndValueReading)
{
    struct Case {
        const char *doc, *text;
        int value;
    } cases[] = {
        {"<R><V> 42 </V></R>", " 42 ", 42},
        {"<R><V>0x10</V></R>", "0x10", 0},
        {"<R><V></V></R>", "", 0},
        {"<R><V/></R>", "", 0},
        {"<R><V>\n\t-17abc</V></R>", "\n\t-17abc", -17},
        {"<R><V>+8</V></R>", "+8", 8},
    };
    for (const auto &c : cases) {
        Doc d(c.doc);
        EXPECT_STREQ(c.text, EzXml_GetNextChildDataStrByTag(d.root, "V")) << c.doc;
        EXPECT_EQ(c.value, EzXml_GetNextChildDataValueByTag(d.root, "V")) << c.doc;
        // The value read through the parent and the value read from the element's own handle must
        // agree for every row.
        EXPECT_EQ(c.value, EzXml_GetHndlDataValue(ezxml_child(d.root, "V"))) << c.doc;
    }
    // This number does not fit in 32 bits, so only a reader that is 64 bits wide throughout
    // returns it unchanged.
    Doc big("<R><V>-9000000000</V></R>");
    EXPECT_EQ(-9000000000LL, EzXml_GetHndlDataValue64(ezxml_child(big.root, "V")));
}

TEST(XmlAccess, MissingFieldsGiveDefaultsAndTwoLogLines)
{
    Doc d("<R><Have>x</Have></R>");
    LogCapture log;
    EXPECT_STREQ("", EzXml_GetNextChildDataStrByTag(d.root, "Gone"));
    EXPECT_EQ(0, EzXml_GetNextChildDataValueByTag(d.root, "Gone"));
    EXPECT_EQ(nullptr, EzXml_GetNextChildHndlByTag(d.root, "Gone"));
    EXPECT_EQ(3u, log.count("XmlParserErr: Failed to get child-tag <Gone> under <R>"));
    EXPECT_EQ(1u, log.count("XmlParserErr: Failed to get Data Str under <Gone>"));
    EXPECT_EQ(1u, log.count("XmlParserErr: Failed to get Data Value under <Gone>"));
    // Each of the three lookups logs the missing child, and the string and value getters add a
    // line of their own: 3 + 1 + 1 = 5. The plain handle lookup adds none.
    EXPECT_EQ(5u, log.lines().size());
    // null handles are safe everywhere
    EXPECT_EQ(nullptr, EzXml_GetHndlTagName(nullptr));
    // Null handles give two kinds of result: text reads return an empty string that can be used at
    // once, while tag name, attribute and child lookups return null, which callers have to check.
    EXPECT_STREQ("", EzXml_GetHndlDataStr(nullptr));
    EXPECT_EQ(0, EzXml_GetHndlDataValue(nullptr));
    EXPECT_EQ(nullptr, EzXml_GetAttributeDataStr(nullptr, "a"));
    EXPECT_EQ(nullptr, ezxml_child(nullptr, "a"));
    EXPECT_STREQ("", EzXml_GetNextChildDataStrByTag(nullptr, "a"));
}

TEST(XmlAccess, AttributesAndDeclaredDefaults)
{
    Doc d("<!DOCTYPE R [\n"
          "<!ATTLIST E kind (a|b) 'b' id ID #IMPLIED note CDATA #IMPLIED>\n"
          "<!ATTLIST E size NMTOKEN #FIXED '  12  ' label CDATA 'x  y'>\n"
          "]>\n"
          "<R><E idx='3' kind='a'/><E/><F/></R>");
    ezxml_t e1 = ezxml_child(d.root, "E");
    // The second E writes no attributes itself, so whatever is read from it below comes from the
    // two ATTLIST declarations, which add up rather than replace each other.
    ezxml_t e2 = e1->next;
    EXPECT_STREQ("", d.error().c_str());
    EXPECT_EQ(3, EzXml_GetAttributeDataValue(e1, "idx"));
    EXPECT_STREQ("a", EzXml_GetAttributeDataStr(e1, "kind"));
    EXPECT_STREQ("b", EzXml_GetAttributeDataStr(e2, "kind"));
    EXPECT_STREQ("12", EzXml_GetAttributeDataStr(e2, "size"));     // non-CDATA: spaces collapsed
    EXPECT_STREQ("x  y", EzXml_GetAttributeDataStr(e2, "label"));  // CDATA: kept
    EXPECT_EQ(12, EzXml_GetAttributeDataValue(e2, "size"));
    // Two of these are declared #IMPLIED, which supplies no default, and the third is not declared
    // at all; a reader cannot tell the cases apart.
    for (const char *absent : {"id", "note", "nothing"}) {
        EXPECT_EQ(nullptr, EzXml_GetAttributeDataStr(e2, absent)) << absent;
        EXPECT_EQ(0, EzXml_GetAttributeDataValue(e2, absent)) << absent;
    }
    // Defaults belong to the element named in the declaration, so F gets none of those declared
    // for E.
    EXPECT_EQ(nullptr, EzXml_GetAttributeDataStr(ezxml_child(d.root, "F"), "kind"));
}

// References are decoded once, so an escaped ampersand followed by lt; stays as text, and unknown
// or malformed references are left as written. Line ends become a single newline in text and
// CDATA. In attributes a literal tab or line end becomes one space, but a newline written as a
// character reference survives.
TEST(XmlDecode, TextsAndValuesAreDecoded)
{
    struct Case {
        const char *doc, *text, *attr;
    } cases[] = {
        {"<R a='x'>&lt;&amp;&#65;&#x42;&undeclared;</R>", "<&AB&undeclared;", "x"},
        {"<R a='line\nbreak'>a\r\nb\rc\n\rd</R>", "a\nb\nc\n\nd", "line break"},
        {"<R a='tab\there&#10;'>&#0;&#65&#xZ;</R>", "&#0;&#65&#xZ;", "tab here\n"},
        {"<R a=\"q&quot;&apos;\">&#x20AC;&#128512;</R>", "\xE2\x82\xAC\xF0\x9F\x98\x80", "q\"'"},
        {"<R a=\"a\r\nb\">&amp;lt;</R>", "&lt;", "a b"},
        {"<R>  keep  <![CDATA[ <&amp;>\r\n ]]> end </R>", "  keep   <&amp;>\n  end ", nullptr},
        {"<R a=x>t</R>", "t", ""},
    };
    for (const auto &c : cases) {
        Doc d(c.doc);
        EXPECT_STREQ(c.text, EzXml_GetHndlDataStr(d.root)) << c.doc;
        // A null attr marks a row whose document has no attribute to compare; an empty string
        // still demands that the attribute exists.
        if (c.attr) {
            EXPECT_STREQ(c.attr, EzXml_GetAttributeDataStr(d.root, "a")) << c.doc;
        }
    }
}

// The entity who refers to inner before inner is declared and still expands in full, in text as
// well as in an attribute. The external entity is not fetched: its reference stays in the text and
// raises no error.
TEST(XmlDecode, DeclaredEntitiesExpandAndNest)
{
    Doc d("<!DOCTYPE R [\n"
          "<!ENTITY % p 'pe'>\n"
          "<!ENTITY who 'the %p; &inner;'>\n"
          "<!ENTITY inner 'phone'>\n"
          "<!ENTITY ext SYSTEM 'http://example.invalid/x'>\n"
          "]><R v='&who;!'>&who; &ext;</R>");
    EXPECT_STREQ("", d.error().c_str());
    EXPECT_STREQ("the pe phone &ext;", EzXml_GetHndlDataStr(d.root));
    EXPECT_STREQ("the pe phone!", EzXml_GetAttributeDataStr(d.root, "v"));
}

// The error column is matched as a substring, and an empty one demands no error at all. A null
// rootTag means no element may have been read, as in the rows that fail inside the DOCTYPE.
TEST(XmlParse, ErrorsStopTheParseAndKeepWhatWasRead)
{
    struct Case {
        const char *doc, *error, *rootTag;
    } cases[] = {
        {"<A>x</A>", "", "A"},
        {"<A>x</A>\n<B/>", "[error near line 2]: markup outside of root element", "A"},
        {"<A><B></A>", "[error near line 1]: unexpected closing tag </A>", "A"},
        {"", "[error near line 1]: root tag missing", nullptr},
        {"text only", "root tag missing", nullptr},
        {"<A b='x>", "missing '", "(none)"},
        {"<A b=\"x>", "missing \"", "(none)"},
        {"<A/ >", "missing >", "(none)"},
        {"<A b='1' c", "missing >", "(none)"},
        {"<A><!-- x -- y --></A>", "unclosed <!--", "A"},
        {"<A><![CDATA[ x ]]</A>", "unclosed <![CDATA[", "A"},
        {"<!DOCTYPE A [ <!ENTITY x 'y'> <A/>", "unclosed <!DOCTYPE", nullptr},
        {"<A><?pi x</A>", "unclosed <?", "A"},
        {"<A>< B/></A>", "unexpected <", "A"},
        {"<A><B>\n\n\n", "[error near line 3]: unclosed tag <B>", "A"},
        {"<!DOCTYPE A [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><A/>", "circular entity declaration &b", nullptr},
        {"<!DOCTYPE A [<!ATTLIST ]><A/>", "unclosed <!ATTLIST", nullptr},
        {"<!DOCTYPE A [<!ATTLIST A x (a|b 'a'>]><A/>", "malformed <!ATTLIST", nullptr},
        {"<!DOCTYPE A [<!ATTLIST A x CDATA oops>]><A/>", "malformed <!ATTLIST", nullptr},
        {"<A>x</A>", "", "A"},
        {"<A>x</A> trailing text", "", "A"},
        {"\xEF\xBB\xBF<A/>", "", "A"},
    };
    for (const auto &c : cases) {
        Doc d(c.doc);
        // A failed parse still returns a handle, which holds the error string and has to be freed
        // like any other.
        ASSERT_NE(nullptr, d.root) << c.doc;
        std::string err = d.error();
        if (!*c.error) {
            EXPECT_EQ("", err) << c.doc;
        } else {
            EXPECT_NE(std::string::npos, err.find(c.error)) << c.doc << " gave " << err;
        }
        if (!c.rootTag) {
            // The marker (none) skips the tag check for rows whose root start tag is itself
            // broken; it is not an expected name.
            EXPECT_EQ(nullptr, EzXml_GetHndlTagName(d.root)) << c.doc;
        } else if (strcmp(c.rootTag, "(none)")) {
            EXPECT_STREQ(c.rootTag, EzXml_GetHndlTagName(d.root)) << c.doc;
        }
    }
}

TEST(XmlParse, BrokenDocumentsKeepTheirElements)
{
    // Parsing stops at the second root element, so its Y is not merged into the first tree, while
    // X from the first stays readable.
    Doc second("<A><X>1</X></A><A><Y/></A>");
    EXPECT_STREQ("1", EzXml_GetNextChildDataStrByTag(second.root, "X"));
    EXPECT_EQ(nullptr, ezxml_child(second.root, "Y"));

    // The closing tag of A arrives while B is still open. That is an error, but the text read so
    // far must already be attached to B.
    Doc mismatch("<A><B>in b</A>");
    ezxml_t b = ezxml_child(mismatch.root, "B");
    ASSERT_NE(nullptr, b);
    EXPECT_STREQ("in b", EzXml_GetHndlDataStr(b));
}

TEST(XmlParse, LastByteMayBeTheClosingBracket)
{
    // the parser overwrites the last byte; a final '>' is still understood
    for (const char *doc : {"<A>x</A>", "<A/>", "<A><B/></A>", "<A></A><!-- c -->", "<A b='1'></A>", "<A></A ><?x y?>"}) {
        Doc d(doc);
        EXPECT_STREQ("", d.error().c_str()) << doc;
        EXPECT_STREQ("A", EzXml_GetHndlTagName(d.root)) << doc;
    }
    Doc pi("<A></A><?x y?>");
    // ezxml_pi returns a null-terminated list even when nothing matches, so the first entry is
    // tested before it is compared as a string.
    ASSERT_NE(nullptr, ezxml_pi(pi.root, "x")[0]);
    EXPECT_STREQ("y", ezxml_pi(pi.root, "x")[0]);
}

TEST(XmlParse, Utf16DocumentsAreConverted)
{
    // The last character lies outside the 16-bit range and is stored as two code units, so the
    // loop below emits a surrogate pair that the reader has to join into one four-byte UTF-8
    // sequence.
    std::u16string text = u"<R a=\"\u00e9\">\u20ac\U0001F600</R>";
    for (bool bigEndian : {false, true}) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t u : text) {
            // For the unit 0x20AC hi is 0x20 and lo is 0xAC: big-endian writes 20 AC,
            // little-endian AC 20, matching the byte order mark put in front.
            char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        }
        Doc d(bytes);
        EXPECT_STREQ("", d.error().c_str());
        EXPECT_STREQ("R", EzXml_GetHndlTagName(d.root));
        EXPECT_STREQ("\xE2\x82\xAC\xF0\x9F\x98\x80", EzXml_GetHndlDataStr(d.root));
        EXPECT_STREQ("\xC3\xA9", EzXml_GetAttributeDataStr(d.root, "a"));
    }
    // One byte is only half of a byte order mark; it must end as a document without a root tag.
    Doc lone("\xFF");
    EXPECT_EQ(nullptr, EzXml_GetHndlTagName(lone.root));
}

TEST(XmlParse, ProcessingInstructionsAndStandalone)
{
    Doc d("<?xml version='1.0' standalone = \"yes\"?><?app one?><R><?app two?></R><?other?>");
    // The cast holds only for the top handle, which is the first member of the larger root
    // structure; any other element has no such fields behind it.
    auto *root = reinterpret_cast<ezxml_root_t>(d.root);
    EXPECT_EQ(1, root->standalone);
    const char **app = ezxml_pi(d.root, "app");
    ASSERT_NE(nullptr, app[0]);
    EXPECT_STREQ("one", app[0]);
    EXPECT_STREQ("two", app[1]);
    EXPECT_EQ(nullptr, app[2]);
    EXPECT_EQ(nullptr, ezxml_pi(d.root, "xml")[0]);
    EXPECT_EQ(nullptr, ezxml_pi(d.root, "none")[0]);
    // Instructions met before the root are written in front of it and the others after it, so the
    // one inside R moves behind the closing tag. The XML declaration is not kept.
    EXPECT_EQ("<?app one?>\n<R></R>\n<?app two?>\n<?other?>", d.toxml());
}

TEST(XmlTree, FreeingThroughADeepChildFreesTheDocument)
{
    // leak-checked in the sanitizer build
    std::string text = "<A><B><C><D>deep</D></C></B><B2/></A>";
    // The parser works in this buffer and the tree points into it, so it must be writable and
    // outlive the tree. Doc is not used here because its destructor would free the document a
    // second time.
    std::vector<char> buf(text.begin(), text.end());
    ezxml_t root = ezxml_parse_str(buf.data(), buf.size());
    ezxml_t deep = ezxml_get(root, "B", 0, "C", 0, "D", -1, "");
    ASSERT_NE(nullptr, deep);
    EXPECT_STREQ("deep", deep->txt);
    // Freeing climbs from the given element to the root, so root and deep are both dangling after
    // this call.
    EzXml_FreeXmlHndl(deep);
}

// With 200000 levels, code that recursed once per level could run out of stack, both in the parse
// and when Doc frees the tree.
TEST(XmlTree, DeepAndLongDocumentsParseAndFree)
{
    std::string deep;
    for (int i = 0; i < 200000; i++)
        deep += "<a>";
    Doc d(deep);
    EXPECT_NE(std::string::npos, d.error().find("unclosed tag <a>"));
    ezxml_t x = d.root;
    int depth = 0;
    while (x->child) {
        x = x->child;
        depth++;
    }
    // The first tag is the root itself, which leaves 199999 steps down.
    EXPECT_EQ(199999, depth);
}

// The arguments are pairs of tag and index, ended by an empty or null tag. A negative index also
// ends the path and yields the first element of that tag, so what follows it is not looked at. A
// step that finds nothing gives null.
TEST(XmlTree, PathWalk)
{
    Doc d("<R><L><E>a</E><E>b</E></L><L><E>c</E></L></R>");
    struct Case {
        ezxml_t got;
        const char *text;
    } cases[] = {
        {ezxml_get(d.root, "L", 0, "E", 1, ""), "b"},
        {ezxml_get(d.root, "L", 1, "E", 0, nullptr), "c"},
        {ezxml_get(d.root, "L", 1, "E", -1, "ignored", 0, ""), "c"},
        {ezxml_get(d.root, "L", 2, "E", 0, ""), nullptr},
        {ezxml_get(d.root, "X", 0, ""), nullptr},
    };
    for (const auto &c : cases) {
        if (!c.text) {
            EXPECT_EQ(nullptr, c.got);
        } else {
            EXPECT_STREQ(c.text, EzXml_GetHndlDataStr(c.got));
        }
    }
}

TEST(XmlTree, EditingOperations)
{
    Doc d("<R a='1' b='2'>t<X/>u<Y/>v<X/></R>");
    // set text through the access layer (owned copy)
    EzXml_SetHndlDataStr(ezxml_child(d.root, "Y"), "new & <text>");
    // attributes: replace, add owned, remove
    ezxml_set_attr(d.root, "a", "one");
    // The flag tells the next ezxml_set_attr that name and value are heap copies for the tree to
    // free. It is set right before the strdup call because the calls around it pass literals,
    // which must not be freed.
    ezxml_set_flag(d.root, EZXML_DUP);
    ezxml_set_attr(d.root, strdup("c"), strdup("th\"ree"));
    // A null value removes the attribute; doing so for a name that is not there, as in the next
    // call, changes nothing.
    ezxml_set_attr(d.root, "b", nullptr);
    ezxml_set_attr(d.root, "zz", nullptr);
    EXPECT_STREQ("one", ezxml_attr(d.root, "a"));
    EXPECT_EQ(nullptr, ezxml_attr(d.root, "b"));
    EXPECT_STREQ("th\"ree", ezxml_attr(d.root, "c"));
    // detach the first X: the second becomes the head of its tag
    ezxml_t x1 = ezxml_child(d.root, "X");
    ezxml_t x2 = x1->next;
    // The element has to be cut out first, since freeing one that is still attached would free the
    // whole document.
    ezxml_free(ezxml_cut(x1));
    EXPECT_EQ(x2, ezxml_child(d.root, "X"));
    EXPECT_EQ(nullptr, x2->next);
    // With the first X gone, the texts t and u meet and are written as tu, while v keeps its place
    // between Y and the remaining X.
    EXPECT_EQ("<R a=\"one\" c=\"th&quot;ree\">tu<Y>new &amp; &lt;text&gt;</Y>v<X></X></R>", d.toxml());
}

// Tabs and line ends in attributes are written as character references, or the next parse would
// turn them into spaces. An element's own attributes come before declared defaults, and of two
// with the same name the first wins.
TEST(XmlSerialise, MixedContentEscapingAndDefaults)
{
    struct Case {
        const char *doc, *xml;
    } cases[] = {
        {"<R>a<B>b</B>c<C/>d</R>", "<R>a<B>b</B>c<C></C>d</R>"},
        {"<R x='&lt;\"&#9;&#10;&#13;'>&amp;&#13;&gt;</R>", "<R x=\"&lt;&quot;&#x9;&#xA;&#xD;\">&amp;&#xD;&gt;</R>"},
        {"<!DOCTYPE R [<!ATTLIST R d CDATA 'dv' e CDATA 'ev'>]><R e='own'/>", "<R e=\"own\" d=\"dv\"></R>"},
        {"<R a='1' a='2'/>", "<R a=\"1\"></R>"},
    };
    for (const auto &c : cases) {
        Doc d(c.doc);
        EXPECT_EQ(c.xml, d.toxml()) << c.doc;
    }
    Doc none("");
    EXPECT_EQ("", none.toxml());
    // Even for a null handle the result is an allocated string that the caller frees.
    char *s = ezxml_toxml(nullptr);
    EXPECT_STREQ("", s);
    free(s);
}

TEST(XmlSerialise, EscapedTextReadsBackUnchanged)
{
    const char *texts[] = {"R&D", "a'b\"c", "<x>", "t\tn\nr\r", "", "plain"};
    for (const char *t : texts) {
        char *esc = ezxml_escape(t);
        Doc d(std::string("<R a=\"") + esc + "\">" + esc + "</R>");
        // Doc holds its own copy of the text, so the escaped string can go before the tree is
        // read.
        free(esc);
        EXPECT_STREQ(t, ezxml_attr(d.root, "a")) << t;
        EXPECT_STREQ(t, d.root->txt) << t;
    }
}

TEST(XmlParse, StreamInput)
{
    std::string text = "<R>";
    for (int i = 0; i < 300; i++)
        text += "<E>" + std::to_string(i) + "</E>";
    text += "</R>";
    FILE *fp = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(nullptr, fp);
    ezxml_t root = ezxml_parse_fp(fp);
    // The tree does not depend on the stream once parsing returns, so closing it before the walk
    // is allowed.
    fclose(fp);
    int n = 0;
    for (ezxml_t e = ezxml_child(root, "E"); e; e = e->next)
        EXPECT_EQ(n++, atoi(e->txt));
    EXPECT_EQ(300, n);
    ezxml_free(root);
}

}  // namespace
