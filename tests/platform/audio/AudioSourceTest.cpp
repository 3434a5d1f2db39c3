// The audio source component on the null backend: play time, one-shots, clocks, pause.

#include <gtest/gtest.h>

#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Timeline.h"
#include "platform/core/World.h"

namespace {

using namespace platform;

// The test framework builds a new fixture for each test, so clocks, the paused flag and the
// playing voices start fresh every time.
class AudioSourceTest : public ::testing::Test {
protected:
    World world;
    AudioSource* source = nullptr;
    void SetUp() override {
        source = world.createObject("speaker")->addComponent<AudioSource>();
        source->clip = AssetRef{"audio/laugh.wav"};
    }
    // Asks the audio service for the length, so the frame counts follow the asset instead of a
    // number written here.
    double clipLength() { return world.service<AudioService>().clip("audio/laugh.wav")->length(); }
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthAndThenStops) {
    const double len = clipLength();
    ASSERT_GT(len, 0.1);
    source->Play();
    // The cast rounds down: a 1.234 s clip gives 123 frames. The first run then stops at 1.22 s,
    // still playing, and three more frames reach 1.25 s, past the end.
    const int frames = int(len / 0.01);
    world.runFrames(frames - 1, 0.01f);
    EXPECT_TRUE(source->isPlaying());
    world.runFrames(3, 0.01f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PitchFollowsTheObjectsClock) {
    auto* tl = source->gameObject()->addComponent<Timeline>();
    tl->clock = "sound";
    world.clocks().get("sound").localTimeScale = 0.5f;
    source->Play();
    world.runFrames(10, 0.01f);
    // Ten frames make 0.1 s of world time, halved by the clock to 0.05 s; the tolerance allows
    // about one frame.
    EXPECT_NEAR(source->time(), 0.05, 0.011);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySound) {
    source->Play();
    world.runFrames(5, 0.01f);
    world.service<AudioService>().setPaused(true);
    const double at = source->time();
    world.runFrames(50, 0.01f);
    EXPECT_DOUBLE_EQ(source->time(), at);
    EXPECT_TRUE(source->isPlaying());
    world.service<AudioService>().setPaused(false);
    world.runFrames(5, 0.01f);
    EXPECT_GT(source->time(), at);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSound) {
    // Looped, so the sound cannot end by itself.
    source->loop = true;
    source->Play();
    world.tick(0.01f);
    source->gameObject()->setActive(false);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
