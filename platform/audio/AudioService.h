#pragma once
// The world's audio: one mixer and clip cache, the global pause, and the per-frame upkeep of
// sources whose pitch follows their object's clock.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldService.h"

namespace platform {

class AudioSource;

class AudioService : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::Audio;
    explicit AudioService(World& world);

    // Whether new worlds open the sound device (the windowed game) or run silent on the null
    // backend that only keeps time (headless runs and tests).
    static void setUseDevice(bool useDevice);

    AudioMixer& mixer() { return mixer_; }
    // A clip by its path in content/; missing files give a silent clip (logged once).
    AudioClipHandle clip(const std::string& path);

    // Pauses and resumes every sound of the game.
    void setPaused(bool paused) { mixer_.setPaused(paused); }
    bool paused() const { return mixer_.paused(); }

    void render(World& world) override;

private:
    friend class AudioSource;
    void track(AudioSource& source);

    AudioMixer mixer_;
    AudioClips clips_;
    std::vector<Ref<AudioSource>> playing_;
};

}  // namespace platform
