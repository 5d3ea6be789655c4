#pragma once
// The base of the controls: whether the player may use it, and the visual state the window
// client tints its target graphic by. A control is interactable when its own flag is set and
// every group above it allows interaction.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    static void Bind(TypeBuilder<ColorBlock>& type);
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // The colour of the current state.
    Color StateColor() const;

    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& value) { colors_ = value; }
    // The graphic tinted by the state; its own object's graphic when none is set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* value);

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnDisable() override;

    static void Bind(TypeBuilder<Selectable>& type);

protected:
    Selectable() = default;

private:
    bool interactable_ = true;
    ColorBlock colors_;
    Handle<Graphic> targetGraphic_;
    bool inside_ = false;
    bool down_ = false;
};

}  // namespace Quarn::Engine
