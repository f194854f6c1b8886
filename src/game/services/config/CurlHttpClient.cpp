/*
 * Performs HTTP requests one after another on a thread of its own. Get puts a request in the queue
 * and wakes Run, which takes the oldest, has Transfer carry it out without holding the lock, and
 * calls its callback on the worker thread. During a transfer curl reports through the three
 * callbacks below, which share one TransferState. Two flags end the work: stopping_, guarded by
 * the mutex, for the queue, and the atomic cancelled_ for the transfer under way.
 */
#include "game/services/config/CurlHttpClient.h"

#include "game/services/config/CurlLibrary.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
namespace rivulet::game {
namespace {

// What the curl callbacks gather for one transfer. It lives on the stack of Transfer and reaches
// them as their user pointer.
struct TransferState {
    std::string body;
    bool tooLarge = false;
    std::optional<long> retryAfter;
    const std::atomic<bool>* stopping = nullptr;
};

// Called once for each piece of the body. The size is checked before appending, so exactly 65536
// bytes are accepted and one more ends the transfer. tooLarge lets Transfer tell this from other
// write errors.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<TransferState*>(user);
    const size_t bytes = size * count;
    if (transfer.body.size() + bytes > CurlHttpClient::kMaxBodyBytes) {
        transfer.tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<TransferState*>(user);
    const size_t bytes = size * count;
    // curl's header data has no terminating zero, so it is copied before strtol reads it.
    std::string line(data, bytes);
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    constexpr std::string_view kRetryAfter = "retry-after:";
    if (lower.rfind(kRetryAfter, 0) == 0) {
        // Only the form in seconds is understood: "Retry-After: 120" gives 120. A date starts with
        // a letter, parses as 0 and leaves the field unset.
        const long seconds = std::strtol(line.c_str() + kRetryAfter.size(), nullptr, 10);
        if (seconds > 0) transfer.retryAfter = seconds;
    }
    return bytes;
}

// A result other than 0 makes curl abort the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<TransferState*>(user);
    return transfer.stopping && transfer.stopping->load() ? 1 : 0;
}

} // namespace

CurlHttpClient::CurlHttpClient() {
    // Started in the body, when every member the worker uses has been constructed.
    worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        const std::lock_guard lock(mutex_);
        // Changed under the lock, so the worker cannot miss it between testing its condition and
        // going to sleep. Requests still queued are dropped without their callbacks being called.
        stopping_ = true;
        queue_.clear();
    }
    cancelled_.store(true);
    wake_.notify_all();
    // Waits for a callback that is already running. The client must not be destroyed from within
    // one, as a thread cannot join itself.
    worker_.join();
}

bool CurlHttpClient::IsSupportedUrl(const std::string& url) {
    for (const std::string_view scheme : {"http://", "https://", "file://"})
        if (url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0) return true;
    return false;
}

void CurlHttpClient::Get(const std::string& url, float timeoutSeconds, Done done) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back({url, timeoutSeconds, std::move(done)});
    }
    wake_.notify_one();
}

void CurlHttpClient::Run() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            // The condition also covers requests queued before the worker got here and wake-ups
            // without cause.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs unlocked, so Get can queue more requests without waiting for the network.
        HttpResponse response = Transfer(request);
        {
            const std::lock_guard lock(mutex_);
            // An answer that comes in after shutdown began is not handed on.
            if (stopping_) return;
        }
        request.done(std::move(response));
    }
}

HttpResponse CurlHttpClient::Transfer(const Request& request) {
    HttpResponse response;
    if (!IsSupportedUrl(request.url)) {
        response.error = "only http, https and file URLs are fetched";
        return response;
    }
    const CurlLibrary* library = CurlLibrary::Get(response.error);
    if (!library) return response;
    CURL* curl = library->easyInit();
    if (!curl) {
        response.error = "the HTTP library could not start a transfer";
        return response;
    }
    TransferState transfer;
    transfer.stopping = &cancelled_;
    // 10 seconds become 10000 ms. curl takes 0 as no timeout at all, hence the lower bound of 1.
    const long timeoutMs = std::max(1L, static_cast<long>(request.timeoutSeconds * 1000.0f));
    library->easySetopt(curl, CURLOPT_URL, request.url.c_str());
    library->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the line above, so a server cannot redirect the client to a local file.
    library->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    library->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    library->easySetopt(curl, CURLOPT_MAXREDIRS, 3L);
    library->easySetopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    library->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // A worker thread must never see a signal from the resolver's timeout.
    library->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    library->easySetopt(curl, CURLOPT_USERAGENT, "rivulet/" RIVULET_VERSION);
    library->easySetopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    library->easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    library->easySetopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    library->easySetopt(curl, CURLOPT_HEADERDATA, &transfer);
    library->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    library->easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // curl calls the progress function only with this switched off; without it, cancelling would
    // have no effect.
    library->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = library->easyPerform(curl);
    // This only means that an answer arrived. A 404 comes through here too, and judging the status
    // is left to the caller.
    if (code == CURLE_OK) {
        response.answered = true;
        library->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        // A file URL has no status of its own: reading it is the whole answer.
        if (response.status == 0) response.status = 200;
        response.body = std::move(transfer.body);
        response.retryAfterSeconds = transfer.retryAfter;
    } else if (transfer.tooLarge) {
        response.error = "the answer is larger than " + std::to_string(kMaxBodyBytes / 1024) + " KiB";
    } else {
        response.error = library->easyStrerror(code);
    }
    library->easyCleanup(curl);
    return response;
}

} // namespace rivulet::game
