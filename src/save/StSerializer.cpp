/*
 * Converts between save records, value lists and stream bytes. A record fills a value list, which
 * FlatStream writes directly when it can and which otherwise becomes a graph of Nrbf objects for
 * the generic codec. Reading tries the same two routes in the same order, then hands the list to
 * the factory registered for its class. The helpers signal failure by throwing, and the public
 * conversions turn that into one warning and an empty result. A class must be registered before a
 * stream naming it is read, because the registry is consulted at the moment of building.
 */
#include "save/StSerializer.h"

#include <exception>
#include <map>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "save/FlatStream.h"
#include "save/nrbf/Nrbf.h"

namespace Quarn::Serialization::Generic {

namespace {

namespace N = Nrbf;

// Why a stream or a record does not convert; caught inside this file only.
struct MapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A function-local static is constructed on first use, so registration also works from static
// initialisers in other files. The transparent comparator lets a string_view be looked up without
// building a string. Nothing here locks the map, so registration must not run alongside lookups on
// another thread.
std::map<std::string, StSerializer::Factory, std::less<>>& Registry() {
    static std::map<std::string, StSerializer::Factory, std::less<>> registry;
    return registry;
}

const std::string& LibraryName() {
    static const std::string name(StSerializer::kLibraryName);
    return name;
}

// Array<T> keeps bools in slots; the codec keeps them in a std::vector<bool>.
template <class T>
auto ToElements(const Array<T>& a) {
    if constexpr (std::is_same_v<T, bool>) {
        std::vector<bool> out;
        out.reserve(a.Items().size());
        for (const auto& slot : a.Items()) out.push_back(slot.value);
        return out;
    } else {
        return a.Items();
    }
}

template <class T>
Array<T> FromElements(const std::vector<T>& v) {
    if constexpr (std::is_same_v<T, bool>) {
        std::vector<Engine::Detail::BoolSlot> slots(v.begin(), v.end());
        return Array<bool>(std::move(slots));
    } else {
        return Array<T>(v);
    }
}

// Declared ahead because ToMember and ToGraph call each other, adding one to depth for each level
// of nested record.
N::ClassPtr ToGraph(const ValueList& info, int depth);

// One value-list entry as a member of a class record.
N::Member ToMember(const Entry& e, int depth) {
    N::Member m;
    m.name = e.name;
    const Value& v = e.value;
    const std::size_t index = v.index();
    if (index == 0) {
        m.type = N::TypeInfo::Object();
        m.value = N::Null{};
    } else if (index < kFirstPrimitive + kPrimitiveCount) {
        std::visit(
            [&](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                // The visitor is instantiated for every alternative of the value, including those
                // the codec cannot hold, so these must be discarded at compile time; the index
                // test above keeps them from arriving here at run time. Naming the exact
                // alternative prevents a conversion between numeric types.
                if constexpr (std::is_constructible_v<N::Value, X> &&
                              !std::is_same_v<X, std::monostate>) {
                    m.value = N::Value(std::in_place_type<X>, x);
                }
            },
            v);
        // Derived from the value just stored, so the declared type and the payload cannot
        // disagree; this must stay after the visit.
        m.type = N::TypeInfo::Primitive(*N::PrimitiveOf(m.value));
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        // A text that is not UTF-8 would be written, but never read back.
        if (!FlatStream::IsValidUtf8(*s))
            throw MapError("a text that is not UTF-8: " + std::string(e.name));
        m.type = N::TypeInfo::String();
        m.value = *s;
    } else if (const auto* texts = std::get_if<Array<Text>>(&v)) {
        std::vector<N::Value> items;
        items.reserve(texts->Items().size());
        for (const Text& t : texts->Items()) {
            if (t && !FlatStream::IsValidUtf8(*t))
                throw MapError("a text that is not UTF-8: " + std::string(e.name));
            // A null text stays a null element, distinct from an empty string.
            if (t)
                items.emplace_back(*t);
            else
                items.emplace_back(N::Null{});
        }
        m.type = N::TypeInfo::StringArray();
        m.value = N::ArrayObject::Make(N::TypeInfo::String(), std::move(items));
    } else if (const auto* rec = std::get_if<RecordPtr>(&v)) {
        // A null pointer has no object to ask for its class, so the slot is declared as Object.
        if (!*rec) {
            m.type = N::TypeInfo::Object();
            m.value = N::Null{};
            return m;
        }
        // Each nested record gets a fresh list, since the outer list is still being walked by
        // ToGraph. The class name comes from the virtual call, so the stream names the object's
        // actual class.
        ValueList nested{std::string((*rec)->FullClassName())};
        (*rec)->GetObjectData(nested);
        m.type = N::TypeInfo::Class(nested.ClassName(), LibraryName());
        m.value = ToGraph(nested, depth + 1);
    } else if (const auto* recs = std::get_if<Array<RecordPtr>>(&v)) {
        // The element class comes from the entry and not from the elements, because an empty or
        // all-null array could not supply one.
        if (e.className.empty())
            throw MapError("array of records without an element class: " + std::string(e.name));
        std::vector<N::Value> items;
        items.reserve(recs->Items().size());
        for (const RecordPtr& r : recs->Items()) {
            if (!r) {
                items.emplace_back(N::Null{});
                continue;
            }
            ValueList nested{std::string(r->FullClassName())};
            r->GetObjectData(nested);
            items.emplace_back(ToGraph(nested, depth + 1));
        }
        // The member's declared type carries the brackets and the array's element type does not:
        // an entry of class Quarn.Info.OnlineProfile is declared as Quarn.Info.OnlineProfile[] and
        // holds elements of Quarn.Info.OnlineProfile.
        m.type = N::TypeInfo::Class(std::string(e.className) + "[]", LibraryName());
        m.value = N::ArrayObject::Make(N::TypeInfo::Class(std::string(e.className), LibraryName()),
                                       std::move(items));
    } else {
        // A primitive array: its position among the arrays is its element's primitive order.
        std::visit(
            [&](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                if constexpr (requires { x.Items(); } && !std::is_same_v<X, Array<Text>> &&
                              !std::is_same_v<X, Array<RecordPtr>>) {
                    // Keeps a null primitive array distinct from an empty one, which is still
                    // written as an array with its element type.
                    if (x.IsNull()) {
                        m.type = N::TypeInfo::Object();
                        m.value = N::Null{};
                        return;
                    }
                    auto array = N::ArrayObject::MakePrimitive(N::PrimitiveElements(ToElements(x)));
                    // Reads the element type through the array pointer, so it has to come before
                    // the move on the next line.
                    m.type = N::TypeInfo::PrimitiveArray(N::PrimitiveTypeOf(array->primitives));
                    m.value = std::move(array);
                }
            },
            v);
    }
    return m;
}

N::ClassPtr ToGraph(const ValueList& info, int depth) {
    // The root is depth 0, so a chain of 33 records (depths 0 to 32) passes and a 34th throws.
    // This also ends the recursion for records that refer to each other in a cycle. ToList applies
    // the same bound when reading.
    if (depth > 32) throw MapError("records nested too deeply");
    // A list can carry a failure noted while it was being filled; it is raised here, before an
    // incomplete set of entries is turned into members.
    if (info.Failed()) throw MapError(info.FailReason());
    if (info.ClassName().empty()) throw MapError("record without a class name");
    auto object = std::make_shared<N::ClassObject>();
    object->className = info.ClassName();
    object->libraryName = LibraryName();
    object->members.reserve(info.Size());
    for (const Entry& e : info.Entries()) object->members.push_back(ToMember(e, depth));
    return object;
}

RecordPtr Build(const N::ClassObject& object, int depth);

// Turns a decoded array into the matching Array value. className is an output that is set for
// record arrays and left alone for the others.
Value FromArray(const N::ArrayObject& a, std::string& className, int depth) {
    const bool single = a.kind == N::ArrayKind::Single && a.lengths.size() == 1;
    if (!single) throw MapError("only single-dimension arrays map into records");
    if (a.IsPrimitive()) {
        return std::visit([](const auto& items) -> Value { return FromElements(items); },
                          a.primitives);
    }
    bool allTexts = a.elementType.binaryType == N::BinaryType::String;
    bool allRecords = a.elementType.binaryType == N::BinaryType::Class;
    if (a.elementType.binaryType == N::BinaryType::Object) {
        // Elements typed Object: the elements themselves say what the array holds.
        allTexts = allRecords = true;
        // Nulls fit either kind. For example, a text and a null leave allTexts true and give a
        // text array, while a text and a record clear both flags and end at the final throw.
        for (const N::Value& v : a.elements) {
            if (!std::holds_alternative<std::string>(v) && !N::IsNull(v)) allTexts = false;
            if (!std::holds_alternative<N::ClassPtr>(v) && !N::IsNull(v)) allRecords = false;
        }
        // An empty array passes both tests as well, so it too becomes a text array.
        if (allTexts && allRecords) allRecords = false;  // all null: a text array will do
    }
    if (allTexts) {
        std::vector<Text> texts;
        texts.reserve(a.elements.size());
        for (const N::Value& v : a.elements) {
            if (const auto* s = std::get_if<std::string>(&v))
                texts.emplace_back(*s);
            else if (N::IsNull(v))
                texts.emplace_back(std::nullopt);
            else
                throw MapError("a text array holds something else");
        }
        return Array<Text>(std::move(texts));
    }
    if (allRecords) {
        className = a.elementType.className;
        std::vector<RecordPtr> records;
        records.reserve(a.elements.size());
        for (const N::Value& v : a.elements) {
            if (const auto* c = std::get_if<N::ClassPtr>(&v)) {
                // A failed element throws out of the whole conversion, so a record array is not
                // returned with some of its elements dropped.
                records.push_back(Build(**c, depth + 1));
                // When the element type has no class name of its own, the first non-null record
                // supplies it.
                if (className.empty()) className = (*c)->className;
            } else if (N::IsNull(v)) {
                records.push_back(nullptr);
            } else {
                throw MapError("a record array holds something else");
            }
        }
        return Array<RecordPtr>(std::move(records));
    }
    throw MapError("an array of this element type does not map into records");
}

ValueList ToList(const N::ClassObject& object, int depth) {
    if (depth > 32) throw MapError("records nested too deeply");
    ValueList info(object.className);
    for (const N::Member& m : object.members) {
        Value value;
        std::string className;
        std::visit(
            [&](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<X, N::ClassPtr>) {
                    className = x->className;
                    value = Build(*x, depth + 1);
                } else if constexpr (std::is_same_v<X, N::ArrayPtr>) {
                    value = FromArray(*x, className, depth);
                } else {
                    // Keeps the exact alternative the codec decoded, so a stored byte does not
                    // turn into a wider number.
                    value = Value(std::in_place_type<X>, x);
                }
            },
            m.value);
        // Checked before adding, so a repeated name fails the stream instead of one of the two
        // values silently winning.
        if (info.Find(m.name)) throw MapError("member written twice: " + m.name);
        info.Add(m.name, std::move(value), std::move(className));
    }
    return info;
}

// The reference stays usable after the lookup because map nodes do not move when other classes are
// added.
const StSerializer::Factory& FactoryOf(std::string_view className) {
    const auto& registry = Registry();
    const auto it = registry.find(className);
    if (it == registry.end()) throw MapError("class not registered: " + std::string(className));
    return it->second;
}

// The factory is looked up first, so an unregistered class is refused before its members are
// converted. ToList then builds nested records completely before the outer factory runs.
RecordPtr Build(const N::ClassObject& object, int depth) {
    const auto& factory = FactoryOf(object.className);
    RecordPtr record = factory(ToList(object, depth));
    if (!record) throw MapError("record not rebuilt: " + object.className);
    return record;
}

void FailSerialize() {
    Engine::Debug::LogWarning("Fail Serialize");
}

// The value list of one Serialize or Deserialize: the thread's own list, emptied and reused so
// that a save allocates only its stream and a load only its record. A Serialize reached from
// inside a record's GetObjectData, while that list is in use, gets a list of its own.
class ScratchList {
public:
    explicit ScratchList(std::string_view className) {
        thread_local ValueList shared;
        thread_local bool busy = false;
        if (busy) {
            own_.emplace(std::string(className));
            list_ = &*own_;
            return;
        }
        busy = true;
        busy_ = &busy;
        shared.Clear(className);
        list_ = &shared;
    }
    // busy_ is set just for the holder of the shared list, so a nested user with its own list does
    // not release the outer claim. The release also happens while an exception unwinds, which
    // leaves the thread's list usable after a failed conversion.
    ~ScratchList() {
        if (busy_) *busy_ = false;
    }
    // A copy would clear the busy flag a second time, or point at a list inside the object it was
    // copied from.
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    ValueList& operator*() { return *list_; }

private:
    ValueList* list_ = nullptr;
    bool* busy_ = nullptr;
    std::optional<ValueList> own_;
};

}  // namespace

// Registering a name again replaces its earlier factory.
void StSerializer::Register(std::string fullClassName, Factory factory) {
    Registry()[std::move(fullClassName)] = std::move(factory);
}

bool StSerializer::IsRegistered(std::string_view fullClassName) {
    return Registry().contains(fullClassName);
}

void StSerializer::FailDeserialize(std::string_view record) {
    if (record.empty()) {
        Engine::Debug::LogWarning("Fail Deserialize");
        return;
    }
    Engine::Debug::LogWarning("Fail Deserialize: " + std::string(record));
}

// Flat records take the direct path; anything else goes through the generic codec.
std::vector<std::uint8_t> StSerializer::Encode(const ValueList& info) {
    std::vector<std::uint8_t> out;
    // When the direct path declines, whatever it left in out is dropped with the local, and the
    // graph is built from the list afresh.
    if (FlatStream::Write(info, kLibraryName, out)) return out;
    return N::Write(N::Value(ToGraph(info, 0)));
}

std::optional<std::vector<std::uint8_t>> StSerializer::Write(const ValueList& info) {
    try {
        return Encode(info);
    } catch (const std::exception&) {
        FailSerialize();
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> StSerializer::Serialize(const ISerializable& source) {
    try {
        // The list is borrowed until this object is destroyed, so it must outlive the call to
        // Encode.
        ScratchList scratch(source.FullClassName());
        ValueList& info = *scratch;
        source.GetObjectData(info);
        return Encode(info);
    } catch (const std::exception&) {
        FailSerialize();
        return std::nullopt;
    }
}

RecordPtr StSerializer::Rebuild(std::span<const std::uint8_t> data, bool& isNull,
                                std::string_view recordName) {
    // Both a null root and a failure return nullptr; isNull tells them apart. TryDeserialize
    // clears its target for the first and leaves it alone for the second.
    isNull = false;
    try {
        ScratchList scratch({});
        ValueList& flat = *scratch;
        if (FlatStream::Read(data, flat)) {
            // The factory receives the thread's reusable list, so a record must copy what it keeps
            // and not hold references into it.
            RecordPtr record = FactoryOf(flat.ClassName())(flat);
            if (!record) throw MapError("record not rebuilt: " + flat.ClassName());
            return record;
        }
        const N::Value root = N::Read(data);
        if (N::IsNull(root)) {
            isNull = true;
            return nullptr;
        }
        const auto* object = std::get_if<N::ClassPtr>(&root);
        if (!object) throw MapError("the stream's root is not a record");
        return Build(**object, 0);
    } catch (const std::exception&) {
        FailDeserialize(recordName);
        return nullptr;
    }
}

RecordPtr StSerializer::Deserialize(std::span<const std::uint8_t> data) {
    bool isNull = false;
    return Rebuild(data, isNull, {});
}

std::optional<ValueList> StSerializer::ReadList(std::span<const std::uint8_t> data) {
    try {
        // A list of its own and not the scratch one, since it is handed to the caller.
        ValueList flat;
        if (FlatStream::Read(data, flat)) {
            // Called for its throw when the class is not registered; the factory itself is not
            // used.
            FactoryOf(flat.ClassName());
            return flat;
        }
        const N::Value root = N::Read(data);
        const auto* object = std::get_if<N::ClassPtr>(&root);
        // A null root holds no pointer to a class object, so here it counts as a failure, unlike
        // in Rebuild.
        if (!object) throw MapError("the stream's root is not a record");
        // ToList checks the classes of nested records but not of the object it is given, so the
        // root is checked here.
        FactoryOf((*object)->className);
        return ToList(**object, 0);
    } catch (const std::exception&) {
        FailDeserialize({});
        return std::nullopt;
    }
}

}  // namespace Quarn::Serialization::Generic
