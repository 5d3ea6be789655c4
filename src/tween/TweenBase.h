#pragma once
// The base of every tween kind: a component that turns a ratio into the value of one property
// of its scene object. A tween keeps no time; a motor or a caller (a gauge) hands it ratios
// through SetBaseRatio. Ratios outside 0..1 reach the kind unchanged unless isClamped is set.
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tween {

class TweenBase : public Engine::Component {
public:
    // Only tweens with this set are driven: a motor drops the others when it registers, and a
    // tween that clears it later ignores every ratio.
    bool canWork = false;
    bool isClamped = false;

    // Finds and keeps the component the kind changes. Runs when the tween is created and again
    // when a motor registers it, so it is safe to run twice.
    virtual void Prepare() {}

    void SetBaseRatio(float value);

    void Awake() override { Prepare(); }

    static void Bind(Engine::TypeBuilder<TweenBase>& type);

protected:
    TweenBase() = default;

    virtual void SetRatio(float /*value*/) {}

    // A kind that has nothing to act on (its component is missing, or a reference that scene
    // data must fill is empty) says so once, naming itself, its object and what it lacks, and
    // leaves the ratio unapplied; it says so again only after it has had something to act on.
    void Missing(std::string_view what);
    void Found() { missingReported_ = false; }

    // A component of the object's own, kept: for a reference that scene data may fill, only
    // when it is empty.
    template <class C>
    void FindIfUnset(Engine::Handle<C>& held) {
        if (!held) held = gameObject().GetComponent<C>();
    }
    template <class C>
    void FindOwn(Engine::Handle<C>& held) {
        held = gameObject().GetComponent<C>();
    }

    // The component a kind acts on: the one held, else (when it is gone or was never found)
    // what Prepare finds now; null after saying what is missing.
    template <class C>
    C* Target(Engine::Handle<C>& held, std::string_view missing) {
        C* target = held.Get();
        if (!target) {
            Prepare();
            target = held.Get();
        }
        if (!target) {
            Missing(missing);
            return nullptr;
        }
        Found();
        return target;
    }

private:
    bool missingReported_ = false;
};

}  // namespace Quarn::Tween
