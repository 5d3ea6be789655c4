#pragma once
// The preference store: a small key/value store of settings kept in one JSON file (see Storage
// for where). Keys are case-sensitive; each key holds one int, float or string, and a value
// keeps its kind: GetFloat of a key that holds an int gives the default. The file is loaded
// lazily on first use; changes reach the file only through Save(), which writes only when the
// store changed since it was read or last written.
//
// File format: {"ints": {"key": 1}, "floats": {"key": 0.5}, "strings": {"key": "text"}};
// floats that JSON cannot hold are written as the strings "NaN", "Infinity", "-Infinity".
// A missing file is an empty store. A damaged file loses nothing that can be read:
// - read in part (an entry of the wrong kind, a stray comma, a file cut short): every entry
//   that can be read is kept, a warning names each one left out, and a copy of the file is
//   kept as "prefs.json.damaged-<UTC time>" before the next Save writes what was read;
// - not readable at all (not JSON, not an object, over FileLimits::kPreferenceFile): the file
//   is moved to "prefs.json.unreadable-<UTC time>" and the store starts empty.
// A file that cannot be set aside is never replaced: Save fails with an error line instead.
#include <string>
#include <string_view>

namespace Quarn::Engine {

class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, std::string_view value);
    static std::string GetString(const std::string& key, std::string_view defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the whole store to its file atomically when it changed; false (and an error line
    // with the cause) on failure.
    static bool Save();

    // Drops the store in memory, unsaved changes included; the next use reads the file again.
    static void Reload();
};

}  // namespace Quarn::Engine
