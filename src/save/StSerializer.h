#pragma once
// Turns save records into record streams and back. Only record classes registered here (by
// full class name) are ever built from a stream: a stream naming any other class, at its root
// or nested inside, does not rebuild and logs "Fail Deserialize".
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "save/ValueList.h"

namespace Quarn::Serialization::Generic {

class StSerializer {
public:
    // The code module every record stream names in its BinaryLibrary record.
    static constexpr std::string_view kLibraryName = "Tarnwick";

    using Factory = std::function<RecordPtr(const ValueList&)>;

    // Registers T (with its static kFullClassName and rebuilding constructor from a ValueList).
    template <class T>
    static void Register() {
        Register(std::string(T::kFullClassName),
                 [](const ValueList& info) -> RecordPtr { return std::make_shared<T>(info); });
    }
    static void Register(std::string fullClassName, Factory factory);
    static bool IsRegistered(std::string_view fullClassName);

    // The stream of the record, or nothing (and "Fail Serialize") when it cannot be written.
    static std::optional<std::vector<std::uint8_t>> Serialize(const ISerializable& source);
    // The rebuilt record, or nothing: "Fail Deserialize" unless the stream's root is null.
    static RecordPtr Deserialize(std::span<const std::uint8_t> data);

    // Sets the target to the rebuilt record when it is a T, to nothing for a null root, and
    // otherwise leaves it alone and logs "Fail Deserialize: " and the record's name (`record`,
    // or else T's class name without its namespace). True when the target was set.
    template <class T>
    static bool TryDeserialize(std::shared_ptr<T>& target, std::span<const std::uint8_t> data,
                               std::string_view record = {}) {
        if (record.empty()) {
            record = T::kFullClassName;
            record.remove_prefix(record.rfind('.') + 1);
        }
        bool isNull = false;
        RecordPtr rebuilt = Rebuild(data, isNull, record);
        if (isNull) {
            target.reset();
            return true;
        }
        if (!rebuilt) return false;
        auto cast = std::dynamic_pointer_cast<T>(rebuilt);
        if (!cast) {
            FailDeserialize(record);
            return false;
        }
        target = std::move(cast);
        return true;
    }

    // The stream of a value list as it stands (its class name is the list's), or nothing
    // (and "Fail Serialize"). Records go through Serialize; this serves tools and tests.
    static std::optional<std::vector<std::uint8_t>> Write(const ValueList& info);
    // The value list of a stream whose root is a registered record class, or nothing (and
    // "Fail Deserialize"); nested records are rebuilt as Deserialize does.
    static std::optional<ValueList> ReadList(std::span<const std::uint8_t> data);

private:
    // Throws when the list cannot be written.
    static std::vector<std::uint8_t> Encode(const ValueList& info);
    static RecordPtr Rebuild(std::span<const std::uint8_t> data, bool& isNull,
                             std::string_view recordName);
    // "Fail Deserialize", followed by ": " and the record's name when it is known.
    static void FailDeserialize(std::string_view record);
};

}  // namespace Quarn::Serialization::Generic
