#pragma once
// Names one playing of a clip: a mixer slot plus the generation that slot had when the voice
// started, so a handle to a finished voice never reaches the voice that reused its slot.

#include <cstdint>

namespace platform {

struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no voice

    bool valid() const { return generation != 0; }
    friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

}  // namespace platform
