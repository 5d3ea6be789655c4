// The rectangle layout against hand-worked cases, and its cache: a rectangle is worked out again
// only when something it depends on changed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiLayout.h"

namespace Quarn::Engine::Testing {
namespace {

// One canvas setting, a chain of nested rectangles and the place where the last one should end up
// on a screen of 800 x 600 pixels, with y counted upwards from the lower edge.
struct LayoutCase {
    const char* name;
    CanvasScaleMode mode;
    float factor;
    // Zero in the cases of constant pixel size, which do not use it.
    Vector2 reference;
    float match;
    std::vector<RectSpec> chain;  // each the child of the one before, the first the canvas's
    int innerCanvasAt;            // the chain element that also carries a canvas, or -1
    // Set on the first element only, so a longer chain shows that a child inherits the scale of
    // its parent.
    float localScale;             // of the first chain element
    Rect expected;                // the last element, in pixels
};

// The two screen ratios are blended as powers: 2^0.5 * 1^0.5 is the root of 2, where a plain
// average would give 1.5. This has to stand above the table, because both are initialised in the
// order they are written.
const float kRoot2 = std::sqrt(2.0f);

// An empty spec means 100 x 100 units with anchors and pivot in the middle. At factor 2 the canvas
// is 400 x 300 units: an offset of 10 puts the centre at 210, which is pixel 420, and 200 pixels
// of width then start at 320. In the inner canvas case 10 units become 20 pixels and not 40, so
// the factor is applied once.
const LayoutCase kCases[] = {
    {"centred by default",
     CanvasScaleMode::ConstantPixelSize,
     1,
     {},
     0,
     {{}},
     -1,
     1,
     {350, 250, 100, 100}},
    {"stretched over the whole canvas",
     CanvasScaleMode::ConstantPixelSize,
     1,
     {},
     0,
     {{{0, 0}, {1, 1}, {}, {0, 0}}},
     -1,
     1,
     {0, 0, 800, 600}},
    {"stretched with margins",
     CanvasScaleMode::ConstantPixelSize,
     1,
     {},
     0,
     {{{0, 0}, {1, 1}, {}, {-20, -40}}},
     -1,
     1,
     {10, 20, 780, 560}},
    {"lower left pivot at the upper right anchor",
     CanvasScaleMode::ConstantPixelSize,
     1,
     {},
     0,
     {{{1, 1}, {1, 1}, {-50, -30}, {40, 20}, {0, 0}}},
     -1,
     1,
     {750, 570, 40, 20}},
    {"right pivot at the left edge",
     CanvasScaleMode::ConstantPixelSize,
     1,
     {},
     0,
     {{{0, 0.5f}, {0, 0.5f}, {200, 0}, {100, 50}, {1, 0.5f}}},
     -1,
     1,
     {100, 275, 100, 50}},
    {"constant scale factor 2",
     CanvasScaleMode::ConstantPixelSize,
     2,
     {},
     0,
     {{{0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}}},
     -1,
     1,
     {320, 200, 200, 200}},
    {"screen twice the reference width, matching the width",
     CanvasScaleMode::ScaleWithScreenSize,
     1,
     {400, 600},
     0,
     {{}},
     -1,
     1,
     {300, 200, 200, 200}},
    {"matching halfway between a width of 2 and a height of 1",
     CanvasScaleMode::ScaleWithScreenSize,
     1,
     {400, 600},
     0.5f,
     {{}},
     -1,
     1,
     {400 - 50 * kRoot2, 300 - 50 * kRoot2, 100 * kRoot2, 100 * kRoot2}},
    {"stretched across a stretched parent",
     CanvasScaleMode::ConstantPixelSize,
     1,
     {},
     0,
     {{{0, 0}, {0.5f, 1}, {}, {0, 0}}, {{0.25f, 0}, {0.75f, 0}, {0, 10}, {0, 50}, {0.5f, 0}}},
     -1,
     1,
     {100, 10, 200, 50}},
    {"inside an inner canvas, at the outer canvas's scale",
     CanvasScaleMode::ConstantPixelSize,
     2,
     {},
     0,
     {{}, {{0, 0}, {1, 1}, {}, {0, 0}}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10}}},
     0,
     1,
     {390, 290, 20, 20}},
    {"under a half scale",
     CanvasScaleMode::ConstantPixelSize,
     1,
     {},
     0,
     {{}, {}},
     -1,
     0.5f,
     {375, 275, 50, 50}},
};

class RectLayoutTest : public UiTest {};

TEST_F(RectLayoutTest, RectanglesFollowAnchorsPivotsAndScales) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Canvas& canvas = MakeCanvas();
        canvas.SetScaleMode(c.mode);
        canvas.SetScaleFactor(c.factor);
        // A reference of zero is no size to scale against, so it is set only for the mode that
        // uses it.
        if (c.mode == CanvasScaleMode::ScaleWithScreenSize)
            canvas.SetReferenceResolution(c.reference);
        canvas.SetMatchWidthOrHeight(c.match);
        Component* parent = &canvas;
        RectTransform* last = nullptr;
        for (std::size_t i = 0; i < c.chain.size(); ++i) {
            last = &Make("Part", *parent, c.chain[i]);
            // The canvas goes onto the element before its children are made, so they are created
            // below the inner canvas.
            if (static_cast<int>(i) == c.innerCanvasAt) last->gameObject().AddComponent<Canvas>();
            if (i == 0) last->transform().SetLocalScale({c.localScale, c.localScale, 1});
            parent = last;
        }
        world.Frame();
        Rect r = last->ScreenRect();
        // The root of 2 makes some results inexact, so a small tolerance is allowed.
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
        // Each case starts with an empty world and makes its own canvas.
        world.Reset();
    }
}

TEST_F(RectLayoutTest, OnlyWhatChangedIsWorkedOutAgain) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = Make("Panel", canvas, {{0, 0}, {1, 1}, {}, {0, 0}});
    RectTransform& inside = Make("Inside", panel);
    RectTransform& beside = Make("Beside", canvas);
    // The first frame lays everything out once; only later work is compared.
    world.Frame();
    // Reads the counters anew at each call, in the order panel, inside, beside, while counts keeps
    // an earlier copy to compare with.
    const auto before = [&] {
        return std::vector<std::uint64_t>{panel.LayoutCount(), inside.LayoutCount(),
                                          beside.LayoutCount()};
    };
    auto counts = before();
    world.Run(3);
    EXPECT_EQ(before(), counts) << "nothing moved";

    panel.SetSizeDelta({-100, 0});  // the panel and what it holds, not its sibling
    world.Frame();
    EXPECT_EQ(before(), (std::vector<std::uint64_t>{counts[0] + 1, counts[1] + 1, counts[2]}));
    // The panel shrinks evenly around x = 400, so the rectangle inside ends where it was, although
    // it was worked out again.
    EXPECT_EQ(inside.ScreenRect(), (Rect{350, 250, 100, 100}));
    EXPECT_EQ(panel.ScreenRect(), (Rect{50, 0, 700, 600}));

    counts = before();
    beside.transform().SetLocalScale({2, 2, 1});  // a scale set on the transform is seen too
    world.Frame();
    EXPECT_EQ(before(), (std::vector<std::uint64_t>{counts[0], counts[1], counts[2] + 1}));
    EXPECT_EQ(beside.ScreenRect(), (Rect{300, 200, 200, 200}));

    DeviceInfo wide;
    wide.screenWidth = 1000;
    wide.screenHeight = 600;
    // No frame runs after this, so reading the rectangle has to notice the new size itself: 1000
    // less 100 is 900.
    Device::Override(wide);
    EXPECT_EQ(panel.ScreenRect(), (Rect{50, 0, 900, 600})) << "a new screen size lays out again";
}

TEST_F(RectLayoutTest, ARectangleSetInCodeIsReadBackAtOnce) {
    Canvas& canvas = MakeCanvas();
    RectTransform& r = Make("Box", canvas);
    r.SetAnchoredPosition({100, 0});
    // No frame has run yet: the read itself does the layout, and 350 moves to 450.
    EXPECT_EQ(r.ScreenRect(), (Rect{450, 250, 100, 100}));
    // This one is measured from the rectangle's own pivot, so moving the box does not change it.
    EXPECT_EQ(r.rect(), (Rect{-50, -50, 100, 100}));
    // Moved to another parent, it follows the new one.
    RectTransform& corner = Make("Corner", canvas, {{0, 0}, {0, 0}, {}, {200, 200}, {0, 0}});
    // With false the anchored position of {100, 0} is kept. The middle of the corner is (100,
    // 100), so the centre moves to (200, 100) and the left edge to 150.
    r.transform().SetParent(&corner.transform(), false);
    EXPECT_EQ(r.ScreenRect(), (Rect{150, 50, 100, 100}));
    // Changed while hidden, it is laid out as soon as it is shown.
    corner.gameObject().SetActive(false);
    corner.SetSizeDelta({100, 100});
    world.Frame();
    corner.gameObject().SetActive(true);
    // The hidden change counts: the middle of the smaller corner is (50, 50), which puts the
    // centre at (150, 50).
    EXPECT_EQ(r.ScreenRect(), (Rect{100, 0, 100, 100}));
}

TEST_F(RectLayoutTest, BelowACanvasWorldPositionsAreScreenPixels) {
    Canvas& canvas = MakeCanvas();
    canvas.SetScaleFactor(2);
    RectTransform& panel = Make("Panel", canvas, {{0, 0}, {0, 0}, {100, 50}, {100, 100}, {0, 0}});
    RectTransform& knob = Make("Knob", panel, {{1, 1}, {1, 1}, {-10, -10}, {20, 20}});
    // Repeats x and y and adds a depth, which must not shift the knob on the screen.
    knob.SetAnchoredPosition3D({-10, -10, 3});
    // Half of the canvas factor 2 leaves one pixel per unit inside the panel, so the offset of 10
    // units is 10 pixels.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    world.Frame();
    // The panel's corner at (200, 100), 100 pixels a side; the knob 10 pixels in from its upper
    // right corner.
    EXPECT_EQ(panel.transform().position(), (Vector3{200, 100, 0}));
    Vector3 at = knob.transform().position();
    EXPECT_NEAR(at.x, 290, 1e-3f);
    EXPECT_NEAR(at.y, 190, 1e-3f);
    // The knob's pivot is in its middle, so its position is its centre; the panel's pivot is its
    // lower left corner.
    EXPECT_EQ(Vector2(at.x, at.y), knob.ScreenRect().Center());
    EXPECT_EQ(canvas.transform().position(), (Vector3{400, 300, 0}));
}

TEST_F(RectLayoutTest, AGridPlacesItsActiveChildrenInRowsFromTheUpperLeft) {
    Canvas& canvas = MakeCanvas();
    // 800 less 500 leaves a width of 300, from x = 250 to 550, at full height.
    auto& grid = Make<GridLayoutGroup>("Grid", canvas, {{0, 0}, {1, 1}, {}, {-500, 0}});
    grid.SetCellSize({80, 50});
    grid.SetSpacing({10, 5});
    auto& gridRect = *grid.gameObject().GetComponent<RectTransform>();
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&Make("Cell", gridRect));
    world.Frame();
    // 300 units wide: three cells of 80 with 10 between fit in a row.
    EXPECT_EQ(cells[0]->ScreenRect(), (Rect{250, 550, 80, 50}));
    EXPECT_EQ(cells[2]->ScreenRect(), (Rect{430, 550, 80, 50}));
    // The second row starts below the first cell and the gap: 600 - 50 - 5 - 50 = 495.
    EXPECT_EQ(cells[3]->ScreenRect(), (Rect{250, 495, 80, 50}));

    cells[1]->gameObject().SetActive(false);  // the rest move up a place
    world.Frame();
    // An inactive child takes no place, so cell 2 moves from the third place to the second and
    // cell 4 from the fifth to the fourth.
    EXPECT_EQ(cells[2]->ScreenRect(), (Rect{340, 550, 80, 50}));
    EXPECT_EQ(cells[4]->ScreenRect(), (Rect{250, 495, 80, 50}));
    grid.SetColumns(2);
    world.Frame();
    EXPECT_EQ(cells[2]->ScreenRect(), (Rect{340, 550, 80, 50}));
    // With two columns the fourth place is the second in the lower row: 250 + 80 + 10 = 340.
    EXPECT_EQ(cells[4]->ScreenRect(), (Rect{340, 495, 80, 50}));

    cells[4]->transform().SetSiblingIndex(0);  // a new order is a new layout
    world.Frame();
    EXPECT_EQ(cells[4]->ScreenRect(), (Rect{250, 550, 80, 50}));
    // The old first cell moves one place to the right, since its index is now 1.
    EXPECT_EQ(cells[0]->ScreenRect(), (Rect{340, 550, 80, 50}));
}

}  // namespace
}  // namespace Quarn::Engine::Testing
