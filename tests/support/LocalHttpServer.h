// A small HTTP server on 127.0.0.1 (an ephemeral port) for tests: each
// request's path and query goes to a handler that gives status, body and an
// optional delay; every request is recorded. Each connection is answered on
// a thread of its own (so a slow reply holds up no other) and closed after
// its reply.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cl::test {

struct HttpAnswer {
    HttpAnswer(int status = 200, std::string body = "", int delayMs = 0, std::string contentType = "text/plain")
        : status(status), body(std::move(body)), delayMs(delayMs), contentType(std::move(contentType)) {}
    int status = 200;
    std::string body;
    int delayMs = 0;
    std::string contentType = "text/plain";
    std::function<void()> waitBefore;  // runs on the connection's thread before the reply
};

class LocalHttpServer {
public:
    using Handler = std::function<HttpAnswer(const std::string& target)>;
    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:PORT"
    std::string Url() const;
    int Port() const { return port; }
    // Request targets (path and query) in the order they came.
    std::vector<std::string> Requests() const;
    // How many targets start with the prefix.
    int Count(const std::string& prefix) const;

private:
    void Serve();
    void Answer(int connection);
    Handler handler;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    std::vector<std::string> requests;
    std::thread thread;
    std::vector<std::thread> connections;  // joined at the end
};

}  // namespace cl::test
