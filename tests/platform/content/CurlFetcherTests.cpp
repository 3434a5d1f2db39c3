/*
 * Drives a CurlFetcher through whole transfers, over HTTP from a one-shot loopback server and from
 * file URLs, and checks both the files left on disk and the callbacks received. An HTTP test
 * scripts one server reply, starts the download through a Transfer recorder, then polls until the
 * outcome arrives, since callbacks are expected from poll alone. Bytes in flight belong in a
 * sibling file with .part appended, and the destination may appear only after success. A test that
 * pauses the reply has to call release() before waiting for the end, or the server sits out its
 * own time limit first.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/content/CurlFetcher.h"
#include "platform/core/Log.h"
#include "tests/platform/content/LoopbackHttpServer.h"
#include "tests/platform/content/TempFolder.h"

namespace platform {
namespace {

using test::LoopbackHttpServer;
using test::TempFolder;

// 300000 bytes that step by 13 modulo 256, so byte 20 is 260 - 256 = 4. Because 13 is odd the
// pattern runs through all 256 values, including zero and line ends, which would expose any text
// handling on the way to disk.
std::string packageBody() {
    std::string body;
    for (int i = 0; i < 300000; ++i) body += static_cast<char>((i * 13) & 0xFF);
    return body;
}

LoopbackHttpServer::Reply reply(int status, std::string body) {
    LoopbackHttpServer::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// The server sends the headers and the first pauseAfter bytes, then holds the rest until
// release(), which gives a test a stable moment in the middle of a transfer.
LoopbackHttpServer::Reply pausedReply(std::string body, std::size_t pauseAfter) {
    auto r = reply(200, std::move(body));
    r.pauseAfter = pauseAfter;
    return r;
}

// The Content-Length header still announces the full 300000 bytes, so closing after dropAfter
// bytes looks to the client like a broken transfer and not a short file.
LoopbackHttpServer::Reply droppedReply(std::size_t dropAfter) {
    auto r = reply(200, packageBody());
    r.dropAfter = dropAfter;
    return r;
}

LoopbackHttpServer::Reply redirectReply(std::string location) {
    auto r = reply(302, "");
    r.location = std::move(location);
    return r;
}

// Records what the fetcher reports and polls it as a frame loop would, with a bound on the
// real time a broken transfer may take.
struct Transfer {
    std::vector<float> progress;
    // Empty until the done callback fires, which keeps "not finished yet" apart from "finished and
    // failed".
    std::optional<bool> ok;
    std::string error;
    // Counted, not just flagged, so that a second done call for the same transfer is noticed.
    int doneCalls = 0;

    // Both callbacks capture this, so the Transfer must stay alive and in place for as long as the
    // fetcher may still call back.
    bool start(CurlFetcher& fetcher, const std::string& url, const std::filesystem::path& destination) {
        return fetcher.start(
            url, destination, [this](float p) { progress.push_back(p); },
            [this](bool success, std::string why) {
                ok = success;
                error = std::move(why);
                ++doneCalls;
            });
    }

    // The condition is tested before the first poll, so one that already holds costs no poll at
    // all. Returns false after 20 seconds, which callers turn into a test failure; the limit is
    // longer than a single 10-second wait in the loopback server.
    template <class Condition>
    bool pollUntil(CurlFetcher& fetcher, Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            fetcher.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool pollUntilDone(CurlFetcher& fetcher) {
        return pollUntil(fetcher, [this] { return ok.has_value(); });
    }
};

// Strictly rising: a repeated value fails as well as a falling one. A failed ASSERT returns from
// this helper only, and the calling test carries on.
void expectRisingToOne(const std::vector<float>& progress) {
    ASSERT_FALSE(progress.empty());
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LT(progress[i - 1], progress[i]);
    EXPECT_GE(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST(CurlFetcher, HttpDownloadReportsProgressAndCompletes) {
    TempFolder tmp;
    const std::string body = packageBody();
    LoopbackHttpServer server;
    // Half of 300000 is 150000 bytes, so the progress expected during the pause is 150000 /
    // 300000, exactly 0.5 in a float, and can be compared for equality.
    server.serveOnce(pausedReply(body, body.size() / 2));

    CurlFetcher fetcher;
    Transfer transfer;
    const auto destination = tmp / "downloads" / "level2.gloampkg";
    ASSERT_TRUE(transfer.start(fetcher, server.url("/level2.gloampkg"), destination));
    EXPECT_TRUE(fetcher.isBusy());
    EXPECT_TRUE(fetcher.isReachable()) << "loopback is always reachable";

    // Half the body is held back: progress must show it, and nothing may be final yet.
    ASSERT_TRUE(
        transfer.pollUntil(fetcher, [&] { return !transfer.progress.empty() && transfer.progress.back() >= 0.5f; }));
    EXPECT_EQ(transfer.progress.back(), 0.5f);
    EXPECT_EQ(fetcher.bytesReceived(), body.size() / 2);
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_TRUE(std::filesystem::exists(tmp / "downloads" / "level2.gloampkg.part"));
    EXPECT_FALSE(transfer.ok);

    // Lets the server thread send the held half; the polls that follow pick it up.
    server.release();
    ASSERT_TRUE(transfer.pollUntilDone(fetcher));
    EXPECT_TRUE(*transfer.ok) << transfer.error;
    EXPECT_EQ(transfer.doneCalls, 1);
    expectRisingToOne(transfer.progress);
    EXPECT_EQ(test::readFile(destination), body);
    EXPECT_FALSE(std::filesystem::exists(tmp / "downloads" / "level2.gloampkg.part"));
    EXPECT_EQ(fetcher.bytesReceived(), body.size());
    EXPECT_FALSE(fetcher.isBusy());
    // Read last because requestLine() joins the server thread, which ends only once the whole
    // reply has gone out.
    EXPECT_EQ(server.requestLine(), "GET /level2.gloampkg HTTP/1.1");
}

// With no announced length there is no total to divide by, so the only progress report expected is
// the final 1.0, once the closed connection has marked the end of the body.
TEST(CurlFetcher, BodyOfUnknownLengthReportsOneAtTheEnd) {
    TempFolder tmp;
    LoopbackHttpServer server;
    auto r = reply(200, packageBody());
    r.sendLength = false;
    server.serveOnce(r);

    CurlFetcher fetcher;
    Transfer transfer;
    ASSERT_TRUE(transfer.start(fetcher, server.url("/p"), tmp / "p"));
    ASSERT_TRUE(transfer.pollUntilDone(fetcher));
    EXPECT_TRUE(*transfer.ok) << transfer.error;
    EXPECT_EQ(transfer.progress, std::vector<float>{1.0f});
    EXPECT_EQ(test::readFile(tmp / "p"), packageBody());
}

// One bad reply for HttpFailure: what becomes the test's name, and reason is text that must occur
// somewhere in the reported error.
struct FailingReply {
    std::string what;
    LoopbackHttpServer::Reply reply;
    std::string reason;
};

class HttpFailure : public testing::TestWithParam<FailingReply> {};

TEST_P(HttpFailure, IsReportedAndLeavesNoFile) {
    const FailingReply& c = GetParam();
    TempFolder tmp;
    const auto destination = tmp / "level2.gloampkg";
    // A stale file from before must not survive as if it were the new download.
    test::writeFile(destination, "stale");
    LoopbackHttpServer server;
    server.serveOnce(c.reply);

    CurlFetcher fetcher;
    Transfer transfer;
    // In place before the transfer starts, so the error logged for the failure falls inside the
    // capture.
    LogCapture log;
    ASSERT_TRUE(transfer.start(fetcher, server.url("/level2.gloampkg"), destination));
    ASSERT_TRUE(transfer.pollUntilDone(fetcher));
    EXPECT_FALSE(*transfer.ok);
    EXPECT_EQ(transfer.doneCalls, 1);
    EXPECT_NE(transfer.error.find(c.reason), std::string::npos) << transfer.error;
    EXPECT_TRUE(log.contains("failed", LogLevel::Error));
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_FALSE(std::filesystem::exists(tmp / "level2.gloampkg.part"));
    // 1.0 is kept for success. The dropped reply, for example, can get no further than 100000 /
    // 300000, about 0.33.
    for (float p : transfer.progress) EXPECT_LT(p, 1.0f);
}

// Three ways to fail: the connection closes 100000 bytes into 300000, a complete body arrives
// under an error status, and a redirect points from HTTP to a file URL, which must not be followed
// into the local disk.
INSTANTIATE_TEST_SUITE_P(
    Replies, HttpFailure,
    testing::Values(FailingReply{"dropped mid-body", droppedReply(100000), "partial"},
                    FailingReply{"not found", reply(404, "no such package"), "HTTP 404"},
                    FailingReply{"redirect to a local file", redirectReply("file:///etc/hostname"), "file"}),
    [](const testing::TestParamInfo<FailingReply>& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores here, so "dropped mid-body"
        // becomes "dropped_mid_body". The cast is needed because isalnum is undefined for negative
        // char values.
        for (char c : info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(CurlFetcher, UnreachableServerIsReportedFromPoll) {
    TempFolder tmp;
    CurlFetcher fetcher;
    Transfer transfer;
    // Nothing listens on this port, so the connection is refused at once; start() still returns
    // true and the failure has to come through the done callback.
    const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/p";
    ASSERT_TRUE(transfer.start(fetcher, url, tmp / "p"));
    EXPECT_FALSE(transfer.ok) << "callbacks fire from poll only";
    ASSERT_TRUE(transfer.pollUntilDone(fetcher));
    EXPECT_FALSE(*transfer.ok);
    EXPECT_FALSE(std::filesystem::exists(tmp / "p"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "p.part"));
}

TEST(CurlFetcher, FileUrlCopiesALocalPackage) {
    TempFolder tmp;
    const std::string body = packageBody();
    // The space and the '#' are deliberate: a raw '#' would begin a URL fragment and cut the path
    // short. The check below covers the space, and the successful copy shows that the '#' survived
    // too.
    test::writeFile(tmp / "shipped content" / "level2 #1.gloampkg", body);
    const std::string url = CurlFetcher::fileUrl(tmp / "shipped content" / "level2 #1.gloampkg");
    EXPECT_EQ(url.rfind("file:///", 0), 0u);
    EXPECT_EQ(url.find(' '), std::string::npos);

    CurlFetcher::Options options;
    // A third of the 300000-byte body, so three polls move the data and a fourth finds the end of
    // the file and finishes the copy.
    options.fileBytesPerPoll = 100000;
    CurlFetcher fetcher(options);
    Transfer transfer;
    ASSERT_TRUE(transfer.start(fetcher, url, tmp / "copy.gloampkg"));
    EXPECT_TRUE(fetcher.isReachable()) << "local files need no network";

    // A slice per poll, so a big package never stalls a frame.
    fetcher.poll();
    EXPECT_EQ(fetcher.bytesReceived(), 100000u);
    EXPECT_EQ(transfer.progress, std::vector<float>{100000.0f / 300000.0f});
    EXPECT_FALSE(std::filesystem::exists(tmp / "copy.gloampkg"));
    fetcher.poll();
    fetcher.poll();
    EXPECT_FALSE(transfer.ok) << "the end of the file is seen on the next poll";
    fetcher.poll();
    ASSERT_TRUE(transfer.ok);
    EXPECT_TRUE(*transfer.ok) << transfer.error;
    // Three reports, one for each slice; the fourth poll completes the copy without repeating 1.0.
    EXPECT_EQ(transfer.progress.size(), 3u);
    expectRisingToOne(transfer.progress);
    EXPECT_EQ(test::readFile(tmp / "copy.gloampkg"), body);
    EXPECT_FALSE(std::filesystem::exists(tmp / "copy.gloampkg.part"));

    // Reuses the fetcher after a finished copy. An absent source is accepted by start() and fails
    // later through done, as an unreachable server does.
    Transfer missing;
    ASSERT_TRUE(missing.start(fetcher, CurlFetcher::fileUrl(tmp / "absent.gloampkg"), tmp / "copy2.gloampkg"));
    ASSERT_TRUE(missing.pollUntilDone(fetcher));
    EXPECT_FALSE(*missing.ok);
    EXPECT_FALSE(std::filesystem::exists(tmp / "copy2.gloampkg"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "copy2.gloampkg.part"));
}

// start() accepts even addresses that can't be fetched, and a single poll must deliver the
// failure. One fetcher serves the whole loop, so each refusal also has to leave it idle and ready
// for the next start.
TEST(CurlFetcher, RefusedAddressesFailThroughDone) {
    TempFolder tmp;
    CurlFetcher fetcher;
    for (const char* url : {"ftp://127.0.0.1/p", "gopher://127.0.0.1/p", "not a url", ""}) {
        Transfer transfer;
        ASSERT_TRUE(transfer.start(fetcher, url, tmp / "p"));
        EXPECT_FALSE(transfer.ok) << "callbacks fire from poll only";
        fetcher.poll();
        ASSERT_TRUE(transfer.ok) << url;
        EXPECT_FALSE(*transfer.ok) << url;
        EXPECT_FALSE(transfer.error.empty());
        EXPECT_FALSE(std::filesystem::exists(tmp / "p.part"));
        EXPECT_FALSE(fetcher.isBusy());
    }
}

TEST(CurlFetcher, CancelStopsTheTransferAndItsCallbacks) {
    TempFolder tmp;
    const std::string body = packageBody();
    LoopbackHttpServer server;
    server.serveOnce(pausedReply(body, 1000));

    CurlFetcher fetcher;
    Transfer transfer;
    ASSERT_TRUE(transfer.start(fetcher, server.url("/p"), tmp / "p"));
    // Waits for real bytes, so that cancel() interrupts a transfer under way and not one still
    // connecting.
    ASSERT_TRUE(transfer.pollUntil(fetcher, [&] { return fetcher.bytesReceived() > 0; }));

    LogCapture log;
    Transfer second;
    // A refused start returns false and must leave both the running transfer and the second one's
    // callbacks alone, which is why second.doneCalls is checked at the very end.
    EXPECT_FALSE(second.start(fetcher, server.url("/other"), tmp / "other")) << "one transfer at a time";
    EXPECT_TRUE(log.contains("is still running", LogLevel::Error));

    fetcher.cancel();
    EXPECT_FALSE(fetcher.isBusy());
    EXPECT_FALSE(std::filesystem::exists(tmp / "p.part"));
    const std::size_t reports = transfer.progress.size();
    // Released only after cancel(), so the server is free to send the remaining bytes; a transfer
    // that had merely been hidden would show up during the polls below.
    server.release();
    for (int i = 0; i < 50; ++i) fetcher.poll();
    EXPECT_EQ(transfer.doneCalls, 0);
    EXPECT_EQ(transfer.progress.size(), reports);
    EXPECT_FALSE(std::filesystem::exists(tmp / "p"));
    EXPECT_EQ(second.doneCalls, 0);
}

TEST(CurlFetcher, DoneCallbackMayStartTheNextTransfer) {
    TempFolder tmp;
    test::writeFile(tmp / "a", "first");
    test::writeFile(tmp / "b", "second");
    CurlFetcher fetcher;
    Transfer next;
    bool firstOk = false;
    // The fetcher must already count as idle when it calls done, or the nested start would be
    // refused as a second transfer. The null progress callback checks that progress reporting is
    // optional.
    ASSERT_TRUE(fetcher.start(CurlFetcher::fileUrl(tmp / "a"), tmp / "a.copy", nullptr, [&](bool ok, std::string) {
        firstOk = ok;
        EXPECT_TRUE(next.start(fetcher, CurlFetcher::fileUrl(tmp / "b"), tmp / "b.copy"));
    }));
    // These polls carry both copies: next has no outcome until the first copy ends and its
    // callback starts the second.
    ASSERT_TRUE(next.pollUntilDone(fetcher));
    EXPECT_TRUE(firstOk);
    EXPECT_TRUE(*next.ok) << next.error;
    EXPECT_EQ(test::readFile(tmp / "a.copy"), "first");
    EXPECT_EQ(test::readFile(tmp / "b.copy"), "second");
}

}  // namespace
}  // namespace platform
