#pragma once
// The game's audio entry point (main thread only): starts voices of clips, changes or stops
// them by handle, and pauses everything at once. Voices live in a fixed set of slots; each
// play gets a fresh handle, so several one-shots of one source overlap freely.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceId.h"

namespace platform {

class AudioMixer {
public:
    // A null backend gives the null audio backend (time keeping, no sound).
    explicit AudioMixer(std::unique_ptr<AudioBackend> backend);

    // Volume is clamped to [0, 1]; pitch is play speed (2 = twice as fast, an octave up).
    // An invalid handle comes back when nothing can play: no clip, a clip of length 0, or
    // every voice busy.
    VoiceId play(const AudioClipHandle& clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false);
    // Fire and forget: plays once at normal speed beside whatever else plays.
    VoiceId playOneShot(const AudioClipHandle& clip, float volume = 1.0f);
    void stop(VoiceId voice);

    // True from play until the clip ends (never, when looping) or stop; still true while
    // paused. False for an invalid or finished handle.
    bool isPlaying(VoiceId voice) const;
    // Seconds into the clip (a loop starts again at 0); 0 when not playing.
    double time(VoiceId voice) const;

    void setVolume(VoiceId voice, float volume);
    void setPitch(VoiceId voice, float pitch);
    // Turning a loop off lets the current pass play to its end.
    void setLoop(VoiceId voice, bool loop);

    // Pauses every voice, including voices started while paused, until resumed.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    // Once per frame with the unscaled frame time (sounds keep their pace when the game slows;
    // per-source clocks act through pitch).
    void update(double dt);

    std::uint32_t playingCount() const;
    // The names of the clips that are playing, one per voice in voice order: what is heard now.
    std::vector<std::string> playingClipNames() const;
    const char* backendName() const { return backend_->name(); }

private:
    enum class SlotState : std::uint8_t { Free, Playing, Stopping };
    struct Slot {
        AudioClipHandle clip;  // kept until the backend reports it has let go
        std::uint32_t generation = 0;
        SlotState state = SlotState::Free;
    };

    // The slot of a voice that was started and not stopped; null for a stale or invalid handle.
    const Slot* playingSlot(VoiceId voice) const;
    void send(AudioCommand::Type type, VoiceId voice, AudioCommand command);

    // Declared before the backend so that the backend (and its audio thread) goes first and
    // no clip is freed while it may still be read.
    std::vector<Slot> slots_;
    std::unique_ptr<AudioBackend> backend_;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    bool busyReported_ = false;
};

}  // namespace platform
