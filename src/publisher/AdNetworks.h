#pragma once
// The advert networks that the game's advert units talk to. A desktop has none, so these are
// stand-ins: an advert is ready a moment after the network starts (and again after each one
// closes), showing one is a log line, and it closes a moment later on the real clock. A
// rewarded video is watched to its end unless the publisher's activity has rewards off
// (--no-rewards), in which case every video closes early and grants nothing.
//
// The notice network speaks in texts ("LOADEDREWARDED", "REWARDAPPROVEDINFO", ...), each sent as
// a by-name call with one text on the scene object that started it. The video network plays
// videos on request and reports through two callback lists: whether a video is playable, and
// that one has finished (and whether its view was completed).
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/containers/Notification.h"

namespace Quarn::Publisher {

class NoticeNetwork {
public:
    static NoticeNetwork& Current();

    // Notices go to the components of the scene object named `receiver`, by `method`. The first
    // adverts of both kinds are ready a moment later.
    void Start(std::string receiver, std::string method);
    bool Started() const { return !receiver_.empty(); }
    // Shows the advert of that kind that is ready: a rewarded one grants its reward before it
    // closes, unless rewards are off.
    void Show(bool rewarded);
    // Sends one notice now.
    void Send(std::string_view notice) const;

private:
    void Ready(bool rewarded);
    std::string receiver_;
    std::string method_;
    bool ready_[2] = {false, false};  // interstitial, rewarded
};

struct AdFinished {
    bool isCompletedView = false;
};

class VideoNetwork {
public:
    static VideoNetwork& Current();

    void Init(const std::string& appId);
    void OnPause();
    void OnResume();
    bool Paused() const { return paused_; }
    // Plays the video that is ready; the options are logged ("incentivized" among them).
    void PlayAd(const std::map<std::string, bool>& options);
    bool IsPlayable() const { return playable_; }

    Engine::CallbackList<bool> onAdPlayable;
    Engine::CallbackList<AdFinished> onAdFinished;

private:
    void SetPlayable(bool value);
    bool started_ = false;
    bool playable_ = false;
    bool playing_ = false;
    bool paused_ = false;
};

// How long the stand-ins take, in real seconds.
constexpr double kAdvertLoadSeconds = 0.5;

// Runs `call` in the first frame at least `seconds` of real time from now (0: the next frame),
// from a hidden object kept across level loads.
void AfterRealSeconds(double seconds, std::function<void()> call);

}  // namespace Quarn::Publisher
