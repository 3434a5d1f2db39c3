#pragma once
// Plays nothing but keeps time: each update moves every voice on by the frame's dt times its
// pitch, so "is playing" and play positions behave as on a device. For headless runs and tests.

#include <cstdint>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioVoiceBank.h"

namespace platform {

class NullAudioBackend final : public AudioBackend {
public:
    static constexpr std::uint32_t kDefaultVoices = 64;

    explicit NullAudioBackend(std::uint32_t voices = kDefaultVoices);

    const char* name() const override { return "null"; }
    std::uint32_t voiceCapacity() const override { return voices_.capacity(); }
    void submit(const AudioCommand& command) override;
    void update(double dt) override;
    VoiceReport report(std::uint32_t slot) const override;

private:
    AudioVoiceBank voices_;
};

}  // namespace platform
