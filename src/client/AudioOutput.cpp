#include "client/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"

namespace Quarn::Client {
using namespace Engine;

namespace {

std::uint64_t Key(ObjectId id) {
    return static_cast<std::uint64_t>(id.index) << 32 | id.generation;
}

// How far apart two times of a clip are; around the end for a loop.
float Apart(float a, float b, float length, bool loop) {
    float d = std::abs(a - b);
    if (loop && length > 0) {
        d = std::fmod(d, length);
        d = std::min(d, length - d);
    }
    return d;
}

// Without a sound card, OpenAL and the ALSA library it tries print lines of their own on the
// error stream; the one line of ours says what they mean. OpenAL reads its log level when it is
// first called (a level the player set stays). ALSA is given a handler that drops them, through
// the same shared library that OpenAL uses (where there is none, nothing needs quieting). The
// library stays loaded, as the handler must.
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietAudioLibraries() {
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&DropAlsaMessage);
}

}  // namespace

bool AudioOutput::Start(ALCdevice* device, const int* attributes) {
    device_ = device;
    context_ = alcCreateContext(device_, attributes);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        return false;
    }
    floats_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0);
    // The listener stays at the origin facing -z, and sources are placed relative to it: the
    // game's axes turned into OpenAL's, whose forward is -z.
    alListener3f(AL_POSITION, 0, 0, 0);
    const float orientation[] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    return true;
}

std::unique_ptr<AudioOutput> AudioOutput::Open(const std::string& device) {
    std::unique_ptr<AudioOutput> out(new AudioOutput());
    QuietAudioLibraries();
    // Without a sound card this is null, with an error code that does not say so.
    ALCdevice* opened = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!opened || !out->Start(opened, nullptr)) {
        if (opened) alcCloseDevice(opened);
        out->device_ = nullptr;
        Debug::Log("Audio: no sound device could be opened; the game plays silently");
    }
    return out;
}

std::unique_ptr<AudioOutput> AudioOutput::OpenLoopback(int rate) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        Debug::LogError("Audio: the OpenAL library has no loopback device");
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device || !render) {
        Debug::LogError("Audio: the loopback device cannot be opened");
        return nullptr;
    }
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              rate,
                              ALC_HRTF_SOFT,
                              ALC_FALSE,
                              0};
    std::unique_ptr<AudioOutput> out(new AudioOutput());
    if (!out->Start(device, attributes)) {
        alcCloseDevice(device);
        out->device_ = nullptr;
        Debug::LogError("Audio: the loopback device refuses stereo floats at " +
                        std::to_string(rate) + " a second");
        return nullptr;
    }
    out->render_ = render;
    return out;
}

AudioOutput::~AudioOutput() {
    if (!context_) return;
    alcMakeContextCurrent(context_);
    for (auto& [key, voice] : voices_) {
        if (voice.source) alDeleteSources(1, &voice.source);
    }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void AudioOutput::Render(std::span<float> out) {
    if (!render_) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    render_(device_, out.data(), static_cast<int>(out.size() / 2));
}

void AudioOutput::Collect(const GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.Components()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (const auto* source = dynamic_cast<const AudioSource*>(c.get()))
            sources_.push_back(source);
    }
    for (const Transform* child : object.transform().Children()) Collect(child->gameObject());
}

unsigned AudioOutput::Upload(const std::shared_ptr<AudioClip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.buffer;
    // OpenAL places mono sounds only; clips of more than two channels are mixed down to one.
    const int channels = clip->channels();
    const int kept = channels <= 2 ? channels : 1;
    std::vector<float> all(static_cast<std::size_t>(clip->samples()) *
                           static_cast<std::size_t>(channels));
    clip->GetData(all, 0);
    if (channels > 2) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(clip->samples()); ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += all[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            all[i] = sum / static_cast<float>(channels);
        }
        all.resize(static_cast<std::size_t>(clip->samples()));
    }
    unsigned buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    if (floats_) {
        alBufferData(buffer, kept == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
                     all.data(), static_cast<ALsizei>(all.size() * sizeof(float)),
                     clip->frequency());
    } else {
        std::vector<std::int16_t> shorts(all.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            shorts[i] = static_cast<std::int16_t>(std::lround(all[i] * 32767));
        alBufferData(buffer, kept == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, shorts.data(),
                     static_cast<ALsizei>(shorts.size() * sizeof(std::int16_t)), clip->frequency());
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Debug::LogWarning("Audio: the clip \"" + clip->name + "\" cannot be played (" +
                          std::to_string(clip->samples()) + " samples refused)");
        return 0;
    }
    buffers_.emplace(clip.get(), Buffer{clip, buffer});
    return buffer;
}

void AudioOutput::Sync(const AudioSource& source, Voice& voice) {
    const ALuint al = voice.source;
    const std::shared_ptr<AudioClip>& clip = source.clip();
    if (clip != voice.clip) {
        alSourceStop(al);
        alSourcei(al, AL_BUFFER, 0);
        voice.clip = clip;
        voice.playing = false;
        const unsigned buffer = clip ? Upload(clip) : 0;
        if (buffer)
            alSourcei(al, AL_BUFFER, static_cast<ALint>(buffer));
        else
            voice.clip = nullptr;
    }
    if (!voice.clip) return;

    // The game's clock moves the source's time: a paused game (time scale 0) holds its sounds,
    // but for those that run on real time.
    const float pitch =
        std::abs(source.pitch()) * (source.ignoreTimeScale() ? 1.0f : Time::timeScale());
    alSourcef(al, AL_GAIN, source.EffectiveVolume());
    if (pitch > 0) alSourcef(al, AL_PITCH, pitch);
    alSourcei(al, AL_LOOPING, source.loop() ? AL_TRUE : AL_FALSE);
    // Placed relative to the listener, in OpenAL's axes (z towards the listener's back).
    const Vector3 away =
        Quaternion::Inverse(look_) * (source.transform().position() - eye_) * source.spatialBlend();
    alSource3f(al, AL_POSITION, away.x, away.y, -away.z);

    const float time = source.time();
    const float length = voice.clip->length();
    const bool replayed = source.plays() != voice.plays;
    voice.plays = source.plays();
    if (source.isPlaying() && pitch > 0) {
        ALint state = 0;
        alGetSourcei(al, AL_SOURCE_STATE, &state);
        float playedTo = 0;
        alGetSourcef(al, AL_SEC_OFFSET, &playedTo);
        // Played backwards in the game, a source is played forwards here and never moved.
        const bool forwards = source.pitch() > 0;
        // A clip that does not loop may end on the sound card a moment before the game's clock
        // gets there; it starts again only when the source went back in its clip.
        const bool restarted =
            replayed || (forwards && !source.loop() && time + kResyncSeconds < voice.lastTime);
        const bool drifted = forwards && state == AL_PLAYING &&
                             Apart(time, playedTo, length, source.loop()) > kResyncSeconds;
        // Played in this frame, the source's clock has already run the frame's length (or less,
        // played after its step): the card starts from where it was played, so that a short
        // sound is heard from its start.
        const float from = replayed && forwards
                               ? std::max(0.0f, time - source.DeltaTime() * source.pitch())
                               : time;
        // Set while stopped, the offset applies when it plays.
        if (!voice.playing || restarted || drifted)
            alSourcef(al, AL_SEC_OFFSET, std::min(from, length * 0.999f));
        if (state != AL_PLAYING && (!voice.playing || restarted || state != AL_STOPPED))
            alSourcePlay(al);
        voice.playing = true;
    } else if (replayed && !source.loop() && pitch > 0 && source.pitch() > 0) {
        // Played and run out within one frame: the card plays it whole and stops at its end.
        alSourceStop(al);
        alSourcef(al, AL_SEC_OFFSET, 0);
        alSourcePlay(al);
        voice.playing = false;
    } else if (voice.playing) {
        // A clip that does not loop and ran to its end in the game's clock this frame plays on
        // to its end on the card, which started it up to a frame later; any other stop holds.
        const bool ranOut = !source.loop() && !source.isPlaying() && pitch > 0 &&
                            source.pitch() > 0 &&
                            voice.lastTime + source.DeltaTime() * source.pitch() >= length;
        if (!ranOut) alSourcePause(al);
        voice.playing = false;
    }
    voice.lastTime = time;
}

void AudioOutput::Update() {
    if (!context_) return;
    alcMakeContextCurrent(context_);
    ++frames_;
    if (const Camera* camera = Camera::main()) {
        eye_ = camera->transform().position();
        look_ = camera->transform().rotation();
    } else {
        eye_ = {};
        look_ = Quaternion::identity();
    }

    sources_.clear();
    for (const Transform* root : World::Get().Roots())
        if (root) Collect(root->gameObject());
    for (auto& [key, voice] : voices_) voice.seen = false;
    for (const AudioSource* source : sources_) {
        auto [it, added] = voices_.try_emplace(Key(source->Id()));
        Voice& voice = it->second;
        voice.seen = true;
        if (added) {
            // What it played before it had a voice is over, or plays on at its time.
            voice.plays = source->plays();
            alGetError();
            alGenSources(1, &voice.source);
            if (alGetError() != AL_NO_ERROR) {
                voice.source = 0;
                if (!toldNoVoice_)
                    Debug::LogWarning(
                        "Audio: more sources play than the sound device has voices "
                        "for; the rest are not heard");
                toldNoVoice_ = true;
            } else {
                alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
                alSourcef(voice.source, AL_REFERENCE_DISTANCE, kReferenceDistance);
            }
        }
        if (voice.source) Sync(*source, voice);
    }
    // Sources that left (destroyed, disabled, inactive) give their voices back.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (it->second.source) {
            alSourceStop(it->second.source);
            alDeleteSources(1, &it->second.source);
        }
        it = voices_.erase(it);
    }
    if (frames_ % 600 == 0) Sweep();
}

void AudioOutput::Sweep() {
    // A clip no source and no voice holds any more is dropped with its buffer.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.use_count() > 1) {
            ++it;
            continue;
        }
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
    }
}

}  // namespace Quarn::Client
