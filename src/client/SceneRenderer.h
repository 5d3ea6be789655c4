#pragma once
// Draws the world from the main camera: the enabled mesh and sprite renderers of active objects
// with their materials (base colour, main texture, glossiness; a colour with alpha below 1 or a
// shader named "Transparent..." blends, drawn after the rest from back to front), lit by the
// brightest directional light, a sky-and-ground ambient and up to eight point and spot lights
// an object, faded into the camera's background colour by distance. Renderers outside the
// camera's view are skipped. Moving bodies are drawn at their interpolated poses.
#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "client/Gl.h"
#include "client/Mat4.h"
#include "engine/render/Mesh.h"

namespace Quarn::Engine {
class Camera;
class GameObject;
class Light;
class MeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace Quarn::Engine

namespace Quarn::Client {

// The pose a renderer is drawn at: its transform's, moved with the body it rides on when that
// body is interpolated.
Mat4 DrawnMatrix(const Engine::Transform& transform);

class SceneRenderer {
public:
    static constexpr int kMaxLights = 8;
    struct Plane {
        float a, b, c, d;
    };
    using Frustum = std::array<Plane, 6>;

    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the sky and draws the scene into the bound frame buffer of that size.
    void Draw(int width, int height, DrawStats& stats);
    // Renderers drawn and culled (outside the view) in the last frame.
    int drawn() const { return drawn_; }
    int culled() const { return culled_; }

private:
    struct GpuMesh {
        std::weak_ptr<Engine::Mesh> mesh;
        const void* vertices = nullptr;
        const void* triangles = nullptr;
        std::size_t vertexCount = 0, indexCount = 0;
        GLuint vao = 0, vbo = 0, ebo = 0;
    };
    struct Item {
        Engine::MeshRenderer* renderer;
        Mat4 model;
        Engine::Vector3 center;
        float radius;
        float depth;
        bool transparent;
    };

    void Collect(const Engine::GameObject& object);
    const GpuMesh* Upload(const std::shared_ptr<Engine::Mesh>& mesh);
    void DrawItem(const Item& item, DrawStats& stats);
    // False when the sprite is outside the view or has nothing to show.
    bool DrawSprite(Engine::SpriteRenderer& sprite, const Mat4& viewProj, const Frustum& view,
                    DrawStats& stats);
    void PickLights(Engine::Vector3 center, float radius);

    // Where the uniforms set for each object are.
    struct Uniforms {
        GLint lightCount, lightPos, lightColor, lightDir, model, color, gloss, spriteMatrix;
    };

    TextureCache& textures_;
    Program lit_;
    Program unlit_;
    Uniforms at_{};
    GLuint quadVao_ = 0, quadVbo_ = 0;
    std::unordered_map<const Engine::Mesh*, GpuMesh> meshes_;
    std::vector<Engine::MeshRenderer*> meshRenderers_;
    std::vector<Engine::SpriteRenderer*> sprites_;
    std::vector<Engine::Light*> lights_;
    std::vector<Item> items_;
    static constexpr std::size_t kSlots = kMaxLights;
    std::array<float, 4 * kSlots> lightPos_{}, lightColor_{};
    std::array<float, 3 * kSlots> lightDir_{};
    int lightCount_ = 0;
    int drawn_ = 0, culled_ = 0;
    int frames_ = 0;
};

}  // namespace Quarn::Client
