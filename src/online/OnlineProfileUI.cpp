/*
 * Keeps a tile's score text in step with its profile's refresh notification. Enabling subscribes
 * and draws once, each refresh redraws, and destruction undoes the recorded subscriptions.
 */
#include "online/OnlineProfileUI.h"

#include <array>
#include <string>

#include "engine/text/CompositeFormat.h"
#include "services/MnAtlas.h"
#include "services/MnLocalize.h"

namespace Quarn {

namespace {
const Engine::Registered<OnlineProfileUI> registered("OnlineProfileUI");
}

void OnlineProfileUI::OnEnable() {
    if (!onlineProfile) return;
    onlineProfile->onRefresh.Add(this, &OnlineProfileUI::OnRefresh);
    // Held weakly, so the record does not keep a profile alive after SetProfile has replaced it.
    subscribed_.push_back(onlineProfile);
    // The notification tells only of later changes, so the current score is drawn here.
    OnRefresh();
}

void OnlineProfileUI::OnDestroy() {
    for (const auto& weak : subscribed_) {
        // An expired profile has no listener list left to leave, so its entry is skipped.
        if (const auto profile = weak.lock())
            profile->onRefresh.Remove(this, &OnlineProfileUI::OnRefresh);
    }
    subscribed_.clear();
}

void OnlineProfileUI::OnRefresh() {
    if (!onlineProfile) return;
    if (Engine::Text* text = score.Get()) {
        const std::array<Engine::FormatArgument, 1> args{onlineProfile->score};
        std::string shown;
        Engine::FormatComposite("{0:F0}", args, shown);
        text->SetText(shown);
    }
}

// Leaves the subscriptions alone: the next refresh of a subscribed profile writes its score over
// the "0".
void OnlineProfileUI::Waiting() {
    if (Engine::Text* text = nick.Get()) text->SetText(MnLocalize::Get("Waiting"));
    if (Engine::Image* picture = image.Get())
        picture->SetSprite(MnAtlas::GetSprite("DefaultPhoto-1"));
    if (Engine::Text* text = score.Get()) text->SetText("0");
}

void OnlineProfileUI::Bind(Engine::TypeBuilder<OnlineProfileUI>& type) {
    type.Field("index", &OnlineProfileUI::index)
        .Field("nick", &OnlineProfileUI::nick)
        .Field("image", &OnlineProfileUI::image)
        .Field("score", &OnlineProfileUI::score)
        .Method("OnRefresh", &OnlineProfileUI::OnRefresh)
        .Method("Waiting", &OnlineProfileUI::Waiting)
        .Method("OnImageLoaded", &OnlineProfileUI::OnImageLoaded);
}

}  // namespace Quarn
