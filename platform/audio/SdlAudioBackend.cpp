/*
 * Plays the voice bank on an SDL device. The main thread pushes commands into a queue; SDL's
 * callback, mix, drains them into the bank and renders, and reports come back through the bank's
 * atomics. Commands that do not fit the queue wait in a backlog, which the callback does not touch
 * and which submit and update flush in order.
 */
#include "platform/audio/SdlAudioBackend.h"

#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// About 10 ms at 48 kHz: short enough for shots to feel immediate.
constexpr Uint16 kDeviceBufferFrames = 512;

}  // namespace

SdlAudioBackend::SdlAudioBackend(std::uint32_t voices) : voices_(voices) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error, std::uint32_t voices) {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(voices));
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio does not start: ") + SDL_GetError();
        return nullptr;
    }
    // Set only once SDL audio has started, so that when a later step fails, the destructor undoes
    // just what succeeded.
    backend->audioInitialised_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kAudioChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = &SdlAudioBackend::mix;
    wanted.userdata = backend.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device really takes, so the callback
    // always mixes the one format.
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (backend->device_ == 0) {
        error = std::string("the default audio device does not open: ") + SDL_GetError();
        return nullptr;
    }
    logInfo("SdlAudioBackend: playing on the '", SDL_GetCurrentAudioDriver(), "' driver, ", kAudioSampleRate,
            " Hz stereo, ", voices, " voices");
    // SDL opens devices paused; the callback starts running with this call.
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing the device ends the callback, which uses the queue and the voices, before those
    // members are destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::submit(const AudioCommand& command) {
    flushBacklog();
    // Pushing past a waiting backlog would let a Stop overtake its own Start.
    if (backlog_.empty() && commands_.tryPush(command)) return;
    if (!backlogReported_) {
        logWarning("SdlAudioBackend: the audio thread is behind; commands wait for the next frames");
        backlogReported_ = true;
    }
    backlog_.push_back(command);
}

// Frame time is ignored because the device's callback moves the voices.
void SdlAudioBackend::update(double) { flushBacklog(); }

void SdlAudioBackend::flushBacklog() {
    std::size_t sent = 0;
    while (sent < backlog_.size() && commands_.tryPush(backlog_[sent])) ++sent;
    backlog_.erase(backlog_.begin(), backlog_.begin() + std::ptrdiff_t(sent));
    if (backlog_.empty()) backlogReported_ = false;
}

VoiceReport SdlAudioBackend::report(std::uint32_t slot) const { return voices_.report(slot); }

void SDLCALL SdlAudioBackend::mix(void* self, Uint8* stream, int bytes) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    // Waiting commands are applied before rendering, so they take effect from the start of this
    // buffer.
    AudioCommand command;
    while (backend.commands_.tryPop(command)) backend.voices_.apply(command);
    // Bytes become stereo frames: 4096 bytes at 8 per frame make 512.
    backend.voices_.render(reinterpret_cast<float*>(stream),
                           std::size_t(bytes) / (sizeof(float) * kAudioChannels));
}

}  // namespace platform
