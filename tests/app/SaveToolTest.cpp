#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/SaveTool.h"
#include "engine/platform/FileSystem.h"
#include "save/nrbf/Nrbf.h"

namespace Quarn::App {
namespace {

namespace fs = std::filesystem;
using namespace Serialization::Nrbf;
using json = nlohmann::ordered_json;

class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tarnwick-savetool-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        ASSERT_TRUE(Engine::FileSystem::WriteFileAtomic(Path(name), bytes));
    }
    void WriteText(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(Engine::FileSystem::WriteFileAtomic(Path(name), text));
    }

    struct Result {
        int code;
        std::string out;
        std::string err;
    };
    static Result Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int code = RunSaveTool(args, out, err);
        return {code, out.str(), err.str()};
    }

    fs::path dir_;
};

ClassPtr NewClass(std::string name, std::optional<std::string> library = "Tarnwick") {
    auto object = std::make_shared<ClassObject>();
    object->className = std::move(name);
    object->libraryName = std::move(library);
    return object;
}

// A record with something of everything the tool must print.
Value RichRecord() {
    auto record = NewClass("Quarn.Save.SvRich");
    record->Add("cash", TypeInfo::Primitive(PrimitiveType::Int32), std::int32_t{-3});
    record->Add("on", TypeInfo::Primitive(PrimitiveType::Boolean), true);
    record->Add("speed", TypeInfo::Primitive(PrimitiveType::Single),
                std::numeric_limits<float>::quiet_NaN());
    record->Add("far", TypeInfo::Primitive(PrimitiveType::Double),
                -std::numeric_limits<double>::infinity());
    record->Add("big", TypeInfo::Primitive(PrimitiveType::UInt64),
                std::numeric_limits<std::uint64_t>::max());
    record->Add("when", TypeInfo::Primitive(PrimitiveType::DateTime),
                DateTime{637000000000000000, 1});
    record->Add("price", TypeInfo::Primitive(PrimitiveType::Decimal), Decimal{"12.50"});
    record->Add("letter", TypeInfo::Primitive(PrimitiveType::Char), Char{U'ß'});
    record->Add("name", TypeInfo::String(), std::string("Jürgen"));
    record->Add("nick", TypeInfo::String(), std::string("Jürgen"));
    record->Add("none", TypeInfo::Object(), Null{});
    record->Add("boxed", TypeInfo::Object(), std::int16_t{7});
    auto picture = ArrayObject::MakePrimitive(std::vector<std::uint8_t>{137, 80, 78, 71});
    record->Add("picture", TypeInfo::PrimitiveArray(PrimitiveType::Byte), picture);
    record->Add("thumb", TypeInfo::PrimitiveArray(PrimitiveType::Byte), picture);
    auto profile = NewClass("Quarn.Info.OnlineProfile");
    profile->Add("id", TypeInfo::String(), std::string("p1"));
    record->Add("profiles", TypeInfo::Class("Quarn.Info.OnlineProfile[]", "Tarnwick"),
                ArrayObject::Make(TypeInfo::Class("Quarn.Info.OnlineProfile", "Tarnwick"),
                                  {profile, Null{}, profile}));
    auto jagged = ArrayObject::Make(TypeInfo::PrimitiveArray(PrimitiveType::Int32),
                                    {ArrayObject::MakePrimitive(std::vector<std::int32_t>{1, 2})});
    jagged->kind = ArrayKind::Jagged;
    record->Add("grid", TypeInfo::Object(), jagged);
    auto version = NewClass("System.Version", std::nullopt);
    version->Add("_Major", TypeInfo::Primitive(PrimitiveType::Int32), std::int32_t{2});
    record->Add("version", TypeInfo::SystemClass("System.Version"), version);
    record->Add("foreign", TypeInfo::Class("Other.Thing", "OtherLib"), Null{});
    return record;
}

TEST_F(SaveToolTest, DumpPrintsTheDocumentedJson) {
    WriteBytes("rich.dat", Write(RichRecord()));
    const Result dump = Run({"dump", Path("rich.dat")});
    ASSERT_EQ(dump.code, 0) << dump.err;
    const json doc = json::parse(dump.out);
    EXPECT_EQ(doc["class"], "Quarn.Save.SvRich");
    EXPECT_EQ(doc["library"], "Tarnwick");
    const json expectedMembers = json::parse(R"([
      {"name": "cash", "type": "Int32", "value": -3},
      {"name": "on", "type": "Boolean", "value": true},
      {"name": "speed", "type": "Single", "value": "NaN"},
      {"name": "far", "type": "Double", "value": "-Infinity"},
      {"name": "big", "type": "UInt64", "value": 18446744073709551615},
      {"name": "when", "type": "DateTime", "value": {"ticks": 637000000000000000, "kind": 1}},
      {"name": "price", "type": "Decimal", "value": "12.50"},
      {"name": "letter", "type": "Char", "value": "ß"},
      {"name": "name", "type": "String", "value": "Jürgen"},
      {"name": "nick", "type": "String", "value": "Jürgen"},
      {"name": "none", "type": "Object", "value": null},
      {"name": "boxed", "type": "Object", "value": {"type": "Int16", "value": 7}},
      {"name": "picture", "type": "Byte[]", "value": [137, 80, 78, 71]},
      {"name": "thumb", "type": "Byte[]", "value": [137, 80, 78, 71]},
      {"name": "profiles", "type": "Quarn.Info.OnlineProfile[]", "value": [
        {"class": "Quarn.Info.OnlineProfile", "library": "Tarnwick",
         "members": [{"name": "id", "type": "String", "value": "p1"}]},
        null,
        {"class": "Quarn.Info.OnlineProfile", "library": "Tarnwick",
         "members": [{"name": "id", "type": "String", "value": "p1"}]}]},
      {"name": "grid", "type": "Object", "value": {"elementType": "Int32[]", "kind": "Jagged",
        "lengths": [1], "elements": [[1, 2]]}},
      {"name": "version", "type": "System.Version", "typeLibrary": null, "value":
        {"class": "System.Version", "library": null,
         "members": [{"name": "_Major", "type": "Int32", "value": 2}]}},
      {"name": "foreign", "type": "Other.Thing", "typeLibrary": "OtherLib", "value": null}
    ])");
    ASSERT_EQ(doc["members"].size(), expectedMembers.size());
    for (std::size_t i = 0; i < expectedMembers.size(); ++i)
        EXPECT_EQ(doc["members"][i], expectedMembers[i]) << doc["members"][i].dump();
}

TEST_F(SaveToolTest, DumpPackDumpGivesTheSameJsonAndTheSameBytes) {
    const auto original = Write(RichRecord());
    WriteBytes("rich.dat", original);
    const Result first = Run({"dump", Path("rich.dat")});
    ASSERT_EQ(first.code, 0) << first.err;
    WriteText("rich.json", first.out);
    const Result pack = Run({"pack", Path("rich.json"), Path("again.dat")});
    ASSERT_EQ(pack.code, 0) << pack.err;
    const Result second = Run({"dump", Path("again.dat")});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(first.out, second.out);

    // A record with no shared nodes packs back into the very bytes it came from.
    auto plain = NewClass("Quarn.Save.SvPlain");
    plain->Add("level", TypeInfo::Primitive(PrimitiveType::Byte), std::uint8_t{3});
    plain->Add("scores", TypeInfo::PrimitiveArray(PrimitiveType::Int32),
               ArrayObject::MakePrimitive(std::vector<std::int32_t>{10, 20}));
    plain->Add("title", TypeInfo::String(), std::string("x"));
    const auto bytes = Write(plain);
    EXPECT_EQ(Write(SaveStreamFromJson(SaveStreamToJson(Read(bytes)))), bytes);
}

TEST_F(SaveToolTest, ACycleIsAnError) {
    auto a = NewClass("A");
    auto b = NewClass("B");
    a->Add("b", TypeInfo::Object(), b);
    b->Add("a", TypeInfo::Object(), a);
    EXPECT_THROW(SaveStreamToJson(a), std::runtime_error);
    WriteBytes("cycle.dat", Write(a));
    b->members.clear();  // free the cycle
    const Result dump = Run({"dump", Path("cycle.dat")});
    EXPECT_EQ(dump.code, 1);
    EXPECT_NE(dump.err.find("cycle"), std::string::npos) << dump.err;
    EXPECT_TRUE(dump.out.empty());
}

TEST_F(SaveToolTest, BadInputGivesAMessageExitOneAndWritesNothing) {
    WriteBytes("garbage.dat", {0, 1, 2, 3});
    WriteBytes("empty.dat", {});
    const auto member = [](const char* type, const char* value) {
        return std::string(
                   R"({"class": "C", "library": "L", "members": [{"name": "m", "type": ")") +
               type + R"(", "value": )" + value + "}]}";
    };
    const std::vector<std::pair<std::string, std::string>> badJson{
        {"syntax", "{\"class\": "},
        {"not a record", "42"},
        {"no members", R"({"class": "C", "library": "L"})"},
        {"text in Int32", member("Int32", "\"abc\"")},
        {"Byte out of range", member("Byte", "300")},
        {"fraction in Int32", member("Int32", "1.5")},
        {"Single out of range", member("Single", "1e300")},
        {"bad Decimal", member("Decimal", "\"1e5\"")},
        {"two-letter Char", member("Char", "\"ab\"")},
        {"DateTime kind 4", member("DateTime", R"({"ticks": 0, "kind": 4})")},
        {"array without element type", member("Object", "[1, 2]")},
        {"untyped number in Object", member("Object", "1")},
        {"lengths that do not match",
         member("Object", R"({"elementType": "Int32", "kind": "Rectangular", "lengths": [2, 2],
                              "elements": [1, 2, 3]})")},
    };
    for (const auto& [name, text] : badJson) WriteText(name + ".json", text);
    WriteText("keep.dat", "old");
    WriteText("ok.json", member("Int32", "1"));

    for (const auto& file : {"missing.dat", "garbage.dat", "empty.dat"}) {
        const Result r = Run({"dump", Path(file)});
        EXPECT_EQ(r.code, 1) << file;
        EXPECT_FALSE(r.err.empty()) << file;
        EXPECT_TRUE(r.out.empty()) << file;
    }
    for (const auto& [name, text] : badJson) {
        const Result r = Run({"pack", Path(name + ".json"), Path("out.dat")});
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_NE(r.err.find("does not describe"), std::string::npos) << name << ": " << r.err;
        EXPECT_FALSE(fs::exists(Path("out.dat"))) << name;
        const Result keep = Run({"pack", Path(name + ".json"), Path("keep.dat")});
        EXPECT_EQ(keep.code, 1);
        EXPECT_EQ(Engine::FileSystem::ReadText(Path("keep.dat")), "old") << name;
    }
    const Result unwritable = Run({"pack", Path("ok.json"), Path("no/such/folder/out.dat")});
    EXPECT_EQ(unwritable.code, 1);
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"dump"}, {"pack", "a.json"}, {"print", "x"}}) {
        const Result r = Run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(badJson.size() + 4));
}

}  // namespace
}  // namespace Quarn::App
