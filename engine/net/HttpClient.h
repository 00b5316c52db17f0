#pragma once

#include <memory>

#include "engine/net/HttpRequest.h"

namespace engine {

class Scheduler;

// Asynchronous HTTP GET on libcurl. One worker thread per client runs every transfer
// through a curl multi handle; replies come back through the scheduler's main-thread
// task queue, so callbacks run inside Scheduler::update / runPendingTasks.
//
// Delivery: every request sent gets its callback exactly once, on the main thread,
// success or failure (a refused request too, never from inside send()), as long as the
// client is alive when the main thread pumps the scheduler.
//
// Destruction (on the main thread): cancels the transfers in flight, joins the worker
// and drops every callback not yet run, including those already queued on the
// scheduler; none runs after the destructor returns. A callback may destroy the client
// that delivered it. Dropped callbacks (and what they capture) are destroyed on the
// destroying thread or, for queued ones, on the main thread when the scheduler next
// runs its tasks. Callbacks never refer to the client, so a queued one cannot touch a
// destroyed client. The scheduler must outlive the client.
class HttpClient {
  public:
    explicit HttpClient(Scheduler& scheduler);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET and returns at once. Safe from any thread while the client is alive.
    // An empty callback is allowed (fire and forget).
    void send(HttpRequest request, HttpCallback callback);

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
