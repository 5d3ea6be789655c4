/*
 * Checks how a save record moves between its fields, a list of named values, a binary stream and
 * its two stored copies, a file and a Base64 text in PlayerPrefs. GetObjectData fills the list,
 * StSerializer turns it into bytes and rebuilds a registered class from them, and Load copies the
 * rebuilt record over the live one. The tests enter this path at different points: through Save
 * and the setters, by handing the serializer a list they built, or by writing a file themselves.
 * Listeners on the static events must be removed before their test ends, as they capture its local
 * variables.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/math/Random.h"
#include "save/StSerializer.h"
#include "save/SvAssetBody.h"
#include "save/SvMission.h"
#include "save/SvPlayer.h"
#include "save/SvProfile.h"
#include "save/SvSettings.h"
#include "save/TryGetValue.h"
#include "save/nrbf/Nrbf.h"
#include "support/SaveFixture.h"

namespace Quarn::Save {
namespace {

using Serialization::Generic::ISerializable;
using Serialization::Generic::StSerializer;
using Serialization::Generic::Text;
using Serialization::Generic::ValueList;
using Testing::Bytes;

class SaveRecordsTest : public Testing::SaveTest {};

// The members of a stored SvPlayer, as the game writes them, without the ones named.
Bytes PlayerStreamWithout(std::initializer_list<std::string_view> skipped) {
    // The list is filled by a real SvPlayer and then copied without the skipped names, so order
    // and types of the rest stay as the class writes them. Writing the list directly bypasses the
    // record and gives a stream that the class itself would not produce.
    SvPlayer p;
    p.nick = "old";
    p.cash = 10;
    p.energy = 42;
    ValueList full{std::string(SvPlayer::kFullClassName)};
    p.GetObjectData(full);
    ValueList info{std::string(SvPlayer::kFullClassName)};
    for (const auto& e : full.Entries()) {
        if (std::find(skipped.begin(), skipped.end(), e.name) == skipped.end())
            info.Add(e.name, e.value);
    }
    return StSerializer::Write(info).value();
}

TEST_F(SaveRecordsTest, EveryRecordRoundTripsThroughItsFile) {
    SvSettings settings;
    settings.music = 0;
    settings.effect = 0.25f;
    settings.control = 3;
    settings.layout = 1;
    settings.camera = 2;
    settings.Save();
    SvPlayer player;
    // These letters take two, three and four bytes in UTF-8. The numbers below include the largest
    // 32-bit int and, for lastBody, the largest byte.
    player.nick = "Ærøskøbing 東京 🚗";
    player.cash = -123456;
    player.gold = 2147483647;
    player.score = 3;
    player.energy = 4;
    player.exp = 5;
    player.level = 6;
    player.lastBody = 255;
    player.Save();
    SvMission mission;
    mission.max = 254;
    // Just the last of the 255 flags is set, so a lost or shifted element shows. The empty score
    // array must come back empty, not absent.
    mission.unlocked = Array<bool>::New(255);
    mission.unlocked[254] = true;
    mission.score = Array<int>::New(0);
    mission.Save();

    SvSettings s;
    s.Load();
    EXPECT_EQ(s.music, 0);
    EXPECT_EQ(s.effect, 0.25f);
    EXPECT_EQ(s.control, 3);
    EXPECT_EQ(s.layout, 1);
    EXPECT_EQ(s.camera, 2);
    SvPlayer p;
    p.Load();
    EXPECT_EQ(p.nick, player.nick);
    EXPECT_EQ(p.cash, -123456);
    EXPECT_EQ(p.gold, 2147483647);
    EXPECT_EQ(p.score, 3);
    EXPECT_EQ(p.energy, 4);
    EXPECT_EQ(p.exp, 5);
    EXPECT_EQ(p.level, 6);
    EXPECT_EQ(p.lastBody, 255);
    SvMission m;
    m.unlocked = Array<bool>{true};
    m.Load();
    EXPECT_EQ(m.max, 254);
    EXPECT_TRUE(m.unlocked.ContentEquals(mission.unlocked));
    EXPECT_FALSE(m.score.IsNull());
    EXPECT_EQ(m.score.Length(), 0);

    for (const char* line : {"Save: SvSettings", "Save: SvPlayer", "Save: SvMission",
                             "Load: SvSettings", "Load: SvPlayer", "Load: SvMission"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    EXPECT_EQ(Warnings(), 0);
}

// Equal field values; arrays by their elements.
template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (requires { a.ContentEquals(b); })
        return a.ContentEquals(b);
    else
        return a == b;
}

bool SameValue(const Serialization::Generic::Value& a, const Serialization::Generic::Value& b) {
    // The index test must come first: std::get throws when the second value holds another type. It
    // also makes the type count, so a byte 3 and an int 3 are not equal.
    return a.index() == b.index() && std::visit(
                                         [&](const auto& x) {
                                             using X = std::decay_t<decltype(x)>;
                                             return Same(x, std::get<X>(b));
                                         },
                                         a);
}

// A written member: its name, its value in the stream (declared type and all) and the reader
// that warns when it is missing.
struct Written {
    std::string_view name;
    Serialization::Generic::Value value;
    std::string_view reader;
};

// Over every record: the members it writes, in order; each listed member away from its default
// survives a save and a load; a stream without a listed member loads that member's default,
// with one warning from the reader of its type, and every other member as stored.
TEST_F(SaveRecordsTest, EveryListedMemberRoundTripsAndAMissingOneKeepsItsDefault) {
    auto check = [&]<class R>(R sample, std::vector<Written> written) {
        SCOPED_TRACE(R::kKey);
        const R defaults;
        ValueList full{std::string(R::kFullClassName)};
        sample.GetObjectData(full);
        ASSERT_EQ(full.Size(), written.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(full.Entries()[i].name, written[i].name);
            EXPECT_TRUE(SameValue(full.Entries()[i].value, written[i].value)) << written[i].name;
        }

        log.Clear();
        sample.Save();
        R back;
        back.Load();
        R::Members().ForEach([&](const auto& m) {
            // A sample value equal to the default would make the checks that follow meaningless,
            // so it counts as a failure.
            EXPECT_FALSE(Same(sample.*m.field, defaults.*m.field)) << m.name.Text();
            EXPECT_TRUE(Same(back.*m.field, sample.*m.field)) << m.name.Text();
        });
        EXPECT_EQ(Warnings(), 0);

        R::Members().ForEach([&](const auto& missing) {
            SCOPED_TRACE(missing.name.Text());
            ValueList info{std::string(R::kFullClassName)};
            for (const auto& e : full.Entries()) {
                if (e.name != missing.name.Text()) info.Add(e.name, e.value);
            }
            // This replaces the file alone; the PlayerPrefs copy from the save above is still
            // complete. The missing member can thus come out as its default only if Load takes the
            // file over that copy.
            WriteFile(R::kKey, StSerializer::Write(info).value());
            R live;
            // The live record starts with the sample's value in the missing member. Without that,
            // a load that skipped the member would look the same as one that set the default.
            live.*missing.field = sample.*missing.field;
            log.Clear();
            live.Load();
            R::Members().ForEach([&](const auto& m) {
                const auto& want = m.name.Text() == missing.name.Text() ? defaults : sample;
                EXPECT_TRUE(Same(live.*m.field, want.*m.field)) << m.name.Text();
            });
            const auto w = std::find_if(written.begin(), written.end(), [&](const Written& x) {
                return x.name == missing.name.Text();
            });
            ASSERT_NE(w, written.end());
            EXPECT_EQ(Warnings(), 1);
            EXPECT_TRUE(Warned(std::string(w->reader) + ": " + std::string(w->name)));
        });
    };

    SvSettings settings;
    settings.music = 0;
    settings.effect = 0.5f;
    settings.control = 3;
    settings.layout = 1;
    settings.camera = 2;
    // The values carry the stored type: the 3 for control has to be a std::uint8_t here, as a
    // plain int would differ in SameValue.
    check(settings, {{"music", 0.0f, "TryGetFloat"},
                     {"effect", 0.5f, "TryGetFloat"},
                     {"control", std::uint8_t{3}, "TryGetByte"},
                     {"layout", std::uint8_t{1}, "TryGetByte"},
                     {"camera", std::uint8_t{2}, "TryGetByte"}});
    SvProfile profile;
    profile.name = "Zoë";
    // The picture is written even when there is none, as an empty value. It cannot be a listed
    // member, because its null equals the default and check would report that.
    check(profile, {{"name", std::string("Zoë"), "TryGetString"},
                    {"sprite", std::monostate{}, "TryGetObject"}});
    SvPlayer player;
    player.nick = "Ærø";
    player.cash = 1;
    player.gold = 2;
    player.score = 3;
    player.energy = 4;
    player.exp = 5;
    player.level = 6;
    player.lastBody = 7;
    check(player, {{"nick", std::string("Ærø"), "TryGetString"},
                   {"cash", std::int32_t{1}, "TryGetInt"},
                   {"gold", std::int32_t{2}, "TryGetInt"},
                   {"score", std::int32_t{3}, "TryGetInt"},
                   {"energy", std::int32_t{4}, "TryGetInt"},
                   {"exp", std::int32_t{5}, "TryGetInt"},
                   {"level", std::int32_t{6}, "TryGetInt"},
                   {"lastBody", std::uint8_t{7}, "TryGetByte"}});
    SvMission mission;
    mission.max = 3;
    mission.unlocked = Array<bool>{true, false};
    mission.score = Array<int>{5, -6};
    check(mission, {{"max", std::int32_t{3}, "TryGetInt"},
                    {"unlocked", Array<bool>{true, false}, "TryGetObject"},
                    {"score", Array<std::int32_t>{5, -6}, "TryGetObject"}});
}

TEST_F(SaveRecordsTest, AbsentTextsAndArraysStayAbsent) {
    SvMission mission;
    mission.max = 2;
    mission.Save();
    SvPlayer player;
    player.Save();
    SvMission m;
    // Both arrays hold something before the load, so the absent ones must replace them and not
    // just be passed over. Absent is a stored value, unlike a member missing from the stream,
    // hence no warning.
    m.unlocked = Array<bool>{true};
    m.score = Array<int>{1};
    m.Load();
    EXPECT_TRUE(m.unlocked.IsNull());
    EXPECT_TRUE(m.score.IsNull());
    SvPlayer p;
    p.nick = "live";
    p.Load();
    EXPECT_FALSE(p.nick.has_value());
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SaveRecordsTest, AnOlderRecordTakesTheDefaultOfTheMissingMember) {
    WriteFile("SvPlayer", PlayerStreamWithout({"energy"}));
    SvPlayer live;
    // Energy ends at 100, the default of a new record: neither the live 7 nor the 42 that
    // PlayerStreamWithout set and left out.
    live.energy = 7;
    live.Load();
    EXPECT_EQ(live.energy, 100);
    EXPECT_EQ(live.cash, 10);
    EXPECT_EQ(live.nick, "old");
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(Warned("TryGetInt: energy"));
}

TEST_F(SaveRecordsTest, SettersIgnoreEqualValuesAndEmptyTexts) {
    SvPlayer p;
    int raised = 0;
    SvPlayer::onCash.Add(this, [&](int) { ++raised; });
    SvPlayer::onNick.Add(this, [&](const std::string&) { ++raised; });
    p.SetCash(p.cash);
    p.nick = "Zed";
    p.SetNick("Zed");
    p.SetNick("");
    p.SetNick(std::nullopt);
    SvMission m;
    // The 0 here, and the 1 and 0 given to the settings below, are the defaults of fresh records,
    // so these calls change nothing.
    m.SetMax(0);
    SvSettings s;
    s.SetMusic(1);
    s.SetControl(0);
    SvProfile profile;
    profile.SetName("");
    profile.SetSprite(nullptr);
    profile.SetTexture(nullptr);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    SvPlayer::onCash.Remove(this);
    SvPlayer::onNick.Remove(this);
}

TEST_F(SaveRecordsTest, ASetterNotifiesBeforeItSaves) {
    SvPlayer p;
    p.cash = 100;
    p.Save();
    int seenValue = 0, seenStored = 0;
    // The listener reads the stored record while SetCash is still running. It finds the old 100
    // although it was handed 250, which shows that the file is written after the event.
    SvPlayer::onCash.Add(this, [&](int cash) {
        seenValue = cash;
        SvPlayer stored;
        stored.Load();
        seenStored = stored.cash;
    });
    p.SetCash(250);
    SvPlayer::onCash.Remove(this);
    EXPECT_EQ(seenValue, 250);
    EXPECT_EQ(seenStored, 100);
    SvPlayer after;
    after.Load();
    EXPECT_EQ(after.cash, 250);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("SvPlayer"), Base64::Encode(ReadFile("SvPlayer")));
}

TEST_F(SaveRecordsTest, EverySetterStoresItsField) {
    // The values have to differ from the defaults, since a setter ignores an equal one: music goes
    // to 0 because it starts at 1. The player's numbers 1 to 6 are all different, so a setter
    // writing to the wrong field shows.
    SvSettings s;
    s.SetMusic(0);
    s.SetEffect(0);
    s.SetControl(2);
    s.SetLayout(1);
    s.SetCamera(4);
    SvPlayer p;
    p.SetNick("N");
    p.SetGold(1);
    p.SetScore(2);
    p.SetEnergy(3);
    p.SetExp(4);
    p.SetLevel(5);
    p.SetLastBody(6);
    SvMission m;
    m.SetMax(9);
    SvSettings s2;
    s2.Load();
    EXPECT_EQ(std::tuple(s2.music, s2.effect, s2.control, s2.layout, s2.camera),
              std::tuple(0.0f, 0.0f, std::uint8_t{2}, std::uint8_t{1}, std::uint8_t{4}));
    SvPlayer p2;
    p2.Load();
    EXPECT_EQ(std::tuple(*p2.nick, p2.gold, p2.score, p2.energy, p2.exp, p2.level, p2.lastBody),
              std::tuple(std::string("N"), 1, 2, 3, 4, 5, std::uint8_t{6}));
    SvMission m2;
    m2.Load();
    EXPECT_EQ(m2.max, 9);
}

TEST_F(SaveRecordsTest, ANewProfileIsNamedGSAndANumberAndKeepsItWithoutAPicture) {
    // The number runs from 0 to 999999 without leading zeros: GS0 and GS42 match, GS007 does not.
    const std::regex pattern("GS(0|[1-9][0-9]{0,5})");
    for (int seed = 0; seed < 50; ++seed) {
        Engine::Random::InitState(seed);
        SvProfile p;
        p.Init();
        ASSERT_TRUE(p.name && std::regex_match(*p.name, pattern)) << p.name.value_or("none");
    }
    SvProfile first;
    first.Init();
    first.Load();  // nothing stored yet: the generated name stays
    const Text generated = first.name;
    first.Save();
    EXPECT_FALSE(Warned("Fail Serialize"));

    // The stored picture is an absent array.
    const auto root = Serialization::Nrbf::Read(ReadFile("SvProfile"));
    const auto& object = *std::get<Serialization::Nrbf::ClassPtr>(root);
    // The member keeps its place in the stream with the type of a plain object and a null value,
    // so a reader finds it and gives no missing-member warning.
    ASSERT_NE(object.Find("sprite"), nullptr);
    EXPECT_EQ(object.Find("sprite")->type, Serialization::Nrbf::TypeInfo::Object());
    EXPECT_TRUE(Serialization::Nrbf::IsNull(object.Find("sprite")->value));

    SvProfile next;
    // Init draws a new name of its own, which Load then has to replace with the stored one.
    next.Init();
    next.Load();
    EXPECT_EQ(next.name, generated);
    EXPECT_EQ(next.sprite, nullptr);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SaveRecordsTest, AProfilePictureIsStoredAsPNGAndReadBack) {
    auto texture = std::make_shared<Engine::Texture2D>(4, 3);
    // The far corner of a picture with unequal sides, so swapped axes would show. Four different
    // channels reveal a changed order, and with an alpha of 4 the small colours would round to 0
    // if they were multiplied by it.
    texture->SetPixel32(3, 2, {1, 2, 3, 4});
    SvProfile p;
    int sprites = 0;
    SvProfile::onSprite.Add(this, [&](const std::shared_ptr<Engine::Sprite>&) { ++sprites; });
    p.SetTexture(texture);
    // SetCash stops at an equal value; this setter raises the event and saves again, which lets
    // pixels changed behind the same pointer be stored. Together with SetTexture that makes two
    // events.
    p.SetSprite(p.sprite);  // the same sprite again still saves
    SvProfile::onSprite.Remove(this);
    EXPECT_EQ(sprites, 2);
    EXPECT_EQ(p.Texture(), texture);

    SvProfile back;
    back.Load();
    ASSERT_TRUE(back.sprite);
    EXPECT_EQ(back.Texture()->width(), 4);
    EXPECT_EQ(back.Texture()->height(), 3);
    EXPECT_EQ(back.Texture()->GetPixel32(3, 2), (Engine::Color32{1, 2, 3, 4}));
    EXPECT_EQ(back.sprite->rect(), (Rect{0, 0, 4, 3}));
}

// The picture's PNG as the record writes it.
Array<std::uint8_t> WrittenPicture(const SvProfile& p) {
    ValueList info{std::string(SvProfile::kFullClassName)};
    p.GetObjectData(info);
    const auto* e = info.Find("sprite");
    // std::get throws for a record without a picture, which writes no array under this name.
    // Callers need a profile that has a sprite.
    return e ? std::get<Array<std::uint8_t>>(e->value) : Array<std::uint8_t>{};
}

TEST_F(SaveRecordsTest, APictureIsEncodedOncePerChange) {
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    SvProfile p;
    p.SetTexture(texture);
    const auto first = WrittenPicture(p);
    // SameAs asks for the very same array, not equal content, since a second encoding of the same
    // pixels could give equal bytes unnoticed.
    EXPECT_TRUE(WrittenPicture(p).SameAs(first));  // kept, not encoded again
    p.SetName("other");
    EXPECT_TRUE(WrittenPicture(p).SameAs(first));

    // Drawn on in place: setting the same sprite again writes the new pixels.
    texture->SetPixel32(1, 1, {9, 8, 7, 6});
    p.SetSprite(p.sprite);
    const auto redrawn = WrittenPicture(p);
    EXPECT_FALSE(redrawn.SameAs(first));
    EXPECT_FALSE(redrawn.ContentEquals(first));
    SvProfile back;
    back.Load();
    EXPECT_EQ(back.Texture()->GetPixel32(1, 1), (Engine::Color32{9, 8, 7, 6}));

    // A sprite put in the field directly, or loaded, is encoded on its next save.
    p.sprite = Serialization::Generic::WholeSprite(std::make_shared<Engine::Texture2D>(5, 1));
    // No setter ran here, so Save itself has to notice the new sprite; the width of 5 tells it
    // from the old 2 by 2 picture.
    p.Save();
    back.Load();
    EXPECT_EQ(back.Texture()->width(), 5);
    p.Load();
    EXPECT_EQ(p.Texture()->width(), 5);
    EXPECT_FALSE(WrittenPicture(p).IsNull());
    EXPECT_EQ(Warnings(), 0);
}

// A record that cannot be written: it names one member twice.
class SvBroken : public ISerializable {
public:
    std::string_view FullClassName() const override { return "Quarn.Save.SvBroken"; }
    void GetObjectData(ValueList& info) const override {
        info.AddValue("cash", 1);
        info.AddValue("cash", 2);
    }
};

TEST_F(SaveRecordsTest, ARecordThatCannotBeWrittenStoresNothing) {
    SvPlayer p;
    p.cash = 42;
    p.Save();
    const Bytes before = ReadFile("SvPlayer");
    const std::string copyBefore = Engine::PlayerPrefs::GetString("SvPlayer");

    EXPECT_FALSE(StSerializer::Serialize(SvBroken{}).has_value());
    // Turning the record into bytes comes before the stored copies are touched, so a failure
    // leaves both the file and the preference as they were.
    EXPECT_FALSE(StPlayerPrefs::SaveRecord("SvPlayer", SvBroken{}));
    EXPECT_TRUE(Warned("Fail Serialize"));
    EXPECT_EQ(ReadFile("SvPlayer"), before);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("SvPlayer"), copyBefore);
}

// A record class the serializer does not know.
class SvStranger : public ISerializable {
public:
    std::string_view FullClassName() const override { return "Quarn.Save.SvStranger"; }
    // Valid to write, so the failures below come from reading it back: the class name is not one
    // the serializer rebuilds.
    void GetObjectData(ValueList& info) const override { info.AddValue("cash", 1); }
};

// A volume that is not a number would reach the mixer as one: refused, the default kept.
TEST_F(SaveRecordsTest, AFloatThatIsNotAFiniteNumberIsRefusedAndKeepsItsDefault) {
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        SvSettings stored;
        // Saving lets the value through; it is refused when the record is loaded.
        stored.music = bad;
        stored.effect = 0.25f;
        stored.Save();
        SvAssetBody body;
        body.id = 2;
        body.curNos = bad;
        // One bad element costs the whole array: the good 1 goes too, and the loaded upgrade is
        // null, with one warning for the array.
        body.upgrade = Array<float>{1, bad};
        body.Save();
        // Cleared after the saves, so that the three warnings counted below come from loading:
        // music, curNos and upgrade.
        log.Clear();

        SvSettings live;
        live.music = 0.5f;
        live.Load();
        EXPECT_EQ(live.music, 1.0f) << "the rebuilt record's default";
        EXPECT_EQ(live.effect, 0.25f);
        SvAssetBody loaded;
        loaded.id = 2;
        loaded.Load();
        EXPECT_EQ(loaded.curNos, 0.0f);
        EXPECT_TRUE(loaded.upgrade.IsNull());
        EXPECT_EQ(Warnings(), 3);
        EXPECT_TRUE(Warned("SvSettings: music is not a finite number, the default kept"));
        EXPECT_TRUE(Warned("SvAssetBody: curNos is not a finite number, the default kept"));
        EXPECT_TRUE(Warned(
            "SvAssetBody: upgrade holds a value that is not a finite number, the default kept"));
    }
}

TEST_F(SaveRecordsTest, OnlyRegisteredClassesAreRebuilt) {
    ValueList stranger("Quarn.Save.SvStranger");
    stranger.AddValue("cash", 999);
    const Bytes strangerStream = StSerializer::Write(stranger).value();
    EXPECT_EQ(StSerializer::Deserialize(strangerStream), nullptr);
    EXPECT_TRUE(Warned("Fail Deserialize"));

    // Nested inside a registered record, an unknown class spoils the whole stream.
    ValueList nested{std::string(SvPlayer::kFullClassName)};
    nested.AddValue("cash", 999);
    nested.Add("extra", Serialization::Generic::RecordPtr(std::make_shared<SvStranger>()));
    const Bytes nestedStream = StSerializer::Write(nested).value();
    EXPECT_EQ(StSerializer::Deserialize(nestedStream), nullptr);

    // A record of another registered class under this record's key is no record either.
    SvSettings settings;
    const Bytes settingsStream = StSerializer::Serialize(settings).value();
    for (const Bytes& file : {strangerStream, nestedStream, settingsStream}) {
        WriteFile("SvPlayer", file);
        log.Clear();
        SvPlayer live;
        // The streams hold a cash of 999 or none at all, so finding -1 again shows that a failed
        // load leaves the live record alone.
        live.cash = -1;
        live.Load();
        EXPECT_EQ(live.cash, -1);
        EXPECT_EQ(Warnings(), 1);
        EXPECT_TRUE(Warned("Fail Deserialize: SvPlayer, its file copy"));
    }
}

TEST_F(SaveRecordsTest, TheStreamHasTheFixedLayout) {
    SvSettings s;
    s.music = 1;
    s.effect = 0;
    s.control = 2;
    s.layout = 1;
    s.camera = 3;
    const Bytes got = StSerializer::Serialize(s).value();
    Bytes want = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,   0,   0,   0,   0,
                  0,    0, 0,                                                         // header
                  0x0C, 2, 0, 0, 0, 8,    'T',  'a',  'r',  'n', 'w', 'i', 'c', 'k',  // library
                  0x05, 1, 0, 0, 0, 21};
    // The 21 that ends the block above is the length of this name and has to change with it.
    for (char c : std::string_view("Quarn.Save.SvSettings"))
        want.push_back(static_cast<std::uint8_t>(c));
    want.insert(want.end(), {5, 0, 0, 0});
    for (std::string_view name : {"music", "effect", "control", "layout", "camera"}) {
        want.push_back(static_cast<std::uint8_t>(name.size()));
        want.insert(want.end(), name.begin(), name.end());
    }
    want.insert(want.end(), {0, 0, 0, 0, 0, 11, 11, 2, 2, 2, 2, 0, 0, 0});  // types, library id
    // Values follow in the order of the names: 2, 1 and 3 are control, layout and camera as set
    // above.
    want.insert(want.end(), {0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 2, 1, 3, 0x0B});
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace Quarn::Save
