/*
 * Builds UI objects for tests straight from code, on a screen of known size so that expected
 * pixels can be worked out by hand. A test makes a canvas first, then hangs children under it or
 * under one another with Make, which places each by a RectSpec; the defaults centre a 100 x 100
 * box on its parent.
 */
#pragma once
// A world with an 800 x 600 screen and helpers that build canvases and rectangles in code.
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/ScreenSize.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {

struct RectSpec {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};
};

class UiTest : public WorldTest {
protected:
    ScreenSize screen{800, 600};

    static Canvas& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        Canvas& c = GameObject::Create(name).AddComponent<Canvas>();
        c.SetSortingOrder(sortingOrder);
        return c;
    }

    template <class T = RectTransform>
    static T& Make(const char* name, Component& parent, const RectSpec& s = {}) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetParent(&parent.transform(), false);
        auto& r = g.AddComponent<RectTransform>();
        r.SetAnchorMin(s.anchorMin);
        r.SetAnchorMax(s.anchorMax);
        r.SetAnchoredPosition(s.position);
        r.SetSizeDelta(s.size);
        r.SetPivot(s.pivot);
        // The rectangle is already on the object, so it is returned as it is; another T joins it
        // there.
        if constexpr (std::is_same_v<T, RectTransform>)
            return r;
        else
            return g.AddComponent<T>();
    }
};

}  // namespace Quarn::Engine::Testing
