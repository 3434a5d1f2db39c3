/*
 * Hands out voices from a fixed table of slots and turns requests into AudioCommands for the
 * backend. play claims a free slot under a new generation, stop and the per-voice setters check
 * the handle through playingSlot before sending, and update compares the backend's reports with
 * the table to free slots. A handle, a command and a report concern the same voice only when slot
 * and generation both match. Slots come free only in update, so without regular calls the table
 * fills up and play drops new sounds.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// NaN is caught first because the comparisons inside clamp are false for it and would let it
// through.
float cleanVolume(float volume, const char* where) {
    if (std::isnan(volume)) {
        logWarning("AudioMixer::", where, ": volume is not a number; using 0");
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

// Negative pitch, minus infinity included, becomes 0, which holds the voice still; NaN and plus
// infinity become normal speed.
float cleanPitch(float pitch, const char* where) {
    if (!std::isfinite(pitch) || pitch < 0.0f) {
        logWarning("AudioMixer::", where, ": pitch ", pitch, " cannot be played; using ", pitch < 0.0f ? 0 : 1);
        return pitch < 0.0f ? 0.0f : 1.0f;
    }
    return pitch;
}

}  // namespace

AudioMixer::AudioMixer(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (backend_ == nullptr) backend_ = std::make_unique<NullAudioBackend>();
    // Sized after the null backend may have stepped in, so slot indices here match the backend's
    // voices one to one.
    slots_.resize(backend_->voiceCapacity());
}

VoiceId AudioMixer::play(const AudioClipHandle& clip, float volume, float pitch, bool loop) {
    if (clip == nullptr) {
        logWarning("AudioMixer::play: no clip given; nothing plays");
        return {};
    }
    // A clip that failed to load was reported when it loaded; it plays as nothing.
    if (clip->frameCount() == 0) return {};
    // Stopping slots do not count as free: the backend may still read their clip.
    auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.state == SlotState::Free; });
    if (free == slots_.end()) {
        if (!busyReported_) {
            logWarning("AudioMixer::play: all ", slots_.size(), " voices are busy; '", clip->name(),
                       "' and further sounds are dropped until one ends");
            busyReported_ = true;
        }
        return {};
    }
    // A successful play rearms the warning, so each spell of full slots is logged once.
    busyReported_ = false;
    // Generation 0 means "no voice", so it is skipped when the counter wraps.
    free->generation = free->generation == std::numeric_limits<std::uint32_t>::max() ? 1 : free->generation + 1;
    // The slot takes shared ownership here, since the command below carries only a raw pointer.
    free->clip = clip;
    free->state = SlotState::Playing;
    const VoiceId voice{std::uint32_t(free - slots_.begin()), free->generation};
    AudioCommand start;
    start.clip = clip.get();
    start.volume = cleanVolume(volume, "play");
    start.pitch = cleanPitch(pitch, "play");
    start.loop = loop;
    send(AudioCommand::Type::Start, voice, start);
    return voice;
}

VoiceId AudioMixer::playOneShot(const AudioClipHandle& clip, float volume) { return play(clip, volume, 1.0f, false); }

void AudioMixer::stop(VoiceId voice) {
    if (playingSlot(voice) == nullptr) return;
    // The clip stays in the slot until update sees the backend report this voice inactive.
    slots_[voice.slot].state = SlotState::Stopping;
    send(AudioCommand::Type::Stop, voice, {});
}

// A handle to an earlier voice fails here once its slot is reused: with slot 3 now at generation
// 5, the handle {3, 4} gives null.
const AudioMixer::Slot* AudioMixer::playingSlot(VoiceId voice) const {
    if (!voice.valid() || voice.slot >= slots_.size()) return nullptr;
    const Slot& slot = slots_[voice.slot];
    return slot.generation == voice.generation && slot.state == SlotState::Playing ? &slot : nullptr;
}

bool AudioMixer::isPlaying(VoiceId voice) const {
    if (playingSlot(voice) == nullptr) return false;
    // Until the backend reports this generation, the voice has not started there yet: it plays.
    const VoiceReport report = backend_->report(voice.slot);
    return report.generation != voice.generation || report.active;
}

double AudioMixer::time(VoiceId voice) const {
    if (!isPlaying(voice)) return 0.0;
    const VoiceReport report = backend_->report(voice.slot);
    // Before the backend has started this voice, the reported position belongs to the slot's
    // previous one, so the time reads as 0.
    return report.generation == voice.generation ? report.position / kAudioSampleRate : 0.0;
}

void AudioMixer::setVolume(VoiceId voice, float volume) {
    if (playingSlot(voice) == nullptr) return;
    AudioCommand command;
    command.volume = cleanVolume(volume, "setVolume");
    send(AudioCommand::Type::SetVolume, voice, command);
}

void AudioMixer::setPitch(VoiceId voice, float pitch) {
    if (playingSlot(voice) == nullptr) return;
    AudioCommand command;
    command.pitch = cleanPitch(pitch, "setPitch");
    send(AudioCommand::Type::SetPitch, voice, command);
}

void AudioMixer::setLoop(VoiceId voice, bool loop) {
    if (playingSlot(voice) == nullptr) return;
    AudioCommand command;
    command.loop = loop;
    send(AudioCommand::Type::SetLoop, voice, command);
}

void AudioMixer::setPaused(bool paused) {
    paused_ = paused;
    AudioCommand command;
    command.paused = paused;
    send(AudioCommand::Type::SetPaused, {}, command);
}

void AudioMixer::setMasterVolume(float volume) {
    masterVolume_ = cleanVolume(volume, "setMasterVolume");
    AudioCommand command;
    command.volume = masterVolume_;
    send(AudioCommand::Type::SetMasterVolume, {}, command);
}

void AudioMixer::update(double dt) {
    if (!std::isfinite(dt) || dt < 0.0) {
        logWarning("AudioMixer::update: frame time ", dt, " is not usable; audio time does not advance this frame");
        dt = 0.0;
    }
    backend_->update(dt);
    // Slots whose voice the backend has finished with take new voices again.
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.state == SlotState::Free) continue;
        const VoiceReport report = backend_->report(i);
        // An inactive report of an older generation only means the new Start has not been applied
        // yet; freeing on it would release a clip about to be played.
        if (report.generation == slot.generation && !report.active) {
            slot.state = SlotState::Free;
            slot.clip.reset();
        }
    }
}

std::uint32_t AudioMixer::playingCount() const {
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (isPlaying({i, slots_[i].generation})) ++count;
    }
    return count;
}

std::vector<std::string> AudioMixer::playingClipNames() const {
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (isPlaying({i, slots_[i].generation})) names.push_back(slots_[i].clip->name());
    }
    return names;
}

// Overwrites type, slot and generation, so callers fill in only the values their command uses.
void AudioMixer::send(AudioCommand::Type type, VoiceId voice, AudioCommand command) {
    command.type = type;
    command.slot = voice.slot;
    command.generation = voice.generation;
    backend_->submit(command);
}

}  // namespace platform
