#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace nettest {

// One accepted connection, as the server's handler sees it.
class Connection {
  public:
    Connection(int fd, int stopFd) : fd_(fd), stopFd_(stopFd) {}

    // The request head, up to and including the empty line.
    const std::string& request() const { return request_; }
    // Writes all bytes; false once the peer has gone or the server is stopping.
    bool send(std::string_view bytes);
    // Leaves the socket open (unanswered) until the server stops.
    void keepOpen() { keepOpen_ = true; }

  private:
    friend class LoopbackServer;
    bool readRequest();

    int fd_;
    int stopFd_;
    std::string request_;
    bool keepOpen_ = false;
};

// A tiny HTTP server on 127.0.0.1 with an ephemeral port. One thread accepts
// connections and runs the handler for each in turn; the socket is closed when the
// handler returns unless it called keepOpen().
class LoopbackServer {
  public:
    using Handler = std::function<void(Connection&)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(std::string_view path) const;
    // Every request head received so far.
    std::vector<std::string> requests() const;
    // Waits until n requests have arrived (false after a generous safety deadline).
    bool waitForRequests(std::size_t n) const;

  private:
    void run();

    Handler handler_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> heldOpen_;
    std::thread thread_;
};

// A listening socket on 127.0.0.1 that never accepts: a connection attempt stays in
// its backlog, which tells whether anything tried to reach it.
class IdleListener {
  public:
    IdleListener();
    ~IdleListener();
    IdleListener(const IdleListener&) = delete;
    IdleListener& operator=(const IdleListener&) = delete;

    std::uint16_t port() const { return port_; }
    bool hadConnection();

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
std::uint16_t closedPort();

// A complete response with Content-Length and "Connection: close".
std::string httpResponse(int status, std::string_view body, std::string_view extraHeaders = {});

}  // namespace nettest
