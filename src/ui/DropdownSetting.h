#pragma once
// The settings' dropdowns of a stored byte: the control mode, the layout of the on-screen
// controls and the camera. Option n stands for the value n. The dropdown shows the stored value
// whenever it is enabled and stores the player's choice at once (the settings record saves
// itself on a change).
//
// A value outside the dropdown's options is neither shown nor stored: a stored value the list
// does not have leaves the dropdown as it is, and a choice such as -1 (which a byte would keep
// as 255) is ignored.
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Dropdown.h"

namespace Quarn::Tarnwick {

class DropdownSetting : public Engine::Component {
public:
    // Fetched from its own object when created.
    Engine::Handle<Engine::Dropdown> dropdown;

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;

    void Refresh();
    void OnValueChanged(int value);

    static void Bind(Engine::TypeBuilder<DropdownSetting>& type);

protected:
    // The stored value; false when there is no settings record to read.
    virtual bool Stored(std::uint8_t& value) const = 0;
    virtual void Store(std::uint8_t value) = 0;
};

// 0 tilt, 1 steering wheel, 2 buttons, 3 hardware controller.
class DropdownControl : public DropdownSetting {
public:
    static void Bind(Engine::TypeBuilder<DropdownControl>& type) {
        type.template Base<DropdownSetting>();
    }

protected:
    bool Stored(std::uint8_t& value) const override;
    void Store(std::uint8_t value) override;
};

class DropdownLayout : public DropdownSetting {
public:
    static void Bind(Engine::TypeBuilder<DropdownLayout>& type) {
        type.template Base<DropdownSetting>();
    }

protected:
    bool Stored(std::uint8_t& value) const override;
    void Store(std::uint8_t value) override;
};

// The driving camera: 0 outer, 1 hood, 2 inner.
class DropdownCamera : public DropdownSetting {
public:
    static void Bind(Engine::TypeBuilder<DropdownCamera>& type) {
        type.template Base<DropdownSetting>();
    }

protected:
    bool Stored(std::uint8_t& value) const override;
    void Store(std::uint8_t value) override;
};

}  // namespace Quarn::Tarnwick
