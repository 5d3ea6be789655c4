// Pointer events: which object takes them, how they bubble, and where drags go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// One list for the whole process, so that recorders on different objects write into a single
// sequence and the order between objects can be compared.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Writes down every pointer event it hears, as "Object:event".
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    // Objects are told apart by name alone, so those in one test need different names.
    void Note(const char* what) { Heard().push_back(gameObject().name + ":" + what); }
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
    void OnDrag(const PointerEventData& d) override {
        // The position is cut to whole pixels and only x is kept, so drags in these tests move
        // sideways.
        Note(("drag " + std::to_string(static_cast<int>(d.position.x))).c_str());
    }
    void OnEndDrag(const PointerEventData&) override { Note("end"); }
};

// Hears clicks only.
struct ClickOnly : Component, IPointerClickHandler {
    void OnPointerClick(const PointerEventData&) override {
        Heard().push_back(gameObject().name + ":click");
    }
};

class PointerEventsTest : public UiTest {
protected:
    // The list outlives each fixture, and some tests end without taking their events, so it is
    // emptied before every test.
    PointerEventsTest() { Heard().clear(); }

    // An image with a recorder, 100 x 100 around a point of the canvas.
    static Image& Box(const char* name, Component& parent, Vector2 at) {
        // Both anchors are at the parent's lower left corner and the pivot is in the middle, so
        // the box at {120, 100} covers x from 70 to 170.
        auto& image = Make<Image>(name, parent, {{0, 0}, {0, 0}, at});
        image.gameObject().AddComponent<Recorder>();
        return image;
    }
    // Runs a frame first, so that input given since the last call has been handled, then empties
    // the list: each call gives only what is new.
    std::vector<std::string> Take() {
        world.Frame();
        std::vector<std::string> heard = Heard();
        Heard().clear();
        return heard;
    }
    using Events = std::vector<std::string>;
};

TEST_F(PointerEventsTest, TheUpperGraphicTakesTheClick) {
    Canvas& canvas = MakeCanvas();
    Box("Lower", canvas, {100, 100});
    Box("Upper", canvas, {120, 100});  // later in the hierarchy: drawn over the lower one
    // x = 110 lies in both boxes, which cover 50 to 150 and 70 to 170. Pointer 0 is a touch, so
    // the release also ends its hover and the exit comes last.
    PointerInput::Click(0, {110, 100});
    EXPECT_EQ(Take(),
              (Events{"Upper:enter", "Upper:down", "Upper:up", "Upper:click", "Upper:exit"}));
    PointerInput::Click(0, {60, 100});  // only the lower one is there
    EXPECT_EQ(Take(),
              (Events{"Lower:enter", "Lower:down", "Lower:up", "Lower:click", "Lower:exit"}));
}

TEST_F(PointerEventsTest, ACanvasOfAHigherSortOrderIsOnTopWhateverTheHierarchy) {
    Canvas& top = MakeCanvas("Top", 5);
    Canvas& bottom = MakeCanvas("Bottom", 0);
    Box("OnTop", top, {100, 100});
    Box("Below", bottom, {100, 100});
    PointerInput::Down(kMousePointerId, {100, 100});
    EXPECT_EQ(Take(), (Events{"OnTop:enter", "OnTop:down"}));
    // The order changes while the mouse is held down on OnTop, so the press and the release meet
    // different canvases.
    top.SetSortingOrder(-1);
    PointerInput::Up(kMousePointerId, {100, 100});
    PointerInput::Down(kMousePointerId, {100, 100});
    // The mouse stays over the canvas that is now on top.
    EXPECT_EQ(Take(), (Events{"OnTop:exit", "Below:enter", "OnTop:up", "Below:down"}));
}

TEST_F(PointerEventsTest, WhatLetsHitsThroughAndWhatDoesNot) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*setUp)(Image& upper);
        const char* taker;
    };
    const Case cases[] = {
        {"an ordinary upper graphic", [](Image&) {}, "Upper"},
        {"a graphic that takes no hits", [](Image& u) { u.SetRaycastTarget(false); }, "Lower"},
        {"a disabled graphic", [](Image& u) { u.SetEnabled(false); }, "Lower"},
        {"a group that does not block",
         [](Image& u) { u.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
         "Lower"},
        {"a group that is not interactable",
         [](Image& u) { u.gameObject().AddComponent<CanvasGroup>().SetInteractable(false); },
         "Lower"},
        {"a group that is switched off",
         [](Image& u) {
             auto& g = u.gameObject().AddComponent<CanvasGroup>();
             g.SetBlocksRaycasts(false);
             // Once disabled, the group no longer counts, so its setting to let hits through has
             // no effect and Upper takes the hit.
             g.SetEnabled(false);
         },
         "Upper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas& canvas = MakeCanvas();
        Box("Lower", canvas, {100, 100});
        c.setUp(Box("Upper", canvas, {100, 100}));
        PointerInput::Down(0, {100, 100});
        world.Frame();
        // ASSERT rather than EXPECT, because the next line reads the name through this pointer.
        ASSERT_NE(PointerInput::Hovered(0), nullptr);
        EXPECT_EQ(PointerInput::Hovered(0)->name, c.taker);
        // The touch is lifted and handled before the reset, so the next case does not start with
        // pointer 0 still down.
        PointerInput::Up(0, {100, 100});
        world.Frame();
        world.Reset();
    }
}

TEST_F(PointerEventsTest, AGroupThatIgnoresItsParentsBlocksBelowOneThatDoesNot) {
    Canvas& canvas = MakeCanvas();
    Box("Lower", canvas, {100, 100});
    // The panel stretches over the whole canvas, so positions below it match canvas positions, and
    // it has no graphic of its own to be hit.
    RectTransform& panel = Make("Panel", canvas, {{0, 0}, {1, 1}, {}, {0, 0}});
    panel.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Image& upper = Box("Upper", panel, {100, 100});
    // This cuts Upper off from the panel's group, whose setting would otherwise let the hit
    // through to Lower.
    upper.gameObject().AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
    PointerInput::Click(0, {100, 100});
    Events heard = Take();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "Upper:enter");
}

TEST_F(PointerEventsTest, EventsBubbleToTheNearestAncestorThatHearsThem) {
    Canvas& canvas = MakeCanvas();
    Image& card = Box("Card", canvas, {100, 100});
    // Each event looks for its own handler, upwards from the object that was hit. ClickOnly takes
    // only the click, so the press passes it and reaches the card.
    auto& clickable = Make<ClickOnly>("Clickable", card);
    Make<Text>("Label", *clickable.gameObject().GetComponent<RectTransform>());
    // The label is hit: the clickable hears the click, the card the rest.
    PointerInput::Click(0, {100, 100});
    EXPECT_EQ(Take(),
              (Events{"Card:enter", "Card:down", "Card:up", "Clickable:click", "Card:exit"}));
}

TEST_F(PointerEventsTest, ADragStaysWithTheObjectThatTookThePress) {
    Canvas& canvas = MakeCanvas();
    Box("Wheel", canvas, {100, 100});
    Box("Other", canvas, {400, 100});
    PointerInput::Down(kMousePointerId, {100, 100});
    // 5 pixels start no drag, and neither does this move give any event, as the mouse is still
    // over Wheel.
    PointerInput::Move(kMousePointerId, {105, 100});  // within the threshold: no drag yet
    PointerInput::Move(kMousePointerId, {400, 100});  // over the other box
    PointerInput::Move(kMousePointerId, {700, 100});  // over nothing
    PointerInput::Up(kMousePointerId, {400, 100});    // released over the other box
    // The move to 400 first updates the hover, then gives the begin and the first drag together. A
    // release at a new place counts as a move first, hence the second "drag 400" before the up.
    // There is no click, since the release is not over Wheel.
    EXPECT_EQ(Take(), (Events{"Wheel:enter", "Wheel:down", "Wheel:exit", "Other:enter",
                              "Wheel:begin", "Wheel:drag 400", "Other:exit", "Wheel:drag 700",
                              "Other:enter", "Wheel:drag 400", "Wheel:up", "Wheel:end"}));
}

TEST_F(PointerEventsTest, TwoTouchesDragTwoObjectsAtOnce) {
    Canvas& canvas = MakeCanvas();
    Box("Wheel", canvas, {100, 100});
    Image& pedal = Box("Pedal", canvas, {400, 100});
    PointerInput::Down(0, {100, 100});
    // Each pointer keeps its own hover, press and drag, so this press leaves the one on Wheel
    // alone.
    PointerInput::Down(1, {400, 100});
    // 20 pixels are enough to start a drag, and 420 is still inside Pedal, which ends at 450.
    PointerInput::Move(1, {420, 100});
    PointerInput::Move(0, {130, 100});
    PointerInput::Up(0, {130, 100});
    EXPECT_EQ(Take(), (Events{"Wheel:enter", "Wheel:down", "Pedal:enter", "Pedal:down",
                              "Pedal:begin", "Pedal:drag 420", "Wheel:begin", "Wheel:drag 130",
                              // Dragged by the object that hears the click, and released on
                              // it: still a click.
                              "Wheel:up", "Wheel:click", "Wheel:end", "Wheel:exit"}));
    // The object under a pressed touch goes away: the touch's later events reach nobody.
    Destroy(pedal.gameObject());
    // A frame lets the removal take effect before the touch moves again.
    world.Frame();
    PointerInput::Move(1, {450, 100});
    PointerInput::Up(1, {450, 100});
    EXPECT_EQ(Take(), Events{});
    // The release is still recorded for the pointer, although no object is left to hear it.
    EXPECT_FALSE(PointerInput::IsDown(1));
}

TEST_F(PointerEventsTest, AButtonThatIsNotInteractableGetsNoClick) {
    Canvas& canvas = MakeCanvas();
    Box("Behind", canvas, {100, 100});
    auto& button = Make<Button>("Button", canvas, {{0, 0}, {0, 0}, {100, 100}});
    // The image gives the button an area that pointers can hit.
    button.gameObject().AddComponent<Image>();
    int clicks = 0;
    button.onClick.AddListener(&clicks, [&clicks] { ++clicks; });
    PointerInput::Click(0, {100, 100});
    world.Frame();
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    PointerInput::Down(0, {100, 100});
    world.Frame();
    // A press does not turn the disabled state into Pressed.
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Disabled);
    PointerInput::Up(0, {100, 100});
    world.Frame();
    EXPECT_EQ(clicks, 1);
    // The list has not been emptied since the test began, so this covers the first click as well:
    // Behind heard neither.
    EXPECT_TRUE(Heard().empty()) << "the button still covers what is behind it";

    button.SetInteractable(true);
    auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    // The button's own flag is true again, so the refusal can come only from the group on the
    // canvas.
    EXPECT_FALSE(button.IsInteractable()) << "a group above it says no";
}

TEST_F(PointerEventsTest, AButtonShowsHighlightAndPress) {
    Canvas& canvas = MakeCanvas();
    auto& button = Make<Button>("Button", canvas, {{0, 0}, {0, 0}, {100, 100}});
    button.gameObject().AddComponent<Image>();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
    // Only the mouse can hover without a press, so highlighting is tested with it and not with a
    // touch.
    PointerInput::Move(kMousePointerId, {100, 100});
    world.Frame();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Highlighted);
    PointerInput::Down(kMousePointerId, {100, 100});
    world.Frame();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(button.StateColor(), button.colors().pressedColor);
    // The mouse is still held down, but a button from 50 to 150 no longer looks pressed once the
    // pointer has left it.
    PointerInput::Move(kMousePointerId, {300, 300});
    world.Frame();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
}

TEST_F(PointerEventsTest, AHandlerThatThrowsIsOneExceptionLine) {
    struct Throws : Component, IPointerDownHandler {
        void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    Canvas& canvas = MakeCanvas();
    Image& box = Box("Box", canvas, {100, 100});
    // Recorder and Throws sit on the same object, so both are called for the one press.
    box.gameObject().AddComponent<Throws>();
    PointerInput::Click(0, {100, 100});
    Events heard = Take();
    EXPECT_EQ(log.Count(LogType::Exception), 1);
    // The exception stops neither the Recorder's own down nor the later events of the click.
    EXPECT_EQ(heard, (Events{"Box:enter", "Box:down", "Box:up", "Box:click", "Box:exit"}));
}

}  // namespace
}  // namespace Quarn::Engine::Testing
