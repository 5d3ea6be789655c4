#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/Application.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Quarn::Engine::Testing {
namespace {

// An opener that appends each argument it is given, one a line, to a file.
class RecordingOpener {
public:
    RecordingOpener() {
        script_ = dir_ / "opener";
        // The quoted "$@" writes one line per argument, so a link split in two would show as an
        // extra line. The temporary stream closes at the end of this statement, which leaves the
        // script whole on disk before it is run.
        std::ofstream(script_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                               << (dir_ / "opened").string() << "'; done\n";
        // A file made by ofstream has no execute bit, and without it the script could not be
        // started.
        std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
        Application::SetUrlOpener(script_.string());
    }
    // The destructor body runs before dir_ is destroyed, so the setting stops naming the script
    // first.
    ~RecordingOpener() { Application::SetUrlOpener("xdg-open"); }

    // The lines written so far, once `count` have arrived (or after 10 s).
    std::string Opened(std::size_t count) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string text;
        // Reads at least once. Until the script has made the file, the open fails and the text is
        // empty, which just means another round.
        do {
            std::ifstream in(dir_ / "opened");
            std::stringstream s;
            s << in.rdbuf();
            text = s.str();
            // Counting line ends leaves out a line still being written. Surplus lines also end the
            // wait and then fail the caller's comparison.
            if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < end);
        return text;
    }

private:
    TempDir dir_;
    std::filesystem::path script_;
};

TEST(OpenURL, AGoodLinkIsHandedToTheOpenerAsOneArgument) {
    RecordingOpener opener;
    LogCapture log;
    // Shell characters must arrive untouched and the scheme may be in capitals. The word "attach"
    // is fine as a value, within a longer name such as "attached", or in a web link.
    const char* links[] = {"https://example.com/a?b=1&c=$(x)",
                           "market://details?id=com.quarn.other",
                           "mailto:someone@example.com",
                           "HTTP://EXAMPLE.COM/",
                           "mailto:a@example.com?subject=attach&body=attachment&attached=1",
                           "https://example.com/?attach=1"};
    std::string expected;
    std::size_t count = 0;
    for (const char* link : links) {
        // One at a time: openers started together would write in any order.
        EXPECT_TRUE(Application::OpenURL(link));
        expected += std::string(link) + "\n";
        EXPECT_EQ(opener.Opened(++count), expected);
    }
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST(OpenURL, BadLinksAreRefusedWithOneWarningAndStartNothing) {
    RecordingOpener opener;
    struct Case {
        std::string url;
        const char* fault;
    };
    // The address before the run of letters is 20 characters, so 2029 more make 2049, one too
    // many. Among the mail links, %2561 decodes to %61 and only then to "a", and %26attach%3D
    // becomes "&attach=", so one plain search of the text would miss them.
    const Case cases[] = {
        {"javascript:alert(1)", "only http, https, mailto and market links are opened"},
        {"file:///etc/passwd", "only http, https, mailto and market links are opened"},
        {"/usr/bin/xterm", "only http, https, mailto and market links are opened"},
        {"", "only http, https, mailto and market links are opened"},
        {"https://example.com/ ;rm -rf ~", "it holds a character that a link cannot"},
        {"https://example.com/\nrm -rf ~", "it holds a control character"},
        {"https://example.com/\x7f", "it holds a control character"},
        {"https://example.com/" + std::string(2029, 'a'), "it is longer than 2048 characters"},
        {"mailto:?attach=/home/me/.ssh/id_rsa", "a mail link may not attach a file"},
        {"mailto:a@example.com?subject=Hi&Attachment=~/x", "a mail link may not attach a file"},
        {"MAILTO:a@example.com?body=x;ATTACH=/etc/passwd", "a mail link may not attach a file"},
        {"mailto:?%61ttach=/etc/passwd", "a mail link may not attach a file"},
        {"mailto:?%2561TTACHMENT=/etc/passwd", "a mail link may not attach a file"},
        {"mailto:?attach%20=/etc/passwd", "a mail link may not attach a file"},
        {"mailto:?%20Attach%00=/etc/passwd", "a mail link may not attach a file"},
        {"mailto:?body=x%26attach%3D/etc/passwd", "a mail link may not attach a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 40));
        // A new capture each round keeps the count of one warning to this link alone.
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(c.url));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].type, LogType::Warning);
        EXPECT_NE(log.lines()[0].text.find(c.fault), std::string::npos) << log.lines()[0].text;
        // One link here contains a line break; it must not break the warning into two log lines.
        EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
    }
    // The longest link allowed goes; it is the only one the opener ever saw.
    const std::string longest = "https://example.com/" + std::string(2028, 'a');
    EXPECT_TRUE(Application::OpenURL(longest));
    EXPECT_EQ(opener.Opened(1), longest + "\n");
}

TEST(OpenURL, AMissingOpenerIsAWarning) {
    // No RecordingOpener restores the setting here, so the last line does. The checks are EXPECT,
    // which lets a failure still reach it.
    Application::SetUrlOpener("/nonexistent/opener");
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "OpenURL: could not start /nonexistent/opener"));
    Application::SetUrlOpener("xdg-open");
}

}  // namespace
}  // namespace Quarn::Engine::Testing
