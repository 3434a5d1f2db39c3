// Test entry point: every log line reaches LogCapture; stderr stays quiet unless GLOAM_TEST_LOG
// is set, so a failing test prints only its own assertions.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    platform::setLogThreshold(platform::LogLevel::Debug);
    platform::setLogToStderr(std::getenv("GLOAM_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
