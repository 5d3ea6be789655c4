#include "publisher/Activity.h"

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Value.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "publisher/AdNetworks.h"

namespace Quarn::Publisher {

namespace {

using namespace Engine;

// The rewarded videos the publisher shows, and whom each rewards once watched: a fixed object,
// or the one the call's argument names.
struct Video {
    std::string_view name;
    std::string_view object;  // empty: the object the argument names
    std::string_view method;
};
constexpr Video kVideos[] = {
    {"AddCash", "buttonVideo", "GiftCash"},
    {"LockMap", "", "GiftMap"},
    {"AllHelpAds", "", "OnReward"},
};

// Plays the videos out on the real clock and hands out their rewards; it lives on a hidden
// object kept across level loads, made when the first video starts.
class VideoPlayer final : public Component {
public:
    struct Reward {
        std::string object;
        std::string method;
        double due;
    };

    static VideoPlayer& Get() {
        if (!instance) {
            GameObject& g = GameObject::Create("PublisherActivity");
            DontDestroyOnLoad(g);
            World::Get().Hide(g);
            instance = &g.AddComponent<VideoPlayer>();
        }
        return *instance.Get();
    }

    void Play(std::string object, std::string_view method) {
        pending_.push_back({std::move(object), std::string(method),
                            Time::realtimeSinceStartup() + Activity::kVideoSeconds});
    }

    void Update() override {
        // A reward call may start another video: take the due ones out first.
        std::vector<Reward> due;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->due <= Time::realtimeSinceStartup()) {
                due.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        for (const Reward& r : due) {
            GameObject* target = World::Get().FindByName(r.object);
            if (!target || target->SendMessage(r.method) == 0) {
                Debug::LogWarning("Publisher activity: no object \"" + r.object +
                                  "\" with a method " + r.method + " to reward");
                continue;
            }
            Debug::Log("Publisher activity: video watched, " + r.object + "." + r.method);
        }
    }

private:
    static inline Handle<VideoPlayer> instance;
    std::vector<Reward> pending_;
};

void StartVideo(const Activity& activity, std::string_view method, std::string_view argument) {
    for (const Video& v : kVideos) {
        if (v.name != method) continue;
        if (!activity.Rewards()) {
            Debug::Log("Publisher activity: video " + std::string(method) + " not watched");
            return;
        }
        VideoPlayer::Get().Play(std::string(v.object.empty() ? argument : v.object), v.method);
        return;
    }
}

}  // namespace

Activity& Activity::Current() {
    static Activity activity;
    return activity;
}

void Activity::Call(std::string_view method) {
    Call(method, std::vector<std::string>{});
}

void Activity::Call(std::string_view method, std::string_view argument) {
    Call(method, std::vector<std::string>{std::string(argument)});
}

void Activity::Call(std::string_view method, const std::vector<std::string>& arguments) {
    std::string line = "Publisher activity: " + std::string(method) + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        line += (i ? ", \"" : "\"") + arguments[i] + "\"";
    Debug::Log(line + ")");
    if (method == "Exit") {
        Application::Quit();
        return;
    }
    // The controls that ask whether to show themselves are answered with the value they gave
    // as their fallback: a desktop has no answer of its own.
    for (std::string_view ask : {"SetEmail", "SetMoreGame", "SetPolicy"}) {
        if (method != ask || arguments.size() != 3) continue;
        AfterRealSeconds(0, [object = arguments[0], answer = arguments[1], value = arguments[2]] {
            GameObject* target = World::Get().FindByName(object);
            if (target && target->SendMessage(answer, Value(value)) > 0) return;
            std::string fault = "Publisher activity: no object \"" + object;
            fault += "\" with a method " + answer + " to answer";
            Debug::LogWarning(fault);
        });
        return;
    }
    StartVideo(*this, method, arguments.empty() ? std::string_view() : arguments.front());
}

}  // namespace Quarn::Publisher
