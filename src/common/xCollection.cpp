#include "common/xCollection.h"

namespace Quarn::xCollection {

// The pairs are built once here rather than in every file that holds a collection.
template struct KeyValuePair<std::int32_t, Engine::Handle<Engine::Transform>>;
template struct KeyValuePair<std::string, bool>;
template struct KeyValuePair<std::string, std::uint8_t>;
template struct KeyValuePair<std::string, Color>;
template struct KeyValuePair<std::string, float>;
template struct KeyValuePair<std::string, std::int32_t>;
template struct KeyValuePair<std::string, std::string>;
template struct KeyValuePair<std::string, Engine::Handle<Engine::Transform>>;

}  // namespace Quarn::xCollection
