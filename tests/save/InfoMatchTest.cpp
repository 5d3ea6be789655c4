// The match record: participants ranked by score, best first, equal scores in their present
// order; a stored match that a byte cannot rank, or that holds something other than
// participants, is refused as it is read.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "save/InfoMatch.h"
#include "save/StSerializer.h"
#include "save/SvSettings.h"
#include "support/SaveFixture.h"

namespace Quarn::Save {
namespace {

using Serialization::Generic::RecordPtr;
using Serialization::Generic::StSerializer;
using Serialization::Generic::ValueList;

InfoMatch Match(const std::vector<float>& scores) {
    InfoMatch m;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        auto p = std::make_shared<OnlineProfile>();
        p->index = static_cast<std::uint8_t>(i);
        p->score = scores[i];
        m.onlineProfile.Items().push_back(p);
    }
    return m;
}

// The participants of indexScore by their place in the match, and their ranks.
std::vector<int> Order(const InfoMatch& m) {
    std::vector<int> order;
    for (const auto& p : m.indexScore) order.push_back(p->index);
    return order;
}
std::vector<int> Ranks(const InfoMatch& m) {
    std::vector<int> ranks;
    for (const auto& p : m.indexScore) ranks.push_back(p->rank);
    return ranks;
}

// A match as a stream would hold it, its participants given as records of any class.
std::shared_ptr<InfoMatch> Read(const std::vector<RecordPtr>& participants) {
    ValueList info{std::string(InfoMatch::kFullClassName)};
    info.AddValue("curTurn", std::uint8_t{1});
    info.Add("onlineProfile", Array<RecordPtr>(participants), OnlineProfile::kFullClassName);
    const auto stream = StSerializer::Write(info);
    if (!stream) return nullptr;
    std::shared_ptr<InfoMatch> match;
    StSerializer::TryDeserialize(match, *stream);
    return match;
}

std::vector<RecordPtr> Participants(std::size_t n) {
    std::vector<RecordPtr> out;
    for (std::size_t i = 0; i < n; ++i) {
        auto p = std::make_shared<OnlineProfile>();
        p->score = static_cast<float>(i);
        out.push_back(p);
    }
    return out;
}

class InfoMatchTest : public Testing::SaveTest {};

TEST_F(InfoMatchTest, RankingOrdersByScoreAndKeepsTheOrderOfArrivalAmongEquals) {
    struct Case {
        std::vector<float> scores;
        std::vector<int> order;
    };
    // Many equal scores, past the lengths that an unstable sort still handles in order.
    Case many;
    for (int i = 0; i < 60; ++i) many.scores.push_back(static_cast<float>(i % 4));
    for (int score = 3; score >= 0; --score) {
        for (int i = score; i < 60; i += 4) many.order.push_back(i);
    }
    const Case cases[] = {
        many,
        {{10, 30, 30, 20}, {1, 2, 3, 0}},
        {{5, 5, 5}, {0, 1, 2}},
        {{-1, 0, -2.5f, 0}, {1, 3, 0, 2}},
        {{7}, {0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.scores));
        InfoMatch m = Match(c.scores);
        log.Clear();
        m.RefreshLists();
        EXPECT_EQ(Order(m), c.order);
        std::vector<int> ranks(c.order.size());
        for (std::size_t i = 0; i < ranks.size(); ++i) ranks[i] = static_cast<int>(i);
        EXPECT_EQ(Ranks(m), ranks);
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_TRUE(Logged("RefreshLists"));
        EXPECT_TRUE(Logged("SortByScore"));
    }
}

TEST_F(InfoMatchTest, SortingAgainRanksThePresentListOnly) {
    InfoMatch m = Match({10, 30, 30, 20});
    m.RefreshLists();
    m.onlineProfile[0]->score = 40;  // first now
    m.onlineProfile[2]->score = 0;   // last now
    auto late = std::make_shared<OnlineProfile>();
    late->index = 4;
    late->score = 99;
    m.onlineProfile.Items().push_back(late);  // joins at the next RefreshLists only
    m.SortLists();
    EXPECT_EQ(Order(m), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(Ranks(m), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(late->rank, 0);

    // Before any RefreshLists there is an empty list to sort.
    InfoMatch fresh = Match({1, 2});
    fresh.SortLists();
    EXPECT_TRUE(fresh.indexScore.empty());
    EXPECT_TRUE(Logged("SortByScore"));
}

TEST_F(InfoMatchTest, AStoredMatchWithoutParticipantsRanksNobody) {
    ValueList info{std::string(InfoMatch::kFullClassName)};
    info.AddValue("curTurn", std::uint8_t{3});
    std::shared_ptr<InfoMatch> m;
    ASSERT_TRUE(StSerializer::TryDeserialize(m, StSerializer::Write(info).value()));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->curTurn, 3);
    ASSERT_FALSE(m->onlineProfile.IsNull());
    EXPECT_EQ(m->onlineProfile.Length(), 0);
    m->RefreshLists();
    EXPECT_TRUE(m->indexScore.empty());
    EXPECT_TRUE(Warned("TryGetObject: onlineProfile"));
}

TEST_F(InfoMatchTest, AStoredMatchThatCannotBeRankedIsRefused) {
    // 255 is the most a byte ranks: the last participant stays last.
    const auto full = Read(Participants(255));
    ASSERT_TRUE(full);
    full->RefreshLists();
    EXPECT_EQ(full->indexScore.back()->rank, 254);
    EXPECT_EQ(full->indexScore.front()->score, 254.0f);

    struct Case {
        const char* what;
        std::vector<RecordPtr> participants;
        const char* warning;
    };
    std::vector<RecordPtr> withNull = Participants(3);
    withNull[1] = nullptr;
    std::vector<RecordPtr> withOther = Participants(2);
    withOther.push_back(std::make_shared<SvSettings>());
    const Case cases[] = {
        {"256", Participants(256), "InfoMatch: 256 participants, more than a match holds (255)"},
        {"1000", Participants(1000), "InfoMatch: 1000 participants, more than a match holds (255)"},
        {"a null", withNull, "InfoMatch: participant 1 is null"},
        {"another record", withOther, "InfoMatch: participant 2 is Quarn.Save.SvSettings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        EXPECT_FALSE(Read(c.participants));
        EXPECT_TRUE(Warned(c.warning));
        EXPECT_TRUE(Warned("Fail Deserialize: InfoMatch"));
    }
}

}  // namespace
}  // namespace Quarn::Save
