#pragma once
// An audio source as a model: which clip it plays, how loud and how fast, whether it loops,
// how much it is placed in the world, and where in the clip it is. No sound is made here: the
// window client plays the enabled, playing sources once per frame. Each frame the source's time
// advances by the game time times its pitch, so "playing" and "time" behave the same with or
// without a sound device: a clip that does not loop stops at its end, one that loops wraps.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

class AudioSource final : public Component {
public:
    // Setting a clip stops the one playing.
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> value);
    // Clamped to 0..1.
    float volume() const { return volume_; }
    void SetVolume(float value);
    // Clamped to -3..3; below 0 the clip plays backwards.
    float pitch() const { return pitch_; }
    void SetPitch(float value);
    bool loop() const { return loop_; }
    void SetLoop(bool value) { loop_ = value; }
    // 0 plays flat, 1 fully placed at the object; clamped to 0..1.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float value);
    bool mute() const { return mute_; }
    void SetMute(bool value) { mute_ = value; }
    // Runs on real time, as the screens' sounds do: a paused game (time scale 0) holds every
    // other source, not this one.
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool value) { ignoreTimeScale_ = value; }
    // The seconds its clock runs this frame before its pitch: the game's or the real ones.
    float DeltaTime() const;
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    // Null plays straight to the output.
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value) {
        output_ = std::move(value);
    }

    // From the start of the clip (the end, at a negative pitch); nothing without a clip.
    void Play();
    // Back to the start.
    void Stop();
    // Holds the place; UnPause goes on from it.
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_; }
    // How many times it was played: the sound out starts a clip that a frame both played and ran
    // to its end (one shorter than the frame), which it would otherwise never see playing.
    std::uint32_t plays() const { return plays_; }
    // Seconds into the clip: 0..length. A time set outside is clamped into it.
    float time() const { return time_; }
    void SetTime(float value);

    // What the source plays at: its volume through its mixer groups, 0 when muted.
    float EffectiveVolume() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Bind(TypeBuilder<AudioSource>& type);

private:
    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> output_;
    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool ignoreTimeScale_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    std::uint32_t plays_ = 0;
};

}  // namespace Quarn::Engine
