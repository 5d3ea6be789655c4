/*
 * Keeps the list of enabled renderers, hands out their materials either shared or as copies of
 * their own, and describes the renderer components and mesh values to the content loader. A
 * renderer joins the list in OnEnable and leaves it in OnDisable or at the latest in its
 * destructor, so the list holds no pointer to a destroyed one. Slots hold shared materials until
 * materials() or material() is called, which swaps them for private copies remembered in copies_.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/reflect/FieldRules.h"
#include "engine/scene/PictureAssets.h"

namespace Quarn::Engine {
namespace {

// A rule returns null for a good value and otherwise the text of the complaint.
const char* ShadowModeRule(const ShadowCastingMode& mode) {
    return mode == ShadowCastingMode::Off || mode == ShadowCastingMode::On
               ? nullptr
               : "must be 0 (off) or 1 (on)";
}

std::vector<Renderer*>& EnabledList() {
    static std::vector<Renderer*> list;
    return list;
}

// Off the list of enabled renderers; the latest enabled are looked for first, as they are the
// likeliest to go again.
void Unlist(Renderer* r) {
    auto& list = EnabledList();
    const auto at = std::find(list.rbegin(), list.rend(), r);
    // A reverse iterator's base() is one past its element, hence the step: in A, B, C a find of B
    // has base() at C, and the next one's at B. A renderer not on the list changes nothing, so the
    // destructor may follow OnDisable.
    if (at != list.rend()) list.erase(std::next(at).base());
}

}  // namespace

// This is the live list: enabling or disabling a renderer while looping over it invalidates the
// iterators.
const std::vector<Renderer*>& Renderer::Enabled() {
    return EnabledList();
}

Renderer::~Renderer() {
    Unlist(this);
}

void Renderer::OnEnable() {
    EnabledList().push_back(this);
}

void Renderer::OnDisable() {
    Unlist(this);
}

// No copy is made, so a change to this material shows on everything that shares it.
std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

// Touches the first slot alone; a private copy it replaces stays in copies_ until materials() next
// runs.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    if (materials_.empty())
        materials_.push_back(std::move(value));
    else
        materials_.front() = std::move(value);
}

// Gives each filled slot its own copy once: slots {M, M} become two separate copies, and a second
// call finds both in copies_ and copies nothing.
const Renderer::MaterialList& Renderer::materials() {
    auto copied = [this](const std::shared_ptr<Material>& m) {
        return std::find(copies_.begin(), copies_.end(), m) != copies_.end();
    };
    for (std::shared_ptr<Material>& slot : materials_) {
        if (!slot || copied(slot)) continue;
        slot = std::make_shared<Material>(*slot);
        copies_.push_back(slot);
    }
    // Copies no slot holds any more are let go.
    std::erase_if(copies_, [this](const std::shared_ptr<Material>& m) {
        return std::find(materials_.begin(), materials_.end(), m) == materials_.end();
    });
    return materials_;
}

// Goes through materials(), so the other slots get their copies too, not just the first.
std::shared_ptr<Material> Renderer::material() {
    const MaterialList& own = materials();
    return own.empty() ? nullptr : own.front();
}

void Renderer::Bind(TypeBuilder<Renderer>& type) {
    type.Field("materials", &Renderer::materials_)
        .Field("shadowCastingMode", &Renderer::shadowCastingMode_, ShadowModeRule)
        .Field("receiveShadows", &Renderer::receiveShadows_);
}

void MeshRenderer::Bind(TypeBuilder<MeshRenderer>& type) {
    type.Base<Renderer>().Field("mesh", &MeshRenderer::mesh_);
}

void SpriteRenderer::Bind(TypeBuilder<SpriteRenderer>& type) {
    type.Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite_)
        .Field("color", &SpriteRenderer::color_)
        .Field("flipX", &SpriteRenderer::flipX_)
        .Field("flipY", &SpriteRenderer::flipY_);
}

void FieldCodec<std::shared_ptr<Mesh>>::Load(std::shared_ptr<Mesh>& out, const SceneValue& n,
                                             LoadContext&) {
    if (n.IsNull()) {
        out = nullptr;
        return;
    }
    LoadContext::ExpectKind(n, SceneValue::Kind::Object);
    const SceneValue* box = n.Get("box");
    const SceneValue* cylinder = n.Get("cylinder");
    const SceneValue* segments = n.Get("segments");
    // Unknown members are refused so that a misspelt one is not silently passed over.
    for (const auto& [key, value] : n.Members()) {
        if (key != "box" && key != "cylinder" && key != "segments")
            LoadContext::Fail(value, "unknown member \"" + std::string(key) + "\" of a mesh");
    }
    // The two negations are equal when both shapes are given and when neither is, so one test
    // refuses both cases.
    if (!box == !cylinder) LoadContext::Fail(n, "a mesh is one \"box\" or one \"cylinder\"");
    auto positive = [](const SceneValue& at, float v) {
        if (const char* broken = Rules::Positive(v)) LoadContext::Fail(at, broken);
    };
    if (box) {
        if (segments) LoadContext::Fail(*segments, "a box has no segments");
        Vector3 size;
        // Writes three floats from x onwards, which relies on x, y and z lying side by side in
        // Vector3.
        Detail::LoadFloats(&size.x, 3, *box);
        for (int axis = 0; axis < 3; ++axis) positive(*box, size[axis]);
        out = Mesh::Box(size);
        return;
    }
    Vector2 shape;
    Detail::LoadFloats(&shape.x, 2, *cylinder);
    positive(*cylinder, shape.x);
    positive(*cylinder, shape.y);
    int count = 24;
    if (segments) {
        // The range is checked before the cast below, so count is either the default 24 or within
        // 3..1024.
        if (!segments->IsInteger() || segments->AsNumber() < 3 || segments->AsNumber() > 1024)
            LoadContext::Fail(*segments, "segments must be a whole number in 3..1024");
        count = static_cast<int>(segments->AsNumber());
    }
    out = Mesh::Cylinder(shape.x, shape.y, count);
}

namespace {
// Objects at namespace scope, so their constructors run during static initialisation without a
// call from elsewhere.
const Registered<Renderer> registeredRenderer("Renderer");
const Registered<MeshRenderer> registeredMesh("MeshRenderer");
const Registered<SpriteRenderer> registeredSprite("SpriteRenderer");
}  // namespace

}  // namespace Quarn::Engine
