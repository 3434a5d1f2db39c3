/*
 * Serves one scripted HTTP reply from a background thread, over a loopback socket opened in the
 * constructor. The test thread hands over the reply with serveOnce(), may hold the body back until
 * release(), and reads the recorded request line once the thread has ended. The release flag is
 * the state shared while both threads run, and the mutex guards it; the request line needs no lock
 * because it is read after the join.
 */
#include "tests/platform/content/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace platform::test {
namespace {

// Ten seconds for each single wait, not for the whole exchange.
constexpr int waitMilliseconds = 10000;

int listenOnLoopback(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("cannot create a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and getsockname below reads back which one, so
    // parallel test runs don't collide.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

const char* reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Status";
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() { listener_ = listenOnLoopback(port_); }

// The order matters: release() wakes a reply paused halfway, the join then waits for run() to
// finish, and only after that may the listener it polls be closed.
LoopbackHttpServer::~LoopbackHttpServer() {
    release();
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

// Binds a port just to learn a free number, then closes it again, so a connection to it meets no
// listener.
std::uint16_t LoopbackHttpServer::closedPort() {
    std::uint16_t port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

std::string LoopbackHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// Call once per server: assigning to a std::thread that is still joinable ends the process.
void LoopbackHttpServer::serveOnce(Reply reply) {
    thread_ = std::thread([this, reply = std::move(reply)] { run(reply); });
}

// The flag stays set, so a release that comes before the server reaches its pause isn't lost.
void LoopbackHttpServer::release() {
    std::lock_guard lock(mutex_);
    isReleased_ = true;
    released_.notify_all();
}

std::string LoopbackHttpServer::requestLine() {
    if (thread_.joinable()) thread_.join();
    return requestLine_;
}

void LoopbackHttpServer::sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would kill the test process when a client hangs up. send may also take only part
        // of the bytes, hence the loop.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

void LoopbackHttpServer::run(Reply reply) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, waitMilliseconds) != 1) return;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;

    std::string request;
    char buffer[4096];
    // A request can arrive in pieces, so reading goes on until the blank line that ends the
    // headers, with a size cap against endless input.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, waitMilliseconds) != 1) break;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    requestLine_ = request.substr(0, request.find("\r\n"));

    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
    // Taken from the full body before dropAfter shortens it, which is what makes an early close
    // detectable.
    if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n";
    if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
    sendAll(client, head + "\r\n");

    std::string_view body = reply.body;
    if (reply.dropAfter < body.size()) body = body.substr(0, reply.dropAfter);
    if (reply.pauseAfter < body.size()) {
        sendAll(client, body.substr(0, reply.pauseAfter));
        body.remove_prefix(reply.pauseAfter);
        std::unique_lock lock(mutex_);
        // The wait gives up the mutex, so release() can set the flag meanwhile; after a timeout
        // the rest is sent anyway.
        released_.wait_for(lock, std::chrono::milliseconds(waitMilliseconds), [this] { return isReleased_; });
    }
    sendAll(client, body);
    ::shutdown(client, SHUT_RDWR);
    ::close(client);
}

}  // namespace platform::test
