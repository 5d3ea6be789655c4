#pragma once
// Group components mirror their own enabled state onto lists of other scene objects: enabling
// one switches its sets on or off, disabling it does the opposite. Each kind says what
// switching means (showing objects, playing motors).
#include "common/Array.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tween {

class RefBaseGroup : public Engine::Component {
public:
    bool canWork = true;  // when false the group ignores its own enabling and disabling

    void Awake() override { Register(); }
    void OnEnable() override { IsActived(true); }
    void OnDisable() override { IsActived(false); }

    virtual void Register() {}
    virtual void SetActived(bool value);
    // Poses the sets as SetActived would leave them, without playing anything.
    virtual void EditorSetActived(bool value);

    static void Bind(Engine::TypeBuilder<RefBaseGroup>& type);

protected:
    RefBaseGroup() = default;

    // The objects of an array slot by slot; an empty slot is an error line naming it.
    template <class F>
    void EachObject(const Array<Engine::Handle<Engine::GameObject>>& objects, const char* array,
                    F&& f) const {
        for (int i = 0; i < objects.Length(); ++i) {
            if (Engine::GameObject* g = objects[i].Get())
                f(*g);
            else
                EmptySlot(array, i);
        }
    }

private:
    // The one path from the enable and disable steps to the kind. There is no scene editor
    // that opens a scene without running it, so the group always acts as in a running game.
    void IsActived(bool value) {
        if (canWork) SetActived(value);
    }
    void EmptySlot(const char* array, int slot) const;
};

// Shows and hides objects: `True` follows the group, `Inverse` does the opposite, `False` is
// hidden when the group is switched on and left alone when it is switched off.
class RefGameObject : public RefBaseGroup {
public:
    Array<Engine::Handle<Engine::GameObject>> True, Inverse, False;

    void SetActived(bool value) override;
    void EditorSetActived(bool value) override { SetActived(value); }

    static void Bind(Engine::TypeBuilder<RefGameObject>& type);
};

}  // namespace Quarn::Tween
