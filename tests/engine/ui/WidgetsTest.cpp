// The controls' values and events, and what scene data may set on the UI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFixture.h"

namespace Quarn::Engine::Testing {
namespace {

class WidgetsTest : public UiTest {
protected:
    // Loads one widget under a canvas and returns the SceneError's message, or an empty string
    // when the load succeeds. The components text lands on the fourth line of the JSON, and the
    // test of bad values looks for that number, so a line added above it would break that test.
    std::string LoadError(const std::string& components) {
        try {
            LoadText(R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Widget",
     "components": [)" + components +
                         R"(]}
  ]}
]})",
                     "levels/Ui.json");
        } catch (const SceneError& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(WidgetsTest, TogglesOfAGroupAreExclusive) {
    Canvas& canvas = MakeCanvas();
    auto& group = canvas.gameObject().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        // Centres at x 100, 250 and 400 with the default width of 100 leave gaps, so a click at
        // 250 can only hit the second.
        auto& t = Make<Toggle>("Toggle", canvas, {{0, 0}, {0, 0}, {100.0f + 150 * i, 100}});
        t.gameObject().AddComponent<Image>();
        // State is set before the group and the listener are attached, so heard holds just what
        // the clicks cause.
        t.SetIsOn(i == 0);
        t.SetGroup(&group);
        t.onValueChanged.AddListener(&t, [&heard, i](bool on) {
            heard.push_back(std::to_string(i) + (on ? " on" : " off"));
        });
        toggles.push_back(&t);
    }
    PointerInput::Click(0, {250, 100});
    world.Frame();
    // The order counts: the toggle that was on reports off before the clicked one reports on.
    EXPECT_EQ(heard, (std::vector<std::string>{"0 off", "1 on"}));
    EXPECT_TRUE(toggles[1]->isOn());
    heard.clear();
    PointerInput::Click(0, {250, 100});  // the one that is on stays on
    world.Frame();
    EXPECT_TRUE(heard.empty());
    group.SetAllowSwitchOff(true);
    PointerInput::Click(0, {250, 100});
    world.Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"1 off"}));
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(WidgetsTest, ASliderKeepsItsValueInRangeAndFollowsThePointer) {
    Canvas& canvas = MakeCanvas();
    // Centred on x 200 and 200 wide, the slider spans x 100 to 300.
    auto& slider = Make<Slider>("Slider", canvas, {{0, 0}, {0, 0}, {200, 100}, {200, 20}});
    slider.gameObject().AddComponent<Image>();
    std::vector<float> heard;
    slider.onValueChanged.AddListener(&slider, [&heard](float v) { heard.push_back(v); });
    slider.SetMaxValue(10);
    // 12 is cut to 10, and -3 further down to 0. Events carry the value after clamping.
    slider.SetValue(12);
    EXPECT_EQ(slider.value(), 10);
    slider.SetValue(10);  // unchanged: no event
    slider.SetValue(-3);
    EXPECT_EQ(heard, (std::vector<float>{10, 0}));
    slider.SetWholeNumbers(true);
    slider.SetValue(2.6f);
    EXPECT_EQ(slider.value(), 3);

    heard.clear();
    // (120 - 100) / 200 of a range of 10 gives 1, and x 300 gives the full 10. Whole numbers are
    // still on, so both can be compared exactly; the release adds no event.
    PointerInput::Down(0, {120, 100});  // a tenth across
    PointerInput::Move(0, {300, 100});  // dragged past the right edge
    PointerInput::Up(0, {300, 100});
    world.Frame();
    EXPECT_EQ(heard, (std::vector<float>{1, 10}));
    slider.SetInteractable(false);
    // x 100 is the left end and would set 0, so a value still at 10 shows that the click was
    // ignored.
    PointerInput::Click(0, {100, 100});
    world.Frame();
    EXPECT_EQ(slider.value(), 10);
}

TEST_F(WidgetsTest, ADropdownKeepsItsValueWithinItsOptionsAndShowsItInTheCaption) {
    Canvas& canvas = MakeCanvas();
    auto& dropdown = Make<Dropdown>("Dropdown", canvas);
    auto& caption = Make<Text>("Caption", dropdown);
    dropdown.SetCaptionText(&caption);
    std::vector<int> heard;
    dropdown.onValueChanged.AddListener(&dropdown, [&heard](int v) { heard.push_back(v); });
    dropdown.AddOptions(std::vector<std::string>{"ENGLISH", "DEUTSCH", "FRANÇAIS"});
    // Adding options fills the caption with the one at index 0 and raises no event.
    EXPECT_EQ(caption.text(), "ENGLISH");
    // Three options allow 0 to 2: 7 becomes 2, then -1 becomes 0, each with one event.
    dropdown.SetValue(7);
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(caption.text(), "FRANÇAIS");
    dropdown.SetValue(-1);
    dropdown.SetValue(0);  // already 0
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
    dropdown.SetValueWithoutNotify(1);
    EXPECT_EQ(caption.text(), "DEUTSCH");
    dropdown.ClearOptions();
    // Clearing takes the value from 1 back to 0 silently, and with no options even 3 ends as 0;
    // the count of 2 at the end covers both.
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(caption.text(), "");
    dropdown.SetValue(3);
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(WidgetsTest, WidgetsComeFromSceneDataWiredToOneAnother) {
    LoadText(R"({"objects": [
  {"name": "Canvas", "components": [
    {"type": "Canvas", "scaleMode": 1, "referenceResolution": [400, 300], "sortingOrder": 2}
   ], "children": [
    {"name": "Label", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "anchoredPosition": [0, 20, 5],
       "sizeDelta": [0, 40], "pivot": [0.5, 0]},
      {"type": "Text", "text": "Hallo", "fontSize": 20, "alignment": 4, "color": [1, 0, 0]}
    ]},
    {"name": "Choice", "components": [
      {"type": "Dropdown", "options": [{"text": "A"}, {"text": "B"}], "value": 5,
       "captionText": {"ref": "Canvas/Label", "component": "Text"}},
      {"type": "Image", "imageType": 1, "fillAmount": 0.25, "fillOrigin": 2}
    ]}
  ]}
]})");
    world.Frame();
    auto* label = world.Find("Canvas/Label")->GetComponent<RectTransform>();
    EXPECT_EQ(label->anchoredPosition3D(), (Vector3{0, 20, 5}));
    // An 800 x 600 screen over a 400 x 300 reference gives a scale of 2. The label stretches
    // across all 400 units, and its bottom pivot sits 20 up with a height of 40; doubled, that is
    // 800 wide, 40 up and 80 high.
    EXPECT_EQ(label->ScreenRect(), (Rect{0, 40, 800, 80}));
    auto* choice = world.Find("Canvas/Choice")->GetComponent<Dropdown>();
    // The loaded 5 is cut to the last index, 1, so the caption shows B in place of its own text.
    EXPECT_EQ(choice->value(), 1);
    EXPECT_EQ(world.Find("Canvas/Label")->GetComponent<Text>()->text(), "B");
    EXPECT_EQ(world.Find("Canvas/Choice")->GetComponent<Image>()->fillAmount(), 0.25f);
}

TEST_F(WidgetsTest, BadSceneValuesAreLoadErrorsNamingFileAndLine) {
    struct Case {
        const char* component;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"type": "RectTransform", "pivot": [0.5]})", "expected a list of 2 numbers"},
        {R"({"type": "RectTransform", "anchoredPosition": [1, 2, 3, 4]})",
         "expected a list of 2 or 3 numbers"},
        {R"({"type": "Text", "fontSize": 0})", "must be above 0"},
        {R"({"type": "Text", "alignment": 9})", "must be 0..8"},
        {R"({"type": "Image", "fillAmount": 1.5})", "must lie in 0..1"},
        {R"({"type": "Image", "imageType": 3})", "must be 0 (simple), 1 (filled) or 2 (sliced)"},
        {R"({"type": "Canvas", "scaleFactor": 0})", "must be finite, above 0"},
        {R"({"type": "Canvas", "referenceResolution": [800, -1]})", "both axes must be finite"},
        {R"({"type": "CanvasGroup", "alpha": 2})", "must lie in 0..1"},
        {R"({"type": "GridLayoutGroup", "columns": -1})", "must not be below 0"},
        {R"({"type": "Slider", "value": "high"})", "expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // A load that raises no error returns an empty string, so both searches below fail instead
        // of passing unnoticed.
        std::string error = LoadError(c.component);
        EXPECT_NE(error.find("levels/Ui.json:4"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST_F(WidgetsTest, BadValuesSetInCodeAreRefusedWithOneErrorLine) {
    Canvas& canvas = MakeCanvas();
    RectTransform& r = Make("Box", canvas);
    r.SetSizeDelta({std::nanf(""), 1});
    EXPECT_EQ(r.sizeDelta(), (Vector2{100, 100}));
    canvas.SetScaleFactor(-1);
    auto& text = Make<Text>("Label", canvas);
    text.SetFontSize(0);
    // One line each for the NaN size, the scale of -1 and the font size of 0. Each refused setter
    // leaves the earlier value alone: 100 x 100 came from RectSpec, 1 and 14 were there before the
    // calls.
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_TRUE(log.Contains(LogType::Error, "Text.fontSize on \"Label\": refused 0"));
    EXPECT_EQ(canvas.scaleFactor(), 1);
    EXPECT_EQ(text.fontSize(), 14);
}

}  // namespace
}  // namespace Quarn::Engine::Testing
