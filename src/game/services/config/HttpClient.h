#pragma once
// Fetches small documents over HTTP(S) without holding up the caller: a request runs on the
// client's own thread and its answer comes back on that thread, so a caller hands it on to
// the main loop itself. Used for the remote configuration.

#include <functional>
#include <optional>
#include <string>

namespace rivulet::game {

struct HttpResponse {
    // False when no answer came at all (no connection, a timeout, a refused URL); `error`
    // says why then.
    bool answered = false;
    long status = 0;
    std::string body;
    std::string error;
    // Seconds from a Retry-After header, when the answer had one.
    std::optional<long> retryAfterSeconds;
};

class HttpClient {
public:
    using Done = std::function<void(HttpResponse)>;

    virtual ~HttpClient() = default;
    // `done` is called exactly once, on the client's thread, unless the client is destroyed
    // first (a destroyed client drops what it had not answered).
    virtual void Get(const std::string& url, float timeoutSeconds, Done done) = 0;
};

} // namespace rivulet::game
