#pragma once
// Stores a record's bytes under a key twice: as the file <data folder>/<key>.dat, replaced
// atomically, and as Base64 text in the preference store under the key itself. Reading prefers
// the file; a record's load also falls back to the preference copy when the file is there but
// does not rebuild (a disk fault, a hand edit), so one damaged copy never costs the progress.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "save/StSerializer.h"

namespace Quarn::Save {

class StPlayerPrefs {
public:
    enum class Source { File, Preference };
    struct StoredCopy {
        Source source;
        std::vector<std::uint8_t> bytes;
    };

    // Writes the file copy (creating the data folder when missing), then the preference copy.
    // False, with an error line, when the key is not a record key or the file cannot be
    // written; the preference copy is then left as it was.
    static bool Set(const std::string& key, std::span<const std::uint8_t> data);
    // The file copy if the file exists, else the decoded preference copy, else nothing.
    // Preference text that is not valid Base64 counts as no copy.
    static std::optional<std::vector<std::uint8_t>> Get(const std::string& key);
    // Every copy there is, in the order a load tries them: file first, then preference.
    static std::vector<StoredCopy> Copies(const std::string& key);
    // Removes the record files from the data folder ("<key>.dat" for a record key that the
    // preference store holds or whose file is a record stream) and the temporaries of the
    // record and preference files. Anything else there stays (the player's own files and
    // folders, screenshots), and so do the folder and the preference file: the store is
    // cleared separately.
    static void DeleteAll();

    static std::filesystem::path FilePath(const std::string& key);
    // Record keys are letters, digits and "_", so a key always names a file in the data folder.
    static bool IsValidKey(const std::string& key);

    // Loads the record stored under key: tries each copy in order and hands the first that
    // rebuilds into a T to apply. An empty or absent copy is no record; a copy that does not
    // rebuild logs "Fail Deserialize: " with the key and the copy ("SvPlayer, its file copy")
    // and the next is tried. False when none rebuilt.
    template <class T>
    static bool LoadRecord(const std::string& key, const std::function<void(const T&)>& apply) {
        for (const StoredCopy& copy : Copies(key)) {
            if (copy.bytes.empty()) continue;
            std::shared_ptr<T> rebuilt;
            const std::string record =
                key + (copy.source == Source::File ? ", its file copy" : ", its preference copy");
            if (!Serialization::Generic::StSerializer::TryDeserialize(rebuilt, copy.bytes,
                                                                      record) ||
                !rebuilt) {
                continue;
            }
            Engine::Debug::Log((copy.source == Source::File ? "LoadFile: " : "LoadPreference: ") +
                               key);
            apply(*rebuilt);
            return true;
        }
        return false;
    }

    // Serialises the record and stores it; on "Fail Serialize" nothing is stored, so the
    // previous stream stays whole.
    static bool SaveRecord(const std::string& key,
                           const Serialization::Generic::ISerializable& record);
};

}  // namespace Quarn::Save
