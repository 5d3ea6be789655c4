#pragma once
// Keyed collections: a lookup table set in scene data. The designer list `_dictionary`
// is what scene data stores ({"_dictionary": [{"key": "Body", "value": 2}, ...]}); the run-time
// map `dictionary` starts empty, is never stored and is not copied by cloning. Setup() adds the
// list to the map; code may also fill or replace the map itself.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "common/Array.h"
#include "common/xCollection.h"
#include "engine/math/Math.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::xDictionary {

namespace Detail {

template <class Pair, class Map>
struct Collection {
    using PairType = Pair;
    using MapType = Map;

    Array<Pair> _dictionary = Array<Pair>::New(0);
    Map dictionary;

    template <class Self>
    static void Bind(Engine::TypeBuilder<Self>& type) {
        type.Field("_dictionary", &Collection::_dictionary);
    }

protected:
    // The work of Setup(); `name` names the collection type in the error line.
    bool Fill(std::string_view name);
};

}  // namespace Detail

// Setup() adds the designer list's pairs to the map in list order, without clearing it first,
// so it is meant to run once. A key that is already in the map (repeated in the list, put there
// by code, or left from an earlier Setup) is an error in the scene data: Setup() stops at that
// pair, keeping the pairs before it and skipping it and every later one, logs the error line
// "<collection>.Setup: key already present: <key>" and returns false. Otherwise it returns true.

struct IntTransform
    : Detail::Collection<xCollection::IntTransform,
                         std::map<std::int32_t, Engine::Handle<Engine::Transform>>> {
    bool Setup();
};
struct StringBool
    : Detail::Collection<xCollection::StringBool, std::map<std::string, bool, std::less<>>> {
    bool Setup();
};
struct StringByte : Detail::Collection<xCollection::StringByte,
                                       std::map<std::string, std::uint8_t, std::less<>>> {
    bool Setup();
};
struct StringFloat
    : Detail::Collection<xCollection::StringFloat, std::map<std::string, float, std::less<>>> {
    bool Setup();
};
struct StringTransform
    : Detail::Collection<xCollection::StringTransform,
                         std::map<std::string, Engine::Handle<Engine::Transform>, std::less<>>> {
    bool Setup();
};

}  // namespace Quarn::xDictionary
