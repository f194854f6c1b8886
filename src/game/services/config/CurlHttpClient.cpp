#include "game/services/config/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
namespace rivulet::game {
namespace {

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TransferState {
    std::string body;
    bool tooLarge = false;
    std::optional<long> retryAfter;
    const std::atomic<bool>* stopping = nullptr;
};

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
    std::string line(data, bytes);
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    constexpr std::string_view kRetryAfter = "retry-after:";
    if (lower.rfind(kRetryAfter, 0) == 0) {
        const long seconds = std::strtol(line.c_str() + kRetryAfter.size(), nullptr, 10);
        if (seconds > 0) transfer.retryAfter = seconds;
    }
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<TransferState*>(user);
    return transfer.stopping && transfer.stopping->load() ? 1 : 0;
}

} // namespace

CurlHttpClient::CurlHttpClient() {
    InitialiseCurlOnce();
    worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    cancelled_.store(true);
    wake_.notify_all();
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
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpResponse response = Transfer(request);
        {
            const std::lock_guard lock(mutex_);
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
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "the HTTP library could not start a transfer";
        return response;
    }
    TransferState transfer;
    transfer.stopping = &cancelled_;
    const long timeoutMs = std::max(1L, static_cast<long>(request.timeoutSeconds * 1000.0f));
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // A worker thread must never see a signal from the resolver's timeout.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "rivulet/" RIVULET_VERSION);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        response.answered = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        // A file URL has no status of its own: reading it is the whole answer.
        if (response.status == 0) response.status = 200;
        response.body = std::move(transfer.body);
        response.retryAfterSeconds = transfer.retryAfter;
    } else if (transfer.tooLarge) {
        response.error = "the answer is larger than " + std::to_string(kMaxBodyBytes / 1024) + " KiB";
    } else {
        response.error = curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return response;
}

} // namespace rivulet::game
