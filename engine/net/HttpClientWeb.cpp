// The browser's form of HttpClient: every GET goes through the page's fetch (emscripten's
// Fetch API) on the main thread, so no worker thread is needed. The browser follows
// redirects itself, and only to http or https; a network failure, a refused
// cross-origin reply and a time-out all arrive as a reply without a status.
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"

namespace engine {

namespace {

struct Transfer {
    HttpRequest request;
    HttpCallback callback;
    std::weak_ptr<const void> guard;  // expires with the client
    Scheduler* scheduler = nullptr;
    std::unordered_set<emscripten_fetch_t*>* inFlight = nullptr;
    // The client is closing the fetch: the error handler that closing calls only frees
    // the transfer.
    bool closing = false;
};

// Header lines "Name: value" as the name/value pairs fetch wants; false when a line has
// no colon.
bool splitHeaders(const std::vector<std::string>& lines, std::vector<std::string>& out) {
    for (const std::string& line : lines) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        std::size_t value = colon + 1;
        while (value < line.size() && line[value] == ' ')
            ++value;
        out.push_back(line.substr(0, colon));
        out.push_back(line.substr(value));
    }
    return true;
}

void deliver(Transfer& transfer, HttpResponse response) {
    if (!transfer.callback)
        return;
    transfer.scheduler->performFunctionInMainThread(
        [callback = std::move(transfer.callback), response = std::move(response)]() mutable {
            callback(std::move(response));
        },
        transfer.guard);
}

void finished(emscripten_fetch_t* fetch) {
    std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(fetch->userData));
    if (transfer->closing)
        return;
    transfer->inFlight->erase(fetch);
    HttpResponse response;
    response.statusCode = fetch->status;
    if (fetch->status == 0 || fetch->status >= 600) {
        response.error = HttpError::ConnectFailed;
        response.errorText = "could not connect: no reply (network, CORS or time-out)";
    } else if (static_cast<std::size_t>(fetch->numBytes) > transfer->request.maxBodyBytes) {
        response.error = HttpError::BodyTooLarge;
        response.errorText =
            formatString("body larger than %zu bytes", transfer->request.maxBodyBytes);
    } else {
        // An HTTP error status is a completed transfer, as with the desktop client.
        response.succeeded = true;
        response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    if (!response.succeeded)
        logWarning(transfer->request.tag.c_str(), "GET %s failed: %s",
                   urlForLog(transfer->request.url).c_str(), response.errorText.c_str());
    emscripten_fetch_close(fetch);
    deliver(*transfer, std::move(response));
}

void onSuccess(emscripten_fetch_t* fetch) {
    finished(fetch);
}

void onError(emscripten_fetch_t* fetch) {
    finished(fetch);
}

}  // namespace

class HttpClient::Impl {
  public:
    explicit Impl(Scheduler& scheduler) : scheduler_(scheduler), alive_(std::make_shared<int>(0)) {}

    ~Impl() {
        // Replies already queued are skipped; transfers in flight are aborted (their
        // error handler then finds the client gone and only frees the transfer).
        alive_.reset();
        std::unordered_set<emscripten_fetch_t*> open;
        open.swap(inFlight_);
        for (emscripten_fetch_t* fetch : open) {
            static_cast<Transfer*>(fetch->userData)->closing = true;
            emscripten_fetch_close(fetch);
        }
    }

    void send(HttpRequest request, HttpCallback callback) {
        auto transfer = std::make_unique<Transfer>();
        transfer->callback = std::move(callback);
        transfer->guard = alive_;
        transfer->scheduler = &scheduler_;
        transfer->inFlight = &inFlight_;
        HttpRefusal refusal = checkHttpRequest(request);
        std::vector<std::string> headerStrings;
        if (refusal.error == HttpError::None && !splitHeaders(request.headers, headerStrings))
            refusal = {HttpError::InvalidRequest, "a header line has no name"};
        if (refusal.error != HttpError::None) {
            logWarning(request.tag.c_str(), "GET %s not sent: %s", urlForLog(request.url).c_str(),
                       refusal.text.c_str());
            HttpResponse response;
            response.error = refusal.error;
            response.errorText = std::move(refusal.text);
            deliver(*transfer, std::move(response));
            return;
        }
        std::vector<const char*> headers;
        for (const std::string& h : headerStrings)
            headers.push_back(h.c_str());
        headers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.requestHeaders = headers.data();
        attr.timeoutMSecs = static_cast<unsigned long>(request.totalTimeout.count());
        attr.onsuccess = onSuccess;
        attr.onerror = onError;
        transfer->request = std::move(request);
        Transfer* raw = transfer.release();
        attr.userData = raw;
        // fetch copies the method, URL and headers before it returns.
        if (emscripten_fetch_t* fetch = emscripten_fetch(&attr, raw->request.url.c_str()))
            inFlight_.insert(fetch);
        // A fetch that ended before emscripten_fetch returned has erased nothing yet:
        // its handlers run from the browser's event loop, never from inside this call.
    }

  private:
    Scheduler& scheduler_;
    std::shared_ptr<int> alive_;
    std::unordered_set<emscripten_fetch_t*> inFlight_;
};

HttpClient::HttpClient(Scheduler& scheduler) : impl_(std::make_unique<Impl>(scheduler)) {}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request, HttpCallback callback) {
    impl_->send(std::move(request), std::move(callback));
}

}  // namespace engine
