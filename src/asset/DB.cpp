/*
 * Reads catalogue tables and table lists from scene data and answers lookups on them by position,
 * step, id, name or chance. The Read functions of the entry kinds turn one value of a file into
 * one slot, and the table code is written once on top of them. Load goes through an asset cache,
 * which is given the Stale check to judge a table it already holds. Table lookups all end in
 * GetByIndex, which wraps the position and sets the cursor; a table list picks a table with GetDB
 * and passes the call on to it.
 */
#include "asset/DB.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/AssetFile.h"
#include "engine/scene/AssetCache.h"

namespace Quarn::Asset::Detail {

using Engine::LoadContext;
using Engine::SceneValue;

PlainEntries::Slot PlainEntries::Read(const SceneValue& n, LoadContext& ctx) {
    // A null still takes up a slot, so the entries after it keep the positions they have in the
    // file.
    if (n.IsNull()) return nullptr;
    auto entry = std::make_shared<AssetBase>();
    Engine::FieldCodec<AssetBase>::Load(*entry, n, ctx);
    return entry;
}

ComponentEntries::Slot ComponentEntries::Read(const SceneValue& n, LoadContext& ctx) {
    Slot slot;
    Engine::FieldCodec<std::shared_ptr<const Engine::Template>>::Load(slot.from, n, ctx);
    if (!slot.from) return slot;
    // Only the root object is asked, so an entry component on a child does not count. The slot
    // keeps the template beside the handle: a template without a live entry is how Gone tells a
    // lost entry from a slot that was null in the file.
    slot.entry = slot.from->Root().GetComponent<AssetBaseM>();
    if (!slot.entry) {
        LoadContext::Fail(n, slot.from->Path() +
                                 " has no catalogue entry (an AssetBaseM or a kind of it) on "
                                 "its root object");
    }
    return slot;
}

DataEntries::Slot DataEntries::Read(const SceneValue& n, LoadContext&) {
    Slot slot;
    Engine::LoadAssetReference(slot, n, "catalogue entry",
                               [](std::string_view path) { return AssetBaseS::Load(path); });
    return slot;
}

template <class Traits>
void Table<Traits>::ReadMember(std::string_view member, const SceneValue& value, LoadContext& ctx) {
    if (member == "key") {
        Engine::FieldCodec<std::string>::Load(key, value, ctx);
    } else if (member == "indexCurrent") {
        Engine::FieldCodec<std::int32_t>::Load(indexCurrent, value, ctx);
    } else if (member == "asset") {
        LoadContext::ExpectKind(value, SceneValue::Kind::Array);
        // The searches count positions in a byte: a longer table would never end them.
        if (value.Items().size() > kMaxEntries) {
            // The key is the one read so far, so the message shows it empty when "asset" stands
            // before "key" in the file.
            LoadContext::Fail(value, std::string(Traits::kTable) + " \"" + key + "\" holds " +
                                         std::to_string(value.Items().size()) +
                                         " entries; a table holds at most " +
                                         std::to_string(kMaxEntries));
        }
        // A repeated "asset" member replaces the earlier entries rather than adding to them.
        asset.clear();
        for (const SceneValue& item : value.Items()) asset.push_back(Traits::Read(item, ctx));
    } else {
        LoadContext::Fail(value, "unknown member \"" + std::string(member) + "\" of a " +
                                     Traits::kTable + " table");
    }
}

template <class Traits>
std::shared_ptr<Table<Traits>> Table<Traits>::Read(const SceneValue& n, LoadContext& ctx) {
    auto table = std::make_shared<Table>();
    Engine::AssetFile::EachMember(n, [&](std::string_view member, const SceneValue& value) {
        table->ReadMember(member, value, ctx);
    });
    return table;
}

template <class Traits>
std::shared_ptr<Table<Traits>> Table<Traits>::Load(std::string_view contentPath) {
    // Each entry kind has a cache of its own, since this static belongs to one instantiation of
    // the template.
    static Engine::AssetCache<Table> tables;
    return tables.Get(
        contentPath,
        [&](std::string_view) {
            auto table = std::make_shared<Table>();
            Engine::AssetFile file(contentPath);
            file.Read([&](std::string_view member, const SceneValue& value, LoadContext& ctx) {
                table->ReadMember(member, value, ctx);
            });
            return table;
        },
        [](const Table& t) { return !t.Stale(); });
}

template <class Traits>
bool Table<Traits>::Stale() const {
    // One lost entry makes the whole table stale. Only ComponentEntries can report one; for the
    // other two kinds this is false for any content.
    return std::any_of(asset.begin(), asset.end(), [](const Slot& s) { return Traits::Gone(s); });
}

template <class Traits>
typename Table<Traits>::Entry* Table<Traits>::GetByIndex(int value) {
    const int n = Count();
    if (n == 0) {
        // An empty table also resets the cursor, which a file may have set to any number.
        indexCurrent = 0;
        return nullptr;
    }
    // The remainder keeps the sign of the value, so a negative one is lifted by the count. With 3
    // entries, 7 gives 1, and -1 gives -1 + 3 = 2, the last.
    int p = value % n;
    if (p < 0) p += n;
    indexCurrent = p;
    return At(p);
}

template <class Traits>
typename Table<Traits>::Entry* Table<Traits>::GetByOrder(int value) {
    const int n = Count();
    // Leaves before the remainder below, which would divide by zero.
    if (n == 0) return GetByIndex(0);
    // The cursor plus the step can pass the 32-bit range; the position cannot.
    const auto sum = static_cast<std::int64_t>(indexCurrent) + value;
    // The remainder lies between -n and n, so it fits an int, and GetByIndex folds a negative one.
    // With 3 entries and the cursor at 2, a step of 2 gives 4 % 3 = 1; from 0, a step of -1 gives
    // 2.
    return GetByIndex(static_cast<int>(sum % n));
}

template <class Traits>
typename Table<Traits>::Entry* Table<Traits>::GetRandom() {
    // The draw goes through GetByIndex, so it moves the cursor too, and an empty table gives null
    // whatever number is drawn.
    return GetByIndex(Engine::Random::Range(0, Count()));
}

template <class Traits>
template <class Match>
typename Table<Traits>::Entry* Table<Traits>::Search(Match match, const char* operation) {
    for (int p = 0; p < Count(); ++p) {
        // Probing with At leaves the cursor alone; it moves once, when the result is given.
        const Entry* entry = At(p);
        if (!entry) {
            Engine::Debug::Log(std::string(Traits::kTable) + "." + operation + ": \"" + key +
                               "\" has no entry at position " + std::to_string(p) +
                               "; the first entry is given");
            // This is null as well when the empty slot is the first one.
            return GetByIndex(0);
        }
        if (match(*entry)) return GetByIndex(p);
    }
    // A caller that must tell a miss from a true match on the first entry has to compare the id or
    // name itself. An empty table arrives here directly and gets null.
    return GetByIndex(0);
}

template <class Traits>
typename Table<Traits>::Entry* Table<Traits>::GetByID(std::uint8_t value) {
    if (value == kLastEntryId) return GetByIndex(-1);
    return Search([value](const Entry& e) { return e.id == value; }, "GetByID");
}

template <class Traits>
typename Table<Traits>::Entry* Table<Traits>::GetByName(std::string_view value) {
    if (value.empty()) return GetByIndex(-1);
    return Search([value](const Entry& e) { return e.assetName == value; }, "GetByName");
}

// The member templates are defined only in this file and the header declares these instantiations
// extern, so a new entry kind needs a line in both places.
template class Table<PlainEntries>;
template class Table<ComponentEntries>;
template class Table<DataEntries>;

// ---- table lists ----

template <class TableT>
std::shared_ptr<TableList<TableT>> TableList<TableT>::Load(std::string_view contentPath) {
    static Engine::AssetCache<TableList> lists;
    return lists.Get(
        contentPath,
        [&](std::string_view) {
            auto list = std::make_shared<TableList>();
            Engine::AssetFile file(contentPath);
            file.Read([&](std::string_view member, const SceneValue& value, LoadContext& ctx) {
                if (member == "key") {
                    Engine::FieldCodec<std::string>::Load(list->key, value, ctx);
                } else if (member == "db") {
                    LoadContext::ExpectKind(value, SceneValue::Kind::Array);
                    list->db.clear();
                    for (const SceneValue& item : value.Items()) {
                        // The element is added before it is read, so a null reference still holds
                        // its position and the byte positions used by GetDB match the file.
                        std::shared_ptr<TableT>& table = list->db.emplace_back();
                        // An inline table belongs to this list alone. One named by path comes from
                        // the table cache, so its cursor is shared with other users of that file.
                        if (item.IsObject())
                            table = TableT::Read(item, ctx);
                        else
                            Engine::FieldCodec<std::shared_ptr<TableT>>::Load(table, item, ctx);
                    }
                } else {
                    LoadContext::Fail(
                        value, "unknown member \"" + std::string(member) + "\" of a table list");
                }
            });
            return list;
        },
        [](const TableList& t) { return !t.Stale(); });
}

template <class TableT>
bool TableList<TableT>::Stale() const {
    // The list holds its tables by pointer and would keep a stale one, so one stale table makes
    // the list stale too. Null tables are skipped.
    return std::any_of(db.begin(), db.end(), [](const auto& t) { return t && t->Stale(); });
}

template <class TableT>
TableT* TableList<TableT>::GetDB(std::uint8_t value) const {
    // Unlike entry positions, table positions do not wrap: one past the end gives null, as does an
    // empty place.
    return value < db.size() ? db[value].get() : nullptr;
}

template <class TableT>
TableT* TableList<TableT>::GetDB(std::string_view value) const {
    for (const auto& table : db) {
        if (table && table->key == value) return table.get();
    }
    return nullptr;
}

template <class TableT>
auto TableList<TableT>::GetByIndex(std::uint8_t table, std::uint8_t value) const -> Entry* {
    // The method is const, yet it moves the cursor of the table it points to. The value is a byte,
    // so -1 cannot be passed for the last entry: 255 on a table of 3 gives 255 % 3 = 0, the first.
    TableT* t = GetDB(table);
    return t ? t->GetByIndex(value) : nullptr;
}
template <class TableT>
auto TableList<TableT>::GetByIndex(std::string_view table, std::uint8_t value) const -> Entry* {
    TableT* t = GetDB(table);
    return t ? t->GetByIndex(value) : nullptr;
}
template <class TableT>
auto TableList<TableT>::GetByOrder(std::uint8_t table, int value) const -> Entry* {
    // The step is a full int here, so a negative one walks backwards.
    TableT* t = GetDB(table);
    return t ? t->GetByOrder(value) : nullptr;
}
template <class TableT>
auto TableList<TableT>::GetByOrder(std::string_view table, int value) const -> Entry* {
    TableT* t = GetDB(table);
    return t ? t->GetByOrder(value) : nullptr;
}
template <class TableT>
auto TableList<TableT>::GetByID(std::uint8_t table, std::uint8_t value) const -> Entry* {
    // A missing table gives null, whereas an unknown id in a table that has entries falls back to
    // the first of them.
    TableT* t = GetDB(table);
    return t ? t->GetByID(value) : nullptr;
}
template <class TableT>
auto TableList<TableT>::GetByID(std::string_view table, std::uint8_t value) const -> Entry* {
    TableT* t = GetDB(table);
    return t ? t->GetByID(value) : nullptr;
}
template <class TableT>
auto TableList<TableT>::GetByName(std::uint8_t table, std::string_view value) const -> Entry* {
    TableT* t = GetDB(table);
    return t ? t->GetByName(value) : nullptr;
}
template <class TableT>
auto TableList<TableT>::GetByName(std::string_view table, std::string_view value) const -> Entry* {
    TableT* t = GetDB(table);
    return t ? t->GetByName(value) : nullptr;
}

template class TableList<DB0>;
template class TableList<DBM0>;
template class TableList<DBS0>;

}  // namespace Quarn::Asset::Detail
