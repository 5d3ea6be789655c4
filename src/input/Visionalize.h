#pragma once
// Gauges that show a named axis as the vehicle receives it (read through MnInput every frame):
// the value times `multiplier`, made positive with `isAbs`, eased by `lerpSpeed` a second, then
// shown as an image's fill, a rectangle's height, a turn about Z in degrees, a blend of two
// scales, a slider's value or a height above the parent. The joystick kind shows two axes as a
// knob's place, never further than `multiplier` from the centre. They only display.
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Quarn {

class Visionalize : public Engine::Component {
public:
    float multiplier = 1;
    bool isAbs = false;
    std::string nameAxis;
    float lerpSpeed = 4;

    float valueRaw() const { return valueRaw_; }
    float value() const { return value_; }
    float valueSmooth() const { return valueSmooth_; }

    static void Bind(Engine::TypeBuilder<Visionalize>& type);

protected:
    // Reads the axis into the raw, scaled and eased values.
    void GetAxis(std::string_view axis);
    // The share of the remaining gap that easing covers this frame.
    float EaseFraction() const;

    float valueRaw_ = 0;
    float value_ = 0;
    float valueSmooth_ = 0;
};

class VisionalizeFill : public Visionalize {
public:
    void Awake() override;
    void Update() override;
    static void Bind(Engine::TypeBuilder<VisionalizeFill>& type) { type.Base<Visionalize>(); }

private:
    Engine::Handle<Engine::Image> image_;
};

class VisionalizeHeight : public Visionalize {
public:
    void Awake() override;
    void Update() override;
    static void Bind(Engine::TypeBuilder<VisionalizeHeight>& type) { type.Base<Visionalize>(); }

private:
    Engine::Handle<Engine::RectTransform> rect_;
};

class VisionalizeRotate : public Visionalize {
public:
    void Update() override;
    static void Bind(Engine::TypeBuilder<VisionalizeRotate>& type) { type.Base<Visionalize>(); }
};

class VisionalizeScale : public Visionalize {
public:
    Engine::Vector3 vectorMin{0, 0, 0};
    Engine::Vector3 vectorMax{1, 1, 1};

    void Update() override;
    static void Bind(Engine::TypeBuilder<VisionalizeScale>& type);
};

class VisionalizeSlider : public Visionalize {
public:
    void Awake() override;
    void Update() override;
    static void Bind(Engine::TypeBuilder<VisionalizeSlider>& type) { type.Base<Visionalize>(); }

private:
    Engine::Handle<Engine::Slider> slider_;
};

class VisionalizeTranslate : public Visionalize {
public:
    void Update() override;
    static void Bind(Engine::TypeBuilder<VisionalizeTranslate>& type) { type.Base<Visionalize>(); }
};

class VisionalizeJoystick : public Visionalize {
public:
    std::string nameAxisX;
    std::string nameAxisY;

    Engine::Vector2 vectorSmooth() const { return vectorSmooth_; }

    void Update() override;
    static void Bind(Engine::TypeBuilder<VisionalizeJoystick>& type);

private:
    Engine::Vector2 rawVector_{};
    Engine::Vector2 vector_{};
    Engine::Vector2 vectorSmooth_{};
};

}  // namespace Quarn
