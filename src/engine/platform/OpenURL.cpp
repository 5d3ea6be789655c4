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

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Escapes undone until none is left: a program may undo them more than once.
std::string Unescaped(std::string_view text) {
    std::string out(text);
    for (bool decoded = true; decoded;) {
        decoded = false;
        std::string next;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] == '%' && i + 2 < out.size() && HexValue(out[i + 1]) >= 0 &&
                HexValue(out[i + 2]) >= 0) {
                next += static_cast<char>(HexValue(out[i + 1]) * 16 + HexValue(out[i + 2]));
                i += 2;
                decoded = true;
            } else {
                next += out[i];
            }
        }
        out = std::move(next);
    }
    return out;
}

// A field name as a mail program may read it: unescaped, blanks and control characters around
// it dropped (an escaped NUL ends the name for some), in lower case.
std::string FieldName(std::string_view raw) {
    std::string name = Unescaped(raw);
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!name.empty() && blank(name.back())) name.pop_back();
    name.erase(name.begin(), std::find_if_not(name.begin(), name.end(), blank));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Whether header fields (split at "&", ";" or a further "?") name an attachment.
bool NamesAttachment(std::string_view fields) {
    while (true) {
        const std::size_t end = fields.find_first_of("&;?");
        const std::string_view field = fields.substr(0, end);
        const std::string name = FieldName(field.substr(0, field.find('=')));
        if (name == "attach" || name == "attachment") return true;
        if (end == std::string_view::npos) return false;
        fields.remove_prefix(end + 1);
    }
}

// Whether a mail link's header fields, after its "?", name an attachment: split as they stand,
// or after the whole of them is unescaped (a program may unescape before it splits).
bool AttachesFiles(std::string_view url) {
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) return false;
    const std::string_view fields = url.substr(query + 1);
    return NamesAttachment(fields) || NamesAttachment(Unescaped(fields));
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
    if (scheme == "mailto" && AttachesFiles(url)) return "a mail link may not attach a file";
    return nullptr;
}
}  // namespace

const char* Application::URLFault(std::string_view url) {
    return Fault(url);
}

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
