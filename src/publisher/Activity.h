#pragma once
// The publisher's activity: the app shell around the game that shows adverts and ends the app.
// The game calls it by method name, with no argument, one text or a list of texts, and nothing
// comes back through the call; a reward comes back later as a by-name call of a method on a
// scene object.
//
// A desktop has no publisher activity, so this is a stand-in: it logs each call, answers the
// rewarded videos as if one had been watched (a moment later, on the real clock), or refuses
// them when rewards are off, answers the controls that ask whether to show themselves
// ("SetEmail", "SetMoreGame", "SetPolicy": object, method, fallback value) with their own fallback
// value on the next frame, and ends the main loop on "Exit".
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Publisher {

class Activity {
public:
    // The activity of this run.
    static Activity& Current();

    void Call(std::string_view method);
    void Call(std::string_view method, std::string_view argument);
    void Call(std::string_view method, const std::vector<std::string>& arguments);

    // Off, a rewarded video fails as if it had been closed early: no reward call (--no-rewards).
    void SetRewards(bool on) { rewards_ = on; }
    bool Rewards() const { return rewards_; }

    // How long a video plays before its reward call, in real seconds.
    static constexpr double kVideoSeconds = 1.0;

private:
    bool rewards_ = true;
};

}  // namespace Quarn::Publisher
