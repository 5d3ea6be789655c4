#pragma once
// The settings' music and sound-effect switches: a click turns the stored level from on (1) to
// off (0), or from anything else to on. Whenever one is enabled or clicked it shows its check
// mark exactly when the level is on and broadcasts the level of its mixer group in decibels
// ("refMasterMusic" or "refMasterEffect": 0 on, -80 off), which the mixer's listeners apply.
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Tarnwick {

class ToggleSound : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Handle<Engine::GameObject> checkmark;

    void OnEnable() override { Refresh(); }
    void OnPointerClick(const Engine::PointerEventData& data) override;

    void Refresh();
    void OnClick();

    static void Bind(Engine::TypeBuilder<ToggleSound>& type);

protected:
    // The stored level; false when there is no settings record.
    virtual bool Stored(float& value) const = 0;
    virtual void Store(float value) = 0;
    virtual std::string_view Message() const = 0;
};

class ToggleMusic : public ToggleSound {
public:
    static void Bind(Engine::TypeBuilder<ToggleMusic>& type) { type.template Base<ToggleSound>(); }

protected:
    bool Stored(float& value) const override;
    void Store(float value) override;
    std::string_view Message() const override { return "refMasterMusic"; }
};

class ToggleEffect : public ToggleSound {
public:
    static void Bind(Engine::TypeBuilder<ToggleEffect>& type) { type.template Base<ToggleSound>(); }

protected:
    bool Stored(float& value) const override;
    void Store(float value) override;
    std::string_view Message() const override { return "refMasterEffect"; }
};

}  // namespace Quarn::Tarnwick
