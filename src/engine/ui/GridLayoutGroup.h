#pragma once
// Lays its active children out in a grid of cells from its upper left corner: left to right,
// then top to bottom, in hierarchy order. It drives each child's anchors (upper left), size (the
// cell size) and anchored position; a child's own values for these are overwritten. With no
// column count it puts as many cells in a row as its width holds (at least one).
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

class RectTransform;

class GridLayoutGroup final : public Component {
public:
    GridLayoutGroup();
    ~GridLayoutGroup() override;
    // Only an enabled grid places its children.
    void OnEnable() override;
    void OnDisable() override;

    // Not below 0 on either axis.
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 value);
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 value);
    // Cells per row; 0 for as many as fit.
    int columns() const { return columns_; }
    void SetColumns(int value);

    // Places the child that takes cell `slot`, in a grid `width` units wide.
    void Place(RectTransform& child, int slot, float width) const;

    static void Bind(TypeBuilder<GridLayoutGroup>& type);

private:
    bool Check(const char* field, const char* broken);

    Vector2 cellSize_{100, 100};
    Vector2 spacing_{};
    int columns_ = 0;
};

}  // namespace Quarn::Engine
