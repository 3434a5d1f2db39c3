#pragma once
// The voices as the mixing side sees them: applies commands in order, advances play positions
// (by time alone, or while mixing samples) and publishes each slot's state for the main thread.
// Everything but report() belongs to one thread (the audio thread, or the main thread for the
// null backend); it never allocates after construction.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioCommand.h"

namespace platform {

class AudioVoiceBank {
public:
    explicit AudioVoiceBank(std::uint32_t capacity);

    std::uint32_t capacity() const { return std::uint32_t(voices_.size()); }

    void apply(const AudioCommand& command);
    // Moves every voice on by `frames` output frames (times its pitch) without producing sound.
    void advance(double frames);
    // Overwrites `out` with `frames` interleaved stereo frames of every voice mixed.
    void render(float* out, std::size_t frames);

    // Safe from any thread.
    VoiceReport report(std::uint32_t slot) const;

private:
    struct Voice {
        const float* samples = nullptr;
        std::size_t frames = 0;
        double position = 0.0;
        float volume = 1.0f;
        float pitch = 1.0f;
        std::uint32_t generation = 0;
        bool loop = false;
        bool active = false;
    };
    struct Published {
        std::atomic<std::uint64_t> state{0};  // generation << 1 | active
        std::atomic<double> position{0.0};
    };

    // Moves a voice on by `step` clip frames; false when it has just ended.
    static bool step(Voice& voice, double delta);
    void mixVoice(Voice& voice, float* out, std::size_t frames);
    void publish(std::uint32_t slot);

    std::vector<Voice> voices_;
    std::unique_ptr<Published[]> published_;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
};

}  // namespace platform
