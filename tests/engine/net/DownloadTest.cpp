/*
 * Downloads from an HTTP server inside the test process and checks results, error texts, size
 * caps, time-outs and cancelling. Transfers run on a worker, and a test sees one finish by running
 * world frames, by blocking in WaitFor or by calling Shutdown. A failed transfer is still a
 * finished one, with its reason in error(), so tests wait first and then look at the outcome.
 */
#include <gtest/gtest.h>

#include "engine/net/Download.h"
#include "support/HttpServer.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {
using namespace std::chrono_literals;

struct Fetcher : Component {
    std::vector<std::string> seen;
    // The url is taken by value because a coroutine can outlive its caller's arguments: a
    // reference to a temporary string would dangle once the routine is resumed in a later frame.
    Routine Fetch(std::string url) {
        auto d = Download::Get(std::move(url));
        seen.push_back("asked");
        co_await WaitForDownload(d);
        seen.push_back(std::string(d->text()) + " at frame " + std::to_string(Time::frameCount()));
    }
};

// Frames until the download is done; the transfer itself runs on the worker meanwhile.
void RunUntilDone(World& world, const Download& d) {
    // The deadline turns a stalled transfer into a failed check after 10 s instead of a hanging
    // test, so callers still have to assert isDone() afterwards.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!d.isDone() && std::chrono::steady_clock::now() < end) {
        world.Frame();
        std::this_thread::yield();
    }
}

class DownloadTest : public WorldTest {
protected:
    // A destructor's body runs before the members are destroyed, so the transfers are ended while
    // the http server still exists.
    ~DownloadTest() override { Download::Shutdown(); }
    HttpServer http;
};

TEST_F(DownloadTest, AResultArrivesInAFrameAndResumesTheRoutineThatWaits) {
    http.Text("/hello", "hello there");
    Fetcher& f = GameObject::Create("F").AddComponent<Fetcher>();
    f.StartRoutine(f.Fetch(http.Url("/hello")));
    // StartRoutine runs the routine up to its first wait before it returns, so "asked" is there
    // without a frame having run.
    EXPECT_EQ(f.seen, (std::vector<std::string>{"asked"}));
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (f.seen.size() < 2 && std::chrono::steady_clock::now() < end) world.Frame();
    ASSERT_EQ(f.seen.size(), 2u);
    // Picked up before the frame steps, so the routine resumes in that same frame.
    EXPECT_EQ(f.seen[1], "hello there at frame " + std::to_string(Time::frameCount()));
    EXPECT_EQ(Download::Running(), 0);
}

TEST_F(DownloadTest, SuccessGivesStatusBytesAndFullProgress) {
    http.Text("/doc", std::string(100'000, 'x'));
    auto d = Download::Get(http.Url("/doc"));
    EXPECT_FALSE(d->isDone());
    RunUntilDone(world, *d);
    ASSERT_TRUE(d->isDone());
    EXPECT_EQ(d->error(), "");
    EXPECT_EQ(d->responseCode(), 200);
    EXPECT_EQ(d->bytes().size(), 100'000u);
    EXPECT_EQ(d->progress(), 1.0f);
    EXPECT_EQ(d->texture(), nullptr);  // text is no picture
}

TEST_F(DownloadTest, PostSendsItsBodyAndType) {
    // The handler echoes the content type and the body joined by a bar, so one comparison of the
    // answer shows that both reached the server.
    http.server().Post("/hit", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    auto d =
        Download::Post(http.Url("/hit"), "v=1&t=screenview", "application/x-www-form-urlencoded");
    ASSERT_TRUE(d->WaitFor(10s));
    EXPECT_EQ(d->error(), "");
    EXPECT_EQ(d->text(), "application/x-www-form-urlencoded|v=1&t=screenview");
}

TEST_F(DownloadTest, FailuresAreErrorsWithAClearText) {
    http.Text("/missing", "no such page", 404);
    http.Text("/broken", "server fault", 500);
    http.server().Get("/loop", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/loop");
    });
    http.server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd");
    });
    // The inner server picks a port and gives it up at the end of the block. Connecting to that
    // port afterwards finds nobody listening, which gives a refused connection without relying on
    // a fixed port number.
    int closedPort = 0;
    {
        HttpServer gone;
        closedPort = gone.port();
    }
    struct Case {
        std::string url;
        std::string error;  // a fragment of the error text
        long status;
    };
    // Status is 0 when no HTTP answer came at all, as for the closed port, the file URL and the
    // empty one. A redirect that is not followed leaves the 302 of the last answer, so status and
    // error text have to be read together.
    const Case cases[] = {
        {http.Url("/missing"), "HTTP error 404", 404},
        {http.Url("/broken"), "HTTP error 500", 500},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", "Failed to connect", 0},
        {http.Url("/loop"), "Maximum (5) redirects followed", 302},
        {http.Url("/to-file"), "file", 302},
        {"file:///etc/passwd", "not supported", 0},
        {"", "URL", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto d = Download::Get(c.url);
        ASSERT_TRUE(d->WaitFor(10s));
        EXPECT_NE(d->error().find(c.error), std::string::npos) << d->error();
        EXPECT_EQ(d->responseCode(), c.status);
    }
}

TEST_F(DownloadTest, AnErrorPageKeepsItsBody) {
    // The body is kept although error() is set for a 404, so callers can show or parse what the
    // server said.
    http.Text("/missing", "no such page", 404);
    auto d = Download::Get(http.Url("/missing"));
    ASSERT_TRUE(d->WaitFor(10s));
    EXPECT_EQ(d->text(), "no such page");
}

TEST_F(DownloadTest, AResponseOverTheCapIsStoppedWithItsLengthKnownOrNot) {
    // 100 MiB sent in pieces of 64 KiB. The default cap of 8388608 bytes is reached after 128
    // pieces, long before the 1600 that make up the whole.
    constexpr std::size_t kHuge = 100u << 20;
    constexpr std::size_t kChunk = 64u << 10;
    const std::string chunk(kChunk, 'z');
    // Atomic because the server's threads add to it while the test's thread reads and resets it.
    std::atomic<std::size_t> sent{0};
    // Both routes share this source. Returning false ends the response, which also lets a server
    // that is stopping get out of a long transfer.
    auto provide = [&](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= kHuge || http.Stopping()) return false;
        sent += kChunk;
        return sink.write(chunk.data(), chunk.size());
    };
    http.server().Get("/sized", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kHuge, "application/octet-stream",
                                 [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     return provide(offset, sink);
                                 });
    });
    http.server().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream",
            [&](std::size_t offset, httplib::DataSink& sink) { return provide(offset, sink); });
    });
    // With a sized response the excess can be known from the header, but a chunked one has to be
    // counted as it arrives. Both must end with the same error and no bytes kept.
    for (const char* path : {"/sized", "/chunked"}) {
        SCOPED_TRACE(path);
        sent = 0;
        auto d = Download::Get(http.Url(path));
        ASSERT_TRUE(d->WaitFor(20s));
        EXPECT_EQ(d->error(), "the response is larger than 8388608 bytes");
        EXPECT_TRUE(d->bytes().empty());
        // The transfer stopped near the cap, not at the end of the 100 MB.
        EXPECT_LT(sent.load(), kHuge / 2);
    }
    // A cap of its own.
    http.Text("/small", std::string(2000, 'a'));
    DownloadRequest capped;
    capped.url = http.Url("/small");
    capped.maxBytes = 1000;
    auto d = Download::Start(capped);
    ASSERT_TRUE(d->WaitFor(10s));
    EXPECT_EQ(d->error(), "the response is larger than 1000 bytes");
}

TEST_F(DownloadTest, ASlowAnswerRunsIntoTheTransferTimeOut) {
    http.Slow("/slow", 5s, "late");
    DownloadRequest hasty;
    hasty.url = http.Url("/slow");
    // The answer takes 5 s and the transfer may take 200 ms, while the wait below allows 10 s. It
    // is therefore the transfer's own limit that ends it, not the wait.
    hasty.timeout = 200ms;
    auto d = Download::Start(hasty);
    ASSERT_TRUE(d->WaitFor(10s));
    EXPECT_NE(d->error().find("timed out"), std::string::npos) << d->error();
}

TEST_F(DownloadTest, ShutdownAndAbortCancelTransfersInFlight) {
    http.Slow("/slow", 20s, "late");
    auto aborted = Download::Get(http.Url("/slow"));
    auto running = Download::Get(http.Url("/slow"));
    // Abort concerns this one download, and its end is still waited for. The other transfer to the
    // same address has to be in flight afterwards.
    aborted->Abort();
    ASSERT_TRUE(aborted->WaitFor(10s));
    EXPECT_EQ(aborted->error(), "cancelled");
    EXPECT_FALSE(running->isDone());
    // Shutdown finishes what is running before it returns: the next line finds the download done
    // with no frame or wait in between.
    Download::Shutdown();
    EXPECT_TRUE(running->isDone());
    EXPECT_EQ(running->error(), "cancelled");
    // The worker starts again for the next download; dropping one in flight cancels it.
    auto dropped = Download::Get(http.Url("/slow"));
    dropped.reset();
    http.Text("/after", "after");
    auto after = Download::Get(http.Url("/after"));
    // The 10 s allowed are fewer than the 20 s of the slow answer, so this fails if the dropped
    // transfer still holds up the worker.
    ASSERT_TRUE(after->WaitFor(10s));
    EXPECT_EQ(after->text(), "after");
}

TEST_F(DownloadTest, APictureIsDecodedAndNonsenseIsNot) {
    Texture2D picture(3, 2, false);
    // One coloured pixel in the far corner of a 3 by 2 picture shows up mirrored rows, which would
    // move it to (2, 0). PNG is lossless, so the colour can be compared exactly.
    picture.SetPixel32(2, 1, {10, 20, 30, 255});
    const auto png = picture.EncodeToPNG();
    http.Text("/p.png", std::string(png.begin(), png.end()), 200, "image/png");
    http.Text("/fake.png", "\x89PNG but not really", 200, "image/png");
    auto good = Download::Get(http.Url("/p.png"));
    // The fake has the right content type and starts like a PNG, so neither is enough to get a
    // texture. Its download still completes.
    auto fake = Download::Get(http.Url("/fake.png"));
    ASSERT_TRUE(good->WaitFor(10s));
    ASSERT_TRUE(fake->WaitFor(10s));
    ASSERT_NE(good->texture(), nullptr);
    EXPECT_EQ(good->texture()->width(), 3);
    EXPECT_EQ(good->texture()->GetPixel32(2, 1), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(fake->texture(), nullptr);
}

}  // namespace
}  // namespace Quarn::Engine::Testing
