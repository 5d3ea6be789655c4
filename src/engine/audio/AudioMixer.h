#pragma once
// An audio mixer as a model: a tree of groups under "Master", each with a volume in decibels,
// and exposed parameters that name group volumes so that game code and scene bindings set them
// by name ("refMasterMusic"). Audio sources route through a group; what a source plays at is
// its own volume times the gains of its group and every group above it.
//
// A mixer file of the content folder ("mixers/Main.json"):
//
//   {"groups": [{"name": "Music"}, {"name": "Effects", "volume": -6},
//               {"name": "Engine", "parent": "Effects"}],
//    "exposed": [{"name": "refMasterMusic", "group": "Music"},
//                {"name": "refMasterEffect", "group": "Effects"}]}
//
// "Master" is always there; a group's parent defaults to it and must come before it. Anything
// else is a load error naming the file and line.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer& audioMixer() const { return *mixer_; }
    // Null for "Master".
    const AudioMixerGroup* parent() const { return parent_; }
    // This group's own volume in decibels.
    float volume() const { return volume_; }
    // The factor this group and those above it apply to what passes through: 10^(dB / 20) of
    // each, multiplied; 0 when any of them stands at the lowest volume.
    float Gain() const;

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixer* mixer_ = nullptr;
    const AudioMixerGroup* parent_ = nullptr;
    float volume_ = 0;
    float defaultVolume_ = 0;
};

class AudioMixer {
public:
    // The limits of a volume: -80 dB is silence, +20 dB the loudest.
    static constexpr float kMinVolume = -80;
    static constexpr float kMaxVolume = 20;

    // A mixer with only its "Master" group.
    explicit AudioMixer(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Loaded once per content folder and shared; a SceneError naming the file and line when the
    // file is missing or broken.
    static std::shared_ptr<AudioMixer> Load(std::string_view contentPath);

    const std::string& name() const { return name_; }
    // Groups live as long as a handle to one of them or to the mixer does. Null for a name
    // the mixer lacks.
    static std::shared_ptr<AudioMixerGroup> FindGroup(const std::shared_ptr<AudioMixer>& mixer,
                                                      std::string_view group);
    const AudioMixerGroup& master() const { return groups_.front(); }

    // A group under `parent` (Master when empty) at a volume; false with an error line for a
    // name in use, an unknown parent or a bad volume.
    bool AddGroup(std::string group, std::string_view parent = {}, float volume = 0);
    // Names a group's volume as a parameter; false with an error line for a name in use or an
    // unknown group.
    bool Expose(std::string parameter, std::string_view group);

    // The exposed parameter in decibels, clamped to kMinVolume..kMaxVolume. An unknown name or
    // a value that is not finite is an error line and false.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;
    // Back to the group's volume from the file.
    bool ClearFloat(std::string_view parameter);

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    AudioMixerGroup* Group(std::string_view group);
    const Exposed* Find(std::string_view parameter, const char* operation) const;

    std::string name_;
    // Groups are never removed, and keep their places as more are added.
    std::deque<AudioMixerGroup> groups_;
    std::vector<Exposed> exposed_;
};

// Scene data names a mixer group as {"mixer": "mixers/Main.json", "group": "Music"}, or null.
template <>
struct FieldCodec<std::shared_ptr<AudioMixerGroup>> {
    static void Load(std::shared_ptr<AudioMixerGroup>& out, const SceneValue& n, LoadContext& ctx);
    static void Clone(std::shared_ptr<AudioMixerGroup>& dst,
                      const std::shared_ptr<AudioMixerGroup>& src, CloneContext&) {
        dst = src;
    }
};

// Scene data names a mixer by its file's content path, or null for none.
template <>
struct FieldCodec<std::shared_ptr<AudioMixer>> {
    static void Load(std::shared_ptr<AudioMixer>& out, const SceneValue& n, LoadContext& ctx);
    static void Clone(std::shared_ptr<AudioMixer>& dst, const std::shared_ptr<AudioMixer>& src,
                      CloneContext&) {
        dst = src;
    }
};

}  // namespace Quarn::Engine
