// Costs of the audio hot paths: mixing on the audio thread (per voice-frame) and the mixer's
// per-frame work on the main thread (per game frame with a busy soundscape).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioVoiceBank.h"
#include "platform/audio/NullAudioBackend.h"

namespace platform {
namespace {

AudioClipHandle noiseClip(double seconds) {
    std::vector<float> samples(std::size_t(seconds * kAudioSampleRate) * 2);
    unsigned state = 1;
    for (float& s : samples) {
        state = state * 1103515245u + 12345u;
        s = float(state >> 8) / float(1u << 24) - 0.5f;
    }
    return AudioClip::fromSamples("noise", samples, 2, kAudioSampleRate);
}

// One device callback (512 frames) with N looping voices at a pitch that needs interpolation.
void renderVoices(benchmark::State& state) {
    const auto voices = std::uint32_t(state.range(0));
    const AudioClipHandle clip = noiseClip(1.0);
    AudioVoiceBank bank(voices);
    for (std::uint32_t slot = 0; slot < voices; ++slot) {
        AudioCommand start;
        start.type = AudioCommand::Type::Start;
        start.slot = slot;
        start.generation = 1;
        start.clip = clip.get();
        start.volume = 0.1f;
        start.pitch = 0.9f + 0.01f * float(slot);
        start.loop = true;
        bank.apply(start);
    }
    constexpr std::size_t frames = 512;
    std::vector<float> out(frames * kAudioChannels);
    for (auto _ : state) {
        bank.render(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * voices * frames);
    state.counters["voice_frames"] = double(voices * frames);
}
BENCHMARK(renderVoices)->Arg(1)->Arg(16)->Arg(64);

// A game frame: 16 looping ambiences, 4 new one-shots and the update that retires ended ones.
void mixerFrame(benchmark::State& state) {
    AudioMixer mixer(std::make_unique<NullAudioBackend>());
    const AudioClipHandle loop = noiseClip(2.0);
    const AudioClipHandle shot = noiseClip(0.1);
    for (int i = 0; i < 16; ++i) mixer.play(loop, 0.5f, 1.0f, true);
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) benchmark::DoNotOptimize(mixer.playOneShot(shot));
        mixer.update(1.0 / 60.0);
        benchmark::DoNotOptimize(mixer.playingCount());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}
BENCHMARK(mixerFrame);

}  // namespace
}  // namespace platform

BENCHMARK_MAIN();
