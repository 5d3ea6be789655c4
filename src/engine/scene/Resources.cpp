#include "engine/scene/Resources.h"

#include <mutex>

#include "engine/platform/FileSystem.h"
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
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return p.has_filename();
}

void Resources::SetContentRoot(const std::filesystem::path& root) {
    {
        Root& r = TheRoot();
        std::lock_guard lock(r.mutex);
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

std::optional<std::filesystem::path> Resources::Find(std::string_view name) {
    if (!IsInsidePath(name)) return std::nullopt;
    const std::filesystem::path base = ContentRoot() / "resources" / std::string(name);
    for (const char* extension : {".txt", ".xml"}) {
        std::filesystem::path candidate = base;
        candidate += extension;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const auto path = Find(name);
    if (!path) return std::nullopt;
    return FileSystem::ReadText(*path);
}

}  // namespace Quarn::Engine
