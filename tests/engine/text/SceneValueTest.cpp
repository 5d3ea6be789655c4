/*
 * Parses scene texts and checks the value tree, its lifetime and its error messages. Values are
 * reached through pointers and views into their document, so a document has to outlive what was
 * read from it, though it may be moved. Broken texts throw, and a helper turns the exception into
 * one comparable string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/SceneValue.h"

namespace Quarn::Engine {
namespace {

// Gives "line:column: message" for a text that fails and "parsed" for one that does not, so one
// comparison covers position and wording.
std::string SyntaxErrorOf(const std::string& text) {
    try {
        SceneDocument::Parse(text);
    } catch (const SceneSyntaxError& e) {
        return std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.what();
    }
    return "parsed";
}

TEST(SceneValue, ValuesKeepTheirKindsLinesAndOrder) {
    SceneDocument doc = SceneDocument::Parse(R"(// a comment
{"b": [1, -2.5, 3e2, true, null],
 /* a block
    comment */ "a": "pl\u00e4in \"quoted\" \ud83d\ude97\n",
 "empty": {}, "none": [],
 "plain": "no escapes", "z": false,})");
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc.line(), 2);
    std::vector<std::string_view> names;
    for (const SceneMember& m : doc.Members()) names.push_back(m.name);
    // Members come in the order written, not sorted, and the comma before the closing brace adds
    // no member.
    EXPECT_EQ(names, (std::vector<std::string_view>{"b", "a", "empty", "none", "plain", "z"}));

    auto items = doc.Get("b")->Items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[0].IsInteger());
    EXPECT_EQ(items[0].AsNumber(), 1);
    EXPECT_TRUE(items[1].IsNumber());
    EXPECT_FALSE(items[1].IsInteger());
    EXPECT_EQ(items[1].AsNumber(), -2.5);
    EXPECT_FALSE(items[2].IsInteger()) << "an exponent makes a number not whole as written";
    EXPECT_EQ(items[2].AsNumber(), 300);
    EXPECT_TRUE(items[3].AsBool());
    EXPECT_TRUE(items[4].IsNull());

    const SceneValue& a = *doc.Get("a");
    EXPECT_EQ(a.line(), 4);
    EXPECT_EQ(a.Text(), "pl\xc3\xa4in \"quoted\" \xf0\x9f\x9a\x97\n");
    EXPECT_EQ(doc.Get("plain")->AsString(), "no escapes");
    EXPECT_EQ(doc.Get("empty")->Members().size(), 0u);
    EXPECT_EQ(doc.Get("none")->Items().size(), 0u);
    EXPECT_EQ(doc.Get("z")->line(), 6);
    EXPECT_EQ(doc.Get("missing"), nullptr);

    // Asking a value for another kind gives the empty answer.
    EXPECT_EQ(a.AsNumber(), 0);
    EXPECT_FALSE(a.AsBool());
    EXPECT_TRUE(a.Items().empty());
    EXPECT_EQ(a.Get("x"), nullptr);
    EXPECT_EQ(items[0].Text(), "");
}

TEST(SceneValue, ValuesOutliveTheTextAndMovesOfTheirDocument) {
    std::vector<SceneDocument> docs;
    const SceneValue* deep;
    {
        std::string text = R"({"k": [{"name": "short"}, "esc\taped"]})";
        SceneDocument doc = SceneDocument::Parse(text);
        text.assign(text.size(), 'x');  // the document holds a text of its own
        deep = &doc.Get("k")->Items()[0];
        docs.push_back(std::move(doc));
        docs.push_back(SceneDocument::Parse("\"ab\""));  // a text short enough to sit inline
        // Growing the vector moves the documents again. Characters held inside a string object
        // change address when it moves, so the short document has to cope with that.
        docs.reserve(16);
    }
    EXPECT_EQ(deep->Get("name")->Text(), "short");
    EXPECT_EQ(docs[0].Get("k")->Items()[1].Text(), "esc\taped");
    EXPECT_EQ(docs[1].Text(), "ab");
}

TEST(SceneValue, SyntaxErrorsNameLineAndColumn) {
    std::string wide = "{";
    for (int i = 0; i < 100; ++i)
        wide += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    std::string deep(SceneTextLimits::kNesting + 1, '[');
    struct Case {
        std::string text, error;
    } cases[] = {
        {"{\"a\": 1, \"b\": 2,\n \"a\": 3}", "2:5: member \"a\" is given twice"},
        {"{\"a\": 1, \"\\u0061\": 2}", "1:18: member \"a\" is given twice"},
        {wide + "\"m57\": 0}", "101:6: member \"m57\" is given twice"},
        {wide + "\"m100\": {\"m1\": 1, \"m2\": {\"m1\": 2}}, \"m100\": 1}",
         "101:43: member \"m100\" is given twice"},
        {"[1,\n 1e400]", "2:2: number out of range"},
        {"[1e-400]", "1:2: number out of range"},
        {"[-]", "1:3: expected a digit"},
        {"[1.]", "1:4: expected a digit after '.'"},
        {"[1, 2", "1:6: expected ',' or ']'"},
        {"{\"a\" 1}", "1:6: expected ':' after a member name"},
        {"{\"a\": \"open", "1:12: unterminated text"},
        {"{\"a\": \"two\nlines\"}", "1:11: line break inside a text"},
        {"[\"\\q\"]", "1:5: unknown escape '\\q'"},
        {"[\"\\ud83d\"]", "1:9: unpaired surrogate in \\u escape"},
        {"{} {}", "1:4: unexpected text after the end of the document"},
        {"\n\n  /* open", "3:3: unterminated comment"},
        {"", "1:1: unexpected end of the document"},
        {"[tru]", "1:2: unexpected character 't'"},
        {deep, "1:258: nesting too deep"},
    };
    for (const Case& c : cases) EXPECT_EQ(SyntaxErrorOf(c.text), c.error) << c.text;
    // Exactly the permitted depth still parses; one bracket more is the failing case above.
    std::string nested =
        std::string(SceneTextLimits::kNesting, '[') + std::string(SceneTextLimits::kNesting, ']');
    EXPECT_EQ(SyntaxErrorOf(nested), "parsed");
}

}  // namespace
}  // namespace Quarn::Engine
