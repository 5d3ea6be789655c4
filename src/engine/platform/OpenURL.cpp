// Links come from remote documents, so they are outside input: they are checked here and
// handed to the opener as one argument of its own, never through a shell.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

extern char** environ;

namespace Quarn::Engine {

namespace {
constexpr std::size_t kMaxLength = 2048;

std::string& Opener() {
    static std::string opener = "xdg-open";
    return opener;
}

// Unreserved and reserved characters of a link, and '%' of an escape.
bool IsLinkCharacter(unsigned char c) {
    if (std::isalnum(c)) return true;
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// The link as a log line may show it: control characters escaped, cut after 100 characters.
std::string Shown(std::string_view url) {
    std::string out;
    for (unsigned char c : url.substr(0, 100)) {
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > 100) out += "...";
    return out;
}

const char* Fault(std::string_view url) {
    if (url.size() > kMaxLength) return "it is longer than 2048 characters";
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return "it holds a control character";
    }
    const std::size_t colon = url.find(':');
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "market")
        return "only http, https, mailto and market links are opened";
    if (!std::all_of(url.begin(), url.end(), [](char c) { return IsLinkCharacter(c); }))
        return "it holds a character that a link cannot (a blank, say)";
    return nullptr;
}
}  // namespace

void Application::SetUrlOpener(std::string program) {
    Opener() = std::move(program);
}

bool Application::OpenURL(std::string_view url) {
    if (const char* fault = Fault(url)) {
        Debug::LogWarning("OpenURL: refused, " + std::string(fault) + ": " + Shown(url));
        return false;
    }
    std::string program = Opener();
    std::string link(url);
    std::vector<char*> argv{program.data(), link.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        Debug::LogWarning("OpenURL: could not start " + program + ": " + std::strerror(failed));
        return false;
    }
    // Reaped aside, so that the opener leaves no zombie behind and the frame never waits on it.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace Quarn::Engine
