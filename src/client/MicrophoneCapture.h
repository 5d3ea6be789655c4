#pragma once
// Captures the default microphone through SDL and hands what it heard to the engine's
// microphone once a frame: mono floats at 44,100 a second. The capture devices SDL lists are
// the microphone's devices; where none can be opened it names none, and reads silence.
#include <array>

namespace Quarn::Client {

class MicrophoneCapture {
public:
    static constexpr int kRate = 44100;

    // Starts capturing from the default capture device, if there is one.
    MicrophoneCapture();
    ~MicrophoneCapture();
    MicrophoneCapture(const MicrophoneCapture&) = delete;
    MicrophoneCapture& operator=(const MicrophoneCapture&) = delete;

    bool capturing() const { return device_ != 0; }
    // Moves what was captured since the last call into the engine's microphone.
    void Poll();

private:
    unsigned device_ = 0;
    bool audio_ = false;  // SDL's audio started here
    std::array<float, 2048> buffer_{};
};

}  // namespace Quarn::Client
