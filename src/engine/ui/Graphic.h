#pragma once
// Something the window client draws in a UI rectangle: a colour and whether it takes pointer
// hits. A graphic on an object without a rectangle gets one when it wakes.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

class RectTransform;

class Graphic : public Component {
public:
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(Color value) { color_ = value; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // Its object's rectangle (one is added when the graphic wakes, if the object had none).
    RectTransform* rectTransform() const;

    void Awake() override;
    static void Bind(TypeBuilder<Graphic>& type);

protected:
    Graphic();

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace Quarn::Engine
