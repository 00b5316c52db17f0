#include "tests/engine/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace nettest {

namespace {

constexpr std::size_t kMaxRequestHead = 64 * 1024;

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

// A socket bound to 127.0.0.1 on an ephemeral port; port receives the number.
int boundSocket(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in addr = loopback(0);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// Waits until fd is ready for `events`; false when the stop pipe fires first.
bool waitReady(int fd, short events, int stopFd) {
    pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (fds[1].revents & POLLIN))
            return false;
        return true;
    }
}

}  // namespace

bool Connection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!waitReady(fd_, POLLOUT, stopFd_))
            return false;
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool Connection::readRequest() {
    char buffer[4096];
    while (request_.find("\r\n\r\n") == std::string::npos) {
        if (request_.size() > kMaxRequestHead || !waitReady(fd_, POLLIN, stopFd_))
            return false;
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        request_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = boundSocket(port_);
    if (::listen(listenFd_, 64) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("listen failed");
    }
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    const char byte = 0;
    (void)!::write(stopPipe_[1], &byte, 1);
    thread_.join();
    for (int fd : heldOpen_)
        ::close(fd);
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

std::string LoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<std::string> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool LoopbackServer::waitForRequests(std::size_t n) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (requests_.size() >= n)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void LoopbackServer::run() {
    for (;;) {
        if (!waitReady(listenFd_, POLLIN, stopPipe_[0]))
            return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        Connection connection(fd, stopPipe_[0]);
        if (connection.readRequest()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(connection.request());
            }
            handler_(connection);
        }
        if (connection.keepOpen_) {
            heldOpen_.push_back(fd);
        } else {
            ::close(fd);
        }
    }
}

IdleListener::IdleListener() {
    fd_ = boundSocket(port_);
    if (::listen(fd_, 8) != 0 || ::fcntl(fd_, F_SETFL, O_NONBLOCK) != 0) {
        ::close(fd_);
        throw std::runtime_error("listen failed");
    }
}

IdleListener::~IdleListener() {
    ::close(fd_);
}

bool IdleListener::hadConnection() {
    // The kernel completes the handshake on its own, so any connect that returned to
    // the client is waiting here by now.
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::uint16_t closedPort() {
    std::uint16_t port = 0;
    ::close(boundSocket(port));
    return port;
}

std::string httpResponse(int status, std::string_view body, std::string_view extraHeaders) {
    char head[128];
    std::snprintf(head, sizeof head, "HTTP/1.1 %d Status\r\nContent-Length: %zu\r\n", status,
                  body.size());
    return std::string(head) + std::string(extraHeaders) + "Connection: close\r\n\r\n" +
           std::string(body);
}

}  // namespace nettest
