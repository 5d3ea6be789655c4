// The ownership record of one body: its stream, its key, its copies and its part choice.
#include <gtest/gtest.h>

#include "save/StSerializer.h"
#include "save/SvAssetBody.h"
#include "support/SaveFixture.h"

namespace Quarn::Save {
namespace {

using Serialization::Generic::StSerializer;
using Serialization::Generic::ValueList;

class OwnershipRecordTest : public Testing::SaveTest {};

TEST_F(OwnershipRecordTest, TheRecordStoresItsMembersInOrderUnderItsBodysKey) {
    SvAssetBody r;
    EXPECT_EQ(r.assetName, "SvAssetBody");
    EXPECT_EQ(r.curColor, 3);
    // The id is part of the key, so it has to be set before Save: id 3 gives SvAssetBody_3.
    r.id = 3;
    r.owned = true;
    r.curWheel = 2;
    r.curColor = 11;
    r.curNos = 0.5f;
    r.wheel = Array<bool>{true, false, true};
    r.upgrade = Array<float>{1.5f};
    r.Save();
    EXPECT_TRUE(Logged("Save: SvAssetBody_3"));
    ASSERT_FALSE(ReadFile("SvAssetBody_3").empty());

    ValueList info{std::string(SvAssetBody::kFullClassName)};
    r.GetObjectData(info);
    std::vector<std::string> names;
    for (const auto& e : info.Entries()) names.emplace_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"id", "owned", "curWheel", "curColor", "curNos",
                                               "wheel", "color", "upgrade"}));

    // Rebuilt from the stream: the name is not stored.
    auto rebuilt = std::dynamic_pointer_cast<SvAssetBody>(
        StSerializer::Deserialize(ReadFile("SvAssetBody_3")));
    ASSERT_TRUE(rebuilt);
    // Deserialize builds a new record, in which the name stays empty; Load below fills an existing
    // record, which keeps the name it was constructed with.
    EXPECT_EQ(rebuilt->assetName, "");
    EXPECT_EQ(rebuilt->curColor, 11);
    // color was left unset, so a null array has to come back as null, not as an empty one.
    EXPECT_TRUE(rebuilt->color.IsNull());

    SvAssetBody loaded;
    loaded.id = 3;
    log.Clear();
    loaded.Load();
    EXPECT_TRUE(loaded.owned);
    EXPECT_EQ(loaded.curWheel, 2);
    EXPECT_EQ(loaded.curNos, 0.5f);
    EXPECT_TRUE(loaded.wheel.ContentEquals(r.wheel));
    EXPECT_TRUE(loaded.upgrade.ContentEquals(r.upgrade));
    EXPECT_EQ(loaded.assetName, "SvAssetBody");
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(OwnershipRecordTest, AMissingOrUnreadableRecordKeepsTheNewRecordsValues) {
    // Two ways to have no record: id 4 has a file that is no valid stream, id 5 has no file. Load
    // must leave the fields alone in both cases.
    WriteFile("SvAssetBody_4", {0, 1, 2, 3});
    for (int id : {4, 5}) {
        SvAssetBody r;
        r.id = static_cast<std::uint8_t>(id);
        r.Load();
        EXPECT_FALSE(r.owned) << id;
        EXPECT_EQ(r.curWheel, 0) << id;
        EXPECT_EQ(r.curColor, 3) << id;
        EXPECT_TRUE(r.wheel.IsNull()) << id;
        EXPECT_EQ(r.id, id);
    }
}

TEST_F(OwnershipRecordTest, ACopySharesTheArraysUntilOneSideReplacesItsOwn) {
    SvAssetBody r;
    r.id = 2;
    r.curWheel = 1;
    r.curColor = 3;
    r.color = Array<bool>::New(4);
    auto copy = r.Cloned();
    // Cloned copies the array handles, not the elements, so this write is seen through r as well.
    copy->color[2] = true;
    EXPECT_TRUE(r.color[2]);
    // Assigning a new array changes only the handle in copy, so r.wheel stays null. Plain values
    // such as curColor are separate from the start.
    copy->wheel = Array<bool>::New(1);
    EXPECT_TRUE(r.wheel.IsNull());
    copy->curColor = 7;
    EXPECT_EQ(r.curColor, 3);
    EXPECT_EQ(copy->assetName, "SvAssetBody");
    EXPECT_TRUE(std::dynamic_pointer_cast<SvAssetBody>(r.Clone()));

    // The Body choice is the id, Wheel is curWheel and Color is curColor.
    EXPECT_EQ(r.GetBuilderData(),
              (SvAssetBody::PartChoice{{"Body", 2}, {"Wheel", 1}, {"Color", 3}}));
}

}  // namespace
}  // namespace Quarn::Save
