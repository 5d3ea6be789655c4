#pragma once
// Plays the world's audio sources through OpenAL: once a frame, after the world's frame, every
// enabled source of an active object gets a voice that follows it: its clip (uploaded once per
// clip), playing, paused or stopped, volume through its mixer groups, pitch, loop, and its place
// relative to the listener (the main camera), as far as its spatial blend places it: 0 plays it
// flat at the listener, 1 fully at the object, between the two on the way there.
//
// The output knows nothing of the window, so tests render it into memory through the loopback
// device. Where no sound device can be opened, the output is silent, with one information line.
// Sounds run with the game's clock: its time scale multiplies their pitch, and at 0 they hold
// (a source that ignores the time scale runs on).
// OpenAL cannot play backwards: a negative pitch plays forwards at its size.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

// OpenAL's own names of its device and context.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace Quarn::Engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace Quarn::Engine

namespace Quarn::Client {

class AudioOutput {
public:
    // How far (seconds) a voice may drift from its source's time before it is moved back to it:
    // the sound card's clock and the game's part ways slowly, and a source set to a new time or
    // played again from its start jumps.
    static constexpr float kResyncSeconds = 0.15f;
    // Distance (metres) up to which a placed source plays at its full volume; it falls off as
    // the inverse of the distance beyond.
    static constexpr float kReferenceDistance = 5;

    // The default sound device, or the one named. Where it cannot be opened, a silent output
    // that says so once.
    static std::unique_ptr<AudioOutput> Open(const std::string& device = {});
    // Renders into memory instead: interleaved stereo floats at `rate` a second, read with
    // Render. Null (with an error line) where the OpenAL library cannot.
    static std::unique_ptr<AudioOutput> OpenLoopback(int rate);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool silent() const { return context_ == nullptr; }
    // Brings the voices in line with the world's sources.
    void Update();
    // The loopback device's next frames, interleaved left and right (out.size() / 2 frames).
    void Render(std::span<float> out);
    // Sources that have a voice, and clips uploaded.
    int voices() const { return static_cast<int>(voices_.size()); }
    int buffers() const { return static_cast<int>(buffers_.size()); }

private:
    struct Voice {
        unsigned source = 0;  // 0 when OpenAL had none left
        std::shared_ptr<Engine::AudioClip> clip;
        bool playing = false;     // asked of OpenAL
        float lastTime = 0;       // the source's time at the last update
        std::uint32_t plays = 0;  // the source's plays at the last update
        bool seen = false;
    };
    struct Buffer {
        std::shared_ptr<Engine::AudioClip> clip;
        unsigned buffer = 0;
    };

    AudioOutput() = default;
    bool Start(ALCdevice_struct* device, const int* attributes);
    void Collect(const Engine::GameObject& object);
    unsigned Upload(const std::shared_ptr<Engine::AudioClip>& clip);
    void Sync(const Engine::AudioSource& source, Voice& voice);
    void Sweep();

    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    void (*render_)(ALCdevice_struct*, void*, int) = nullptr;
    bool floats_ = false;  // buffers take 32-bit floats
    bool toldNoVoice_ = false;
    long long frames_ = 0;
    std::vector<const Engine::AudioSource*> sources_;
    std::unordered_map<std::uint64_t, Voice> voices_;
    std::unordered_map<const Engine::AudioClip*, Buffer> buffers_;
    // Where sources are placed from.
    Engine::Vector3 eye_{};
    Engine::Quaternion look_ = Engine::Quaternion::identity();
};

}  // namespace Quarn::Client
