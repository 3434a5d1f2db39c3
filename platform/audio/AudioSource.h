#pragma once
// A sound emitter on an object: one clip that plays, loops and stops, plus one-shots of any
// clip that do not interrupt it. Its pitch follows the object's Timeline clock.

#include "platform/audio/VoiceId.h"
#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace platform {

class AudioSource : public Component {
public:
    AssetRef clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    void playOneShot(const AssetRef& clip, float volume = 1.f);
    void PlayOneShot(const std::string& clipPath) { playOneShot(AssetRef{clipPath}, 1.f); }
    // Seconds into the current clip; 0 when not playing.
    double time() const;

    void awake() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioService;
    float effectivePitch() const;

    VoiceId voice_;
    float appliedPitch_ = 1.f;
};

}  // namespace platform
