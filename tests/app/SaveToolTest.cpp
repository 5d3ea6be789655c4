/*
 * Checks the tool that turns binary record streams into JSON and back. The tests build records in
 * memory or lay out stream bytes by hand, store them in a scratch folder and read back the exit
 * code, output and error text. Run calls the tool inside the test process, while Shell starts the
 * real program, which redirections, pipes and a full disk need. RichRecord is the shared sample
 * for the dump tests, and its expected JSON is spelled out in full once. The remaining tests cover
 * refusals: cycles, malformed JSON, values outside their type's range and streams that exceed a
 * limit.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "BuildPaths.h"
#include "app/SaveTool.h"
#include "engine/platform/FileSystem.h"
#include "save/StreamJson.h"
#include "save/nrbf/Nrbf.h"
#include "save/nrbf/NrbfTestBytes.h"

namespace Quarn::App {
namespace {

namespace fs = std::filesystem;
using namespace Serialization::Nrbf;
using Serialization::SaveStreamFromJson;
using Serialization::SaveStreamToJson;
using json = nlohmann::ordered_json;

// Gives each test its own folder, so a test may assume that a file it has not written is absent.
// Several checks rest on this, such as the one that out.dat does not exist after a failed pack.
class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("tarnwick-savetool-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // A failed ASSERT in a helper leaves only the helper. The test is marked as failed but goes
    // on, so later failures may merely follow from a file that was not written.
    void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        ASSERT_TRUE(Engine::FileSystem::WriteFileAtomic(Path(name), bytes));
    }
    void WriteText(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(Engine::FileSystem::WriteFileAtomic(Path(name), text));
    }

    // Shared by Run and Shell, so both ways of starting the tool are checked alike. The tests
    // expect code 0 for success, 1 for input or output that fails and 2 for wrong arguments.
    struct Result {
        int code;
        std::string out;
        std::string err;
    };
    // Runs the tool in this process with string streams in place of the standard ones, so nothing
    // passes through a shell and paths need no quoting. File names with spaces, such as "text in
    // Int32.json", therefore work here.
    static Result Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int code = RunSaveTool(args, out, err);
        return {code, out.str(), err.str()};
    }
    // A shell line that runs the real program, written with "tarnwick"; its standard error is
    // kept, and its standard output unless the line sends that elsewhere.
    Result Shell(std::string line) const {
        // The line must contain this text, since replace throws when find returns npos. The
        // scratch folder's name begins with "tarnwick-savetool-", which does not match, so a path
        // ahead of the command in a pipe is left alone.
        const std::string word = "tarnwick save ";
        line.replace(line.find(word), word.size(), std::string(TARNWICK_BINARY) + " save ");
        // The test looks for a space followed by ">", so input sent with "<" still gets its output
        // captured, while ">/dev/full" is left as it is. It must come before the error redirection
        // is added. In a pipe both redirections belong to the last command, which is the tool.
        if (line.find(" >") == std::string::npos) line += " >" + Path("stdout");
        line += " 2>" + Path("stderr");
        const int status = std::system(line.c_str());
        // -1 means that the shell did not exit normally, a value that cannot be mistaken for an
        // exit code. When the line sent its output elsewhere there is no stdout file, and out
        // becomes empty.
        Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                 Engine::FileSystem::ReadText(Path("stdout")).value_or(""),
                 Engine::FileSystem::ReadText(Path("stderr")).value_or("")};
        // Without this, a later Shell call that sends its output elsewhere would read the text
        // left by an earlier one. The files would also add to any count of the folder's contents.
        // Removing a file that is not there is no error.
        fs::remove(Path("stdout"));
        fs::remove(Path("stderr"));
        return r;
    }

    fs::path dir_;
};

// A library of nullopt stands for a class that names no library, which the JSON shows as null.
// System.Version in RichRecord is such a class.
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
    // JSON has no number for NaN or the infinities, so these two members must come out as the
    // strings "NaN" and "-Infinity".
    record->Add("speed", TypeInfo::Primitive(PrimitiveType::Single),
                std::numeric_limits<float>::quiet_NaN());
    record->Add("far", TypeInfo::Primitive(PrimitiveType::Double),
                -std::numeric_limits<double>::infinity());
    // 18446744073709551615 fits neither a signed 64-bit integer nor, exactly, a double, so it
    // shows whether the value stays an unsigned integer all the way.
    record->Add("big", TypeInfo::Primitive(PrimitiveType::UInt64),
                std::numeric_limits<std::uint64_t>::max());
    record->Add("when", TypeInfo::Primitive(PrimitiveType::DateTime),
                DateTime{637000000000000000, 1});
    record->Add("price", TypeInfo::Primitive(PrimitiveType::Decimal), Decimal{"12.50"});
    record->Add("letter", TypeInfo::Primitive(PrimitiveType::Char), Char{U'ß'});
    record->Add("name", TypeInfo::String(), std::string("Jürgen"));
    record->Add("nick", TypeInfo::String(), std::string("Jürgen"));
    record->Add("none", TypeInfo::Object(), Null{});
    // The declared type is Object and says nothing about the number, so the JSON has to carry the
    // type next to it: {"type": "Int16", "value": 7}.
    record->Add("boxed", TypeInfo::Object(), std::int16_t{7});
    // One array serves both picture and thumb. JSON has no references, so the dump must print its
    // bytes twice; the same goes for profile, which fills the first and third places of profiles.
    auto picture = ArrayObject::MakePrimitive(std::vector<std::uint8_t>{137, 80, 78, 71});
    record->Add("picture", TypeInfo::PrimitiveArray(PrimitiveType::Byte), picture);
    record->Add("thumb", TypeInfo::PrimitiveArray(PrimitiveType::Byte), picture);
    auto profile = NewClass("Quarn.Info.OnlineProfile");
    profile->Add("id", TypeInfo::String(), std::string("p1"));
    record->Add("profiles", TypeInfo::Class("Quarn.Info.OnlineProfile[]", "Tarnwick"),
                ArrayObject::Make(TypeInfo::Class("Quarn.Info.OnlineProfile", "Tarnwick"),
                                  {profile, Null{}, profile}));
    // The member is declared as Object, so the dump has to state element type, kind and lengths.
    // The outer array has one element, itself an array of two, hence lengths [1] and elements [[1,
    // 2]].
    auto jagged = ArrayObject::Make(TypeInfo::PrimitiveArray(PrimitiveType::Int32),
                                    {ArrayObject::MakePrimitive(std::vector<std::int32_t>{1, 2})});
    jagged->kind = ArrayKind::Jagged;
    record->Add("grid", TypeInfo::Object(), jagged);
    auto version = NewClass("System.Version", std::nullopt);
    version->Add("_Major", TypeInfo::Primitive(PrimitiveType::Int32), std::int32_t{2});
    record->Add("version", TypeInfo::SystemClass("System.Version"), version);
    // Its library differs from that of the record around it, so the dump must add a "typeLibrary".
    // The profiles member, whose type is in the record's own library, is expected without one.
    record->Add("foreign", TypeInfo::Class("Other.Thing", "OtherLib"), Null{});
    return record;
}

// Pins the JSON format member by member. ordered_json keeps keys in the order they were written
// and compares them in that order, so moving a key within an object also fails the test.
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
    // Stops here if the counts differ, because the loop would otherwise index past the end of a
    // constant array.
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
    // Compares the JSON text and not the two binary files. The JSON shows a shared array or record
    // as separate copies, so the sharing in RichRecord cannot be recovered from it.
    EXPECT_EQ(first.out, second.out);

    // A record with no shared nodes packs back into the very bytes it came from.
    auto plain = NewClass("Quarn.Save.SvPlain");
    plain->Add("level", TypeInfo::Primitive(PrimitiveType::Byte), std::uint8_t{3});
    plain->Add("scores", TypeInfo::PrimitiveArray(PrimitiveType::Int32),
               ArrayObject::MakePrimitive(std::vector<std::int32_t>{10, 20}));
    plain->Add("title", TypeInfo::String(), std::string("x"));
    const auto bytes = Write(plain);
    // Goes through the conversion functions directly, without files: bytes to record, to JSON, to
    // record and to bytes again.
    EXPECT_EQ(Write(SaveStreamFromJson(SaveStreamToJson(Read(bytes)))), bytes);
}

// The binary form can hold a cycle through references, but JSON would have to print it without
// end. The conversion must throw, and the tool must turn that into exit code 1 with nothing
// printed.
TEST_F(SaveToolTest, ACycleIsAnError) {
    auto a = NewClass("A");
    auto b = NewClass("B");
    a->Add("b", TypeInfo::Object(), b);
    b->Add("a", TypeInfo::Object(), a);
    EXPECT_THROW(SaveStreamToJson(a), std::runtime_error);
    WriteBytes("cycle.dat", Write(a));
    // The two records own each other through shared pointers, so neither would ever be freed. It
    // has to wait until Write has stored the cycle.
    b->members.clear();  // free the cycle
    const Result dump = Run({"dump", Path("cycle.dat")});
    EXPECT_EQ(dump.code, 1);
    EXPECT_NE(dump.err.find("cycle"), std::string::npos) << dump.err;
    EXPECT_TRUE(dump.out.empty());
}

TEST_F(SaveToolTest, BadInputGivesAMessageExitOneAndWritesNothing) {
    WriteBytes("garbage.dat", {0, 1, 2, 3});
    WriteBytes("empty.dat", {});
    // Wraps one value of a given type in an otherwise valid record, so that the value is the only
    // thing that can be refused.
    const auto member = [](const char* type, const char* value) {
        return std::string(
                   R"({"class": "C", "library": "L", "members": [{"name": "m", "type": ")") +
               type + R"(", "value": )" + value + "}]}";
    };
    // The names double as file names, so they must be unique and must not contain a slash. The
    // last case declares lengths of 2 by 2, which calls for 4 elements, and gives 3.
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
        // A failed pack must also leave an existing target untouched, so the bad input has to be
        // found before the old file is replaced.
        const Result keep = Run({"pack", Path(name + ".json"), Path("keep.dat")});
        EXPECT_EQ(keep.code, 1);
        EXPECT_EQ(Engine::FileSystem::ReadText(Path("keep.dat")), "old") << name;
    }
    // ok.json is valid, so exit code 1 can come only from the output path, whose folders do not
    // exist.
    const Result unwritable = Run({"pack", Path("ok.json"), Path("no/such/folder/out.dat")});
    EXPECT_EQ(unwritable.code, 1);
    // Wrong arguments are told apart from bad data by exit code 2: no command, dump without a
    // file, pack without a target, and an unknown command.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"dump"}, {"pack", "a.json"}, {"print", "x"}}) {
        const Result r = Run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
    // The folder holds the 13 bad JSON files plus garbage.dat, empty.dat, keep.dat and ok.json, 17
    // in all. One more entry would mean that a failed run left something behind, such as a
    // temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(badJson.size() + 4));
}

TEST_F(SaveToolTest, HelpPrintsTheUsageAndDumpReadsStandardInputAndPipes) {
    const Result help = Shell("tarnwick save --help");
    EXPECT_EQ(help.code, 0) << help.err;
    EXPECT_NE(help.out.find("usage: tarnwick save dump FILE"), std::string::npos) << help.out;
    EXPECT_TRUE(help.err.empty()) << help.err;

    WriteBytes("rich.dat", Write(RichRecord()));
    const Result fromFile = Shell("tarnwick save dump " + Path("rich.dat"));
    ASSERT_EQ(fromFile.code, 0) << fromFile.err;
    // The same stream arrives as a redirected file, through a pipe, and through a pipe opened by
    // name. A pipe cannot tell its length beforehand, so the tool has to read until the end. Each
    // output must equal the dump made from the file.
    for (const std::string& line :
         {"tarnwick save dump - <" + Path("rich.dat"),
          "cat " + Path("rich.dat") + " | tarnwick save dump -",
          "cat " + Path("rich.dat") + " | tarnwick save dump /dev/stdin"}) {
        const Result r = Shell(line);
        EXPECT_EQ(r.code, 0) << line << ": " << r.err;
        EXPECT_TRUE(r.out == fromFile.out) << line << ":\n" << r.out;
    }
    const Result garbage = Shell("printf 'abc' | tarnwick save dump -");
    EXPECT_EQ(garbage.code, 1);
    EXPECT_NE(garbage.err.find("standard input is not a valid record stream"), std::string::npos)
        << garbage.err;
}

// Linux's /dev/full accepts being opened but fails each write with "No space left on device".
// Output may be buffered, so the error can surface as late as the flush, and the tool must still
// report it and exit with 1.
TEST_F(SaveToolTest, DumpToAFullDiskFailsWithTheCause) {
    WriteBytes("rich.dat", Write(RichRecord()));
    const Result r = Shell("tarnwick save dump " + Path("rich.dat") + " >/dev/full");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot write the JSON: No space left on device"), std::string::npos)
        << r.err;
}

TEST_F(SaveToolTest, PackRefusesWhatThePlatformReaderRefusesNamingThePlace) {
    const auto record = [](const std::string& members) {
        return R"({"class": "C", "library": "L", "members": [)" + members + "]}";
    };
    const auto member = [](const std::string& name, const std::string& type,
                           const std::string& value) {
        return R"({"name": ")" + name + R"(", "type": ")" + type + R"(", "value": )" + value + "}";
    };
    // A Char is one UTF-16 unit, and U+1F697 would need two. The largest Decimal is
    // 79228162514264337593543950335, so the same number ending in 336 is one too many, and 335.5
    // is refused because it rounds up to that. The messages give the place: a repeated member is
    // named by its position in the list, so cash, nick, cash reports members[2].
    const std::vector<std::tuple<std::string, std::string, std::string>> refused{
        {"Char beyond the plane", record(member("letter", "Char", "\"\U0001F697\"")),
         "root.letter: a Char must lie in the Basic Multilingual Plane"},
        {"Char beyond the plane in an array",
         record(member("word", "Char[]", "[\"a\", \"\U0001F697\"]")),
         "root.word[1]: a Char must lie in the Basic Multilingual Plane"},
        {"Decimal past the largest",
         record(member("price", "Decimal", "\"79228162514264337593543950336\"")),
         "root.price: a Decimal must lie between"},
        {"Decimal past the smallest",
         record(member("price", "Decimal", "\"-100000000000000000000000000000.0\"")),
         "root.price: a Decimal must lie between"},
        {"Decimal that rounds past the largest",
         record(member("price", "Decimal", "\"79228162514264337593543950335.5\"")),
         "root.price: a Decimal must lie between"},
        {"member given twice",
         record(member("cash", "Int32", "1") + "," + member("nick", "String", "null") + "," +
                member("cash", "Int32", "2")),
         "root.members[2]: the member \"cash\" is given twice (first at root.members[0])"},
        {"member given twice in a nested record",
         record(member("child", "Object",
                       record(member("a", "Int32", "1") + "," + member("a", "Int32", "1")))),
         "root.child.members[1]: the member \"a\" is given twice"},
    };
    for (const auto& [name, text, message] : refused) {
        WriteText("in.json", text);
        const Result r = Shell("tarnwick save pack " + Path("in.json") + " " + Path("out.dat"));
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_NE(r.err.find(message), std::string::npos) << name << ": " << r.err;
        EXPECT_FALSE(fs::exists(Path("out.dat"))) << name;
    }
    // The edges themselves pack, and read back as given.
    WriteText("edges.json",
              record(member("letter", "Char", "\"\uFFFF\"") + "," +
                     member("most", "Decimal", "\"79228162514264337593543950335.4\"") + "," +
                     member("least", "Decimal", "\"-079228162514264337593543950335\"")));
    const Result r = Shell("tarnwick save pack " + Path("edges.json") + " " + Path("edges.dat"));
    ASSERT_EQ(r.code, 0) << r.err;
    const Value back = Read(*Engine::FileSystem::ReadFile(Path("edges.dat")));
    const auto& members = std::get<ClassPtr>(back)->members;
    EXPECT_EQ(std::get<Char>(members[0].value), Char{0xFFFF});
    // The leading zero is still there, so the text is carried through as written and not
    // normalised.
    EXPECT_EQ(std::get<Decimal>(members[2].value).text, "-079228162514264337593543950335");
}

TEST_F(SaveToolTest, AStreamPastALimitOfTheReaderNamesTheLimit) {
    using Testing::Bytes;
    // Records nested inline, one in the other's only member, deeper than the reader goes.
    Bytes deep;
    deep.Header().Library(2, "L");
    const int levels = 70;
    // Each record's single member holds the next record inline, 70 levels against a limit of 64.
    // The first id is 1 and the others start at 101, which keeps them clear of the 2 given to the
    // library.
    for (int i = 0; i < levels; ++i)
        deep.U8(5).I32(i == 0 ? 1 : 100 + i).Str("C").I32(1).Str("m").U8(2).I32(2);
    // A null fills the member of the innermost record, so the stream is complete and only its
    // depth can be at fault.
    deep.U8(10).End();
    // A null run of more array elements than the reader makes room for.
    const std::int32_t nulls = (1 << 20) + 1;
    Bytes many;
    many.Header().U8(16).I32(1).I32(nulls).U8(14).I32(nulls).End();
    // Shared arrays that print in full each time: 2^7 paths to 64 Ki bytes.
    Bytes wide;
    wide.Header();
    // Array i holds two references to array i + 1, so the number of paths doubles at each of the 7
    // steps. Array 8 has 65536 bytes, and printing it on all 128 paths would give 8388608 values
    // from a stream of little more than 64 KiB.
    for (int i = 1; i <= 7; ++i) wide.U8(16).I32(i).I32(2).U8(9).I32(i + 1).U8(9).I32(i + 1);
    wide.U8(15).I32(8).I32(1 << 16).U8(2);
    wide.data.resize(wide.data.size() + (1 << 16), 7);
    wide.End();
    // A chain of records by reference reads flat but prints deeper than the printer goes.
    auto chain = NewClass("C");
    // Builds from the inside out: each new record points to the chain so far and becomes its head,
    // which gives 251 records in the end.
    for (int i = 0; i < 250; ++i) {
        auto outer = NewClass("C");
        outer->Add("next", TypeInfo::Object(), chain);
        chain = outer;
    }
    const std::vector<std::tuple<std::string, std::vector<std::uint8_t>, std::string>> cases{
        {"deep.dat", deep.data, "(depth): records are nested more than 64 deep"},
        {"nulls.dat", many.data, "(null runs): null runs create more than 1048576 array elements"},
        {"wide.dat", wide.data, "(expansion): "},
        {"chain.dat", Write(chain), "(depth): root"},
    };
    // Though deep.dat and chain.dat both report "(depth)", the rest of the message differs: the
    // first gives the limit on nested records, the second a place starting at root. The output
    // must be empty in each case, so no half-printed JSON may escape.
    for (const auto& [file, bytes, message] : cases) {
        WriteBytes(file, bytes);
        const Result r = Shell("tarnwick save dump " + Path(file));
        EXPECT_EQ(r.code, 1) << file;
        EXPECT_NE(r.err.find(Path(file) + " exceeds a limit of the reader " + message),
                  std::string::npos)
            << file << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << file;
    }
}

}  // namespace
}  // namespace Quarn::App
