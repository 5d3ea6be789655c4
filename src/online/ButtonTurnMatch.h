#pragma once
// The controls of the turn-based matches: a new match of a kind with an opponent count range,
// the match inbox, and leaving the match under way. No match service is connected on this
// platform, so each does nothing when used.
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class ButtonTurnMatch : public Engine::Component {
public:
    std::uint32_t variant = 1;
    std::uint32_t minOpponent = 1;
    std::uint32_t maxOpponent = 1;

    void OnClick() {}
    static void Bind(Engine::TypeBuilder<ButtonTurnMatch>& type);
};

class ButtonInbox : public Engine::Component {
public:
    void OnClick() {}
    static void Bind(Engine::TypeBuilder<ButtonInbox>& type);
};

class xTurnMatch : public Engine::Component {
public:
    void LeaveMatch() {}
    static void Bind(Engine::TypeBuilder<xTurnMatch>& type);
};

}  // namespace Quarn
