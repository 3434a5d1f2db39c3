#pragma once
// Fetches one content package to a local file without blocking the frame. The owner calls
// poll() once per frame on the main thread; callbacks run only from inside poll(), so game code
// never sees them on another thread or in the middle of its own calls.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

class ContentFetcher {
public:
    // Fraction of the file received, 0..1; values only grow within one transfer. When the size
    // is not known in advance the only report is 1, at the end.
    using ProgressCallback = std::function<void(float progress)>;
    // Fires once per started transfer (not after cancel). On success the file is complete at
    // its destination; on failure nothing is left there and `error` says why.
    using DoneCallback = std::function<void(bool ok, std::string error)>;

    virtual ~ContentFetcher() = default;

    // Begins fetching `url` into `destination`, replacing whatever is there. False (logged, and
    // no callbacks) while another transfer runs; every other failure reaches `done`.
    virtual bool start(const std::string& url, const std::filesystem::path& destination, ProgressCallback progress,
                       DoneCallback done) = 0;
    virtual void poll() = 0;
    // Stops the running transfer and removes what it wrote; its callbacks do not fire.
    virtual void cancel() = 0;
    // Whether the address of the current (or last) transfer can be reached at all: always for
    // local files, otherwise whether the device has a network connection.
    virtual bool isReachable() const = 0;
    virtual bool isBusy() const = 0;
    // Bytes of the current (or last) transfer received so far.
    virtual std::uint64_t bytesReceived() const = 0;
};

}  // namespace platform
