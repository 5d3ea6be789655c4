// Catalogue tables: lookups and their cursor, table lists, and the table files as they load.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "asset/AssetParts.h"
#include "asset/DB.h"
#include "support/WorldFixture.h"

namespace Quarn::Asset {
namespace {

using Engine::LogType;

// A DB0 of plain entries: ids and names as given.
DB0 Plain(std::vector<std::pair<int, std::string>> entries) {
    DB0 t;
    t.key = "T";
    for (auto& [id, name] : entries) {
        auto e = std::make_shared<AssetBase>();
        // The id is cut to 8 bits, so callers must stay within 0 to 255; 256 would come out as 0.
        e->id = static_cast<std::uint8_t>(id);
        e->assetName = name;
        t.asset.push_back(e);
    }
    return t;
}

// Position of an entry in the table, or -1 for none.
int PositionOf(const DB0& t, const AssetBase* e) {
    for (int p = 0; p < t.Count(); ++p) {
        // A null entry gives -1 even where the table has an empty slot, so an empty slot is never
        // taken for a found position.
        if (t.At(p) == e && e) return p;
    }
    return -1;
}

TEST(CatalogueTable, LookupsWrapAroundAndMoveTheCursor) {
    DB0 t = Plain({{10, "a"}, {11, "b"}, {12, "b"}, {11, "d"}});
    Engine::Testing::LogCapture log;
    // Each step: the lookup, the position it gives, the cursor after it.
    const struct {
        const char* what;
        // The lambdas capture nothing and take the table as an argument, so the steps can be
        // listed apart from the table they run on.
        std::function<AssetBase*(DB0&)> lookup;
        int position;
    } steps[] = {
        {"GetByIndex(5)", [](DB0& d) { return d.GetByIndex(5); }, 1},
        {"GetByIndex(-1)", [](DB0& d) { return d.GetByIndex(-1); }, 3},
        {"GetByOrder(1) after the last", [](DB0& d) { return d.GetByOrder(1); }, 0},
        {"GetByOrder(-1) before the first", [](DB0& d) { return d.GetByOrder(-1); }, 3},
        {"GetByIndex(-9)", [](DB0& d) { return d.GetByIndex(-9); }, 3},
        {"GetByID(12)", [](DB0& d) { return d.GetByID(12); }, 2},
        {"GetByID of an id twice: the lower position", [](DB0& d) { return d.GetByID(11); }, 1},
        {"GetByID(255): the last", [](DB0& d) { return d.GetByID(255); }, 3},
        {"GetByID of no entry: the first", [](DB0& d) { return d.GetByID(99); }, 0},
        {"GetByName(\"d\")", [](DB0& d) { return d.GetByName("d"); }, 3},
        {"GetByName of a name twice", [](DB0& d) { return d.GetByName("b"); }, 1},
        {"GetByName(\"\"): the last", [](DB0& d) { return d.GetByName(""); }, 3},
        {"GetByName is case-sensitive", [](DB0& d) { return d.GetByName("B"); }, 0},
    };
    // All steps run on the same table and their order matters: GetByOrder counts from the cursor
    // the step before left. GetByIndex(-1) leaves 3, so a step of 1 gives (3 + 1) mod 4 = 0, and a
    // step of -1 from there gives 3. GetByIndex ignores the cursor: -9 + 12 = 3.
    for (const auto& s : steps) {
        AssetBase* e = s.lookup(t);
        EXPECT_EQ(PositionOf(t, e), s.position) << s.what;
        EXPECT_EQ(t.indexCurrent, s.position) << s.what;
    }
    // The message is built only when the check fails, so front() is never called on an empty list.
    // Silence is part of the rule: falling back to the first entry for an unknown id or name logs
    // nothing.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST(CatalogueTable, AStepFromACursorNearTheEndOfTheIntegersStaysInTheTable) {
    DB0 t = Plain({{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}});
    // The cursor is set by hand, far outside the four entries. Adding the step to it as plain ints
    // would overflow, which is undefined in C++, so the sum has to be formed some other way.
    t.indexCurrent = INT_MAX;  // a cursor as stored in a data asset
    // (2^31 - 1) * 2 = 2^32 - 2, which is 2 modulo 4.
    EXPECT_EQ(PositionOf(t, t.GetByOrder(INT_MAX)), 2);
    t.indexCurrent = INT_MIN;
    // -2^31 twice is -2^32, a multiple of 4, hence position 0.
    EXPECT_EQ(PositionOf(t, t.GetByOrder(INT_MIN)), 0);
    // Set again because the lookup before has moved the cursor into the table.
    t.indexCurrent = INT_MIN;
    EXPECT_EQ(PositionOf(t, t.GetByOrder(-1)), 3);  // -2^31 - 1 is 3 modulo 4
}

TEST(CatalogueTable, AnEmptyTableGivesNothingAndAnEmptySlotStopsASearch) {
    DB0 empty;
    // Starts away from 0 so that the reset by the failed lookup shows.
    empty.indexCurrent = 3;
    EXPECT_EQ(empty.GetByIndex(2), nullptr);
    EXPECT_EQ(empty.indexCurrent, 0);
    EXPECT_EQ(empty.GetByOrder(1), nullptr);
    EXPECT_EQ(empty.GetRandom(), nullptr);
    EXPECT_EQ(empty.GetByID(0), nullptr);
    // 255 and the empty name ask for the last entry, which an empty table does not have; they must
    // give null rather than reach for position -1.
    EXPECT_EQ(empty.GetByID(255), nullptr);
    EXPECT_EQ(empty.GetByName("a"), nullptr);
    EXPECT_EQ(empty.GetByName(""), nullptr);

    DB0 t = Plain({{0, "a"}, {1, "b"}, {2, "c"}});
    // The slot is emptied, not removed: the table still counts three entries, and "c" stays at
    // position 2 behind the gap.
    t.asset[1] = nullptr;
    Engine::Testing::LogCapture log;
    EXPECT_EQ(PositionOf(t, t.GetByID(0)), 0);  // found before the empty slot
    EXPECT_TRUE(log.lines().empty());
    // Moved off 0 so that the fallback to the first entry can be seen to set the cursor too.
    t.indexCurrent = 2;
    // Id 2 does exist at position 2, but the search runs from the front and ends at the empty
    // slot, so the first entry comes back instead.
    EXPECT_EQ(PositionOf(t, t.GetByID(2)), 0);
    EXPECT_EQ(t.indexCurrent, 0);
    EXPECT_TRUE(log.Has(LogType::Log,
                        "DB0.GetByID: \"T\" has no entry at position 1; the first entry is given"));
    EXPECT_EQ(PositionOf(t, t.GetByName("c")), 0);
    EXPECT_TRUE(log.Contains(LogType::Log, "DB0.GetByName: \"T\" has no entry at position 1"));
}

TEST(CatalogueTable, RandomLookupsReachEveryEntryAndSetTheCursor) {
    DB0 t = Plain({{0, "a"}, {1, "b"}, {2, "c"}});
    bool seen[3] = {};
    // If the draw is even, the chance that 200 draws miss one of the three entries is about 3 *
    // (2/3)^200, or 2e-35, so the test does not fail by bad luck.
    for (int i = 0; i < 200; ++i) {
        const int p = PositionOf(t, t.GetRandom());
        // This has to end the test at once: p is an index into seen below, and -1 would write
        // outside the array.
        ASSERT_GE(p, 0);
        EXPECT_EQ(t.indexCurrent, p);
        seen[p] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

class CatalogueFileTest : public Engine::Testing::WorldTest {
protected:
    // The message of the load error, or "(loaded)".
    template <class T>
    std::string LoadError(const std::string& path) {
        // Only a SceneError becomes text; any other exception leaves the helper and fails the
        // test.
        try {
            T::Load(path);
        } catch (const Engine::SceneError& e) {
            return e.what();
        }
        return "(loaded)";
    }

    // Writes a template whose root object carries one AssetBody. The name serves both the object
    // and its entry and is pasted in unescaped, so it must hold no quotes or backslashes.
    void WriteBody(const std::string& path, int id, const std::string& name) {
        WriteContent(path, R"({"objects": [{"name": ")" + name +
                               R"(", "components": [{"type": "AssetBody", "id": )" +
                               std::to_string(id) + R"(, "assetName": ")" + name +
                               R"(", "price": 100}]}]})");
    }
};

TEST_F(CatalogueFileTest, ATableListFindsItsTablesByKeyAndPosition) {
    WriteBody("templates/A.json", 0, "A");
    // Id 5 sits at position 1, so a lookup by id cannot pass by mistaking ids for positions.
    WriteBody("templates/B.json", 5, "B");
    WriteContent("catalogue/Bodies.json",
                 R"({"key": "Body", "indexCurrent": 1,
                     "asset": ["templates/A.json", "templates/B.json", null]})");
    // One table is named by its path, the other written in place. The comment line is part of the
    // JSON text itself, so the loader has to accept comments.
    WriteContent("catalogue/Parts.json", R"({"key": "Parts", "db": [
        "catalogue/Bodies.json",
        // written inline
        {"key": "Wheel", "asset": []}]})");
    const auto parts = DBM1::Load("catalogue/Parts.json");
    ASSERT_EQ(parts->db.size(), 2u);
    DBM0* bodies = parts->GetDB("Body");
    ASSERT_NE(bodies, nullptr);
    EXPECT_EQ(parts->GetDB(std::uint8_t{0}), bodies);
    EXPECT_EQ(parts->GetDB(1)->key, "Wheel");
    // A table position past the end gives null and does not wrap round, unlike an entry index
    // within a table.
    EXPECT_EQ(parts->GetDB(2), nullptr);
    EXPECT_EQ(parts->GetDB("Color"), nullptr);
    // With no such table there is no first entry to fall back on, so the list's lookups give null.
    EXPECT_EQ(parts->GetByID("Color", 0), nullptr);
    EXPECT_EQ(parts->GetByIndex("Color", 0), nullptr);
    EXPECT_EQ(parts->GetByOrder(7, 1), nullptr);
    EXPECT_EQ(parts->GetByName("Color", "A"), nullptr);
    EXPECT_EQ(parts->GetByID("Wheel", 0), nullptr);  // an empty table

    EXPECT_EQ(bodies->indexCurrent, 1);  // as the file stores it
    auto* b = dynamic_cast<Tarnwick::AssetBody*>(parts->GetByID("Body", 5));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->assetName, "B");
    EXPECT_EQ(b->price, 100);
    EXPECT_EQ(b->gameObject().name, "B");
    // The cursor stands at 1, where id 5 was found, and steps to 2. An empty slot counts as a
    // position, and the cursor moves onto it although null is returned.
    EXPECT_EQ(parts->GetByOrder(0, 1), nullptr);  // the null slot
    // Steps on from the empty slot: (2 + 1) mod 3 = 0, which is A.
    EXPECT_EQ(parts->GetByOrder(0, 1)->assetName, "A");
    EXPECT_EQ(parts->GetByName(0, "B"), b);
    // Everyone who loads the file shares the table and its cursor.
    EXPECT_EQ(DBM1::Load("catalogue/Parts.json"), parts);
    EXPECT_EQ(DBM0::Load("catalogue/Bodies.json")->indexCurrent, bodies->indexCurrent);
}

TEST_F(CatalogueFileTest, EachContentFolderHasItsOwnTablesAndATableOfGoneObjectsLoadsAgain) {
    // The same files, named A in the fixture's folder and B in another.
    Engine::Testing::TempDir other;
    for (const auto& [root, name] :
         {std::pair{content.path(), std::string("A")}, std::pair{other.path(), std::string("B")}}) {
        const std::filesystem::path& folder = root;  // a lambda cannot take a binding
        auto write = [&](const std::string& path, const std::string& text) {
            // An output stream does not create folders, and without them the write would fail
            // silently.
            std::filesystem::create_directories((folder / path).parent_path());
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before anything loads it.
            std::ofstream(folder / path) << text;
        };
        write("templates/A.json", R"({"objects": [{"name": "A", "components": [
            {"type": "AssetBody", "id": 0, "assetName": ")" +
                                      name + R"("}]}]})");
        write("catalogue/Entry.json", R"({"id": 1, "assetName": ")" + name + R"("})");
        write("catalogue/Data.json",
              R"({"key": ")" + name + R"(", "asset": ["catalogue/Entry.json"]})");
        write("catalogue/List.json",
              R"({"key": ")" + name + R"(", "db": ["catalogue/Data.json"]})");
        // This text is the same in both folders; only the template it names differs. A table
        // remembered by its relative path alone would therefore show up as a wrong letter below.
        write("catalogue/Bodies.json", R"({"key": "Body", "asset": ["templates/A.json"]})");
    }
    // Every kind of catalogue file, as the current folder shows it.
    auto seen = [] {
        const auto list = DBS1::Load("catalogue/List.json");
        return list->key + " " + list->db.at(0)->key + " " +
               AssetBaseS::Load("catalogue/Entry.json")->assetName + " " +
               DBM0::Load("catalogue/Bodies.json")->GetByIndex(0)->assetName;
    };
    EXPECT_EQ(seen(), "A A A A");
    Engine::Content::SetRoot(other.path());
    EXPECT_EQ(seen(), "B B B B");
    // Going back must show A again, and the rest of the test needs the fixture's folder as the
    // root.
    Engine::Content::SetRoot(content.path());
    EXPECT_EQ(seen(), "A A A A");

    // The world's reset destroys the template a component table stands on: the next load reads
    // the file again rather than handing out a table of destroyed entries.
    const auto bodies = DBM0::Load("catalogue/Bodies.json");
    EXPECT_EQ(DBM0::Load("catalogue/Bodies.json"), bodies);
    world.Reset();
    const auto again = DBM0::Load("catalogue/Bodies.json");
    EXPECT_NE(again, bodies);
    ASSERT_NE(again->GetByIndex(0), nullptr);
    EXPECT_EQ(again->GetByIndex(0)->assetName, "A");
}

TEST_F(CatalogueFileTest, BrokenTablesAreLoadErrorsNamingTheFileAndLine) {
    WriteBody("templates/A.json", 0, "A");
    WriteContent("templates/Plain.json", R"({"objects": [{"name": "Plain"}]})");
    WriteContent("catalogue/Missing.json",
                 "{\"key\": \"Body\",\n \"asset\": [\"templates/A.json\",\n"
                 " \"templates/Gone.json\"]}");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix; the rest of the message is left open.
    EXPECT_EQ(LoadError<DBM0>("catalogue/Missing.json")
                  .rfind("catalogue/Missing.json:3: broken template reference: ", 0),
              0u)
        << LoadError<DBM0>("catalogue/Missing.json");
    EXPECT_NE(LoadError<DBM0>("catalogue/Missing.json").find("templates/Gone.json"),
              std::string::npos);
    // The template exists and loads, but its root object has no components, which is a different
    // error from a missing file.
    WriteContent("catalogue/NoEntry.json", R"({"key": "Body", "asset": ["templates/Plain.json"]})");
    EXPECT_EQ(LoadError<DBM0>("catalogue/NoEntry.json"),
              "catalogue/NoEntry.json:1: templates/Plain.json has no catalogue entry (an "
              "AssetBaseM or a kind of it) on its root object");
    WriteContent("catalogue/Odd.json", R"({"key": "Body", "size": 3})");
    EXPECT_EQ(LoadError<DBM0>("catalogue/Odd.json"),
              "catalogue/Odd.json:1: unknown member \"size\" of a DBM0 table");
    // GetByID takes 255 to mean the last entry, so an entry stored under that id could not be
    // asked for.
    WriteContent("catalogue/Id.json", R"({"key": "T", "asset": [{"id": 255, "assetName": "x"}]})");
    EXPECT_EQ(LoadError<DB0>("catalogue/Id.json"),
              "catalogue/Id.json:1: an entry id runs from 0 to 254 (255 names no entry)");
    WriteContent("catalogue/List.json", "{\"db\": [\n\"catalogue/Nowhere.json\"]}");
    EXPECT_EQ(LoadError<DBM1>("catalogue/List.json")
                  .rfind("catalogue/List.json:2: broken catalogue table reference: ", 0),
              0u)
        << LoadError<DBM1>("catalogue/List.json");
    // The type doing the loading decides which members are allowed: the file that DBM1 reads as a
    // list is refused here for its first member, before its broken reference matters.
    EXPECT_EQ(LoadError<DBS0>("catalogue/List.json"),
              "catalogue/List.json:1: unknown member \"db\" of a DBS0 table");
}

TEST_F(CatalogueFileTest, ATableOfMoreThan255EntriesIsRefusedWhenItLoads) {
    auto table = [](int n) {
        std::string s = "{\"key\": \"Big\",\n \"asset\": [";
        for (int i = 0; i < n; ++i)
            s += (i ? ", " : "") + std::string("{\"id\": ") + std::to_string(i % 255) + "}";
        return s + "]}";
    };
    WriteContent("catalogue/Full.json", table(255));
    EXPECT_EQ(LoadError<DB0>("catalogue/Full.json"), "(loaded)");
    WriteContent("catalogue/Over.json", table(256));
    EXPECT_EQ(LoadError<DB0>("catalogue/Over.json"),
              "catalogue/Over.json:2: DB0 \"Big\" holds 256 entries; a table holds at most 255");
    // A full table's searches end: the last position and an id no entry has.
    const auto full = DB0::Load("catalogue/Full.json");
    // No entry has a name, so the search passes all 255 positions before it falls back to the
    // first.
    EXPECT_EQ(full->GetByName("nobody"), full->At(0));
    EXPECT_EQ(full->GetByID(254), full->At(254));
}

TEST_F(CatalogueFileTest, DataAssetEntriesLoadFromTheirOwnFiles) {
    WriteContent("catalogue/One.json", R"({"id": 1, "assetName": "One"})");
    WriteContent("catalogue/Two.json", R"({"id": 2, "assetName": "Two"})");
    WriteContent("catalogue/Data.json",
                 R"({"key": "D", "asset": ["catalogue/One.json", "catalogue/Two.json"]})");
    const auto d = DBS0::Load("catalogue/Data.json");
    // A failed search would give the first entry, "One", so this name shows that the id was really
    // matched.
    EXPECT_EQ(d->GetByID(2)->assetName, "Two");
    EXPECT_EQ(d->GetByName("One")->id, 1);
    WriteContent("catalogue/Bad.json", R"({"key": "D", "asset": ["catalogue/None.json"]})");
    // A path that leads nowhere refuses the whole table, whereas a null written in a list, as in
    // Bodies.json above, loads as an empty slot.
    EXPECT_NE(LoadError<DBS0>("catalogue/Bad.json").find("broken catalogue entry reference"),
              std::string::npos);
}

}  // namespace
}  // namespace Quarn::Asset
