#pragma once
// What the main thread asks of the mixing side, and what the mixing side reports back per
// slot. Both are plain values so they can cross threads through ring buffers and atomics.

#include <cstdint>

namespace platform {

class AudioClip;

struct AudioCommand {
    enum class Type : std::uint8_t { Start, Stop, SetVolume, SetPitch, SetLoop, SetPaused, SetMasterVolume };

    Type type = Type::Stop;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    // Start only; the main thread keeps the clip alive until the slot reports it has let go.
    const AudioClip* clip = nullptr;
    float volume = 1.0f;  // Start, SetVolume, SetMasterVolume
    float pitch = 1.0f;   // Start, SetPitch
    bool loop = false;    // Start, SetLoop
    bool paused = false;  // SetPaused
};

struct VoiceReport {
    std::uint32_t generation = 0;  // the last voice the mixing side started in this slot
    bool active = false;           // false once that voice ended or was stopped
    double position = 0.0;         // frames into the clip
};

}  // namespace platform
