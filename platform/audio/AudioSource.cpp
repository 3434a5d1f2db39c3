/*
 * Plays a component's clip through the world's AudioService, keeping only the voice handle of the
 * latest Play. Play also has the service track the source, so that its render keeps the pitch in
 * step with the clock. One-shots store no handle, so Stop and later pitch changes do not reach
 * them.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioService.h"
#include "platform/core/Registration.h"
#include "platform/core/Timeline.h"

namespace platform {

GLOAM_COMPONENT(AudioSource, Component) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.method("Play", &AudioSource::Play);
    t.method("Stop", &AudioSource::Stop);
    t.method("PlayOneShot", &AudioSource::PlayOneShot);
}

// Pitch 1.2 on a clock at half speed gives 0.6; a negative product becomes 0, which holds the
// voice still.
float AudioSource::effectivePitch() const { return std::max(0.f, pitch * Timeline::scaleOf(*gameObject())); }

void AudioSource::awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    AudioService& audio = world().service<AudioService>();
    // Stopping comes before the empty check, so Play without a clip still ends the current sound.
    audio.mixer().stop(voice_);
    if (clip.empty()) return;
    appliedPitch_ = effectivePitch();
    voice_ = audio.mixer().play(audio.clip(clip.path), volume, appliedPitch_, loop);
    audio.track(*this);
}

void AudioSource::Stop() {
    if (AudioService* audio = world().findService<AudioService>()) audio->mixer().stop(voice_);
    voice_ = {};
}

bool AudioSource::isPlaying() const {
    AudioService* audio = world().findService<AudioService>();
    return audio && audio->mixer().isPlaying(voice_);
}

double AudioSource::time() const {
    AudioService* audio = world().findService<AudioService>();
    return audio ? audio->mixer().time(voice_) : 0.0;
}

void AudioSource::playOneShot(const AssetRef& oneShot, float oneShotVolume) {
    if (oneShot.empty()) return;
    AudioService& audio = world().service<AudioService>();
    // The source's volume scales the one-shot's: 0.5 at source volume 0.8 plays at 0.4.
    audio.mixer().play(audio.clip(oneShot.path), oneShotVolume * volume, effectivePitch(), false);
}

void AudioSource::onDisable() { Stop(); }

void AudioSource::onDestroy() { Stop(); }

}  // namespace platform
