/*
 * Checks the SHA-256 helpers against known digests, for bytes in memory and for a file, and checks
 * that unreadable input yields an empty result with an error.
 */
#include <gtest/gtest.h>

#include "platform/content/Sha256.h"
#include "platform/core/Log.h"
#include "tests/platform/content/TempFolder.h"

namespace platform {
namespace {

TEST(Sha256, MatchesPublishedDigests) {
    EXPECT_EQ(sha256OfBytes(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256OfBytes("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    // A million 'a's spans many read buffers.
    test::TempFolder tmp;
    test::writeFile(tmp / "a.bin", std::string(1000000, 'a'));
    EXPECT_EQ(sha256OfFile(tmp / "a.bin"), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, UnreadableFileGivesNothing) {
    test::TempFolder tmp;
    LogCapture log;
    std::string error;
    EXPECT_FALSE(sha256OfFile(tmp / "missing.bin", &error));
    EXPECT_FALSE(sha256OfFile(tmp.path(), &error)) << "a folder is not a file";
    // One logged error for each of the two failed calls, so a failure is neither silent nor logged
    // twice.
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
