#pragma once
// A group over a UI subtree: its alpha fades everything below it, and it can make the subtree
// let pointer hits through or its controls not interactable. Groups above it count too, unless it
// ignores its parent groups.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    // Kept within 0..1.
    float alpha() const { return alpha_; }
    void SetAlpha(float value);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // The enabled groups on the object and above it (to the first that ignores its parents):
    // whether all of them allow interaction, and the product of their alphas.
    static bool AllowsInteraction(const GameObject& object);
    static float AlphaOf(const GameObject& object);

    static void Bind(TypeBuilder<CanvasGroup>& type);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Quarn::Engine
