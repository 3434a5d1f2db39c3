/*
 * Checks voice timing, handles and warnings of the mixer on a backend that makes no sound. Time
 * moves only when a test calls update, so the tests step fixed frames and look at a voice just
 * before and just after its clip should end. Voices are reached through handles, and a handle
 * whose voice has ended must have no effect, even when its slot is in use again. Bad input is
 * expected to be logged and replaced, not to stop the mixer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// At 0.02 s a frame, the half-second clip lasts 25 frames. Checks at 0.48 and 0.52 s therefore sit
// one frame to either side of its end.
constexpr double kFrame = 0.02;

AudioClipHandle clipOf(double seconds) {
    // The count is doubled because each frame holds a left and a right sample.
    const std::vector<float> samples(std::size_t(seconds * kAudioSampleRate) * 2, 0.25f);
    return AudioClip::fromSamples("test", samples, 2, kAudioSampleRate);
}

// Steps the mixer frame by frame, as the main loop does.
void run(AudioMixer& mixer, double seconds) {
    // Rounding matters: a quotient such as 0.28 / 0.02 may come out just below 14, and cutting it
    // off would lose a frame.
    for (long i = std::lround(seconds / kFrame); i > 0; --i) mixer.update(kFrame);
}

class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixer mixer{std::make_unique<NullAudioBackend>()};
    AudioClipHandle halfSecond = clipOf(0.5);
};

TEST_F(AudioMixerTest, PlayingClipNamesListWhatIsHeardNow) {
    // Makes clips with chosen names, since the shared helper calls them all "test".
    const auto named = [](const char* name, double seconds) {
        const std::vector<float> samples(std::size_t(seconds * kAudioSampleRate) * 2, 0.25f);
        return AudioClip::fromSamples(name, samples, 2, kAudioSampleRate);
    };
    const VoiceId shortOne = mixer.playOneShot(named("blip", 0.1));
    const VoiceId stopped = mixer.play(named("hum", 1.0), 1.f, 1.f, true);
    mixer.playOneShot(named("blip", 0.5));
    // Names come in the order the voices were started, and a name heard twice is listed twice.
    EXPECT_EQ(mixer.playingClipNames(), (std::vector<std::string>{"blip", "hum", "blip"}));
    mixer.stop(stopped);
    EXPECT_EQ(mixer.playingClipNames(), (std::vector<std::string>{"blip", "blip"})) << "stopped is silent at once";
    // After 0.2 s the 0.1 s blip is over while the 0.5 s one still plays.
    run(mixer, 0.2);
    EXPECT_FALSE(mixer.isPlaying(shortOne));
    EXPECT_EQ(mixer.playingClipNames(), std::vector<std::string>{"blip"});
}

TEST_F(AudioMixerTest, OneShotPlaysForItsLengthBesideOthers) {
    const VoiceId first = mixer.playOneShot(halfSecond);
    run(mixer, 0.2);
    const VoiceId second = mixer.playOneShot(halfSecond, 0.5f);
    ASSERT_TRUE(first.valid() && second.valid());
    EXPECT_NE(first, second);
    run(mixer, 0.28);  // 0.48 s
    EXPECT_TRUE(mixer.isPlaying(first));
    EXPECT_NEAR(mixer.time(first), 0.48, 1e-9);
    // The second voice started 0.2 s later, so it stands at 0.28 s when the first is at 0.48 s.
    EXPECT_NEAR(mixer.time(second), 0.28, 1e-9);
    run(mixer, 0.04);  // 0.52 s
    EXPECT_FALSE(mixer.isPlaying(first));
    EXPECT_EQ(mixer.time(first), 0.0);
    EXPECT_TRUE(mixer.isPlaying(second));
    run(mixer, 0.16);  // the second at 0.48
    EXPECT_TRUE(mixer.isPlaying(second));
    run(mixer, 0.04);
    EXPECT_FALSE(mixer.isPlaying(second));
    EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST_F(AudioMixerTest, PitchScalesHowLongAClipPlays) {
    const struct {
        float pitch;
        double stillPlaying;
        // The clip's 0.5 s divided by the pitch must fall between the two times: 0.25 s at pitch
        // 2, 1 s at pitch 0.5 and 0.5 s at pitch 1.
        double ended;
    } cases[] = {{2.0f, 0.24, 0.26}, {0.5f, 0.98, 1.02}, {1.0f, 0.48, 0.52}};
    for (const auto& c : cases) {
        const VoiceId voice = mixer.play(halfSecond, 1.0f, c.pitch, false);
        run(mixer, c.stillPlaying);
        EXPECT_TRUE(mixer.isPlaying(voice)) << "pitch " << c.pitch << " at " << c.stillPlaying;
        // At pitch 2, 0.24 s of frames move the voice 0.48 s through its clip.
        EXPECT_NEAR(mixer.time(voice), c.stillPlaying * c.pitch, 1e-9) << "time is in clip seconds";
        run(mixer, c.ended - c.stillPlaying);
        EXPECT_FALSE(mixer.isPlaying(voice)) << "pitch " << c.pitch << " at " << c.ended;
    }
}

TEST_F(AudioMixerTest, PitchChangeAppliesFromTheNextFrame) {
    const VoiceId voice = mixer.play(halfSecond);
    run(mixer, 0.2);
    mixer.setPitch(voice, 3.0f);
    run(mixer, 0.08);  // 0.2 + 0.24 = 0.44 of the clip
    EXPECT_TRUE(mixer.isPlaying(voice));
    EXPECT_NEAR(mixer.time(voice), 0.44, 1e-9);
    // Two more frames at pitch 3 add 0.12 s, which takes 0.44 past the end at 0.5.
    run(mixer, 0.04);
    EXPECT_FALSE(mixer.isPlaying(voice));
}

TEST_F(AudioMixerTest, LoopKeepsPlayingUntilTurnedOff) {
    const VoiceId voice = mixer.play(halfSecond, 1.0f, 1.0f, true);
    run(mixer, 2.1);
    EXPECT_TRUE(mixer.isPlaying(voice));
    // Four full passes take 2.0 s, which leaves 0.1 s into the fifth.
    EXPECT_NEAR(mixer.time(voice), 0.1, 1e-9);
    mixer.setLoop(voice, false);  // the current pass still plays out
    // From 0.1 s this reaches 0.48 s of the last pass, and the next two frames carry it past the
    // end.
    run(mixer, 0.38);
    EXPECT_TRUE(mixer.isPlaying(voice));
    run(mixer, 0.04);
    EXPECT_FALSE(mixer.isPlaying(voice));
}

TEST_F(AudioMixerTest, GlobalPauseHoldsEveryVoiceIncludingNewOnes) {
    const VoiceId before = mixer.play(halfSecond);
    run(mixer, 0.2);
    mixer.setPaused(true);
    // A sound started during the pause still gets a valid voice, which waits at its beginning.
    const VoiceId during = mixer.playOneShot(halfSecond);
    run(mixer, 3.0);
    EXPECT_TRUE(mixer.paused());
    EXPECT_TRUE(mixer.isPlaying(before));
    EXPECT_TRUE(mixer.isPlaying(during));
    EXPECT_NEAR(mixer.time(before), 0.2, 1e-9);
    EXPECT_EQ(mixer.time(during), 0.0);

    mixer.setPaused(false);
    // The earlier voice goes on from 0.2 to 0.48 s, the new one from 0 to 0.28 s. Two more frames
    // end the first alone.
    run(mixer, 0.28);
    EXPECT_TRUE(mixer.isPlaying(before));
    EXPECT_NEAR(mixer.time(during), 0.28, 1e-9);
    run(mixer, 0.04);
    EXPECT_FALSE(mixer.isPlaying(before));
    EXPECT_TRUE(mixer.isPlaying(during));
}

TEST_F(AudioMixerTest, StopEndsAVoiceAtOnceAndItsHandleStaysDead) {
    // With a single voice, the next sound is forced into the slot that the stopped one had.
    AudioMixer small(std::make_unique<NullAudioBackend>(1));
    const VoiceId old = small.play(halfSecond, 1.0f, 1.0f, true);
    run(small, 0.1);
    small.stop(old);
    EXPECT_FALSE(small.isPlaying(old));
    EXPECT_EQ(small.time(old), 0.0);
    small.update(kFrame);

    const VoiceId next = small.play(halfSecond);
    ASSERT_TRUE(next.valid());
    EXPECT_EQ(next.slot, old.slot) << "the one slot is reused";
    // Both handles name the same slot, so the mixer must tell them apart by more than the slot
    // number.
    small.setLoop(old, true);
    small.stop(old);
    EXPECT_TRUE(small.isPlaying(next)) << "a stale handle reaches nothing";
    run(small, 0.52);
    EXPECT_FALSE(small.isPlaying(next)) << "the stale setLoop did not make it loop";
}

TEST_F(AudioMixerTest, FullMixerDropsNewSoundsWithOneWarning) {
    AudioMixer small(std::make_unique<NullAudioBackend>(2));
    const VoiceId a = small.play(halfSecond);
    // The longer clip outlasts the first, so after 0.52 s one slot is free and the other is still
    // busy.
    small.play(clipOf(1.0));
    LogCapture log;
    EXPECT_FALSE(small.playOneShot(halfSecond).valid());
    EXPECT_FALSE(small.playOneShot(halfSecond).valid());
    // Two sounds were refused but one warning is logged, so a crowded scene does not fill the log.
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains("all 2 voices are busy", LogLevel::Warning));
    EXPECT_TRUE(small.isPlaying(a)) << "nothing playing is cut off";

    run(small, 0.52);
    EXPECT_TRUE(small.playOneShot(halfSecond).valid()) << "the ended voice's slot is free again";
}

TEST_F(AudioMixerTest, NothingToPlayGivesAnInvalidHandle) {
    LogCapture log;
    EXPECT_FALSE(mixer.play(nullptr).valid());
    EXPECT_TRUE(log.contains("no clip given", LogLevel::Warning));
    log.clear();
    // A silent clip has no frames. Even with looping on it must not take up a voice.
    const VoiceId silent = mixer.play(AudioClip::silent("failed.wav"), 1.0f, 1.0f, true);
    EXPECT_FALSE(silent.valid());
    EXPECT_EQ(log.count(LogLevel::Warning), 0u) << "a failed load was already reported";
    EXPECT_FALSE(mixer.isPlaying(VoiceId{}));
    mixer.stop(VoiceId{});
    // Slot 7 has no voice in this test, and setting its volume must change nothing.
    mixer.setVolume(VoiceId{7, 3}, 1.0f);
    EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST_F(AudioMixerTest, UnplayableValuesAreReplacedAndReported) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float pitch;
        // The expected times show what replaces each pitch: NaN and infinity play at normal speed
        // and reach 0.1 s, while a negative pitch holds the voice at 0.
        double timeAfterTenthSecond;
    } cases[] = {{nan, 0.1}, {std::numeric_limits<float>::infinity(), 0.1}, {-1.0f, 0.0}, {0.0f, 0.0}};
    for (const auto& c : cases) {
        LogCapture log;
        const VoiceId voice = mixer.play(halfSecond, nan, c.pitch, false);
        run(mixer, 0.1);
        EXPECT_TRUE(mixer.isPlaying(voice)) << "pitch " << c.pitch;
        EXPECT_NEAR(mixer.time(voice), c.timeAfterTenthSecond, 1e-9) << "pitch " << c.pitch;
        // The NaN volume accounts for one warning in each case and an unusable pitch for the
        // second. Pitch 0 is allowed and adds none.
        EXPECT_EQ(log.count(LogLevel::Warning), c.pitch == 0.0f ? 1u : 2u) << "pitch " << c.pitch;
        mixer.stop(voice);
    }

    const VoiceId voice = mixer.play(halfSecond);
    LogCapture log;
    // Neither a negative nor a NaN frame time may move the voice, and each call logs its own
    // warning.
    mixer.update(-1.0);
    mixer.update(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(mixer.time(voice), 0.0);
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.contains("AudioMixer::update: frame time -1", LogLevel::Warning));
}

TEST(AudioMixer, WithoutABackendKeepsTimeOnTheNullBackend) {
    // With no backend given, the mixer falls back to the null one, so a 0.1 s clip still plays at
    // 0.08 s and has ended by 0.12 s.
    AudioMixer mixer(nullptr);
    EXPECT_STREQ(mixer.backendName(), "null");
    const VoiceId voice = mixer.playOneShot(clipOf(0.1));
    run(mixer, 0.08);
    EXPECT_TRUE(mixer.isPlaying(voice));
    run(mixer, 0.04);
    EXPECT_FALSE(mixer.isPlaying(voice));
}

}  // namespace
}  // namespace platform
