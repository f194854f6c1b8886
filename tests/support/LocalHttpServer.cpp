/*
 * Answers HTTP requests on the loopback address from one background thread. The constructor has
 * the socket listening before it starts the thread, so the port is known and clients can connect
 * as soon as it returns. Serve accepts a connection, lets Answer read the request and write the
 * reply, and closes it before taking the next. The reply is shared with the test's thread under a
 * mutex, the stop flag and request count as atomics. Polls and delays run in short slices that
 * look at the flag, so the destructor can join without waiting out a long delay.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace rivulet::testing {
namespace {

constexpr int kPollMs = 20;

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// send may take only part of the text, so the rest is offered again. MSG_NOSIGNAL turns a client
// that has hung up, as after a timeout, into an error here instead of a SIGPIPE that would end the
// test process.
void SendAll(int connection, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

} // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("LocalHttpServer: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0)
        throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
    // Binding to port 0 let the system choose; the number it chose has to be read back for Url.
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    // The thread polls the listener until it ends, so the socket is closed only after the join.
    thread_.join();
    close(listener_);
}

void LocalHttpServer::SetAnswer(Reply reply) {
    const std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, kPollMs) <= 0) continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Answer(connection);
        close(connection);
    }
}

void LocalHttpServer::Answer(int connection) {
    // Reads the request head; the body of a GET is empty.
    std::string request;
    char buffer[1024];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The blank line that ends the head may arrive split over two reads, so the whole text so far
    // is searched each time.
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           !stopping_) {
        pollfd readable{connection, POLLIN, 0};
        if (poll(&readable, 1, kPollMs) <= 0) continue;
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    // Counted before the delay, so a request whose client gives up waiting counts too.
    ++requests_;
    Reply answer;
    {
        // Copied under the lock and used outside it, so SetAnswer is not held up by a delay; a new
        // answer applies from the next request.
        const std::lock_guard lock(mutex_);
        answer = reply_;
    }
    if (!Wait(answer.delaySeconds)) return;
    std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
    reply += "Content-Type: application/json\r\nConnection: close\r\n";
    reply += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    for (const std::string& header : answer.headers)
        reply += header + "\r\n";
    reply += "\r\n" + answer.body;
    SendAll(connection, reply);
}

// Returns false when the server is stopping, and Answer then sends nothing. With 0 seconds it
// returns true at once.
bool LocalHttpServer::Wait(float seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace rivulet::testing
