// Saves and loads reuse one value list per thread and name entries by view; these cases check
// that neither leaks one record into another nor leaves a name pointing at freed text.
#include <gtest/gtest.h>

#include <optional>

#include "save/FlatStream.h"
#include "save/StSerializer.h"
#include "save/SvPlayer.h"
#include "save/SvSettings.h"

namespace Quarn::Serialization::Generic {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A record that saves another record from inside its own GetObjectData, while the thread's
// list is in use, and stores those bytes as one of its values.
class SvWrapper : public ISerializable {
public:
    static constexpr std::string_view kFullClassName = "Quarn.Test.SvWrapper";
    std::string_view FullClassName() const override { return kFullClassName; }
    void GetObjectData(ValueList& info) const override {
        info.AddValue("before", 7);
        Save::SvPlayer inner;
        inner.nick = "inner";
        const Bytes bytes = StSerializer::Serialize(inner).value();
        info.AddValue("inner", Array<std::uint8_t>(bytes));
        info.AddValue("after", 8);
    }
};

TEST(ValueList, ASaveInsideASaveKeepsBothRecordsApart) {
    Save::SvPlayer inner;
    inner.nick = "inner";
    const Bytes innerAlone = StSerializer::Serialize(inner).value();

    const auto wrapped = StSerializer::Serialize(SvWrapper{});
    ASSERT_TRUE(wrapped.has_value());
    // The wrapper class is not registered, so its stream is read with the direct reader.
    ValueList read;
    ASSERT_TRUE(FlatStream::Read(*wrapped, read));
    ASSERT_EQ(read.Size(), 3u);
    EXPECT_EQ(read.Entries()[0].name, "before");
    EXPECT_EQ(read.Entries()[2].name, "after");
    const auto* stored = std::get_if<Array<std::uint8_t>>(&read.Entries()[1].value);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Items(), innerAlone);
}

TEST(ValueList, RecordsSavedInTurnGiveTheirOwnBytes) {
    Save::SvPlayer player;
    player.nick = "Driver";
    player.cash = 123456;
    Save::SvSettings settings;
    settings.music = 0.5f;
    const Bytes first = StSerializer::Serialize(player).value();
    const Bytes settingsBytes = StSerializer::Serialize(settings).value();
    EXPECT_EQ(StSerializer::Serialize(player).value(), first);
    EXPECT_EQ(StSerializer::Serialize(settings).value(), settingsBytes);

    auto back =
        std::dynamic_pointer_cast<Save::SvSettings>(StSerializer::Deserialize(settingsBytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->music, 0.5f);
    // A player read after the settings takes nothing from the list the settings left behind.
    auto again = std::dynamic_pointer_cast<Save::SvPlayer>(StSerializer::Deserialize(first));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->nick, Text("Driver"));
    EXPECT_EQ(again->cash, 123456);
    // The same member table with other values: the values are this stream's own.
    player.nick = "Other";
    player.cash = -1;
    auto other = std::dynamic_pointer_cast<Save::SvPlayer>(
        StSerializer::Deserialize(StSerializer::Serialize(player).value()));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->nick, Text("Other"));
    EXPECT_EQ(other->cash, -1);
}

TEST(ValueList, NamesOutliveTheStreamAndTheListTheyWereReadInto) {
    std::optional<ValueList> copy;
    {
        Save::SvPlayer player;
        player.nick = "Driver";
        Bytes bytes = StSerializer::Serialize(player).value();
        auto read = StSerializer::ReadList(bytes);
        ASSERT_TRUE(read.has_value());
        std::fill(bytes.begin(), bytes.end(), 0);  // the stream's text is gone
        copy = *read;
    }
    ASSERT_EQ(copy->Size(), 8u);
    EXPECT_EQ(copy->Entries()[0].name, "nick");
    EXPECT_EQ(copy->Entries()[7].name, "lastBody");
    ASSERT_NE(copy->Find("cash"), nullptr);

    // Names added at run time are the list's own copies too.
    ValueList built("Quarn.Test.Built");
    {
        std::string name = "runtime";
        built.Add(name, std::int32_t{1});
        name.assign("changed");
    }
    ValueList moved = std::move(built);
    EXPECT_NE(moved.Find("runtime"), nullptr);
    EXPECT_EQ(moved.Find("changed"), nullptr);
}

}  // namespace
}  // namespace Quarn::Serialization::Generic
