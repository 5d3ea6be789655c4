#include "engine/platform/PlayerPrefs.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#include "engine/platform/FileLimits.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace Quarn::Engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;
using json = nlohmann::json;
namespace fs = std::filesystem;

struct Store {
    std::mutex mutex;
    std::uint64_t loadedGeneration = 0;  // 0: not loaded
    std::uint64_t loads = 0;             // rises with every (re)load
    Values values;
    std::uint64_t changes = 0;       // rises with every change of the values
    std::uint64_t savedChanges = 0;  // the changes that the file holds
    // When not empty, why Save must not replace the file: it could not be read, or no copy of
    // it could be kept aside.
    std::string keepFile;
};

Store& TheStore() {
    static Store store;
    return store;
}

struct LogLine {
    LogType type;
    std::string text;
};

json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
}

std::string Quoted(std::string_view text) {
    // A damaged file may hold anything: show a bounded, valid piece of it.
    const bool cut = text.size() > 40;
    return json(std::string(text.substr(0, 40)))
               .dump(-1, ' ', true, json::error_handler_t::replace) +
           (cut ? "..." : "");
}

// Reads the store's entries from the parser's events, so that a file damaged part way keeps
// every entry before the damage. An entry of the wrong kind is dropped alone.
class EntryReader {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    Values values;
    std::vector<std::string> dropped;  // what was left out, in words
    bool topIsObject = false;
    std::string damage;  // the parser's message when it stopped early

    bool null() { return Scalar(std::monostate{}, "null"); }
    bool boolean(bool b) { return Scalar(std::monostate{}, b ? "true" : "false"); }
    bool number_integer(number_integer_t n) { return Scalar(n, std::to_string(n)); }
    bool number_unsigned(number_unsigned_t n) { return Scalar(n, std::to_string(n)); }
    bool number_float(number_float_t d, const string_t& raw) { return Scalar(d, raw); }
    bool string(string_t& s) { return Scalar(&s, Quoted(s)); }
    bool binary(binary_t&) { return Scalar(std::monostate{}, "binary data"); }

    bool start_object(std::size_t) { return Open("a group"); }
    bool start_array(std::size_t) { return Open("a list"); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(string_t& k) {
        if (skip_ > 0) return true;
        (depth_ == 1 ? section_ : key_) = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        const std::string what = e.what();
        const std::size_t after = what.find("] ");
        damage = after == std::string::npos ? what : what.substr(after + 2);
        return false;
    }

private:
    using Token = std::variant<std::monostate, number_integer_t, number_unsigned_t, number_float_t,
                               const string_t*>;

    bool KnownSection() const {
        return section_ == "ints" || section_ == "floats" || section_ == "strings";
    }

    void Drop(const std::string& what) {
        dropped.push_back(depth_ == 1 ? "the group \"" + section_ + "\" (" + what + ")"
                                      : "\"" + key_ + "\" in \"" + section_ + "\" (" + what + ")");
    }

    bool Open(const char* kind) {
        if (skip_ > 0) {
            ++skip_;
        } else if (depth_ == 0) {
            topIsObject = std::string_view(kind) == "a group";
            if (!topIsObject) return false;
            depth_ = 1;
        } else if (depth_ == 1 && KnownSection() && std::string_view(kind) == "a group") {
            depth_ = 2;
        } else {
            Drop(depth_ == 1 && !KnownSection() ? "not a group of the store"
                                                : std::string(kind) + " is not a value");
            skip_ = 1;
        }
        return true;
    }

    bool Close() {
        if (skip_ > 0)
            --skip_;
        else
            --depth_;
        return true;
    }

    bool Scalar(const Token& token, const std::string& shown) {
        if (skip_ > 0) return true;
        if (depth_ == 0) return false;  // the document is not an object
        if (depth_ == 1) {
            Drop(KnownSection() ? shown + " is not a group of entries"
                                : "not a group of the store");
            return true;
        }
        std::optional<Value> value;
        std::string fault;
        if (section_ == "ints") {
            if (const auto* n = std::get_if<number_integer_t>(&token)) {
                if (*n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
                    value = static_cast<int>(*n);
            } else if (const auto* u = std::get_if<number_unsigned_t>(&token)) {
                if (*u <= static_cast<number_unsigned_t>(std::numeric_limits<int>::max()))
                    value = static_cast<int>(*u);
            }
            const bool integer = std::holds_alternative<number_integer_t>(token) ||
                                 std::holds_alternative<number_unsigned_t>(token);
            fault = shown + (integer ? " is out of range" : " is not an integer");
        } else if (section_ == "floats") {
            if (const auto* n = std::get_if<number_integer_t>(&token))
                value = static_cast<float>(*n);
            else if (const auto* u = std::get_if<number_unsigned_t>(&token))
                value = static_cast<float>(*u);
            else if (const auto* d = std::get_if<number_float_t>(&token))
                value = static_cast<float>(*d);
            else if (const auto* s = std::get_if<const string_t*>(&token)) {
                if (**s == "NaN") value = std::numeric_limits<float>::quiet_NaN();
                if (**s == "Infinity") value = std::numeric_limits<float>::infinity();
                if (**s == "-Infinity") value = -std::numeric_limits<float>::infinity();
            }
            fault = shown + " is not a number";
        } else {
            if (const auto* s = std::get_if<const string_t*>(&token)) value = **s;
            fault = shown + " is not a text";
        }
        if (!value) {
            Drop(fault);
            return true;
        }
        if (values.contains(key_)) Drop("a second value for the key; the later one is kept");
        values[key_] = std::move(*value);
        return true;
    }

    int depth_ = 0;  // 1: in the document, 2: in a group of entries
    int skip_ = 0;   // the depth inside a dropped group or list
    std::string section_;
    std::string key_;
};

// A file may end in a comma or hold one before a closing bracket after a hand edit; those
// commas are removed, the rest is left as it stands.
std::string WithoutTrailingCommas(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == ',') {
            std::size_t next = text.find_first_not_of(" \t\r\n", i + 1);
            if (next == std::string::npos || text[next] == '}' || text[next] == ']') continue;
        }
        if (c == '"') inString = true;
        out += c;
    }
    return out;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Finds a free name "<file>.<what>-<time>[-n]" and hands it to place (which fails with
// file_exists when the name is taken). The name used, or nothing with the cause in error.
template <class Place>
std::optional<fs::path> PlaceAside(const fs::path& file, const char* what, Place&& place,
                                   FileSystem::FileError& error) {
    const std::string base = file.string() + "." + what + "-" + TimeStamp();
    for (int n = 1; n <= 100; ++n) {
        const fs::path aside = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (place(aside, &error)) return aside;
        if (error.code != std::errc::file_exists) return std::nullopt;
    }
    return std::nullopt;
}

// A preference file that cannot be read at all is moved aside, so the store starts empty and
// no later save can replace it.
std::vector<LogLine> MoveUnreadable(Store& s, const fs::path& path, const std::string& cause) {
    FileSystem::FileError error;
    const auto aside = PlaceAside(
        path, "unreadable",
        [&](const fs::path& to, FileSystem::FileError* e) {
            return FileSystem::MoveAside(path, to, e);
        },
        error);
    if (aside) {
        return {{LogType::Warning, "PlayerPrefs: cannot read the preference file " + path.string() +
                                       " (" + cause + "); moved it to " + aside->string() +
                                       " and started with an empty store"}};
    }
    s.keepFile =
        "it could not be read (" + cause + ") and could not be moved aside (" + error.cause + ")";
    return {{LogType::Error, "PlayerPrefs: cannot read the preference file " + path.string() +
                                 " (" + cause + ") nor move it aside (" + error.cause +
                                 "); it will not be replaced"}};
}

// Called with the store locked: (re)loads when first used or when the places moved. Returns
// the lines to log once the lock is released (a log subscriber may read preferences).
std::vector<LogLine> EnsureLoaded(Store& s) {
    const std::uint64_t generation = Storage::Generation();
    if (s.loadedGeneration == generation) return {};
    s.loadedGeneration = generation;
    ++s.loads;
    s.values.clear();
    s.changes = s.savedChanges = 0;
    s.keepFile.clear();
    const auto path = Storage::PreferencesPath();

    // A save cut short by the process dying leaves its temporary beside the file.
    FileSystem::RemoveStaleTemporaries(path);
    FileSystem::FileError error;
    const auto text = FileSystem::ReadText(path, FileLimits::kPreferenceFile, &error);
    if (!text) {
        if (error.code == std::errc::no_such_file_or_directory ||
            error.code == std::errc::not_a_directory)
            return {};  // no file yet (a data folder that cannot be used is found at start-up)
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            s.keepFile = "it is not a regular file";
            return {{LogType::Error, "PlayerPrefs: cannot read the preference file " +
                                         path.string() + ": " + error.cause}};
        }
        return MoveUnreadable(s, path, error.cause);
    }

    EntryReader reader;
    std::string damage;
    if (json::sax_parse(*text, &reader)) {
        if (reader.dropped.empty()) {
            s.values = std::move(reader.values);
            return {};
        }
    } else if (!reader.topIsObject) {
        return MoveUnreadable(s, path, reader.damage.empty() ? "not a JSON object" : reader.damage);
    } else {
        damage = reader.damage;
        reader = EntryReader();
        const bool repaired = json::sax_parse(WithoutTrailingCommas(*text), &reader);
        if (reader.values.empty()) return MoveUnreadable(s, path, damage);
        if (!repaired) reader.dropped.emplace_back("everything from the damage on");
    }

    // Read in part: keep the original aside before a save can replace it, and write what was
    // read at the next Save.
    std::vector<LogLine> lines;
    if (!damage.empty()) {
        lines.push_back({LogType::Warning, "PlayerPrefs: the preference file " + path.string() +
                                               " is damaged: " + damage});
    }
    for (const std::string& what : reader.dropped) {
        lines.push_back({LogType::Warning, "PlayerPrefs: left out of the preference file " +
                                               path.string() + ": " + what});
    }
    s.values = std::move(reader.values);
    ++s.changes;
    const auto copy = PlaceAside(
        path, "damaged",
        [&](const fs::path& to, FileSystem::FileError* e) {
            return FileSystem::WriteNewFile(to, *text, e);
        },
        error);
    if (copy) {
        lines.push_back({LogType::Warning, "PlayerPrefs: read " + std::to_string(s.values.size()) +
                                               " entries of the damaged preference file " +
                                               path.string() + "; a copy of it is kept as " +
                                               copy->string()});
    } else {
        s.keepFile = "it is damaged and no copy of it could be kept (" + error.cause + ")";
        lines.push_back({LogType::Error,
                         "PlayerPrefs: cannot keep a copy of the damaged "
                         "preference file " +
                             path.string() + " (" + error.cause + "); it will not be replaced"});
    }
    return lines;
}

// Runs f on the loaded store with the store locked.
template <class F>
auto WithStore(F&& f) {
    Store& s = TheStore();
    std::unique_lock lock(s.mutex);
    for (auto lines = EnsureLoaded(s); !lines.empty(); lines = EnsureLoaded(s)) {
        lock.unlock();
        for (const LogLine& line : lines) Log::Write(line.type, line.text);
        lock.lock();  // and load again if the places moved meanwhile
    }
    return f(s);
}

template <class T>
T Get(const std::string& key, T defaultValue) {
    return WithStore([&](Store& s) {
        auto it = s.values.find(key);
        if (it == s.values.end()) return defaultValue;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return defaultValue;
    });
}

void Set(const std::string& key, Value value) {
    WithStore([&](Store& s) {
        auto [it, inserted] = s.values.try_emplace(key, value);
        if (!inserted) {
            if (it->second == value) return;
            it->second = std::move(value);
        }
        ++s.changes;
    });
}

std::string Render(const Values& values) {
    json doc = {{"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            doc["ints"][key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            doc["floats"][key] = FloatToJson(*f);
        else
            doc["strings"][key] = std::get<std::string>(value);
    }
    // Texts that are not UTF-8 cannot be written as JSON; their bad bytes become U+FFFD.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Get<int>(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, std::string_view value) {
    Set(key, std::string(value));
}
std::string PlayerPrefs::GetString(const std::string& key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return WithStore([&](Store& s) { return s.values.contains(key); });
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    WithStore([&](Store& s) {
        if (s.values.erase(key) > 0) ++s.changes;
    });
}

void PlayerPrefs::DeleteAll() {
    WithStore([](Store& s) {
        if (s.values.empty()) return;
        s.values.clear();
        ++s.changes;
    });
}

bool PlayerPrefs::Save() {
    const fs::path path = Storage::PreferencesPath();
    std::uint64_t loads = 0, rendered = 0;
    std::string text, refusal;
    const bool changed = WithStore([&](Store& s) {
        if (s.changes == s.savedChanges) return false;
        loads = s.loads;
        rendered = s.changes;
        if (s.keepFile.empty())
            text = Render(s.values);
        else
            refusal = s.keepFile;
        return true;
    });
    if (!changed) return true;  // the file holds the store already

    std::string failure;
    FileSystem::FileError error;
    if (!refusal.empty()) {
        failure = "will not replace " + path.string() + ": " + refusal;
    } else if (text.size() > FileLimits::kPreferenceFile) {
        failure = "could not save " + path.string() + ": the store takes " +
                  FileSystem::SizeText(text.size()) + ", over the limit of " +
                  FileSystem::SizeText(FileLimits::kPreferenceFile);
    } else if (!FileSystem::CreateDirectories(path.parent_path(), &error) ||
               !FileSystem::WriteFileAtomic(path, text, &error)) {
        failure = "could not save " + path.string() + ": " + error.cause;
    }
    if (!failure.empty()) {
        Debug::LogError("PlayerPrefs: " + failure);
        Storage::NoteFailedSave("PlayerPrefs: " + failure);
        return false;
    }

    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (s.loads == loads && s.savedChanges < rendered) s.savedChanges = rendered;
    return true;
}

void PlayerPrefs::Reload() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.loadedGeneration = 0;
    s.values.clear();
    s.changes = s.savedChanges = 0;
    s.keepFile.clear();
}

}  // namespace Quarn::Engine
