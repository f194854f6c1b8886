#pragma once
// A tiny HTTP server for tests, on 127.0.0.1 at a port the system picks. It answers every
// request with the answer it was last given (status, headers, body, and an optional wait
// before answering, for timeouts), one connection at a time, and counts the requests.
// Stops when destroyed, also in the middle of a wait.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rivulet::testing {

class LocalHttpServer {
public:
    struct Reply {
        Reply(int status_ = 200, std::string body_ = {}, std::vector<std::string> headers_ = {},
              float delaySeconds_ = 0.0f)
            : status(status_), body(std::move(body_)), headers(std::move(headers_)),
              delaySeconds(delaySeconds_) {}
        int status;
        std::string body;
        std::vector<std::string> headers; // "Name: value"
        float delaySeconds;               // before answering
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void SetAnswer(Reply reply);
    // http://127.0.0.1:<port><path>
    std::string Url(const std::string& path = "/config.json") const;
    int Requests() const { return requests_.load(); }

private:
    void Serve();
    void Answer(int connection);
    bool Wait(float seconds) const;

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    Reply reply_;
    std::thread thread_;
};

} // namespace rivulet::testing
