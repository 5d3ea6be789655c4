// The direct path for flat records must agree with the generic codec byte for byte when
// writing, and must never accept a stream the codec reads differently or refuses.
#include <gtest/gtest.h>

#include <random>

#include "save/Base64.h"
#include "save/FlatStream.h"
#include "save/StSerializer.h"
#include "save/SvMission.h"
#include "save/SvPlayer.h"
#include "save/SvProfile.h"
#include "save/SvSettings.h"
#include "save/nrbf/Nrbf.h"

namespace Quarn::Serialization::Generic {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Flat lists of every kind the direct path handles.
std::vector<ValueList> Lists() {
    std::vector<ValueList> lists;
    auto add = [&](const ISerializable& r) {
        ValueList info{std::string(r.FullClassName())};
        r.GetObjectData(info);
        lists.push_back(std::move(info));
    };
    add(Save::SvSettings{});
    Save::SvPlayer player;
    player.nick = "Ærø 🚗";
    add(player);
    add(Save::SvPlayer{});
    Save::SvMission mission;
    mission.unlocked = Array<bool>{true, false, true};
    mission.score = Array<int>::New(255);
    add(mission);
    add(Save::SvMission{});
    add(Save::SvProfile{});

    ValueList all("Quarn.Test.Everything");
    all.AddValue("b", true);
    all.AddValue("u8", std::uint8_t{200});
    all.AddValue("i8", std::int8_t{-100});
    all.AddValue("i16", std::int16_t{-30000});
    all.AddValue("u16", std::uint16_t{60000});
    all.AddValue("i32", -5);
    all.AddValue("u32", std::uint32_t{4000000000u});
    all.AddValue("i64", std::int64_t{-1} << 40);
    all.AddValue("u64", std::uint64_t{1} << 63);
    all.AddValue("f", -0.0f);
    all.AddValue("d", 1e300);
    all.AddValue("t1", Text("same"));
    all.AddValue("t2", Text("same"));  // written once, then referenced
    all.AddValue("empty", Text(""));
    all.AddValue("bytes", Array<std::uint8_t>{1, 2, 3});
    all.AddValue("longs", Array<std::int64_t>{7});
    all.AddValue("doubles", Array<double>::New(0));
    all.AddValue("floats", Array<float>{0.5f});
    lists.push_back(std::move(all));
    return lists;
}

// The generic codec's bytes for a flat list.
Bytes GenericBytes(const ValueList& info) {
    auto object = std::make_shared<Nrbf::ClassObject>();
    object->className = info.ClassName();
    object->libraryName = std::string(StSerializer::kLibraryName);
    for (const Entry& e : info.Entries()) {
        std::visit(
            [&](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<X, std::monostate>) {
                    object->Add(std::string(e.name), Nrbf::TypeInfo::Object(), Nrbf::Null{});
                } else if constexpr (std::is_same_v<X, std::string>) {
                    object->Add(std::string(e.name), Nrbf::TypeInfo::String(), x);
                } else if constexpr (requires { x.Items(); }) {
                    using E = std::decay_t<decltype(x[0])>;
                    if constexpr (std::is_arithmetic_v<E>) {
                        if (x.IsNull()) {
                            object->Add(std::string(e.name), Nrbf::TypeInfo::Object(),
                                        Nrbf::Null{});
                            return;
                        }
                        std::vector<E> items(x.begin(), x.end());
                        auto array = Nrbf::ArrayObject::MakePrimitive(std::move(items));
                        object->Add(std::string(e.name),
                                    Nrbf::TypeInfo::PrimitiveArray(
                                        Nrbf::PrimitiveTypeOf(array->primitives)),
                                    array);
                    }
                } else if constexpr (std::is_constructible_v<Nrbf::Value, X>) {
                    const Nrbf::Value v(std::in_place_type<X>, x);
                    object->Add(std::string(e.name),
                                Nrbf::TypeInfo::Primitive(*Nrbf::PrimitiveOf(v)), v);
                }
            },
            e.value);
    }
    return Nrbf::Write(Nrbf::Value(object));
}

TEST(FlatStream, WritesWhatTheGenericCodecWrites) {
    for (const ValueList& info : Lists()) {
        SCOPED_TRACE(info.ClassName());
        Bytes direct;
        ASSERT_TRUE(FlatStream::Write(info, StSerializer::kLibraryName, direct));
        EXPECT_EQ(direct, GenericBytes(info));
        // A text referenced a second time is left to the generic reader.
        ValueList back;
        const bool flat = FlatStream::Read(direct, back);
        EXPECT_EQ(flat, info.ClassName() != "Quarn.Test.Everything");
        if (!flat) continue;
        Bytes again;
        ASSERT_TRUE(FlatStream::Write(back, StSerializer::kLibraryName, again));
        EXPECT_EQ(again, direct);
    }
}

TEST(FlatStream, LeavesAnythingElseToTheGenericCodec) {
    ValueList nested("Quarn.Test.Nested");
    nested.Add("child", RecordPtr(std::make_shared<Save::SvSettings>()));
    ValueList texts("Quarn.Test.Texts");
    texts.AddValue("names", Array<Text>{Text("a"), Text()});
    ValueList when("Quarn.Test.When");
    when.AddValue("at", DateTime{1, 1});
    ValueList badText("Quarn.Test.Bad");
    badText.AddValue("nick", Text("\xff"));
    Bytes out;
    for (const ValueList* info : {&nested, &texts, &when, &badText}) {
        EXPECT_FALSE(FlatStream::Write(*info, StSerializer::kLibraryName, out))
            << info->ClassName();
    }
    // A text that is not UTF-8 is no stream at all: it could never be read back.
    EXPECT_FALSE(StSerializer::Write(badText).has_value());
}

// Damaged copies of real streams: whenever the direct reader accepts one, the generic codec
// must read the same values from it.
TEST(FlatStream, AcceptsOnlyWhatTheGenericCodecReadsTheSame) {
    std::mt19937 random(7);
    int accepted = 0, checked = 0;
    for (const ValueList& info : Lists()) {
        Bytes good;
        ASSERT_TRUE(FlatStream::Write(info, StSerializer::kLibraryName, good));
        for (int round = 0; round < 3000; ++round) {
            Bytes bad = good;
            const int edits = 1 + static_cast<int>(random() % 3);
            for (int k = 0; k < edits; ++k) {
                const std::size_t at = random() % bad.size();
                switch (random() % 4) {
                    case 0:
                        bad[at] = static_cast<std::uint8_t>(random());
                        break;
                    case 1:
                        bad[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                        break;
                    case 2:
                        bad.resize(at);
                        break;
                    default:
                        bad.insert(bad.begin() + static_cast<std::ptrdiff_t>(at),
                                   static_cast<std::uint8_t>(random()));
                }
                if (bad.empty()) break;
            }
            ValueList direct;
            if (!FlatStream::Read(bad, direct)) continue;
            ++accepted;
            Nrbf::Value root;
            ASSERT_NO_THROW(root = Nrbf::Read(bad)) << "round " << round;
            ASSERT_TRUE(std::holds_alternative<Nrbf::ClassPtr>(root));
            auto& object = *std::get<Nrbf::ClassPtr>(root);
            // An absent value reads the same whatever type its member declares.
            for (auto& m : object.members) {
                if (Nrbf::IsNull(m.value)) m.type = Nrbf::TypeInfo::Object();
            }
            ASSERT_EQ(object.className, direct.ClassName());
            ASSERT_EQ(object.members.size(), direct.Size());
            for (std::size_t i = 0; i < direct.Size(); ++i)
                ASSERT_EQ(object.members[i].name, direct.Entries()[i].name);
            // Same values: the generic graph of the direct list writes the codec's own bytes
            // for the stream (with the library name the stream carries).
            Bytes canonical;
            ASSERT_TRUE(FlatStream::Write(direct, *object.libraryName, canonical));
            EXPECT_EQ(canonical, Nrbf::Write(root)) << "round " << round;
            ++checked;
        }
    }
    EXPECT_GT(accepted, 100);  // the damage must not all be refused outright
    EXPECT_EQ(checked, accepted);
}

// Found by fuzzing: an array member that is null, but whose member table names primitive type 0,
// which the codec refuses while reading the table.
TEST(FlatStream, RefusesABadPrimitiveTypeInTheMemberTableOfANullArray) {
    const auto bytes = Save::Base64::Decode(
        "AAEAAAD/////AQAAAAAAAAAMAgAAAAhUYXJud2ljawUBAAAAFFl1YXJuLlNhdmUuU3ZQcm9maWxlAwAAAARuYW1l"
        "BGJvcm4HcGljdHVyZQEABwkAAgAAAAYDYXJuLlNhdmUueHZTZXR0aW5ncwYAAAAHaXNNdXNxY2kHdWFsaXR5BmNh"
        "bWVzYQZuZ0A/BgOpbGlzaAoL");
    ASSERT_TRUE(bytes);
    EXPECT_THROW(Nrbf::Read(*bytes), Nrbf::NrbfError);
    ValueList direct;
    EXPECT_FALSE(FlatStream::Read(*bytes, direct));
}

}  // namespace
}  // namespace Quarn::Serialization::Generic
