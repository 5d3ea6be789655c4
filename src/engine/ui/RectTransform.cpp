/*
 * Setters store a changed, finite value, mark the rectangle dirty and tell UiLayout, which works
 * the screen values out later. ScreenRect and ScreenTurn bring the layout up to date before they
 * read, so a set followed by either sees the new place, while rect() reads the size the last pass
 * left. ScreenTurn compares that unturned layout with the transforms to find how rotation shifts
 * the picture, and ContainsScreenPoint runs a point back through it before testing the plain
 * rectangle.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRules.h"

namespace Quarn::Engine {

namespace {
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

// Returns true when the value is refused, so a setter can leave on `same || Refuse(...)` with its
// old value kept and the layout undisturbed.
bool RectTransform::Refuse(const char* field, bool finite) {
    if (finite) return false;
    Debug::LogError(std::string("RectTransform.") + field + " on \"" + gameObject().name +
                    "\": refused a non-finite value");
    return true;
}

// The flag singles out this rectangle; ValueChanged carries no argument and tells the layout only
// that something needs working out.
void RectTransform::Changed() {
    dirty_ = true;
    UiLayout::ValueChanged();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value == anchorMin_ || Refuse("anchorMin", Finite(value))) return;
    anchorMin_ = value;
    Changed();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value == anchorMax_ || Refuse("anchorMax", Finite(value))) return;
    anchorMax_ = value;
    Changed();
}

// Goes through the 3D form so that the depth is kept and the checks stay in one place; a refusal
// is therefore logged as anchoredPosition3D.
void RectTransform::SetAnchoredPosition(Vector2 value) {
    SetAnchoredPosition3D({value.x, value.y, anchoredPosition3D_.z});
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    if (value == anchoredPosition3D_ ||
        Refuse("anchoredPosition3D", Finite({value.x, value.y}) && std::isfinite(value.z)))
        return;
    anchoredPosition3D_ = value;
    Changed();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == sizeDelta_ || Refuse("sizeDelta", Finite(value))) return;
    sizeDelta_ = value;
    Changed();
}

void RectTransform::SetPivot(Vector2 value) {
    if (value == pivot_ || Refuse("pivot", Finite(value))) return;
    pivot_ = value;
    Changed();
}

// The pivot is the origin here: a size of 200 by 50 with the pivot at (0.5, 1) gives {-100, -50,
// 200, 50}.
Rect RectTransform::rect() const {
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

Rect RectTransform::ScreenRect() const {
    UiLayout::UpdateIfChanged();
    return screen_;
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
    const Rect r = ScreenRect();
    const Turn turn = ScreenTurn();
    if (!turn.turned) return r.Contains(point);
    Vector2 p;
    // The point is turned back rather than the rectangle turned, so the axis-aligned test still
    // serves. A rectangle flattened to a line contains no point.
    return turn.Unturn(point, p) && r.Contains(p);
}

// Inverts the mapping of operator(): takes off the offset, then applies the inverse 2 by 2 matrix.
// For a quarter turn (xx 0, xy 1, yx -1, yy 0) without offset, the determinant is 1 and a shown
// (0, 10) comes back as (10, 0).
bool RectTransform::Turn::Unturn(Vector2 shown, Vector2& p) const {
    if (!turned) {
        p = shown;
        return true;
    }
    const float det = xx * yy - yx * xy;
    // Written as a negated comparison so that a NaN determinant is refused too; `p` is then left
    // as the caller had it.
    if (!(std::fabs(det) > 1e-12f)) return false;
    const float x = shown.x - dx, y = shown.y - dy;
    p = {(yy * x - yx * y) / det, (xx * y - xy * x) / det};
    return true;
}

RectTransform::Turn RectTransform::ScreenTurn() const {
    UiLayout::UpdateIfChanged();
    Turn turn;
    const Transform& t = transform();
    bool turned = false;
    // One rotated object on the way up, this one included, is enough. With none, the default Turn
    // is returned and callers skip the matrix.
    for (const Transform* at = &t; at && !turned; at = at->parent())
        turned = !(at->localRotation() == Quaternion::identity());
    // A zero scale on either axis would divide by zero below, so it too yields the unturned
    // mapping.
    if (!turned || pixelsPerUnit_.x == 0 || pixelsPerUnit_.y == 0) return turn;
    // The layout placed the pivot at pivotPixel_ with pixelsPerUnit_ to a unit; the transforms
    // place the rectangle's own units, turned, about their pivots.
    const Vector3 origin = t.position();
    // Each axis shows where one own unit ends up on screen; dividing by the pixels per unit leaves
    // the turn of one layout pixel. At 2 pixels per unit, an x axis shown as (0, 2) gives xx 0 and
    // xy 1.
    const Vector3 x = t.TransformVector({1, 0, 0});
    const Vector3 y = t.TransformVector({0, 1, 0});
    turn.turned = true;
    turn.xx = x.x / pixelsPerUnit_.x;
    turn.xy = x.y / pixelsPerUnit_.x;
    turn.yx = y.x / pixelsPerUnit_.y;
    turn.yy = y.y / pixelsPerUnit_.y;
    // The offset is chosen so that the pivot pixel lands on the transform's position. For that
    // quarter turn with both at (100, 50), dx is 100 + 50 = 150 and dy is 50 - 100 = -50.
    turn.dx = origin.x - turn.xx * pivotPixel_.x - turn.yx * pivotPixel_.y;
    turn.dy = origin.y - turn.xy * pivotPixel_.x - turn.yy * pivotPixel_.y;
    return turn;
}

// Made or destroyed, woken or not: the flat list holds every rectangle of the hierarchy, so
// that activating an object needs no rebuild.
RectTransform::RectTransform() {
    UiLayout::StructureChanged();
}

RectTransform::~RectTransform() {
    UiLayout::StructureChanged();
}

void RectTransform::OnEnable() {
    UiLayout::ValueChanged();
}

void RectTransform::OnDisable() {
    UiLayout::ValueChanged();
}

void RectTransform::Bind(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin_, Rules::Finite)
        .Field("anchorMax", &RectTransform::anchorMax_, Rules::Finite)
        .Field("sizeDelta", &RectTransform::sizeDelta_, Rules::Finite)
        .Field("pivot", &RectTransform::pivot_, Rules::Finite);
    // [x, y] or [x, y, depth].
    TypeOf<RectTransform>().fields.push_back(
        FieldInfo{"anchoredPosition",
                  [](void* object, const SceneValue& value, LoadContext&) {
                      Vector3 v;
                      Detail::LoadFloats(&v.x, 3, value, 2);
                      if (const char* broken = Rules::Finite(v)) LoadContext::Fail(value, broken);
                      // Written straight to the field, without Changed(): a newly made rectangle
                      // already has dirty_ set.
                      static_cast<RectTransform*>(object)->anchoredPosition3D_ = v;
                  },
                  [](void* target, const void* source, CloneContext&) {
                      static_cast<RectTransform*>(target)->anchoredPosition3D_ =
                          static_cast<const RectTransform*>(source)->anchoredPosition3D_;
                  }});
}

namespace {
const Registered<RectTransform> registered("RectTransform");
}

}  // namespace Quarn::Engine
