#pragma once
// The rectangle of a UI object, beside its transform. Its place and size follow its parent's
// rectangle: the anchors pick a region of the parent (0..1 on each axis), the size delta adds to
// that region's size and the anchored position moves the pivot from the anchors' reference
// point, all in the canvas's units. The pivot (0..1 of the rectangle) is the point that the
// anchored position places and that scaling keeps still.
//
// The rectangle in screen pixels (origin at the bottom left) is worked out by the UI layout pass
// from the parent's and kept: it is worked out again only when one of the rectangle's own values,
// its object's local scale or the parent's rectangle changed. Rotation does not enter it: a
// rectangle and its children are turned about its pivot where they are drawn and hit (ScreenTurn),
// after the layout. The layout writes the transform's local position from the rectangle (and an
// outer canvas's position and scale from the screen), so that below a canvas a world position is in
// screen pixels with the depth as z: the rectangle is what places the object, and a local position
// set on the transform lasts only until the rectangle is worked out again.
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

class RectTransform final : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value);
    // The 2D form keeps the depth.
    Vector2 anchoredPosition() const { return {anchoredPosition3D_.x, anchoredPosition3D_.y}; }
    void SetAnchoredPosition(Vector2 value);
    Vector3 anchoredPosition3D() const { return anchoredPosition3D_; }
    void SetAnchoredPosition3D(Vector3 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 value);

    // In the rectangle's own units, relative to its pivot (as of the last layout pass).
    Rect rect() const;
    // In screen pixels; brings the layout up to date first when a UI value changed since.
    Rect ScreenRect() const;
    // Whether the point lies in the rectangle as it is drawn, turned.
    bool ContainsScreenPoint(Vector2 point) const;

    // Where a point of the screen rectangle shows once the rotations of this object and its
    // parents turn it about their pivots: to.x = xx * p.x + yx * p.y + dx, and likewise for y.
    // With no rotation above it, turned is false and the mapping is the identity.
    struct Turn {
        float xx = 1, xy = 0, yx = 0, yy = 1, dx = 0, dy = 0;
        bool turned = false;
        Vector2 operator()(Vector2 p) const {
            return {xx * p.x + yx * p.y + dx, xy * p.x + yy * p.y + dy};
        }
        // The point of the screen rectangle that shows at `shown`; none when the turn flattens
        // the rectangle to a line.
        bool Unturn(Vector2 shown, Vector2& p) const;
    };
    // From the transforms as they are now; brings the layout up to date first.
    Turn ScreenTurn() const;
    // Screen pixels per unit of this rectangle: the canvas's scale times the local scales.
    Vector2 PixelsPerUnit() const { return pixelsPerUnit_; }
    // Counts how often the layout worked this rectangle out (tests and the window client).
    std::uint64_t LayoutCount() const { return epoch_; }

    RectTransform();
    ~RectTransform() override;
    // An object that becomes active is laid out when next asked, within the frame too; one
    // that goes inactive frees its cell in a grid.
    void OnEnable() override;
    void OnDisable() override;

    static void Bind(TypeBuilder<RectTransform>& type);

private:
    friend class UiLayout;
    void Changed();
    bool Refuse(const char* field, bool finite);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector3 anchoredPosition3D_{};
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};

    // Worked out by the layout pass.
    Rect screen_{};
    Vector2 size_{};  // own units
    Vector2 pixelsPerUnit_{1, 1};
    Vector2 pivotPixel_{};
    std::uint64_t epoch_ = 0;
    // What it was worked out from.
    bool dirty_ = true;
    const RectTransform* parentSeen_ = nullptr;
    std::uint64_t parentEpochSeen_ = 0;
    Vector2 scaleSeen_{1, 1};
};

}  // namespace Quarn::Engine
