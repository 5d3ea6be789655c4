#pragma once
// The UI's view of the hierarchy: every rectangle in hierarchy order with its parent rectangle,
// its canvas, graphic, group and grid, kept in one flat list that is built again only when a UI
// component comes or goes or the hierarchy changes. The layout pass walks it parents first and
// works out the rectangles whose inputs changed; hit tests walk it topmost first.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace Quarn::Engine {

class Canvas;
class CanvasGroup;
class Graphic;
class GridLayoutGroup;
class RectTransform;
class Transform;

class UiLayout {
public:
    // Brings every active rectangle up to date.
    static void Update();
    // The same, but only when a UI value, the hierarchy's shape or the screen changed since the
    // last pass, so that a frame in which nothing moved costs a few comparisons: once per frame
    // before pointer events, and by the window client before it draws.
    static void UpdateIfChanged();
    // The topmost graphic under a screen point that accepts hits: canvases by sort order, then
    // hierarchy order; a graphic below a group that does not block hits or is not interactable
    // is passed through. Null when none. Brings the layout up to date if a UI value changed.
    static Graphic* Raycast(Vector2 point);
    // The rectangles in the list (tests and benchmarks).
    static std::size_t Size();
    // The outermost canvases as of the last pass, in no set order (keyboard navigation), and
    // each one's place in hierarchy order.
    static std::size_t CanvasCount() { return canvases_.size(); }
    static Canvas* CanvasAt(std::size_t i) {
        return nodes_[static_cast<std::size_t>(canvases_[i])].canvas;
    }
    static int CanvasPlace(std::size_t i) { return canvases_[i]; }

    // A UI component was made or destroyed.
    static void StructureChanged() { ++structure_; }
    // A UI value that the layout reads changed.
    static void ValueChanged() { ++values_; }

private:
    struct Node {
        RectTransform* rect;
        Transform* transform;
        Transform* parentTransform;
        int siblingIndex;
        int parent;      // nearest ancestor with a rectangle, or -1
        int end;         // one past the last node of its subtree
        int canvasRoot;  // the node of its outermost canvas, or -1 when under none
        Canvas* canvas;
        Graphic* graphic;
        CanvasGroup* group;
        GridLayoutGroup* grid;
        int gridSlot;
    };

    static void Rebuild();
    static void Collect(Transform& t, int parent, int canvasRoot);
    static bool Stale();
    static void Compute(Node& n, const Node* parent, int width, int height);
    static bool GroupsLetThrough(const Node& n);

    static inline std::vector<Node> nodes_;
    static inline std::vector<int> canvases_;  // root canvas nodes, topmost first when sorted
    static inline std::uint64_t structure_ = 1, built_ = 0;
    static inline std::uint64_t shapeSeen_ = ~0ull;
    static inline std::uint64_t values_ = 0, valuesSeen_ = ~0ull;
    static inline int width_ = -1, height_ = -1;
};

}  // namespace Quarn::Engine
