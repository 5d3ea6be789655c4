// The UI layout of a screen of 200 widgets: a pass after one change (the change moves a panel of
// 20 widgets), a pass when nothing moved, and a hit test through the whole screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/world/World.h"

namespace {
using namespace Quarn::Engine;

GameObject& Child(GameObject& parent, const char* name) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetParent(&parent.transform(), false);
    g.AddComponent<RectTransform>();
    return g;
}

// Ten panels side by side, each a grid of six labelled buttons (the last panel's first cell a
// dropdown), four texts and four images: 200 widgets. Returns the first panel.
RectTransform& BuildScreen() {
    World::Get().Reset();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>().SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    RectTransform* first = nullptr;
    for (int p = 0; p < 10; ++p) {
        GameObject& panel = Child(canvas, "Panel");
        auto* rect = panel.GetComponent<RectTransform>();
        rect->SetAnchorMin({0.1f * static_cast<float>(p), 0});
        rect->SetAnchorMax({0.1f * static_cast<float>(p + 1), 1});
        rect->SetSizeDelta({-4, -4});
        if (!first) first = rect;
        GameObject& grid = Child(panel, "Grid");
        grid.GetComponent<RectTransform>()->SetAnchorMin({0, 0.5f});
        grid.GetComponent<RectTransform>()->SetAnchorMax({1, 1});
        grid.GetComponent<RectTransform>()->SetSizeDelta({0, 0});
        grid.AddComponent<GridLayoutGroup>().SetCellSize({36, 24});
        for (int b = 0; b < 6; ++b) {
            GameObject& cell = Child(grid, "Button");
            cell.AddComponent<Image>();
            if (p == 9 && b == 0)
                cell.AddComponent<Dropdown>().AddOptions(std::vector<std::string>{"a", "b"});
            else
                cell.AddComponent<Button>();
            Child(cell, "Label").AddComponent<Text>().SetText("Go");
        }
        for (int t = 0; t < 4; ++t) {
            auto& text = Child(panel, "Text").AddComponent<Text>();
            text.rectTransform()->SetAnchoredPosition({0, -20.0f * static_cast<float>(t)});
        }
        for (int i = 0; i < 4; ++i) {
            auto& image = Child(panel, "Image").AddComponent<Image>();
            image.rectTransform()->SetAnchoredPosition({0, -100 - 20.0f * static_cast<float>(i)});
        }
    }
    UiLayout::Update();
    return *first;
}

void BM_UiLayoutAfterOneChange(benchmark::State& state) {
    RectTransform& panel = BuildScreen();
    float x = 0;
    for (auto _ : state) {
        x = x == 0 ? 1 : 0;
        panel.SetAnchoredPosition({x, 0});
        UiLayout::UpdateIfChanged();
    }
    state.counters["rectangles"] = static_cast<double>(UiLayout::Size());
    World::Get().Reset();
}
BENCHMARK(BM_UiLayoutAfterOneChange)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutNothingMoved(benchmark::State& state) {
    BuildScreen();
    for (auto _ : state) UiLayout::UpdateIfChanged();
    World::Get().Reset();
}
BENCHMARK(BM_UiLayoutNothingMoved)->Unit(benchmark::kMicrosecond);

// A point over nothing but the canvas: every graphic is looked at.
void BM_UiRaycastMiss(benchmark::State& state) {
    BuildScreen();
    for (auto _ : state) benchmark::DoNotOptimize(UiLayout::Raycast({-5, -5}));
    World::Get().Reset();
}
BENCHMARK(BM_UiRaycastMiss)->Unit(benchmark::kMicrosecond);

}  // namespace
