/*
 * Drives both advert networks by delayed callbacks: each step queues a lambda through
 * AfterRealSeconds, and one timer component runs it from its Update. An advert goes from loading
 * to ready, shown and closed, and the closing callback queues the next load. Start or Init must
 * come first, since they queue the first load. The networks are function-local statics, so the
 * lambdas can hold a bare `this` across level loads.
 */
#include "publisher/AdNetworks.h"

#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Value.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "publisher/Activity.h"

namespace Quarn::Publisher {

namespace {

using namespace Engine;

// Holds calls until their real time comes. Calls found due in the same frame run in the order they
// were added, not by due time: after a long frame, one added with 0.5 s runs before a later one
// with 0.4 s.
class Timers final : public Component {
public:
    struct Due {
        double at;
        std::function<void()> call;
    };

    static Timers& Get() {
        if (!instance) {
            GameObject& g = GameObject::Create("AdvertNetworks");
            DontDestroyOnLoad(g);
            World::Get().Hide(g);
            instance = &g.AddComponent<Timers>();
        }
        return *instance.Get();
    }

    void Add(double seconds, std::function<void()> call) {
        pending_.push_back({Time::realtimeSinceStartup() + seconds, std::move(call)});
    }

    void Update() override {
        // A call may add another: take the due ones out first.
        std::vector<Due> due;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->at <= Time::realtimeSinceStartup()) {
                due.push_back(std::move(*it));
                // erase returns the following entry, so only the other branch steps on.
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        // A call added from here, even with a delay of 0, waits in pending_ for the next Update.
        for (Due& d : due) d.call();
    }

private:
    static inline Handle<Timers> instance;
    std::vector<Due> pending_;
};

const char* Kind(bool rewarded) {
    return rewarded ? "rewarded" : "interstitial";
}

}  // namespace

void AfterRealSeconds(double seconds, std::function<void()> call) {
    Timers::Get().Add(seconds, std::move(call));
}

NoticeNetwork& NoticeNetwork::Current() {
    static NoticeNetwork network;
    return network;
}

void NoticeNetwork::Start(std::string receiver, std::string method) {
    // Taken before receiver_ is overwritten, because Started tests that text. Once started,
    // another Start only redirects the notices and queues no second load.
    const bool first = !Started();
    receiver_ = std::move(receiver);
    method_ = std::move(method);
    Debug::Log("Notice network: started, notices to " + receiver_ + "." + method_);
    if (!first) return;
    for (bool rewarded : {false, true})
        AfterRealSeconds(kAdvertLoadSeconds, [this, rewarded] { Ready(rewarded); });
}

void NoticeNetwork::Ready(bool rewarded) {
    // Set before the notice goes out, so a receiver that calls Show from it finds the advert
    // ready.
    ready_[rewarded ? 1 : 0] = true;
    Send(rewarded ? "LOADEDREWARDED" : "LOADEDINTER");
}

void NoticeNetwork::Show(bool rewarded) {
    bool& ready = ready_[rewarded ? 1 : 0];
    if (!Started() || !ready) {
        Debug::Log(std::string("Notice network: no ") + Kind(rewarded) + " advert ready");
        return;
    }
    // Cleared at once, so another Show of this kind is refused until the reload, at least 1.0 s of
    // video plus 0.5 s of loading later.
    ready = false;
    Debug::Log(std::string("Notice network: showing an ") + Kind(rewarded) + " advert");
    AfterRealSeconds(Activity::kVideoSeconds, [this, rewarded] {
        if (rewarded) {
            if (Activity::Current().Rewards())
                Send("REWARDAPPROVEDINFO");
            else
                Debug::Log("Notice network: video closed early");
        }
        Send(rewarded ? "HIDDENREWARDED" : "HIDDENINTER");
        AfterRealSeconds(kAdvertLoadSeconds, [this, rewarded] { Ready(rewarded); });
    });
}

// Finds the receiver by name for each notice, so it may be created after Start; a notice that no
// method takes is logged and dropped.
void NoticeNetwork::Send(std::string_view notice) const {
    GameObject* target = World::Get().FindByName(receiver_);
    if (!target || target->SendMessage(method_, Value(std::string(notice))) == 0)
        Debug::LogWarning("Notice network: nobody takes the notice " + std::string(notice));
}

VideoNetwork& VideoNetwork::Current() {
    static VideoNetwork network;
    return network;
}

void VideoNetwork::Init(const std::string& appId) {
    Debug::Log("Video network: started, app \"" + appId + "\"");
    // A second load queued here could make a video playable while another is still playing.
    if (started_) return;
    started_ = true;
    AfterRealSeconds(kAdvertLoadSeconds, [this] { SetPlayable(true); });
}

void VideoNetwork::OnPause() {
    paused_ = true;
    Debug::Log("Video network: paused");
}

void VideoNetwork::OnResume() {
    paused_ = false;
    Debug::Log("Video network: resumed");
}

void VideoNetwork::SetPlayable(bool value) {
    // Listeners are told of changes only, not of a state set again.
    if (playable_ == value) return;
    playable_ = value;
    onAdPlayable.Raise(value);
}

void VideoNetwork::PlayAd(const std::map<std::string, bool>& options) {
    std::string line = "Video network: play";
    for (const auto& [name, on] : options) line += std::string(" ") + name + "=" + (on ? "1" : "0");
    if (!playable_ || playing_) {
        Debug::Log(line + ": no video ready");
        return;
    }
    Debug::Log(line);
    playing_ = true;
    SetPlayable(false);
    AfterRealSeconds(Activity::kVideoSeconds, [this] {
        playing_ = false;
        const AdFinished finished{Activity::Current().Rewards()};
        if (!finished.isCompletedView) Debug::Log("Video network: video closed early");
        // The next load is queued after this, so listeners still find IsPlayable false.
        onAdFinished.Raise(finished);
        AfterRealSeconds(kAdvertLoadSeconds, [this] { SetPlayable(true); });
    });
}

}  // namespace Quarn::Publisher
