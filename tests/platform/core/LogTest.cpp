// Log levels: a line below the threshold is dropped before its text is put together, so a debug
// line in a per-frame path costs the game (which keeps Info and up) no formatting and no memory.

#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/Log.h"

namespace {

using namespace platform;

struct Counted {
    int* written;
};
std::ostream& operator<<(std::ostream& out, const Counted& c) { return out << ++*c.written; }

TEST(LogTest, ALineBelowTheThresholdIsNeitherWrittenNorKept) {
    LogCapture log;
    int written = 0;
    setLogThreshold(LogLevel::Info);
    logDebug("frame ", Counted{&written});
    logInfo("level ", Counted{&written});
    setLogThreshold(LogLevel::Debug);
    logDebug("frame ", Counted{&written});
    EXPECT_EQ(written, 2) << "the first debug line was never formatted";
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "level 1");
    EXPECT_EQ(log.lines()[1].text, "frame 2");
}

}  // namespace
