/*
 * Holds the player record in memory, with plain getters over public fields. Members() is the link
 * to storage: the rebuilding constructor, GetObjectData and Load all follow it, so a field left
 * out of it is neither saved nor restored. Writing a field directly skips both the notification
 * and the save that its setter performs.
 */
#pragma once
// The player's progress: currencies, score, level and the body last chosen. Every setter that
// changes a value notifies, then saves the whole record.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/containers/Notification.h"
#include "save/SvMembers.h"
#include "save/ValueList.h"

namespace Quarn::Save {

class SvPlayer : public Serialization::Generic::ISerializable {
public:
    static constexpr std::string_view kFullClassName = "Quarn.Save.SvPlayer";
    static constexpr const char* kKey = "SvPlayer";

    SvPlayer() = default;
    explicit SvPlayer(const Serialization::Generic::ValueList& info);

    std::string_view FullClassName() const override { return kFullClassName; }
    void GetObjectData(Serialization::Generic::ValueList& info) const override;

    void Init() {}
    void Load();
    void Save();

    // Can be null or empty, since SetNick's checks don't apply to a loaded value.
    const Serialization::Generic::Text& Nick() const { return nick; }
    void SetNick(const Serialization::Generic::Text& value);
    int Cash() const { return cash; }
    void SetCash(int value);
    int Gold() const { return gold; }
    void SetGold(int value);
    int Score() const { return score; }
    void SetScore(int value);
    int Energy() const { return energy; }
    void SetEnergy(int value);
    int Exp() const { return exp; }
    void SetExp(int value);
    int Level() const { return level; }
    void SetLevel(int value);
    std::uint8_t LastBody() const { return lastBody; }
    void SetLastBody(std::uint8_t value);

    // Static, so listeners are shared by all SvPlayer objects and stay subscribed when one is
    // replaced.
    static Engine::Notification<const std::string&> onNick;
    static Engine::Notification<int> onCash;
    static Engine::Notification<int> onGold;
    static Engine::Notification<int> onScore;
    static Engine::Notification<int> onEnergy;
    static Engine::Notification<int> onExp;
    static Engine::Notification<int> onLevel;
    static Engine::Notification<std::uint8_t> onLastBody;

    // Fields hold the rebuilding defaults; the save manager may give a live record other
    // first-run values.
    Serialization::Generic::Text nick;
    // A stored record without "cash" is rebuilt with 5000, and Load then copies that 5000 over the
    // live value.
    int cash = 5000;
    int gold = 5;
    int score = 0;
    int energy = 100;
    int exp = 0;
    int level = 0;
    std::uint8_t lastBody = 0;

    // The stored members in stream order.
    static consteval auto Members() {
        // The quoted names are what a stream is searched for: after renaming one, older saves fall
        // back to that field's default.
        return MemberList{
            Member{"nick", &SvPlayer::nick},     Member{"cash", &SvPlayer::cash},
            Member{"gold", &SvPlayer::gold},     Member{"score", &SvPlayer::score},
            Member{"energy", &SvPlayer::energy}, Member{"exp", &SvPlayer::exp},
            Member{"level", &SvPlayer::level},   Member{"lastBody", &SvPlayer::lastBody},
        };
    }

private:
    // field must belong to this object, because the Save that follows writes this record alone.
    void SetInt(int& field, int value, Engine::Notification<int>& notification);
};

}  // namespace Quarn::Save
