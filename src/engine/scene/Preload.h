#pragma once
// Decoding a level's assets ahead of it, on the level loader's worker, so that the main thread
// only builds objects from finished data. Each asset kind that decodes into a thread-safe cache
// (AssetCache) registers its file extensions here. The worker follows the level's texts: a
// text naming a file of a registered kind is loaded, one naming a scene or material file
// (".json") is parsed in turn and followed the same way. Faults are left alone here: the main
// thread meets them again when it builds the level and reports them as load errors.
#include <string_view>

namespace Quarn::Engine {

struct ParsedScene;

namespace Preload {

using Loader = void (*)(std::string_view contentPath);
// Registers the loader of an extension such as ".png" (compared without regard to case).
void Register(std::string_view extension, Loader load);
// Loads every asset the scene reaches; any thread.
void SceneAssets(const ParsedScene& scene);

}  // namespace Preload
}  // namespace Quarn::Engine
