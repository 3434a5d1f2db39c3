/*
 * Plays clips through the real SDL backend on SDL's dummy driver, so the audio thread and its
 * reports back to the mixer are exercised without sound hardware. The driver is chosen through an
 * environment variable, which has to be set before the backend is opened. Playback runs in real
 * time here, so the tests sleep and call update in a loop, and their limits on time leave some
 * slack. The last test asks for a driver that does not exist and expects the null backend instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Sets SDL's audio driver for one test and puts the previous choice back afterwards.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        // Copied into a string before setenv runs, because changing the variable can invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        // An empty previous_ stands for no earlier choice, so the variable is removed.
        if (previous_.empty()) unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    }

private:
    std::string previous_;
};

TEST(SdlAudioBackend, DummyDeviceMixesAClipToItsEnd) {
    // Declared first and so destroyed last: the mixer and its backend are gone before the
    // environment changes back.
    AudioDriver driver("dummy");
    std::string error;
    std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::open(error);
    ASSERT_NE(backend, nullptr) << error;
    AudioMixer mixer(std::move(backend));
    EXPECT_STREQ(mixer.backendName(), "sdl");

    // A tenth of a second of frames, times two for the interleaved left and right samples.
    const std::vector<float> samples(std::size_t(0.1 * kAudioSampleRate) * 2, 0.5f);
    const VoiceId voice = mixer.playOneShot(AudioClip::fromSamples("beep", samples, 2, kAudioSampleRate));
    // The device plays in real time, so wait on the wall clock, but never long.
    const auto begin = std::chrono::steady_clock::now();
    // Six times the clip's length, so a voice that never ends fails the test instead of hanging
    // it.
    const auto deadline = begin + std::chrono::milliseconds(600);
    double furthest = 0.0;
    while (mixer.isPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
        // The position is sampled while the voice plays and the maximum kept, since after the end
        // there may be none left to read.
        furthest = std::max(furthest, mixer.time(voice));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        mixer.update(0.002);
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_FALSE(mixer.isPlaying(voice)) << "still playing after " << elapsed << " s";
    EXPECT_GT(furthest, 0.0) << "no play position came back from the audio thread";
    EXPECT_LT(furthest, 0.1);
    // The bound sits 10 ms below the clip's length to allow for timing slack.
    EXPECT_GE(elapsed, 0.09) << "a 0.1 s clip cannot end sooner on a real-time device";
    EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST(SdlAudioBackend, PauseHoldsTheDevicePosition) {
    AudioDriver driver("dummy");
    std::string error;
    std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::open(error);
    ASSERT_NE(backend, nullptr) << error;
    AudioMixer mixer(std::move(backend));
    const std::vector<float> samples(std::size_t(0.05 * kAudioSampleRate) * 2, 0.5f);
    // Paused before the voice starts, so not even one frame may play and the position can be
    // compared with exactly 0.
    mixer.setPaused(true);
    const VoiceId voice = mixer.playOneShot(AudioClip::fromSamples("beep", samples, 2, kAudioSampleRate));
    // Fifty sleeps of at least 2 ms last twice as long as the clip, so an ignored pause would let
    // it finish.
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        mixer.update(0.002);
    }
    EXPECT_TRUE(mixer.isPlaying(voice)) << "100 ms paused: a 50 ms clip has not moved";
    EXPECT_EQ(mixer.time(voice), 0.0);
}

TEST(SdlAudioBackend, NoDeviceFallsBackToTheNullBackend) {
    AudioDriver driver("no-such-driver");
    // Has to exist before openDefault, which logs the warning while it falls back.
    LogCapture log;
    const std::unique_ptr<AudioBackend> backend = AudioBackend::openDefault();
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(backend->name(), "null");
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains("null backend", LogLevel::Warning));
}

}  // namespace
}  // namespace platform
