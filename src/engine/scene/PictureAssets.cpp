/*
 * Turns content paths and scene values into shared textures and sprites. Textures come from one
 * cache, filled by decoding the file's bytes; whole-picture sprites sit in a second cache whose
 * load goes through the first. A sprite given as an object is built anew for each value, over the
 * shared texture. The texture loader is also registered for preloading by extension, so that a
 * later request can find the picture already decoded.
 */
#include "engine/scene/PictureAssets.h"

#include <string>

#include "engine/platform/FileLimits.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Preload.h"
#include "engine/scene/Scene.h"

namespace Quarn::Engine {

namespace {
std::shared_ptr<Texture2D> DecodeTexture(std::string_view contentPath) {
    const std::vector<std::uint8_t> bytes =
        Content::ReadBytes(contentPath, FileLimits::kPictureFile);
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!texture->LoadImage(bytes)) {
        throw SceneError(std::string(contentPath), 0, "", "", "",
                         "not a whole PNG or JPEG picture within the pixel budget");
    }
    // The stem drops folder and extension: "pictures/Paint.png" gives "Paint".
    texture->name = std::filesystem::path(contentPath).stem().string();
    return texture;
}

AssetCache<Texture2D>& Textures() {
    static AssetCache<Texture2D> cache;
    return cache;
}

void PreloadTexture(std::string_view contentPath) {
    LoadTexture(contentPath);
}

// Initialised for its side effect: the loaders are registered during static initialisation, which
// works in whatever order files are initialised because Preload keeps its list in a function-local
// static.
const bool registered = [] {
    for (const char* ext : {".png", ".jpg", ".jpeg"}) Preload::Register(ext, PreloadTexture);
    return true;
}();
}  // namespace

std::shared_ptr<Texture2D> LoadTexture(std::string_view contentPath) {
    return Textures().Get(contentPath, DecodeTexture);
}

namespace {
std::shared_ptr<Sprite> MakeSprite(const std::shared_ptr<Texture2D>& texture, Rect rect,
                                   Vector2 pivot, std::string name, Vector4 border = {}) {
    auto sprite = Sprite::Create(texture, rect, pivot, 100.0f, border);
    if (sprite) sprite->name = std::move(name);
    return sprite;
}

Rect WholeOf(const Texture2D& texture) {
    return {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
}
}  // namespace

std::shared_ptr<Sprite> LoadSprite(std::string_view contentPath) {
    static AssetCache<Sprite> sprites;
    return sprites.Get(contentPath, [](std::string_view path) {
        auto texture = LoadTexture(path);
        return MakeSprite(texture, WholeOf(*texture), {0.5f, 0.5f}, texture->name);
    });
}

void FieldCodec<std::shared_ptr<Texture2D>>::Load(std::shared_ptr<Texture2D>& out,
                                                  const SceneValue& n, LoadContext&) {
    LoadAssetReference(out, n, "texture", [](std::string_view path) { return LoadTexture(path); });
}

void FieldCodec<std::shared_ptr<Sprite>>::Load(std::shared_ptr<Sprite>& out, const SceneValue& n,
                                               LoadContext& ctx) {
    if (!n.IsObject()) {
        LoadAssetReference(out, n, "sprite",
                           [](std::string_view path) { return LoadSprite(path); });
        return;
    }
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    std::string name;
    Vector4 border;
    bool hasRect = false;
    for (const SceneMember& m : n.Members()) {
        if (m.name == "texture") {
            FieldCodec<std::shared_ptr<Texture2D>>::Load(texture, m.value, ctx);
        } else if (m.name == "rect") {
            // Filled as four floats in a row from x on, so x, y, width and height must stay
            // adjacent and in that order.
            Detail::LoadFloats(&rect.x, 4, m.value);
            hasRect = true;
        } else if (m.name == "pivot") {
            FieldCodec<Vector2>::Load(pivot, m.value, ctx);
        } else if (m.name == "name") {
            FieldCodec<std::string>::Load(name, m.value, ctx);
        } else if (m.name == "border") {
            Detail::LoadFloats(&border.x, 4, m.value);
        } else {
            LoadContext::Fail(m.value, "unknown sprite member \"" + std::string(m.name) +
                                           "\" (texture, rect, pivot, name, border)");
        }
    }
    if (!texture) LoadContext::Fail(n, "a sprite needs its \"texture\"");
    // Settled after the loop, since "texture" may be written after the other members.
    if (!hasRect) rect = WholeOf(*texture);
    const Vector4 b = border;
    // Written as one negated condition so that a NaN, which fails each comparison, is refused too.
    // In a rectangle 64 wide, borders of 8 left and 8 right take 16 and fit; 40 and 30 take 70 and
    // do not.
    if (!(b.x >= 0 && b.y >= 0 && b.z >= 0 && b.w >= 0 && b.x + b.z <= rect.width &&
          b.y + b.w <= rect.height))
        LoadContext::Fail(n,
                          "the sprite's border (left, bottom, right, top) must fit its rectangle");
    out = MakeSprite(texture, rect, pivot, name.empty() ? texture->name : std::move(name), border);
    if (!out) LoadContext::Fail(n, "the sprite's rectangle lies outside its texture");
}

}  // namespace Quarn::Engine
