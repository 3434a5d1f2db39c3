/*
 * Ties sources to the mixer: picks the backend when the service is built, serves clips from the
 * cache, and on each render refreshes the pitch of tracked sources before updating the mixer.
 * setUseDevice affects only services built after it.
 */
#include "platform/audio/AudioService.h"

#include <algorithm>
#include <atomic>

#include "platform/audio/AudioSource.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"

namespace platform {
namespace {
std::atomic<bool> useDevice{false};
}

void AudioService::setUseDevice(bool use) { useDevice = use; }

AudioService::AudioService(World&)
    : mixer_(useDevice ? AudioBackend::openDefault() : nullptr), clips_(contentRoot()) {}

AudioClipHandle AudioService::clip(const std::string& path) { return clips_.get(path); }

void AudioService::track(AudioSource& source) {
    // A source replayed before the next render is still listed and must not be added twice.
    for (const auto& r : playing_)
        if (r.get() == &source) return;
    playing_.emplace_back(&source);
}

void AudioService::render(World& world) {
    // Sources on a slowed clock are re-pitched each frame; finished ones leave the list.
    std::size_t out = 0;
    for (auto& r : playing_) {
        AudioSource* s = r.get();
        if (!s || !s->isPlaying()) continue;
        const float p = s->effectivePitch();
        if (p != s->appliedPitch_) {
            mixer_.setPitch(s->voice_, p);
            s->appliedPitch_ = p;
        }
        // Compacts the list in place; out never passes the entry being read.
        playing_[out++] = r;
    }
    playing_.resize(out);
    mixer_.update(world.time().unscaledDeltaTime());
}

}  // namespace platform
