// Test entry point. Every log line reaches LogCapture; stderr stays quiet unless GLOAM_TEST_LOG
// is set, so a failing test prints only its own assertions. Tests run without a display or a
// sound device, on Mesa's software rasterizer, and find content/ through GLOAM_SOURCE_DIR.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    setenv("GLOAM_SOURCE_DIR", GLOAM_SOURCE_DIR, 0);
    testing::InitGoogleTest(&argc, argv);
    platform::setLogThreshold(platform::LogLevel::Debug);
    platform::setLogToStderr(std::getenv("GLOAM_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
