/*
 * Walks each listed folder recursively, loads its .txt and .xml files as text resources and logs
 * how many loaded, with walk errors kept in an error code so that a missing folder counts 0.
 */
#include "ui/LoadResource.h"

#include <filesystem>

#include "engine/platform/Log.h"
#include "engine/scene/Resources.h"

namespace Quarn {

void LoadResource::Work() {
    namespace fs = std::filesystem;
    const fs::path root = Engine::Resources::ContentRoot() / "resources";
    for (int i = 0; i < paths.Length(); ++i) {
        const std::string& path = paths[i];
        int loaded = 0;
        std::error_code error;
        // An empty path is the whole resource folder; any other must stay inside it.
        const fs::path folder = path.empty() ? root : root / path;
        // A path that fails this test is not walked, yet it is still logged, with a count of 0.
        if (path.empty() || Engine::Resources::IsInsidePath(path)) {
            for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
                 it.increment(error)) {
                if (!it->is_regular_file(error)) continue;
                const fs::path ext = it->path().extension();
                if (ext != ".txt" && ext != ".xml") continue;
                // Resource names are relative to the root, without extension and with forward
                // slashes: resources/data/a.xml loads as "data/a".
                fs::path name = fs::relative(it->path(), root, error).replace_extension();
                if (Engine::Resources::LoadText(name.generic_string())) ++loaded;
            }
        }
        Engine::Debug::Log("Loaded " + path + ": " + std::to_string(loaded));
    }
}

void LoadResource::Bind(Engine::TypeBuilder<LoadResource>& type) {
    type.Field("paths", &LoadResource::paths).Method("Work", &LoadResource::Work);
}

namespace {
const Engine::Registered<LoadResource> registered("LoadResource");
}

}  // namespace Quarn
