/*
 * Downloads a web address through libcurl, or copies a local file, in small steps driven by poll.
 * start checks the address and opens a .part file beside the destination; each poll then moves
 * some bytes into it and reports progress, and complete renames it into place. A transfer is Idle,
 * Running or Failed, where Failed holds a set-up error until the next poll delivers it. Ending a
 * transfer goes through dropTransfer, which frees its resources, and finish returns to Idle before
 * it calls back, so callbacks come only from poll.
 */
#include "platform/content/CurlFetcher.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace platform {
namespace {

// libcurl needs its global set-up before other use, and call_once keeps two fetchers built at the
// same time from running it twice. The constructor therefore calls this before it creates the
// multi handle.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            logError("content fetch: libcurl failed to initialise; every download will fail");
    });
}

struct UrlParts {
    std::string scheme;
    std::string host;
    std::string path;  // percent-decoded
};

// Parsed with libcurl's own parser so that what is checked here is what it will fetch.
std::optional<UrlParts> parseUrl(const std::string& url) {
    CURLU* handle = curl_url();
    if (!handle) return std::nullopt;
    std::optional<UrlParts> parts;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* path = nullptr;
        // Without a scheme there is no result at all; a missing host or path merely leaves its
        // field empty. The strings belong to libcurl, so they are copied into parts before being
        // freed below.
        if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
            parts = UrlParts{scheme, {}, {}};
            if (curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) parts->host = host;
            if (curl_url_get(handle, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK) parts->path = path;
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(path);
    }
    curl_url_cleanup(handle);
    return parts;
}

bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host.rfind("127.", 0) == 0 || host == "[::1]" || host == "::1";
}

bool hasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // Loopback is left out because it is up even on a device without a network. A match shows
        // that an interface is running, not that a particular server answers.
        const bool up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
        // An interface may have no address, so the pointer is tested before its family is read.
        found = up && a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

CurlFetcher::CurlFetcher() : CurlFetcher(Options{}) {}

CurlFetcher::CurlFetcher(Options options) : options_(options) {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    // The fetcher stays usable without the queue: local files do not need it, and startCurl turns
    // its absence into an ordinary failure.
    if (!multi_) logError("content fetch: libcurl could not create a transfer queue; web downloads will fail");
}

CurlFetcher::~CurlFetcher() {
    // The transfer must leave the multi handle before that handle is cleaned up. No callback fires
    // from here.
    cancel();
    if (multi_) curl_multi_cleanup(multi_);
}

std::string CurlFetcher::fileUrl(const std::filesystem::path& file) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(file, ec);
    if (ec) absolute = file;
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (char c : absolute.generic_string()) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += hex[u >> 4];
            url += hex[u & 0xF];
        }
    }
    return url;
}

bool CurlFetcher::start(const std::string& url, const std::filesystem::path& destination, ProgressCallback progress,
                        DoneCallback done) {
    // Also refuses while a failure is waiting for poll; otherwise the earlier transfer's done
    // callback would be lost.
    if (state_ != State::Idle) {
        logError("content fetch: cannot start '", url, "' while '", url_, "' is still running; request ignored");
        return false;
    }
    url_ = url;
    destination_ = destination;
    partPath_ = destination;
    partPath_ += ".part";
    progress_ = std::move(progress);
    done_ = std::move(done);
    received_ = 0;
    total_ = 0;
    // Below any real fraction, so that even a first report of 0 counts as growth in
    // reportProgress.
    reported_ = -1.0f;
    writeError_.clear();
    curlError_[0] = '\0';

    std::string error;
    // Still returns true when the set-up fails: the request was accepted and its failure arrives
    // through done at the next poll.
    if (!setUp(error)) return failLater(error);
    state_ = State::Running;
    logInfo("content fetch: started '", url_, "' into '", destination_.string(), "'");
    return true;
}

bool CurlFetcher::setUp(std::string& error) {
    const auto parts = parseUrl(url_);
    if (!parts) {
        error = "the address is not a valid URL";
        return false;
    }
    const bool local = parts->scheme == "file";
    if (!local && parts->scheme != "http" && parts->scheme != "https") {
        error = "addresses starting with '" + parts->scheme + ":' are not supported (use file, http or https)";
        return false;
    }
    if (local && !parts->host.empty() && parts->host != "localhost") {
        error = "file addresses must name a file on this device, not on '" + parts->host + "'";
        return false;
    }

    std::error_code ec;
    // Errors from these three calls are ignored. A file that is not there is normal, and a folder
    // that could not be made shows up when the .part file is created.
    std::filesystem::remove(destination_, ec);
    std::filesystem::remove(partPath_, ec);
    if (destination_.has_parent_path()) std::filesystem::create_directories(destination_.parent_path(), ec);
    if (!part_.create(partPath_, error)) return false;
    // The .part file is open before either source starts, because both write into it from their
    // first bytes on.
    return local ? openLocalFile(parts->path, error) : startCurl(error);
}

bool CurlFetcher::openLocalFile(const std::string& path, std::string& error) {
    if (path.find('\0') != std::string::npos) {
        error = "the file address holds an encoded NUL byte";
        return false;
    }
    source_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Checks the opened descriptor rather than the path, so the file tested is the one that will
    // be read. If it is not a regular file, source_ stays open here and dropTransfer closes it by
    // way of failLater.
    if (source_ < 0 || ::fstat(source_, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read the file '" + path + "'" + (source_ < 0 ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    // Used for progress and, at the end, to notice that the file grew or shrank during the copy.
    total_ = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool CurlFetcher::startCurl(std::string& error) {
    if (!multi_) {
        error = "libcurl has no transfer queue";
        return false;
    }
    easy_ = curl_easy_init();
    if (!easy_) {
        error = "libcurl could not create a transfer";
        return false;
    }
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    // Redirects get the same list as the first address, so a server cannot send the transfer on to
    // a file address or another protocol.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // Makes an HTTP status of 400 or above fail the transfer; otherwise the server's error page
    // would be saved as if it were the package.
    curl_easy_setopt(easy_, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its timeouts, which do not mix well with a program that
    // has several threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    // Gives up when less than one byte per second arrives for stallTimeoutSeconds. There is no
    // limit on the total time, so a slow but steady download may finish.
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, options_.stallTimeoutSeconds);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "gloam-content/1");
    // libcurl keeps this pointer and the this pointers below, so the fetcher must stay at the same
    // address while a transfer runs.
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, curlError_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlFetcher::onData);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    // libcurl calls the progress function only when this option is switched off.
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlFetcher::onProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
        error = "libcurl refused the transfer";
        return false;
    }
    return true;
}

// Frees whatever setUp had opened and parks the reason for poll. Calling done right here would run
// the caller's code in the middle of its own call to start.
bool CurlFetcher::failLater(std::string reason) {
    dropTransfer();
    pendingError_ = std::move(reason);
    state_ = State::Failed;
    return true;
}

// Runs inside curl_multi_perform. The reason for a failed write is kept in writeError_, as libcurl
// itself reports only a general write error.
std::size_t CurlFetcher::onData(char* data, std::size_t size, std::size_t count, void* self) {
    auto* fetcher = static_cast<CurlFetcher*>(self);
    const std::size_t bytes = size * count;
    // A short count makes libcurl stop the transfer with a write error.
    if (!fetcher->part_.write(data, bytes, fetcher->writeError_)) return 0;
    fetcher->received_ += bytes;
    return bytes;
}

// Only notes the size, which is 0 while unknown. The caller's progress callback is not run from
// here, because it may cancel, and a transfer must not be removed from inside libcurl's own
// callback.
int CurlFetcher::onProgress(void* self, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* fetcher = static_cast<CurlFetcher*>(self);
    if (total > 0) fetcher->total_ = static_cast<std::uint64_t>(total);
    return 0;
}

void CurlFetcher::poll() {
    // finish takes its error by value, which matters here because it clears pendingError_ before
    // using the text.
    if (state_ == State::Failed) {
        finish(false, pendingError_);
        return;
    }
    if (state_ != State::Running) return;
    // An open source descriptor is what marks a transfer as a local copy.
    if (source_ >= 0) {
        pollLocalFile();
    } else {
        pollCurl();
    }
}

void CurlFetcher::pollCurl() {
    int running = 0;
    const CURLMcode code = curl_multi_perform(multi_, &running);
    if (code != CURLM_OK) {
        complete(std::string("libcurl failed: ") + curl_multi_strerror(code));
        return;
    }
    reportProgress();
    // The progress callback may have cancelled or restarted.
    if (state_ != State::Running || source_ >= 0) return;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        // Only a message for the current transfer counts. curlError runs before complete, while
        // easy_ still exists, and the message must not be used after that, since complete removes
        // the handle.
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
            complete(curlError(message->data.result));
            return;
        }
    }
}

void CurlFetcher::pollLocalFile() {
    std::array<char, 64 * 1024> buffer;
    // At least one byte per poll, so an option of 0 cannot stall the copy forever. With a budget
    // of 200000 and full reads, one poll does three reads of 65536 bytes and one of 3392.
    std::size_t budget = std::max<std::size_t>(options_.fileBytesPerPoll, 1);
    std::string error;
    bool atEnd = false;
    while (budget > 0 && !atEnd) {
        const ssize_t got = ::read(source_, buffer.data(), std::min(budget, buffer.size()));
        // A read interrupted by a signal moved no data and is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            complete(std::string("cannot read the file: ") + std::strerror(errno));
            return;
        }
        // The end shows only as a read of 0 bytes. A file that exactly fills the budget therefore
        // completes on the following poll.
        atEnd = got == 0;
        if (!part_.write(buffer.data(), static_cast<std::size_t>(got), error)) {
            complete(error);
            return;
        }
        received_ += static_cast<std::uint64_t>(got);
        budget -= static_cast<std::size_t>(got);
    }
    if (atEnd) {
        complete(received_ == total_ ? std::string() : "the file changed size while it was being copied");
        return;
    }
    // Last on purpose: the callback may cancel or restart, and nothing after it touches the
    // transfer.
    reportProgress();
}

void CurlFetcher::reportProgress() {
    if (total_ == 0 || !progress_) return;
    // For example 300 of 1200 bytes gives 0.25. The cap covers a transfer that delivers more than
    // was announced, and the next line drops values that do not grow.
    const float progress = std::min(1.0f, static_cast<float>(double(received_) / double(total_)));
    if (progress <= reported_) return;
    reported_ = progress;
    // A copy, because the callback may cancel, which drops progress_ while it runs.
    const ProgressCallback callback = progress_;
    callback(progress);
}

// An empty string means success, which is the convention complete relies on. The most specific
// reason wins: the failed write, then the HTTP status such as 404, then libcurl's own text with
// its detail in brackets.
std::string CurlFetcher::curlError(CURLcode result) {
    if (result == CURLE_OK) return {};
    if (result == CURLE_WRITE_ERROR && !writeError_.empty()) return writeError_;
    if (result == CURLE_HTTP_RETURNED_ERROR) {
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        return "the server answered HTTP " + std::to_string(status);
    }
    std::string error = curl_easy_strerror(result);
    if (curlError_[0] != '\0') error += std::string(" (") + curlError_ + ")";
    return error;
}

void CurlFetcher::complete(std::string error) {
    // Not flushed to disk: the cache checks the SHA-256 of every download before trusting it,
    // and flushing a whole package would stall the frame that completes it.
    if (error.empty() && part_.close(error)) {
        std::error_code ec;
        std::filesystem::rename(partPath_, destination_, ec);
        if (ec) error = "cannot move '" + partPath_.string() + "' to '" + destination_.string() + "': " + ec.message();
    }
    dropTransfer();
    const bool ok = error.empty();
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(destination_, ec);
    }
    finish(ok, std::move(error));
}

void CurlFetcher::finish(bool ok, std::string error) {
    // The callbacks are moved out and the state set to Idle before done runs, so done may start
    // the next transfer without it being refused or overwritten.
    ProgressCallback progress = std::move(progress_);
    DoneCallback done = std::move(done_);
    progress_ = nullptr;
    done_ = nullptr;
    pendingError_.clear();
    state_ = State::Idle;
    if (ok) {
        logInfo("content fetch: '", url_, "' saved to '", destination_.string(), "' (", received_, " bytes)");
        if (progress && reported_ < 1.0f) progress(1.0f);
    } else {
        logError("content fetch: '", url_, "' failed: ", error, "; nothing was kept at '", destination_.string(), "'");
    }
    reported_ = 1.0f;
    if (done) done(ok, std::move(error));
}

// Can be called at any point of a transfer, including a half-finished set-up, and again
// afterwards, since each resource is marked as gone.
void CurlFetcher::dropTransfer() {
    if (easy_) {
        // libcurl requires an easy handle to leave its multi handle before it is cleaned up.
        curl_multi_remove_handle(multi_, easy_);
        curl_easy_cleanup(easy_);
        easy_ = nullptr;
    }
    if (source_ >= 0) ::close(source_);
    source_ = -1;
    // After a successful commit and rename there is no .part left, so this removes only failures.
    part_.abandon();
    std::error_code ec;
    if (!partPath_.empty()) std::filesystem::remove(partPath_, ec);
}

void CurlFetcher::cancel() {
    // A Failed transfer can be cancelled too; its waiting error is then dropped and done never
    // hears of it.
    if (state_ == State::Idle) return;
    dropTransfer();
    progress_ = nullptr;
    done_ = nullptr;
    pendingError_.clear();
    state_ = State::Idle;
    logInfo("content fetch: '", url_, "' cancelled");
}

bool CurlFetcher::isReachable() const {
    // Before the first start, or when the address does not parse, the answer depends on the
    // network interfaces alone.
    if (!url_.empty()) {
        const auto parts = parseUrl(url_);
        if (parts && (parts->scheme == "file" || isLoopbackHost(parts->host))) return true;
    }
    return hasNetworkInterface();
}

}  // namespace platform
