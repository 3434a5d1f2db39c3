#pragma once
// ContentFetcher for http://, https:// and file:// addresses; each poll() moves the transfer on
// without waiting. HTTP(S) runs on libcurl's multi interface, with TLS checking the peer's
// certificate and host name and redirects allowed only to http and https. Local files are
// copied a bounded slice per poll instead, because libcurl's file reader copies a whole file
// inside one call. Data goes to "<destination>.part", renamed to the destination only once the
// transfer is complete.

#include <curl/curl.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/content/ContentFetcher.h"
#include "platform/content/SyncedFile.h"

namespace platform {

class CurlFetcher final : public ContentFetcher {
public:
    struct Options {
        long connectTimeoutSeconds = 15;
        // A transfer that receives nothing for this long fails instead of hanging forever.
        long stallTimeoutSeconds = 30;
        // Bytes of a local file copied per poll: enough for a 19 MB package in well under a
        // second of frames, little enough to stay a small part of one frame.
        std::size_t fileBytesPerPoll = 1 << 20;
    };

    CurlFetcher();
    explicit CurlFetcher(Options options);
    ~CurlFetcher() override;
    CurlFetcher(const CurlFetcher&) = delete;
    CurlFetcher& operator=(const CurlFetcher&) = delete;

    bool start(const std::string& url, const std::filesystem::path& destination, ProgressCallback progress,
               DoneCallback done) override;
    void poll() override;
    void cancel() override;
    bool isReachable() const override;
    bool isBusy() const override { return state_ != State::Idle; }
    std::uint64_t bytesReceived() const override { return received_; }

    // A file:// address for a local file (made absolute, with unsafe bytes escaped).
    static std::string fileUrl(const std::filesystem::path& file);

private:
    enum class State { Idle, Running, Failed };

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);

    bool failLater(std::string reason);
    bool setUp(std::string& error);
    bool openLocalFile(const std::string& path, std::string& error);
    bool startCurl(std::string& error);
    void pollCurl();
    void pollLocalFile();
    void reportProgress();
    std::string curlError(CURLcode result);
    void complete(std::string error);
    void finish(bool ok, std::string error);
    void dropTransfer();

    Options options_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    int source_ = -1;
    State state_ = State::Idle;
    std::string url_;
    std::filesystem::path destination_;
    std::filesystem::path partPath_;
    SyncedFile part_;
    ProgressCallback progress_;
    DoneCallback done_;
    std::string pendingError_;
    std::string writeError_;
    char curlError_[CURL_ERROR_SIZE] = {};
    std::uint64_t received_ = 0;
    std::uint64_t total_ = 0;
    float reported_ = -1.0f;
};

}  // namespace platform
