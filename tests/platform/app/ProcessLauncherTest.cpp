// Starting programs without a shell: failures are reported and our open files stay ours.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/app/ProcessLauncher.h"
#include "platform/core/Log.h"
#include "tests/platform/store/TempFolder.h"

namespace {

using namespace platform;

TEST(ProcessLauncherTest, AProgramThatCannotStartIsReported) {
    LogCapture log;
    EXPECT_FALSE(launchProcess({"gloam-no-such-program", "https://example.com"}));
    EXPECT_TRUE(log.contains("could not start 'gloam-no-such-program'", LogLevel::Warning));
    EXPECT_FALSE(launchProcess({}));
    EXPECT_TRUE(log.contains("no program given", LogLevel::Error));
}

TEST(ProcessLauncherTest, TheChildGetsNoneOfOurFiles) {
    TempFolder folder;
    const std::string secret = folder.file("store.db");
    TempFolder::write(secret, "x");
    // Opened without close-on-exec, as a library might leave it.
    const int fd = open(secret.c_str(), O_RDONLY);
    ASSERT_GE(fd, 3);
    const std::string report = folder.file("report");
    const std::string probe = "[ -e /proc/self/fd/" + std::to_string(fd) + " ]";
    const std::string part = report + ".part";
    const std::string script = "if " + probe + "; then echo leaked; else echo closed; fi > '" + part + "'" +
                               " && mv '" + part + "' '" + report + "'";
    ASSERT_TRUE(launchProcess({"sh", "-c", script}));
    // The launcher does not wait; the report appears when the child is done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(report) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    close(fd);
    EXPECT_EQ(TempFolder::read(report), "closed\n");
}

}  // namespace
