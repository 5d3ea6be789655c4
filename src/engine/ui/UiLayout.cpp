/*
 * Turns anchors, pivots and scales into screen rectangles, and finds the graphic under a point.
 * Rebuild flattens the hierarchy into nodes_, parents before children, and Update walks that list
 * forward so that a parent's result is ready when its children read it. Change is tracked by
 * counters: structure_ and the transform shape count decide whether the list is stale, values_
 * whether a pass is needed, and an epoch on each rectangle tells its children to follow. Raycast
 * refreshes the layout if needed and walks the same list backwards.
 */
#include "engine/ui/UiLayout.h"

#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

namespace {
Vector2 Times(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

std::size_t UiLayout::Size() {
    return nodes_.size();
}

void UiLayout::Rebuild() {
    nodes_.clear();
    canvases_.clear();
    const std::vector<Transform*>& roots = World::Get().Roots();
    for (Transform* root : roots) Collect(*root, -1, -1);
    built_ = structure_;
}

// An object without a rectangle gets no node, but its children are still visited and hang from the
// nearest rectangle above. Only the outermost canvas on a path is listed in canvases_; an inner
// one is just noted on its node.
void UiLayout::Collect(Transform& t, int parent, int canvasRoot) {
    GameObject& object = t.gameObject();
    auto* rect = object.GetComponent<RectTransform>();
    int self = parent;
    if (rect) {
        self = static_cast<int>(nodes_.size());
        Transform* up = t.parent();
        auto* canvas = object.GetComponent<Canvas>();
        if (canvas && canvasRoot < 0) {
            canvasRoot = self;
            canvases_.push_back(self);
        }
        nodes_.push_back(Node{rect, &t, up, t.GetSiblingIndex(), parent, 0, canvasRoot, canvas,
                              object.GetComponent<Graphic>(), object.GetComponent<CanvasGroup>(),
                              object.GetComponent<GridLayoutGroup>(), 0});
    }
    for (Transform* child : t.Children()) Collect(*child, self, canvasRoot);
    // Set by index because the pushes for the children may have moved the vector's storage. For a
    // canvas 0 holding A (1) with child B (2), and then C (3), the ends are 4, 3, 3 and 4.
    if (rect) nodes_[static_cast<std::size_t>(self)].end = static_cast<int>(nodes_.size());
}

bool UiLayout::Stale() {
    if (built_ != structure_) return true;
    if (shapeSeen_ == Transform::ShapeChanges()) return false;
    // Whether the shape changed where the UI is: seen from the rectangles' own places among
    // their siblings.
    const std::vector<Transform*>* roots = nullptr;
    for (const Node& n : nodes_) {
        const std::vector<Transform*>* siblings;
        if (n.parentTransform) {
            siblings = &n.parentTransform->Children();
        } else {
            if (!roots) roots = &World::Get().Roots();
            siblings = roots;
        }
        auto at = static_cast<std::size_t>(n.siblingIndex);
        // The range check must come before the indexing, since siblings may have gone since the
        // list was built. A shape change that leaves these places alone does not cause a rebuild.
        if (n.transform->parent() != n.parentTransform || at >= siblings->size() ||
            (*siblings)[at] != n.transform)
            return true;
    }
    return false;
}

void UiLayout::Compute(Node& n, const Node* parent, int width, int height) {
    RectTransform& r = *n.rect;
    Vector3 scale3 = n.transform->localScale();
    Vector2 scale{scale3.x, scale3.y};
    const RectTransform* p = parent ? parent->rect : nullptr;
    const bool outerCanvas = !p && n.canvas;
    bool screenChanged = false;
    // Only a rectangle without a parent reads the screen size directly; those below notice a
    // resize through their parent's epoch.
    if (!p) screenChanged = width != width_ || height != height_;
    if (outerCanvas) {
        if (!(r.dirty_ || screenChanged || n.canvas->changed_)) return;
        float k = n.canvas->ScaleFor(width, height);
        r.pixelsPerUnit_ = {k, k};
        // The canvas size is in its own units: a 1920x1080 screen at a scale of 2 gives 960x540.
        r.size_ = {static_cast<float>(width) / k, static_cast<float>(height) / k};
        r.screen_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        r.pivotPixel_ = Times(r.pivot_, {r.screen_.width, r.screen_.height});
        n.canvas->changed_ = false;
        // The transform follows, so that world positions below the canvas are screen pixels.
        n.transform->SetPosition({r.pivotPixel_.x, r.pivotPixel_.y, 0});
        n.transform->SetLocalScale({k, k, k});
    } else {
        // These are the inputs of the result: its own values, the screen, which parent it has,
        // that parent's epoch and the local scale. Scale is compared by value against the copy
        // from the last computation.
        if (!(r.dirty_ || screenChanged || r.parentSeen_ != p ||
              (p && r.parentEpochSeen_ != p->epoch_) || !(scale == r.scaleSeen_)))
            return;
        // Outside any rectangle, the screen is the parent, one unit a pixel.
        Rect parentScreen =
            p ? p->screen_ : Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
        Vector2 parentSize = p ? p->size_ : Vector2{parentScreen.width, parentScreen.height};
        Vector2 parentUnit = p ? p->pixelsPerUnit_ : Vector2{1, 1};
        // The parent's lower left corner in pixels, before any mirroring by a negative scale.
        Vector2 parentOrigin{parentScreen.x, parentScreen.y};
        // The stored screen rectangle has a positive width even when mirrored, so a mirrored
        // parent's origin is its far edge: x 100, width 50 and unit -1 give 150.
        if (parentUnit.x < 0) parentOrigin.x += parentScreen.width;
        if (parentUnit.y < 0) parentOrigin.y += parentScreen.height;
        Vector2 span = r.anchorMax_ - r.anchorMin_;
        // With anchors 0 to 1, a parent 200 wide and a size delta of -20, the width is 180. A
        // pivot of 0.5 and no offset put the pivot at 100, and at one pixel a unit the left edge
        // lands at 100 - 90 = 10.
        r.size_ = Times(span, parentSize) + r.sizeDelta_;
        Vector2 reference =
            Times(r.anchorMin_ + Times(span, r.pivot_), parentSize) + r.anchoredPosition();
        Vector2 pivotPixel = parentOrigin + Times(reference, parentUnit);
        r.pixelsPerUnit_ = Times(parentUnit, scale);
        Vector2 sizePixels = Times(r.size_, r.pixelsPerUnit_);
        Vector2 corner = pivotPixel - Times(r.pivot_, sizePixels);
        Rect s{corner.x, corner.y, sizePixels.x, sizePixels.y};
        // A negative scale gives a negative extent; moving the corner and flipping the sign covers
        // the same area with positive sizes.
        if (s.width < 0) {
            s.x += s.width;
            s.width = -s.width;
        }
        if (s.height < 0) {
            s.y += s.height;
            s.height = -s.height;
        }
        r.screen_ = s;
        r.pivotPixel_ = pivotPixel;
        float depth = r.anchoredPosition3D_.z;
        // Directly under the parent rectangle, the pixel offset is divided by the parent's unit
        // because the parent's transform already carries that scale. With a plain transform
        // between them the world position is set instead.
        if (p && n.transform->parent() == parent->transform) {
            Vector2 local = pivotPixel - p->pivotPixel_;
            n.transform->SetLocalPosition({local.x / parentUnit.x, local.y / parentUnit.y, depth});
        } else {
            n.transform->SetPosition({pivotPixel.x, pivotPixel.y, depth});
        }
        r.parentSeen_ = p;
        r.parentEpochSeen_ = p ? p->epoch_ : 0;
        r.scaleSeen_ = scale;
    }
    r.dirty_ = false;
    // Children come later in the list, so they see the new epoch and recompute in this same pass.
    ++r.epoch_;
}

void UiLayout::Update() {
    if (Stale()) Rebuild();
    int width = Device::ScreenWidth(), height = Device::ScreenHeight();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node& n = nodes_[i];
        n.gridSlot = 0;
        if (!n.transform->gameObject().activeInHierarchy()) {
            // The loop's increment then lands on end, which skips the whole inactive subtree. Its
            // rectangles keep their old values, and an inactive child takes no grid slot.
            i = static_cast<std::size_t>(n.end) - 1;
            continue;
        }
        Node* parent = n.parent >= 0 ? &nodes_[static_cast<std::size_t>(n.parent)] : nullptr;
        // Placing comes before Compute so that what the grid sets on the rectangle is read in this
        // pass. The parent's width is already current.
        if (parent && parent->grid && parent->grid->isActiveAndEnabled())
            parent->grid->Place(*n.rect, parent->gridSlot++, parent->rect->size_.x);
        Compute(n, parent, width, height);
    }
    width_ = width;
    height_ = height;
    // Recorded after the loop, so counter steps made by the pass itself do not set off another
    // one.
    valuesSeen_ = values_;
    shapeSeen_ = Transform::ShapeChanges();
}

void UiLayout::UpdateIfChanged() {
    if (values_ != valuesSeen_ || built_ != structure_ || shapeSeen_ != Transform::ShapeChanges() ||
        width_ != Device::ScreenWidth() || height_ != Device::ScreenHeight())
        Update();
}

// The walk starts at the node's own group. A group that ignores its parents is still checked
// itself before the walk stops, and disabled groups have no say.
bool UiLayout::GroupsLetThrough(const Node& n) {
    for (const Node* at = &n; at;
         at = at->parent >= 0 ? &nodes_[static_cast<std::size_t>(at->parent)] : nullptr) {
        const CanvasGroup* g = at->group;
        if (!g || !g->isActiveAndEnabled()) continue;
        if (!g->blocksRaycasts() || !g->interactable()) return false;
        if (g->ignoreParentGroups()) break;
    }
    return true;
}

Graphic* UiLayout::Raycast(Vector2 point) {
    // The input step brought everything up to date; a handler may have moved something since.
    UpdateIfChanged();
    // Topmost first: the highest sort order, and of equal ones the later in hierarchy order.
    auto above = [](int a, int b) {
        int oa = nodes_[static_cast<std::size_t>(a)].canvas->sortingOrder();
        int ob = nodes_[static_cast<std::size_t>(b)].canvas->sortingOrder();
        return oa > ob || (oa == ob && a > b);
    };
    // An insertion sort in place: the order is kept between calls, so when nothing changed it
    // costs one comparison per neighbouring pair.
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        for (std::size_t j = i; j > 0 && above(canvases_[j], canvases_[j - 1]); --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    }
    for (int root : canvases_) {
        const Node& c = nodes_[static_cast<std::size_t>(root)];
        if (!c.canvas->isActiveAndEnabled()) continue;
        // Going backwards from the subtree's end meets later siblings first and children before
        // their parents.
        for (int i = c.end - 1; i >= root; --i) {
            const Node& n = nodes_[static_cast<std::size_t>(i)];
            Graphic* g = n.graphic;
            if (!g || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
            if (!n.rect->ContainsScreenPoint(point) || !GroupsLetThrough(n)) continue;
            // A graphic under an inner canvas that is switched off is not drawn, nor one outside
            // the viewport of a scroll view above it.
            bool shown = true;
            for (const Node* at = &n; at && shown;
                 at = at->parent >= 0 ? &nodes_[static_cast<std::size_t>(at->parent)] : nullptr) {
                shown = !at->canvas || at->canvas->isActiveAndEnabled();
                // A scroll view clips what lies below it, not the graphic on its own object.
                if (shown && at != &n) {
                    const auto* view = at->transform->gameObject().GetComponent<ScrollView>();
                    if (view && view->isActiveAndEnabled())
                        shown = at->rect->ContainsScreenPoint(point);
                }
            }
            if (shown) return g;
        }
    }
    return nullptr;
}

}  // namespace Quarn::Engine
