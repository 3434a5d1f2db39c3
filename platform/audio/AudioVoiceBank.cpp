/*
 * Times and mixes the voices that commands start. apply changes voice state, render (with samples)
 * or advance (time only) moves positions through step, and publish copies each touched slot into
 * atomics that report can read from another thread. Voices hold raw sample pointers, so a clip
 * must stay alive until its slot reports the voice inactive. While paused, commands still apply
 * but positions stand still.
 */
#include "platform/audio/AudioVoiceBank.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"

namespace platform {

static_assert(std::atomic<double>::is_always_lock_free && std::atomic<std::uint64_t>::is_always_lock_free,
              "voice reports must not take a lock on the audio thread");

AudioVoiceBank::AudioVoiceBank(std::uint32_t capacity)
    : voices_(capacity), published_(std::make_unique<Published[]>(capacity)) {}

void AudioVoiceBank::apply(const AudioCommand& command) {
    using Type = AudioCommand::Type;
    if (command.type == Type::SetPaused) {
        paused_ = command.paused;
        return;
    }
    if (command.type == Type::SetMasterVolume) {
        masterVolume_ = command.volume;
        return;
    }
    if (command.slot >= voices_.size()) return;
    Voice& voice = voices_[command.slot];
    // Start replaces whatever the slot held, without a generation check. A null or empty clip
    // gives an inactive voice, still published so that the main thread sees this generation as
    // finished.
    if (command.type == Type::Start) {
        const std::size_t frames = command.clip != nullptr ? command.clip->frameCount() : 0;
        voice = Voice{frames > 0 ? command.clip->samples().data() : nullptr,
                      frames,
                      0.0,
                      command.volume,
                      command.pitch,
                      command.generation,
                      command.loop,
                      frames > 0};
        publish(command.slot);
        return;
    }
    // Commands name a voice; one that has already ended or been replaced ignores them.
    if (voice.generation != command.generation || !voice.active) return;
    switch (command.type) {
        case Type::Stop:
            voice.active = false;
            voice.samples = nullptr;
            // Published at once because render and advance publish nothing while paused, and the
            // slot could not be freed until resume.
            publish(command.slot);
            break;
        case Type::SetVolume: voice.volume = command.volume; break;
        case Type::SetPitch: voice.pitch = command.pitch; break;
        case Type::SetLoop: voice.loop = command.loop; break;
        default: break;
    }
}

bool AudioVoiceBank::step(Voice& voice, double delta) {
    voice.position += delta;
    if (voice.position < double(voice.frames)) return true;
    if (voice.loop) {
        // fmod keeps the overshoot, even past several lengths: in a 100-frame loop, position 250.5
        // becomes 50.5.
        voice.position = std::fmod(voice.position, double(voice.frames));
        return true;
    }
    voice.active = false;
    voice.samples = nullptr;
    return false;
}

void AudioVoiceBank::advance(double frames) {
    if (paused_) return;
    for (std::uint32_t slot = 0; slot < voices_.size(); ++slot) {
        Voice& voice = voices_[slot];
        if (!voice.active) continue;
        step(voice, frames * voice.pitch);
        publish(slot);
    }
}

void AudioVoiceBank::render(float* out, std::size_t frames) {
    std::fill(out, out + frames * kAudioChannels, 0.0f);
    if (paused_) return;
    for (std::uint32_t slot = 0; slot < voices_.size(); ++slot) {
        Voice& voice = voices_[slot];
        if (!voice.active) continue;
        mixVoice(voice, out, frames);
        publish(slot);
    }
    // Clamped only after all voices are summed: two samples of 0.7 add up to 1.4 and come out as
    // 1.0.
    for (std::size_t i = 0; i < frames * kAudioChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioVoiceBank::mixVoice(Voice& voice, float* out, std::size_t frames) {
    const float gain = voice.volume * masterVolume_;
    const float* samples = voice.samples;
    // Only active voices get here, and Start activates none without frames, so this cannot wrap
    // below zero.
    const std::size_t last = voice.frames - 1;
    for (std::size_t i = 0; i < frames; ++i) {
        // Linear interpolation between the two clip frames around the play position; past
        // the last frame a loop blends into its first, a one-shot holds its last.
        const std::size_t at = std::size_t(voice.position);
        const std::size_t next = at < last ? at + 1 : (voice.loop ? 0 : last);
        // At position 10.25 this is 0.25, giving three quarters of frame 10 and one quarter of
        // frame 11.
        const float t = float(voice.position - double(at));
        const float left = samples[at * 2] + (samples[next * 2] - samples[at * 2]) * t;
        const float right = samples[at * 2 + 1] + (samples[next * 2 + 1] - samples[at * 2 + 1]) * t;
        out[i * 2] += left * gain;
        out[i * 2 + 1] += right * gain;
        // An ended one-shot's position lies at or past the clip's end, so another pass would read
        // beyond the samples.
        if (!step(voice, voice.pitch)) return;
    }
}

void AudioVoiceBank::publish(std::uint32_t slot) {
    const Voice& voice = voices_[slot];
    // Position is stored before state and report loads them in reverse, so a reader that sees a
    // new generation gets a position at least that recent.
    published_[slot].position.store(voice.position, std::memory_order_release);
    // One atomic holds generation and active flag, so they cannot be read apart: generation 3
    // packs to 7 while active and 6 once ended. Widening before the shift keeps the generation's
    // top bit.
    published_[slot].state.store(std::uint64_t(voice.generation) << 1 | std::uint64_t(voice.active),
                                 std::memory_order_release);
}

VoiceReport AudioVoiceBank::report(std::uint32_t slot) const {
    if (slot >= voices_.size()) return {};
    const std::uint64_t state = published_[slot].state.load(std::memory_order_acquire);
    return VoiceReport{std::uint32_t(state >> 1), (state & 1) != 0,
                       published_[slot].position.load(std::memory_order_acquire)};
}

}  // namespace platform
