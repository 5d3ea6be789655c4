#pragma once
// Every scene object and component is an Object with a generational id. Handles hold ids, not
// pointers, and read as null once the object is gone.
#include <cstdint>
#include <string>

namespace Quarn::Engine {

struct ObjectId {
    std::uint32_t index = 0;  // slot in the object table; 0 is null
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return id_; }

    // The object behind an id, or null once it has been destroyed.
    static Object* Find(ObjectId id);

protected:
    Object();

private:
    ObjectId id_;
};

}  // namespace Quarn::Engine
