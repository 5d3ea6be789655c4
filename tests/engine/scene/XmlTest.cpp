/*
 * Parses small XML texts and checks what the document gives back: elements by name, their text,
 * and nothing but a logged warning when the input is malformed. LogCapture collects the log lines
 * while it is in scope, so a test can require silence or exactly one warning. Two tests go to
 * extremes, with a column beyond the range of int and nesting 100,000 levels deep.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>

#include "engine/scene/Xml.h"
#include "support/LogCapture.h"

namespace Quarn::Engine::Testing {
namespace {

TEST(Xml, ElementsByTagNameFindsThemAnywhereInDocumentOrder) {
    LogCapture log;
    auto doc = XmlDocument::Parse(
        "<r><Info><k>a</k></Info><x><Info><k>b<![CDATA[<c>]]></k><k>ignored</k></Info></x>"
        "<Info/></r>",
        "list");
    ASSERT_TRUE(doc);
    const auto infos = doc->ElementsByTagName("Info");
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].FirstChild("k").Text(), "a");
    // CDATA content joins the surrounding text with its markup characters kept, and the second k
    // is passed over.
    EXPECT_EQ(infos[1].FirstChild("k").Text(), "b<c>");
    EXPECT_FALSE(infos[2].FirstChild("k"));
    EXPECT_EQ(infos[2].Text(), "");
    EXPECT_TRUE(doc->ElementsByTagName("info").empty());  // case counts
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST(Xml, DeclaredEntitiesAreNotExpanded) {
    auto doc = XmlDocument::Parse("<!DOCTYPE r [<!ENTITY e \"boom\">]><r>&e;&amp;</r>", "list");
    ASSERT_TRUE(doc);
    // The reference to the declared entity stays as written, while the predefined &amp; is
    // decoded.
    EXPECT_EQ(doc->ElementsByTagName("r")[0].Text(), "&e;&");
}

TEST(Xml, AMalformedDocumentIsOneWarningWithItsLineAndColumn) {
    struct Case {
        const char* text;
        const char* warning;
    };
    const Case cases[] = {
        {"<r>\n  <a>\n  </b>\n</r>", "list: malformed XML at line 3, column 5: "},
        {"<r>\n<a>", "list: malformed XML at line 2, column "},
        {"", "list: malformed XML at line 1, column 1: "},
        {"just text", "list: malformed XML at line 1, column "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case, so that the count of one below covers this parse only.
        LogCapture log;
        EXPECT_FALSE(XmlDocument::Parse(c.text, "list"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].type, LogType::Warning);
        // rfind with position 0 matches only at the start, so the parser's own wording after the
        // place is left open.
        EXPECT_EQ(log.lines()[0].text.rfind(c.warning, 0), 0u) << log.lines()[0].text;
    }
}

// A line past 2 GiB: its column no longer fits an int. The text is pages of zero bytes that the
// system maps on reading, without memory of their own.
TEST(Xml, AColumnPastTwoGibibytesIsCountedWhole) {
    const std::size_t size = (std::size_t{1} << 31) + 4096;
    void* pages =
        ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pages == MAP_FAILED) GTEST_SKIP() << "no room for 2 GiB of address space";
    const std::string_view text(static_cast<const char*>(pages), size);
    const TextPlace p = PlaceOfOffset(text, size - 1);
    ::munmap(pages, size);
    EXPECT_EQ(p.line, 1u);
    EXPECT_EQ(p.column, size);
    EXPECT_EQ(PlaceOfOffset("ab\ncd", 4).column, 2u);
}

TEST(Xml, DeepNestingIsWalkedWithoutRecursion) {
    constexpr int kDepth = 100'000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) text += "<Info>";
    text += "deep";
    for (int i = 0; i < kDepth; ++i) text += "</Info>";
    auto doc = XmlDocument::Parse(text, "deep");
    ASSERT_TRUE(doc);
    const auto all = doc->ElementsByTagName("Info");
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kDepth));
    // The first element is the outermost, so its text has to be gathered through all levels below
    // it.
    EXPECT_EQ(all.front().Text(), "deep");
    EXPECT_EQ(all.back().Text(), "deep");
}

}  // namespace
}  // namespace Quarn::Engine::Testing
