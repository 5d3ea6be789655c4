/*
 * Holds the content folder's path behind a lock and turns resource names into files below it. A
 * name passes two tests: IsInsidePath judges its text alone, then LeadsOutside follows the
 * symbolic links on disk. Find applies both while it tries the extensions in order, and LoadText
 * reads what Find gives.
 */
#include "engine/scene/Resources.h"

#include <mutex>

#include "engine/platform/FileLimits.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/AssetCache.h"

namespace Quarn::Engine {
namespace {

struct Root {
    std::mutex mutex;
    std::filesystem::path path = "content";
};

Root& TheRoot() {
    static Root root;
    return root;
}

}  // namespace

bool Resources::IsInsidePath(std::string_view name) {
    if (name.empty()) return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    const std::filesystem::path p{std::string(name)};
    // On Windows "C:name" and "/name" are not absolute, yet joining either to a folder would
    // discard some or all of that folder.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        // Whole steps are compared: "a/../b" is refused, "a..b" is not.
        if (part == "..") return false;
    }
    return p.has_filename();
}

void Resources::SetContentRoot(const std::filesystem::path& root) {
    {
        Root& r = TheRoot();
        std::lock_guard lock(r.mutex);
        // The new path is in place before the caches are emptied; the other way round, a load in
        // between would fill them again from the old folder.
        r.path = root;
    }
    // What was loaded from the folder before belongs to it, not to this one.
    ContentCache::ClearAll();
}

std::filesystem::path Resources::ContentRoot() {
    Root& r = TheRoot();
    std::lock_guard lock(r.mutex);
    return r.path;
}

std::optional<std::filesystem::path> Resources::LeadsOutside(const std::filesystem::path& folder,
                                                             const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return std::nullopt;  // no folder to leave: the read fails on its own
    const fs::path target = fs::weakly_canonical(file, ec);
    if (ec) return std::nullopt;
    // Both are absolute and free of "." and ".." steps, so inside means "root's steps first".
    auto r = root.begin();
    auto t = target.begin();
    for (; r != root.end() && t != target.end() && *r == *t; ++r, ++t) {
    }
    // A root given with a trailing separator ends in an empty step.
    if (r != root.end() && !r->empty()) return target;
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name) {
    if (!IsInsidePath(name)) return std::nullopt;
    const std::filesystem::path root = ContentRoot();
    const std::filesystem::path base = root / "resources" / std::string(name);
    for (const char* extension : {".txt", ".xml"}) {
        std::filesystem::path candidate = base;
        // Appended, not replaced, so that "Notes.v2" becomes "Notes.v2.txt" and not "Notes.txt".
        candidate += extension;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        if (const auto outside = LeadsOutside(root, candidate)) {
            Debug::LogError("Resources: refused " + candidate.string() +
                            ": a symbolic link takes it outside the content folder, to " +
                            outside->string());
            // Ends the search: the .xml file is not tried in place of a refused .txt.
            return std::nullopt;
        }
        return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const auto path = Find(name);
    if (!path) return std::nullopt;
    FileSystem::FileError error;
    auto text = FileSystem::ReadText(*path, FileLimits::kTextResource, &error);
    if (!text) Debug::LogError("Resources: cannot read " + path->string() + ": " + error.cause);
    return text;
}

}  // namespace Quarn::Engine
