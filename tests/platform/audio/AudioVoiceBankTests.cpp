/*
 * Drives a voice bank directly: commands go in through apply, interleaved stereo frames come out
 * of render, and report shows where a voice stands. No mixer, device or thread takes part, so each
 * expected sample can be worked out by hand. Ramp clips turn a sample value back into a clip
 * position, while constant clips are used where only gain matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioVoiceBank.h"

namespace platform {
namespace {

// A clip whose left side counts frames 0, 1, 2, ... scaled by `scale` and whose right side is
// the negative, so a mixed value tells exactly which clip position was played.
AudioClipHandle ramp(std::size_t frames, float scale) {
    std::vector<float> samples;
    for (std::size_t f = 0; f < frames; ++f) {
        samples.push_back(float(f) * scale);
        samples.push_back(-float(f) * scale);
    }
    return AudioClip::fromSamples("ramp", samples, 2, kAudioSampleRate);
}

// The command holds a bare pointer taken from the handle, so the caller keeps the clip alive for
// as long as the bank may play it. The tests do this by declaring the clip before the bank.
AudioCommand start(std::uint32_t slot, std::uint32_t generation, const AudioClipHandle& clip, float volume = 1.0f,
                   float pitch = 1.0f, bool loop = false) {
    AudioCommand c;
    c.type = AudioCommand::Type::Start;
    c.slot = slot;
    c.generation = generation;
    c.clip = clip.get();
    c.volume = volume;
    c.pitch = pitch;
    c.loop = loop;
    return c;
}

std::vector<float> leftSide(AudioVoiceBank& bank, std::size_t frames) {
    // The 99 filler exposes frames that render leaves unwritten: both sides would read 99, and the
    // check that right equals minus left fails.
    std::vector<float> out(frames * 2, 99.0f);
    bank.render(out.data(), frames);
    std::vector<float> left;
    for (std::size_t f = 0; f < frames; ++f) {
        EXPECT_FLOAT_EQ(out[f * 2 + 1], -out[f * 2]) << "frame " << f;
        left.push_back(out[f * 2]);
    }
    return left;
}

TEST(AudioVoiceBank, PitchResamplesWithLinearInterpolation) {
    const AudioClipHandle clip = ramp(4, 0.1f);
    // Pitch is the step in clip frames per output frame. At 0.5 the positions are 0, 0.5, 1 and so
    // on, so the second sample is halfway between 0 and 0.1. At 2.0 only frames 0 and 2 are heard
    // before the four-frame clip runs out. In a loop at 1.5, position 3.5 lies between 0.3 and
    // frame 0, which gives 0.15.
    const struct {
        float pitch;
        bool loop;
        std::vector<float> expected;
    } cases[] = {
        {1.0f, false, {0.0f, 0.1f, 0.2f, 0.3f, 0.0f, 0.0f}},
        {0.5f, false, {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.3f, 0.0f}},  // the last frame holds
        {2.0f, false, {0.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f}},
        {1.0f, true, {0.0f, 0.1f, 0.2f, 0.3f, 0.0f, 0.1f}},
        {1.5f, true, {0.0f, 0.15f, 0.3f, 0.05f, 0.2f, 0.15f}},  // 4.5 wraps to 0.5; 3.5 blends into frame 0
    };
    for (const auto& c : cases) {
        AudioVoiceBank bank(1);
        bank.apply(start(0, 1, clip, 1.0f, c.pitch, c.loop));
        const std::vector<float> left = leftSide(bank, c.expected.size());
        for (std::size_t i = 0; i < left.size(); ++i)
            EXPECT_NEAR(left[i], c.expected[i], 1e-6f) << "pitch " << c.pitch << " loop " << c.loop << " frame " << i;
        // Each list runs past the clip's end, so a one-shot must have finished by now and a loop
        // must still be active.
        EXPECT_EQ(bank.report(0).active, c.loop) << "pitch " << c.pitch;
    }
}

TEST(AudioVoiceBank, VoicesSumWithVolumeAndMasterAndClip) {
    const std::vector<float> half(2 * 8, 0.5f);
    const AudioClipHandle clip = AudioClip::fromSamples("half", half, 2, kAudioSampleRate);
    AudioVoiceBank bank(3);
    bank.apply(start(0, 1, clip, 0.5f));
    bank.apply(start(1, 1, clip, 0.25f));
    AudioCommand master;
    master.type = AudioCommand::Type::SetMasterVolume;
    master.volume = 0.5f;
    bank.apply(master);
    std::vector<float> out(4);
    bank.render(out.data(), 2);
    // Both voices play the same 0.5 sample, so the sum is 0.5 * 0.75 = 0.375, and the master
    // volume halves it to 0.1875.
    EXPECT_FLOAT_EQ(out[0], 0.5f * (0.5f + 0.25f) * 0.5f);

    master.volume = 1.0f;
    bank.apply(master);
    // Generation 2 takes over slots 0 and 1, which still hold the earlier voices. If those kept
    // sounding or kept their volumes, the sum would differ; three full voices make 1.5 before
    // clipping.
    for (std::uint32_t slot = 0; slot < 3; ++slot) bank.apply(start(slot, 2, clip, 1.0f));
    bank.render(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "three voices of 0.5 clip to full scale";
}

TEST(AudioVoiceBank, PauseHoldsPositionsAndRendersSilence) {
    const AudioClipHandle clip = ramp(100, 0.01f);
    AudioVoiceBank bank(1);
    bank.apply(start(0, 1, clip));
    // Moves the voice ten frames on without producing samples, so the pause begins at a position
    // other than zero.
    bank.advance(10);
    AudioCommand pause;
    pause.type = AudioCommand::Type::SetPaused;
    pause.paused = true;
    bank.apply(pause);
    EXPECT_EQ(leftSide(bank, 3), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    // Both ways of moving forward, render and advance, have to leave a paused voice at frame 10.
    bank.advance(50);
    EXPECT_DOUBLE_EQ(bank.report(0).position, 10.0);

    pause.paused = false;
    bank.apply(pause);
    // Frame 10 of the ramp holds 10 * 0.01 = 0.1, so playback resumes on the very frame it was
    // held at. Rendering that one frame moves the position to 11.
    EXPECT_NEAR(leftSide(bank, 1)[0], 0.1f, 1e-6f);
    EXPECT_DOUBLE_EQ(bank.report(0).position, 11.0);
}

TEST(AudioVoiceBank, CommandsForAnotherGenerationAreIgnored) {
    const AudioClipHandle clip = ramp(100, 0.01f);
    AudioVoiceBank bank(1);
    // The slot now belongs to generation 2. A Stop meant for generation 1 names the same slot and
    // must not silence the newer voice.
    bank.apply(start(0, 2, clip));
    AudioCommand stale;
    stale.type = AudioCommand::Type::Stop;
    stale.slot = 0;
    stale.generation = 1;
    bank.apply(stale);
    EXPECT_TRUE(bank.report(0).active);

    stale.generation = 2;
    bank.apply(stale);
    const VoiceReport report = bank.report(0);
    // The generation is still reported after the stop, which tells a reader whose ending this is.
    EXPECT_EQ(report.generation, 2u);
    EXPECT_FALSE(report.active);
    EXPECT_EQ(leftSide(bank, 1)[0], 0.0f);
}

}  // namespace
}  // namespace platform
