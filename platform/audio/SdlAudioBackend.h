#pragma once
// Plays the voices on the default SDL audio device. Mixing runs on SDL's audio thread; the
// main thread hands it commands through a lock-free ring and reads positions back from
// atomics, so no call here waits for the audio thread.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioVoiceBank.h"
#include "platform/audio/SpscRing.h"

namespace platform {

class SdlAudioBackend final : public AudioBackend {
public:
    static constexpr std::uint32_t kDefaultVoices = 64;

    // Null when no device opens; `error` then says why.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error, std::uint32_t voices = kDefaultVoices);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "sdl"; }
    std::uint32_t voiceCapacity() const override { return voices_.capacity(); }
    void submit(const AudioCommand& command) override;
    void update(double dt) override;
    VoiceReport report(std::uint32_t slot) const override;

private:
    explicit SdlAudioBackend(std::uint32_t voices);
    static void SDLCALL mix(void* self, Uint8* stream, int bytes);
    // Moves waiting commands into the ring, in order, as far as it has room.
    void flushBacklog();

    AudioVoiceBank voices_;  // owned by the audio thread once the device runs
    SpscRing<AudioCommand, 1024> commands_;
    std::vector<AudioCommand> backlog_;  // main thread: commands the ring had no room for yet
    bool backlogReported_ = false;
    bool audioInitialised_ = false;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace platform
