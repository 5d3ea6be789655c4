#pragma once
// Thin components that let scene events drive widgets: a named event, and wrappers that expose
// a button's, a dropdown's, an image's and a slider's operations. Each wrapper finds its widget
// on its own object when it wakes; without one, its operations do nothing.
#include <string>

#include "common/xDictionary.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"

namespace Quarn {

// A marker on a widget, with no behaviour.
class ButtonHelper : public Engine::Component {};

// Broadcasts "ShotButton" on the messenger when its widget is clicked.
class FxButton : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(const Engine::PointerEventData& data) override;
};

class OnEvent : public Engine::Component {
public:
    Engine::EventHook onEvent;
    void Work() { onEvent.Raise(); }
    static void Bind(Engine::TypeBuilder<OnEvent>& type);
};

class xButton : public Engine::Component {
public:
    // Runs the button's own click event, as if it had been clicked.
    void OnClick();
    void Awake() override;
    static void Bind(Engine::TypeBuilder<xButton>& type);

private:
    Engine::Handle<Engine::Button> button_;
};

class xDropdown : public Engine::Component {
public:
    int valueCurrent = 0;
    xDictionary::StringByte stringByte;  // option names to option numbers

    // The widget keeps the value within its options and tells its own event of a change.
    void Select(int value);
    // The option stored under the name, 0 when the name is not there.
    void Select(const std::string& value);
    void Awake() override;
    static void Bind(Engine::TypeBuilder<xDropdown>& type);

private:
    Engine::Handle<Engine::Dropdown> dropdown_;
};

class xImage : public Engine::Component {
public:
    float fillMultiplier = 1;
    // The fill amount becomes fillMultiplier × value (the image keeps it within 0..1).
    void Fill(float value);
    void Awake() override;
    static void Bind(Engine::TypeBuilder<xImage>& type);

private:
    Engine::Handle<Engine::Image> image_;
};

class xSlider : public Engine::Component {
public:
    // The slider keeps its value within its range and tells its own event of a change.
    void AddValue(float value);
    void Awake() override;
    static void Bind(Engine::TypeBuilder<xSlider>& type);

private:
    Engine::Handle<Engine::Slider> slider_;
};

}  // namespace Quarn
