#include "engine/platform/PlayerPrefs.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace Quarn::Engine {
namespace {

using Value = std::variant<int, float, std::string>;
using json = nlohmann::json;

struct Store {
    std::mutex mutex;
    std::uint64_t loadedGeneration = 0;  // 0: not loaded
    std::map<std::string, Value, std::less<>> values;
};

Store& TheStore() {
    static Store store;
    return store;
}

json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
}

std::optional<float> FloatFromJson(const json& j) {
    if (j.is_number()) return static_cast<float>(j.get<double>());
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

// Nothing when the document does not have the store's shape.
std::optional<std::map<std::string, Value, std::less<>>> Parse(const std::string& text) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [section, entries] : doc.items()) {
        if (section != "ints" && section != "floats" && section != "strings") continue;
        if (!entries.is_object()) return std::nullopt;
        for (const auto& [key, v] : entries.items()) {
            if (section == "ints") {
                if (!v.is_number_integer()) return std::nullopt;
                const auto n = v.get<std::int64_t>();
                if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                    return std::nullopt;
                values[key] = static_cast<int>(n);
            } else if (section == "floats") {
                auto f = FloatFromJson(v);
                if (!f) return std::nullopt;
                values[key] = *f;
            } else {
                if (!v.is_string()) return std::nullopt;
                values[key] = v.get<std::string>();
            }
        }
    }
    return values;
}

// Called with the store locked: (re)loads when first used or when the places moved. Returns
// a warning to log once the lock is released (a log subscriber may read preferences).
std::string EnsureLoaded(Store& s) {
    const std::uint64_t generation = Storage::Generation();
    if (s.loadedGeneration == generation) return {};
    s.loadedGeneration = generation;
    s.values.clear();
    const auto path = Storage::PreferencesPath();
    const auto text = FileSystem::ReadText(path);
    if (!text) return {};
    if (auto values = Parse(*text)) {
        s.values = std::move(*values);
        return {};
    }
    return "PlayerPrefs: ignoring the unreadable preference file " + path.string();
}

// Runs f on the loaded values with the store locked.
template <class F>
auto WithValues(F&& f) {
    Store& s = TheStore();
    std::unique_lock lock(s.mutex);
    const std::string warning = EnsureLoaded(s);
    if (!warning.empty()) {
        lock.unlock();
        Debug::LogWarning(warning);
        lock.lock();
        EnsureLoaded(s);  // the places may have moved meanwhile
    }
    return f(s.values);
}

template <class T>
T Get(const std::string& key, T defaultValue) {
    return WithValues([&](auto& values) {
        auto it = values.find(key);
        if (it == values.end()) return defaultValue;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return defaultValue;
    });
}

void Set(const std::string& key, Value value) {
    WithValues([&](auto& values) { values[key] = std::move(value); });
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
    return WithValues([&](auto& values) { return values.contains(key); });
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    WithValues([&](auto& values) { values.erase(key); });
}

void PlayerPrefs::DeleteAll() {
    WithValues([](auto& values) { values.clear(); });
}

bool PlayerPrefs::Save() {
    const std::filesystem::path path = Storage::PreferencesPath();
    const std::string text = WithValues([](auto& values) {
        json doc = {
            {"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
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
    });
    if (!FileSystem::CreateDirectories(path.parent_path()) ||
        !FileSystem::WriteFileAtomic(path, text)) {
        Debug::LogError("PlayerPrefs: could not save " + path.string());
        return false;
    }
    return true;
}

void PlayerPrefs::Reload() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.loadedGeneration = 0;
    s.values.clear();
}

}  // namespace Quarn::Engine
