/*
 * Checks the helpers that read and write arrays by index when the array may be absent or too
 * short. Writing past the end grows the array by putting a new one in its place, so a copy that
 * shared the old one stops seeing changes. Reading past the end gives a default and stores nothing
 * unless asked to. Slots of shared records start out null, and the tests follow which calls fill
 * them with fresh records and which leave them empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "motion/xArray.h"

namespace Quarn {
namespace {

// A record held by shared handle, as save records are.
struct Rec {
    int id = 0;
    std::string name = "fresh";
};
using RecPtr = std::shared_ptr<Rec>;

template <class T>
std::vector<T> Values(const Array<T>& a) {
    return std::vector<T>(a.begin(), a.end());
}

TEST(xArray, SetGrowsAnAbsentArrayAndGetReadsPastTheEndSafely) {
    Array<int> a;
    // The array is grown to index + 1, here 4, and the skipped slots hold 0.
    xArray::Set(a, 3, 9, false);
    EXPECT_EQ(Values(a), (std::vector<int>{0, 0, 0, 9}));
    EXPECT_EQ(xArray::Get(a, 7), 0);
    EXPECT_EQ(xArray::Get(a, -1), 0);
    EXPECT_EQ(xArray::Get(Array<int>{}, 0), 0);
    // Still 4 after the reads at 7 and -1: a plain read does not grow the array.
    EXPECT_EQ(a.Length(), 4);
    EXPECT_EQ(xArray::Get(a, 3), 9);

    // A negative index is ignored even with the last argument true, which elsewhere asks for empty
    // slots to be filled.
    xArray::Set(a, -1, 5, true);
    EXPECT_EQ(Values(a), (std::vector<int>{0, 0, 0, 9}));
    Array<float> speeds;
    xArray::Set(speeds, 1, 2.5, false);  // the element type decides, not the argument
    EXPECT_EQ(speeds[1], 2.5f);
    Array<bool> flags;
    xArray::Set(flags, 2, true, false);
    EXPECT_EQ(Values(flags), (std::vector<bool>{false, false, true}));
}

TEST(xArray, IncreaseLenghtKeepsEntriesAndNeverShrinks) {
    Array<int> absent;
    xArray::IncreaseLenght(absent, -1, true);
    EXPECT_TRUE(absent.IsNull());  // a negative index does nothing at all
    // The argument is the last index that must exist, not a length, so 0 gives one entry and 4
    // below gives five.
    xArray::IncreaseLenght(absent, 0, false);
    EXPECT_EQ(Values(absent), (std::vector<int>{0}));

    Array<int> a{1, 2, 3};
    xArray::IncreaseLenght(a, 1, false);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3}));
    xArray::IncreaseLenght(a, 4, false);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 0, 0}));
}

TEST(xArray, GrowingReplacesTheArraySoASharingCopyKeepsItsOwn) {
    Array<int> mine{1, 2};
    Array<int> copy = mine;  // as a field-by-field record copy shares it
    xArray::Set(mine, 1, 7, false);
    EXPECT_EQ(copy[1], 7);  // written inside the length: still shared
    // Index 4 lies past the length of 2, so mine moves to a new array that takes the 7 along,
    // while copy stays with the old one.
    xArray::Set(mine, 4, 8, false);
    EXPECT_FALSE(mine.SameAs(copy));
    EXPECT_EQ(Values(copy), (std::vector<int>{1, 7}));
    EXPECT_EQ(Values(mine), (std::vector<int>{1, 7, 0, 0, 8}));
}

TEST(xArray, RecordsGetFreshDefaultsForEmptySlots) {
    Array<RecPtr> recs;
    xArray::IncreaseLenght(recs, 2, false);
    EXPECT_EQ(recs[0], nullptr);
    xArray::Initalize(recs);
    for (const RecPtr& r : recs) ASSERT_NE(r, nullptr);
    EXPECT_NE(recs[0], recs[1]);  // each slot its own record
    EXPECT_EQ(recs[2]->name, "fresh");

    // A null stored with Set becomes a fresh record; a real one is stored as is.
    auto kept = std::make_shared<Rec>(Rec{5, "five"});
    xArray::Set(recs, 5, kept, false);
    // A null record is replaced by a fresh one in its own slot even with the last argument false;
    // that argument only decides about the other empty slots, such as 3.
    xArray::Set(recs, 4, RecPtr{}, false);
    EXPECT_EQ(recs[5], kept);
    ASSERT_NE(recs[4], nullptr);
    EXPECT_EQ(recs[3], nullptr);  // grown without initialise
    // With true, growing to 7 also fills the slots still empty from before.
    xArray::Set(recs, 6, RecPtr{}, true);
    EXPECT_NE(recs[3], nullptr);

    // Reading past the end gives a record that is not stored.
    RecPtr outside = xArray::Get(recs, 40);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->name, "fresh");
    EXPECT_EQ(recs.Length(), 7);
}

TEST(xArray, InitalizeMakesAbsentArraysEmptyAndLeavesValuesAlone) {
    Array<int> absent;
    xArray::Initalize(absent);
    ASSERT_FALSE(absent.IsNull());
    EXPECT_EQ(absent.Length(), 0);
    Array<int> a{0, 4};
    xArray::Initalize(a);
    EXPECT_EQ(Values(a), (std::vector<int>{0, 4}));
}

TEST(xArray, GetWithSetNullStoresAFreshDefaultFirst) {
    Array<int> a{1, 2};
    EXPECT_EQ(xArray::Get(a, 1, false, false), 2);
    // The third argument overwrites the slot with a default before reading, so the stored 2 is
    // lost and 0 comes back.
    EXPECT_EQ(xArray::Get(a, 1, true, false), 0);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 0}));
    Array<RecPtr> recs;
    // Grows the absent array to three slots and fills only the one asked for.
    RecPtr got = xArray::Get(recs, 2, true, false);
    ASSERT_EQ(recs.Length(), 3);
    EXPECT_EQ(recs[2], got);  // the returned record is the stored one
    EXPECT_EQ(recs[0], nullptr);
}

// Source entries overwrite the target from the start, and the result is as long as the longer of
// the two. A longer target keeps its tail, as in 8, 9, 3, 4, 5, and two absent arrays give an
// empty one.
TEST(xArray, MergeArray) {
    struct Case {
        Array<int> target, source;
        std::vector<int> expected;
    };
    Case cases[] = {
        {{1, 2}, {5, 6, 7, 8, 9}, {5, 6, 7, 8, 9}},
        {{1, 2, 3, 4, 5}, {8, 9}, {8, 9, 3, 4, 5}},
        {{1, 2}, {}, {1, 2}},
        {{}, {}, {}},
        {{}, {3}, {3}},
    };
    for (auto& c : cases) {
        xArray::MergeArray(c.target, c.source);
        ASSERT_FALSE(c.target.IsNull());
        EXPECT_EQ(Values(c.target), c.expected);
    }

    // A replaced target is a copy, not the source itself.
    Array<int> target{1}, source{2, 3};
    xArray::MergeArray(target, source);
    EXPECT_FALSE(target.SameAs(source));
    // Changing the source afterwards must not show in the target.
    source[0] = 9;
    EXPECT_EQ(target[0], 2);
}

TEST(xArray, FindIndex) {
    auto isEven = [](const int& v) { return v % 2 == 0; };
    EXPECT_EQ(xArray::FindIndex(Array<int>{1, 3, 4, 6}, isEven), 2);
    EXPECT_EQ(xArray::FindIndex(Array<int>{1, 3}, isEven), -1);
    EXPECT_EQ(xArray::FindIndex(Array<int>::New(0), isEven), -1);
    EXPECT_EQ(xArray::FindIndex(Array<int>{}, isEven), -1);
    // A missing predicate counts as no match, although there is an entry to test.
    EXPECT_EQ(xArray::FindIndex(Array<int>{2}, nullptr), -1);

    Array<RecPtr> recs{nullptr, std::make_shared<Rec>(Rec{7, "seven"})};
    // Null entries are handed to the predicate too, so it has to check r before using it.
    EXPECT_EQ(xArray::FindIndex(recs, [](const RecPtr& r) { return r && r->id == 7; }), 1);
}

TEST(xArray, WalksBeyondByteSizedIdsAreCaughtInDebugAndStillCompleteInRelease) {
    Array<int> big = Array<int>::New(300);
    big[280] = 1;
    // In a debug build the death test runs the statement in a child process, so this variable
    // keeps -2 here. With NDEBUG it runs in place and sets it, hence the check inside the #ifdef.
    [[maybe_unused]] int found = -2;
    EXPECT_DEBUG_DEATH(found = xArray::FindIndex(big, [](const int& v) { return v == 1; }),
                       "byte-sized");
#ifdef NDEBUG
    EXPECT_EQ(found, 280);
    Array<RecPtr> recs;
    // Filling the empty slots walks past index 255 as well; an index kept in a byte would wrap
    // there and never reach 298.
    xArray::Set(recs, 299, RecPtr{}, true);
    EXPECT_NE(recs[0], nullptr);
    EXPECT_NE(recs[298], nullptr);
#endif
}

}  // namespace
}  // namespace Quarn
