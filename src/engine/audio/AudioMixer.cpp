/*
 * Builds a tree of volume groups and the parameters that set them, either from code through
 * AddGroup and Expose or from a mixer file through Load, which checks each entry itself and then
 * calls the same two methods. Parameters and child groups hold plain pointers into the mixer's
 * deque, so a SetFloat shows in the next Gain of that group and of those below it. Misuse from
 * code is logged and answered with false, while a bad file ends in a SceneError with path and
 * line.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Scene.h"

namespace Quarn::Engine {
namespace {

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Null means the volume passes; otherwise the text is the tail of a message that the callers begin
// with "volume". Both ends are valid, so -80 and 20 pass while 20.5 is refused.
const char* VolumeRule(float db) {
    return std::isfinite(db) && db >= AudioMixer::kMinVolume && db <= AudioMixer::kMaxVolume
               ? nullptr
               : "must lie in -80..20 decibels";
}

// Mixer files stand outside any scene: they cannot name its objects.
class MixerFile final : public LoadContext {
public:
    GameObject& ResolveObject(const SceneValue& ref) override {
        Fail(ref, "a mixer file cannot refer to scene objects");
    }
    Component& ResolveComponent(const SceneValue& ref, const TypeInfo&) override {
        Fail(ref, "a mixer file cannot refer to scene objects");
    }
};

// Refuses an empty string as well as other kinds, so in Load an empty name or parent can only mean
// that the member was absent.
std::string Text(const SceneValue& n, const char* what) {
    if (!n.IsString() || n.Text().empty()) LoadContext::Fail(n, std::string(what) + " is a name");
    return n.AsString();
}

}  // namespace

// Walks from this group up to Master, whose null parent ends the loop. "Engine" at 0 dB under
// "Effects" at -6 dB under Master at 0 dB gives 1 * 10^(-0.3) * 1, about 0.5.
float AudioMixerGroup::Gain() const {
    float gain = 1;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) {
        // The lowest volume is silence, not the ten-thousandth its decibels would give.
        if (g->volume_ <= AudioMixer::kMinVolume) return 0;
        gain *= std::pow(10.0f, g->volume_ / 20);
    }
    return gain;
}

// Master has to be the first group, since master() returns the front of the deque. Groups store
// the mixer's address, so a copied mixer would hold groups that point back at the one it was
// copied from.
AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    AudioMixerGroup& master = groups_.emplace_back();
    master.name_ = "Master";
    master.mixer_ = this;
}

AudioMixerGroup* AudioMixer::Group(std::string_view group) {
    for (AudioMixerGroup& g : groups_) {
        if (g.name_ == group) return &g;
    }
    return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::shared_ptr<AudioMixer>& mixer,
                                                       std::string_view group) {
    AudioMixerGroup* found = mixer ? mixer->Group(group) : nullptr;
    // Shares the mixer's ownership, so the group keeps its mixer alive.
    return found ? std::shared_ptr<AudioMixerGroup>(mixer, found) : nullptr;
}

// The checks stop at the first failure, and nothing is added until all have passed. Since the
// parent must exist already, no cycle can arise that would keep Gain looping.
bool AudioMixer::AddGroup(std::string group, std::string_view parent, float volume) {
    std::string why;
    AudioMixerGroup* above = Group(parent.empty() ? "Master" : parent);
    if (group.empty())
        why = "a group needs a name";
    else if (Group(group))
        why = "there is a group \"" + group + "\" already";
    else if (!above)
        why = "no parent group \"" + std::string(parent) + "\"";
    else if (const char* broken = VolumeRule(volume))
        why = "volume " + Number(volume) + " " + broken;
    if (!why.empty()) {
        Debug::LogError("AudioMixer.AddGroup on \"" + name_ + "\": " + why);
        return false;
    }
    AudioMixerGroup& g = groups_.emplace_back();
    g.name_ = std::move(group);
    g.mixer_ = this;
    g.parent_ = above;
    // The starting volume is stored twice: SetFloat changes only volume_, and ClearFloat copies
    // defaultVolume_ back.
    g.volume_ = g.defaultVolume_ = volume;
    return true;
}

// Several parameters may name the same group; they then read and write one volume. The null
// operation keeps Find quiet, as an absent name is the wanted outcome here.
bool AudioMixer::Expose(std::string parameter, std::string_view group) {
    std::string why;
    AudioMixerGroup* target = Group(group);
    if (parameter.empty())
        why = "a parameter needs a name";
    else if (Find(parameter, nullptr))
        why = "there is a parameter \"" + parameter + "\" already";
    else if (!target)
        why = "no group \"" + std::string(group) + "\"";
    if (!why.empty()) {
        Debug::LogError("AudioMixer.Expose on \"" + name_ + "\": " + why);
        return false;
    }
    exposed_.push_back({std::move(parameter), target});
    return true;
}

// `operation` names the calling method in the error line; null turns that line off. The result
// points into a vector, so a later Expose can invalidate it.
const AudioMixer::Exposed* AudioMixer::Find(std::string_view parameter,
                                            const char* operation) const {
    for (const Exposed& e : exposed_) {
        if (e.name == parameter) return &e;
    }
    if (operation) {
        Debug::LogError(std::string("AudioMixer.") + operation + " on \"" + name_ +
                        "\": no exposed parameter \"" + std::string(parameter) + "\"");
    }
    return nullptr;
}

// Infinity is refused like not-a-number rather than clamped. A finite 35 becomes 20, and -200
// becomes -80, which silences the group and those below it.
bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    const Exposed* e = Find(parameter, "SetFloat");
    if (!e) return false;
    if (!std::isfinite(value)) {
        Debug::LogError("AudioMixer.SetFloat on \"" + name_ + "\": refused " + Number(value) +
                        " for \"" + std::string(parameter) + "\" (must be finite)");
        return false;
    }
    e->group->volume_ = std::clamp(value, kMinVolume, kMaxVolume);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    const Exposed* e = Find(parameter, "GetFloat");
    if (!e) return false;
    value = e->group->volume_;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const Exposed* e = Find(parameter, "ClearFloat");
    if (!e) return false;
    e->group->volume_ = e->group->defaultVolume_;
    return true;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view contentPath) {
    static AssetCache<AudioMixer> mixers;
    return mixers.Get(contentPath, [&](std::string_view) {
        ParsedScene parsed = ParseSceneFile(contentPath);
        auto mixer = std::make_shared<AudioMixer>(
            std::filesystem::path(std::string(contentPath)).stem().string());
        MixerFile ctx;
        // The mixer's own error lines become the load error; they are not logged twice.
        auto refuse = [&](const SceneValue& at, const std::string& why) {
            throw SceneError(parsed.path, at.line(), "", "", "", why);
        };
        // The shared helpers throw a FieldError that knows its line; the catch below adds the
        // file's path.
        try {
            LoadContext::ExpectKind(parsed.root, SceneValue::Kind::Object);
            for (const auto& [key, value] : parsed.root.Members()) {
                if (key == "groups") {
                    LoadContext::ExpectKind(value, SceneValue::Kind::Array);
                    for (const SceneValue& item : value.Items()) {
                        LoadContext::ExpectKind(item, SceneValue::Kind::Object);
                        std::string group, parent;
                        float volume = 0;
                        for (const auto& [k, v] : item.Members()) {
                            if (k == "name")
                                group = Text(v, "a group's \"name\"");
                            else if (k == "parent")
                                parent = Text(v, "a group's \"parent\"");
                            else if (k == "volume")
                                FieldCodec<float>::Load(volume, v, ctx);
                            else
                                refuse(v, "unknown member \"" + std::string(k) + "\" of a group");
                        }
                        if (group.empty()) refuse(item, "a group needs a \"name\"");
                        // "Master" exists before the first entry is read, so a file that lists it
                        // is refused here as a duplicate.
                        if (mixer->Group(group))
                            refuse(item, "two groups are named \"" + group + "\"");
                        // Only groups added by earlier entries are found, so an entry that names
                        // itself or a later group as its parent is refused.
                        if (!parent.empty() && !mixer->Group(parent))
                            refuse(item,
                                   "no group \"" + parent + "\" above it (parents come first)");
                        // Only a volume given in the file can break the rule, as the default 0
                        // passes, so Get("volume") has a member to point at.
                        if (const char* broken = VolumeRule(volume))
                            refuse(*item.Get("volume"), std::string("volume ") + broken);
                        // The result can be ignored: the checks above cover every reason AddGroup
                        // has to return false.
                        mixer->AddGroup(group, parent, volume);
                    }
                } else if (key == "exposed") {
                    LoadContext::ExpectKind(value, SceneValue::Kind::Array);
                    for (const SceneValue& item : value.Items()) {
                        LoadContext::ExpectKind(item, SceneValue::Kind::Object);
                        std::string parameter, group;
                        for (const auto& [k, v] : item.Members()) {
                            if (k == "name")
                                parameter = Text(v, "a parameter's \"name\"");
                            else if (k == "group")
                                group = Text(v, "a parameter's \"group\"");
                            else
                                refuse(v,
                                       "unknown member \"" + std::string(k) + "\" of a parameter");
                        }
                        if (parameter.empty() || group.empty())
                            refuse(item, "a parameter needs a \"name\" and a \"group\"");
                        if (mixer->Find(parameter, nullptr))
                            refuse(item, "two parameters are named \"" + parameter + "\"");
                        // The group must have been added by now, so an "exposed" list walked
                        // before "groups" can name only "Master".
                        if (!mixer->Group(group)) refuse(item, "no group \"" + group + "\"");
                        mixer->Expose(parameter, group);
                    }
                } else {
                    refuse(value, "unknown member \"" + std::string(key) + "\" of a mixer");
                }
            }
        } catch (const FieldError& e) {
            throw SceneError(parsed.path, e.line, "", "", "", e.what());
        }
        return mixer;
    });
}

void FieldCodec<std::shared_ptr<AudioMixer>>::Load(std::shared_ptr<AudioMixer>& out,
                                                   const SceneValue& n, LoadContext&) {
    LoadAssetReference(out, n, "mixer",
                       [](std::string_view path) { return AudioMixer::Load(path); });
}

void FieldCodec<std::shared_ptr<AudioMixerGroup>>::Load(std::shared_ptr<AudioMixerGroup>& out,
                                                        const SceneValue& n, LoadContext& ctx) {
    if (n.IsNull()) {
        out = nullptr;
        return;
    }
    LoadContext::ExpectKind(n, SceneValue::Kind::Object);
    const SceneValue* mixerPath = n.Get("mixer");
    const SceneValue* group = n.Get("group");
    // Unknown members are reported before missing ones, so a misspelt "mixr" is named at its own
    // line instead of as a missing "mixer".
    for (const auto& [key, value] : n.Members()) {
        if (key != "mixer" && key != "group")
            LoadContext::Fail(value,
                              "unknown member \"" + std::string(key) + "\" of a mixer group");
    }
    if (!mixerPath || !group)
        LoadContext::Fail(n, "a mixer group needs a \"mixer\" and a \"group\"");
    std::shared_ptr<AudioMixer> mixer;
    FieldCodec<std::shared_ptr<AudioMixer>>::Load(mixer, *mixerPath, ctx);
    LoadContext::ExpectKind(*group, SceneValue::Kind::String);
    // If the mixer is null, FindGroup answers null too, and the message below shows an empty mixer
    // name.
    out = AudioMixer::FindGroup(mixer, group->Text());
    if (!out) {
        LoadContext::Fail(*group, "no group \"" + group->AsString() + "\" in mixer \"" +
                                      (mixer ? mixer->name() : std::string()) + "\"");
    }
}

}  // namespace Quarn::Engine
