// The scene's small widget components: one object of many, pages, and the widget wrappers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "support/WorldFixture.h"
#include "ui/RefGameObjectArray.h"
#include "ui/RefPage.h"
#include "ui/Widgets.h"

namespace Quarn {
namespace {

using namespace Engine;
using namespace Engine::Testing;

// Builds widget scenes from JSON. The two helpers serve the one-of-many tests: one makes the set,
// the other reads back which child is active.
class UiWidgetsTest : public WorldTest {
protected:
    // A RefGameObjectArray over `count` children named O0, O1 and so on.
    RefGameObjectArray& Alternatives(int count, int min, int max) {
        // One loop builds two lists: the child objects and the references to them. A reference is
        // a path from the root, so child O1 is named as Set/O1.
        std::string children, refs;
        for (int i = 0; i < count; ++i) {
            std::string name = "\"O" + std::to_string(i) + "\"";
            children += (i ? ", {\"name\": " : "{\"name\": ") + name + "}";
            refs += (i ? ", \"Set/O" : "\"Set/O") + std::to_string(i) + "\"";
        }
        auto roots = LoadText(R"({"objects": [{"name": "Set", "children": [)" + children +
                              R"(], "components": [{"type": "RefGameObjectArray", "valueMin": )" +
                              std::to_string(min) + ", \"valueMax\": " + std::to_string(max) +
                              ", \"refGameObject\": [" + refs + "]}]}]}");
        world.Run(1);
        return *roots[0]->GetComponent<RefGameObjectArray>();
    }
    // Gives the index of the active child, or -1 when there is none. A second active child fails
    // the test at once, and its index is the one returned.
    int Shown(int count) {
        int shown = -1;
        for (int i = 0; i < count; ++i) {
            if (world.Find("Set/O" + std::to_string(i))->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two shown";
                shown = i;
            }
        }
        return shown;
    }
};

TEST_F(UiWidgetsTest, OneObjectOfManyIsShownByANumber) {
    // Bounds 0 and 10: with three objects 0-2, 3-7 and 8-10 show one each; with four, 5 maps
    // to 1.5 and shows the even neighbour, 2.
    const struct {
        int count;
        int value;
        int shown;
    } cases[] = {{3, 0, 0},  {3, 2, 0},  {3, 3, 1},  {3, 7, 1}, {3, 8, 2},
                 {3, 10, 2}, {3, 14, 2}, {3, -3, 0}, {4, 5, 2}};
    for (const auto& c : cases) {
        // Clears the last case's Set, so that Shown looks up the children of the new one by path.
        World::Get().Reset();
        RefGameObjectArray& set = Alternatives(c.count, 0, 10);
        // With three objects the value is scaled to 0-2 and rounded: 3 gives 0.6 and shows 1, 7
        // gives 1.4 and still shows 1, 8 gives 1.6 and shows 2. Values outside the bounds, 14 and
        // -3, count as the nearest bound.
        set.SetValue(c.value);
        EXPECT_EQ(Shown(c.count), c.shown) << c.count << " objects, value " << c.value;
    }

    World::Get().Reset();
    // Five objects over 0 to 4 make the value and the index the same number, so the steps below
    // can be read directly. The fifth step would reach 5 and is held at 4.
    RefGameObjectArray& five = Alternatives(5, 0, 4);
    EXPECT_EQ(Shown(5), 0) << "the start value is shown before the first frame";
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        five.AddValue(1);
        seen.push_back(Shown(5));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_EQ(five.valueCurrent, 4);
    // The fraction is cut, not rounded, so 2.9 becomes 2.
    five.SetValue(2.9f);
    EXPECT_EQ(five.valueCurrent, 2);
    // The step loses its fraction before it is added: -1.7 becomes -1 and 2 goes to 1. Cutting the
    // sum, 0.3, would give 0 instead.
    five.AddValue(-1.7f);
    EXPECT_EQ(five.valueCurrent, 1);
}

TEST_F(UiWidgetsTest, PagesShowTheirButtonsOnlyWhereThereIsAPageToGoTo) {
    auto roots = LoadText(R"({"objects": [
      {"name": "Prev"}, {"name": "Next"},
      {"name": "P0"}, {"name": "P1", "active": false}, {"name": "P2", "active": false},
      {"name": "Pages", "components": [{"type": "RefPage", "buttonPrev": "Prev",
        "buttonNext": "Next", "page": ["P0", "P1", "P2"]}]}]})");
    RefPage& pages = *roots[5]->GetComponent<RefPage>();
    // Two steps lead from page 0 to page 2, the last. Each must hide the page it leaves, and at
    // the end there is a way back but none forward, so Prev is shown and Next is hidden.
    pages.AddPage(1);
    pages.AddPage(1);
    EXPECT_EQ(pages.curPage(), 2);
    EXPECT_FALSE(roots[2]->activeSelf());
    EXPECT_FALSE(roots[3]->activeSelf());
    EXPECT_TRUE(roots[4]->activeSelf());
    EXPECT_TRUE(roots[0]->activeSelf());
    EXPECT_FALSE(roots[1]->activeSelf());
    // Past the end: refused, nothing changes.
    pages.AddPage(1);
    EXPECT_EQ(pages.curPage(), 2);
    // The page named in the error is the zero-based index that was asked for, 3, one past the
    // last.
    EXPECT_TRUE(log.Contains(LogType::Error, "RefPage.AddPage on \"Pages\": page 3"));
}

TEST_F(UiWidgetsTest, WrappersDriveTheirWidgets) {
    auto roots = LoadText(R"({"objects": [
      {"name": "Button", "components": [{"type": "Button"}, {"type": "xButton"}]},
      {"name": "List", "components": [
        {"type": "Dropdown", "options": [{"text": "Low"}, {"text": "Mid"}, {"text": "High"}]},
        {"type": "xDropdown", "stringByte": {"_dictionary": [{"key": "High", "value": 2}]}}]},
      {"name": "Bar", "components": [{"type": "Image"}, {"type": "xImage", "fillMultiplier": 0.5}]},
      {"name": "Volume", "components": [{"type": "Slider"}, {"type": "xSlider"}]},
      {"name": "Event", "components": [{"type": "OnEvent", "onEvent": [
        {"target": "Button", "component": "xButton", "method": "OnClick"}]}]}]})");
    int clicks = 0;
    roots[0]->GetComponent<Button>()->onClick.AddListener(&clicks, [&clicks] { ++clicks; });
    // The click takes the long way round: OnEvent finds xButton's OnClick by the names in the
    // JSON, and that raises the onClick of the Button beside it.
    roots[4]->GetComponent<OnEvent>()->Work();
    EXPECT_EQ(clicks, 1);

    xDropdown& list = *roots[1]->GetComponent<xDropdown>();
    // Text is looked up in stringByte, not among the option captions. High is its one key and
    // gives 2; an unknown text falls back to 0.
    list.Select(std::string("High"));
    EXPECT_EQ(list.valueCurrent, 2);
    list.Select(std::string("Nowhere"));
    EXPECT_EQ(list.valueCurrent, 0);
    // There are three options, so a number past the end is held at the last index, 2.
    list.Select(7);
    EXPECT_EQ(list.valueCurrent, 2) << "kept within the options";

    // The multiplier of 0.5 comes first and the limit after: 0.6 gives 0.3, while 4 gives 2, which
    // is held at 1.
    roots[2]->GetComponent<xImage>()->Fill(0.6f);
    EXPECT_FLOAT_EQ(roots[2]->GetComponent<Image>()->fillAmount(), 0.3f);
    roots[2]->GetComponent<xImage>()->Fill(4);
    EXPECT_FLOAT_EQ(roots[2]->GetComponent<Image>()->fillAmount(), 1);

    Slider& slider = *roots[3]->GetComponent<Slider>();
    roots[3]->GetComponent<xSlider>()->AddValue(0.25f);
    // A step far past the end stops at the slider's maximum.
    roots[3]->GetComponent<xSlider>()->AddValue(5);
    EXPECT_FLOAT_EQ(slider.value(), slider.maxValue());
}

}  // namespace
}  // namespace Quarn
