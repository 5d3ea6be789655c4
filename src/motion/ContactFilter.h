#pragma once
// Which other objects count for the contact events of OnCollider and OnTrigger: with no names
// and no tags every object counts, else those whose name or tag is listed (exact, case-sensitive).
#include <string>

#include "core/xEvent.h"
#include "engine/containers/Array.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class ContactFilter : public Engine::Component {
public:
    Engine::Array<std::string> otherName;
    Engine::Array<std::string> otherTag;
    EventHook onEnter;
    EventHook onExit;

    bool IsValid(const Engine::GameObject& other) const;

protected:
    template <class T>
    static void BindFilter(Engine::TypeBuilder<T>& type) {
        type.Field("otherName", &ContactFilter::otherName)
            .Field("otherTag", &ContactFilter::otherTag)
            .Field("onEnter", &ContactFilter::onEnter)
            .Field("onExit", &ContactFilter::onExit);
    }
    // onEnter or onExit, when the other object counts.
    void Fire(const Engine::GameObject& other, bool begun);
};

}  // namespace Quarn
