// Opening web addresses: only http and https reach the opener, always as one argument.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"

namespace {

using namespace platform;

// Records each argument list instead of starting a program, and answers with the success flag. The
// returned function holds a pointer to this object, so the object must stay in place and outlive
// the opener that uses it.
struct Launches {
    std::vector<std::vector<std::string>> calls;
    bool succeed = true;
    UrlOpener::Launch recorder() {
        return [this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return succeed;
        };
    }
};

TEST(UrlOpenerTest, RefusesAnythingButHttpAndHttpsWithoutLaunching) {
    struct Row {
        std::string url;
        const char* reason;
    };
    // Each row breaks one rule and must be refused for that reason. A leading dash spoils the
    // scheme, three slashes leave the host empty, and the last address has 20 + 2048 = 2068
    // characters, over the limit of 2048.
    const Row rows[] = {
        {"file:///etc/passwd", "only http and https addresses are opened"},
        {"; rm -rf /", "only http and https addresses are opened"},
        {"javascript:alert(1)", "only http and https addresses are opened"},
        {"market://details?id=gloam", "only http and https addresses are opened"},
        {"-https://example.com", "only http and https addresses are opened"},
        {"", "the address is empty"},
        {"https://", "the address names no host"},
        {"http:///etc/passwd", "the address names no host"},
        {"https://example.com/a b", "the address holds a space or a control character"},
        {"https://example.com/\n--help", "the address holds a space or a control character"},
        {"https://example.com/" + std::string(2048, 'a'), "the address is longer than 2048 characters"},
    };
    Launches launches;
    const UrlOpener opener(launches.recorder());
    for (const Row& row : rows) {
        // Cutting the trace to 40 characters keeps the overlong address from flooding a failure
        // message.
        SCOPED_TRACE(row.url.substr(0, 40));
        // A new capture for each row stops an earlier row's warning from satisfying this one.
        LogCapture log;
        EXPECT_FALSE(opener.open(row.url));
        EXPECT_TRUE(log.contains(std::string(row.reason) + "; nothing was opened", LogLevel::Warning));
    }
    // The recorder is shared by the rows, so one check at the end covers them together.
    EXPECT_TRUE(launches.calls.empty());
}

TEST(UrlOpenerTest, HandsTheAddressToTheOpenerAsOneArgument) {
    // The scheme is matched without regard to case, yet the address is handed on exactly as
    // written, capitals included.
    const std::string addresses[] = {
        "https://example.com/games?id=gloam&lang=en#top",
        "http://a",
        "HTTPS://Example.com/$(reboot);`id`",  // nothing here is interpreted: no shell runs
    };
    for (const std::string& url : addresses) {
        SCOPED_TRACE(url);
        Launches launches;
        EXPECT_TRUE(UrlOpener(launches.recorder()).open(url));
        ASSERT_EQ(launches.calls.size(), 1u);
        EXPECT_EQ(launches.calls[0], (std::vector<std::string>{"xdg-open", url}));
    }
}

// A good address still fails when the launch does. The single recorded call shows that the opener
// does not try again.
TEST(UrlOpenerTest, AnOpenerThatDoesNotStartIsReported) {
    Launches launches;
    launches.succeed = false;
    LogCapture log;
    EXPECT_FALSE(UrlOpener(launches.recorder()).open("https://example.com"));
    EXPECT_EQ(launches.calls.size(), 1u);
    EXPECT_TRUE(log.contains("the desktop's opener did not start for \"https://example.com\"", LogLevel::Warning));
}

}  // namespace
