#pragma once
// Pointer events and the interfaces that components implement to hear them. An event goes to
// the object of the topmost graphic under the pointer that accepts hits, or, when no component
// there hears that kind of event, to the nearest ancestor where one does; every component of
// that object that hears it is called. Drags and the release stay with the object that took the
// press, wherever the pointer goes.
#include "engine/math/Math.h"

namespace Quarn::Engine {

class GameObject;

// The mouse is pointer -1; touches are 0 and up.
inline constexpr int kMousePointerId = -1;

struct PointerEventData {
    int pointerId = kMousePointerId;
    Vector2 position{};       // screen pixels, origin at the bottom left
    Vector2 delta{};          // since the pointer's previous event
    Vector2 pressPosition{};  // where the press began
    bool dragging = false;
    // The object of the graphic under the pointer (null over nothing), and the objects that
    // took the press and the drag (null when none did).
    GameObject* pointerCurrentRaycast = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace Quarn::Engine
