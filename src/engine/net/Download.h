#pragma once
// HTTP downloads. One worker thread drives every transfer; the results are picked up on the main
// thread once per frame (after the input events, before the frame steps), so a routine that waits
// on a download resumes in the frame its result arrives:
//
//     auto d = Download::Get(url);
//     co_await WaitForDownload(d);
//     if (d->error().empty()) Use(d->text());
//
// Every transfer has a connect time-out (10 s), a time-out on the whole transfer (30 s) and a
// size cap on the response (8 MiB), follows at most 5 redirects and only to http and https, and
// verifies HTTPS against the system's certificates. A response of status 400 or more is an
// error. Dropping the last reference to an unfinished download cancels it; the transfers still
// running when the process ends are cancelled.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/Texture.h"
#include "engine/world/Routine.h"

namespace Quarn::Engine {

struct DownloadRequest {
    std::string url;
    bool post = false;
    std::string body;         // sent with a POST
    std::string contentType;  // of the body
    std::size_t maxBytes = 8u << 20;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds timeout{30'000};
};

class Download {
public:
    struct Transfer;  // the worker's side

    static std::shared_ptr<Download> Get(std::string url);
    static std::shared_ptr<Download> Post(std::string url, std::string body,
                                          std::string contentType);
    static std::shared_ptr<Download> Start(DownloadRequest request);

    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    const std::string& url() const { return url_; }
    // Share of the response received, 0 to 1 (0 while its length is unknown, 1 when done).
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Empty when the transfer succeeded.
    const std::string& error() const { return error_; }
    // The HTTP status of the last response, 0 when none came.
    long responseCode() const { return status_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::string_view text() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }
    // The response decoded as a PNG or JPEG picture, decoded once; null when it is none.
    std::shared_ptr<Texture2D> texture();
    // Stops the transfer; it completes with the error "cancelled".
    void Abort();

    // Takes over the results the worker has finished; the frame calls it once.
    static void Poll();
    // Blocks until the worker has finished this download or the time is up, then polls;
    // gives isDone().
    bool WaitFor(std::chrono::milliseconds limit);
    // Transfers started and not yet picked up.
    static int Running();
    // Cancels every transfer and stops the worker (the worker starts again on the next
    // download). Returns once the worker has ended.
    static void Shutdown();

private:
    explicit Download(std::string url) : url_(std::move(url)) {}
    void TakeResult();

    std::string url_;
    std::shared_ptr<Transfer> transfer_;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
    long status_ = 0;
    std::vector<std::uint8_t> bytes_;
    std::shared_ptr<Texture2D> texture_;
    bool decoded_ = false;
};

// Waits in a routine until the download is done.
inline auto WaitForDownload(std::shared_ptr<Download> d) {
    return WaitUntil([d = std::move(d)] { return !d || d->isDone(); });
}

}  // namespace Quarn::Engine
