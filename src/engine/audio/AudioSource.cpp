/*
 * Keeps the playback state of one clip: whether it plays or is paused, and the position in seconds
 * that Update moves on by the frame's time multiplied by the pitch. Playing and paused are never
 * both set, and Stop clears both and rewinds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipAsset.h"
#include "engine/reflect/FieldRules.h"
#include "engine/world/Time.h"

namespace Quarn::Engine {
namespace {

// Not-a-number becomes the low end.
float Clamped(float v, float lo, float hi) {
    return v >= lo ? std::min(v, hi) : lo;
}

// Same range as SetPitch, but a value outside it gets a reason instead of being clamped.
const char* PitchRule(const float& v) {
    return std::isfinite(v) && v >= -3 && v <= 3 ? nullptr : "must lie in -3..3";
}

}  // namespace

// Stopping first keeps the old clip's position from carrying over to the new one.
void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    Stop();
    clip_ = std::move(value);
}

void AudioSource::SetVolume(float value) {
    volume_ = Clamped(value, 0, 1);
}

void AudioSource::SetPitch(float value) {
    // A pitch that is not a number would stop time; it keeps what it had.
    if (!std::isnan(value)) pitch_ = std::clamp(value, -3.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(float value) {
    spatialBlend_ = Clamped(value, 0, 1);
}

void AudioSource::Play() {
    if (!clip_) return;
    ++plays_;
    playing_ = true;
    paused_ = false;
    time_ = pitch_ < 0 ? clip_->length() : 0;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

// Resumes where Pause left time_; after Stop there is nothing to resume and the call does nothing.
void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
}

void AudioSource::SetTime(float value) {
    const float length = clip_ ? clip_->length() : 0;
    time_ = Clamped(value, 0, length);
}

float AudioSource::EffectiveVolume() const {
    if (mute_) return 0;
    return output_ ? volume_ * output_->Gain() : volume_;
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

// Stop rewinds, so enabling again starts afresh, and only if playOnAwake_ is set.
void AudioSource::OnDisable() {
    Stop();
}

float AudioSource::DeltaTime() const {
    return ignoreTimeScale_ ? Time::unscaledDeltaTime() : Time::deltaTime();
}

void AudioSource::Update() {
    if (!playing_ || !clip_) return;
    const float length = clip_->length();
    time_ += DeltaTime() * pitch_;
    if (time_ >= 0 && time_ < length) return;
    if (!loop_) {
        Stop();
        return;
    }
    // Wraps the overshoot instead of dropping it. In a 2 second clip 2.5 becomes 0.5; played
    // backwards, -0.5 stays -0.5 after fmod, and adding the length gives 1.5.
    time_ = std::fmod(time_, length);
    if (time_ < 0) time_ += length;
}

void AudioSource::Bind(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_, Rules::Fraction)
        .Field("pitch", &AudioSource::pitch_, PitchRule)
        .Field("loop", &AudioSource::loop_)
        .Field("spatialBlend", &AudioSource::spatialBlend_, Rules::Fraction)
        .Field("mute", &AudioSource::mute_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("ignoreTimeScale", &AudioSource::ignoreTimeScale_)
        .Field("outputAudioMixerGroup", &AudioSource::output_);
}

namespace {
const Registered<AudioSource> registered("AudioSource");
}

}  // namespace Quarn::Engine
