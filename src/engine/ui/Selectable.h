#pragma once
// The base of the controls: whether the player may use it, and the visual state the window
// client tints its target graphic by. A control is interactable when its own flag is set and
// every group above it allows interaction. It shows as highlighted while the pointer is over it
// or the keyboard's focus is shown on it (UiNavigation).
#include "engine/containers/Notification.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Engine {

class Graphic;

// Tints multiply the graphic's colour: a highlight above 1 brightens it.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{1.25f, 1.25f, 1.25f, 1};
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    static void Bind(TypeBuilder<ColorBlock>& type);
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class MoveDirection;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    // Every press that a button, toggle or dropdown takes (by pointer, key or pad), with the
    // control: the UI's click sound hears them all in one place.
    static inline Notification<Selectable&> onPress;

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

    // The keyboard's Enter (or the pad's A) on the focused control: by default a click, to every
    // component of its object that hears clicks, while it is interactable.
    virtual void OnSubmit();
    // A direction key on the focused control; true when the control took it (a slider takes
    // its own axis), so the focus stays.
    virtual bool OnMove(MoveDirection direction);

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
