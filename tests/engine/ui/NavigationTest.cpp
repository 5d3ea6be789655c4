// Keyboard and pad navigation: where a direction takes the focus, what Enter and Escape do, the
// slider's keys, the dropdown's list and the scroll view's bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiScreen.h"

namespace Quarn::Engine::Testing {
namespace {

// What the keys hold this frame, for the tests that play frames.
NavigationInput& Held() {
    static NavigationInput held;
    return held;
}

class NavigationTest : public UiTest {
protected:
    NavigationTest() {
        Held() = {};
        UiNavigation::SetSource([] {
            NavigationInput in = Held();
            Held().submit = Held().cancel = false;
            Held().wheel = 0;
            return in;
        });
    }
    ~NavigationTest() override { UiNavigation::SetSource(nullptr); }

    // A button with a picture, centred on (x, y) of the screen.
    template <class T = Button>
    static T& Control(const char* name, Component& parent, float x, float y, float w = 100,
                      float h = 60) {
        T& c = Make<T>(name, parent, {{0, 0}, {0, 0}, {x, y}, {w, h}});
        c.gameObject().template AddComponent<Image>();
        return c;
    }
    static std::string FocusName() {
        Selectable* s = UiNavigation::focused();
        return s ? s->gameObject().name : "(none)";
    }
};

TEST_F(NavigationTest, ADirectionTakesTheFocusToTheNearestControlThatWay) {
    Canvas& canvas = MakeCanvas();
    //   A  B  C     G
    //   D  E  F
    //                 H
    //     [   W   ]
    Control("A", canvas, 100, 500);
    Button& b = Control("B", canvas, 300, 500);
    Control("C", canvas, 500, 500);
    Control("D", canvas, 100, 300);
    Control("E", canvas, 300, 300);
    Control("F", canvas, 500, 300);
    Control("G", canvas, 650, 480, 60, 40);
    Control("H", canvas, 700, 200, 60, 100);
    Control("W", canvas, 300, 100, 500, 60);
    Control("Off", canvas, 300, 400).SetInteractable(false);
    world.Frame();
    using D = MoveDirection;
    const struct {
        const char* from;
        D direction;
        const char* to;
    } cases[] = {
        {"A", D::Right, "B"}, {"B", D::Down, "E"},   // straight through the disabled one
        {"E", D::Left, "D"},  {"D", D::Up, "A"},     // in line beats a nearer diagonal
        {"C", D::Right, "G"}, {"F", D::Right, "H"},  // the one level with it, not the nearer
        {"F", D::Down, "W"},  {"W", D::Up, "E"},     // of three in line, the nearest centre
        {"A", D::Left, "A"},  {"A", D::Up, "A"},     // nothing that way: it stays
        {"H", D::Left, "F"},  {"G", D::Down, "H"},
    };
    for (const auto& c : cases) {
        GameObject* from = world.Find(std::string("Canvas/") + c.from);
        ASSERT_NE(from, nullptr) << c.from;
        UiNavigation::Select(from->GetComponent<Selectable>(), true);
        UiNavigation::Move(c.direction);
        EXPECT_EQ(FocusName(), c.to) << "from " << c.from << " " << static_cast<int>(c.direction);
    }
    // A shown focus highlights its control.
    UiNavigation::Select(&b, true);
    EXPECT_EQ(b.currentSelectionState(), SelectionState::Highlighted);
    UiNavigation::PointerUsed();
    EXPECT_EQ(b.currentSelectionState(), SelectionState::Normal);
}

TEST_F(NavigationTest, TheFirstKeyShowsTheFocusOnTheScreensFirstControlWithoutActing) {
    Canvas& canvas = MakeCanvas();
    int clicks = 0;
    Button& first = Control("First", canvas, 100, 500);
    Button& second = Control("Second", canvas, 100, 300);
    for (Button* b : {&first, &second}) b->onClick.AddListener(b, [&clicks] { ++clicks; });
    world.Frame();
    EXPECT_FALSE(UiNavigation::focusShown());
    Held().submit = true;
    world.Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(UiNavigation::shownFocus(), &first);
    Held().submit = true;
    world.Frame();
    EXPECT_EQ(clicks, 1);

    // The screen may choose its first control; the pointer hides the focus and, over a control,
    // moves it there for the next key.
    UiNavigation::Reset();
    canvas.gameObject().AddComponent<UiScreen>().SetFirstSelected(&second.gameObject());
    UiNavigation::Move(MoveDirection::Up);
    EXPECT_EQ(UiNavigation::shownFocus(), &second);
    PointerInput::Move(kMousePointerId, {100, 500});
    world.Frame();
    EXPECT_EQ(UiNavigation::shownFocus(), nullptr);
    UiNavigation::Move(MoveDirection::Down);
    EXPECT_EQ(UiNavigation::shownFocus(), &first);
}

TEST_F(NavigationTest, EnterPressesTheFocusedControlAndEscapeGoesBackThroughTheTopmostScreen) {
    Canvas& canvas = MakeCanvas();
    std::vector<std::string> heard;
    auto& main = canvas.gameObject().AddComponent<UiScreen>();
    main.onBack.AddListener(&main, [&heard] { heard.push_back("screen back"); });
    Button& play = Control("Play", canvas, 100, 500);
    play.onClick.AddListener(&play, [&heard] { heard.push_back("play"); });
    auto& music = Control<Toggle>("Music", canvas, 100, 400);
    auto& check = Make<Image>("Check", music, {{0, 0}, {1, 1}, {}, {-8, -8}});
    music.SetGraphic(&check);
    Dropdown& quality = Control<Dropdown>("Quality", canvas, 100, 300);
    quality.AddOptions(std::vector<std::string>{"Low", "High"});

    // A window over the screen, with a screen of its own.
    auto& window = Make("Window", canvas, {{0, 0}, {0, 0}, {500, 300}, {300, 300}});
    auto& popup = window.gameObject().AddComponent<UiScreen>();
    popup.onBack.AddListener(&popup, [&heard] { heard.push_back("window back"); });
    Button& ok = Control("OK", window, 100, 150);
    Button& close = Control("Close", window, 200, 150);
    popup.SetFirstSelected(&close.gameObject());
    window.gameObject().SetActive(false);
    world.Frame();

    UiNavigation::Select(&play, true);
    UiNavigation::Submit();
    UiNavigation::Move(MoveDirection::Down);
    UiNavigation::Submit();
    EXPECT_FALSE(music.isOn());
    EXPECT_FALSE(check.enabled()) << "the checkmark is drawn exactly while it is on";
    UiNavigation::Move(MoveDirection::Down);
    UiNavigation::Submit();
    EXPECT_TRUE(quality.IsExpanded());
    UiNavigation::Cancel();  // the open list takes Escape first
    EXPECT_FALSE(quality.IsExpanded());
    EXPECT_EQ(UiNavigation::shownFocus(), &quality);
    UiNavigation::Cancel();
    EXPECT_EQ(heard, (std::vector<std::string>{"play", "screen back"}));

    // The window opening takes the focus to its first control, keeps it there and goes back first.
    heard.clear();
    window.gameObject().SetActive(true);
    world.Frame();
    EXPECT_EQ(UiNavigation::shownFocus(), &close);
    UiNavigation::Move(MoveDirection::Left);
    EXPECT_EQ(UiNavigation::shownFocus(), &ok);
    UiNavigation::Move(MoveDirection::Left);  // not out to the screen below
    EXPECT_EQ(UiNavigation::shownFocus(), &ok);
    UiNavigation::Cancel();
    EXPECT_EQ(heard, (std::vector<std::string>{"window back"}));

    // Closed, it gives the focus back to the control the screen had focused.
    window.gameObject().SetActive(false);
    world.Frame();
    EXPECT_EQ(UiNavigation::shownFocus(), &quality);
}

TEST_F(NavigationTest, AControlThatGoesInactiveHandsTheFocusToTheNearestOther) {
    Canvas& canvas = MakeCanvas();
    Control("Top", canvas, 100, 500);
    Button& middle = Control("Middle", canvas, 100, 300);
    Button& near = Control("Near", canvas, 120, 200);
    world.Frame();
    UiNavigation::Select(&middle, true);
    middle.gameObject().SetActive(false);
    world.Frame();
    EXPECT_EQ(UiNavigation::shownFocus(), &near);
    near.SetInteractable(false);
    world.Frame();
    EXPECT_EQ(FocusName(), "Top");
}

TEST_F(NavigationTest, ACanvasThatKeepsItsKeysIsPassedOver) {
    Canvas& hud = MakeCanvas("Hud", 5);
    hud.SetNavigation(false);
    hud.gameObject().AddComponent<UiScreen>();
    Control("Pause", hud, 100, 500);
    // Below an object that is no part of the UI.
    Canvas& menu = MakeCanvas("Menu");
    menu.transform().SetParent(&GameObject::Create("Screens").transform(), false);
    int back = 0;
    auto& menuScreen = menu.gameObject().AddComponent<UiScreen>();
    menuScreen.onBack.AddListener(&menuScreen, [&back] { ++back; });
    Control("Play", menu, 100, 300);
    world.Frame();
    UiNavigation::Move(MoveDirection::Down);
    EXPECT_EQ(FocusName(), "Play");
    UiNavigation::Cancel();
    EXPECT_EQ(back, 1);
}

TEST_F(NavigationTest, AFocusedSliderTakesLeftAndRightAndHeldKeysRepeat) {
    Canvas& canvas = MakeCanvas();
    Button& above = Control("Above", canvas, 200, 500);
    auto& slider = Control<Slider>("Volume", canvas, 200, 400, 300, 30);
    auto& steps = Control<Slider>("Steps", canvas, 200, 300, 300, 30);
    steps.SetMaxValue(3);
    steps.SetWholeNumbers(true);
    auto& fill = Make("Fill", slider, {{0, 0}, {1, 1}, {}, {0, 0}});
    slider.SetFillRect(&fill);
    slider.SetValue(0.5f);
    world.Frame();
    EXPECT_FLOAT_EQ(fill.ScreenRect().width, 150);

    UiNavigation::Select(&slider, true);
    const struct {
        MoveDirection key;
        const char* focus;
        float volume, steps;
    } cases[] = {
        {MoveDirection::Right, "Volume", 0.6f, 0}, {MoveDirection::Left, "Volume", 0.5f, 0},
        {MoveDirection::Down, "Steps", 0.5f, 0},   {MoveDirection::Right, "Steps", 0.5f, 1},
        {MoveDirection::Left, "Steps", 0.5f, 0},   {MoveDirection::Left, "Steps", 0.5f, 0},
        {MoveDirection::Up, "Volume", 0.5f, 0},    {MoveDirection::Up, "Above", 0.5f, 0},
    };
    for (const auto& c : cases) {
        UiNavigation::Move(c.key);
        EXPECT_EQ(FocusName(), c.focus);
        EXPECT_NEAR(slider.value(), c.volume, 1e-5f);
        EXPECT_EQ(steps.value(), c.steps);
    }
    EXPECT_EQ(UiNavigation::focused(), &above);

    // Held, a direction acts once, then after the delay once an interval.
    UiNavigation::Select(&slider, true);
    Held().direction = {1, 0};
    float seconds = 0;
    const float dt = 1.0f / 60;
    while (seconds < UiNavigation::repeatDelay + 2.5f * UiNavigation::repeatInterval) {
        world.Frame();
        seconds += dt;
    }
    Held().direction = {};
    world.Frame();
    EXPECT_NEAR(slider.value(), 0.5f + 0.1f * 4, 1e-5f);  // the press, then three repeats
    EXPECT_FLOAT_EQ(fill.ScreenRect().width, 270);
}

TEST_F(NavigationTest, ADropdownsListOpensOverEverythingAndClosesOnAChoiceEscapeOrAPressOutside) {
    Canvas& canvas = MakeCanvas("Canvas", 7);
    Dropdown& dropdown = Control<Dropdown>("Quality", canvas, 200, 500, 200, 40);
    auto& caption = Make<Text>("Caption", dropdown, {{0, 0}, {1, 1}, {}, {0, 0}});
    dropdown.SetCaptionText(&caption);
    dropdown.AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    dropdown.SetValue(1);
    std::vector<int> heard;
    dropdown.onValueChanged.AddListener(&dropdown, [&heard](int v) { heard.push_back(v); });
    Button& other = Control("Other", canvas, 600, 100);
    int otherClicks = 0;
    other.onClick.AddListener(&other, [&otherClicks] { ++otherClicks; });
    world.Frame();

    // Opened by a click: a row a option under the dropdown, on the topmost canvas.
    PointerInput::Click(kMousePointerId, {200, 500});
    world.Frame();
    ASSERT_TRUE(dropdown.IsExpanded());
    GameObject* list = dropdown.list();
    EXPECT_GT(list->GetComponent<Canvas>()->sortingOrder(), canvas.sortingOrder());
    std::vector<Text*> texts;
    list->GetComponentsInChildren(texts);
    std::vector<std::string> shown;
    shown.reserve(texts.size());
    for (Text* t : texts) shown.push_back(t->text());
    EXPECT_EQ(shown, (std::vector<std::string>{"Low", "\u2713", "Medium", "High"}));
    Graphic* hit = UiLayout::Raycast({200, 500 - 20 - 40 - 20});  // the second row
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().transform().GetSiblingIndex(), 1);

    // By keys: the focus starts on the chosen row; Enter takes the one below.
    UiNavigation::Move(MoveDirection::Down);  // shows it
    UiNavigation::Move(MoveDirection::Down);
    UiNavigation::Submit();
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(caption.text(), "High");
    EXPECT_EQ(UiNavigation::shownFocus(), &dropdown);

    // Escape and a press outside close it unchosen, and the press reaches nothing below.
    UiNavigation::Submit();
    ASSERT_TRUE(dropdown.IsExpanded());
    UiNavigation::Cancel();
    EXPECT_FALSE(dropdown.IsExpanded());
    UiNavigation::Submit();
    world.Frame();
    PointerInput::Click(kMousePointerId, {600, 100});
    world.Frame();
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    world.Frame();
    EXPECT_EQ(world.Find("Dropdown List"), nullptr) << "the closed list is destroyed";

    // Near the bottom of the screen it opens upwards; the dropdown going away closes it.
    dropdown.gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({200, 40});
    dropdown.Show();
    const Rect panel = dropdown.list()
                           ->transform()
                           .GetChild(1)
                           .gameObject()
                           .GetComponent<RectTransform>()
                           ->ScreenRect();
    EXPECT_FLOAT_EQ(panel.y, 60);
    EXPECT_FLOAT_EQ(panel.height, 120);
    dropdown.gameObject().SetActive(false);
    EXPECT_FALSE(dropdown.IsExpanded());

    // A list destroyed from outside (a level going) is closed; a dropdown destroyed takes its
    // list with it.
    dropdown.gameObject().SetActive(true);
    dropdown.Show();
    Destroy(*dropdown.list());
    world.Frame();
    EXPECT_FALSE(dropdown.IsExpanded());
    dropdown.Show();
    ASSERT_TRUE(dropdown.IsExpanded());
    Destroy(dropdown.gameObject());
    world.Frame();
    EXPECT_EQ(world.Find("Dropdown List"), nullptr);
}

class ScrollViewTest : public NavigationTest {
protected:
    // A 200 x 200 viewport at (100, 100) over a column of six 100-high buttons.
    ScrollViewTest() {
        Canvas& canvas = MakeCanvas();
        auto& viewport = Make("View", canvas, {{0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0}});
        viewport.gameObject().AddComponent<Image>();
        view = &viewport.gameObject().AddComponent<ScrollView>();
        content = &Make("Content", viewport, {{0, 1}, {1, 1}, {}, {0, 600}, {0.5f, 1}});
        view->SetContent(content);
        for (int i = 0; i < 6; ++i) {
            auto& b = Make<Button>(
                names[i], *content,
                {{0, 1}, {1, 1}, {0, -100.0f * static_cast<float>(i)}, {0, 100}, {0.5f, 1}});
            b.gameObject().AddComponent<Image>();
            b.onClick.AddListener(&b, [this, i] { clicked.push_back(i); });
            rows.push_back(&b);
        }
        world.Frame();
    }
    float Top() const { return content->ScreenRect().y + content->ScreenRect().height; }

    static constexpr const char* names[] = {"0", "1", "2", "3", "4", "5"};
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> rows;
    std::vector<int> clicked;
};

TEST_F(ScrollViewTest, TheContentStaysWithinItsBoundsAndOnlyWhatTheViewportShowsTakesHits) {
    EXPECT_FLOAT_EQ(Top(), 300);
    const struct {
        Vector2 by;
        float top, normalized;
    } cases[] = {
        {{0, -50}, 300, 0},                               // nothing above the top
        {{0, 150}, 450, 0.375f}, {{90, 0}, 450, 0.375f},  // it does not scroll across
        {{0, 1000}, 700, 1},                              // the bottom row at the viewport's bottom
        {{0, -2000}, 300, 0},
    };
    for (const auto& c : cases) {
        view->ScrollBy(c.by);
        EXPECT_FLOAT_EQ(Top(), c.top) << c.by.y;
        EXPECT_FLOAT_EQ(view->normalizedPosition().y, c.normalized) << c.by.y;
    }
    // The third row lies below the viewport: no hit there. A wheel step down scrolls 40.
    EXPECT_EQ(UiLayout::Raycast({200, 50}), nullptr);
    EXPECT_EQ(UiLayout::Raycast({200, 150})->gameObject().name, "1");
    PointerInput::Move(kMousePointerId, {200, 200});
    Held().wheel = -1;
    world.Frame();
    EXPECT_FLOAT_EQ(Top(), 340);

    // Content that shrinks below the viewport goes back to its top.
    content->SetSizeDelta({0, 150});
    world.Frame();
    EXPECT_FLOAT_EQ(Top(), 300);
}

TEST_F(ScrollViewTest, ADragScrollsWithoutClickingAndTheFocusedRowIsScrolledIntoView) {
    PointerInput::Down(kMousePointerId, {200, 150});
    for (int y = 170; y <= 250; y += 20) {
        PointerInput::Move(kMousePointerId, {200, static_cast<float>(y)});
        world.Frame();
    }
    PointerInput::Up(kMousePointerId, {200, 250});
    world.Frame();
    EXPECT_TRUE(clicked.empty());
    EXPECT_GT(Top(), 300);
    view->ScrollBy({0, -1000});

    UiNavigation::Select(rows[0], true);
    for (int i = 0; i < 4; ++i) UiNavigation::Move(MoveDirection::Down);
    EXPECT_EQ(UiNavigation::shownFocus(), rows[4]);
    const Rect shown = rows[4]->gameObject().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(shown.y, 100) << "the row just inside the viewport's bottom";
    UiNavigation::Move(MoveDirection::Up);
    UiNavigation::Move(MoveDirection::Up);
    UiNavigation::Move(MoveDirection::Up);
    EXPECT_FLOAT_EQ(rows[1]->gameObject().GetComponent<RectTransform>()->ScreenRect().y + 100, 300);
    UiNavigation::Submit();
    EXPECT_EQ(clicked, (std::vector<int>{1}));
}

}  // namespace
}  // namespace Quarn::Engine::Testing
