// Application services as the game's menus and controllers use them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

using namespace platform;

TEST(ApplicationTest, HeadlessRunsOpenNoPages) {
    World world;
    Application& app = world.service<Application>();
    std::vector<std::vector<std::string>> launched;
    // Stands in for starting a real process: it records the arguments and reports success, so
    // `launched` shows exactly what would have run.
    app.setLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    ASSERT_TRUE(app.isHeadless()) << "headless until a window runner says otherwise";
    LogCapture log;
    EXPECT_FALSE(app.openUrl("https://example.com/more-games"));
    EXPECT_TRUE(log.contains("headless run, \"https://example.com/more-games\" was not opened"));
    // The address is judged before the headless check: even in a headless run this one gets the
    // refusal warning, not the "was not opened" line.
    EXPECT_FALSE(app.openUrl("file:///etc/passwd"));
    EXPECT_TRUE(log.contains("refused \"file:///etc/passwd\"", LogLevel::Warning)) << "refused the same way";
    EXPECT_TRUE(launched.empty());

    app.setHeadless(false);
    EXPECT_TRUE(app.openUrl("https://example.com/more-games"));
    // Program and address are separate arguments, not one command line. The single entry also
    // shows that the earlier calls left nothing queued.
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.com/more-games"}}));
}

TEST(ApplicationTest, QuitAndReviewAreStateTheLoopAndTestsRead) {
    World world;
    Application& app = world.service<Application>();
    LogCapture log;
    EXPECT_FALSE(app.quitRequested());
    app.requestReview();
    EXPECT_EQ(app.reviewRequests(), 1);
    EXPECT_TRUE(log.contains("review prompt requested; this platform has none", LogLevel::Info));
    EXPECT_FALSE(app.quitRequested()) << "a review request is no quit";
    app.quit();
    // Quitting twice must be harmless: the flag stays set and the second call logs nothing, which
    // the count of two lines below depends on.
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(log.count(LogLevel::Info), 2u) << "one line for the review, one for the quit";
}

TEST(ApplicationTest, FrameRateCapsTheLoopUnlessVsyncPacesIt) {
    World world;
    Application& app = world.service<Application>();
    struct Row {
        int target;
        int vsync;
        double interval;
    };
    // A cap applies only with vsync 0 and a positive target, as 1 / target seconds per frame. Any
    // other row gives 0, meaning no wait: vsync 1 or 4 overrides the target, and targets 0 and -1
    // set no limit.
    const Row rows[] = {{30, 0, 1.0 / 30}, {60, 0, 1.0 / 60}, {60, 1, 0.0}, {30, 4, 0.0}, {0, 0, 0.0}, {-1, 0, 0.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.target) + " fps, vsync " + std::to_string(row.vsync));
        app.setTargetFrameRate(row.target);
        ASSERT_TRUE(app.setVSyncCount(row.vsync));
        EXPECT_DOUBLE_EQ(app.frameRate().frameInterval(), row.interval);
    }
    ASSERT_TRUE(app.setVSyncCount(4));
    // The values just outside either end of the range are refused and the 4 set before stays. Each
    // round has its own capture, so a warning from the first cannot satisfy the second.
    for (int bad : {-1, 5}) {
        LogCapture log;
        EXPECT_FALSE(app.setVSyncCount(bad));
        EXPECT_EQ(app.vSyncCount(), 4);
        EXPECT_TRUE(log.contains("vsync count " + std::to_string(bad) + " is outside 0 to 4; keeping 4",
                                 LogLevel::Warning));
    }
}

TEST(ApplicationTest, GlobalAudioPauseIsTheAudioServicesPause) {
    World world;
    Application& app = world.service<Application>();
    EXPECT_FALSE(app.audioPaused()) << "no audio service yet: nothing is paused";
    // Pausing through the application must reach the audio service even though nothing in this
    // test has asked for that service before.
    app.setAudioPaused(true);
    EXPECT_TRUE(world.service<AudioService>().paused());
    EXPECT_TRUE(app.audioPaused());
    // The service is changed behind the application's back; a copy of the flag kept in Application
    // would still say paused.
    world.service<AudioService>().setPaused(false);
    EXPECT_FALSE(app.audioPaused()) << "read from the audio service, not kept twice";
}

}  // namespace
