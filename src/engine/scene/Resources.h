#pragma once
// Text resources of the content folder. The resource "Name" (or "Folder/Name") is the file
// <content>/resources/Name.txt, or when that is missing <content>/resources/Name.xml.
// A name that is empty, absolute, or has a ".." step, a backslash or a NUL is refused.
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

    static std::optional<std::string> LoadText(std::string_view name);
    // Whether a relative path only steps down from the folder it is taken in: not empty, not
    // absolute, no ".." step, no backslash or NUL. Every content path is checked with it.
    static bool IsInsidePath(std::string_view name);
    // The file a resource name stands for, if the name is acceptable and the file exists.
    static std::optional<std::filesystem::path> Find(std::string_view name);
};

}  // namespace Quarn::Engine
