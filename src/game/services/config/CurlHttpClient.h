#pragma once
// The HTTP client over libcurl: one worker thread answers requests in order. Only http,
// https and file URLs are followed (redirects only to http and https), answers larger than
// kMaxBodyBytes are refused, and destroying the client cancels the transfer under way at
// once instead of waiting for its timeout.

#include "game/services/config/HttpClient.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace rivulet::game {

class CurlHttpClient final : public HttpClient {
public:
    static constexpr size_t kMaxBodyBytes = 64 * 1024;

    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Get(const std::string& url, float timeoutSeconds, Done done) override;

    // Whether `url` names a scheme this client fetches: http://, https:// or file://.
    static bool IsSupportedUrl(const std::string& url);

private:
    struct Request {
        std::string url;
        float timeoutSeconds;
        Done done;
    };

    void Run();
    HttpResponse Transfer(const Request& request);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    bool stopping_ = false;
    // Read by the transfer's progress callback, which must not take the lock.
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
};

} // namespace rivulet::game
