#pragma once
// A tile that shows one participant of a match: its score in the score text, kept up as the
// participant refreshes, or the placeholder of a slot still waiting for its player. The tile
// listens from each enabling on (enabled twice, it hears each refresh twice) until it is
// destroyed.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "save/OnlineProfile.h"

namespace Quarn {

class OnlineProfileUI : public Engine::Component {
public:
    std::int32_t index = 0;  // the participant slot the tile stands for
    Engine::Handle<Engine::Text> nick;
    Engine::Handle<Engine::Image> image;
    Engine::Handle<Engine::Text> score;

    // The participant shown; a tile needs one before it is first enabled.
    const std::shared_ptr<Save::OnlineProfile>& Profile() const { return onlineProfile; }
    void SetProfile(std::shared_ptr<Save::OnlineProfile> value) {
        onlineProfile = std::move(value);
    }

    // The score rounded to a whole number.
    void OnRefresh();
    void Waiting();
    void OnImageLoaded(bool /*success*/) {}

    void OnEnable() override;
    void OnDestroy() override;
    static void Bind(Engine::TypeBuilder<OnlineProfileUI>& type);

private:
    std::shared_ptr<Save::OnlineProfile> onlineProfile;
    // One entry per subscription, so that a destroyed tile takes back every one of them.
    std::vector<std::weak_ptr<Save::OnlineProfile>> subscribed_;
};

}  // namespace Quarn
