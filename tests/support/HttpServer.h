#pragma once
// A real HTTP server on the loopback, on a free port, running inside the test process. Tests add
// their routes before the first request; Url("/path") names one. Handlers that wait do so in
// short slices and give up when the server stops, so stopping it never hangs.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace Quarn::Engine::Testing {

class HttpServer {
public:
    HttpServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Bound and listening already; stopping works once the accept loop runs.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~HttpServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    httplib::Server& server() { return server_; }
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Serves a fixed text.
    void Text(const std::string& path, std::string body, int status = 200,
              std::string type = "text/plain") {
        server_.Get(path, [=](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, type);
        });
    }
    // Waits, then serves the text.
    void Slow(const std::string& path, std::chrono::milliseconds delay, std::string body) {
        server_.Get(path, [=, this](const httplib::Request&, httplib::Response& res) {
            Sleep(delay);
            res.set_content(body, "text/plain");
        });
    }
    // Sleeps in slices of 10 ms until the time is up or the server stops.
    void Sleep(std::chrono::milliseconds delay) const {
        const auto end = std::chrono::steady_clock::now() + delay;
        while (!stopping_ && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    bool Stopping() const { return stopping_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace Quarn::Engine::Testing
