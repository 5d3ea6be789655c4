/*
 * Checks how transforms behave in a world of game objects: poses under reparenting, the order of
 * the roots, moving and turning, component lookup through the tree, and the records of changed
 * transforms. The tests share the WorldTest fixture, whose world holds the objects they create.
 * Steps within a test build on the state the earlier ones left, so their order matters. The lists
 * of moved and reparented transforms are fetched by static calls that also empty them, which is
 * why the last test drains them before the changes it measures.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "support/ExpectNear.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

using Engine::Testing::ExpectNear;

// Carries a number so that lookup results can be told apart. The tests use 1 to 3, which leaves 0
// for an instance nobody set.
struct Tagged : Component {
    int id = 0;
};

using TransformTest = WorldTest;

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
    GameObject& parent = GameObject::Create("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("C");
    child.transform().SetPosition({0, 0, 1});

    child.transform().SetParent(&parent.transform(), true);
    ExpectNear(child.transform().position(), {0, 0, 1});
    ExpectNear(child.transform().lossyScale(), {1, 1, 1});
    // (-10, 0, 1) from the parent, turned back a quarter and halved.
    ExpectNear(child.transform().localPosition(), {-0.5f, 0, -5});
    EXPECT_EQ(parent.transform().childCount(), 1);
    // Taking a parent also takes the child out of the world's roots, so just the parent is left
    // there.
    EXPECT_EQ(world.Roots().size(), 1u);

    // With false the local values are kept and read against the new parent. Without a parent they
    // are the world pose, so the child jumps, and going back under the same parent returns it to
    // (0, 0, 1).
    child.transform().SetParent(nullptr, false);
    ExpectNear(child.transform().position(), {-0.5f, 0, -5});
    child.transform().SetParent(&parent.transform(), false);
    ExpectNear(child.transform().position(), parent.transform().TransformPoint({-0.5f, 0, -5}));
    ExpectNear(child.transform().position(), {0, 0, 1});
    // A cycle is refused.
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST_F(TransformTest, RootsKeepTheirOrderThroughRemovalsAndMoves) {
    std::vector<GameObject*> g;
    for (int i = 0; i < 8; ++i) g.push_back(&GameObject::Create("R" + std::to_string(i)));
    auto names = [this] {
        std::string out;
        for (Transform* t : world.Roots()) out += t->gameObject().name.substr(1);
        return out;
    };
    DestroyImmediate(*g[1]);
    DestroyImmediate(*g[6]);
    EXPECT_EQ(world.Find("R7"), g[7]) << "found past the holes";
    // Without R1 and R6 the roots are 0 2 3 4 5 7, so R7 has index 5, not its creation slot 7.
    EXPECT_EQ(g[7]->transform().GetSiblingIndex(), 5);
    g[3]->transform().SetParent(&g[0]->transform());
    // R3 has left the roots for R0, so they are 0 2 4 5 7 before R7 moves up to index 1.
    g[7]->transform().SetSiblingIndex(1);
    EXPECT_EQ(names(), "07245");
    g[0]->transform().SetAsLastSibling();
    // A child that becomes a root again is appended, so R3 lands behind R0, not in its old place.
    g[3]->transform().SetParent(nullptr);
    EXPECT_EQ(names(), "724503");
    for (int i : {7, 2, 4, 5, 0, 3}) DestroyImmediate(*g[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(world.Roots().empty());
    EXPECT_EQ(world.ObjectCount(), 0);
}

TEST_F(TransformTest, RotateTranslateAndLookAt) {
    Transform& t = GameObject::Create("T").transform();
    t.Rotate({0, 90, 0});
    ExpectNear(t.forward(), Vector3::right());
    // The yaw of 90 turned forward from +z to +x, so this step adds to x, while the world-space
    // one below adds to z.
    t.Translate({0, 0, 2});  // along its own forward
    ExpectNear(t.position(), {2, 0, 0});
    t.Translate({0, 0, 2}, Space::World);
    ExpectNear(t.position(), {2, 0, 2});
    // Seen from (2, 0, 2) the target lies straight along +z, which undoes the yaw. Right is
    // checked too, as forward alone would not show a roll.
    t.LookAt(Vector3{2, 0, 10});
    ExpectNear(t.forward(), Vector3::forward());
    ExpectNear(t.TransformDirection(Vector3::right()), Vector3::right());
    // Set angles read back as set, wrapped into 0..360, even past a pitch of 90.
    t.SetLocalEulerAngles({100, -20, 370});
    // -20 + 360 is 340 and 370 - 360 is 10; 100 is in range already.
    ExpectNear(t.localEulerAngles(), {100, 340, 10});
    t.Rotate({0, 0, 0});
    ExpectNear(t.rotation() * Vector3::forward(),
               Quaternion::Euler(100, -20, 370) * Vector3::forward());
}

TEST_F(TransformTest, ComponentsAreFoundInHierarchyOrder) {
    GameObject& root = GameObject::Create("R");
    GameObject& a = GameObject::Create("A");
    GameObject& a1 = GameObject::Create("A1");
    GameObject& b = GameObject::Create("B");
    a.transform().SetParent(&root.transform());
    a1.transform().SetParent(&a.transform());
    b.transform().SetParent(&root.transform());
    // Added in the order 2, 3, 1 while the tree order is 1, 2, 3, so results in creation order
    // would fail.
    a1.AddComponent<Tagged>().id = 2;
    b.AddComponent<Tagged>().id = 3;
    root.AddComponent<Tagged>().id = 1;
    // A1 is not switched off itself, but lying under A is enough for the default downward searches
    // to skip it.
    a.SetActive(false);

    std::vector<Tagged*> found;
    root.GetComponentsInChildren(found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->id, 1);
    EXPECT_EQ(found[1]->id, 3);
    // The vector still holds two results; a size of 3 and not 5 shows that the call replaces its
    // contents.
    root.GetComponentsInChildren(found, true);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[1]->id, 2);
    EXPECT_EQ(a.GetComponentInChildren<Tagged>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Tagged>(true)->id, 2);
    // The upward search starts at the object itself and finds A1's component without a flag, even
    // under the inactive A. A has none, so the next one up is the root's.
    EXPECT_EQ(a1.GetComponentInParent<Tagged>()->id, 2);
    a1.GetComponentsInParent(found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1]->id, 1);
    EXPECT_EQ(world.Find("R/A/A1"), &a1);
    EXPECT_EQ(world.FindObjectOfType<Tagged>()->id, 1);
}

TEST_F(TransformTest, PoseChangesAreCountedDownTheTreeAndWatchedAndReparentedOnesListedOnce) {
    GameObject& root = GameObject::Create("Root");
    GameObject& arm = GameObject::Create("Arm");
    arm.transform().SetParent(&root.transform());
    GameObject& hand = GameObject::Create("Hand");
    hand.transform().SetParent(&arm.transform());
    GameObject& other = GameObject::Create("Other");
    Transform& h = hand.transform();
    std::vector<Transform*> moved;
    Transform::TakeMoved(moved);

    // Whatever may move the hand's world pose grows its version; a stranger's move does not.
    const struct {
        const char* what;
        std::function<void()> change;
        bool grows;
    } cases[] = {
        {"a stranger moves",
         [&] {
             other.transform().SetPosition({1, 2, 3});
         },
         false},
        {"the root moves",
         [&] {
             root.transform().SetPosition({1, 0, 0});
         },
         true},
        {"the arm turns",
         [&] {
             arm.transform().SetLocalEulerAngles({0, 30, 0});
         },
         true},
        {"the arm grows",
         [&] {
             arm.transform().SetLocalScale({2, 2, 2});
         },
         true},
        {"the arm keeps its size",
         [&] {
             // The same scale as the case before set, so this one depends on running after it:
             // setting an equal value must not count as a change.
             arm.transform().SetLocalScale({2, 2, 2});
         },
         false},
        {"the hand is turned",
         [&] {
             h.Rotate({0, 0, 10});
         },
         true},
        {"the hand changes parent", [&] { h.SetParent(&other.transform()); }, true},
        {"the old parent moves",
         [&] {
             // The hand hangs under Other since the case before, so the arm no longer carries it.
             arm.transform().Translate({0, 1, 0});
         },
         false},
    };
    for (const auto& c : cases) {
        // Read afresh for each case, so earlier growth does not count. The test asks whether the
        // version grew, not by how much.
        std::uint64_t before = h.poseVersion();
        c.change();
        EXPECT_EQ(h.poseVersion() > before, c.grows) << c.what;
    }

    // Watched: the hand under the root again, and the arm itself. A move of the root lists both
    // once, however many moves there were; a stranger's move lists nothing.
    h.SetParent(&arm.transform());
    h.Watch();
    arm.transform().Watch();
    Transform::TakeMoved(moved);
    other.transform().SetPosition({0, 0, 0});
    Transform::TakeMoved(moved);
    EXPECT_TRUE(moved.empty());
    // The root is not watched, so it is not listed itself. The arm and hand then move again on
    // their own, yet each appears once, the arm before the hand.
    root.transform().SetPosition({4, 0, 0});
    arm.transform().SetLocalPosition({0, 1, 0});
    h.SetLocalPosition({0, 0, 1});
    Transform::TakeMoved(moved);
    EXPECT_EQ(moved, (std::vector<Transform*>{&arm.transform(), &h}));
    Transform::TakeMoved(moved);
    EXPECT_TRUE(moved.empty());

    // Moved away with the hand, the watch goes along: the root's moves list nothing, the new
    // parent's list the hand. No longer watched, it is not listed.
    arm.transform().Unwatch();
    h.SetParent(&other.transform());
    // Clears whatever the change of parent itself listed, so the next fetch shows the root's move
    // alone.
    Transform::TakeMoved(moved);
    root.transform().SetPosition({5, 0, 0});
    Transform::TakeMoved(moved);
    EXPECT_TRUE(moved.empty());
    other.transform().SetPosition({1, 0, 0});
    Transform::TakeMoved(moved);
    EXPECT_EQ(moved, std::vector<Transform*>{&h});
    h.Unwatch();
    other.transform().SetPosition({2, 0, 0});
    Transform::TakeMoved(moved);
    EXPECT_TRUE(moved.empty());

    // Those given another parent are listed once each, and those destroyed not at all.
    std::vector<Transform*> reparented;
    // Drops the parent changes made so far in this test. Neither transform is watched now, so the
    // entries below show that reparenting is noted without a watch.
    Transform::TakeReparented(reparented);
    h.SetParent(&root.transform());
    arm.transform().SetParent(nullptr);
    // The hand's second change of parent adds no entry; it keeps its first place, ahead of the
    // arm.
    h.SetParent(&arm.transform());
    Transform::TakeReparented(reparented);
    EXPECT_EQ(reparented, (std::vector<Transform*>{&h, &arm.transform()}));
    Transform::TakeReparented(reparented);
    EXPECT_TRUE(reparented.empty());

    // A transform noted and then destroyed is not listed.
    h.Watch();
    // A move while watched and a change of parent both come before the destroy. The lists hand out
    // raw pointers, so an entry that outlived the hand would dangle.
    h.SetPosition({0, 0, 0});
    h.Unwatch();
    h.SetParent(nullptr);
    DestroyImmediate(hand);
    Transform::TakeMoved(moved);
    EXPECT_TRUE(moved.empty());
    Transform::TakeReparented(reparented);
    EXPECT_TRUE(reparented.empty());
}

}  // namespace
}  // namespace Quarn::Engine::Testing
