#pragma once
// Text resources of the content folder. The resource "Name" (or "Folder/Name") is the file
// <content>/resources/Name.txt, or when that is missing <content>/resources/Name.xml.
// A name that is empty, absolute, or has a ".." step, a backslash or a NUL is refused, and so is
// a file that a symbolic link takes outside the content folder. A resource is at most
// FileLimits::kTextResource long.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Engine {

class Resources {
public:
    // Default: "content" in the working folder. Setting it empties every content cache
    // (AssetCache), even when it names the same folder again.
    static void SetContentRoot(const std::filesystem::path& root);
    static std::filesystem::path ContentRoot();

    // The resource's text; nothing when there is none, and an error line when the file is there
    // but cannot be read or is over the size limit.
    static std::optional<std::string> LoadText(std::string_view name);
    // Whether a relative path only steps down from the folder it is taken in: not empty, not
    // absolute, no ".." step, no backslash or NUL. Every content path is checked with it.
    static bool IsInsidePath(std::string_view name);
    // The file a resource name stands for, if the name is acceptable and the file exists
    // inside the content folder (an error line names one that a link takes outside).
    static std::optional<std::filesystem::path> Find(std::string_view name);

    // Where the file is once every symbolic link on its way is followed, when that lies outside
    // the folder (itself with its links followed); nothing when it stays inside. A file that
    // does not exist yet is followed as far as its path exists.
    static std::optional<std::filesystem::path> LeadsOutside(const std::filesystem::path& folder,
                                                             const std::filesystem::path& file);
};

}  // namespace Quarn::Engine
