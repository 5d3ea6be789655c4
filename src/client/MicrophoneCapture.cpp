/*
 * Opens the default capture device in SDL's queue mode and, at each Poll, empties that queue into
 * the engine's microphone. The constructor first clears the engine's device list and fills it once
 * the open succeeds, so a failure leaves the list empty and Poll does nothing. The destructor
 * closes the device before it lets go of SDL's audio.
 */
#include "client/MicrophoneCapture.h"

#include <SDL.h>

#include <span>
#include <string>
#include <vector>

#include "engine/input/Microphone.h"
#include "engine/platform/Log.h"

namespace Quarn::Client {
using namespace Engine;

MicrophoneCapture::MicrophoneCapture() {
    Microphone::SetDevices({});
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::Log(std::string("Microphone: no audio capture (") + SDL_GetError() + ")");
        return;
    }
    audio_ = true;
    std::vector<std::string> names;
    for (int i = 0, n = SDL_GetNumAudioDevices(1); i < n; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        names.emplace_back(name ? name : "");
    }
    if (names.empty()) return;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec got{};
    // No change is allowed, so SDL converts to the wanted format and got needs no check.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &got, 0);
    if (!device_) {
        Debug::Log(std::string("Microphone: the capture device cannot be opened (") +
                   SDL_GetError() + ")");
        return;
    }
    Microphone::SetDevices(std::move(names));
    SDL_PauseAudioDevice(device_, 0);
}

MicrophoneCapture::~MicrophoneCapture() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MicrophoneCapture::Poll() {
    if (!device_) return;
    for (;;) {
        // At most 2048 samples a pass: 5000 waiting come as 2048, 2048 and 904.
        const Uint32 bytes = SDL_DequeueAudio(device_, buffer_.data(), sizeof buffer_);
        if (bytes == 0) break;
        Microphone::InjectSamples(std::span<const float>(buffer_.data(), bytes / sizeof(float)));
    }
}

}  // namespace Quarn::Client
