/*
 * Computes the cell of one child at a time and writes it into that child's rectangle, while
 * telling the UI layout when a grid appears, goes or changes. The setters check a value first,
 * store it only if it passes, and then report the change. Place only reads the grid's settings, so
 * it can be repeated for each slot.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRules.h"

namespace Quarn::Engine {

GridLayoutGroup::GridLayoutGroup() {
    UiLayout::StructureChanged();
}

GridLayoutGroup::~GridLayoutGroup() {
    UiLayout::StructureChanged();
}

void GridLayoutGroup::OnEnable() {
    UiLayout::ValueChanged();
}

void GridLayoutGroup::OnDisable() {
    UiLayout::ValueChanged();
}

// A null `broken` means the rule passed; otherwise the text is logged as the reason and the caller
// must leave its field alone.
bool GridLayoutGroup::Check(const char* field, const char* broken) {
    if (!broken) return true;
    Debug::LogError(std::string("GridLayoutGroup.") + field + " on \"" + gameObject().name +
                    "\": refused (" + broken + ")");
    return false;
}

void GridLayoutGroup::SetCellSize(Vector2 value) {
    if (!Check("cellSize", Rules::NotNegative(value))) return;
    cellSize_ = value;
    UiLayout::ValueChanged();
}

void GridLayoutGroup::SetSpacing(Vector2 value) {
    if (!Check("spacing", Rules::Finite(value))) return;
    spacing_ = value;
    UiLayout::ValueChanged();
}

void GridLayoutGroup::SetColumns(int value) {
    if (!Check("columns", Rules::NotNegative(value))) return;
    columns_ = value;
    UiLayout::ValueChanged();
}

void GridLayoutGroup::Place(RectTransform& child, int slot, float width) const {
    int columns = columns_;
    if (columns == 0) {
        float step = cellSize_.x + spacing_.x;
        // A row has one gap fewer than cells, so one spacing is added to the width: cells of 100
        // with spacing 10 in 320 give 330 / 110 = 3. A step of 0 or less cannot be divided by
        // usefully and gives one column.
        columns = step > 0 ? static_cast<int>(std::floor((width + spacing_.x) / step)) : 1;
        columns = std::max(columns, 1);
    }
    int column = slot % columns, row = slot / columns;
    Vector2 pivot = child.pivot();
    // The setters leave a rectangle untouched when the value is the one it has.
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    child.SetSizeDelta(cellSize_);
    // The pivot is what gets positioned, so its offset within the cell is added; y grows upwards,
    // so rows go negative. With those cells, three columns and a centred pivot, slot 4 is column
    // 1, row 1, at (160, -160).
    child.SetAnchoredPosition(
        {static_cast<float>(column) * (cellSize_.x + spacing_.x) + pivot.x * cellSize_.x,
         -(static_cast<float>(row) * (cellSize_.y + spacing_.y) + (1 - pivot.y) * cellSize_.y)});
}

void GridLayoutGroup::Bind(TypeBuilder<GridLayoutGroup>& type) {
    type.Field("cellSize", &GridLayoutGroup::cellSize_, Rules::NotNegative)
        .Field("spacing", &GridLayoutGroup::spacing_, Rules::Finite)
        .Field("columns", &GridLayoutGroup::columns_, Rules::NotNegative);
}

namespace {
const Registered<GridLayoutGroup> registered("GridLayoutGroup");
}

}  // namespace Quarn::Engine
