/*
 * Runs HTTP requests on a background thread and hands their results to the main thread. Start
 * makes a Transfer shared by the Download and the Worker, lists the Download in Live and queues
 * the Transfer. The worker's Run loop attaches it to a curl multi handle, drives it and calls
 * Finish, which stores the outcome and sets `finished`. Poll, on the main thread, then moves the
 * outcome into the Download. Cancelling goes the other way: the main thread sets `abort` and wakes
 * the worker.
 */
#include "engine/net/Download.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

// Owned jointly by the Download and the worker, so either may let go first. The atomics are what
// both threads touch while the transfer runs.
struct Download::Transfer {
    DownloadRequest request;
    std::atomic<bool> abort{false};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};
    // The results: the worker writes them before it sets `finished`, under the worker's lock.
    std::atomic<bool> finished{false};
    std::string error;
    long status = 0;
    std::vector<std::uint8_t> bytes;
    // The worker's own.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool tooLarge = false;
    // Starts zeroed, so an empty text tells Finish to fall back on curl's generic message.
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {
using Transfer = Download::Transfer;

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The size held never exceeds maxBytes, so the subtraction can't wrap. With a cap of 100 and
    // 90 bytes held, a chunk of 10 fits and one of 11 is refused.
    if (n > t->request.maxBytes - t->bytes.size()) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->bytes.insert(t->bytes.end(), data, data + n);
    t->received.store(t->bytes.size(), std::memory_order_relaxed);
    return n;
}

// A nonzero return makes curl abort the transfer. The total stays 0 until the length is known, so
// `expected` is set only from a positive one.
int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (total > 0) t->expected.store(static_cast<std::uint64_t>(total), std::memory_order_relaxed);
    return t->abort.load(std::memory_order_relaxed) ? 1 : 0;
}

std::string TooLarge(const Transfer& t) {
    return "the response is larger than " + std::to_string(t.request.maxBytes) + " bytes";
}

// `mutex` guards the queue, the stop flag, the thread's start and the hand-over of results.
// `active_` belongs to the worker thread alone and needs no lock.
class Worker {
public:
    static Worker& Get() {
        static Worker w;
        return w;
    }
    // A std::thread destroyed while still joinable would terminate the process, so the thread is
    // joined first.
    ~Worker() { Stop(); }

    void Add(std::shared_ptr<Transfer> t) {
        std::lock_guard lock(mutex);
        if (!thread_.joinable()) {
            static std::once_flag init;
            std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
            multi_ = curl_multi_init();
            // Still true after an earlier Stop; left so, the new thread would cancel its first
            // transfers and end.
            stop_ = false;
            thread_ = std::thread([this] { Run(); });
        }
        incoming_.push_back(std::move(t));
        // Cuts short the poll in Run, so the transfer needn't wait out its 100 ms.
        curl_multi_wakeup(multi_);
    }

    void Wake() {
        std::lock_guard lock(mutex);
        if (multi_) curl_multi_wakeup(multi_);
    }

    void Stop() {
        {
            // The lock must be gone before the join: Run and Finish take the same mutex, and the
            // worker could otherwise never end.
            std::lock_guard lock(mutex);
            if (!thread_.joinable()) return;
            stop_ = true;
            curl_multi_wakeup(multi_);
        }
        thread_.join();
        std::lock_guard lock(mutex);
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }

    std::mutex mutex;
    std::condition_variable finishedSignal;

private:
    void Begin(const std::shared_ptr<Transfer>& t) {
        CURL* e = curl_easy_init();
        const DownloadRequest& r = t->request;
        t->easy = e;
        // Lets Run get from a finished curl handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
        // Catches a response whose announced length is over the cap; OnData catches what grows
        // past it while arriving.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the cap applies to the decoded bytes
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        if (r.post) {
            // With the size given, curl doesn't look for a terminating zero, so a body may contain
            // zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(r.body.size()));
            // Curl keeps this pointer without copying; the body stays put in the request until the
            // transfer ends.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            if (!r.contentType.empty()) {
                t->headers = curl_slist_append(nullptr, ("Content-Type: " + r.contentType).c_str());
                curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
            }
        }
        curl_multi_add_handle(multi_, e);
        // Keeps the Transfer alive while curl holds raw pointers to it, even if its Download is
        // dropped.
        active_.push_back(t);
    }

    // Turns the outcome into one error text, the first matching case winning: a set `abort` gives
    // "cancelled" even if the response had fully arrived.
    void Finish(Transfer& t, CURLcode code, bool cancelled = false) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
        std::string error;
        if (cancelled || t.abort.load()) {
            error = "cancelled";
        } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            error = TooLarge(t);
        } else if (code != CURLE_OK) {
            error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
        } else if (t.status >= 400) {
            error = "HTTP error " + std::to_string(t.status);
        }
        // The body of an HTTP error is kept for the caller to read: a 404 page stays, while the
        // partial body of a timed-out 200 is freed.
        if (!error.empty() && t.status < 400) std::vector<std::uint8_t>().swap(t.bytes);
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
        {
            // Setting the flag under the lock keeps WaitFor from missing the signal between its
            // check and its sleep.
            std::lock_guard lock(mutex);
            t.error = std::move(error);
            t.finished.store(true, std::memory_order_release);
        }
        finishedSignal.notify_all();
    }

    // Each round takes the queue, starts what is new, lets curl work, finishes what ended or was
    // aborted, then sleeps until socket activity, a wake-up or 100 ms.
    void Run() {
        for (;;) {
            std::vector<std::shared_ptr<Transfer>> added;
            bool stopping = false;
            {
                std::lock_guard lock(mutex);
                added.swap(incoming_);
                stopping = stop_;
            }
            // Comes before the stop check, so transfers queued just before a stop also get
            // finished as cancelled.
            for (auto& t : added) Begin(t);
            if (stopping) {
                for (auto& t : active_) Finish(*t, CURLE_ABORTED_BY_CALLBACK, true);
                active_.clear();
                return;
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
                // Copied first, because the message is no longer valid once Finish removes its
                // handle.
                const CURLcode code = m->data.result;
                Finish(*t, code);
            }
            // Cancelled ones leave at once, without waiting for their next progress call.
            for (auto& t : active_) {
                // A null `easy` marks a transfer finished in the loop above but still listed;
                // finishing it twice would use a freed handle.
                if (t->abort.load() && t->easy) Finish(*t, CURLE_ABORTED_BY_CALLBACK);
            }
            std::erase_if(active_, [](const auto& t) { return t->easy == nullptr; });
            curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
        }
    }

    std::thread thread_;
    CURLM* multi_ = nullptr;
    bool stop_ = false;
    std::vector<std::shared_ptr<Transfer>> incoming_;
    std::vector<std::shared_ptr<Transfer>> active_;
};

// The downloads not yet picked up, main thread only.
std::vector<Download*>& Live() {
    static std::vector<Download*> live;
    return live;
}
}  // namespace

std::shared_ptr<Download> Download::Get(std::string url) {
    DownloadRequest r;
    r.url = std::move(url);
    return Start(std::move(r));
}

std::shared_ptr<Download> Download::Post(std::string url, std::string body,
                                         std::string contentType) {
    DownloadRequest r;
    r.url = std::move(url);
    r.post = true;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return Start(std::move(r));
}

std::shared_ptr<Download> Download::Start(DownloadRequest request) {
    // The constructor is private, which rules out make_shared. It copies the URL before the
    // request is moved away.
    std::shared_ptr<Download> d(new Download(request.url));
    d->transfer_ = std::make_shared<Transfer>();
    d->transfer_->request = std::move(request);
    // A raw pointer, so the list doesn't keep the download alive; the destructor takes it out.
    Live().push_back(d.get());
    World::Get().downloads = &Download::Poll;
    Worker::Get().Add(d->transfer_);
    return d;
}

Download::~Download() {
    std::erase(Live(), this);
    if (transfer_ && !transfer_->finished.load()) {
        transfer_->abort = true;
        Worker::Get().Wake();
    }
}

// Needs `finished` to be set. Dropping `transfer_` comes last, as `t` refers into it; from then on
// Abort and the destructor find nothing to cancel.
void Download::TakeResult() {
    Transfer& t = *transfer_;
    {
        std::lock_guard lock(Worker::Get().mutex);
        error_ = std::move(t.error);
        status_ = t.status;
        bytes_ = std::move(t.bytes);
    }
    progress_ = 1;
    done_ = true;
    transfer_.reset();
}

void Download::Poll() {
    auto& live = Live();
    for (std::size_t i = 0; i < live.size();) {
        Download& d = *live[i];
        Transfer& t = *d.transfer_;
        if (t.finished.load(std::memory_order_acquire)) {
            d.TakeResult();
            // The next entry slides into place i, so i stays: with B taken from A, B, C at 1, C is
            // looked at next.
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const auto expected = t.expected.load(std::memory_order_relaxed);
        // 300 of 1200 bytes gives 0.25. Received bytes are counted after decoding, so a compressed
        // response can pass its announced length; hence the limit of 1.
        if (expected > 0) {
            d.progress_ =
                std::min(1.0f, static_cast<float>(t.received.load(std::memory_order_relaxed)) /
                                   static_cast<float>(expected));
        }
        ++i;
    }
}

bool Download::WaitFor(std::chrono::milliseconds limit) {
    // Also guards the wait below, since `transfer_` is null once the result is taken.
    if (done_) return true;
    {
        Worker& w = Worker::Get();
        std::unique_lock lock(w.mutex);
        w.finishedSignal.wait_for(lock, limit, [this] { return transfer_->finished.load(); });
    }
    // Runs after the lock is released, because TakeResult locks the same mutex. It collects other
    // finished downloads too.
    Poll();
    return done_;
}

int Download::Running() {
    return static_cast<int>(Live().size());
}

void Download::Shutdown() {
    Worker::Get().Stop();
    // The worker has finished its transfers by now, so their "cancelled" results reach the
    // Downloads without another frame.
    Poll();
}

std::shared_ptr<Texture2D> Download::texture() {
    if (done_ && !decoded_) {
        // Set before decoding, so a failed picture isn't tried again. A call before the download
        // is done leaves it unset and gives null.
        decoded_ = true;
        auto t = std::make_shared<Texture2D>(1, 1, false);
        if (error_.empty() && t->LoadImage(bytes_)) texture_ = std::move(t);
    }
    return texture_;
}

// Only asks: the download becomes done when a later Poll collects the "cancelled" result.
void Download::Abort() {
    if (transfer_ && !transfer_->finished.load()) {
        transfer_->abort = true;
        Worker::Get().Wake();
    }
}

}  // namespace Quarn::Engine
