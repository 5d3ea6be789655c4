#include "client/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"

namespace Quarn::Client {
using namespace Engine;

namespace {

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(uModel))) * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * world;
})";

const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uGloss;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightColor[8];
uniform vec3 uLightDir[8];
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 outColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    float shininess = exp2(10.0 * uGloss + 1.0);
    vec3 diffuse = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    vec3 l = -uSunDirection;
    float ndl = max(dot(n, l), 0.0);
    diffuse += uSunColor * ndl;
    specular += uSunColor * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * uGloss * ndl;
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 ld = d / max(dist, 1e-4);
        float fade = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
        fade *= fade;
        if (uLightColor[i].w > -1.5)
            fade *= smoothstep(uLightColor[i].w, uLightColor[i].w + 0.05, dot(-ld, uLightDir[i]));
        float nd = max(dot(n, ld), 0.0);
        diffuse += uLightColor[i].rgb * nd * fade;
        specular += uLightColor[i].rgb * pow(max(dot(n, normalize(ld + v)), 0.0), shininess) *
                    uGloss * nd * fade;
    }
    vec3 color = base.rgb * diffuse + specular;
    float fog = clamp((length(uCameraPos - vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    outColor = vec4(mix(color, uFogColor, fog), base.a);
})";

// The light of the sky and of the ground that every surface gets.
constexpr Color kSkyAmbient{0.42f, 0.46f, 0.54f};
constexpr Color kGroundAmbient{0.22f, 0.2f, 0.18f};
// Fog starts at this share of the far plane and is whole at the far plane.
constexpr float kFogStart = 0.35f;

bool Transparent(const Material& m) {
    return m.shader().starts_with("Transparent") ||
           (m.HasProperty("_Color") && m.GetColor("_Color").a < 0.999f);
}

// The six planes of the view (normals inward) from the projection and view matrix.
SceneRenderer::Frustum ViewPlanes(const Mat4& m) {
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
            const float len = std::sqrt(q.a * q.a + q.b * q.b + q.c * q.c);
            q.a /= len;
            q.b /= len;
            q.c /= len;
            q.d /= len;
        }
    }
    return p;
}

bool Visible(const SceneRenderer::Frustum& planes, Vector3 c, float r) {
    for (const SceneRenderer::Plane& p : planes)
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
    return true;
}

void SetMatrix(GLint at, const Mat4& m) {
    glUniformMatrix4fv(at, 1, GL_FALSE, m.m.data());
}

}  // namespace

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

SceneRenderer::SceneRenderer(TextureCache& textures)
    : textures_(textures),
      lit_("lit", kLitVertex, kLitFragment),
      unlit_("unlit", kUnlitVertex, kUnlitFragment) {
    at_ = {.lightCount = lit_.Uniform("uLightCount"),
           .lightPos = lit_.Uniform("uLightPos"),
           .lightColor = lit_.Uniform("uLightColor"),
           .lightDir = lit_.Uniform("uLightDir"),
           .model = lit_.Uniform("uModel"),
           .color = lit_.Uniform("uColor"),
           .gloss = lit_.Uniform("uGloss"),
           .spriteMatrix = unlit_.Uniform("uMatrix")};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(float) * 36), nullptr,
                 GL_DYNAMIC_DRAW);
    FloatAttributes({3, 2, 4});  // position, texture coordinates, colour
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
}

void SceneRenderer::Collect(const GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.Components()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* mesh = dynamic_cast<MeshRenderer*>(c.get()))
            meshRenderers_.push_back(mesh);
        else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c.get()))
            sprites_.push_back(sprite);
        else if (auto* light = dynamic_cast<Light*>(c.get()))
            lights_.push_back(light);
    }
    for (const Transform* child : object.transform().Children()) Collect(child->gameObject());
}

const SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    const Mesh* m = mesh.get();
    if (!m || m->triangles().empty()) return nullptr;
    const auto& v = m->vertices();
    const auto& n = m->normals();
    const auto& uv = m->uv();
    const auto& triangles = m->triangles();
    GpuMesh& g = meshes_[m];
    if (!g.mesh.expired() && !g.mesh.owner_before(mesh) && !mesh.owner_before(g.mesh) &&
        g.vertices == v.data() && g.triangles == triangles.data() && g.vertexCount == v.size() &&
        g.indexCount == triangles.size())
        return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    std::vector<float> data;
    data.reserve(v.size() * 8);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vector3 normal = i < n.size() ? n[i] : Vector3{0, 1, 0};
        const Vector2 t = i < uv.size() ? uv[i] : Vector2{0, 0};
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(int)),
                 triangles.data(), GL_STATIC_DRAW);
    FloatAttributes({3, 3, 2});  // position, normal, texture coordinates
    glBindVertexArray(0);
    g.mesh = mesh;
    g.vertices = v.data();
    g.triangles = triangles.data();
    g.vertexCount = v.size();
    g.indexCount = triangles.size();
    return &g;
}

void SceneRenderer::PickLights(Vector3 center, float radius) {
    // The nearest point and spot lights that reach the object.
    lightCount_ = 0;
    std::array<float, kMaxLights> distances{};
    for (const Light* light : lights_) {
        if (light->type() == LightType::Directional || light->intensity() <= 0) continue;
        const Vector3 p = light->transform().position();
        const float d = Vector3::Distance(p, center);
        if (d > light->range() + radius) continue;
        int at = lightCount_;
        if (at == kMaxLights) {
            at = static_cast<int>(std::max_element(distances.begin(), distances.end()) -
                                  distances.begin());
            if (distances[static_cast<std::size_t>(at)] <= d) continue;
        } else {
            ++lightCount_;
        }
        const auto i = static_cast<std::size_t>(at);
        distances[i] = d;
        const Color c = light->color() * light->intensity();
        const Vector3 dir = light->transform().forward();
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
}

void SceneRenderer::DrawItem(const Item& item, DrawStats& stats) {
    const GpuMesh* g = Upload(item.renderer->mesh());
    if (!g) return;
    PickLights(item.center, item.radius);
    glUniform1i(at_.lightCount, lightCount_);
    if (lightCount_ > 0) {
        glUniform4fv(at_.lightPos, lightCount_, lightPos_.data());
        glUniform4fv(at_.lightColor, lightCount_, lightColor_.data());
        glUniform3fv(at_.lightDir, lightCount_, lightDir_.data());
    }
    SetMatrix(at_.model, item.model);
    glBindVertexArray(g->vao);
    const auto& materials = item.renderer->sharedMaterials();
    const std::size_t slots = std::max<std::size_t>(materials.size(), 1);
    for (std::size_t s = 0; s < slots; ++s) {
        const Material* m = s < materials.size() ? materials[s].get() : nullptr;
        Color color{0.7f, 0.7f, 0.7f, 1};
        float gloss = 0.2f;
        GLuint texture = textures_.white();
        if (m) {
            if (m->HasProperty("_Color")) color = m->GetColor("_Color");
            if (m->HasProperty("_Glossiness")) gloss = Mathf::Clamp01(m->GetFloat("_Glossiness"));
            if (m->HasProperty("_MainTex")) texture = textures_.Get(m->GetTexture("_MainTex"));
        }
        glUniform4f(at_.color, color.r, color.g, color.b, color.a);
        glUniform1f(at_.gloss, gloss);
        glBindTexture(GL_TEXTURE_2D, texture);
        // One mesh has one part here: every material slot draws it whole.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g->indexCount), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
}

bool SceneRenderer::DrawSprite(SpriteRenderer& r, const Mat4& viewProj, const Frustum& view,
                               DrawStats& stats) {
    const std::shared_ptr<Sprite>& sprite = r.sprite();
    if (!sprite || !sprite->texture()) return false;
    const Rect px = sprite->rect();
    const float w = px.width / sprite->pixelsPerUnit();
    const float h = px.height / sprite->pixelsPerUnit();
    const float x0 = -sprite->pivot().x * w, y0 = -sprite->pivot().y * h;
    const Mat4 model = DrawnMatrix(r.transform());
    const Vector3 s = r.transform().lossyScale();
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const Vector3 centre = model.TransformPoint({x0 + w / 2, y0 + h / 2, 0});
    if (!Visible(view, centre, std::sqrt(w * w + h * h) / 2 * scale)) return false;
    const float tw = static_cast<float>(sprite->texture()->width());
    const float th = static_cast<float>(sprite->texture()->height());
    float u0 = px.x / tw, u1 = (px.x + px.width) / tw;
    float v0 = px.y / th, v1 = (px.y + px.height) / th;
    if (r.flipX()) std::swap(u0, u1);
    if (r.flipY()) std::swap(v0, v1);
    const Color c = r.color();
    const std::array<float, 36> quad = {
        x0, y0,     0, u0, v0, c.r, c.g, c.b, c.a, x0 + w, y0,     0, u1, v0, c.r, c.g, c.b, c.a,
        x0, y0 + h, 0, u0, v1, c.r, c.g, c.b, c.a, x0 + w, y0 + h, 0, u1, v1, c.r, c.g, c.b, c.a};
    SetMatrix(at_.spriteMatrix, viewProj * model);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(sprite->texture()));
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.drawCalls;
    return true;
}

void SceneRenderer::Draw(int width, int height, DrawStats& stats) {
    const Camera* camera = Camera::main();
    const Color sky = camera ? camera->backgroundColor() : Color{0.3f, 0.45f, 0.65f};
    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawn_ = culled_ = 0;
    if (!camera || width <= 0 || height <= 0) return;
    if (++frames_ % 600 == 0) textures_.Sweep();

    meshRenderers_.clear();
    sprites_.clear();
    lights_.clear();
    for (const Transform* root : World::Get().Roots())
        if (root) Collect(root->gameObject());

    const Transform& ct = camera->transform();
    const Vector3 eye = ct.position();
    const Mat4 viewProj = Mat4::Perspective(camera->fieldOfView(),
                                            static_cast<float>(width) / static_cast<float>(height),
                                            camera->nearClipPlane(), camera->farClipPlane()) *
                          Mat4::View(eye, ct.rotation());
    const Frustum planes = ViewPlanes(viewProj);
    const Vector3 forward = ct.forward();

    items_.clear();
    for (MeshRenderer* r : meshRenderers_) {
        if (!r->mesh()) continue;
        const Mat4 model = DrawnMatrix(r->transform());
        const Bounds b = r->mesh()->bounds();
        const Vector3 center = model.TransformPoint(b.center);
        const Vector3 s = r->transform().lossyScale();
        const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const float radius = b.extents.Magnitude() * scale;
        if (!Visible(planes, center, radius)) {
            ++culled_;
            continue;
        }
        bool transparent = false;
        for (const auto& m : r->sharedMaterials()) transparent |= m && Transparent(*m);
        items_.push_back(
            {r, model, center, radius, Vector3::Dot(center - eye, forward), transparent});
    }
    // Opaque ones first, near to far (less overdraw); then the blended ones far to near.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        return a.transparent ? a.depth > b.depth : a.depth < b.depth;
    });

    // The sun: the brightest directional light.
    Vector3 sunDirection{0, -1, 0};
    Color sunColor{0, 0, 0};
    float brightest = -1;
    for (const Light* l : lights_) {
        if (l->type() != LightType::Directional || l->intensity() <= brightest) continue;
        brightest = l->intensity();
        sunDirection = l->transform().forward();
        sunColor = l->color() * l->intensity();
    }

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // clockwise from the front, in a left-handed world
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    lit_.Use();
    SetMatrix(lit_.Uniform("uViewProj"), viewProj);
    glUniform1i(lit_.Uniform("uTexture"), 0);
    glUniform3f(lit_.Uniform("uSunDirection"), sunDirection.x, sunDirection.y, sunDirection.z);
    glUniform3f(lit_.Uniform("uSunColor"), sunColor.r, sunColor.g, sunColor.b);
    glUniform3f(lit_.Uniform("uSkyAmbient"), kSkyAmbient.r, kSkyAmbient.g, kSkyAmbient.b);
    glUniform3f(lit_.Uniform("uGroundAmbient"), kGroundAmbient.r, kGroundAmbient.g,
                kGroundAmbient.b);
    glUniform3f(lit_.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
    glUniform3f(lit_.Uniform("uFogColor"), sky.r, sky.g, sky.b);
    glUniform2f(lit_.Uniform("uFog"), camera->farClipPlane() * kFogStart, camera->farClipPlane());
    bool blending = false;
    for (const Item& item : items_) {
        if (item.transparent && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        DrawItem(item, stats);
        ++drawn_;
    }

    // Sprites: both sides, blended, after the meshes.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    unlit_.Use();
    glUniform1i(unlit_.Uniform("uTexture"), 0);
    glUniform1i(unlit_.Uniform("uCoverage"), 0);
    for (SpriteRenderer* s : sprites_) {
        if (DrawSprite(*s, viewProj, planes, stats))
            ++drawn_;
        else
            ++culled_;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace Quarn::Client
