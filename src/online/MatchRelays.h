#pragma once
// Relays of the turn-based match and turn events, for scene data to wire. No match service is
// connected on this platform: they register and unregister as their base says, and nothing
// raises them.
#include <cstdint>

#include "core/xEvent.h"
#include "online/OnBaseRegister.h"

namespace Quarn::SceneEvents {

class MatchRelay : public OnBaseRegister {
public:
    std::uint32_t variant = 0;  // the match kind listened to
    EventHook onCondition;

    void OnCondition() {}

protected:
    void Register(bool /*value*/) override {}
    template <class T>
    static void BindRelay(Engine::TypeBuilder<T>& type) {
        type.template Base<OnBaseRegister>()
            .Field("variant", &MatchRelay::variant)
            .Field("onCondition", &MatchRelay::onCondition)
            .Method("OnCondition", &MatchRelay::OnCondition);
    }
};

// Each relay's own type, registered under its own name.
template <class Self>
class MatchRelayOf : public MatchRelay {
public:
    static void Bind(Engine::TypeBuilder<Self>& type) { BindRelay(type); }
};

class OnInvitationAccept final : public MatchRelayOf<OnInvitationAccept> {};
class OnMatchStart final : public MatchRelayOf<OnMatchStart> {};
class OnMatchFinish final : public MatchRelayOf<OnMatchFinish> {};
class OnMatchLeave final : public MatchRelayOf<OnMatchLeave> {};
class OnMatchClear final : public MatchRelayOf<OnMatchClear> {};
class OnTurnStart final : public MatchRelayOf<OnTurnStart> {};
class OnTurnYour final : public MatchRelayOf<OnTurnYour> {};
class OnTurnOther final : public MatchRelayOf<OnTurnOther> {};
class OnTurnEnd final : public MatchRelayOf<OnTurnEnd> {};

}  // namespace Quarn::SceneEvents
