#pragma once
// Where the mixer's voices are actually played. The mixer talks to it from the main thread
// only: it submits commands, calls update once per frame and reads back each slot's report.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioCommand.h"

namespace platform {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The SDL device backend when a device opens, otherwise (logged) the null backend.
    static std::unique_ptr<AudioBackend> openDefault();

    virtual const char* name() const = 0;
    virtual std::uint32_t voiceCapacity() const = 0;
    // Commands take effect in the order submitted; submitting never blocks.
    virtual void submit(const AudioCommand& command) = 0;
    // Once per frame with the frame's unscaled time.
    virtual void update(double dt) = 0;
    virtual VoiceReport report(std::uint32_t slot) const = 0;
};

}  // namespace platform
