#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {

// curl_global_init is not thread-safe on every build; run it once for the process and
// never clean up (other libraries in the process may use libcurl too).
bool curlReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

// Longest wait of the worker between two looks at its queue when curl has nothing to
// do. send() and the destructor wake it at once, so this only bounds a lost wake-up.
constexpr int kIdleWaitMs = 1000;

constexpr const char* kAllowedProtocols = "http,https";

long clampToLong(long long value) {
    return static_cast<long>(std::clamp<long long>(value, 0, std::numeric_limits<long>::max()));
}

// The URL for a log line: no credentials, no query, and no control characters that
// could forge log lines (a refused URL may contain them).
std::string printableUrlForLog(std::string_view url) {
    std::string out = urlForLog(url);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            c = '?';
    }
    return out;
}

HttpError classify(CURLcode code, bool bodyTooLarge, long statusCode) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        // The request's own scheme was checked before sending, so this is either a
        // redirect elsewhere (the last status is 3xx) or a reply without a status line
        // (HTTP/0.9, which curl refuses under the same code).
        case CURLE_UNSUPPORTED_PROTOCOL:
            return statusCode / 100 == 3 ? HttpError::RefusedScheme : HttpError::BadReply;
        case CURLE_URL_MALFORMAT:
            return HttpError::InvalidRequest;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::TimedOut;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return HttpError::ConnectFailed;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpError::TooManyRedirects;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::BodyTooLarge;
        case CURLE_WRITE_ERROR:
            return bodyTooLarge ? HttpError::BodyTooLarge : HttpError::Other;
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return HttpError::BadReply;
        default:
            return HttpError::Other;
    }
}

std::string describe(HttpError error, const std::string& detail, std::size_t maxBodyBytes) {
    switch (error) {
        case HttpError::None:
            return {};
        case HttpError::BodyTooLarge:
            return formatString("body larger than %zu bytes", maxBodyBytes);
        case HttpError::TimedOut:
            return "timed out: " + detail;
        case HttpError::RefusedScheme:
            return "refused scheme: " + detail;
        case HttpError::ConnectFailed:
            return "could not connect: " + detail;
        case HttpError::TooManyRedirects:
            return "too many redirects: " + detail;
        case HttpError::BadReply:
            return "bad reply: " + detail;
        case HttpError::InvalidRequest:
            return "invalid request: " + detail;
        case HttpError::Other:
            return detail;
    }
    return detail;
}

// One request on its way: owned by the client's queue, then by the worker.
struct Transfer {
    HttpRequest request;
    HttpCallback callback;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The easy handle must already be out of the multi handle.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// Counts body bytes as they arrive and aborts once the cap would be passed:
// CURLOPT_MAXFILESIZE only helps when the server announces a length.
std::size_t onBodyBytes(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::size_t room = transfer->request.maxBodyBytes - transfer->body.size();
    if (bytes > room) {
        transfer->bodyTooLarge = true;
        return 0;  // any count other than `bytes` aborts with CURLE_WRITE_ERROR
    }
    // No exception may cross libcurl's C frames: out of memory aborts the transfer.
    try {
        transfer->body.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

// Applies every option to the transfer's easy handle; stops at the first one libcurl
// refuses, so a request never runs with a safety option silently missing.
CURLcode configure(Transfer& t) {
    CURL* easy = t.easy;
    const HttpRequest& r = t.request;
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK)
            rc = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_URL, r.url.c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
    // Custom headers (the credential among them) stay with the original host on a
    // redirect: CURLOPT_UNRESTRICTED_AUTH is left off.
    set(CURLOPT_CONNECTTIMEOUT_MS, clampToLong(r.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, clampToLong(r.totalTimeout.count()));
    // Time-outs by signal would hit whatever thread the signal lands on.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_USERAGENT, "Lumora");
    set(CURLOPT_WRITEFUNCTION, &onBodyBytes);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    // 0 would mean "no limit" to curl; the write callback enforces an empty cap.
    if (r.maxBodyBytes > 0) {
        const auto cap = static_cast<curl_off_t>(std::min<std::size_t>(
            r.maxBodyBytes, static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max())));
        set(CURLOPT_MAXFILESIZE_LARGE, cap);
    }
#if LIBCURL_VERSION_NUM >= 0x075700
    // Cancelling a transfer while its name is still being resolved must not wait for
    // the resolver thread: destroying the client would block on DNS.
    set(CURLOPT_QUICK_EXIT, 1L);
#endif
    if (rc != CURLE_OK)
        return rc;
    for (const std::string& line : r.headers) {
        curl_slist* grown = curl_slist_append(t.headers, line.c_str());
        if (!grown)
            return CURLE_OUT_OF_MEMORY;
        t.headers = grown;
    }
    if (t.headers)
        set(CURLOPT_HTTPHEADER, t.headers);
    return rc;
}

}  // namespace

class HttpClient::Impl {
  public:
    explicit Impl(Scheduler& scheduler)
        : scheduler_(scheduler), alive_(std::make_shared<int>(0)), guard_(alive_) {
        if (curlReady())
            multi_ = curl_multi_init();
        if (!multi_) {
            logError("Http", "libcurl could not be initialised; every request will fail");
            return;
        }
        worker_ = std::thread([this] { run(); });
    }

    ~Impl() {
        // From here on, replies already queued on the scheduler are skipped.
        alive_.reset();
        if (!multi_)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        worker_.join();
        // The worker is gone: cancel what it left in flight, here on this thread.
        for (auto& [easy, transfer] : active_)
            curl_multi_remove_handle(multi_, easy);
        active_.clear();
        queue_.clear();
        curl_multi_cleanup(multi_);
    }

    void send(HttpRequest request, HttpCallback callback) {
        HttpRefusal refusal = checkHttpRequest(request);
        if (refusal.error == HttpError::None && !multi_) {
            refusal = {HttpError::Other, "HTTP client unavailable: libcurl failed to initialise"};
        }
        if (refusal.error != HttpError::None) {
            logWarning(request.tag.c_str(), "GET %s not sent: %s",
                       printableUrlForLog(request.url).c_str(), refusal.text.c_str());
            HttpResponse response;
            response.error = refusal.error;
            response.errorText = std::move(refusal.text);
            deliver(std::move(callback), std::move(response));
            return;
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        transfer->callback = std::move(callback);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi_);
    }

  private:
    // Worker thread: owns multi_ and every easy handle until the destructor joins it.
    void run() {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> incoming;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_)
                    return;
                incoming.swap(queue_);
            }
            for (auto& transfer : incoming)
                start(std::move(transfer));
            int running = 0;
            CURLMcode mc = curl_multi_perform(multi_, &running);
            if (mc != CURLM_OK)
                logError("Http", "curl_multi_perform: %s", curl_multi_strerror(mc));
            collectFinished();
            mc = curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
            if (mc != CURLM_OK) {
                logError("Http", "curl_multi_poll: %s", curl_multi_strerror(mc));
                // Do not spin on a broken poll; transfers still end by their time-outs.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }

    void start(std::unique_ptr<Transfer> transfer) {
        transfer->easy = curl_easy_init();
        if (!transfer->easy) {
            complete(std::move(transfer), CURLE_OUT_OF_MEMORY);
            return;
        }
        CURLcode rc = configure(*transfer);
        if (rc == CURLE_OK && curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
        }
        if (rc != CURLE_OK) {
            complete(std::move(transfer), rc);
            return;
        }
        CURL* easy = transfer->easy;
        active_.emplace(easy, std::move(transfer));
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;  // msg is invalid once the handle is removed
            auto it = active_.find(easy);
            if (it == active_.end())
                continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            active_.erase(it);
            curl_multi_remove_handle(multi_, easy);
            complete(std::move(transfer), code);
        }
    }

    // Builds the response of a transfer that ended (or never started) and posts it.
    void complete(std::unique_ptr<Transfer> transfer, CURLcode code) {
        const HttpRequest& request = transfer->request;
        HttpResponse response;
        if (transfer->easy) {
            long status = 0;
            if (curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) {
                response.statusCode = status;
            }
        }
        const std::string logUrl = printableUrlForLog(request.url);
        if (code == CURLE_OK) {
            response.succeeded = true;
            response.body = std::move(transfer->body);
            logDebug(request.tag.c_str(), "GET %s: HTTP %ld, %zu bytes", logUrl.c_str(),
                     response.statusCode, response.body.size());
        } else {
            response.error = classify(code, transfer->bodyTooLarge, response.statusCode);
            const std::string detail =
                transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
            response.errorText = describe(response.error, detail, request.maxBodyBytes);
            logWarning(request.tag.c_str(), "GET %s failed: %s", logUrl.c_str(),
                       response.errorText.c_str());
        }
        deliver(std::move(transfer->callback), std::move(response));
    }

    // The task holds the callback and the response only, never the client, and the
    // scheduler skips it once the client is gone.
    void deliver(HttpCallback callback, HttpResponse response) {
        if (!callback)
            return;
        scheduler_.performFunctionInMainThread(
            [callback = std::move(callback), response = std::move(response)]() mutable {
                callback(std::move(response));
            },
            guard_);
    }

    Scheduler& scheduler_;
    std::shared_ptr<const void> alive_;
    const std::weak_ptr<const void> guard_;  // copied from any thread; never reassigned
    CURLM* multi_ = nullptr;

    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> queue_;  // sent, not yet picked up by the worker
    bool stopping_ = false;

    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active_;  // worker thread only
    std::thread worker_;
};

HttpClient::HttpClient(Scheduler& scheduler) : impl_(std::make_unique<Impl>(scheduler)) {}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request, HttpCallback callback) {
    impl_->send(std::move(request), std::move(callback));
}

}  // namespace engine
