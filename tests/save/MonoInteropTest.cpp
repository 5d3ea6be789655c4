// Streams cross the boundary both ways with the platform's standard serialiser, run under
// Mono: what it writes, ours reads with the same values, and what ours writes, it reads back
// with the same values. The peer is built here from tests/save/peer/RecordPeer.cs; a peer that
// cannot be built fails the test.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "BuildPaths.h"
#include "save/InfoMatch.h"
#include "save/OnlineProfile.h"
#include "save/StSerializer.h"
#include "save/SvAssetBody.h"
#include "save/SvMission.h"
#include "save/SvPlayer.h"
#include "save/SvProfile.h"
#include "save/SvSettings.h"
#include "save/TryGetValue.h"
#include "support/SaveFixture.h"

namespace Quarn::Save {
namespace {

using Serialization::Generic::RecordPtr;
using Serialization::Generic::StSerializer;
using Serialization::Generic::Text;
using Serialization::Generic::ValueList;
using Testing::Bytes;

// Checks both directions of stream exchange by comparing one-line text descriptions. SetUp
// compiles the peer into the test's directory, and Peer runs it through the shell to write or read
// a directory of .dat files. The peer prints a case name, a tab and a description for each record;
// Lines turns that into a map, and Describe produces the matching text for our records. Describe
// and the peer must therefore keep the same format, down to spaces and field order. Floats are
// compared as bit patterns and texts as hex, so nothing is lost to rounding or character encoding.
struct Outcome {
    int status = -1;
    std::string out;
};

// Error output is merged into out so that a failed assertion can show it. The status is what
// pclose returns, a wait status and not a plain exit code: 0 means success, while exit code 1
// arrives as 256 on Linux. If the pipe cannot be opened, status stays -1.
Outcome RunCommand(const std::string& command) {
    Outcome r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    r.status = ::pclose(pipe);
    return r;
}

// Single quotes keep a path with spaces together as one shell argument.
std::string Quote(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// A null text gives "null" and an empty one gives nothing, so the two stay distinct. For example,
// "old" becomes 6f6c64. The loop variable is unsigned because a negative char would be widened and
// print more than two digits.
std::string Hex(const Text& t) {
    if (!t) return "null";
    std::string out;
    char b[3];
    for (unsigned char c : *t) {
        std::snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

// Bits keep apart values that print alike, such as 0 and -0. For example, 0.25f gives 3e800000.
std::string Bits(float f) {
    char b[9];
    std::snprintf(b, sizeof b, "%08x", std::bit_cast<std::uint32_t>(f));
    return b;
}

// The same description the peer prints for a record.
std::string Describe(const Serialization::Generic::ISerializable& record) {
    std::ostringstream o;
    o << record.FullClassName() << ' ';
    // The casts are tried in turn. A record that matches none of them is described by its class
    // name alone, so a new record class needs a branch here and in the peer.
    if (auto* s = dynamic_cast<const SvSettings*>(&record)) {
        // A byte streamed directly would print as a character, so the small fields go through
        // int{}.
        o << "music=" << Bits(s->music) << " effect=" << Bits(s->effect)
          << " control=" << int{s->control} << " layout=" << int{s->layout}
          << " camera=" << int{s->camera};
    } else if (auto* p = dynamic_cast<const SvProfile*>(&record)) {
        o << "name=" << Hex(p->name) << " sprite=";
        // Only the size of the picture is described, for example 3x2; a difference in its pixels
        // would not show.
        if (auto t = p->Texture())
            o << t->width() << 'x' << t->height();
        else
            o << "null";
    } else if (auto* pl = dynamic_cast<const SvPlayer*>(&record)) {
        o << "nick=" << Hex(pl->nick) << " cash=" << pl->cash << " gold=" << pl->gold
          << " score=" << pl->score << " energy=" << pl->energy << " exp=" << pl->exp
          << " level=" << pl->level << " lastBody=" << int{pl->lastBody};
    } else if (auto* m = dynamic_cast<const SvMission*>(&record)) {
        o << "max=" << m->max << " unlocked=";
        // A null array prints "null" and an empty one prints "0:", so a reader that confuses them
        // fails the comparison.
        if (m->unlocked.IsNull()) {
            o << "null";
        } else {
            o << m->unlocked.Length() << ':';
            for (bool b : m->unlocked) o << (b ? '1' : '0');
        }
        o << " score=";
        if (m->score.IsNull()) {
            o << "null";
        } else {
            o << m->score.Length() << ':';
            for (int i = 0; i < m->score.Length(); ++i) o << (i ? "," : "") << m->score[i];
        }
    } else if (auto* b = dynamic_cast<const SvAssetBody*>(&record)) {
        auto bools = [&](const Array<bool>& a) {
            if (a.IsNull()) {
                o << "null";
                return;
            }
            o << a.Length() << ':';
            for (bool x : a) o << (x ? '1' : '0');
        };
        o << "id=" << int{b->id} << " owned=" << int{b->owned} << " curWheel=" << int{b->curWheel}
          << " curColor=" << int{b->curColor} << " curNos=" << Bits(b->curNos) << " wheel=";
        bools(b->wheel);
        o << " color=";
        bools(b->color);
        o << " upgrade=";
        if (b->upgrade.IsNull()) {
            o << "null";
        } else {
            o << b->upgrade.Length() << ':';
            for (int i = 0; i < b->upgrade.Length(); ++i)
                o << (i ? "," : "") << Bits(b->upgrade[i]);
        }
    } else if (auto* op = dynamic_cast<const OnlineProfile*>(&record)) {
        o << "score=" << Bits(op->score);
    } else if (auto* match = dynamic_cast<const InfoMatch*>(&record)) {
        o << "curTurn=" << int{match->curTurn} << " onlineProfile=";
        if (match->onlineProfile.IsNull()) {
            o << "null";
        } else {
            o << match->onlineProfile.Length() << ':';
            // Participants are listed in the order of onlineProfile, not by rank, and a null one
            // keeps its place as "null".
            for (int i = 0; i < match->onlineProfile.Length(); ++i) {
                const auto& participant = match->onlineProfile[i];
                o << (i ? "," : "") << (participant ? Bits(participant->score) : "null");
            }
        }
    }
    return o.str();
}

InfoMatch Match(std::uint8_t turn, const std::vector<float>& scores) {
    InfoMatch m;
    m.curTurn = turn;
    for (float score : scores) {
        auto p = std::make_shared<OnlineProfile>();
        p->score = score;
        m.onlineProfile.Items().push_back(p);
    }
    return m;
}

// "<case>\t<description>" lines into a map.
std::map<std::string, std::string> Lines(const std::string& out) {
    std::map<std::string, std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // Lines without a tab, such as runtime messages merged in from the error output, are
        // skipped. Only the first tab splits, and a repeated name keeps its last description.
        const auto tab = line.find('\t');
        if (tab != std::string::npos) lines[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return lines;
}

// With n = 0 the arrays are empty, not null. With n = 255 the scores run from -70000 through 0 at
// index 70 to 184000, which covers both signs, and every third flag from index 1 on is false.
SvMission Mission(int n) {
    SvMission m;
    m.max = n;
    m.unlocked = Array<bool>::New(static_cast<std::size_t>(n));
    m.score = Array<int>::New(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        m.unlocked[i] = i % 3 != 1;
        m.score[i] = i * 1000 - 70000;
    }
    return m;
}

std::size_t Occurrences(const Bytes& haystack, std::string_view needle) {
    std::size_t n = 0;
    for (auto it = haystack.begin();; ++it) {
        it = std::search(it, haystack.end(), needle.begin(), needle.end());
        if (it == haystack.end()) return n;
        // The search resumes one byte after the start of a match, so overlapping matches count
        // too.
        ++n;
    }
}

class MonoInteropTest : public Testing::SaveTest {
protected:
    void SetUp() override {
        // The base fixture goes first because the lines below already use dir.
        Testing::SaveTest::SetUp();
        const auto source =
            std::filesystem::path(TARNWICK_SOURCE_DIR) / "tests/save/peer/RecordPeer.cs";
        std::filesystem::copy_file(source, dir / "RecordPeer.cs");
        // The assembly takes its name from this file, and the standard serialiser writes that name
        // into each stream as the library name. Renaming the executable would break the byte
        // comparison in the first test.
        peer = dir / "Tarnwick.exe";
        const Outcome built =
            RunCommand("mcs -nologo -out:" + Quote(peer) + " " + Quote(dir / "RecordPeer.cs"));
        ASSERT_EQ(built.status, 0) << "the Mono peer does not build (is mono-devel installed?):\n"
                                   << built.out;
        ASSERT_TRUE(std::filesystem::exists(peer));
    }

    // The arguments go to the shell as they are, so callers quote the paths in them.
    Outcome Peer(const std::string& args) const {
        return RunCommand("mono " + Quote(peer) + " " + args);
    }

    std::filesystem::path peer;
};

TEST_F(MonoInteropTest, StreamsOfTheStandardSerialiserReadWithTheSameValues) {
    const auto theirs = dir / "theirs";
    std::filesystem::create_directories(theirs);
    const Outcome wrote = Peer("write " + Quote(theirs));
    ASSERT_EQ(wrote.status, 0) << wrote.out;
    const auto expected = Lines(wrote.out);
    // The exact count keeps a peer that leaves out cases from passing unnoticed.
    ASSERT_EQ(expected.size(), 21u) << wrote.out;

    // Records of the game's own shape: ours writes them back byte for byte, but for the
    // library name, which the standard serialiser writes with version, culture and key.
    const std::set<std::string> sameBytes = {
        "settings",      "profile_null", "player",     "player_null_nick", "mission_null",
        "mission_empty", "mission_255",  "body",       "body_new",         "online_profile",
        "match",         "match_empty",  "match_null", "match_255"};
    for (const auto& [name, description] : expected) {
        SCOPED_TRACE(name);
        const Bytes stream = Engine::FileSystem::ReadFile(theirs / (name + ".dat")).value();
        // Cleared for each case, so the warning counts below belong to this stream alone.
        log.Clear();
        const RecordPtr record = StSerializer::Deserialize(stream);
        if (name == "match_256") {
            // A byte cannot rank the 256th participant: the match is refused as it is read.
            EXPECT_FALSE(record);
            EXPECT_TRUE(Warned("InfoMatch: 256 participants, more than a match holds (255)"));
            EXPECT_TRUE(Warned("Fail Deserialize"));
            continue;
        }
        ASSERT_TRUE(record);
        EXPECT_EQ(Describe(*record), description);
        // The two old cases must warn exactly once, naming the member concerned. Every other case
        // that gets this far must load without a warning.
        if (name == "player_old") {
            EXPECT_EQ(Warnings(), 1);
            EXPECT_TRUE(Warned("TryGetInt: energy"));
        } else if (name == "match_old") {
            EXPECT_EQ(Warnings(), 1);
            EXPECT_TRUE(Warned("TryGetObject: onlineProfile"));
        } else {
            EXPECT_EQ(Warnings(), 0);
        }
        if (name == "player_dup") {
            EXPECT_EQ(Occurrences(stream, "twice"), 1u);  // one text, two members
        }
        if (sameBytes.contains(name)) {
            std::string longName =
                "Tarnwick, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
            // The library name is shortened in a copy. It is stored behind a length byte; the long
            // form has 63 characters and the short one 8, so that byte becomes 8 and the 55
            // characters after the short name are removed.
            Bytes normalised = stream;
            const auto at =
                std::search(normalised.begin(), normalised.end(), longName.begin(), longName.end());
            // Checked before the iterator is used, since the next statements write just before it
            // and erase after it.
            ASSERT_NE(at, normalised.end());
            *(at - 1) = 8;
            normalised.erase(at + 8, at + static_cast<std::ptrdiff_t>(longName.size()));
            EXPECT_EQ(StSerializer::Serialize(*record).value(), normalised);
        }
    }
}

TEST_F(MonoInteropTest, OurStreamsReadBackWithTheStandardSerialiser) {
    const auto ours = dir / "ours";
    std::filesystem::create_directories(ours);
    std::map<std::string, std::string> expected;
    // A failed ASSERT_TRUE returns from this lambda only. The name is then missing from expected,
    // so the peer is not asked for that case, but the test still fails.
    auto put = [&](const std::string& name, const Bytes& stream, const std::string& description) {
        ASSERT_TRUE(Engine::FileSystem::WriteFileAtomic(ours / (name + ".dat"), stream));
        expected[name] = description;
    };
    // The description is taken from the record in memory and not from a read-back, so an error in
    // our writer shows up as a difference in the peer's answer.
    auto record = [&](const std::string& name, const Serialization::Generic::ISerializable& r) {
        put(name, StSerializer::Serialize(r).value(), Describe(r));
    };
    // A hand-made value list; the peer must read it as ours does.
    auto list = [&](const std::string& name, const ValueList& info) {
        // There is no record object to describe here, so our own reader supplies the expected text
        // and the peer has to agree with it.
        const Bytes stream = StSerializer::Write(info).value();
        const RecordPtr back = StSerializer::Deserialize(stream);
        ASSERT_TRUE(back);
        put(name, stream, Describe(*back));
    };

    SvSettings settings;
    settings.music = 0.25f;
    settings.effect = 0;
    settings.control = 2;
    settings.layout = 1;
    settings.camera = 3;
    record("settings", settings);
    record("profile_null", SvProfile{});
    SvProfile profile;
    // The name mixes characters of one, two, three and four bytes in UTF-8, so a length counted in
    // characters instead of bytes would be noticed.
    profile.name = "Zoë 東京 🚗";
    profile.sprite = Serialization::Generic::WholeSprite(std::make_shared<Engine::Texture2D>(3, 2));
    record("profile_pic", profile);
    SvPlayer player;
    player.nick = "Ærøskøbing";
    player.cash = 123456;
    player.gold = 7;
    player.score = -5;
    player.energy = 42;
    player.exp = 9;
    player.level = 3;
    player.lastBody = 4;
    record("player", player);
    record("player_null_nick", SvPlayer{});
    record("mission_null", SvMission{});
    record("mission_empty", Mission(0));
    record("mission_255", Mission(255));
    SvAssetBody body;
    body.id = 3;
    body.owned = true;
    body.curWheel = 2;
    body.curColor = 11;
    body.curNos = 0.75f;
    body.wheel = Array<bool>{true, false, true};
    // An empty array stands beside filled ones, and must come back as empty and not as null.
    body.color = Array<bool>::New(0);
    body.upgrade = Array<float>{1.5f, -2.0f};
    record("body", body);
    SvAssetBody fresh;
    fresh.id = 254;
    record("body_new", fresh);
    OnlineProfile participant;
    participant.score = 12.5f;
    participant.rank = 3;  // not stored, nor are the place and the local player's mark
    participant.index = 2;
    participant.isMine = true;
    record("online_profile", participant);
    InfoMatch match = Match(2, {10, 30.5f, -4});
    // Ranking fills indexScore and the ranks but leaves onlineProfile in its order, so the scores
    // are still expected as 10, 30.5, -4.
    match.RefreshLists();
    record("match", match);
    record("match_empty", Match(0, {}));
    InfoMatch noneYet;
    noneYet.curTurn = 1;
    noneYet.onlineProfile = nullptr;
    record("match_null", noneYet);
    record("match_255", Match(254, std::vector<float>(255, 0.0f)));

    const std::string cls(SvPlayer::kFullClassName);
    // Only two members are stored, so the rest must come from defaults.
    ValueList old(cls);
    old.AddValue("nick", Text("old"));
    old.AddValue("cash", 10);
    list("player_old", old);
    // The members are stored in other number types than usual, but with values that survive
    // conversion: 2000000000 still fits a signed 32-bit integer, and 7.0 has no fraction.
    ValueList wide(cls);
    wide.AddValue("nick", Text("wide"));
    wide.AddValue("cash", std::int64_t{2000000000});
    wide.AddValue("gold", std::uint8_t{200});
    wide.AddValue("energy", std::int16_t{-3});
    wide.AddValue("level", 7.0);
    wide.AddValue("lastBody", std::int32_t{9});
    list("player_wide", wide);
    // Two members share one text, which the writer stores once and then references. The peer has
    // to resolve that reference, and the count below confirms that the text is in the file only
    // once.
    ValueList dup(cls);
    dup.AddValue("nick", Text("twice ü"));
    dup.AddValue("title", Text("twice ü"));
    list("player_dup", dup);
    EXPECT_EQ(Occurrences(Engine::FileSystem::ReadFile(ours / "player_dup.dat").value(), "twice"),
              1u);
    // Spelled out by hand because the description of a list comes from our own reader. It fixes
    // the defaults for missing members, such as gold=5 and energy=100.
    EXPECT_EQ(expected["player_old"],
              "Quarn.Save.SvPlayer nick=6f6c64 cash=10 gold=5 score=0 energy=100 "
              "exp=0 level=0 lastBody=0");

    std::string names;
    for (const auto& kv : expected) names += " " + kv.first;
    const Outcome read = Peer("read " + Quote(ours) + names);
    ASSERT_EQ(read.status, 0) << read.out;
    const auto got = Lines(read.out);
    // The loop runs over the expected names, so a case the peer skipped is reported. The ASSERT
    // stops before at() could throw on a missing name.
    for (const auto& [name, description] : expected) {
        ASSERT_TRUE(got.contains(name)) << name << "\n" << read.out;
        EXPECT_EQ(got.at(name), description) << name;
    }
}

}  // namespace
}  // namespace Quarn::Save
