/*
 * Draws a scene's meshes, sprites and sun shadows with OpenGL 3.3, one frame per call of Draw.
 * Draw gathers the enabled renderers and lights, culls them into casters_ and items_, sorts both,
 * and uploads their model matrices into one instance buffer. The shadow map is drawn first from
 * the casters, then the opaque batches, then blended meshes, then sprites. The instance buffer's
 * order must match the sorted lists, so nothing may reorder them after UploadInstances. Lit
 * programs are built per combination of shadows, texture and light count, and using_, lightsOf_
 * and a frame stamp in each program spare repeated uniform uploads.
 */
#include "client/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"

namespace Quarn::Client {
using namespace Engine;

namespace {

// Without SHADOWS defined, the shaders of surfaces that the sun's shadows do not reach; without
// TEXTURED, of materials without a picture (a look-up a pixel saved). LIGHTS is the number of
// point and spot lights: a loop of fixed length unrolls, where the software rasteriser pays
// dearly for one whose length and array indices are only known when it runs.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uShadowViewProj;
uniform float uShadowOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vShadow;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    // A model matrix is a translation, rotation and scale: its inverse transpose is itself with
    // each column divided by that column's squared length, which spares an inverse a vertex.
    mat3 m = mat3(aModel);
    vNormal = m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])));
    vUv = aUv;
#ifdef SHADOWS
    // Looked up a little off the surface, along its normal, so that it does not shadow itself.
    vec4 s = uShadowViewProj * vec4(world.xyz + normalize(vNormal) * uShadowOffset, 1.0);
    vShadow = s.xyz * 0.5 + 0.5;
#else
    vShadow = vec3(0.0);
#endif
    gl_Position = uViewProj * world;
})";

// Has no #version line because Variant puts one in front along with the defines. Highlight gives 1
// at c = 1 and 0 at c = 0 whatever the shininess; with shininess 8 and c = 0.5 it gives 0.5 / (8 -
// 4 + 0.5), about 0.11. A point light's cone of -2 puts the smoothstep's upper edge at -1.95,
// below the least cosine of -1, so its factor is 1 in all directions. The max with 1e-4 keeps a
// fragment at the camera or at a light from dividing by zero.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vShadow;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowFade;
uniform float uGloss;
uniform float uShininess;
uniform vec3 uEmission;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];
uniform vec4 uLightColor[LIGHTS];
uniform vec3 uLightDir[LIGHTS];
#endif
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 outColor;
// The highlight of a surface of that shininess, for the cosine of the angle between its normal
// and the half vector: Schlick's rational stand-in for pow(c, shininess), a division where pow
// costs a logarithm and an exponential.
float Highlight(float c) {
    c = max(c, 0.0);
    return c / (uShininess - uShininess * c + c);
}
// How much of the sun reaches the point: the shadow map's compare filtered over the four
// texels nearest it.
float Sunlit(float distance) {
#ifndef SHADOWS
    return 1.0;
#else
    if (distance > uShadowFade.y) return 1.0;
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
    float lit = texture(uShadowMap, vShadow);
    // Shadows fade out towards the edge of their distance rather than end at a line.
    return mix(lit, 1.0, smoothstep(uShadowFade.x, uShadowFade.y, distance));
#endif
}
void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    vec3 n = normalize(vNormal);
    vec3 toCamera = uCameraPos - vWorld;
    float distance = length(toCamera);
    vec3 v = toCamera / max(distance, 1e-4);
    vec3 diffuse = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    vec3 l = -uSunDirection;
    float ndl = max(dot(n, l), 0.0);
    if (ndl > 0.0) {
        vec3 sun = uSunColor * Sunlit(distance);
        diffuse += sun * ndl;
        specular += sun * Highlight(dot(n, normalize(l + v))) * uGloss * ndl;
    }
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 ld = d / max(dist, 1e-4);
        float fade = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
        // A point light's cone is -2: all round.
        fade *= fade * smoothstep(uLightColor[i].w, uLightColor[i].w + 0.05, dot(-ld, uLightDir[i]));
        float nd = max(dot(n, ld), 0.0);
        diffuse += uLightColor[i].rgb * nd * fade;
        specular += uLightColor[i].rgb * Highlight(dot(n, normalize(ld + v))) * uGloss * nd * fade;
    }
#endif
    vec3 color = base.rgb * diffuse + specular + uEmission;
    float fog = clamp((distance - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    outColor = vec4(mix(color, uFogColor, fog), base.a);
})";

// The shadow map's depths: positions only.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (aModel * vec4(aPos, 1.0));
})";

// Empty because the depth test writes the depth by itself and the shadow framebuffer has no colour
// to write.
const char* const kDepthFragment = R"(#version 330 core
void main() {})";

// The light of the sky and of the ground that every surface gets.
constexpr Color kSkyAmbient{0.42f, 0.46f, 0.54f};
// The fragment shader blends the two by the normal's height: a floor facing up gets the sky's
// alone, a ceiling the ground's, and a wall half of each, about 0.32, 0.33, 0.36.
constexpr Color kGroundAmbient{0.22f, 0.2f, 0.18f};
// Fog starts at this share of the far plane and is whole at the far plane.
constexpr float kFogStart = 0.35f;
// The shadow map reaches this far beyond its box towards the sun, for casters outside the view.
constexpr float kCasterReach = 150.0f;
// The slope-scaled offset of the shadow map's depths, against a surface shadowing itself.
constexpr float kSlopeBias = 2.0f, kDepthBias = 4.0f;

// A hash of a renderer's material slots, by identity.
std::size_t MaterialsKey(const Renderer::MaterialList& materials) {
    // Starts from the count and multiplies before each xor, so the order of the slots matters too.
    // Different lists can still share a key: it serves to sort and to compare quickly, and Draw
    // confirms a match with SameMaterials before it batches.
    std::size_t h = materials.size();
    for (const auto& m : materials) h = h * 1000003u ^ std::hash<const Material*>{}(m.get());
    return h;
}

// Compares the slots by pointer, in order. A batch is drawn with its first item's materials alone,
// so a key collision let through here would paint objects with another's materials.
bool SameMaterials(const Renderer::MaterialList& a, const Renderer::MaterialList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].get() != b[i].get()) return false;
    return true;
}

// Decides more than blending: an object with such a material is sorted far to near, drawn without
// depth writes and casts no shadow. The alpha limit leaves room for rounding, so 0.9995 still
// counts as opaque while 0.99 does not.
bool Transparent(const Material& m) {
    return m.shader().starts_with("Transparent") ||
           (m.HasProperty("_Color") && m.GetColor("_Color").a < 0.999f);
}

// The six planes of the view (normals inward) from the projection and view matrix.
SceneRenderer::Frustum ViewPlanes(const Mat4& m) {
    // A point is inside clip space when -w <= x <= w, and likewise for y and z. Each inequality is
    // a sum or difference of the matrix's last row and row i, which makes it a plane in the space
    // the matrix maps from. The order is left, right, bottom, top, near, far; Draw relies on index
    // 5 being the far plane.
    SceneRenderer::Frustum p{};
    for (int i = 0; i < 3; ++i) {
        for (int s = 0; s < 2; ++s) {
            const float sign = s == 0 ? 1.0f : -1.0f;
            SceneRenderer::Plane& q =
                p[static_cast<std::size_t>(i) * 2 + static_cast<std::size_t>(s)];
            q.a = m.at(3, 0) + sign * m.at(i, 0);
            q.b = m.at(3, 1) + sign * m.at(i, 1);
            q.c = m.at(3, 2) + sign * m.at(i, 2);
            q.d = m.at(3, 3) + sign * m.at(i, 3);
            // Scaled to unit normals so that a plane's value at a point is a distance in metres,
            // which Visible compares with a sphere's radius.
            const float len = std::sqrt(q.a * q.a + q.b * q.b + q.c * q.c);
            q.a /= len;
            q.b /= len;
            q.c /= len;
            q.d /= len;
        }
    }
    return p;
}

// Whether the point lies within the mesh's bounds, in the mesh's own axes, grown on every side
// by `margin` metres.
bool WithinBounds(const Mat4& model, const Bounds& b, Vector3 point, float margin) {
    // The model matrix's last column is the mesh's origin in the world, and its first three are
    // the mesh's axes, each as long as the scale along it. Projecting onto those axes avoids
    // inverting the matrix.
    const Vector3 offset = point - Vector3{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 column{model.at(0, axis), model.at(1, axis), model.at(2, axis)};
        const float length = column.Magnitude();
        // An axis scaled to nothing has no direction to measure along, so the point counts as
        // outside. Written as a negation so that a NaN length ends here too.
        if (!(length > 0)) return false;
        // Along this axis, in metres: the point from the origin and the bounds' centre and half.
        const float along = Vector3::Dot(offset, column) / length;
        // The bounds are in mesh units while `along` is in metres, hence the factor. With a scale
        // of 4 and an extent of 0.5, `half` is 2 m, and a margin of 0.1 accepts points up to 2.1 m
        // from the centre.
        const float centre = (axis == 0   ? b.center.x
                              : axis == 1 ? b.center.y
                                          : b.center.z) *
                             length;
        const float half = (axis == 0   ? b.extents.x
                            : axis == 1 ? b.extents.y
                                        : b.extents.z) *
                           length;
        if (std::fabs(along - centre) > half + margin) return false;
    }
    return true;
}

// Rejects a sphere only when it lies wholly behind one plane. One just outside a corner of the
// view can still pass, which costs a needless draw but never drops something visible.
bool Visible(const SceneRenderer::Frustum& planes, Vector3 c, float r) {
    for (const SceneRenderer::Plane& p : planes)
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
    return true;
}

// Writes to the program in use, so that must be the one the location came from. GL_FALSE means no
// transpose: Mat4 already stores its columns one after another.
void SetMatrix(GLint at, const Mat4& m) {
    glUniformMatrix4fv(at, 1, GL_FALSE, m.m.data());
}

}  // namespace

// Places an object where its rigidbody is to be drawn rather than where its transform stands. The
// offset from the body is turned by the difference between the two rotations and added to the
// body's render position. With no turn, a body at x = 10 drawn at 9.5 moves a child at 11 to 10.5.
// Without a rigidbody the transform's own pose is used; the scale comes from the transform either
// way.
Mat4 DrawnMatrix(const Transform& transform) {
    Vector3 position = transform.position();
    Quaternion rotation = transform.rotation();
    if (const Rigidbody* body = transform.gameObject().GetComponentInParent<Rigidbody>()) {
        const Transform& bt = body->transform();
        const Quaternion toDrawn = body->RenderRotation() * Quaternion::Inverse(bt.rotation());
        position = body->RenderPosition() + toDrawn * (position - bt.position());
        rotation = toDrawn * rotation;
    }
    return Mat4::TRS(position, rotation, transform.lossyScale());
}

// Compares the first `count` entries alone, as those beyond carry no meaning. It works slot by
// slot, so it relies on PickLights leaving the indices sorted.
bool SceneRenderer::LightSet::operator==(const LightSet& o) const {
    if (count != o.count) return false;
    for (int i = 0; i < count; ++i)
        if (index[static_cast<std::size_t>(i)] != o.index[static_cast<std::size_t>(i)])
            return false;
    return true;
}

// A strict order that agrees with ==, as std::sort needs, so that equal sets end up side by side.
// Fewer lights come first, then the first differing index decides: {1, 5} comes before {2, 3}.
bool SceneRenderer::LightSet::operator<(const LightSet& o) const {
    if (count != o.count) return count < o.count;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (index[at] != o.index[at]) return index[at] < o.index[at];
    }
    return false;
}

namespace {
// GLSL wants #version ahead of everything else, so the defines go between it and the source.
// Shadows without a texture and two lights give the version line, "#define SHADOWS", "#define
// LIGHTS 2", then the source.
std::string Variant(const char* source, bool shadows, bool textured, int lights) {
    return std::string("#version 330 core\n") + (shadows ? "#define SHADOWS\n" : "") +
           (textured ? "#define TEXTURED\n" : "") + "#define LIGHTS " + std::to_string(lights) +
           "\n" + source;
}
}  // namespace

// Looks up once the uniforms that change between draws; those of the whole frame are left to
// SetFrameUniforms. The locations are read from `program`, so it must stay declared ahead of them
// in the class, since members are initialised in that order. The label reads, for example, "lit,
// shadowed, 2 lights".
SceneRenderer::Lit::Lit(bool shadows, bool textured, int lights)
    : program(("lit" + std::string(shadows ? ", shadowed" : "") + (textured ? ", textured" : "") +
               ", " + std::to_string(lights) + " lights")
                  .c_str(),
              Variant(kLitVertex, shadows, textured, lights).c_str(),
              Variant(kLitFragment, shadows, textured, lights).c_str()),
      lightPos(program.Uniform("uLightPos")),
      lightColor(program.Uniform("uLightColor")),
      lightDir(program.Uniform("uLightDir")),
      color(program.Uniform("uColor")),
      gloss(program.Uniform("uGloss")),
      emission(program.Uniform("uEmission")),
      shininess(program.Uniform("uShininess")) {}

// What stays the same for every lit draw of a frame. Draw fills it once and SetFrameUniforms
// copies it into each program on that program's first use in the frame.
struct SceneRenderer::FrameLight {
    Mat4 viewProj, shadowViewProj;
    // Both in metres: how far a look-up is moved along the normal, and the distance from the
    // camera at which shadows have faded out.
    float shadowOffset, shadowReach;
    Vector3 sunDirection;
    Color sunColor;
    Vector3 eye;
    Color fogColor;
    // The nearer of the draw distance and the far plane, so that objects are lost in the fog
    // before they are culled.
    float fogEnd;
};

// Builds a program on first request and keeps it. The slot is lights * 4, plus 2 for shadows and 1
// for a texture, so three lights with shadows and no texture is 14. `lights` must not exceed
// kMaxLights, which PickLights and Prepare both see to. The program stays at its own address in a
// unique_ptr, so using_ can safely be compared by pointer.
SceneRenderer::Lit& SceneRenderer::LitFor(bool shadowed, bool textured, int lights) {
    auto& lit =
        lits_[static_cast<std::size_t>(lights) * 4 + (shadowed ? 2u : 0u) + (textured ? 1u : 0u)];
    if (!lit) {
        lit = std::make_unique<Lit>(shadowed, textured, lights);
        ++programs_;
    }
    return *lit;
}

// Builds ahead of time the programs this scene may call for and issues a one-pixel draw with each,
// so that they are not first met in the middle of play. It must run after UploadInstances and with
// the frame's target bound. Without a mesh to draw with it returns false, and Draw then leaves its
// prepared counts as they were and tries again next frame.
bool SceneRenderer::Prepare(const std::vector<MeshRenderer*>& renderers) {
    // Any mesh of the frame's instance buffer serves to draw with.
    const GpuMesh* gpu = !casters_.empty() ? casters_[0].gpu
                         : !items_.empty() ? items_[0].gpu
                                           : nullptr;
    if (!gpu) return false;
    // An object may be reached by any number of lights from none up to this total, so a program is
    // built for each number in between. Directional lights do not count: they are never put in a
    // LightSet.
    int lights = 0;
    for (const Light* l : lights_) lights += l->type() != LightType::Directional ? 1 : 0;
    lights = std::min(lights, kMaxLights);
    // Which kinds of surface there are: with a picture or without, opaque or blended, and
    // whether any takes shadows.
    bool receivers = false;
    // One transparent material makes all of its renderer's slots blended, since Draw sorts whole
    // renderers. A renderer with no materials counts as one slot without a picture, which is how
    // DrawBatch draws it.
    std::array<bool, 4> kinds{};  // by textured (1) and transparent (2)
    for (const MeshRenderer* r : renderers) {
        receivers |= shadowSize_ > 0 && r->receiveShadows();
        bool transparent = false;
        for (const auto& m : r->sharedMaterials()) transparent |= m && Transparent(*m);
        const std::size_t blended = transparent ? 2 : 0;
        if (r->sharedMaterials().empty()) kinds[blended] = true;
        for (const auto& m : r->sharedMaterials()) {
            const bool textured = m && m->HasProperty("_MainTex") && m->GetTexture("_MainTex");
            kinds[blended + (textured ? 1 : 0)] = true;
        }
    }
    // Drawn into one pixel of the frame, which is cleared again before the frame is drawn.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    // Slot 0 holds some object's matrix; which one is of no matter, as the result is wiped.
    BindInstances(*gpu, 0);
    glBindTexture(GL_TEXTURE_2D, textures_.white());
    for (int shadowed = 0; shadowed <= (receivers ? 1 : 0); ++shadowed)
        for (std::size_t textured = 0; textured < 2; ++textured) {
            const bool opaque = kinds[textured], blended = kinds[2 + textured];
            if (!opaque && !blended) continue;
            for (int n = 0; n <= lights; ++n) {
                auto& slot =
                    lits_[static_cast<std::size_t>(n) * 4 + (shadowed ? 2u : 0u) + textured];
                // A program already built is passed over, so a later call pays only for
                // combinations that are new.
                if (slot) continue;
                const Lit& lit = LitFor(shadowed != 0, textured != 0, n);
                lit.program.Use();
                ++programsPrepared_;
                // The driver's code depends on the blending too: both ways where both are drawn.
                for (int pass = 0; pass < 2; ++pass) {
                    if ((pass == 0 && !opaque) || (pass == 1 && !blended)) continue;
                    // The same blending and depth state as Draw sets for its see-through meshes.
                    if (pass == 1) {
                        glEnable(GL_BLEND);
                        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                        glDepthMask(GL_FALSE);
                    }
                    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(gpu->indexCount),
                                            GL_UNSIGNED_INT, nullptr, 1);
                    if (pass == 1) {
                        glDisable(GL_BLEND);
                        glDepthMask(GL_TRUE);
                    }
                }
            }
        }
    // Must come before the scissor is switched off, so that one pixel is cleared and no more. It
    // also needs depth writes on, which the blended pass has restored by now.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // The loop bound programs without recording them, so DrawBatch must take nothing as bound when
    // it starts.
    using_ = nullptr;
    lightsOf_ = nullptr;
    return true;
}

// The glUniform calls act on the program in use, so `p` must have been made current first.
void SceneRenderer::SetFrameUniforms(const Program& p, const FrameLight& f) const {
    SetMatrix(p.Uniform("uViewProj"), f.viewProj);
    SetMatrix(p.Uniform("uShadowViewProj"), f.shadowViewProj);
    // The units must match those Draw binds: materials' pictures on unit 0, the shadow map on unit
    // 1.
    glUniform1i(p.Uniform("uTexture"), 0);
    glUniform1i(p.Uniform("uShadowMap"), 1);
    glUniform1f(p.Uniform("uShadowOffset"), f.shadowOffset);
    // Shadows are whole up to 80% of their reach and gone at the end: with a reach of 50 m they
    // fade between 40 and 50 m.
    glUniform2f(p.Uniform("uShadowFade"), f.shadowReach * 0.8f, f.shadowReach);
    glUniform3f(p.Uniform("uSunDirection"), f.sunDirection.x, f.sunDirection.y, f.sunDirection.z);
    glUniform3f(p.Uniform("uSunColor"), f.sunColor.r, f.sunColor.g, f.sunColor.b);
    glUniform3f(p.Uniform("uSkyAmbient"), kSkyAmbient.r, kSkyAmbient.g, kSkyAmbient.b);
    glUniform3f(p.Uniform("uGroundAmbient"), kGroundAmbient.r, kGroundAmbient.g, kGroundAmbient.b);
    glUniform3f(p.Uniform("uCameraPos"), f.eye.x, f.eye.y, f.eye.z);
    glUniform3f(p.Uniform("uFogColor"), f.fogColor.r, f.fogColor.g, f.fogColor.b);
    // With a fog end of 1000 m the fog begins at 350 m, and a surface at 675 m is half fog.
    glUniform2f(p.Uniform("uFog"), f.fogEnd * kFogStart, f.fogEnd);
}

// Needs a current OpenGL context, as does the destructor. The texture cache is held by reference
// and must outlive the renderer.
SceneRenderer::SceneRenderer(TextureCache& textures)
    : textures_(textures),
      unlit_("unlit", kUnlitVertex, kUnlitFragment),
      depth_("shadow depth", kDepthVertex, kDepthFragment) {
    spriteMatrix_ = unlit_.Uniform("uMatrix");
    shadowViewProj_ = depth_.Uniform("uViewProj");
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    // Room for one sprite: four corners of nine floats. DrawSprite overwrites it for each sprite.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(float) * 36), nullptr,
                 GL_DYNAMIC_DRAW);
    FloatAttributes({3, 2, 4});  // position, texture coordinates, colour
    glBindVertexArray(0);
    glGenBuffers(1, &instanceVbo_);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glGenTextures(1, &shadowTexture_);
    ResizeShadowMap(0);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
}

// Gives the shadow texture new storage and attaches it to its framebuffer; 0 turns shadows off.
// The shadow framebuffer is left bound, so a caller has to bind its own target again, as Draw
// does.
void SceneRenderer::ResizeShadowMap(int size) {
    // Without shadows a texel stands in, so that the shader always has a depth texture to hold.
    const int texels = std::max(size, 1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels, texels, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering together with the compare mode makes one look-up return the blended result
    // of four depth compares instead of a blended depth, which softens the shadows' edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A point no farther from the sun than the stored depth reads as 1, lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has no colour attachment, and desktop OpenGL 3.3 may call it incomplete
    // unless it is told not to draw to or read from one.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (size > 0 && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw WindowError("the graphics driver cannot draw a shadow map of " +
                          std::to_string(size) + " texels a side");
    // Keeps the size asked for, not the texel count, so that shadowSize_ > 0 means shadows are on.
    // Since it is set after the check, a size the driver refused is tried again by the next Draw.
    shadowSize_ = size;
}

// The enabled renderers and lights as their own lists keep them, rather than a walk over every
// object of the scene: a district holds thousands of objects that draw nothing.
void SceneRenderer::Collect() {
    // Appends to the lists, so Draw must empty them first. Renderers of other kinds are passed
    // over. The raw pointers are collected anew each frame.
    for (Renderer* r : Renderer::Enabled()) {
        if (auto* mesh = dynamic_cast<MeshRenderer*>(r))
            meshRenderers_.push_back(mesh);
        else if (auto* sprite = dynamic_cast<SpriteRenderer*>(r))
            sprites_.push_back(sprite);
    }
    // A LightSet stores positions in this list, so its order must not change between PickLights
    // and UseLights.
    for (Light* l : Light::Enabled()) lights_.push_back(l);
}

// Returns the mesh's copy on the graphics card, uploading it when it is new or has changed, or
// null when there is nothing to draw. Casters and items hold on to the returned pointer while
// later calls add entries, so meshes_ must be a container whose elements stay in place as it
// grows.
const SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    const Mesh* m = mesh.get();
    if (!m || m->triangles().empty()) return nullptr;
    const auto& v = m->vertices();
    const auto& n = m->normals();
    const auto& uv = m->uv();
    const auto& triangles = m->triangles();
    GpuMesh& g = meshes_[m];
    // The address alone does not identify a mesh, since a new one may be allocated where an old
    // one was freed. Neither owner_before holding means both pointers share one control block,
    // hence the same object. The buffers and counts then tell whether its geometry was replaced;
    // contents are not compared.
    if (!g.mesh.expired() && !g.mesh.owner_before(mesh) && !mesh.owner_before(g.mesh) &&
        g.vertices == v.data() && g.triangles == triangles.data() && g.vertexCount == v.size() &&
        g.indexCount == triangles.size())
        return &g;
    // A changed mesh refills the buffers it already has, so its vertex array stays valid.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    std::vector<float> data;
    data.reserve(v.size() * 8);
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Vertices without a normal get one pointing up and those without texture coordinates get
        // 0, 0, so that the layout is always eight floats.
        const Vector3 normal = i < n.size() ? n[i] : Vector3{0, 1, 0};
        const Vector2 t = i < uv.size() ? uv[i] : Vector2{0, 0};
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The element buffer's binding is recorded in the vertex array, so the array has to be bound
    // at this point and unbound before any other element buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(int)),
                 triangles.data(), GL_STATIC_DRAW);
    FloatAttributes({3, 3, 2});  // position, normal, texture coordinates
    // The model matrix, a column an attribute, comes from the instance buffer per instance.
    for (GLuint column = 0; column < 4; ++column) {
        // A divisor of 1 advances these attributes once per instance rather than per vertex. Where
        // they read from is set by BindInstances before each draw.
        glEnableVertexAttribArray(3 + column);
        glVertexAttribDivisor(3 + column, 1);
    }
    glBindVertexArray(0);
    // Held weakly, so that the cache does not keep a mesh alive; the rest is what the next call
    // compares with.
    g.mesh = mesh;
    g.vertices = v.data();
    g.triangles = triangles.data();
    g.vertexCount = v.size();
    g.indexCount = triangles.size();
    return &g;
}

// Lays the matrices out with the casters first and the items after them: caster i is at slot i,
// item i at casters_.size() + i. An object both seen and casting is in there twice, so that each
// pass finds its instances in one unbroken run. Both lists must be in their final order by now.
void SceneRenderer::UploadInstances() {
    instances_.clear();
    auto add = [this](std::size_t matrix) {
        const auto& m = matrices_[matrix].m;
        instances_.insert(instances_.end(), m.begin(), m.end());
    };
    for (const Caster& c : casters_) add(c.matrix);
    for (const Item& item : items_) add(item.matrix);
    const std::size_t count = casters_.size() + items_.size();
    // Fresh storage each frame, so that the upload does not wait for the last frame's drawing
    // to be done with the old one.
    instanceCapacity_ = std::max(instanceCapacity_, count);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The capacity grows to the largest count so far and never shrinks, so the requested size soon
    // stays the same from frame to frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Mat4)),
                 nullptr, GL_STREAM_DRAW);
    if (count > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                        instances_.data());
}

// Points the mesh's matrix attributes at the given slot, so that instance 0 of the next draw reads
// that matrix. Moving the pointers does the work of a base instance, which OpenGL 3.3 has no draw
// call for. Slot 3, column 2 starts at 3 * 64 + 2 * 16 = 224 bytes.
void SceneRenderer::BindInstances(const GpuMesh& g, std::size_t slot) const {
    glBindVertexArray(g.vao);
    // glVertexAttribPointer records whichever array buffer is bound when it is called, so this has
    // to come before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(
            3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
            BufferOffset(slot * sizeof(Mat4) + std::size_t{column} * 4 * sizeof(float)));
}

SceneRenderer::LightSet SceneRenderer::PickLights(Vector3 center, float radius) const {
    // The nearest point and spot lights that reach the object.
    LightSet set;
    // Runs parallel to set.index until the final sort, after which the two no longer match.
    std::array<float, kMaxLights> distances{};
    for (std::size_t li = 0; li < lights_.size(); ++li) {
        const Light* light = lights_[li];
        if (light->type() == LightType::Directional || light->intensity() <= 0) continue;
        const float d = Vector3::Distance(light->transform().position(), center);
        // The light's sphere and the object's do not touch: a range of 10 m and a radius of 2 m
        // reach 12 m at most.
        if (d > light->range() + radius) continue;
        int at = set.count;
        // With the set full, a light takes the place of the farthest one kept, and only if it is
        // strictly nearer; on a tie the earlier light stays.
        if (at == kMaxLights) {
            at = static_cast<int>(std::max_element(distances.begin(), distances.end()) -
                                  distances.begin());
            if (distances[static_cast<std::size_t>(at)] <= d) continue;
        } else {
            ++set.count;
        }
        distances[static_cast<std::size_t>(at)] = d;
        set.index[static_cast<std::size_t>(at)] = static_cast<std::uint16_t>(li);
    }
    // Puts the same lights in the same order however they were found, so that objects sharing them
    // compare equal and can be drawn in one batch.
    std::sort(set.index.begin(), set.index.begin() + set.count);
    return set;
}

// Packs the set's lights into the arrays the shader reads and uploads them to the program in use,
// which must be `lit`. That program was compiled for exactly set.count lights, so it reads no
// entries left over from an earlier set.
void SceneRenderer::UseLights(const Lit& lit, const LightSet& set) {
    for (int s = 0; s < set.count; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const Light* light = lights_[set.index[i]];
        const Vector3 p = light->transform().position();
        const Color c = light->color() * light->intensity();
        const Vector3 dir = light->transform().forward();
        // The shader compares cosines, so a spot of 60 degrees gives cos 30, about 0.866. Light
        // starts at that edge and is full 0.05 further in, at about 0.916 or 24 degrees off the
        // axis.
        const float cone = light->type() == LightType::Spot
                               ? std::cos(light->spotAngle() * 0.5f * Mathf::Deg2Rad)
                               : -2.0f;
        lightPos_[i * 4 + 0] = p.x;
        lightPos_[i * 4 + 1] = p.y;
        lightPos_[i * 4 + 2] = p.z;
        lightPos_[i * 4 + 3] = light->range();
        lightColor_[i * 4 + 0] = c.r;
        lightColor_[i * 4 + 1] = c.g;
        lightColor_[i * 4 + 2] = c.b;
        lightColor_[i * 4 + 3] = cone;
        lightDir_[i * 3 + 0] = dir.x;
        lightDir_[i * 3 + 1] = dir.y;
        lightDir_[i * 3 + 2] = dir.z;
    }
    // A program built for no lights does not declare these uniforms at all.
    if (set.count > 0) {
        glUniform4fv(lit.lightPos, set.count, lightPos_.data());
        glUniform4fv(lit.lightColor, set.count, lightColor_.data());
        glUniform3fv(lit.lightDir, set.count, lightDir_.data());
    }
}

// Draws `count` instances whose matrices start at `slot`, once per material slot. `item` is the
// batch's first and stands for all of them: mesh, materials, lights and shadowing must be the same
// throughout, as Draw's grouping ensures.
void SceneRenderer::DrawBatch(const Item& item, std::size_t slot, int count,
                              const FrameLight& frame, DrawStats& stats) {
    BindInstances(*item.gpu, slot);
    const auto& materials = item.renderer->sharedMaterials();
    // At least one pass, so that a renderer without materials still shows, in the plain grey
    // below. An empty material slot falls back to the same values.
    const std::size_t slots = std::max<std::size_t>(materials.size(), 1);
    for (std::size_t s = 0; s < slots; ++s) {
        const Material* m = s < materials.size() ? materials[s].get() : nullptr;
        Color color{0.7f, 0.7f, 0.7f, 1};
        float gloss = 0.2f;
        Color emission{0, 0, 0, 0};
        GLuint texture = 0;
        if (m) {
            if (m->HasProperty("_Color")) color = m->GetColor("_Color");
            if (m->HasProperty("_Glossiness")) gloss = Mathf::Clamp01(m->GetFloat("_Glossiness"));
            if (m->HasProperty("_EmissionColor")) emission = m->GetColor("_EmissionColor");
            if (m->HasProperty("_MainTex"))
                if (const auto& picture = m->GetTexture("_MainTex"))
                    texture = textures_.Get(picture);
        }
        // The texture is part of the choice of program, so the slots of one item may switch
        // between programs.
        Lit& lit = LitFor(item.shadowed, texture != 0, item.lights.count);
        if (&lit != using_) {
            lit.program.Use();
            // A program keeps its uniforms, so the frame's values need uploading once per frame,
            // at its first use. The stamp is compared with frames_, which Draw advances before
            // anything is drawn.
            if (lit.frame != frames_) {
                SetFrameUniforms(lit.program, frame);
                lit.frame = frames_;
            }
            using_ = &lit;
            // The light arrays belong to a program, so after a switch they must be sent again even
            // for the same item.
            lightsOf_ = nullptr;
        }
        // Spares the upload for further slots of the same item. It compares addresses, so items_
        // must not grow or be reordered while batches are drawn.
        if (lightsOf_ != &item) {
            UseLights(lit, item.lights);
            lightsOf_ = &item;
        }
        glUniform4f(lit.color, color.r, color.g, color.b, color.a);
        glUniform1f(lit.gloss, gloss);
        glUniform3f(lit.emission, emission.r, emission.g, emission.b);
        // Runs from 2 at no gloss to 2048 at full gloss; the default gloss of 0.2 gives 2 to the
        // power 3, or 8.
        glUniform1f(lit.shininess, std::exp2(10 * gloss + 1));
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        // One mesh has one part here: every material slot draws it whole.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.gpu->indexCount),
                                GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
    }
}

// Fills the shadow map from casters_, which must already be sorted by mesh and uploaded. Leaves
// the shadow framebuffer and its viewport set; Draw puts its own back.
void SceneRenderer::DrawShadows(const Mat4& lightViewProj, DrawStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // glClear leaves the depths alone while depth writes are off, so they are switched on first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kSlopeBias, kDepthBias);
    depth_.Use();
    SetMatrix(shadowViewProj_, lightViewProj);
    // Draws each run of casters with the same mesh in one call. Meshes A, A, B give two instances
    // from slot 0, then one from slot 2; the casters come first in the instance buffer, so the
    // index is the slot.
    for (std::size_t i = 0; i < casters_.size();) {
        std::size_t end = i + 1;
        while (end < casters_.size() && casters_[end].gpu == casters_[i].gpu) ++end;
        BindInstances(*casters_[i].gpu, i);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(casters_[i].gpu->indexCount),
                                GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - i));
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        i = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Returns false when nothing was drawn, either for want of a sprite or texture or because it is
// out of view, and Draw then counts it as culled.
bool SceneRenderer::DrawSprite(SpriteRenderer& r, const Mat4& viewProj, const Frustum& view,
                               DrawStats& stats) {
    const std::shared_ptr<Sprite>& sprite = r.sprite();
    if (!sprite || !sprite->texture()) return false;
    const Rect px = sprite->rect();
    // From pixels to units: 100 pixels at 50 to the unit are 2 units wide, and a pivot of 0.5 puts
    // the left edge at -1.
    const float w = px.width / sprite->pixelsPerUnit();
    const float h = px.height / sprite->pixelsPerUnit();
    const float x0 = -sprite->pivot().x * w, y0 = -sprite->pivot().y * h;
    const Mat4 model = DrawnMatrix(r.transform());
    const Vector3 s = r.transform().lossyScale();
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const Vector3 centre = model.TransformPoint({x0 + w / 2, y0 + h / 2, 0});
    // The sphere around the quad has half its diagonal as radius, enlarged by the largest scale so
    // that it still holds the quad when the axes are scaled unevenly.
    if (!Visible(view, centre, std::sqrt(w * w + h * h) / 2 * scale)) return false;
    const float tw = static_cast<float>(sprite->texture()->width());
    const float th = static_cast<float>(sprite->texture()->height());
    float u0 = px.x / tw, u1 = (px.x + px.width) / tw;
    float v0 = px.y / th, v1 = (px.y + px.height) / th;
    // Swapping the texture coordinates mirrors the picture while the quad, and with it the
    // culling, stays the same.
    if (r.flipX()) std::swap(u0, u1);
    if (r.flipY()) std::swap(v0, v1);
    const Color c = r.color();
    // Corners in strip order: lower left, lower right, upper left, upper right. Each is position,
    // texture coordinates, then colour, matching the layout set in the constructor.
    const std::array<float, 36> quad = {
        x0, y0,     0, u0, v0, c.r, c.g, c.b, c.a, x0 + w, y0,     0, u1, v0, c.r, c.g, c.b, c.a,
        x0, y0 + h, 0, u0, v1, c.r, c.g, c.b, c.a, x0 + w, y0 + h, 0, u1, v1, c.r, c.g, c.b, c.a};
    SetMatrix(spriteMatrix_, viewProj * model);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(sprite->texture()));
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.drawCalls;
    return true;
}

// Renders one frame into whichever framebuffer the caller has bound. The counts of drawn, culled
// and casting objects start again each time, while `stats` is added to.
void SceneRenderer::Draw(int width, int height, DrawStats& stats) {
    GLint target = 0;
    // Read before anything else, since the shadow map's work binds a framebuffer of its own.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const Camera* camera = Camera::main();
    const Color sky = camera ? camera->backgroundColor() : Color{0.3f, 0.45f, 0.65f};
    drawn_ = culled_ = shadowCasters_ = 0;
    // Without a camera or an area to draw in, the target is just cleared.
    if (!camera || width <= 0 || height <= 0) {
        glViewport(0, 0, width, height);
        glClearColor(sky.r, sky.g, sky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (++frames_ % 600 == 0) textures_.Sweep();

    meshRenderers_.clear();
    sprites_.clear();
    lights_.clear();
    Collect();

    const QualityLevel& quality = QualitySettings::current();
    const Transform& ct = camera->transform();
    const Vector3 eye = ct.position();
    const Quaternion look = ct.rotation();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProj = Mat4::Perspective(camera->fieldOfView(), aspect, camera->nearClipPlane(),
                                            camera->farClipPlane()) *
                          Mat4::View(eye, look);
    const Frustum planes = ViewPlanes(viewProj);
    const Vector3 forward = ct.forward();
    // How far the near plane's corners lie from the eye.
    const float tanHalfY = std::tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
    // A corner lies farther off than the plane itself: with a near plane of 0.1, a 90 degree view
    // and an aspect of 1 it is 0.1 * sqrt(3), about 0.17 m. WithinBounds takes this as its margin.
    const float nearReach =
        camera->nearClipPlane() * std::sqrt(1 + tanHalfY * tanHalfY * (1 + aspect * aspect));
    // A draw distance of 0 or less sets no limit of its own.
    const float farthest = quality.drawDistance > 0
                               ? std::min(quality.drawDistance, camera->farClipPlane())
                               : camera->farClipPlane();

    // The sun: the brightest directional light.
    const Light* sun = nullptr;
    for (const Light* l : lights_) {
        if (l->type() != LightType::Directional || l->intensity() <= 0) continue;
        // Strictly brighter, so of two equal suns the first in the list stays and the shadows do
        // not jump between them.
        if (!sun || l->intensity() > sun->intensity()) sun = l;
    }
    // Without a sun its colour is black, so the direction only has to be a usable one.
    const Vector3 sunDirection = sun ? sun->transform().forward() : Vector3{0, -1, 0};
    const Color sunColor = sun ? sun->color() * sun->intensity() : Color{0, 0, 0};

    // The shadow map covers a sphere around the slice of the view out to the shadow distance
    // (a sphere, so that its size does not change as the camera turns), its centre moved in
    // whole texels of the sun's view so that the shadows' edges do not crawl.
    const int shadowSize = sun ? quality.shadowMapSize : 0;
    if (shadowSize != shadowSize_) ResizeShadowMap(shadowSize);
    Mat4 shadowViewProj;
    Frustum shadowPlanes{};
    float shadowTexel = 0;
    const float shadowReach = std::min(quality.shadowDistance, farthest);
    if (shadowSize_ > 0) {
        const float nearPlane = camera->nearClipPlane();
        const float tanY = std::tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
        const float tanX = tanY * aspect;
        // The sphere through the slice's far corners, centred on the view's axis as near the
        // camera as it can be while holding the near corners too.
        const float farHalf2 = shadowReach * shadowReach * (tanX * tanX + tanY * tanY);
        const float nearHalf2 = nearPlane * nearPlane * (tanX * tanX + tanY * tanY);
        // The point on the view's axis equally far from near and far corners: (reach - a)^2 +
        // farHalf2 = (a - near)^2 + nearHalf2, solved for a. It needs a shadow reach beyond the
        // near plane. With near 1, reach 9 and both tangents 1 it gives 240 / 16 = 15, which the
        // clamp brings back to 9.
        float along = (shadowReach * shadowReach + farHalf2 - nearPlane * nearPlane - nearHalf2) /
                      (2 * (shadowReach - nearPlane));
        along = std::clamp(along, nearPlane, shadowReach);
        // Rounded up to whole metres, so that small rounding differences do not alter the texel
        // size from frame to frame. In the example above, sqrt(162) is about 12.7 and becomes 13.
        const float radius =
            std::ceil(std::sqrt((shadowReach - along) * (shadowReach - along) + farHalf2));
        const Vector3 centre = eye + forward * along;
        const Quaternion sunRotation = sun->transform().rotation();
        // Taken from the world's origin rather than the camera, so that the texel grid stays fixed
        // in the world while the centre moves over it.
        const Mat4 sunView = Mat4::View({0, 0, 0}, sunRotation);
        Vector3 c = sunView.TransformPoint(centre);
        // A radius of 64 m on 2048 texels makes a texel 0.0625 m, and a centre at 10.03 then snaps
        // to 10.0.
        const float texel = 2 * radius / static_cast<float>(shadowSize_);
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        // The sun looks along +Z here, so the extra reach is taken off the near side, towards the
        // sun.
        shadowViewProj = Mat4::OrthoBox(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                        c.z - radius - kCasterReach, c.z + radius) *
                         sunView;
        shadowPlanes = ViewPlanes(shadowViewProj);
        shadowTexel = texel;
    }

    items_.clear();
    casters_.clear();
    matrices_.clear();
    // The part of the view that shadows reach: its sides and near plane, and a far plane at the
    // shadow distance; and the lowest point of the surfaces in it that take shadows.
    Frustum slice = planes;
    // At a distance t along the view this plane's value is the reach less t, which turns negative
    // beyond the shadow distance.
    slice[5] = {-forward.x, -forward.y, -forward.z, Vector3::Dot(forward, eye) + shadowReach};
    // Stays infinite when nothing in view takes shadows, which the filter on the casters tests
    // for.
    float lowest = std::numeric_limits<float>::infinity();
    for (MeshRenderer* r : meshRenderers_) {
        const GpuMesh* gpu = Upload(r->mesh());
        if (!gpu) continue;
        const Mat4 model = DrawnMatrix(r->transform());
        const Bounds b = r->mesh()->bounds();
        const Vector3 center = model.TransformPoint(b.center);
        const Vector3 s = r->transform().lossyScale();
        // The largest scale keeps the sphere around the mesh however unevenly it is scaled.
        const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const float radius = b.extents.Magnitude() * scale;
        bool seen =
            Visible(planes, center, radius) && Vector3::Distance(center, eye) - radius <= farthest;
        bool transparent = false;
        for (const auto& m : r->sharedMaterials()) transparent |= m && Transparent(*m);
        // A see-through volume around the camera, or so near that the near plane cuts it, would
        // lay a sheet of its colour over the whole view: it is not drawn while the camera is in it.
        if (seen && transparent && WithinBounds(model, b, eye, nearReach)) seen = false;
        // What light passes through casts no shadow.
        const bool casts = shadowSize_ > 0 && !transparent &&
                           r->shadowCastingMode() == ShadowCastingMode::On &&
                           Visible(shadowPlanes, center, radius);
        if (!seen) ++culled_;
        // An object out of view is still kept as a caster, since its shadow may fall into the
        // view.
        if (!seen && !casts) continue;
        // Caster and item share one matrix by index, which stays right when the two lists are
        // sorted.
        const std::size_t matrix = matrices_.size();
        matrices_.push_back(model);
        if (casts) casters_.push_back({gpu, matrix, center, radius});
        if (!seen) continue;
        // Shadows are looked up only where they can fall: on a receiver nearer than their reach.
        const bool shadowed = shadowSize_ > 0 && r->receiveShadows() &&
                              Vector3::Distance(center, eye) - radius < shadowReach;
        if (shadowed) lowest = std::min(lowest, center.y - radius);
        // Depth is measured along the view direction, not as the distance from the eye.
        items_.push_back({r, gpu, matrix, MaterialsKey(r->sharedMaterials()),
                          Vector3::Dot(center - eye, forward), transparent, shadowed,
                          PickLights(center, radius)});
    }
    // A caster counts when its shadow can fall there: when its bounds, swept along the sunlight
    // down to the lowest receiver, pass through that part of the view.
    const float drop = std::max(-sunDirection.y, 0.05f);
    std::erase_if(casters_, [&](const Caster& c) {
        if (lowest == std::numeric_limits<float>::infinity()) return true;
        const float length =
            std::clamp((c.center.y + c.radius - lowest) / drop, 0.0f, kCasterReach);
        const Vector3 end = c.center + sunDirection * length;
        for (const Plane& p : slice) {
            // A plane's value changes evenly along the sweep, so its two ends tell all: the caster
            // goes only if both lie behind the same plane by more than its radius.
            if (std::max(p.a * c.center.x + p.b * c.center.y + p.c * c.center.z,
                         p.a * end.x + p.b * end.y + p.c * end.z) +
                    p.d <
                -c.radius)
                return true;
        }
        return false;
    });
    shadowCasters_ = static_cast<int>(casters_.size());
    // Opaque ones first, grouped into batches that draw alike, nearer ones first within a
    // batch; then the blended ones far to near.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // The keys from shadowing to lights exist to bring equal items together; which mesh or
        // material comes first means nothing. They are the same ones the batching loop compares,
        // so a key added there belongs here too.
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.transparent) return a.depth > b.depth;
        if (a.shadowed != b.shadowed) return a.shadowed;
        if (a.gpu != b.gpu) return a.gpu < b.gpu;
        if (a.materials != b.materials) return a.materials < b.materials;
        if (!(a.lights == b.lights)) return a.lights < b.lights;
        return a.depth < b.depth;
    });
    std::sort(casters_.begin(), casters_.end(),
              [](const Caster& a, const Caster& b) { return a.gpu < b.gpu; });
    // Comes after both sorts and the filtering, since it fixes each matrix's slot.
    UploadInstances();

    if (shadowSize_ > 0) DrawShadows(shadowViewProj, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // clockwise from the front, in a left-handed world
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Back to unit 0, where every later texture bind expects to be.
    glActiveTexture(GL_TEXTURE0);
    // The shadow look-up is moved by one and a half texels, about 0.094 m for a texel of 0.0625 m,
    // so the offset grows as the map gets coarser.
    const FrameLight frameLight{.viewProj = viewProj,
                                .shadowViewProj = shadowViewProj,
                                .shadowOffset = shadowTexel * 1.5f,
                                .shadowReach = shadowReach,
                                .sunDirection = sunDirection,
                                .sunColor = sunColor,
                                .eye = eye,
                                .fogColor = sky,
                                .fogEnd = farthest};
    using_ = nullptr;
    lightsOf_ = nullptr;
    // Checks for a change in the counts alone, which is cheap. Where the scene changes without
    // altering them, LitFor still builds a missing program when it is first drawn with. Prepare
    // comes last in the condition so that it runs only on a change.
    if ((meshRenderers_.size() != preparedRenderers_ || lights_.size() != preparedLights_ ||
         shadowSize_ != preparedShadows_) &&
        Prepare(meshRenderers_)) {
        preparedRenderers_ = meshRenderers_.size();
        preparedLights_ = lights_.size();
        preparedShadows_ = shadowSize_;
    }
    // Opaque batches nearest first, so that the depth test spares the shading of what they hide;
    // then the blended ones, far to near.
    batches_.clear();
    std::size_t opaque = 0;
    while (opaque < items_.size() && !items_[opaque].transparent) {
        const Item& item = items_[opaque];
        std::size_t end = opaque + 1;
        // Extends the batch while everything DrawBatch takes from the first item is the same. The
        // quick key is tested before the slot by slot comparison, which is there to catch
        // collisions.
        while (end < items_.size() && !items_[end].transparent && items_[end].gpu == item.gpu &&
               items_[end].materials == item.materials && items_[end].shadowed == item.shadowed &&
               items_[end].lights == item.lights &&
               SameMaterials(items_[end].renderer->sharedMaterials(),
                             item.renderer->sharedMaterials()))
            ++end;
        // The sort ends on depth, so the first item's depth stands for the batch's nearest.
        batches_.push_back({opaque, end, item.depth});
        opaque = end;
    }
    std::sort(batches_.begin(), batches_.end(),
              [](const Batch& a, const Batch& b) { return a.depth < b.depth; });
    // One batch per blended item, so that their far to near order holds even between like objects.
    // They are added after the sort, which would undo that order, and their depth of 0 is not
    // read.
    for (std::size_t i = opaque; i < items_.size(); ++i) batches_.push_back({i, i + 1, 0});
    // The items' matrices follow the casters' in the instance buffer.
    const std::size_t first = casters_.size();
    for (const Batch& batch : batches_) {
        // True once, at the first blended batch, as opaque batches begin below this index. Depth
        // writes go off so that see-through surfaces do not hide one another, while the depth test
        // still hides them behind opaque ones.
        if (batch.begin == opaque) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        const int count = static_cast<int>(batch.end - batch.begin);
        DrawBatch(items_[batch.begin], first + batch.begin, count, frameLight, stats);
        drawn_ += count;
    }

    // Sprites: both sides, blended, after the meshes.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    unlit_.Use();
    glUniform1i(unlit_.Uniform("uTexture"), 0);
    glUniform1i(unlit_.Uniform("uCoverage"), 0);
    // Drawn in the order they were collected, not by depth. The depth test is still on, so opaque
    // meshes in front hide them.
    for (SpriteRenderer* s : sprites_) {
        if (DrawSprite(*s, viewProj, planes, stats))
            ++drawn_;
        else
            ++culled_;
    }
    // Depth writes and blending go back to their usual state; face culling stays off and the depth
    // test on, so whatever draws next must set those as it needs.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace Quarn::Client
