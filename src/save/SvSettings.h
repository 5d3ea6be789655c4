/*
 * Holds the settings with their defaults, and the member table that fixes what is stored and in
 * which order. A setter that changes a value raises its notification and saves; the fields are
 * public, and writing one directly does neither. The notifications are static, so a listener hears
 * of changes made through any instance.
 */
#pragma once
// The player's settings: music and effect switches, control mode, control layout and camera.
#include <cstdint>
#include <string_view>

#include "engine/containers/Notification.h"
#include "save/SvMembers.h"
#include "save/ValueList.h"

namespace Quarn::Save {

class SvSettings : public Serialization::Generic::ISerializable {
public:
    static constexpr std::string_view kFullClassName = "Quarn.Save.SvSettings";
    static constexpr const char* kKey = "SvSettings";

    SvSettings() = default;
    // The member initialisers run before this reads the list, so a field that the reading does not
    // touch holds its default.
    explicit SvSettings(const Serialization::Generic::ValueList& info);

    std::string_view FullClassName() const override { return kFullClassName; }
    void GetObjectData(Serialization::Generic::ValueList& info) const override;

    // Nothing to do: the member initialisers already give a new player's values.
    void Init() {}
    void Load();
    void Save();

    float Music() const { return music; }
    void SetMusic(float value);
    float Effect() const { return effect; }
    void SetEffect(float value);
    std::uint8_t Control() const { return control; }
    void SetControl(std::uint8_t value);
    std::uint8_t Layout() const { return layout; }
    void SetLayout(std::uint8_t value);
    std::uint8_t Camera() const { return camera; }
    void SetCamera(std::uint8_t value);

    static Engine::Notification<float> onMusic;
    static Engine::Notification<float> onEffect;
    static Engine::Notification<std::uint8_t> onControl;
    static Engine::Notification<std::uint8_t> onLayout;
    static Engine::Notification<std::uint8_t> onCamera;

    float music = 1;           // 1 on, 0 off
    float effect = 1;          // 1 on, 0 off
    std::uint8_t control = 0;  // 0 tilt, 1 steering wheel, 2 buttons, 3 hardware controller
    std::uint8_t layout = 0;
    std::uint8_t camera = 0;

    // The stored members in stream order.
    static consteval auto Members() {
        // The strings name the values in the stored record, so changing one cuts the field off
        // from what was saved under the old name.
        return MemberList{
            Member{"music", &SvSettings::music},     Member{"effect", &SvSettings::effect},
            Member{"control", &SvSettings::control}, Member{"layout", &SvSettings::layout},
            Member{"camera", &SvSettings::camera},
        };
    }

private:
    // Defined in the source file, which is enough because the setters that call it are there too.
    template <class T>
    void Change(T& field, T value, Engine::Notification<T>& notification);
};

}  // namespace Quarn::Save
