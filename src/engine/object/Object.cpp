#include "engine/object/Object.h"

#include <cassert>
#include <vector>

namespace Quarn::Engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so that index 0 means null
    std::vector<std::uint32_t> free;
};

// Never destroyed: objects still alive at exit may be freed after every other static.
ObjectTable& Table() {
    static ObjectTable& table = *new ObjectTable;
    return table;
}
}  // namespace

Object::Object() {
    ObjectTable& t = Table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& s = t.slots[id_.index];
    assert(s.object == this);
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(id_.index);
}

Object* Object::Find(ObjectId id) {
    const ObjectTable& t = Table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace Quarn::Engine
