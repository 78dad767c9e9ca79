/*
 * The constructor binds a loopback socket and starts an accept thread, which gives each connection
 * a thread of its own. That thread reads one request head, records its target, asks the handler
 * for an answer and sends it. The mutex guards the request list alone, so the handler runs outside
 * it and may run on several threads at once. The stop flag ends the accept loop and cuts delays
 * short.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace cl::test {

LocalHttpServer::LocalHttpServer(Handler h) : handler(std::move(h)) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it chose.
    addr.sin_port = 0;
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener, 16);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stop = true;
    // The accept thread is joined first because it appends to connections, which must not change
    // while it is walked. A connection inside waitBefore is waited for until that returns.
    thread.join();
    for (auto& t : connections) t.join();
    close(listener);
}

std::string LocalHttpServer::Url() const { return "http://127.0.0.1:" + std::to_string(port); }

std::vector<std::string> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

int LocalHttpServer::Count(const std::string& prefix) const {
    std::lock_guard lock(mutex);
    int n = 0;
    // Searching back from position 0 can match at the start alone, so "/a" counts "/a?x=1" but not
    // "/b/a".
    for (const auto& r : requests) n += r.rfind(prefix, 0) == 0;
    return n;
}

void LocalHttpServer::Serve() {
    while (!stop) {
        pollfd p{listener, POLLIN, 0};
        // The 50 ms limit bounds how long a stop goes unnoticed when nobody connects.
        if (poll(&p, 1, 50) <= 0) continue;
        const int c = accept(listener, nullptr, nullptr);
        if (c < 0) continue;
        connections.emplace_back([this, c] { Answer(c); });
    }
}

void LocalHttpServer::Answer(int c) {
    {
        std::string head;
        char buf[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd q{c, POLLIN, 0};
            if (poll(&q, 1, 50) <= 0) continue;
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            head.append(buf, static_cast<size_t>(n));
        }
        const size_t sp1 = head.find(' ');
        const size_t sp2 = sp1 == std::string::npos ? sp1 : head.find(' ', sp1 + 1);
        // "GET /a?b=1 HTTP/1.1" has its spaces at 3 and 10, giving the six characters "/a?b=1".
        // With fewer than two spaces the connection closes unrecorded and without a reply.
        if (sp2 == std::string::npos) {
            close(c);
            return;
        }
        const std::string target = head.substr(sp1 + 1, sp2 - sp1 - 1);
        {
            std::lock_guard lock(mutex);
            requests.push_back(target);
        }
        const HttpAnswer a = handler(target);
        if (a.waitBefore) a.waitBefore();
        // Sleeping in steps of 10 ms lets a stop end a long delay early; a delay of 25 takes three
        // steps.
        for (int waited = 0; waited < a.delayMs && !stop; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string reply = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Type: " + a.contentType +
                            "\r\nContent-Length: " + std::to_string(a.body.size()) + "\r\nConnection: close\r\n\r\n" +
                            a.body;
        size_t sent = 0;
        while (sent < reply.size()) {
            // MSG_NOSIGNAL turns a client that hung up into an error here instead of a SIGPIPE
            // that would end the test process.
            const ssize_t n = send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(c);
    }
}

}  // namespace cl::test
