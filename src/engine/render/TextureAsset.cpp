/*
 * Turns content pictures into shared textures. The first request for a path resolves, reads and
 * decodes the file, and later ones get the same object from a map; the field codec sends scene
 * references through the same function.
 */
#include "engine/render/TextureAsset.h"

#include <map>
#include <string>

#include "engine/platform/FileLimits.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Scene.h"

namespace Quarn::Engine {

std::shared_ptr<Texture2D> LoadTexture(std::string_view contentPath) {
    // The key is the path text as given, so two spellings of one file make two textures.
    // std::less<> lets a string_view be looked up without building a string.
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
    if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
    const std::filesystem::path file = Content::Resolve(contentPath);
    FileSystem::FileError error;
    auto bytes = FileSystem::ReadFile(file, FileLimits::kPictureFile, &error);
    if (!bytes) {
        throw SceneError(std::string(contentPath), 0, "", "", "",
                         "cannot read " + file.string() + ": " + error.cause);
    }
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!texture->LoadImage(*bytes)) {
        throw SceneError(std::string(contentPath), 0, "", "", "",
                         "not a whole PNG or JPEG picture within the pixel budget");
    }
    texture->name = file.stem().string();
    // Stored only after decoding has succeeded, so a failed path is tried again at the next
    // request.
    cache.emplace(std::string(contentPath), texture);
    return texture;
}

void FieldCodec<std::shared_ptr<Texture2D>>::Load(std::shared_ptr<Texture2D>& out,
                                                  const SceneValue& n, LoadContext&) {
    LoadAssetReference(out, n, "texture", [](std::string_view path) { return LoadTexture(path); });
}

}  // namespace Quarn::Engine
