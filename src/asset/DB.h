#pragma once
// Catalogue tables: an ordered list of entries with a key and a cursor, and table lists that
// group tables under their keys. Every lookup moves the table's cursor to the entry it gives,
// so a step (GetByOrder) goes from the last entry looked up; lookups wrap around both ends, and
// an id or name that no entry has gives the first entry. The cursor is run-time state shared by
// every user of the table, and nothing saves it.
//
// The three variants differ only in their entries: DB0 holds plain objects (written inline),
// DBM0 components on template objects (named by the template's content path; the entry is the
// AssetBaseM on the template's root), DBS0 data assets (named by their content path). A table
// file of the content folder ("catalogue/Bodies.json"):
//
//   {"key": "Body", "indexCurrent": 0,
//    "asset": ["templates/bodies/Hatch.json", "templates/bodies/Van.json"]}
//
// and a table list, whose tables are table files or written inline:
//
//   {"key": "Parts", "db": ["catalogue/Bodies.json", {"key": "Wheel", "asset": [...]}]}
//
// A table holds at most 255 entries; a file with more is refused when it loads. An empty slot
// (null in the file, or an entry whose template has gone) makes an id or name search stop: it
// logs the fault and gives the first entry.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "asset/AssetBase.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/scene/Scene.h"

namespace Quarn::Asset {

namespace Detail {

struct PlainEntries {
    using Entry = AssetBase;
    using Slot = std::shared_ptr<AssetBase>;
    static constexpr const char* kTable = "DB0";
    static Entry* Get(const Slot& s) { return s.get(); }
    static bool Gone(const Slot&) { return false; }
    static Slot Read(const Engine::SceneValue& n, Engine::LoadContext& ctx);
};

struct ComponentEntries {
    using Entry = AssetBaseM;
    struct Slot {
        Engine::Handle<AssetBaseM> entry;
        std::shared_ptr<const Engine::Template> from;
    };
    static constexpr const char* kTable = "DBM0";
    static Entry* Get(const Slot& s) { return s.entry.Get(); }
    // The template's tree is gone with the world it was loaded into.
    static bool Gone(const Slot& s) { return s.from && !s.entry; }
    static Slot Read(const Engine::SceneValue& n, Engine::LoadContext& ctx);
};

struct DataEntries {
    using Entry = AssetBaseS;
    using Slot = std::shared_ptr<AssetBaseS>;
    static constexpr const char* kTable = "DBS0";
    static Entry* Get(const Slot& s) { return s.get(); }
    static bool Gone(const Slot&) { return false; }
    static Slot Read(const Engine::SceneValue& n, Engine::LoadContext& ctx);
};

template <class Traits>
class Table {
public:
    using Entry = typename Traits::Entry;
    using Slot = typename Traits::Slot;
    // Entry ids are bytes, and 255 names none.
    static constexpr std::size_t kMaxEntries = 255;

    std::string key;
    std::int32_t indexCurrent = 0;
    std::vector<Slot> asset;

    // Loaded once per content folder and shared, cursor and all; a SceneError naming the file and
    // line when the file is missing or broken.
    static std::shared_ptr<Table> Load(std::string_view contentPath);
    // A table written inline in a file being read.
    static std::shared_ptr<Table> Read(const Engine::SceneValue& n, Engine::LoadContext& ctx);
    // Reads one member of a table's object.
    void ReadMember(std::string_view member, const Engine::SceneValue& value,
                    Engine::LoadContext& ctx);
    bool Stale() const;

    int Count() const { return static_cast<int>(asset.size()); }
    Entry* At(int position) const { return Traits::Get(asset[static_cast<std::size_t>(position)]); }

    // The entry at value modulo the count (-1 is the last); nothing for an empty table.
    Entry* GetByIndex(int value);
    // The entry `value` steps from the cursor.
    Entry* GetByOrder(int value);
    Entry* GetRandom();
    // The first entry with this id; 255 gives the last entry, an id no entry has the first.
    Entry* GetByID(std::uint8_t value);
    // The first entry of exactly this name; the empty name gives the last entry, a name no
    // entry has the first.
    Entry* GetByName(std::string_view value);

private:
    template <class Match>
    Entry* Search(Match match, const char* operation);
};

template <class TableT>
class TableList {
public:
    using Entry = typename TableT::Entry;

    std::string key;  // the list's own name; nothing reads it
    std::vector<std::shared_ptr<TableT>> db;

    static std::shared_ptr<TableList> Load(std::string_view contentPath);
    bool Stale() const;

    // The table at this position, or the first of this key; nothing when there is none.
    TableT* GetDB(std::uint8_t value) const;
    TableT* GetDB(std::string_view value) const;

    // The chosen table's lookups; nothing when there is no such table.
    Entry* GetByIndex(std::uint8_t table, std::uint8_t value) const;
    Entry* GetByIndex(std::string_view table, std::uint8_t value) const;
    Entry* GetByOrder(std::uint8_t table, int value) const;
    Entry* GetByOrder(std::string_view table, int value) const;
    Entry* GetByID(std::uint8_t table, std::uint8_t value) const;
    Entry* GetByID(std::string_view table, std::uint8_t value) const;
    Entry* GetByName(std::uint8_t table, std::string_view value) const;
    Entry* GetByName(std::string_view table, std::string_view value) const;
};

extern template class Table<PlainEntries>;
extern template class Table<ComponentEntries>;
extern template class Table<DataEntries>;

}  // namespace Detail

using DB0 = Detail::Table<Detail::PlainEntries>;
using DB1 = Detail::TableList<DB0>;
using DBM0 = Detail::Table<Detail::ComponentEntries>;
using DBM1 = Detail::TableList<DBM0>;
using DBS0 = Detail::Table<Detail::DataEntries>;
using DBS1 = Detail::TableList<DBS0>;

namespace Detail {
extern template class TableList<DB0>;
extern template class TableList<DBM0>;
extern template class TableList<DBS0>;
}  // namespace Detail

}  // namespace Quarn::Asset

namespace Quarn::Engine {

// Scene data names a table or a table list by its file's content path, or null for none;
// clones share it.
template <class Traits>
struct FieldCodec<std::shared_ptr<Asset::Detail::Table<Traits>>> {
    using T = Asset::Detail::Table<Traits>;
    static void Load(std::shared_ptr<T>& out, const SceneValue& n, LoadContext&) {
        LoadAssetReference(out, n, "catalogue table",
                           [](std::string_view path) { return T::Load(path); });
    }
    static void Clone(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CloneContext&) {
        dst = src;
    }
};
template <class TableT>
struct FieldCodec<std::shared_ptr<Asset::Detail::TableList<TableT>>> {
    using T = Asset::Detail::TableList<TableT>;
    static void Load(std::shared_ptr<T>& out, const SceneValue& n, LoadContext&) {
        LoadAssetReference(out, n, "catalogue table list",
                           [](std::string_view path) { return T::Load(path); });
    }
    static void Clone(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CloneContext&) {
        dst = src;
    }
};

}  // namespace Quarn::Engine
