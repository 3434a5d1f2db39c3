#pragma once
// A one-shot HTTP server on 127.0.0.1 for fetcher tests: it answers a single request with a
// prepared reply from its own thread. Every wait is bounded, so a broken client cannot hang a
// test run.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform::test {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string location;  // sent as a Location header when not empty
        // Without a length the body ends where the connection closes.
        bool sendLength = true;
        // Bytes of the body sent before closing the connection early (npos: the whole body).
        std::size_t dropAfter = std::string::npos;
        // Bytes of the body sent before waiting for release() (npos: no pause).
        std::size_t pauseAfter = std::string::npos;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void serveOnce(Reply reply);
    void release();
    std::string url(std::string_view path) const;
    // The request line of the request served ("GET /x HTTP/1.1"); waits for the reply to end.
    std::string requestLine();

    // A loopback port that nothing listens on.
    static std::uint16_t closedPort();

private:
    void run(Reply reply);
    void sendAll(int fd, std::string_view bytes);

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
    std::string requestLine_;
};

}  // namespace platform::test
