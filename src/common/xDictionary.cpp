/*
 * Fills the run-time maps from their designer lists, with one shared Fill behind each collection's
 * Setup.
 */
#include "common/xDictionary.h"

#include "engine/platform/Log.h"

namespace Quarn::xDictionary {

namespace Detail {
namespace {

// Overloads for both key types let the one template below print either in its error line.
std::string KeyText(const std::string& key) {
    return key;
}
std::string KeyText(std::int32_t key) {
    return std::to_string(key);
}

}  // namespace

template <class Pair, class Map>
bool Collection<Pair, Map>::Fill(std::string_view name) {
    // A null list (scene data may write null) adds nothing.
    for (const Pair& pair : _dictionary) {
        // try_emplace leaves an existing entry untouched, so the first value stands: with "a" 1,
        // "b" 2, "a" 3 the map keeps "a" as 1 and "b" as 2.
        if (!dictionary.try_emplace(pair.key, pair.value).second) {
            Engine::Debug::LogError(std::string(name) +
                                    ".Setup: key already present: " + KeyText(pair.key));
            return false;
        }
    }
    return true;
}

// Fill's body is visible only in this file, so a new collection type needs its own instantiation
// here.
template struct Collection<xCollection::IntTransform, IntTransform::MapType>;
template struct Collection<xCollection::StringBool, StringBool::MapType>;
template struct Collection<xCollection::StringByte, StringByte::MapType>;
template struct Collection<xCollection::StringFloat, StringFloat::MapType>;
template struct Collection<xCollection::StringTransform, StringTransform::MapType>;

}  // namespace Detail

bool IntTransform::Setup() {
    return Fill("IntTransform");
}
bool StringBool::Setup() {
    return Fill("StringBool");
}
bool StringByte::Setup() {
    return Fill("StringByte");
}
bool StringFloat::Setup() {
    return Fill("StringFloat");
}
bool StringTransform::Setup() {
    return Fill("StringTransform");
}

}  // namespace Quarn::xDictionary
