#pragma once
// Draws the world from the main camera: the enabled mesh and sprite renderers of active objects
// with their materials (base colour, main texture, glossiness; a colour with alpha below 1 or a
// shader named "Transparent..." blends, drawn after the rest from back to front), lit by the
// brightest directional light, a sky-and-ground ambient and up to eight point and spot lights
// an object, faded into the camera's background colour by distance. Renderers outside the
// camera's view, or beyond the quality level's draw distance, are skipped, and so is a blended
// one whose bounds the camera stands in (or is nearer to than its near plane reaches). Moving
// bodies are drawn at their interpolated poses.
//
// Opaque renderers that share a mesh, their materials, whether shadows fall on them and the
// point and spot lights that reach them are drawn together in one instanced call, each with its
// own model matrix; so an instance is lit exactly as it would be alone, and a city of the same
// parts under the sun takes a call per part.
//
// The sun casts shadows from renderers that cast them onto those that receive them, through
// one shadow map fitted around the part of the view nearest the camera (the quality level's
// shadow distance) and moved in whole texels, so that its shadows hold still while the camera
// moves; its edges are filtered.
#include <array>
#include <cstddef>
#include <cstdint>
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
    // Renderers drawn and culled (outside the view, too far, or a blended volume around the
    // camera) in the last frame.
    int drawn() const { return drawn_; }
    int culled() const { return culled_; }
    // Renderers drawn into the shadow map in the last frame, and its size (0: no shadows).
    int shadowCasters() const { return shadowCasters_; }
    // Lit programs compiled so far, and those of them made ready ahead of the frame that first
    // draws with them.
    int programs() const { return programs_; }
    int programsPrepared() const { return programsPrepared_; }
    int shadowMapSize() const { return shadowSize_; }

private:
    struct GpuMesh {
        std::weak_ptr<Engine::Mesh> mesh;
        const void* vertices = nullptr;
        const void* triangles = nullptr;
        std::size_t vertexCount = 0, indexCount = 0;
        GLuint vao = 0, vbo = 0, ebo = 0;
    };
    // The point and spot lights of an object, as indices into lights_, in ascending order.
    struct LightSet {
        std::array<std::uint16_t, kMaxLights> index{};
        int count = 0;
        bool operator==(const LightSet& o) const;
        bool operator<(const LightSet& o) const;
    };
    struct Item {
        Engine::MeshRenderer* renderer;
        const GpuMesh* gpu;
        std::size_t matrix;     // into matrices_
        std::size_t materials;  // a hash of the material slots, to group by
        float depth;
        bool transparent;
        bool shadowed;  // receives shadows and is near enough to have any
        LightSet lights;
    };
    struct Caster {
        const GpuMesh* gpu;
        std::size_t matrix;
        Engine::Vector3 center;  // of its bounding sphere
        float radius;
    };
    // Items [begin, end) that draw in one call, and the depth of the nearest of them.
    struct Batch {
        std::size_t begin, end;
        float depth;
    };

    // A program of lit surfaces with that many point and spot lights, where the uniforms set
    // for each batch are, and the frame whose shared uniforms it holds.
    struct Lit {
        Lit(bool shadows, bool textured, int lights);
        Program program;
        GLint lightPos, lightColor, lightDir, color, gloss, emission, shininess;
        int frame = -1;
    };
    // The program for such surfaces, compiled the first time one is asked for.
    Lit& LitFor(bool shadowed, bool textured, int lights);
    // When the renderers, the lights or the shadow map changed (a level came in): compiles the
    // lit programs that the renderers can meet with any number of the lights present, and
    // draws with each new one once, so that the driver builds its code now, not in the frame
    // that first meets that number of lights. False while there is nothing to draw with yet.
    bool Prepare(const std::vector<Engine::MeshRenderer*>& renderers);
    // The uniforms every lit surface of the frame shares, set on the program in use.
    struct FrameLight;
    void SetFrameUniforms(const Program& program, const FrameLight& frame) const;

    void Collect();
    const GpuMesh* Upload(const std::shared_ptr<Engine::Mesh>& mesh);
    // Uploads the frame's matrices: the casters' in their order, then the items'.
    void UploadInstances();
    // Points the mesh's per-instance matrix at the instance buffer from that slot on.
    void BindInstances(const GpuMesh& g, std::size_t slot) const;
    void DrawBatch(const Item& item, std::size_t slot, int count, const FrameLight& frame,
                   DrawStats& stats);
    void DrawShadows(const Mat4& lightViewProj, DrawStats& stats);
    // False when the sprite is outside the view or has nothing to show.
    bool DrawSprite(Engine::SpriteRenderer& sprite, const Mat4& viewProj, const Frustum& view,
                    DrawStats& stats);
    LightSet PickLights(Engine::Vector3 center, float radius) const;
    void UseLights(const Lit& lit, const LightSet& set);
    // Makes the shadow map that size (0 frees it).
    void ResizeShadowMap(int size);

    TextureCache& textures_;
    // By the number of lights (4 each), whether the sun's shadows reach (2) and whether the
    // material has a picture (1).
    std::array<std::unique_ptr<Lit>, std::size_t{4} * (kMaxLights + 1)> lits_;
    const Lit* using_ = nullptr;
    const Item* lightsOf_ = nullptr;  // the batch whose lights the program in use holds
    Program unlit_;
    Program depth_;
    GLint spriteMatrix_ = -1, shadowViewProj_ = -1;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;  // matrices the instance buffer holds
    GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    std::unordered_map<const Engine::Mesh*, GpuMesh> meshes_;
    std::vector<Engine::MeshRenderer*> meshRenderers_;
    std::vector<Engine::SpriteRenderer*> sprites_;
    std::vector<Engine::Light*> lights_;
    std::vector<Mat4> matrices_;
    std::vector<Item> items_;
    std::vector<Caster> casters_;
    std::vector<Batch> batches_;
    std::vector<float> instances_;  // the frame's matrices in draw order
    static constexpr std::size_t kSlots = kMaxLights;
    std::array<float, 4 * kSlots> lightPos_{}, lightColor_{};
    std::array<float, 3 * kSlots> lightDir_{};
    int drawn_ = 0, culled_ = 0, shadowCasters_ = 0;
    int programs_ = 0, programsPrepared_ = 0;
    // What the programs were last prepared for.
    std::size_t preparedRenderers_ = ~std::size_t{0}, preparedLights_ = 0;
    int preparedShadows_ = -1;
    int frames_ = 0;
};

}  // namespace Quarn::Client
