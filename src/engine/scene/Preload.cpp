#include "engine/scene/Preload.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"

namespace Quarn::Engine {

namespace {
// Scene and material files followed from one level: far more than any level names, few enough
// that a level naming thousands of made-up files costs no more than a moment.
constexpr std::size_t kFollowedFiles = 1024;

std::vector<std::pair<std::string, Preload::Loader>>& Loaders() {
    static std::vector<std::pair<std::string, Preload::Loader>> loaders;
    return loaders;
}

std::string LowerExtension(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string ext(path.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

Preload::Loader Find(std::string_view extension) {
    for (const auto& [ext, load] : Loaders()) {
        if (ext == extension) return load;
    }
    return nullptr;
}

// Follows the texts in the order they are written.
class Walk {
public:
    void Follow(const SceneValue& root) {
        std::vector<const SceneValue*> stack{&root};
        while (!stack.empty()) {
            const SceneValue* v = stack.back();
            stack.pop_back();
            if (v->IsString()) {
                Named(v->Text());
            } else if (v->IsArray()) {
                const auto items = v->Items();
                for (auto it = items.rbegin(); it != items.rend(); ++it) stack.push_back(&*it);
            } else if (v->IsObject()) {
                const auto members = v->Members();
                for (auto it = members.rbegin(); it != members.rend(); ++it)
                    stack.push_back(&it->value);
            }
        }
    }

private:
    void Named(std::string_view text) {
        const std::string ext = LowerExtension(text);
        if (ext.empty() || !seen_.emplace(text).second) return;
        try {
            if (ext == ".json") {
                if (++followed_ > kFollowedFiles) return;
                const ParsedScene parsed = ParseSceneFile(text);
                Follow(parsed.root);
            } else if (Preload::Loader load = Find(ext)) {
                load(text);
            }
        } catch (const std::exception&) {
            // Met again, and reported, when the main thread builds what names it.
        }
    }

    std::set<std::string, std::less<>> seen_;
    std::size_t followed_ = 0;
};
}  // namespace

void Preload::Register(std::string_view extension, Loader load) {
    Loaders().emplace_back(LowerExtension(std::string("x") + std::string(extension)), load);
}

void Preload::SceneAssets(const ParsedScene& scene) {
    Walk().Follow(scene.root);
}

}  // namespace Quarn::Engine
